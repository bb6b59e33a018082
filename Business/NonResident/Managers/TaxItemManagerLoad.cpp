// The query and load of a manager's tax items: the SQL of a condition, the
// rows read into items, the in-memory filter and the saved row of one taxpayer.

#include "ManagerContext.h"
#include "TaxItemManager.h"

#include "Business/NonResident/Items/CodeDicts.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/DateTimeText.h"
#include "Platform/PropInfo.h"

#include <QRegularExpression>

#include <optional>

namespace {

// The columns every kind reads.
const TColumnRead kCommonColumns[] = {
    {"KJYWRID", "KJYWRID", TReadKind::Integer},
    {"SJLY", "SJLY", TReadKind::Integer},
    {"JZLX", "JZLX", TReadKind::Integer},
    {"QSRQ", "QSRQ", TReadKind::Date},
    {"ZZRQ", "ZZRQ", TReadKind::Date},
    {"SDYF", "SDYF", TReadKind::Text},
    {"KJYF", "KJYF", TReadKind::Text},
    {"BZ", "BZ", TReadKind::Text},
    {"SRE", "SRE", TReadKind::Money},
    {"MSSD", "MSSD", TReadKind::Money},
    {"JCFY", "JCFY", TReadKind::Money},
    {"QT", "QT", TReadKind::Money},
    {"SSKCS", "SSKCS", TReadKind::Money},
    {"SQKCXMHJ", "SQKCXMHJ", TReadKind::Money},
    {"SREHS", "SREHS", TReadKind::Money},
    {"SJJZE", "SJJZE", TReadKind::Money},
    {"ZYKCDJZE", "ZYKCDJZE", TReadKind::Money},
    {"MSXMHJ", "MSXMHJ", TReadKind::Money},
    {"KCJJCXMHJ", "KCJJCXMHJ", TReadKind::Money},
    {"YNSSDE", "YNSSDE", TReadKind::Money},
    {"SL", "SL", TReadKind::Money},
    {"YNSE", "YNSE", TReadKind::Money},
    {"JMSE", "JMSE", TReadKind::Money},
    {"YINGKJSE", "YINGKJSE", TReadKind::Money},
    {"YKJSE", "YKJSE", TReadKind::Money},
    {"YBTSE", "YBTSE", TReadKind::Money},
};

// Zero-padded and year first, so that two such dates compare as text in date order.
QString DateText(TDateTime date) { return FormatDateTime(u"yyyy-mm-dd", date); }

// The quoted LIKE pattern of a text the column contains: "%", "_" and the
// escape character of the text stand for themselves.
QString ContainsPattern(const QString& value) {
  QString escaped;
  for (const QChar c : value) {
    // The backslash is escaped along with the two wildcards, else one typed by the user would act
    // on the character after it: "5%_a" becomes "5\%\_a".
    if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) escaped += QLatin1Char('\\');
    escaped += c;
  }
  // The outer "%" signs are added after the escaping and so keep their wildcard meaning. The
  // ESCAPE clause belongs to the pattern, as it names the backslash the loop inserted.
  return QuotedSQLText(QLatin1Char('%') + escaped + QLatin1Char('%')) + QStringLiteral(" ESCAPE '\\'");
}

// " AND ((n.XM='x') OR (t.NSRID='g'))", or its LIKE form.
QString GroupClause(const char* column, const QString& value, bool precise, const QString& groupNsrId) {
  const QString test = precise ? QStringLiteral("n.%1=%2").arg(QLatin1String(column), QuotedSQLText(value))
                               : QStringLiteral("n.%1 LIKE %2").arg(QLatin1String(column), ContainsPattern(value));
  // test already holds the user's text, so it goes in together with the identifier in one arg()
  // call; a chained second arg() would also replace a "%2" typed by the user. The outer brackets
  // keep the OR inside the chain of ANDs.
  return QStringLiteral(" AND ((%1) OR (t.NSRID=%2))").arg(test, QuotedSQLText(groupNsrId));
}

// The form without a group alternative. Like GroupClause it tests alias n, so the statement needs
// the join.
QString PlainClause(const char* column, const QString& value, bool precise) {
  return precise ? QStringLiteral(" AND n.%1=%2").arg(QLatin1String(column), QuotedSQLText(value))
                 : QStringLiteral(" AND n.%1 LIKE %2").arg(QLatin1String(column), ContainsPattern(value));
}

