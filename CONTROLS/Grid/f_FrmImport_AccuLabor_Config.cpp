#include "f_FrmImport_AccuLabor_Config.h"

#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"

TFrm_AccuLaborImportConfig::TFrm_AccuLaborImportConfig(TComponent* owner)
    : TFrm_ImportOptions(owner, QStringLiteral("  生成零报酬记录，用户手工修改")) {}

void TFrm_AccuLaborImportConfig::InitImportForm(IInterface* manager, const QString& month) {
  const TLogScope scope(QStringLiteral("TFrm_AccuLaborImportConfig.InitImportForm"));
  // A preparation that fails keeps the given month, so that confirming never hands back an empty one.
  SetResultMonth(month);
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_YKYJ_TaxItemManagerLWBCAccumulate> kind =
        IntfPtr<IInterface>(manager).As<IKel_YKYJ_TaxItemManagerLWBCAccumulate>();
    if (!kind) throw Exception(QStringLiteral("不是累计劳务报酬的管理接口"));
    // Nothing to copy: only the template import or zero rows.
    Prepare(kind->GetDisplayName(), QString(), month);
  });
}

bool ShowLaborPromtImp(QString& month, uint8_t& mode, IInterface* manager) {
  return RunImportOptions(CreateForm<TFrm_AccuLaborImportConfig>(nullptr), QStringLiteral("ShowLaborPromtImp"), month,
                          mode, manager);
}
