// The save cycle of the tax-item managers: items inserted, updated or
// deleted by the kind's statements, or a month deleted in segments; then the
// month's summary row and the declaration totals, all in one transaction.

#include "ManagerContext.h"
#include "TaxItemManager.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareImpl.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KeyColumnName.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"
#include "Platform/Format.h"

#include <cstring>
#include <optional>

namespace {

// These keys name values inside the option text and tags on the items. The same SAVETYPE key
// serves both: the option carries the type asked for the whole list, while the tag carries the
// statement chosen for one row.
const QString kSaveType = QStringLiteral("SAVETYPE");
const QString kSaveResult = QStringLiteral("SAVERESULT");
const QString kInsert = QStringLiteral("INSERT");
const QString kUpdate = QStringLiteral("UPDATE");
const QString kDelete = QStringLiteral("DELETE");
// This and the next type work on a whole month and are absent from kItemSaveTypes, so ItemSaveType
// returns null for them. DoSaveObjects therefore tests for them first, and the own single-item
// route of SaveObject refuses them.
const QString kDeleteMonth = QStringLiteral("DELFFYF");
const QString kDeleteSources = QStringLiteral("DELETEBySJLY");

// A month is deleted in segments of this many key values unless the system
// configuration says otherwise.
constexpr int32_t kDefaultSegmentSize = 1000;

// The three item statements, with the verb of the save report.
struct TSaveTypeText {
  // A reference, not a copy, so the string it names must outlive the entry. The entries below
  // refer to the constants at the top of this namespace.
  const QString& Name;
  TSaveType Type;
  const char* Verb;
};
// Must stay below kInsert, kUpdate and kDelete: namespace-scope objects of one source file are
// initialised in order of definition, and the entries bind to those strings.
const TSaveTypeText kItemSaveTypes[] = {
    {kInsert, TSaveType::Insert, "新增"},
    {kUpdate, TSaveType::Update, "更新"},
    {kDelete, TSaveType::Delete, "删除"},
};

// The match is exact and case-sensitive. Null means the text is no item statement, which includes
// an empty SAVETYPE and the two month deletions, so callers must test the result before using it.
const TSaveTypeText* ItemSaveType(const QString& name) {
  for (const TSaveTypeText& type : kItemSaveTypes)
    if (type.Name == name) return &type;
  return nullptr;
}

QString Param(const QString& params, const QString& key) { return GetBaseFuncs()->GetParamValue(params, key); }

// -1, with the reason that an option's SAVETYPE is none the saves know.
int32_t RefuseSaveType(IErrorInfo& errors, const QString& type) {
  errors.AddFmt(kSaveTypeErrorCode, QStringLiteral("设置保存数据集出错，不支持的保存类型参数[%s]！"), {type});
  return -1;
}

// The declaration manager of the report categories; raises without one.
IntfPtr<IFJMDeclareManager> DeclareManager() {
  // A missing category manager and a missing declaration manager end in the same exception, so
  // callers may use the result without a null test. They do need to expect the throw.
  const IntfPtr<IKel_FJM_CategoryManager> categories = Kel_FJM_CategoryManager();
  const IntfPtr<IFJMDeclareManager> manager = categories ? categories->GetDeclareManager() : nullptr;
  if (!manager) throw Exception(QStringLiteral("未能取得非居民申报管理接口。"));
  return manager;
}

// The columns every kind of a table writes, in the order of its statements,
// and the columns that address one row.
struct TTableFrame {
  // The two lists below only refer to arrays made from the braces. For the namespace-scope kFrames
  // those arrays last as long as the program; a frame built from braces and kept by copy elsewhere
  // would be left pointing at dead arrays.
  const char* Table;
  std::initializer_list<const char*> Columns;
  std::initializer_list<const char*> Key;
};

// Kel_FJM_LDSDB addresses a row by agent, person, month and code, Kel_FJM_FLDSDB by WYID alone.
// That difference decides in the save steps below whether an item's WYID has to be matched to a
// stored one. A kind on a further table needs an entry here, or FrameOf raises.
const TTableFrame kFrames[] = {
    {"Kel_FJM_LDSDB",
     {"KJYWRID", "NSRID", "QSRQ",  "ZZRQ",     "SDYF",     "SDXM",  "KJYF",  "SJLY",     "SRE",    "MSSD",
      "JCFY",    "QT",    "SSKCS", "SQKCXMHJ", "SREHS",    "SJJZE", "JZLX",  "ZYKCDJZE", "MSXMHJ", "KCJJCXMHJ",
      "YNSSDE",  "SL",    "YNSE",  "JMSE",     "YINGKJSE", "YKJSE", "YBTSE", "BZ"},
     {"KJYWRID", "NSRID", "SDYF", "SDXM"}},
    {"Kel_FJM_FLDSDB",
     {"WYID",      "KJYWRID", "NSRID", "QSRQ",     "ZZRQ",  "SDYF",     "SDXM",  "KJYF",     "SJLY",
      "SRE",       "MSSD",    "JCFY",  "SQKCXMHJ", "SREHS", "SJJZE",    "JZLX",  "ZYKCDJZE", "MSXMHJ",
      "KCJJCXMHJ", "YNSSDE",  "SL",    "YNSE",     "JMSE",  "YINGKJSE", "YKJSE", "YBTSE",    "BZ"},
     {"WYID"}},
};

// Compares the text of the names, not the pointers, and returns a reference into kFrames, so the
// result stays valid for the whole run.
const TTableFrame& FrameOf(const char* table) {
  for (const TTableFrame& frame : kFrames)
    if (std::strcmp(frame.Table, table) == 0) return frame;
  throw Exception(QStringLiteral("没有表[%1]的保存语句。").arg(QLatin1String(table)));
}

// The statements of a kind's items: its table's columns, the common columns
// it writes beyond them and its own, addressed by the table's key.
std::unique_ptr<TRowStatements> NewStatements(const TTaxItemManagerKind& kind, const TClassInfo& itemClass) {
  // Frame columns and common columns read the item property of the same name; only the kind's own
  // columns may map to a property named differently. The order is frame, common, own. A column
  // named in none of the three lists is not part of the statements.
  const TTableFrame& frame = FrameOf(kind.TableName);
  std::vector<TStatementColumn> columns;
  for (const char* column : frame.Columns) columns.push_back({QLatin1String(column), QLatin1String(column)});
  for (const char* column : kind.WrittenCommonColumns)
    columns.push_back({QLatin1String(column), QLatin1String(column)});
  for (const TColumnRead& column : kind.OwnColumns)
    columns.push_back({QLatin1String(column.Column), QLatin1String(column.Property)});
  QStringList key;
  for (const char* column : frame.Key) key << QLatin1String(column);
  return std::make_unique<TRowStatements>(QLatin1String(kind.TableName), columns, key, itemClass);
}

// Stores one item by the prepared command of its statement; empty, or why it failed.
QString RunStatement(const TRowStatements& statements, TSaveType type, IKel_FJM_TaxItem& item, IDBCommand& command) {
  // The command must already hold the SQL of the same type, since only the parameters are set
  // here. Exceptions become a reason text as well, so one bad row does not break off the caller's
  // loop and the remaining rows are still tried and reported.
  try {
    statements.Bind(type, *item.GetObject(), *command.GetParams());
    if (!command.Execute()) return command.GetLastError();
    // An update or delete that runs without error but touches no row counts as a failure, because
    // the addressed row is not in the table. Inserts are exempt from this test.
    if (type != TSaveType::Insert && command.RowsAffected() == 0) return QStringLiteral("数据库中没有该条数据。");
    return QString();
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  }
}

}  // namespace

