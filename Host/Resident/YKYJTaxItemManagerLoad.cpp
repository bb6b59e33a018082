// Loading a kind's stored items: the query of a condition, each row read
// into an item by its column names, and the person check that sends rows of
// persons the kind cannot take to a list of their own.

#include "YKYJTaxItem.h"
#include "YKYJTaxItemManager.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ErrorRecords.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/PropInfo.h"

namespace {

// A text matched as part of a column: "%text%" with the pattern's own
// characters escaped by "\".
QString LikePattern(const QString& text) {
  // The backslash must be escaped first, otherwise the ones added for "%" and "_" would be doubled
  // and lose their effect. The text 5%_a becomes %5\%\_a%, which matches only where those
  // characters really occur.
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
      .replace(QLatin1Char('%'), QLatin1String("\\%"))
      .replace(QLatin1Char('_'), QLatin1String("\\_"));
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Why a stored row's person cannot have the row: empty when it can.
QString RowRefusal(const TYKYJManagerKind& kind, IKel_YKYJ_TaxItem& item) {
  // The first reason found is the one reported. The null check has to lead because the later
  // checks use the person.
  const IntfPtr<INsrItem> person = item.GetNsr();
  if (!person) return QStringLiteral("该人员不在人员信息中。");
  if (person->IsAbnormal()) return QStringLiteral("该人员的人员状态为非正常。");
  return PersonRefusal(kind, *person, item.GetSDXM(), item.GetSDYF());
}

}  // namespace

// Matches columns to properties by name, so a new table column is loaded once the item class has a
// writable property of that name. Columns without one are skipped, and a NULL leaves the value the
// new item started with.
IntfPtr<IKel_YKYJ_TaxItem> TKel_YKYJ_TaxItemManager::ReadItem(IDBQuery& query) {
  IntfPtr<IKel_YKYJ_TaxItem> item(FKind.NewItem(FKind));
  TObject& object = *item->GetObject();
  const TClassInfo& info = object.ClassInfo();
  const IntfPtr<IDBFields> fields = query.GetFields();
  const IntfPtr<IDBRecord> row = query.GetRecord();
  for (int32_t c = 0; c < fields->GetCount(); ++c) {
    const TPropInfo* prop = info.FindProperty(fields->GetField(c)->GetName());
    const IntfPtr<IDBValue> value = row->GetValue(c);
    if (!prop || !prop->IsWritable() || value->IsNull()) continue;
    // Integers and money go through typed setters; a property of any other type receives the
    // column's text.
    switch (PropDataTypeOf(prop->PropType())) {
      case pdtInteger:
        prop->SetOrd(object, value->AsInteger());
        break;
      case pdtCurrency:
        prop->SetCurr(object, value->AsCurrency());
        break;
      default:
        prop->SetStr(object, value->AsString());
        break;
    }
  }
  return item;
}

// Fills items with the accepted rows and FAllItems along with it. The clear flag concerns only the
// caller's list, as FAllItems is rebuilt on each successful query.
int32_t TKel_YKYJ_TaxItemManager::LoadObjects(IntfPtr<IKel_YKYJ_TaxItems>& items, bool clear,
                                              IKel_YKYJ_TaxQueryCondition* condition, IProgressView* progress,
                                              IKel_YKYJ_TaxItems* invalidItems) {
  const TLogScope scope(Method("LoadObjects"));
  const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
  const auto finish = [&] { view->Finish(); };
  return Guarded(scope, FErrorInfo.get(), -1, finish, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    const IntfPtr<IDBParams> params = query->GetParams();
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE KJYWRID = :KJYWRID").arg(GetTableName());
    params->SetParam(QStringLiteral("KJYWRID"), FAgent);
    QString from = condition ? condition->GetSDYFQ() : QString();
    QString to = condition ? condition->GetSDYFZ() : QString();
    // The current month applies only when both ends are empty. With just a start of 202401 the
    // query takes that month and everything after it; with just an end, everything up to it.
    if (from.isEmpty() && to.isEmpty()) from = to = FMonth;
    if (!from.isEmpty()) {
      sql += QStringLiteral(" AND SDYF >= :SDYFQ");
      params->SetTextParam(QStringLiteral("SDYFQ"), from);
    }
    if (!to.isEmpty()) {
      sql += QStringLiteral(" AND SDYF <= :SDYFZ");
      params->SetTextParam(QStringLiteral("SDYFZ"), to);
    }
    sql += BindCodes(*query->GetParams());
    // Narrows the result within the kind's own codes, since both conditions are joined by AND.
    if (condition && !condition->GetSDXM().isEmpty()) {
      sql += QStringLiteral(" AND SDXM = :SDXM");
      params->SetTextParam(QStringLiteral("SDXM"), condition->GetSDXM());
    }
    // The person texts are the register's.
    const std::pair<const char*, QString> personTexts[] = {
        {"GH", condition ? condition->GetGH() : QString()},
        {"XM", condition ? condition->GetXM() : QString()},
        {"ZZHM", condition ? condition->GetZZHM() : QString()},
    };
    // The column names go into the SQL as text and must stay fixed literals, while what the user
    // typed is bound as a parameter. A GH of "10" adds a condition on :P_GH with the value "%10%".
    // The subquery reuses :KJYWRID, bound above.
    for (const auto& [column, text] : personTexts) {
      if (text.isEmpty()) continue;
      const QString name = QStringLiteral("P_") + QLatin1String(column);
      sql += QStringLiteral(
                 " AND NSRID IN (SELECT NSRID FROM NSRJCXXZB WHERE KJYWRID = :KJYWRID AND %1 LIKE :%2 "
                 "ESCAPE '\\')")
                 .arg(QLatin1String(column), name);
      params->SetTextParam(name, LikePattern(text));
    }
    // A fixed order keeps the row numbers in the messages the same from one load to the next while
    // the table is unchanged.
    query->SetSQL(sql + QStringLiteral(" ORDER BY rowid"));
    TraceSQL(query->GetSQL());
    // Returns before either list is touched, so after a failed query the caller's items and
    // FAllItems still hold what they had.
    if (!query->Open()) {
      LogSQLError(query->GetSQL(), query->GetLastError());
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("查询数据库信息失败！"));
      return -1;
    }
    if (!items) NewTaxItems(items);
    if (clear) items->Clear();
    const int32_t count = query->RecordCount();
    view->Start(QStringLiteral("正在加载数据"), count, QStringLiteral("进度"));
    FAllItems->Clear();
    for (int32_t row = 0; !query->Eof(); ++row, query->Next()) {
      // Updates the view at rows 0, 500, 1000 and so on, which keeps the window responsive without
      // slowing each row.
      if (row % 500 == 0) {
        view->ProcessMessages();
        view->SetPosition(row);
      }
      const IntfPtr<IKel_YKYJ_TaxItem> item = ReadItem(*query);
      if (const QString refusal = RowRefusal(FKind, *item); !refusal.isEmpty()) {
        QString info;
        // The number is the position in the query result, counting refused rows too, because the
        // loop header advances row on continue as well.
        AddErrorRecord(info, QStringLiteral("XM"), refusal, QString::number(row + 1), false);
        item->SetVerifyInfo(info);
        // Without such a list the refused row is dropped and the load still succeeds.
        if (invalidItems) invalidItems->AddTaxItem(item.get());
        continue;
      }
      // RowRefusal has already ruled out a missing person, so the pointer is not null here.
      item->SetNsr(item->GetNsr().get());
      items->AddTaxItem(item.get());
      // When the caller passes FAllItems itself, the row is already in it, and adding it again
      // would list it twice.
      if (items.get() != FAllItems.get()) FAllItems->AddTaxItem(item.get());
    }
    FPageInfo->GoToPage(1);
    view->Finish();
    return 0;
  });
}