// Codes A and B give 'A','B', the inside of an IN list; the brackets are the caller's.
QString QuotedList(const QStringList& codes) {
  QStringList quoted;
  for (const QString& code : codes) quoted << QuotedSQLText(code);
  return quoted.join(QLatin1Char(','));
}

// A text test of the in-memory filter: an empty pattern matches; precise
// means equal regardless of case, otherwise the pattern occurs in the value
// with "*" and "?" as wildcards.
class TTextMatch {
 public:
  // The pattern is compiled once here, as DoQueryObjects applies the matcher to one item after
  // another. For "ab" the expression is built from "*ab*".
  TTextMatch(const QString& pattern, bool precise) : FPattern(pattern), FPrecise(precise) {
    if (!pattern.isEmpty() && !precise)
      FWildcard = QRegularExpression(
          QRegularExpression::wildcardToRegularExpression(QLatin1Char('*') + pattern + QLatin1Char('*'),
                                                          QRegularExpression::UnanchoredWildcardConversion),
          QRegularExpression::CaseInsensitiveOption);
  }
  bool operator()(const QString& value) const {
    if (FPattern.isEmpty()) return true;
    if (FPrecise) return value.compare(FPattern, Qt::CaseInsensitive) == 0;
    return FWildcard.match(value).hasMatch();
  }

 private:
  QString FPattern;
  bool FPrecise;
  // Stays default-constructed for an empty or precise pattern; the call operator returns before
  // reaching it in both cases.
  QRegularExpression FWildcard;
};

}  // namespace

// --- SQL

int32_t TKel_FJM_TaxItemManager::GetSDXMList(QString& list) {
  // Without a code set the list is the manager's own code, unquoted; with one it is a quoted IN
  // list. DoGetQueryConditionSQL looks at the count and drops the list when it is 1, so a set of
  // one entry also leads to the plain equality test.
  if (FCodeSet.isEmpty()) {
    list = GetSDXM();
    return 1;
  }
  list = QuotedList(FCodeSet);
  return static_cast<int32_t>(FCodeSet.size());
}