// Built on first use and kept for the life of the manager. A sample item is created only to supply
// the class information that the statements need to find the properties.
const TRowStatements& TKel_FJM_TaxItemManager::Statements() {
  if (!FStatements) {
    const IntfPtr<IKel_FJM_TaxItem> sample(FKind.NewItem());
    FStatements = NewStatements(FKind, sample->GetObject()->ClassInfo());
  }
  return *FStatements;
}

// Follow-up -------------------------------------------------------------------

int32_t TKel_FJM_TaxItemManager::FinishSave() {
  // The saved table's month is read once, for the summary row and for the
  // declaration's totals.
  QHash<QString, TMonthTotals> byCode;
  // A failed read is turned into an error entry and -1 here, with the technical text going to the
  // log only. Returning -1 makes the save as a whole fail, even though the item statements have
  // already run.
  try {
    byCode = ReadMonthTotalsByCode(GetTableName(), CurrentAgentId(), CurrentIncomeMonth());
  } catch (const Exception& failed) {
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("数据查询出错。"));
    LogMessage(QStringLiteral("TKel_FJM_TaxItemManager.UpdateSBCB报错：") + failed.Message());
    return -1;
  }
  // Two sums come from the one read: over the manager's own codes for its summary row, and over
  // every code found for the table's totals. With codes A and B in the month and a manager for A,
  // the row takes A while the declaration takes A plus B.
  const QStringList codes = SummedCodes();
  TMonthTotals row = SumOfCodes(byCode, codes);
  // The row is handed over by pointer and its SBRS is used further down, so this call has to come
  // before the declaration totals are put together.
  if (UpdateSBCBRow(GetTableName(), SDXMFilter(), &row) != 0) return -1;
  FSummaryStale = true;
  const IntfPtr<IFJMDeclareManager> declare = DeclareManager();
  const IntfPtr<IKel_DeclareInfo> info = declare->GetDeclareInfo();
  // The declaration manager keeps its own error list, so its entries are copied over; otherwise
  // the caller would see -1 without a reason.
  if (!info) {
    FErrorInfo->AddErrors(declare->GetErrorInfo().get());
    return -1;
  }
  TKnownTableTotals known{GetTableName(), SumOfCodes(byCode)};
  // When the table's month holds only the row's codes, the row's persons are
  // the table's.
  bool onlyRowCodes = true;
  // A single foreign code clears the flag. With codes {A} and a month holding A and B, SBRS is not
  // taken over from the row; with A alone, or with an empty month, it is.
  for (auto entry = byCode.cbegin(); entry != byCode.cend(); ++entry) onlyRowCodes &= codes.contains(entry.key());
  if (onlyRowCodes) known.Totals.SBRS = row.SBRS;
  return Summarize(info.get(), FErrorInfo.get(), *declare, &known) ? 0 : -1;
}