// Reads one stored row without the person check LoadObjects makes, so a row of a person the kind
// would now refuse is still returned. An empty sdxm or month stands for the manager's own.
int32_t TKel_YKYJ_TaxItemManager::LoadHistoryItem(const QString& nsrId, const QString& sdxm, const QString& month,
                                                  IntfPtr<IKel_YKYJ_TaxItem>& item) {
  const TLogScope scope(Method("LoadHistoryItem"));
  // Cleared before anything can fail, so the caller does not keep an old item after an error.
  item = nullptr;
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    query->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE KJYWRID = :KJYWRID AND NSRID = :NSRID AND SDXM = :SDXM AND "
                                 "SDYF = :SDYF")
                      .arg(GetTableName()));
    const IntfPtr<IDBParams> params = query->GetParams();
    params->SetParam(QStringLiteral("KJYWRID"), FAgent);
    params->SetTextParam(QStringLiteral("NSRID"), nsrId);
    params->SetTextParam(QStringLiteral("SDXM"), sdxm.isEmpty() ? GetSDXM() : sdxm);
    params->SetTextParam(QStringLiteral("SDYF"), month.isEmpty() ? FMonth : month);
    if (!query->Open()) {
      LogSQLError(query->GetSQL(), query->GetLastError());
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("查询数据库信息失败！"));
      return -1;
    }
    // A month without a row is no error: the method returns 0 and item stays null, so callers have
    // to test both.
    if (!query->Eof()) item = ReadItem(*query);
    return 0;
  });
}
