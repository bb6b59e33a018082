/*
 * Checks the operator's fields one by one, hands them to the operator manager, and lets the
 * manager verify and save them. The first refusal ends the run with a message, so the user sees
 * one problem at a time.
 */
#include "OperatorFields.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"

namespace {

// Gives false so that a caller can show, focus and return in one statement. The field may be null,
// and a hidden or disabled one is passed over.
bool Refuse(const QString& message, TWinControl* field) {
  GetUIService()->ShowInfo(message, QString());
  if (field && field->Visible() && field->Enabled()) field->SetFocus();
  return false;
}

}  // namespace

bool SaveOperatorFields(const TOperatorFields& fields) {
  const QString name = fields.XM->Typed(), mobile = fields.SJ->Typed(), post = fields.GW->GetText().trimmed();
  if (name.isEmpty()) return Refuse(QStringLiteral("请输入姓名。"), fields.XM);
  if (mobile.isEmpty()) return Refuse(QStringLiteral("请输入手机号码。"), fields.SJ);
  if (!GetBaseFuncs()->IsMobileNumber(mobile))
    return Refuse(QStringLiteral("请填写办税人员正确的11位手机号码（只能填写数字）。"), fields.SJ);
  if (post.isEmpty()) return Refuse(QStringLiteral("请选择岗位。"), fields.GW);
  const IntfPtr<ICZYManager> operators = CZYManager();
  operators->SetXM(name);
  operators->SetSJ(mobile);
  operators->SetGDDH(fields.GDDH->Typed());
  operators->SetGW(post);
  operators->SetLXDZ(fields.LXDZ->Typed());
  operators->SetGXBZ(1);
  QString field;
  // The verification gets no values of its own, so the setters have to run first. It names the
  // field at fault; a name other than the two compared here moves the focus to XM.
  if (operators->VerifyUserInfo(field) != 0) {
    TWinControl* focus = field == QLatin1String("SJ")   ? static_cast<TWinControl*>(fields.SJ)
                         : field == QLatin1String("GW") ? static_cast<TWinControl*>(fields.GW)
                                                        : fields.XM;
    return Refuse(operators->GetLastError()->GetText(), focus);
  }
  // A failed save belongs to no single field, so the focus stays where it is.
  if (operators->SaveUserInfo() == -1) return Refuse(operators->GetLastError()->GetText(), nullptr);
  return true;
}
