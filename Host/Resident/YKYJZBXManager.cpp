// The downloaded insurance lists: loading the records of the kind, and
// deducting them from the month's wage or labour items with the records in
// the kind's schedule, in one transaction.

#include "YKYJZBXManager.h"
#include "YKYJCategoryManager.h"
#include "YKYJDeclareManager.h"
#include "YKYJSYBXManager.h"
#include "YKYJTaxItemManager.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

#include <QDate>
#include <QHash>

#include <utility>
#include <vector>

// One row per kind of list, holding what differs between the kinds, so the manager's methods stay
// the same for both. Filter2 also serves as a test: just the health row has one, and Load gives
// "00" its special sense only there.
struct TYKYJZBXKind {
  const char* ClassName;
  const char* Table;
  const char* Caption;        // UTF-8
  const char* DeductionPath;  // of the tax item
  IntfPtr<IBusinessObject> (*Schedule)(IKel_YKYJ_CategoryManager& categories);
  // The condition's further filters as SQL with their parameter (none: the filter is not used).
  const char* Filter1;
  const char* Filter2;
  // Fills the schedule item of a record; false with the reason when the record lacks what the schedule needs.
  bool (*ToScheduleItem)(IKel_YKYJ_ZBXItem& record, IKel_YKYJ_BXItem& item, const QString& month, QString& reason);
};

namespace {

// "yyyy-MM-dd" of the first and last day of the month "yyyyMM".
std::pair<QString, QString> MonthDays(const QString& month) {
  // The last day is the first of the next month less one day, so month lengths and leap years need
  // no table: "202402" gives 2024-02-01 and, by way of 2024-03-01, 2024-02-29.
  const QDate first(month.left(4).toInt(), month.mid(4, 2).toInt(), 1);
  return {first.toString(QStringLiteral("yyyy-MM-dd")),
          first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))};
}

// Fills the health schedule's own fields; the person and the amounts are set by AutoDeduct. The
// reference cast throws std::bad_cast if the schedule hands out another kind of item, so this
// function must stay paired with the health schedule in kKinds.
bool HealthPolicy(IKel_YKYJ_ZBXItem& record, IKel_YKYJ_BXItem& item, const QString& month, QString&) {
  auto& policy = dynamic_cast<IKel_YKYJ_SYJKBXItem&>(item);
  policy.SetSYSBM(record.GetSYSBM());
  policy.SetBDSXRQ(record.GetBDSXRQ());
  const auto [first, last] = MonthDays(month);
  policy.SetSSQQ(first);
  policy.SetSSQZ(last);
  return true;
}

// The office's pension vouchers carry no verification code, which the schedule needs.
bool PensionVoucher(IKel_YKYJ_ZBXItem&, IKel_YKYJ_BXItem&, const QString&, QString& reason) {
  reason = QStringLiteral("凭证缺少报税校验码，请在税延养老保险附表中填写后扣除");
  return false;
}

// clang-format off
const TYKYJZBXKind kKinds[] = {
    {.ClassName = "TKel_YKYJ_ZBXSYJKBXManager", .Table = "Kel_YKYJ_ZBXSYJKBX", .Caption = "商业健康保险",
     .DeductionPath = "BQQTKC.SYJKBX", .Schedule = [](IKel_YKYJ_CategoryManager& c) { return c.GetSYJKBXManager(); },
     .Filter1 = "BDSXRQ <= :FILTER1", .Filter2 = "SYSBM LIKE :FILTER2", .ToScheduleItem = &HealthPolicy},
    {.ClassName = "TKel_YKYJ_ZBXSYYLBXManager", .Table = "Kel_YKYJ_ZBXSYYLBX", .Caption = "税延养老保险",
     .DeductionPath = "BQQTKC.SYYLBX", .Schedule = [](IKel_YKYJ_CategoryManager& c) { return c.GetSYYLBXManager(); },
     .Filter1 = "SYSBM LIKE :FILTER1", .Filter2 = nullptr, .ToScheduleItem = &PensionVoucher},
};
// clang-format on