// False means either that Init failed or that the month is declared. DeclareManager may raise, and
// nothing here catches it, so the exception reaches the caller.
bool TKel_FJM_TaxItemManager::CheckMonthOpen() {
  if (!FInited && Init() != 0) return false;
  const IntfPtr<IFJMDeclareManager> declare = DeclareManager();
  if (!declare->IsDeclared()) return true;
  QString month = declare->GetSDYF();
  // The declaration may name no month of its own; the message then falls back to the current
  // income month.
  if (month.isEmpty()) month = CurrentIncomeMonth();
  FErrorInfo->AddFmt(kMonthDeclaredErrorCode, QStringLiteral("发放月份[%s]的数据已经正常申报，不能再重新生成数据！"),
                     {month});
  return false;
}

// Stops at the first declared month and reports only that one. A month without declaration data
// counts as open, and an empty list passes. The save routes call this before their first write.
bool TKel_FJM_TaxItemManager::CheckMonthsOpen(const QStringList& months) {
  const IntfPtr<IFJMDeclareManager> declare = DeclareManager();
  for (const QString& month : months) {
    IntfPtr<IKel_DeclareInfo> info;
    declare->LoadData(month, info);
    if (info && info->GetSBBZ() == SBBZ_Declared) {
      FErrorInfo->AddFmt(kMessageErrorCode,
                         QStringLiteral("所得月份[%s]已申报，不能修改或删除该月的数据；如需更正，请先启动更正申报。"),
                         {month});
      return false;
    }
  }
  return true;
}

// --- List saves

int32_t TKel_FJM_TaxItemManager::SaveObjects(IKel_FJM_TaxItems* items, QString& option, IProgressView* progress) {
  // Entry point of the list save. Errors of an earlier save are cleared first, Init runs if it has
  // not yet succeeded, and a null progress is replaced by a default view, so the steps below can
  // use the view without testing it.
  const TLogScope scope(ManagerMethod("SaveObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!FInited && Init() != 0) return -1;
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    return RunInSaveTransaction<IKel_FJM_TaxItem>(*FErrorInfo, items,
                                                  [&] { return DoSaveObjects(items, option, view.get()); });
  });
}

