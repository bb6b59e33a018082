/*
 * Lays out a registration page and turns its input into a registered company. SaveInfo checks the
 * input, registers through the company manager, makes the result the current company, calls the
 * virtual Registered and then logs in. The variants override Registered to put their own steps
 * before or after Announce, which sends the company to the wizard's window.
 */
#include "BaseInfoPages.h"

#include "RegisteExtraSteps.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/f_ServiceIntf.h"

#include "Platform/UI/MessageQueue.h"

namespace {

// What the page says above its fields.
const char16_t* IntroText(TRegisteVariant variant) {
  return variant == rvSTD || variant == rvSH
             ? u"为了保障软件使用和报税安全，请您如实填写以下基本信息："
             : u"为了保证您的数据安全，请先输入以下信息进行身份校验，校验通过后，将自动获取企业信息。";
}

}  // namespace

TFrameBaseInfo::TFrameBaseInfo(TComponent* owner, TRegisteVariant variant, const char* className)
    : TFrameRegBase(owner), FVariant(variant), FClassName(QString::fromLatin1(className)) {
  SetName(FClassName);
  SetBounds(0, 0, 862, 330);
  PageText("lblIntro", QString::fromUtf16(IntroText(variant)), 150, 10);
  FFields = std::make_unique<TRegisteFields>(owner, this, variant, rcWizard, 150);
  FFields->SetTop(44);
  // The first 44 repeats the top given to FFields, which puts this hint at 132 and the next
  // variant's at 44 + 174 + 14 = 232. Both must move along if the fields do.
  if (variant == rvSBMM)
    PageText("lblSBMMHint", QStringLiteral("初始[申报密码]，请咨询主管税务机关。"), 310, 44 + 2 * 44, -12, 0x999999);
  if (variant == rvSH)
    PageText("lblAccountHint", QStringLiteral("一般为纳税人识别号，多账户时为“纳税人识别号+数字”"), 460,
             44 + 3 * 58 + 14, -12, 0x999999);
  // With an owner that is no window control FWizard stays null, and Announce does nothing until
  // SetWizard is called.
  if (auto* wizard = dynamic_cast<TWinControl*>(owner)) FWizard = wizard;
}

TFrameBaseInfo::~TFrameBaseInfo() = default;

void TFrameBaseInfo::InitInfo() {
  TFrameRegBase::InitInfo();
  if (!HasModeChoice(FVariant)) return;
  // The scope of the registration modes: 0 both (network chosen), 1 network only, 2 media only.
  const int32_t scope = GetSysConfig()->GetRegisterModeScope();
  // The mode is chosen before the other one is hidden, so the hidden mode is not the selected one.
  // With scope 0 on platform M7 only the network mode remains; with scope 0 elsewhere both stay on
  // offer.
  FFields->SetMode(scope == 2 ? rmMedia : rmNetwork);
  if (scope == 1 || (scope == 0 && GetPlatform()->GetPlatformType() == QLatin1String("M7"))) FFields->HideMode(rmMedia);
  if (scope == 2) FFields->HideMode(rmNetwork);
}

bool TFrameBaseInfo::CheckInput() {
  const auto refusal = CheckRegisteInput(FVariant, rcWizard, FFields->Input());
  if (!refusal) return true;
  GetUIService()->ShowInfo(refusal->Message, QString());
  FFields->Focus(refusal->Field);
  return false;
}

bool TFrameBaseInfo::SaveInfo() {
  const TLogScope scope(FClassName + QStringLiteral(".SaveInfo"));
  return Guarded(scope, nullptr, false, [&] {
    if (!CheckInput()) return false;
    const TRegisteInput input = FFields->Input();
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    IntfPtr<IDKDJRegisteInfo> info;
    manager->NewRegisteInfo(info);
    FillRegisteInfo(FVariant, rcWizard, input, *info);
    IntfPtr<IKjywrInfo> company;
    manager->RegisteCompany(info.get(), GetUIService()->NewProgressView().get(), company);
    // Success is judged by whether the manager filled in a company, not by a return value.
    if (!company) {
      GetUIService()->ShowInfo(manager->GetLastError()->GetText(), QString());
      QString nothing;
      GetPlatform()->NotifyLoginFailed(nothing);
      return false;
    }
    // Made current before Registered, so whoever handles the announcement already finds the new
    // company in place.
    GetCurrentKjywr()->AssignFrom(company.get());
    Registered(company.get(), input);
    // A failed login is told, but the registration stands.
    if (!manager->Login(company.get(), GetUIService()->NewProgressView().get()))
      GetUIService()->ShowInfo(manager->GetLastError()->GetText(), QString());
    return true;
  });
}

void TFrameBaseInfo::Announce(IKjywrInfo* company) {
  // SendMessage returns only after the wizard has handled the message, so the bare pointer is
  // valid for that time. A posted message could arrive after SaveInfo has released the company.
  if (FWizard) SendMessage(FWizard->Handle(), WM_COMPANY_REGISTERED, 0, reinterpret_cast<LPARAM>(company));
}

void TFrameBaseInfo::Registered(IKjywrInfo* company, const TRegisteInput&) { Announce(company); }

void TframeBaseInfo_ZJ::Registered(IKjywrInfo* company, const TRegisteInput& input) {
  Announce(company);
  RememberNetTaxUserName(company, input.Account);
}

void TframeBaseInfo_SH::Registered(IKjywrInfo* company, const TRegisteInput& input) {
  // The certificate settings come before the announcement, so they are in place when the wizard
  // reacts to it.
  SetRegionCryptType(input.Mode);
  RememberRegionCertificate(company);
  Announce(company);
  // The company manager takes the login as checked for this company.
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  IntfPtr<IVariables> variables;
  if (factory) factory->GetVariables(variables);
  const QString logined = QStringLiteral("System_Logined");
  // Set only when the variable does not exist yet; a value already there is kept, even one for
  // another company.
  if (variables && variables->IndexOf(logined) < 0) variables->SetValue(logined, company->GetNSRSBH());
}

TFrameBaseInfo* NewBaseInfoPage(TComponent* owner) {
  switch (InstalledRegisteVariant()) {
    case rvSBMM:
      return new TframeBaseInfo_SBMM(owner);
    case rvSH:
      return new TframeBaseInfo_SH(owner);
    case rvZJ:
      return new TframeBaseInfo_ZJ(owner);
    // The standard page also serves any variant not named above.
    default:
      return new TFrameBaseInfo_STD(owner);
  }
}