// The text between "%" marks of a LIKE pattern, its own marks taken as text.
QString Contains(QString text) {
  // The backslash goes first: done later, it would double the ones put before the marks. "5%_"
  // becomes "%5\%\_%", which needs ESCAPE '\' in the statement to match as meant.
  text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  text.replace(QLatin1Char('%'), QStringLiteral("\\%"));
  text.replace(QLatin1Char('_'), QStringLiteral("\\_"));
  return QLatin1Char('%') + text + QLatin1Char('%');
}

void Open(IDBQuery& query) {
  if (!query.Open()) throw Exception(query.GetLastError());
}

// The kind's manager of the month's items of the income item: the first of
// those that take it.
TKel_YKYJ_TaxItemManager* ItemManager(const QString& sdxm) {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
  if (!categories) throw Exception(QStringLiteral("创建所得项目管理接口失败！"));
  for (const IntfPtr<IKel_YKYJ_TaxItemManager>& manager :
       {categories->GetGZXJManager(), categories->GetLWBCManager(), categories->GetLWBCAccumulateManager()}) {
    // The trial item is made just to see whether the manager accepts sdxm, and is dropped
    // afterwards. The order of the list decides when several managers would accept it.
    IntfPtr<IKel_YKYJ_TaxItem> probe;
    if (manager && manager->NewTaxItem(probe, sdxm) == 0)
      return dynamic_cast<TKel_YKYJ_TaxItemManager*>(manager->GetObject());
  }
  return nullptr;
}

}  // namespace

// A kind other than 1 falls back to row 0, so the index stays in range. FKind may be a reference
// because kKinds lives as long as the program.
TKel_YKYJ_ZBXManager::TKel_YKYJ_ZBXManager(int kind) : FKind(kKinds[kind == 1 ? 1 : 0]) { CreateErrorInfo(FErrorInfo); }

BREVIK_PROPERTIES(TKel_YKYJ_ZBXManager) {}

// Made on the first request and kept by the category manager, so later callers get the same object
// and share its error info.
IntfPtr<IBusinessObject> TKel_YKYJ_CategoryManager::GetZBXSYJKBXManager() {
  if (!FZBXSYJKBXManager) FZBXSYJKBXManager = IntfPtr<IBusinessObject>(new TKel_YKYJ_ZBXManager(0));
  return FZBXSYJKBXManager;
}

IntfPtr<IBusinessObject> TKel_YKYJ_CategoryManager::GetZBXSYYLBXManager() {
  if (!FZBXSYYLBXManager) FZBXSYYLBXManager = IntfPtr<IBusinessObject>(new TKel_YKYJ_ZBXManager(1));
  return FZBXSYYLBXManager;
}

// Prefixes the kind's class name, so the log tells the two lists apart although one class serves
// both.
QString TKel_YKYJ_ZBXManager::Method(const char* name) const {
  return QLatin1String(FKind.ClassName) + QLatin1Char('.') + QLatin1String(name);
}

IntfPtr<IKel_YKYJ_ZBXQueryCondition> TKel_YKYJ_ZBXManager::GetQueryCondition() {
  return IntfPtr<IKel_YKYJ_ZBXQueryCondition>(new TKel_YKYJ_ZBXQueryCondition());
}

IntfPtr<IKel_YKYJ_ZBXItems> TKel_YKYJ_ZBXManager::NewItems() {
  return IntfPtr<IKel_YKYJ_ZBXItems>(new TKel_YKYJ_ZBXItems());
}

QString TKel_YKYJ_ZBXManager::GetDKZTText(const QString& dkzt) {
  if (dkzt == QLatin1String("0")) return QStringLiteral("未扣除");
  if (dkzt == QLatin1String("1")) return QStringLiteral("已扣除");
  return {};
}

// --- Loading