int32_t TKel_FJM_TaxItemManager::DoSaveObjects(IKel_FJM_TaxItems* items, QString& option, IProgressView* progress) {
  const TLogScope scope(ManagerMethod("DoSaveObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString type = Param(option, kSaveType);
    // Month deletions take their month from the option and ignore the items, which may then be
    // null. The item types take their months from the list.
    const bool wholeMonth = type == kDeleteMonth || type == kDeleteSources;
    if (!wholeMonth && !ItemSaveType(type)) return RefuseSaveType(*FErrorInfo, type);
    QStringList months;
    QString month;
    if (wholeMonth) {
      month = Param(option, QStringLiteral("DELSDYF"));
      if (month.isEmpty()) month = CurrentIncomeMonth();
      months << month;
    } else {
      if (!items || items->GetCount() == 0) {
        FErrorInfo->Add(kNothingToSaveErrorCode, QStringLiteral("没有可处理的数据！"));
        // An empty list gives its own result instead of -1, so callers can tell nothing to do from
        // a failure.
        return kNothingToDo;
      }
      QSet<QString> seen;
      for (int i = 0; i < items->GetCount(); ++i) {
        IntfPtr<IKel_FJM_TaxItem> item;
        items->GetTaxItem(i, item);
        // Gathers each month once, in order of first appearance, so that a list of many rows in
        // one month loads that month's declaration only once. Null entries are passed over.
        if (item && !seen.contains(item->GetSDYF())) {
          seen.insert(item->GetSDYF());
          months << item->GetSDYF();
        }
      }
    }
    if (!CheckMonthsOpen(months)) return -1;
    if (wholeMonth) {
      const QString sources = type == kDeleteSources ? Param(option, QStringLiteral("DELSJLY")) : QString();
      // An empty range must be refused here: DoDeleteObjectsBySDYF reads it as no restriction by
      // source and would delete the rows of every source in the month.
      if (type == kDeleteSources && sources.trimmed().isEmpty()) {
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("数据来源不是整数！"));
        return -1;
      }
      if (DoDeleteObjectsBySDYF(month, sources, option, progress) != 0) return -1;
    } else {
      // The order matters. The first step tags each item with the statement it needs, the second
      // runs those statements by the tag, and the third does the kind's follow-up on the stored
      // rows. A failure in one skips the rest, FinishSave included.
      if (DoBeforeSaveObjects(type, items, option, progress) != 0) return -1;
      if (DoSaveObjectsByList(items, option, progress) != 0) return -1;
      if (DoAfterSaveObjects(items, option, progress) != 0) return -1;
    }
    return FinishSave();
  });
}

int32_t TKel_FJM_TaxItemManager::DoBeforeSaveObjects(const QString& saveType, IKel_FJM_TaxItems* items, QString& option,
                                                     IProgressView* progress) {
  const TLogScope scope(ManagerMethod("DoBeforeSaveObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    const bool insert = saveType == kInsert;
    // Stored keys, and the keys of this list so far, each with its row's WYID.
    QHash<QString, QString> saved;
    // Catches duplicates within the list. If two new rows share key K and K is not stored, the
    // first is inserted and recorded here, and the second becomes an update of it instead of a
    // second insert.
    QHash<QString, QString> batch;
    if (insert && CreateSaveFilter(saved, progress, option) != 0) return -1;
    if (insert) batch.reserve(items->GetCount());
    // True for tables whose statements address a row by WYID. Only then does a matched item have
    // to take over the stored row's WYID.
    const bool byWYID = Statements().IsKey(QStringLiteral("WYID"));
    for (int i = 0; i < items->GetCount(); ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      items->GetTaxItem(i, item);
      if (!item) continue;
      QString type = saveType;
      if (insert) {
        const IntfPtr<IKel_FJM_TaxItemFLDSD> keyed = byWYID ? item.As<IKel_FJM_TaxItemFLDSD>() : nullptr;
        QString key;
        // After a data change, rows are matched by GetUniqueKey, otherwise by WYID. The key must
        // have the same form as the ones CreateSaveFilter builds, or a stored row is not
        // recognised and gets inserted again.
        if (FDataChanged)
          item->GetUniqueKey(key);
        else if (keyed)
          key = keyed->GetWYID();
        std::optional<QString> stored;
        if (const auto found = saved.constFind(key); found != saved.constEnd())
          stored = found.value();
        else if (const auto earlier = batch.constFind(key); earlier != batch.constEnd())
          stored = earlier.value();
        // An insert turns into an update when its key is already stored or came earlier in the
        // list. Stored keys are looked up first, so their WYID takes precedence over one from the
        // list.
        if (stored) {
          type = kUpdate;
          // The update addresses the stored row, and so does a later delete.
          if (keyed && !stored->isEmpty()) keyed->SetWYID(*stored);
        } else {
          batch.insert(key, keyed ? keyed->GetWYID() : QString());
        }
      }
      item->SetTagValue(kSaveType, type);
      // Clears the result of an earlier save, so a row that fails this time does not keep an old
      // success mark.
      item->SetTagValue(kSaveResult, QString());
      if (i % 100 == 0) progress->ProcessMessages();
    }
    // Both calls run before the first item statement, so a refused delete ends the save with no
    // item row written.
    if (FKind.KeepsBonusInStep) {
      if (LoadBonusItems() != 0) return -1;
      if (saveType == kDelete && RefuseBonusHolderDelete(items) != 0) return -1;
    }
    return 0;
  });
}