// Appends a clause for each criterion that is set. The clauses start with " AND" because
// DoGetLoadSQL places them after its own test of the agent. join reports whether one of them names
// alias n, the taxpayer table.
int32_t TKel_FJM_TaxItemManager::DoGetQueryConditionSQL(QString& where, const QString&,
                                                        IKel_FJM_TaxQueryCondition* condition, bool& join) {
  join = false;
  // A clause on a column of n has to go through here: without join set, the statement would name
  // an alias its FROM lacks.
  const auto needs = [&](const QString& clause) {
    where += clause;
    join = true;
  };
  const IntfPtr<IZZLXCodeDict> zzlx = ZZLXDict();
  const QString groupA = zzlx->GetGroupNSRID(gtListedShareholders);
  const QString groupB = zzlx->GetGroupNSRID(gtRuralCredit);
  const bool precise = condition->GetPreciseQuery();

  if (const QString gh = condition->GetGH(); !gh.isEmpty()) needs(PlainClause("GH", gh, precise));
  // The text is first looked for inside the groups' names, even in a precise query. An item
  // without a partner in n has NULL in n.XM after the LEFT JOIN and fails that test, so the
  // alternative on t.NSRID is what brings a group's items in. A text found in both names selects
  // the first group only.
  if (const QString xm = condition->GetXM(); !xm.isEmpty()) {
    if (zzlx->GetGroupXM(gtListedShareholders).contains(xm))
      needs(GroupClause("XM", xm, precise, groupA));
    else if (zzlx->GetGroupXM(gtRuralCredit).contains(xm))
      needs(GroupClause("XM", xm, precise, groupB));
    else
      needs(PlainClause("XM", xm, precise));
  }
  // The group type stands for both groups, so both identifiers are accepted besides the persons of
  // that type.
  if (const QString type = condition->GetZZLX(); !type.isEmpty()) {
    if (type.compare(zzlx->GetGroupZZLX(), Qt::CaseInsensitive) == 0)
      needs(QStringLiteral(" AND ((n.ZZLX=%1) OR (t.NSRID=%2) OR (t.NSRID=%3))")
                .arg(QuotedSQLText(type), QuotedSQLText(groupB), QuotedSQLText(groupA)));
    else
      needs(QStringLiteral(" AND n.ZZLX=%1").arg(QuotedSQLText(type)));
  }
  // A group's number must match in full, ignoring case, whereas its name only has to contain the
  // text.
  if (const QString number = condition->GetZZHM(); !number.isEmpty()) {
    if (number.compare(zzlx->GetGroupZZHM(gtRuralCredit), Qt::CaseInsensitive) == 0)
      needs(GroupClause("ZZHM", number, precise, groupB));
    else if (number.compare(zzlx->GetGroupZZHM(gtListedShareholders), Qt::CaseInsensitive) == 0)
      needs(GroupClause("ZZHM", number, precise, groupA));
    else
      needs(PlainClause("ZZHM", number, precise));
  }
  // 1 asks for the foreign types, 255 sets no test, and any other value asks for the domestic
  // types. The domestic branch also takes identifiers that begin with the group type: for a type G
  // the pattern 'G_%' wants at least one more character after G.
  if (const uint8_t foreign = condition->GetByteFilter4(); foreign == 1)
    needs(QStringLiteral(" AND n.ZZLX in (%1) ").arg(QuotedList(zzlx->GetForeignZZLXList())));
  else if (foreign != 255)
    needs(
        QStringLiteral(" AND ((n.ZZLX in (%1)) or (t.NSRID like %2))")
            .arg(QuotedList(zzlx->GetDomesticZZLXList()), QuotedSQLText(zzlx->GetGroupZZLX() + QStringLiteral("_%"))));
  if (const QString gj = condition->GetGJ(); !gj.isEmpty())
    needs(QStringLiteral(" AND n.GJ=%1").arg(QuotedSQLText(gj)));

  // From here on the clauses test the item table alone and append to where directly, leaving join
  // as it is.
  if (const QString nsrId = condition->GetNSRID(); !nsrId.isEmpty())
    where += QStringLiteral(" AND t.NSRID=%1").arg(QuotedSQLText(nsrId));
  if (const QString from = condition->GetSDYF_Q(); !from.isEmpty())
    where += QStringLiteral(" AND t.SDYF>=%1 ").arg(QuotedSQLText(from));
  if (const QString to = condition->GetSDYF_Z(); !to.isEmpty())
    where += QStringLiteral(" AND t.SDYF<=%1 ").arg(QuotedSQLText(to));
  // MinDateTime marks a date that is not set. An item passes when its period lies within the two
  // dates: for 2024-01-01 to 2024-01-31, a period from 2024-01-15 to 2024-02-14 fails on ZZRQ.
  if (condition->GetQSRQ() != MinDateTime)
    where += QStringLiteral(" AND t.QSRQ>=%1 ").arg(QuotedSQLText(DateText(condition->GetQSRQ())));
  if (condition->GetZZRQ() != MinDateTime)
    where += QStringLiteral(" AND t.ZZRQ<=%1 ").arg(QuotedSQLText(DateText(condition->GetZZRQ())));
  // With a count of 1 the code comes from the condition, not from the list. A kind with several
  // codes is queried over its whole set and the condition's SDXM plays no part, so LoadExistData
  // has to pick the row of its code afterwards.
  QString codes;
  if (GetSDXMList(codes) == 1)
    where += QStringLiteral(" AND SDXM = ") + QuotedSQLText(condition->GetSDXM());
  else
    where += QStringLiteral(" AND SDXM IN (%1)").arg(codes);
  return 0;
}

// The clauses are built before the frame, since only they tell whether the join is needed.
int32_t TKel_FJM_TaxItemManager::DoGetLoadSQL(QString& sql, QString& option, IKel_FJM_TaxQueryCondition* condition) {
  sql.clear();
  QString where;
  bool join = false;
  DoGetQueryConditionSQL(where, option, condition, join);
  // Without a current agent the statement asks for agent 0 instead of dropping the test, which
  // would let in the items of other agents.
  int32_t agentId = 0;
  if (const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr()) agentId = agent->GetKJYWRID();
  // Only t.* is selected, so the columns of n serve the tests and do not reach the item reader.
  const QString frame =
      join ? QStringLiteral(
                 "SELECT t.* FROM %1 t LEFT JOIN NSRJCXXZB n ON t.KJYWRID=n.KJYWRID and t.NSRID=n.NSRID "
                 "WHERE t.KJYWRID=%2 %3")
           : QStringLiteral("SELECT t.* FROM %1 t  WHERE t.KJYWRID=%2 %3");
  // Ascending rowid fixes the order of the items, and DoFilterLoadedList relies on an order when
  // it takes the first row. Filling the three places in one call leaves a "%1" inside where
  // untouched.
  sql = frame.arg(GetTableName(), QString::number(agentId), where) + QStringLiteral(" order by t.rowid asc");
  LogMessage(QStringLiteral("查询SQL:") + sql);
  return 0;
}