int32_t TKel_YKYJ_ZBXManager::Load(IntfPtr<IKel_YKYJ_ZBXItems>& items, IKel_YKYJ_ZBXQueryCondition* condition) {
  // Builds the statement and binds its parameters side by side, adding a condition only for a
  // filter that is filled in. The user's values go in as parameters; only the table name and the
  // fixed filter texts are put into the SQL itself.
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  const IntfPtr<IDBParams> params = query->GetParams();
  QString sql =
      QStringLiteral("SELECT rowid AS ID, * FROM %1 WHERE KJYWRID = :KJYWRID").arg(QLatin1String(FKind.Table));
  params->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
  if (condition) {
    if (const QString name = condition->GetXM().trimmed(); !name.isEmpty()) {
      sql += QStringLiteral(" AND XM LIKE :XM ESCAPE '\\'");
      params->SetTextParam(QStringLiteral("XM"), Contains(name));
    }
    // "00" of the health list: the policies in force in the income month.
    const QString first = condition->GetFilter1().trimmed();
    if (FKind.Filter1 && !first.isEmpty()) {
      // Filter2 marks the health kind here. "00" then compares dates instead of matching text: in
      // income month 202402 it selects a BDSXRQ up to 2024-02-29, and a comparison takes no ESCAPE
      // clause.
      const bool inForce = FKind.Filter2 && first == QLatin1String("00");
      sql += QStringLiteral(" AND ") + QLatin1String(FKind.Filter1) +
             (inForce ? QString() : QStringLiteral(" ESCAPE '\\'"));
      params->SetTextParam(QStringLiteral("FILTER1"),
                           inForce ? MonthDays(CurrentIncomeMonth()).second : Contains(first));
    }
    const QString second = condition->GetFilter2().trimmed();
    if (FKind.Filter2 && !second.isEmpty()) {
      sql += QStringLiteral(" AND ") + QLatin1String(FKind.Filter2) + QStringLiteral(" ESCAPE '\\'");
      params->SetTextParam(QStringLiteral("FILTER2"), Contains(second));
    }
  }
  // AutoDeduct takes a person's records in the order of its list, so when a loaded list is passed
  // on, the rowid order also settles which record uses the cap first.
  query->SetSQL(sql + QStringLiteral(" ORDER BY rowid"));
  Open(*query);
  items = NewItems();
  for (; !query->Eof(); query->Next()) {
    const IntfPtr<IKel_YKYJ_ZBXItem> item(new TKel_YKYJ_ZBXItem());
    // Each name serves both as the query's column and as the record's published property, so a new
    // field must be added here, in the table and in BREVIK_PROPERTIES. ID is the alias of rowid.
    for (const char* field : {"ID", "NSRID", "XM", "ZZLX", "ZZHM", "SYSBM", "NDBF", "NDKDKBF", "YDBF", "YDKDKBF",
                              "BDSXRQ", "DKZT", "SJXGSJ"})
      item->SetValue(QLatin1String(field), query->FieldByName(QLatin1String(field))->AsString());
    items->AddZBXItem(item.get());
  }
  return 0;
}

int32_t TKel_YKYJ_ZBXManager::LoadObjects(IntfPtr<IKel_YKYJ_ZBXItems>& items, IKel_YKYJ_ZBXQueryCondition* condition,
                                          IProgressView*) {
  const TLogScope scope(Method("LoadObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    return Load(items, condition);
  });
}

int32_t TKel_YKYJ_ZBXManager::GetDownloadedItems(IntfPtr<IKel_YKYJ_ZBXItems>& items, IProgressView*) {
  const TLogScope scope(Method("GetDownloadedItems"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    return Load(items, nullptr);
  });
}

// --- Deduction

