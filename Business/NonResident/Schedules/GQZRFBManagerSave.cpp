// Storing and deleting equity-transfer schedules. One schedule is written in
// a transaction of its own: its row replaced, then its terms and transferees
// deleted and inserted anew, stamped with its keys; or, with the delete flag,
// its rows removed from all three tables. A list is saved schedule by
// schedule without a transaction around it, so a failing schedule keeps its
// stored rows while the others are saved. Values are bound, never pasted into
// the statements.

#include "f_Kel_FJM_GQZRFBImpl.h"

#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/RowStatements.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/TraceHelpers.h"

#include <vector>

namespace {

const QString kNothingToSave = QStringLiteral("待保存数据不能为空。");
const QStringList kKey = {QStringLiteral("KJYWRID"), QStringLiteral("SDYF"), QStringLiteral("GQZRWYID")};

std::vector<TStatementColumn> Columns(std::initializer_list<const char*> names) {
  std::vector<TStatementColumn> columns;
  for (const char* name : names) columns.push_back({QLatin1String(name), QLatin1String(name)});
  return columns;
}

const TClassInfo& ClassOf(IBusinessObject* sample) { return sample->GetObject()->ClassInfo(); }

// The statements of the three tables, made once from the records' classes.
struct TStatements {
  TRowStatements Schedule;
  TRowStatements Term;
  TRowStatements Transferee;
  // The terms and transferees of a schedule, addressed by the schedule's keys.
  TRowStatements ScheduleTerms;
  TRowStatements ScheduleTransferees;
};

const TStatements& Statements() {
  static const TStatements statements = [] {
    const IntfPtr<IFJM_GQZR_Item> schedule(new TFJM_GQZR_Item());
    const IntfPtr<IFJM_GQZR_TRANSFEROR_Item> term(new TFJM_GQZR_TRANSFEROR_Item());
    const IntfPtr<IFJM_GQZR_TRANSFEREE_Item> transferee(new TFJM_GQZR_TRANSFEREE_Item());
    const TClassInfo& scheduleClass = ClassOf(schedule.get());
    const auto keys = Columns({"KJYWRID", "SDYF", "GQZRWYID"});
    return TStatements{
        .Schedule = TRowStatements(QStringLiteral("Kel_FJM_GQZRFB"),
                                   Columns({"KJYWRID", "SDYF", "NSRID", "GQZRWYID", "BTZQYKJYWRBM", "BTZQYMC",
                                            "BTZQYDJXH", "BTZQYZCZB", "GQZRSJ", "ZRSQYZMJZCJE", "SSZB", "ZBGJ", "YYGJ",
                                            "WFPLR", "QTZCJE", "YYGDZCDQYZRSJZCGYJZ", "GQZRGRSDSSBLX"}),
                                   kKey, scheduleClass),
        .Term = TRowStatements(QStringLiteral("Kel_FJM_GQZR_CRFMXB"),
                               Columns({"KJYWRID", "SDYF", "NSRID", "GQZRWYID", "ZRHTBH", "GQZRFE", "ZRGQZQYZGFBZ",
                                        "GQZRHTXYJG", "GQYZ", "XGHLSF", "YHS", "SFFQDYNS", "BABH", "BZ"}),
                               kKey, ClassOf(term.get())),
        .Transferee = TRowStatements(QStringLiteral("Kel_FJM_GQZR_SRFMXB"),
                                     Columns({"KJYWRID", "SDYF", "NSRID", "GQZRWYID", "ZRHTBH", "SRFLX", "KJYWRBM",
                                              "KJYWRMC", "YHS", "YGQCRFGX", "BZ"}),
                                     kKey, ClassOf(transferee.get())),
        .ScheduleTerms = TRowStatements(QStringLiteral("Kel_FJM_GQZR_CRFMXB"), keys, kKey, scheduleClass),
        .ScheduleTransferees = TRowStatements(QStringLiteral("Kel_FJM_GQZR_SRFMXB"), keys, kKey, scheduleClass),
    };
  }();
  return statements;
}

// The schedule row is replaced through the table's unique key.
QString ReplaceScheduleSQL() {
  QString sql = Statements().Schedule.Sql(TSaveType::Insert);
  return sql.replace(0, 6, QStringLiteral("INSERT OR REPLACE"));
}

const TSaveUndo kNothingToUndo = [] {};

}  // namespace

// --- One schedule