// --- Load

const TKel_FJM_TaxItemManager::TRowColumn* TKel_FJM_TaxItemManager::RowColumn(const QString& column,
                                                                              IKel_FJM_TaxItem* item) {
  // A column is resolved once and then served from FRowColumns. Its property is found through the
  // class of the item passed in, so an entry holds only as long as the manager's items share that
  // class.
  if (const auto found = FRowColumns.constFind(column); found != FRowColumns.constEnd()) return &found.value();
  // Column names are compared exactly; the kind's own columns come after the common ones.
  TRowColumn entry{TReadKind::Text, nullptr};
  // Returns true for a matching name, whatever FindProperty yields.
  const auto resolve = [&](const TColumnRead& read) {
    if (column != QLatin1String(read.Column)) return false;
    entry.Kind = read.Kind;
    entry.Prop = item->GetObject()->ClassInfo().FindProperty(QString::fromLatin1(read.Property));
    return true;
  };
  bool known = false;
  // known ends the search at the first match, so a kind's own column replaces a common one of the
  // same name, with its own property and read kind.
  for (const TColumnRead& read : FKind.OwnColumns)
    if (!known) known = resolve(read);
  for (const TColumnRead& read : kCommonColumns)
    if (!known) known = resolve(read);
  // An unknown column is stored too, with a null Prop, so that it is skipped for later rows
  // without another search.
  return &FRowColumns.insert(column, entry).value();
}

// A column without a property leaves the item as it was created. The read kind selects both how
// the value is read and how the property is written, so it must fit the property's type.
void TKel_FJM_TaxItemManager::ReadItemFromQuery(const TRowColumn& column, IDBValue& value, IKel_FJM_TaxItem& item) {
  if (!column.Prop) return;
  TObject& target = *item.GetObject();
  switch (column.Kind) {
    case TReadKind::Integer:
      column.Prop->SetOrd(target, value.AsInteger());
      break;
    case TReadKind::Date:
      column.Prop->SetFloat(target, static_cast<double>(value.AsDateTime()));
      break;
    case TReadKind::Text:
      column.Prop->SetStr(target, value.AsString());
      break;
    case TReadKind::Money:
      column.Prop->SetCurr(target, value.AsCurrency());
      break;
  }
}

int32_t TKel_FJM_TaxItemManager::LoadObjects(IntfPtr<IKel_FJM_TaxItems>& items, bool clear, bool filterNsr,
                                             IKel_FJM_TaxQueryCondition* condition, IProgressView* progress,
                                             IKel_FJM_TaxItems* invalidItems) {
  const TLogScope scope(ManagerMethod("LoadObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Messages of an earlier call are dropped here; a caller that still needs them has to read
    // them before.
    FErrorInfo->Clear();
    if (!FInited && Init() != 0) return -1;
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    // A null list is created for the caller. A list passed in is kept and, unless clear is set,
    // added to.
    if (!items) NewTaxItems(items);
    return DoLoadObjects(items, clear, filterNsr, condition, view.get(), invalidItems) == 0 ? 0 : -1;
  });
}

