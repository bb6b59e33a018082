// The fill view's insurance entries: the downloaded health policies and
// pension vouchers, deducted into the kind's income item.

#include "f_YKYJView_ReportFill.h"
#include "f_ZBXInsurance.h"

#include "YKYJViewKinds.h"

#include "CONTROLS/vxControls/f_PopMenuControl.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

namespace Wendle {

bool TFrm_YKYJView_ReportFill::DoInsuranceEntry(const TPopRec* entry) {
  if (!entry) return false;
  const bool health = entry->Key == QLatin1String("M_SYJKBX");
  if (!health && entry->Key != QLatin1String("M_SYYLBX")) return false;
  Guarded(TFailureSite(QStringLiteral("TFrm_YKYJView_ReportFill.DoInsuranceEntry")), nullptr, [&] {
    const QString sdxm = FKind < vkCount ? YKYJKindItemCode(FKind) : QString();
    if (health)
      ShowSYJKBX(sdxm);
    else
      ShowSYYLBX(sdxm);
    // The deductions changed the kind's items: the list shows them.
    LoadData(nullptr, GetUIService()->NewProgressView().get());
    ShowGridData(false, true);
  });
  return true;
}

}  // namespace Wendle