// Fills the map from key to WYID for the current agent and income month. Without a data change,
// key and value are both the WYID; otherwise the key is made of four columns, and the value is
// empty for tables not addressed by WYID.
int32_t TKel_FJM_TaxItemManager::CreateSaveFilter(QHash<QString, QString>& keys, IProgressView* progress,
                                                  const QString&) {
  const TLogScope scope(ManagerMethod("CreateSaveFilter"));
  const auto finish = [&] { progress->Finish(); };
  return Guarded(scope, FErrorInfo.get(), -1, finish, [&] {
    const bool byWYID = Statements().IsKey(QStringLiteral("WYID"));
    // The field positions read in the loop below depend on this column order, with WYID fifth
    // where it is selected at all. Change both together.
    const QString columns = !FDataChanged ? QStringLiteral("WYID")
                            : byWYID      ? QStringLiteral("KJYWRID, NSRID, SDYF, SDXM, WYID")
                                          : QStringLiteral("KJYWRID, NSRID, SDYF, SDXM");
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    query->SetSQL(
        QStringLiteral("SELECT %1 FROM %2 WHERE KJYWRID=:KJYWRID AND SDYF=:SDYF").arg(columns, GetTableName()));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), CurrentIncomeMonth());
    if (!query->Open()) {
      LogSQLError(query->GetSQL(), query->GetLastError());
      FErrorInfo->Add(kQueryFailedErrorCode, QStringLiteral("查询数据库信息失败！"));
      return -1;
    }
    const int32_t count = query->RecordCount();
    progress->Start(QStringLiteral("正在加载保存过滤器"), count, QStringLiteral("进度"));
    keys.clear();
    keys.reserve(count);
    for (int32_t row = 1; !query->Eof(); ++row, query->Next()) {
      if (IsProgressRow(row - 1, count)) {
        progress->ProcessMessages();
        progress->SetPosition(row);
        progress->SetCaption(QStringLiteral("正在加载保存过滤器[%1/%2]").arg(row).arg(count));
      }
      if (!FDataChanged) {
        keys.insert(query->Fields(0)->AsString(), query->Fields(0)->AsString());
        continue;
      }
      // Joins agent, person, month and code with underscores: agent 12, person 345, month 201905
      // and code 0101 give 12_345_201905_0101. If two stored rows share a key, the one read later
      // replaces the earlier in the map.
      const QString key = QString::number(query->Fields(0)->AsInteger()) + QLatin1Char('_') +
                          query->Fields(1)->AsString() + QLatin1Char('_') + query->Fields(2)->AsString() +
                          QLatin1Char('_') + query->Fields(3)->AsString();
      keys.insert(key, byWYID ? query->Fields(4)->AsString() : QString());
    }
    progress->Finish();
    return 0;
  });
}