// Builds the SQL, opens the query, maps the columns with the first item, then makes, fills and
// checks an item row by row. A result of 0 says that the query ran through; rows may still have
// been skipped or refused.
int32_t TKel_FJM_TaxItemManager::DoLoadObjects(IntfPtr<IKel_FJM_TaxItems>& items, bool clear, bool filterNsr,
                                               IKel_FJM_TaxQueryCondition* condition, IProgressView* progress,
                                               IKel_FJM_TaxItems* invalidItems) {
  const TLogScope scope(ManagerMethod("DoLoadObjects"));
  IntfPtr<IDBQuery> query;
  // Shared by the early returns and the normal end. The query can still be null, as a failure to
  // build the SQL comes before its creation.
  const auto finish = [&] {
    if (query) query->Close();
    progress->Finish();
    progress->ProcessMessages();
  };
  return Guarded(scope, FErrorInfo.get(), -1, finish, [&] {
    if (clear) items->Clear();
    // own keeps the default condition alive for the rest of the body, since condition is only a
    // raw pointer to it.
    IntfPtr<IKel_FJM_TaxQueryCondition> own;
    if (!condition) {
      NewQueryCondition(own);
      condition = own.get();
    }
    progress->Start(QStringLiteral("正在查询[") + GetSDXMName() + QStringLiteral("]数据，请稍等"), 100,
                    QStringLiteral("进度"));
    QString sql;
    QString option;
    // Guarded on its own, so that a failure in building is recorded under DoGetLoadSQL and arrives
    // here as false.
    const bool built = Guarded(ManagerMethod("DoGetLoadSQL"), FErrorInfo.get(), false, [&] {
      DoGetLoadSQL(sql, option, condition);
      return true;
    });
    if (!built) {
      finish();
      return -1;
    }
    query = GetDBMechanism()->NewQuery();
    if (!query->OpenSQL(sql)) {
      LogSQLError(sql, query->GetLastError());
      FErrorInfo->Add(kQueryFailedErrorCode, QStringLiteral("查询数据库信息失败！"));
      finish();
      return -1;
    }
    const int32_t rows = query->RecordCount();
    if (rows > 0) {
      // The columns' values follow the query's row; each column's target is
      // resolved with the first item, as every row makes an item of one class.
      QStringList columns;
      std::vector<IntfPtr<IDBValue>> values;
      const IntfPtr<IDBFields> fields = query->GetFields();
      for (int32_t i = 0; i < fields->GetCount(); ++i) {
        columns << fields->GetField(i)->GetName();
        values.push_back(query->Fields(i));
      }
      std::vector<const TRowColumn*> targets;
      const int nsrColumn = columns.indexOf(QStringLiteral("NSRID"));
      const int sdxmColumn = columns.indexOf(QStringLiteral("SDXM"));
      // Only the unfiltered path needs the register, to bind persons directly; with filterNsr
      // DoUpdateNsrInfo finds them itself.
      const IntfPtr<INsrItems> register_ = filterNsr ? nullptr : TaxNsrManager()->GetNsrItems();
      // Positions count from 0, so 250 rows end at 249.
      progress->SetMax(rows - 1);
      const QString name = GetSDXMName();
      for (int32_t row = 0; !query->Eof(); ++row, query->Next()) {
        if (IsProgressRow(row, rows)) {
          progress->SetPosition(row);
          progress->SetCaption(QStringLiteral("正在加载[%1]信息[%2/%3]，请稍等")
                                   .arg(name, QString::number(row + 1), QString::number(rows)));
          progress->ProcessMessages();
        }
        const QString code = sdxmColumn >= 0 ? query->Fields(sdxmColumn)->AsString() : QString();
        IntfPtr<IKel_FJM_TaxItem> item;
        // A row without a code, or one NewTaxItem refuses, is traced and skipped, and the loop
        // still steps to the next row. A null item in spite of success ends the whole load
        // instead.
        if (code.isEmpty() || NewTaxItem(item, code) != 0) {
          TraceMsg(FErrorInfo->GetText());
          continue;
        }
        if (!item) {
          FErrorInfo->Add(kNoItemErrorCode, QStringLiteral("未成功创建数据对象！"));
          finish();
          return -1;
        }
        if (targets.empty())
          for (const QString& column : columns) targets.push_back(RowColumn(column, item.get()));
        bool keep = true;
        for (int column = 0; column < columns.size(); ++column) {
          IDBValue& value = *values[static_cast<size_t>(column)];
          // NSRID is no plain field: it decides which person the item gets, so it bypasses
          // ReadItemFromQuery.
          if (column != nsrColumn) {
            ReadItemFromQuery(*targets[static_cast<size_t>(column)], value, *item);
            continue;
          }
          const QString nsrId = value.AsString();
          // A refused row keeps its identifier, so that the caller can tell which it was.
          item->SetNSRID(nsrId);
          // Without filterNsr the person is bound with no test of whether the kind accepts them.
          if (!filterNsr)
            item->SetNsr(register_->GetNsrItem(register_->IndexOfNSRID(nsrId)));
          else if (DoUpdateNsrInfo(nsrId, item.get(), true, 0, -1) != 0) {
            // Reading goes on after a refusal, so the item handed to invalidItems has its
            // remaining columns too.
            if (invalidItems) invalidItems->AddTaxItem(item.get());
            keep = false;
          }
        }
        if (keep) items->AddTaxItem(item.get());
      }
    }
    finish();
    return 0;
  });
}

