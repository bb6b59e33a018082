// The checks before a resident declaration goes out: per income kind the
// items that fail their checks and the persons whose tax is not computed,
// reported by CanDeclare as a JSON object under each kind's key, and run by
// Declare itself with the schedules' checks, so that no caller can send a
// month that fails them.

#include "YKYJDeclareManager.h"
#include "YKYJDeclarePackage.h"
#include "YKYJManagerKind.h"
#include "YKYJTaxItem.h"
#include "YKYJTaxItemManager.h"

#include "Common/Framework/ReportFile.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"
#include "Platform/Json.h"

namespace {

using TGetter = IntfPtr<IKel_YKYJ_TaxItemManager> (IKel_YKYJ_CategoryManager::*)();

// Each kind's getter and key in the check's object, in the kinds' order.
struct TKindCheck {
  // A pointer to member, so that one loop can call each kind's getter on the same category
  // manager.
  TGetter Getter;
  const char* Key;
};
// The size is fixed by ykCount: a surplus row does not compile, but a missing one would leave a
// null getter that MonthProblems calls. A new kind therefore needs its row here. The keys reach
// CanDeclare's caller exactly as spelled, mixed case included.
constexpr TKindCheck kChecks[ykCount] = {
    {&IKel_YKYJ_CategoryManager::GetGZXJManager, "wage"},
    {&IKel_YKYJ_CategoryManager::GetQNJManager, "qnj"},
    {&IKel_YKYJ_CategoryManager::GetNJLQManager, "njlq"},
    {&IKel_YKYJ_CategoryManager::GetJCHTManager, "jcht"},
    {&IKel_YKYJ_CategoryManager::GetTQTXManager, "TQTX"},
    {&IKel_YKYJ_CategoryManager::GetGQJLManager, "gqjl"},
    {&IKel_YKYJ_CategoryManager::GetLWBCManager, "labor"},
    {&IKel_YKYJ_CategoryManager::GetLWBCAccumulateManager, "laboraccu"},
    {&IKel_YKYJ_CategoryManager::GetGCSDManager, "Royalty"},
    {&IKel_YKYJ_CategoryManager::GetTXQSDManager, "Franchise"},
};

// One kind's findings, with the two lists kept apart because CheckBeforeDeclare reports them at
// different stages while CheckKinds joins them.
struct TKindProblems {
  const char* Key;
  QStringList Errors;        // items that fail their checks
  QStringList Uncalculated;  // persons whose tax is not computed
};

// Returns an entry just for kinds with a problem, so an empty result means the month passes.
// Whatever prevents a check is therefore thrown and not returned as an empty list.
std::vector<TKindProblems> MonthProblems() {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
  if (!categories) throw Exception(QStringLiteral("创建所得项目管理接口失败！"));
  std::vector<TKindProblems> problems;
  for (const TKindCheck& check : kChecks) {
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager = (categories.get()->*check.Getter)();
    // CheckItems and LoadUncalculated are called on the implementing class, so the interface is
    // cast back to it; a null manager and a foreign implementation end in the same exception.
    auto* own = manager ? dynamic_cast<TKel_YKYJ_TaxItemManager*>(manager->GetObject()) : nullptr;
    if (!own) throw Exception(QStringLiteral("未能取得所得项目管理接口。"));
    TKindProblems kind{check.Key, {}, {}};
    const IntfPtr<IKel_YKYJ_TaxItems> stale(new TKel_YKYJ_TaxItems());
    // The first call fills the kind's errors, the second the list of items without a computed tax.
    // A non-zero result means the check itself could not run, and the manager's own error text is
    // passed on.
    if (own->CheckItems(kind.Errors) != 0 || own->LoadUncalculated(*stale) != 0)
      throw Exception(own->GetErrorInfo()->GetText());
    for (int i = 0; i < stale->GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      stale->GetTaxItem(i, item);
      kind.Uncalculated
          << QStringLiteral("[%1]%2：税款未计算。").arg(own->DisplayName(), item->GetValue(QStringLiteral("XM")));
    }
    if (!kind.Errors.isEmpty() || !kind.Uncalculated.isEmpty()) problems.push_back(std::move(kind));
  }
  return problems;
}

}  // namespace

// An empty string, not an empty JSON object, stands for no problems; CanDeclare tests for exactly
// that.
QString TYKYJDeclareManager::CheckKinds() {
  const std::vector<TKindProblems> problems = MonthProblems();
  if (problems.empty()) return {};
  TJsonValue object = TJsonValue::Object();
  for (const TKindProblems& kind : problems)
    object.Set(QLatin1String(kind.Key), (kind.Errors + kind.Uncalculated).join(QLatin1Char('\n')));
  return object.ToJson();
}

bool TYKYJDeclareManager::CanDeclare() {
  const TLogScope scope(QStringLiteral("TYKYJDeclareManager.CanDeclare"));
  FErrorInfo->Clear();
  // The false passed here is the answer when a check throws, so a month that could not be checked
  // does not count as ready.
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const QString problems = CheckKinds();
    if (problems.isEmpty()) return true;
    // The JSON text itself travels as the error message, so nothing may be put before or after it
    // if callers are to parse it.
    FErrorInfo->Add(kMessageErrorCode, problems);
    return false;
  });
}

// Runs the checks in stages and stops at the first that fails, so the user sees one sort of
// problem at a time: no persons, item errors, schedules, then uncomputed tax. Exceptions from
// MonthProblems pass through to the caller.
bool TYKYJDeclareManager::CheckBeforeDeclare(IKel_DeclareInfo& info) {
  // SBRS is the person count that ReadTotals put in the record, not a fresh count, so the totals
  // must be up to date before this runs.
  if (info.GetSBRS() < 1) {
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("还未填写报表，请填写后再申报。"));
    return false;
  }
  const std::vector<TKindProblems> problems = MonthProblems();
  QStringList errors;
  // Only remembered here and reported last, because item errors and schedule problems have to be
  // dealt with before the tax is computed again.
  bool uncalculated = false;
  for (const TKindProblems& kind : problems) {
    errors << kind.Errors;
    uncalculated = uncalculated || !kind.Uncalculated.isEmpty();
  }
  if (!errors.isEmpty()) {
    AddReportFile(*FErrorInfo,
                  QStringLiteral("请先检查申报数据。") + kCRLF + kReportRule + kCRLF + errors.join(kCRLF) + kCRLF);
    return false;
  }
  // The schedules are looked up by the record's month and reached only when every kind's items
  // pass.
  if (const QStringList schedules = YKYJScheduleProblems(info.GetSDYF()); !schedules.isEmpty()) {
    AddReportFile(*FErrorInfo,
                  QStringLiteral("请先完善附表数据。") + kCRLF + kReportRule + kCRLF + schedules.join(kCRLF) + kCRLF);
    return false;
  }
  if (uncalculated) {
    FErrorInfo->Add(kMessageErrorCode,
                    QStringLiteral("存在人员的税款未进行计算，不能申报，请重新进入[税款计算]进行计算。"));
    return false;
  }
  return true;
}