// Runs the statement each item was tagged with, and goes on after a failure so that the report
// names every failing row. The option's type only supplies the verb of the summary texts: an
// insert list may well contain updates.
int32_t TKel_FJM_TaxItemManager::DoSaveObjectsByList(IKel_FJM_TaxItems* items, QString& option,
                                                     IProgressView* progress) {
  const TLogScope scope(ManagerMethod("DoSaveObjectsByList"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString listType = Param(option, kSaveType);
    const TSaveTypeText* listText = ItemSaveType(listType);
    if (!listText) return RefuseSaveType(*FErrorInfo, listType);
    const QString verb = QString::fromUtf8(listText->Verb);
    QString report = kReportRule + kCRLF + GetSDXMName() + QStringLiteral(" 保存信息\r\n") + kReportRule + kCRLF;
    const int count = items->GetCount();
    progress->Start(QString(), count - 1, QStringLiteral("进度"));
    const TRowStatements& statements = Statements();
    const IntfPtr<IDBMechanism> db = GetDBMechanism();
    // One command a statement, each prepared once for the whole list.
    IntfPtr<IDBCommand> commands[3];
    int counted[3] = {0, 0, 0};
    int failed = 0;
    QString message;
    for (int i = 0; i < count; ++i) {
      if (IsProgressRow(i, count)) {
        progress->SetPosition(i);
        progress->SetCaption(QStringLiteral("正在保存[%1/%2]，请稍等").arg(i + 1).arg(count));
        progress->ProcessMessages();
      }
      // Appends the message of the previous row. The last row has no following pass, which is why
      // the same line is repeated after the loop.
      if (!message.isEmpty()) report += message + kCRLF;
      message.clear();
      IntfPtr<IKel_FJM_TaxItem> item;
      items->GetTaxItem(i, item);
      // A null entry is neither a success nor a failure, yet it is still part of the processed
      // total in the report.
      if (!item) continue;
      // The report's line of a row is written only when the row fails.
      const auto failure = [&] { return QStringLiteral("纳税人[") + item->GetXM() + QStringLiteral("]："); };
      QString itemType;
      item->GetTagValue(kSaveType, itemType);
      const TSaveTypeText* text = ItemSaveType(itemType);
      bool done = false;
      if (!text) {
        message = failure() + QStringLiteral("不支持的保存类型[%1]").arg(itemType);
      } else {
        const int slot = static_cast<int>(text->Type);
        IntfPtr<IDBCommand>& command = commands[slot];
        // Created on the first row of its type, so a list of inserts only never prepares an update
        // or delete.
        if (!command) {
          command = db->NewCommand();
          command->SetSQL(statements.Sql(text->Type));
        }
        const QString reason = RunStatement(statements, text->Type, *item, *command);
        if (reason.isEmpty()) {
          done = true;
          ++counted[slot];
        } else {
          message = failure() + QString::fromUtf8(text->Verb) + QStringLiteral("出错:") + reason;
        }
      }
      if (done) {
        item->SetTagValue(QStringLiteral("STATE"), QStringLiteral("0"));
        item->SetTagValue(kSaveResult, QStringLiteral("1"));
        item->SetTagValue(QStringLiteral("EDITSTATE"), QStringLiteral("0"));
      } else {
        ++failed;
      }
    }
    if (!message.isEmpty()) report += message + kCRLF;
    progress->Finish();
    progress->ProcessMessages();
    const int inserted = counted[static_cast<int>(TSaveType::Insert)];
    const int updated = counted[static_cast<int>(TSaveType::Update)];
    const int deleted = counted[static_cast<int>(TSaveType::Delete)];
    report += kCRLF + kReportRule +
              QStringLiteral("\r\n共处理[%1]条信息，其中新增[%2]条，修改[%3]条，删除[%4]条。\r\n")
                  .arg(count)
                  .arg(inserted)
                  .arg(updated)
                  .arg(deleted);
    if (failed > 0) report += QStringLiteral("其中[%1]条%2失败，本次保存的数据已全部撤销。\r\n").arg(failed).arg(verb);
    report += kReportRule + kCRLF;
    GlobalVars()->WriteOperLog(
        QStringLiteral("所得月份[%1]所得项目[%2]：共导入[%3]条]信息，其中新增[%4]条，修改[%5]条，删除[%6]条。")
            .arg(CurrentIncomeMonth(), GetSDXMName())
            .arg(count)
            .arg(inserted)
            .arg(updated)
            .arg(deleted));
    // The report is attached on success and failure alike, and before the error entry that refers
    // the user to it.
    AddReportFile(*FErrorInfo, report);
    if (failed == 0) return 0;
    // A save stores all its rows or none of them.
    FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("共有[%d]条数据%s失败，详见保存信息，本次保存未生效。"),
                       {failed, verb});
    return -1;
  });
}

// Does nothing for kinds that do not keep the bonus in step.
int32_t TKel_FJM_TaxItemManager::DoAfterSaveObjects(IKel_FJM_TaxItems* items, QString&, IProgressView* progress) {
  if (!FKind.KeepsBonusInStep) return 0;
  return UpdateBonusItems(items, progress);
}

// --- One item

