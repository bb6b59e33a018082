// The registration variants: the choice of the installation, one check
// routine per variant, and the registration record each one fills.

#include "RegisteVariants.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/UIServiceIntf.h"

namespace {

using TRefusal = std::optional<TRegisteRefusal>;

// The field travels with the message so that the caller can tell which input was refused.
TRefusal Refuse(const char16_t* message, TRegisteField field) {
  return TRegisteRefusal{QString::fromUtf16(message), field};
}

// The taxpayer number's three checks shared by every variant that asks for it.
TRefusal CheckNumber(const QString& number) {
  // Emptiness is tested first so that a blank field gets its own message rather than the one about
  // the format. A number of exactly 20 characters still passes the last test.
  if (number.isEmpty()) return Refuse(u"请输入纳税人识别号。", rfNumber);
  if (!GetBaseFuncs()->IsAlphaNumeric(number))
    return Refuse(u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。", rfNumber);
  if (number.size() > 20) return Refuse(u"您输入的纳税人识别号长度不能大于20位。", rfNumber);
  return std::nullopt;
}

TRefusal CheckConfirmation(const TRegisteInput& input) {
  // The comparison is exact, including upper and lower case: "12ab" does not confirm "12AB".
  if (input.Confirmation != input.Number)
    return Refuse(u"您两次输入的纳税人识别号不一致，请重新输入。", rfConfirmation);
  return std::nullopt;
}

TRefusal CheckName(const QString& name) {
  if (name.size() > 200) return Refuse(u"您输入的纳税人名称已大于200位。", rfName);
  if (name.isEmpty()) return Refuse(u"请输入纳税人名称。", rfName);
  return std::nullopt;
}

// Companies built abroad register under their 14-character project number.
TRefusal CheckExternalProject(const QString& number) {
  // The length test must come first, since at(14) is valid only from 15 characters on. A
  // 14-character number followed by W or w is refused; other numbers of 15 characters pass.
  if (number.size() == 15 && number.at(14).toUpper() == QLatin1Char('W'))
    return Refuse(u"外建企业请输入14位项目编号即可，请重新输入。", rfNumber);
  return std::nullopt;
}

// The certificate of the online account, checked by the regional certificate manager.
TRefusal CheckCertificate(const TRegisteInput& input) {
  // A temporary record that carries the number and the account to the certificate manager; the
  // number goes into two of its fields.
  const IntfPtr<IKjywrInfo> probe = GlobalVars()->NewKjywrInfo();
  probe->SetNSRSBH(input.Number);
  probe->SetDZBSZH(input.Account);
  probe->SetKJYWRBM(input.Number);
  const IntfPtr<ISHCAManager> ca = SHCAManager();
  if (ca->VerifyCompanyCA(probe.get(), input.Password, GetUIService()->NewProgressView().get()) != 0)
    return TRegisteRefusal{ca->GetLastError()->GetText(), rfPassword};
  return std::nullopt;
}

// Runs the checks in order up to the first refusal.
template <class... Checks>
TRefusal First(Checks&&... checks) {
  // The comma fold runs left to right, and once a refusal is set the remaining checks are not
  // called. A later check can therefore rely on the earlier ones having passed.
  TRefusal refusal;
  ((refusal = refusal ? refusal : checks()), ...);
  return refusal;
}

// The name is demanded in media mode alone, the one mode in which this variant shows the field;
// elsewhere it arrives empty.
TRefusal CheckSTD(TRegisteCaller, const TRegisteInput& in) {
  return First([&] { return CheckNumber(in.Number); }, [&] { return CheckConfirmation(in); },
               [&] { return in.Mode == rmMedia ? CheckName(in.Name) : std::nullopt; });
}

TRefusal CheckSBMM(TRegisteCaller, const TRegisteInput& in) {
  return First([&] { return CheckNumber(in.Number); },
               [&] { return in.Password.isEmpty() ? Refuse(u"请输入申报密码。", rfPassword) : std::nullopt; },
               [&] {
                 // Exactly 20 characters pass, the same limit the input field sets.
                 return in.Password.size() > 20 ? Refuse(u"您输入的申报密码长度不能大于20位。", rfPassword)
                                                : std::nullopt;
               });
}

// This variant has no number field, so the shared number check is not used.
TRefusal CheckZJ(TRegisteCaller, const TRegisteInput& in) {
  return First([&] { return in.Account.isEmpty() ? Refuse(u"请输入网税系统用户名。", rfAccount) : std::nullopt; },
               [&] {
                 return in.Account.size() > 100 ? Refuse(u"您输入的网税系统用户名长度不能大于100位。", rfAccount)
                                                : std::nullopt;
               },
               [&] { return in.Password.isEmpty() ? Refuse(u"请输入网税系统用户密码。", rfPassword) : std::nullopt; },
               [&] {
                 return in.Password.size() > 100 ? Refuse(u"您输入的网税系统用户密码长度不能大于100位。", rfPassword)
                                                 : std::nullopt;
               });
}

// In the wizard's certificate mode the number is derived from the account, so refusals about the
// number point to the account field. The certificate check comes last because it needs a complete
// number and password. The other cases share one chain that picks its steps by mode; confirmation
// is skipped in certificate mode, where that field is hidden.
TRefusal CheckSH(TRegisteCaller caller, const TRegisteInput& in) {
  if (in.Mode == rmNetwork && caller == rcWizard)
    return First([&] { return in.Account.isEmpty() ? Refuse(u"请输入网上报税账号。", rfAccount) : std::nullopt; },
                 [&] {
                   // The part before the first hyphen is what gets tested, so "123-4" passes as
                   // "123" although the account holds a hyphen. The length limit below applies to
                   // the same part.
                   return GetBaseFuncs()->IsAlphaNumeric(in.Number)
                              ? std::nullopt
                              : Refuse(u"您输入的网上报税账号格式不正确，只允许输入数字或字母或'-'。", rfAccount);
                 },
                 [&] {
                   return in.Number.size() > 20 ? Refuse(u"您输入的网上报税账号长度不能大于20位。", rfAccount)
                                                : std::nullopt;
                 },
                 [&] { return in.Password.isEmpty() ? Refuse(u"请输入私钥密码。", rfPassword) : std::nullopt; },
                 [&] { return CheckCertificate(in); });
  // The dialog's certificate mode checks the number, then the certificate.
  return First([&] { return CheckNumber(in.Number); },
               [&] { return in.Mode == rmNetwork ? std::nullopt : CheckConfirmation(in); },
               [&] { return in.Mode == rmMedia ? CheckName(in.Name) : std::nullopt; },
               [&] { return CheckExternalProject(in.Number); },
               [&] { return in.Mode == rmNetwork ? CheckCertificate(in) : std::nullopt; });
}

// One row per variant: its checks and how it fills the registration record.
struct TVariantRow {
  // The caller is passed to each check, though only CheckSH makes use of it.
  TRefusal (*Check)(TRegisteCaller, const TRegisteInput&);
  bool ModeChoice;
  // These decide which setters FillRegisteInfo calls; a field not taken is not written at all, not
  // even as empty.
  bool TakesNumber, TakesName, TakesAccount;
  // The password goes into the record: always, never, or only from the wizard.
  enum { pwAlways, pwNever, pwWizard } Password;
  bool MediaByMode;  // SBMS 0 in media mode, else 1
  TDKDJRegisteType Kind;
};

// clang-format off
const TVariantRow kVariants[] = {
    /* rvSTD  */ {.Check = CheckSTD,  .ModeChoice = true,  .TakesNumber = true,  .TakesName = true,  .TakesAccount = false,
                  .Password = TVariantRow::pwNever,  .MediaByMode = true,  .Kind = rtByCode},
    /* rvSBMM */ {.Check = CheckSBMM, .ModeChoice = false, .TakesNumber = true,  .TakesName = false, .TakesAccount = false,
                  .Password = TVariantRow::pwAlways, .MediaByMode = false, .Kind = rtByCode},
    /* rvSH   */ {.Check = CheckSH,   .ModeChoice = true,  .TakesNumber = true,  .TakesName = true,  .TakesAccount = true,
                  .Password = TVariantRow::pwWizard, .MediaByMode = true,  .Kind = rtByCode},
    /* rvZJ   */ {.Check = CheckZJ,   .ModeChoice = false, .TakesNumber = false, .TakesName = false, .TakesAccount = true,
                  .Password = TVariantRow::pwAlways, .MediaByMode = false, .Kind = rtByNetAccount},
};
// clang-format on

}  // namespace

// The declaration-password setting outranks the region: with it on, region 31 also gets rvSBMM.
// Both the two-digit and the four-digit region codes are recognised, and other regions get rvSTD.
TRegisteVariant InstalledRegisteVariant() {
  if (GetSysConfig()->GetUseDeclarePassword()) return rvSBMM;
  const QString region = GetPlatform()->GetCurrentXZQHDM();
  if (region == QLatin1String("31") || region == QLatin1String("3100")) return rvSH;
  if (region == QLatin1String("33") || region == QLatin1String("3300")) return rvZJ;
  return rvSTD;
}

std::optional<TRegisteRefusal> CheckRegisteInput(TRegisteVariant variant, TRegisteCaller caller,
                                                 const TRegisteInput& input) {
  // The variant indexes the table directly, so a new enum value needs its row here in the same
  // position.
  return kVariants[variant].Check(caller, input);
}

// Copies the input without checking it, so CheckRegisteInput has to come first. Fields the variant
// does not take keep what the record held, which is why the caller should pass a new or cleared
// one.
void FillRegisteInfo(TRegisteVariant variant, TRegisteCaller caller, const TRegisteInput& input,
                     IDKDJRegisteInfo& info) {
  const TVariantRow& row = kVariants[variant];
  if (row.TakesNumber) info.SetKJYWRBM(input.Number.trimmed());
  if (row.TakesName) info.SetKJYWRMC(input.Name.trimmed());
  if (row.TakesAccount) info.SetAccount(input.Account.trimmed());
  // For rvSH the password reaches the record only from the wizard; from a dialog it serves the
  // certificate check alone.
  if (row.Password == TVariantRow::pwAlways || (row.Password == TVariantRow::pwWizard && caller == rcWizard))
    info.SetPassword(input.Password.trimmed());
  // rvSTD in media mode gives 0 and in network mode 1; rvSBMM and rvZJ give 1 whatever the mode.
  info.SetSBMS(row.MediaByMode && input.Mode == rmMedia ? 0 : 1);
  info.SetRegisteType(row.Kind);
}

// "123-4-5" gives "123"; an account without a hyphen comes back whole, and an empty one stays
// empty.
QString NumberFromAccount(const QString& account) { return account.section(QLatin1Char('-'), 0, 0); }

bool HasModeChoice(TRegisteVariant variant) { return kVariants[variant].ModeChoice; }