// In-memory query ---------------------------------------------------------------

int32_t TKel_FJM_TaxItemManager::QueryObjects(IntfPtr<IKel_FJM_TaxItems>& items, IKel_FJM_TaxItems* source, bool, bool,
                                              IKel_FJM_TaxQueryCondition* condition, IProgressView*) {
  const TLogScope scope(ManagerMethod("QueryObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!FInited && Init() != 0) return -1;
    // Matches are added to whatever the caller's list already holds.
    if (!items) NewTaxItems(items);
    return DoQueryObjects(items, source, condition);
  });
}

// Applies a condition to items already in memory, asking the bound taxpayer where the SQL would
// join. Texts are matched differently: "*" and "?" are wildcards here, while the SQL searches for
// them literally.
int32_t TKel_FJM_TaxItemManager::DoQueryObjects(IntfPtr<IKel_FJM_TaxItems>& items, IKel_FJM_TaxItems* source,
                                                IKel_FJM_TaxQueryCondition* condition) {
  const TLogScope scope(ManagerMethod("DoQueryObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // A missing source or condition yields no match and counts as success.
    if (!source || !condition) return 0;
    const bool precise = condition->GetPreciseQuery();
    const TTextMatch gh(condition->GetGH(), precise), xm(condition->GetXM(), precise),
        zzhm(condition->GetZZHM(), precise);
    const QString zzlx = condition->GetZZLX(), gj = condition->GetGJ(), sdxm = condition->GetSDXM();
    const QString nsrId = condition->GetNSRID(), from = condition->GetSDYF_Q(), to = condition->GetSDYF_Z();
    const int32_t state = condition->GetNSRZT(), employee = condition->GetSFGY(), sex = condition->GetXB();
    const uint8_t disabled = condition->GetByteFilter1(), investor = condition->GetByteFilter2(),
                  foreign = condition->GetByteFilter4();
    const int32_t ageFrom = condition->GetAGE_Q(), ageTo = condition->GetAGE_Z();
    // The range 0 to 300 counts as not set. A range of 30 to 300 is set, and a person of 25 is
    // then left out.
    const bool ageSet = ageFrom > 0 || ageTo < 300;
    const TDate today = Date();
    // -1 leaves an end open, and both ends are included: (100, -1) accepts 250, while (100, 200)
    // accepts 200 and refuses 250.
    const auto bounded = [](Currency low, Currency high, Currency value) {
      return (low == -1 || low <= value) && (high == -1 || high >= value);
    };

    for (int i = 0; i < source->GetCount(); ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      source->GetTaxItem(i, item);
      if (!item) continue;
      if (!gh(item->GetGH()) || !xm(item->GetXM()) || (!zzlx.isEmpty() && item->GetZZLX() != zzlx) ||
          !zzhm(item->GetZZHM()) || (!gj.isEmpty() && item->GetGJ() != gj))
        continue;
      // The taxpayer tests: an item without a taxpayer fails every one that is set.
      const IntfPtr<INsrItem> nsr = item->GetNsr();
      const bool hasNsr = static_cast<bool>(nsr);
      if (state != -1 && (!hasNsr || nsr->GetNSRZT() != state)) continue;
      // 255 turns the test off, 1 asks for the flag to be set, and any other value asks for it not
      // to be.
      if (disabled != 255 && (!hasNsr || (disabled == 1) != nsr->GetSFCJLSGL())) continue;
      if (investor != 255 && (!hasNsr || (investor == 1) != nsr->GetSFGDTZZ())) continue;
      if (employee != -1 && (!hasNsr || nsr->GetSFGY() != employee)) continue;
      // Here an item without a taxpayer counts as not foreign: it fails for 1 and passes for 0,
      // much as the SQL lets group identifiers into the domestic result.
      if (foreign != 255 && (foreign == 1) != (hasNsr && nsr->GetSFWJR())) continue;
      if (sex != -1 && (!hasNsr || nsr->GetXB() != sex)) continue;
      if (ageSet) {
        // No taxpayer gives the age -1, which falls below a lower bound of 0 or more.
        const int32_t age = hasNsr ? nsr->AgeAt(today) : -1;
        if (age < ageFrom || age > ageTo) continue;
      }
      if (!sdxm.isEmpty() && item->GetSDXM() != sdxm) continue;
      // The dates must equal those of the condition, whereas the SQL accepts a period lying
      // between them.
      if (condition->GetQSRQ() != MinDateTime && item->GetQSRQ() != condition->GetQSRQ()) continue;
      if (condition->GetZZRQ() != MinDateTime && item->GetZZRQ() != condition->GetZZRQ()) continue;
      // Months compare as text with both ends included, as in the SQL.
      if ((!from.isEmpty() && from > item->GetSDYF()) || (!to.isEmpty() && to < item->GetSDYF())) continue;
      if (!nsrId.isEmpty() && item->GetNSRID() != nsrId) continue;
      if (!bounded(condition->GetSRE_Q(), condition->GetSRE_Z(), item->GetSRE())) continue;
      // The SE range is tested against YBTSE, not YNSE.
      if (!bounded(condition->GetSE_Q(), condition->GetSE_Z(), item->GetYBTSE())) continue;
      items->AddTaxItem(item.get());
    }
    return 0;
  });
}

