// The workspace's look at the month: the statements it runs on the month's
// rows when it opens and on every refresh, and the flags of its steps.

#include "YKYJSchedules.h"
#include "f_YKYJView_Main.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/YKYJCalcManagerIntf.h"

namespace Wendle {

namespace {

const QString kDatabaseFailed = QStringLiteral("执行数据库操作失败，请联系服务商。");

// A labour-kind income item whose rows of the agent and month are not all
// marked and which has no computed row gets every row marked for a new calculation.
const QString kMarkStaleLabour = QStringLiteral(
    "UPDATE Kel_YKYJ_FGZXJB SET GXBZ = %d WHERE KJYWRID = %d AND SDYF = %q AND SDXM IN  (select DISTINCT SDXM from "
    "Kel_YKYJ_FGZXJB where KJYWRID = %d AND SDYF = %q AND GXBZ = %d AND SDXM not in  (select DISTINCT SDXM from "
    "Kel_YKYJ_FGZXJJSB where KJYWRID = %d AND SDYF = %q))");

// The bonus rows of the agent and month with deductions the bonus tax does not allow.
const QString kDirtyBonusRows =
    QStringLiteral("SELECT * FROM Kel_YKYJ_QNJMXB WHERE KJYWRID = %d AND SDYF = %q AND (NJ>0 or SYJKBX>0 or SYYLBX>0)");
const QString kClearBonusDeductions = QStringLiteral(
    "UPDATE Kel_YKYJ_QNJMXB SET BQQTKCHJ = BQQTKCHJ - NJ - SYJKBX - SYYLBX,  KCJJCHJ = KCJJCHJ - NJ - SYJKBX - "
    "SYYLBX, GXBZ=1, NJ=0, SYJKBX=0, SYYLBX=0  WHERE KJYWRID = %d AND SDYF = %q AND ((NJ >0) OR (SYJKBX >0) OR "
    "(SYYLBX >0));");

const QString kBonusPolicy = QStringLiteral(
    "根据相关政策规定，全年一次性奖金收入选择单独计算的应纳税额＝全年一次性奖金收入×适用税率－速算扣除数。根据上述规定"
    "，"
    "“企业（职业）年金”、“商业健康保险”和“税延养老保险”均不允许在计算全年一次性奖金前扣除，对您已填写的上述扣除项目，"
    "系统做了自动清理，并重新计税，您可以重新进入税款计算界面进行确认");

int32_t AgentId() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  return agent ? agent->GetKJYWRID() : 0;
}

bool FilledOrNotNeeded(const TYKYJScheduleList& list) { return list.FillState == 2 || list.FillState == 4; }

}  // namespace

void Tfrm_YKYJView_Main::RefreshFGZXJB() {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJView_Main.RefreshFGZXJB"));
  Guarded(scope, nullptr, [&] {
    const int32_t agent = AgentId();
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    // What the statement finds to mark is its own business: its result is not asked.
    command->ExecuteSQL(FormatSQL(kMarkStaleLabour, {1, agent, FSDYF, agent, FSDYF, 0, agent, FSDYF}));
  });
}

void Tfrm_YKYJView_Main::ClearDirtyData() {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJView_Main.ClearDirtyData"));
  Guarded(scope, nullptr, [&] {
    // A declared month's rows stay as they were declared.
    const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
    if (declare && declare->IsDeclared()) return;
    const int32_t agent = AgentId();
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!query->OpenSQL(FormatSQL(kDirtyBonusRows, {agent, FSDYF}))) {
      GetUIService()->ShowInfo(kDatabaseFailed, QString());
      return;
    }
    if (query->Eof()) return;
    query->Close();
    GetUIService()->ShowInfo(kBonusPolicy, QString());
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    if (!command->ExecuteSQL(FormatSQL(kClearBonusDeductions, {agent, FSDYF})))
      GetUIService()->ShowInfo(kDatabaseFailed, QString());
  });
}

void Tfrm_YKYJView_Main::InitYKYJData() {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJView_Main.InitYKYJData"));
  Guarded(scope, nullptr, [&] {
    ClearDirtyData();
    const TYKYJSchedules schedules = LoadYKYJSchedules(FSDYF);
    if (!schedules.Error.isEmpty()) GetUIService()->ShowInfo(schedules.Error, QString());
    FScheduleState = FilledOrNotNeeded(schedules.Reduction) && FilledOrNotNeeded(schedules.TaxFree) &&
                             FilledOrNotNeeded(schedules.Health) && FilledOrNotNeeded(schedules.Pension)
                         ? 4
                         : 3;

    IntfPtr<IKel_YKYJ_TaxItems> uncalculated;
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    FRecalcFlag =
        calc && calc->GetUncalculatedItems(uncalculated) == 0 && uncalculated && uncalculated->GetCount() > 0 ? 1 : 0;

    // A month without a record is not declared: no feedback is due.
    const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
    const IntfPtr<IKel_DeclareInfo> info = declare ? declare->GetDeclareInfo() : nullptr;
    FFeedbackFlag = info && (info->GetSBFKBZ() == SBFKBZ_Processing ||
                             (info->GetSBFKBZ() == SBFKBZ_None && info->GetSBBZ() == SBBZ_Declared))
                        ? 1
                        : 0;
  });
}

}  // namespace Wendle