int32_t TKel_YKYJ_ZBXManager::AutoDeduct(IKel_YKYJ_ZBXItems* records, const QString& sdxm, IProgressView* progress) {
  // Works in two stages: first each person's deduction is worked out in memory, then the changes
  // are stored in one transaction. FErrorInfo carries the outcome on success too, one line per
  // person, so a return of 0 means neither that it is empty nor that something was deducted.
  const TLogScope scope(Method("AutoDeduct"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!records || records->GetCount() == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("请选择需要自动扣除的数据项。"));
      return -1;
    }
    const QString month = CurrentIncomeMonth();
    if (const QString refusal = DeclaredMonthRefusal(month); !refusal.isEmpty()) {
      FErrorInfo->Add(kMessageErrorCode, refusal);
      return -1;
    }
    TKel_YKYJ_TaxItemManager* items = ItemManager(sdxm);
    if (!items) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("该项目不能进行自动抵扣！"));
      return -1;
    }
    const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
    const IntfPtr<IBusinessObject> scheduleObject = FKind.Schedule(*categories);
    auto* schedule = scheduleObject ? dynamic_cast<TKel_YKYJ_BXManager*>(scheduleObject->GetObject()) : nullptr;
    if (!schedule) throw Exception(QStringLiteral("未能取得附表管理接口。"));
    const QString caption = QString::fromUtf8(FKind.Caption);
    const QString path = QLatin1String(FKind.DeductionPath);

    // The records by person, in their order.
    QStringList order;
    // QHash has no dependable order, so the list above keeps the ids as first met, and with them
    // the order of the report lines.
    QHash<QString, std::vector<IntfPtr<IKel_YKYJ_ZBXItem>>> byPerson;
    for (int i = 0; i < records->GetCount(); ++i)
      if (const IntfPtr<IKel_YKYJ_ZBXItem> record = records->GetZBXItem(i)) {
        // The test must come before the next line, which creates the person's entry; the other way
        // round no id would be listed.
        if (!byPerson.contains(record->GetNSRID())) order << record->GetNSRID();
        byPerson[record->GetNSRID()].push_back(record);
      }

    QStringList lines;
    IntfPtr<IKel_YKYJ_TaxItems> changed;
    items->NewTaxItems(changed);
    const IntfPtr<IKel_YKYJ_BXSummarys> summarys = schedule->NewSummaryItems();
    QStringList deducted;
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    for (const QString& nsrId : order) {
      view->ProcessMessages();
      const std::vector<IntfPtr<IKel_YKYJ_ZBXItem>>& own = byPerson[nsrId];
      const QString name = own.front()->GetXM();
      IntfPtr<IKel_YKYJ_TaxItem> item;
      if (items->LoadHistoryItem(nsrId, sdxm, month, item) != 0) throw Exception(items->GetErrorInfo()->GetText());
      // No item for the month means no income to deduct from: the person is reported and the
      // others go on, while a failed load above ends the whole call.
      if (!item) {
        lines << QStringLiteral("[%1]：本月没有%2的所得数据，未扣除。").arg(name, items->GetSDXMName());
        continue;
      }
      // The records' monthly amounts, as far as the cap allows.
      const IntfPtr<IKel_YKYJ_BXSummary> probe(
          new TKel_YKYJ_BXSummary(nullptr, CurrentAgentId(), month, nsrId, Currency(), item->GetSRE()));
      // The cap is asked for with a summary that holds the person's SRE and no deducted amount
      // yet; room is what remains of it as records are taken.
      Currency room = schedule->Cap(*probe);
      Currency total;
      std::vector<std::pair<IntfPtr<IKel_YKYJ_ZBXItem>, IntfPtr<IKel_YKYJ_BXItem>>> taken;
      QStringList reasons;
      for (const IntfPtr<IKel_YKYJ_ZBXItem>& record : own) {
        // YDKDKBF is used when above zero, else YDBF. With a cap of 200 and monthly amounts of 150
        // and 100, the records get 150 and 50, and a third finds room at 0 and is left out with a
        // reason.
        const Currency monthly = record->GetYDKDKBF() > Currency() ? record->GetYDKDKBF() : record->GetYDBF();
        const Currency amount = std::min(monthly, room);
        QString reason;
        const IntfPtr<IKel_YKYJ_BXItem> scheduleItem = schedule->NewItem();
        if (amount <= Currency()) {
          reasons << QStringLiteral("%1已达扣除限额").arg(record->GetSYSBM());
        } else if (!FKind.ToScheduleItem(*record, *scheduleItem, month, reason)) {
          reasons << QStringLiteral("%1%2").arg(record->GetSYSBM(), reason);
        } else {
          // Only records that passed both tests get here, so one refused by ToScheduleItem uses up
          // no room.
          scheduleItem->SetNsr(item->GetNsr().get());
          scheduleItem->SetNDBF(record->GetNDBF());
          scheduleItem->SetYDBF(record->GetYDBF());
          scheduleItem->SetBQKCJE(amount);
          taken.emplace_back(record, scheduleItem);
          room -= amount;
          total += amount;
        }
      }
      if (taken.empty()) {
        lines << QStringLiteral("[%1]：未扣除%2（%3）。").arg(name, caption, reasons.join(QStringLiteral("；")));
        continue;
      }
      item->SetValue(path, total.ToString());
      changed->AddTaxItem(item.get());
      const IntfPtr<IKel_YKYJ_BXSummary> summary(
          new TKel_YKYJ_BXSummary(nullptr, CurrentAgentId(), month, nsrId, total, item->GetSRE()));
      for (const auto& [record, scheduleItem] : taken) {
        summary->GetItems()->AddBXItem(scheduleItem.get());
        deducted << QString::number(record->GetID());
      }
      summarys->AddSummary(summary.get());
      QString line = QStringLiteral("[%1]：扣除%2%3元。").arg(name, caption, total.ToFixed(2));
      if (!reasons.isEmpty()) line += QStringLiteral("（%1）").arg(reasons.join(QStringLiteral("；")));
      lines << line;
    }
    if (changed->GetCount() > 0) {
      // The tax must be computed after the deductions are set and before the items are saved, or
      // the stored tax would not reflect them.
      items->ComputeTax(*changed);
      const int32_t stored = RunInSaveTransaction(
          *FErrorInfo,
          [&] {
            // Each step returns -1 or throws on failure, so the items, the schedule and the marks
            // are stored together or not at all. The other managers keep their own error info, so
            // their messages are copied into this one.
            if (items->SaveObjects(changed.get(), QStringLiteral("SAVETYPE=UPDATE;"), view.get()) != 0) {
              FErrorInfo->AddErrors(items->GetErrorInfo().get());
              return -1;
            }
            if (schedule->SaveSummaryItems(summarys.get(), QString(), view.get()) != 0) {
              FErrorInfo->AddErrors(schedule->GetErrorInfo().get());
              return -1;
            }
            // Marks the rows as deducted last, by the rowid that Load put in ID; the agent's id in
            // the condition keeps the update within the current agent's rows.
            const IntfPtr<IDBCommand> mark = GetDBMechanism()->NewCommand();
            mark->SetSQL(QStringLiteral("UPDATE %1 SET DKZT = '1' WHERE KJYWRID = :KJYWRID AND rowid = :ID")
                             .arg(QLatin1String(FKind.Table)));
            for (const QString& id : deducted) {
              mark->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
              mark->GetParams()->SetParam(QStringLiteral("ID"), id.toLongLong());
              if (!mark->Execute()) throw Exception(mark->GetLastError());
            }
            return 0;
          },
          // The schedule's save shows its rows in the loaded list at once,
          // before this transaction commits.
          [&] { return schedule->KeepLoaded(); });
      // On failure the report lines are dropped, as they would tell of deductions that were not
      // stored.
      if (stored != 0) return -1;
    }
    FErrorInfo->Add(kMessageErrorCode, lines.join(kCRLF));
    return 0;
  });
}