int32_t TKel_FJM_TaxItemManager::SaveObject(IKel_FJM_TaxItem* item, QString& option) {
  const TLogScope scope(ManagerMethod("SaveObject"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Any kind not marked Own goes through SaveObjects with a list of one. The Own route below
    // runs the statement directly: it sets no tags, runs no steps before or after, and does not
    // turn an insert into an update when the key is already stored.
    if (FKind.SingleSave != TSingleSave::Own) {
      // The list save, so that the kind's own steps run for one item too.
      IntfPtr<IKel_FJM_TaxItems> items;
      NewTaxItems(items);
      // A null item leaves the list empty, so an item type ends as nothing to do here, whereas the
      // Own route returns -1 for it.
      if (item) items->AddTaxItem(item);
      if (FKind.SingleSave == TSingleSave::AsMarkedList)
        GetBaseFuncs()->SetParamValue(option, QStringLiteral("SingleSave"), QStringLiteral("1"));
      return SaveObjects(items.get(), option, nullptr);
    }
    FErrorInfo->Clear();
    if (!FInited && Init() != 0) return -1;
    const QString typeName = Param(option, kSaveType);
    const TSaveTypeText* type = ItemSaveType(typeName);
    if (!type) return RefuseSaveType(*FErrorInfo, typeName);
    if (!item) {
      FErrorInfo->Add(kNothingToSaveErrorCode, QStringLiteral("没有可处理的数据！"));
      return -1;
    }
    // Type, item and month are checked before the transaction begins, so a refusal here involves
    // no database change.
    if (!CheckMonthsOpen({item->GetSDYF()})) return -1;
    return RunInSaveTransaction<IKel_FJM_TaxItem>(*FErrorInfo, nullptr, [&] {
      const TRowStatements& statements = Statements();
      const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
      command->SetSQL(statements.Sql(type->Type));
      const QString reason = RunStatement(statements, type->Type, *item, *command);
      if (!reason.isEmpty()) {
        // The user gets a general message; the SQL and the actual reason go to the log.
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("数据保存出错。"));
        LogMessage(QStringLiteral("TKel_FJM_TaxItemManager.SaveObject报错：") + command->GetSQL() +
                   QStringLiteral(" ") + reason);
        return -1;
      }
      return FinishSave();
    });
  });
}

// --- Whole months