// --- The saved row of one taxpayer

int32_t TKel_FJM_TaxItemManager::LoadExistData(IKel_FJM_TaxItem* item, bool& exists) {
  const TLogScope scope(ManagerMethod("LoadExistData"));
  // Reset before anything can fail, so that an error does not leave the caller's old value
  // standing.
  exists = false;
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!item) return -1;
    IntfPtr<IKel_FJM_TaxQueryCondition> condition;
    NewQueryCondition(condition);
    condition->SetNSRID(item->GetNSRID());
    condition->SetSDXM(item->GetSDXM());
    condition->SetPreciseQuery(true);
    IntfPtr<IKel_FJM_TaxItems> loaded;
    NewTaxItems(loaded);
    // filterNsr is false, so a taxpayer the kind would now refuse still finds the saved row.
    // LoadObjects empties the error list, so messages added before this call are gone.
    if (LoadObjects(loaded, true, false, condition.get(), nullptr, nullptr) != 0) {
      FErrorInfo->AddFmt(kExistDataErrorCode, QStringLiteral("查询纳税人[%s]证照号码[%s]的[%s]相关信息出错。"),
                         {item->GetXM(), item->GetZZHM(), GetSDXMName()});
      return -1;
    }
    // No saved row is a normal outcome: 0, with exists still false.
    if (loaded->GetCount() == 0) return 0;
    return DoFilterLoadedList(item, loaded.get(), exists);
  });
}

// Chooses the loaded row that goes into item. The result only says whether the search could be
// made and exists whether it found a row, so a caller has to read both.
int32_t TKel_FJM_TaxItemManager::DoFilterLoadedList(IKel_FJM_TaxItem* item, IKel_FJM_TaxItems* loaded, bool& exists) {
  exists = false;
  if (!loaded || loaded->GetCount() == 0) return 0;
  if (FCodeSet.isEmpty()) {
    // One code: the first row is the taxpayer's.
    IntfPtr<IKel_FJM_TaxItem> first;
    loaded->GetTaxItem(0, first);
    item->AssignFrom(first.get());
    exists = true;
    return 0;
  }
  if (!item) {
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("未指定待查询数据的所得项目代码。"));
    return -1;
  }
  // A code outside the kind's set is an error with the kind's own text, not a search without a
  // match.
  if (!IsSupportSDXM(item->GetSDXM())) {
    FErrorInfo->AddFmt(kMessageErrorCode, QString::fromUtf8(FKind.ForeignCodeText), {item->GetSDXM()});
    return -1;
  }
  // The load brought rows of the whole code set, and the first with the item's code wins: for code
  // B and rows A, B, B the second is taken and the third is not looked at.
  for (int i = 0; i < loaded->GetCount(); ++i) {
    IntfPtr<IKel_FJM_TaxItem> row;
    loaded->GetTaxItem(i, row);
    if (row && row->GetSDXM().compare(item->GetSDXM(), Qt::CaseInsensitive) == 0) {
      item->AssignFrom(row.get());
      exists = true;
      break;
    }
  }
  return 0;
}
