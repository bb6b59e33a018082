/*
 * Builds new declaration records. The agent, the months and the clock are gathered into one struct
 * first, and the constructors copy them into the record and derive its number from them.
 */
#include "f_Kel_FJM_DeclareImpl.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/Format.h"

BREVIK_PROPERTIES(TFJMDeclareInfo) {
  Field("SCSJ", &Self::FSCSJ);
  Field("ZFSJ", &Self::FZFSJ);
}

TDeclareInfoDefaults CurrentDeclareInfoDefaults(const QString& sdyf) {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人，无法生成申报记录。"));
  TDeclareInfoDefaults defaults;
  defaults.KJYWRID = agent->GetKJYWRID();
  defaults.NSRSBH = agent->GetNSRSBH();
  defaults.SDYF = sdyf;
  defaults.KJYF = GetCurrentPeriod()->GetWithholdingMonth();
  // The clock is read once, so the creation time and the time inside the number agree.
  defaults.Now = Now();
  return defaults;
}

QString MakeWYSBH(const QString& nsrsbh, TDateTime now, int32_t sblx, int32_t sbcs) {
  return MakeWYSBH(QString::fromUtf16(kFJMReportCode), nsrsbh, now, sblx, sbcs);
}

TFJMDeclareInfo::TFJMDeclareInfo() { SetBBLB(QString::fromUtf16(kFJMReportCode)); }

TFJMDeclareInfo::TFJMDeclareInfo(const TDeclareInfoDefaults& defaults) : TFJMDeclareInfo() {
  SetSBCS(1);
  SetZFBZ(ZFBZ_NotVoided);
  SetSDYF(defaults.SDYF);
  SetKJYF(defaults.KJYF);
  SetKJYWRID(defaults.KJYWRID);
  SetSCSJ(defaults.Now);
  // Comes last because the number is built from the SBLX and SBCS the record holds by now.
  SetWYSBH(MakeWYSBH(defaults.NSRSBH, defaults.Now, GetSBLX(), GetSBCS()));
}

TFJMDeclareInfo::TFJMDeclareInfo(int32_t sblx, int32_t sbcs, const TDeclareInfoDefaults& defaults) : TFJMDeclareInfo() {
  SetSBLX(sblx);
  SetSBCS(sbcs);
  SetZFBZ(ZFBZ_NotVoided);
  SetSDYF(defaults.SDYF);
  SetKJYWRID(defaults.KJYWRID);
  // Unlike a first declaration, a correction ignores the defaults' KJYF: one created in May 2024
  // gets 202405, whatever the host's current period.
  SetKJYF(FormatDateTime(u"yyyyMM", defaults.Now));
  SetSCSJ(defaults.Now);
  SetWYSBH(MakeWYSBH(defaults.NSRSBH, defaults.Now, sblx, sbcs));
}