int32_t TKel_FJM_TaxItemManager::DoDeleteObjectsBySDYF(const QString& month, const QString& sjly, QString&,
                                                       IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TKel_FJM_TaxItemManager.DoDeleteObjectsBySDYF"));
  // Set once the progress display has been started, so that finish does not close one that was
  // never opened, as in the checks below or for a table without a key column.
  bool started = false;
  const auto finish = [&] {
    if (started) progress->Finish();
  };
  return Guarded(scope, FErrorInfo.get(), -1, finish, [&] {
    FErrorInfo->Clear();
    const QString table = GetTableName();
    if (month.isEmpty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("清除整月数据的所得月份不能为空！"));
      return -1;
    }
    if (table.isEmpty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("清除整月数据的表名不能为空！"));
      return -1;
    }
    if (FSDXM.isEmpty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("管理接口所得项目为空，保存失败。"));
      return -1;
    }
    // The range of data sources, both ends integers.
    std::optional<std::pair<int32_t, int32_t>> sources;
    // The text has the form from,to with both ends included, and blanks around the numbers are
    // allowed: "1, 5" gives 1 and 5. Without a comma, as in "3", the second number is missing and
    // the range is refused. An empty text means no restriction by source.
    if (const QString range = sjly.trimmed(); !range.isEmpty()) {
      const int comma = range.indexOf(QLatin1Char(','));
      int32_t from = 0, to = 0;
      const bool fromOk = TryStrToInt(range.left(comma).trimmed(), from);
      const bool toOk = comma >= 0 && TryStrToInt(range.mid(comma + 1).trimmed(), to);
      if (!fromOk || !toOk) {
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("数据来源不是整数！"));
        return -1;
      }
      sources = std::make_pair(from, to);
    }
    const QString sourceClause = sources ? QStringLiteral(" and SJLY>=:SJLYQ AND SJLY<=:SJLYZ") : QString();
    const QString codeClause = QStringLiteral(" AND SDXM") + SDXMFilter();
    const IntfPtr<IDBMechanism> db = GetDBMechanism();
    const int32_t agent = CurrentAgentId();
    const auto bindCommon = [&](IDBParams& params) {
      params.SetParam(QStringLiteral("KJYWRID"), agent);
      params.SetTextParam(QStringLiteral("SDYF"), month);
      if (sources) {
        params.SetParam(QStringLiteral("SJLYQ"), sources->first);
        params.SetParam(QStringLiteral("SJLYZ"), sources->second);
      }
    };
    const QString key = GetKeyColumnName(table);
    // Without a key column the month cannot be cut into segments, so it goes in a single
    // statement.
    if (key.isEmpty()) {
      const IntfPtr<IDBCommand> command = db->NewCommand();
      command->SetSQL(QStringLiteral("DELETE FROM %1 WHERE KJYWRBM=:KJYWRBM AND SDYF=:SDYF %2").arg(table, codeClause) +
                      sourceClause);
      bindCommon(*command->GetParams());
      const IntfPtr<IKjywrInfo> current = GetCurrentKjywr();
      command->GetParams()->SetTextParam(QStringLiteral("KJYWRBM"), current ? current->GetNSRSBH() : QString());
      if (!command->Execute()) {
        LogSQLError(command->GetSQL(), command->GetLastError());
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("删除[") + table + QStringLiteral("]表数据时出错！"));
        return -1;
      }
    } else {
      progress->Start(QStringLiteral("正在清除[%1]月份数据").arg(month), 100, QStringLiteral("进度"));
      started = true;
      progress->SetPosition(0);
      int32_t segment = GetSysConfig()->GetDeleteSegmentSize();
      // Zero or a negative setting falls back to the default; the division below needs a positive
      // size.
      if (segment <= 0) segment = kDefaultSegmentSize;
      const IntfPtr<IDBQuery> query = db->NewQuery();
      query->SetSQL(QStringLiteral("SELECT max(%1) as max_id, min(%1) as min_id, count(*) as count1 FROM %2 WHERE "
                                   "KJYWRID=:KJYWRID and SDYF=:SDYF %3")
                        .arg(key, table, codeClause));
      bindCommon(*query->GetParams());
      if (!query->Open()) {
        LogSQLError(query->GetSQL(), query->GetLastError());
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("查询[") + table + QStringLiteral("]表数据时出错！"));
        progress->Finish();
        return -1;
      }
      progress->SetPosition(10);
      // Has to come before max_id and min_id are read, since SQL gives null for both when no row
      // matches. An empty month is a success, and it leaves without writing the operation log.
      if (query->FieldByName(QStringLiteral("count1"))->AsInteger() == 0) {
        progress->Finish();
        return 0;
      }
      const int64_t maxId = query->FieldByName(QStringLiteral("max_id"))->AsInt64();
      const int64_t minId = query->FieldByName(QStringLiteral("min_id"))->AsInt64();
      // Rounds up, so a partial last segment is counted. Keys 1 to 2500 with a size of 1000 give
      // (2500 + 999) / 1000 = 3 segments.
      const int64_t segments = (maxId - minId + 1 + segment - 1) / segment;
      const IntfPtr<IDBCommand> command = db->NewCommand();
      // The lower bound is exclusive and the upper inclusive, so neighbouring segments share a
      // bound without overlapping. Month, agent and code stay in the condition because the key
      // range may also hold other rows.
      command->SetSQL(QStringLiteral("DELETE FROM %1 WHERE KJYWRID=:KJYWRID and %2>:LOWER and %2<=:UPPER and "
                                     "SDYF=:SDYF %3")
                          .arg(table, key, codeClause) +
                      sourceClause);
      bindCommon(*command->GetParams());
      // One below the smallest key, because the lower bound is exclusive. For keys 1 to 2500 and
      // size 1000 the segments are 0 to 1001, 1001 to 2001 and 2001 to 3001, so the first spans
      // one key more than the rest and the last reaches past the maximum.
      int64_t lower = minId - 1;
      for (int64_t k = 1; k <= segments; ++k) {
        // Deleting takes the share of the bar from 10 upwards: with three segments it shows 10, 40
        // and 70, and 100 is set after the loop.
        progress->SetPosition(static_cast<int>(90 * (k - 1) / segments + 10));
        const int64_t upper = minId + k * segment;
        command->GetParams()->SetParam(QStringLiteral("LOWER"), static_cast<qlonglong>(lower));
        command->GetParams()->SetParam(QStringLiteral("UPPER"), static_cast<qlonglong>(upper));
        // One failing segment ends the deletion. The segments before it have already run in the
        // save's transaction, so the -1 has to reach the caller for the month not to be left half
        // deleted.
        if (!command->Execute()) {
          LogSQLError(command->GetSQL(), command->GetLastError());
          FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("分段删除[%s]表ID为[%d-%d]间数据时出错！"),
                             {table, lower, upper});
          progress->Finish();
          return -1;
        }
        lower = upper;
        progress->ProcessMessages();
      }
      progress->SetPosition(100);
      progress->Finish();
    }
    GlobalVars()->WriteOperLog(QStringLiteral("所得月份[%1]所得项目[%2]：删除整月数据。").arg(month, GetSDXMName()));
    return 0;
  });
}