bool TFJM_GQZRFB_Manager::DoSave(IFJM_GQZR_Item& item, bool deleted) {
  const TLogScope scope(GQZRFBMethod("DoSave"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const TStatements& statements = Statements();
    const IntfPtr<IDBMechanism> db = GetDBMechanism();
    // Runs one statement bound from a record; false with the message when it fails.
    const auto run = [&](const TRowStatements& rows, TSaveType type, const QString& sql, IBusinessObject& record) {
      const IntfPtr<IDBCommand> command = db->NewCommand();
      command->SetSQL(sql);
      rows.Bind(type, *record.GetObject(), *command->GetParams());
      if (command->Execute()) return true;
      GQZRFBStatementFailed(*FErrorInfo, "DoSave", sql, command->GetLastError());
      return false;
    };
    const auto remove = [&](const TRowStatements& rows) {
      return run(rows, TSaveType::Delete, rows.Sql(TSaveType::Delete), item);
    };
    // The entries of a list, stamped with the schedule's keys, inserted in list order.
    const auto insertAll = [&](const auto& list, const TRowStatements& rows) {
      for (int i = 0; list && i < list->GetCount(); ++i) {
        const auto entry = list->GetItem(i);
        if (!entry) continue;
        entry->SetKJYWRID(item.GetKJYWRID());
        entry->SetSDYF(item.GetSDYF());
        entry->SetNSRID(item.GetNSRID());
        entry->SetGQZRWYID(item.GetGQZRWYID());
        if (!run(rows, TSaveType::Insert, rows.Sql(TSaveType::Insert), *entry)) return false;
      }
      return true;
    };
    const auto write = [&]() -> int32_t {
      if (deleted)
        return remove(statements.Schedule) && remove(statements.ScheduleTerms) && remove(statements.ScheduleTransferees)
                   ? 0
                   : -1;
      if (!run(statements.Schedule, TSaveType::Insert, ReplaceScheduleSQL(), item)) return -1;
      IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
      IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
      item.GetTransferorItems(terms);
      item.GetTransfereeItems(transferees);
      return remove(statements.ScheduleTerms) && insertAll(terms, statements.Term) &&
                     remove(statements.ScheduleTransferees) && insertAll(transferees, statements.Transferee)
                 ? 0
                 : -1;
    };
    return RunInSaveTransaction(*FErrorInfo, write, [] { return kNothingToUndo; }) == 0;
  });
}

int32_t TFJM_GQZRFB_Manager::SaveObject(IFJM_GQZR_Item* item, bool deleted) {
  const TLogScope scope(GQZRFBMethod("SaveObject"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!item) {
      FErrorInfo->Add(kMessageErrorCode, kNothingToSave);
      return -1;
    }
    return RunInSaveTransaction(
        *FErrorInfo, [&] { return DoSave(*item, deleted) ? 0 : -1; }, [] { return kNothingToUndo; });
  });
}

// --- A list

int32_t TFJM_GQZRFB_Manager::SaveObjects(IFJM_GQZR_Items* items, bool deleted, IProgressView* progress) {
  const TLogScope scope(GQZRFBMethod("SaveObjects"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!items || items->GetCount() == 0) {
      FErrorInfo->Add(kMessageErrorCode, kNothingToSave);
      return -1;
    }
    return DoSaveObjects(*items, deleted, *ProgressViewOrDefault(progress));
  });
}

int32_t TFJM_GQZRFB_Manager::DoSaveObjects(IFJM_GQZR_Items& items, bool deleted, IProgressView& progress) {
  const TLogScope scope(GQZRFBMethod("DoSaveObjects"));
  // The view's running movement ends and the view is finished however the save ends.
  const struct TFinish {
    IProgressView& View;
    ~TFinish() {
      View.EndProgress();
      View.Finish();
    }
  } finish{progress};
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    progress.Start(QStringLiteral("正在保存数据，请稍候..."), 100, QStringLiteral("进度"));
    progress.SetTitle(QStringLiteral("进度"));
    progress.SetProgress(0, 100);
    const int count = items.GetCount();
    int failed = 0;
    for (int i = 0; i < count; ++i) {
      progress.SetPosition(i + 1);
      const IntfPtr<IFJM_GQZR_Item> schedule = items.GetItem(i);
      if (!schedule) FErrorInfo->Add(kMessageErrorCode, kNothingToSave);
      if (!schedule || !DoSave(*schedule, deleted)) ++failed;
    }
    if (failed == 0) return 0;
    if (failed == count) return -1;
    FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("共处理【%d】条数据，其中成功【%d】。"),
                       {count, count - failed});
    return 1;
  });
}
