/*
 * Edits how the current company's declarations are protected: the security type, the forced
 * verification at login and the declaration password. A save runs in that order, and a type that
 * cannot be stored stops it before the password is touched. The password is changed by an online
 * request whose result code decides between success, a counted wrong attempt and a plain failure.
 * FTimes and FWaitSecond carry the lock-out: the fifth wrong old password starts a one-second
 * timer that keeps the save button disabled. A lock still running when the page is destroyed is
 * written to the user configuration, and the constructor takes it up again.
 */
#include "f_FrmDeclareSecuritySet.h"

#include "LoginClock.h"
#include "ShellComponents.h"
#include "ShellEdit.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/NetManagerIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Host/Caddow/Caddow.h"

#include "Platform/Conversions.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/XmlDocument.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// The last page the export made.
Tfrm_DeclareSecuritySet* gDeclareSecuritySet = nullptr;

// The one type for which ShowState shows the password panel.
const QString kPasswordType = QStringLiteral("0006");
// Choosing this type in region 31 requires a registration and a company update before it is
// stored.
const QString kRegionalType = QStringLiteral("0013");
const QString kLockSection = QStringLiteral("PassWordWait");
const QString kSetFailed = QStringLiteral("申报安全类型设置失败。");
constexpr int kLockSeconds = 300;
constexpr int kAttempts = 5;
// The two heights differ by exactly the password panel: 156 + 88 = 244. Change the three constants
// together.
constexpr int kHeightWithPassword = 244;
constexpr int kHeightWithoutPassword = 156;
constexpr int kPasswordPanelHeight = 88;
constexpr int kPanelTop = 52;

void Info(const QString& text) { GetUIService()->ShowInfo(text, QString()); }

// Gives the MD5 of the UTF-8 bytes as 32 lowercase hex digits. Request "6029" carries both
// passwords in this form.
QString Digest(const QString& password) {
  return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Without a current company the result is empty, and the keys built from it are then just their
// suffixes.
QString TaxNumber() {
  const IntfPtr<IKjywrInfo> company = GetCurrentKjywr();
  return company ? company->GetNSRSBH() : QString();
}

// The tax number in front gives each company its own lock: number 123 gives "123SBMMWaitSecond".
QString WaitKey() { return TaxNumber() + QStringLiteral("SBMMWaitSecond"); }
QString LastWrongKey() { return TaxNumber() + QStringLiteral("SBMMLastWrongTime"); }

QString CryptType() { return PlatformManager()->GetCryptType(GetSubAppInfo()->GetAppCode()); }

TShellEdit* PasswordEdit(TComponent* owner, TWinControl* parent, const char* name, int top) {
  auto* edit = ShellComponent<TShellEdit>(owner, parent, name);
  edit->SetBounds(178, top, 260, 28);
  edit->SetPlaceholder(QString(), 0x333333, 0xC8C9C9, u'*');
  // Matches the upper limit of 20 in the rule text beside the fields.
  edit->SetMaxLength(20);
  // A copied password cannot be pasted into a password field.
  edit->SetPasteGuard(true);
  return edit;
}

TLabel* Text(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left, int top,
             TColor color = 0x333333) {
  auto* label = ShellComponent<TLabel>(owner, parent, name);
  SetHouseFont(label->Font(), -14, color);
  label->SetTransparent(true);
  label->SetCaption(caption);
  label->SetBounds(left, top, label->Width(), label->Height());
  return label;
}

}  // namespace

Tfrm_DeclareSecuritySet::Tfrm_DeclareSecuritySet(TComponent* owner) : Tfrm_CustomEx(owner) {
  SetCaption(QStringLiteral("申报安全设置"));
  btnSave = SettingsToolButton(this, "btnSave", QStringLiteral("保存"), 10);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
  pnlTime = ShellPanel(this, ModuleToolbar, "pnlTime");
  pnlTime->SetBounds(110, 3, 260, 30);
  pnlTime->SetColor(ModuleToolbar->Color());
  // Hidden until StartLock shows it. Its visibility is also the sign of a running lock that
  // btnSaveClick reads.
  pnlTime->SetVisible(false);
  lblTime = Text(this, pnlTime, "lblTime", QString(), 6, 6, 0x0000FF);

  TTabSheet* sheet = SettingsSheet(this, QStringLiteral("申报安全设置"));
  pgConfig = sheet->PageControl();
  pgConfig->SetAlign(alTop);
  pgConfig->SetHeight(kHeightWithoutPassword);

  lblCertSet = SettingsCaption(this, sheet, QStringLiteral("申报安全类型："), 10);
  lblCertSet->SetName(QStringLiteral("lblCertSet"));
  cbbCertType = ShellComponent<TKelComboBox>(this, sheet, "cbbCertType");
  cbbCertType->SetStyle(csDropDownList);
  cbbCertType->SetBounds(178, 10, 260, 30);
  cbbCertType->OnSelect = [this](TObject* s) { cbbCertTypeSelect(s); };

  vandlepnlModifyPwd = ShellPanel(this, sheet, "vandlepnlModifyPwd");
  vandlepnlModifyPwd->SetBounds(0, kPanelTop - 4, 760, kPasswordPanelHeight);
  const QString rule = QStringLiteral("（密码8-20位，由字母、数字和符号中的至少两种组成。）");
  lblYMM = SettingsCaption(this, vandlepnlModifyPwd, QStringLiteral("请输入原申报密码："), 0);
  edtYMM = PasswordEdit(this, vandlepnlModifyPwd, "edtYMM", 2);
  lblXMM = SettingsCaption(this, vandlepnlModifyPwd, QStringLiteral("请输入新申报密码："), 30);
  edtXMM = PasswordEdit(this, vandlepnlModifyPwd, "edtXMM", 32);
  lblHint1 = Text(this, vandlepnlModifyPwd, "lblHint1", rule, 446, 38, 0x999999);
  lblQRMM = SettingsCaption(this, vandlepnlModifyPwd, QStringLiteral("请确认新申报密码："), 58);
  edtQRMM = PasswordEdit(this, vandlepnlModifyPwd, "edtQRMM", 60);
  lblHint2 = Text(this, vandlepnlModifyPwd, "lblHint2", rule, 446, 66, 0x999999);

  VandlePanel1 = ShellPanel(this, sheet, "VandlePanel1");
  VandlePanel1->SetBounds(0, kPanelTop, 760, 64);
  imgTips = Text(this, VandlePanel1, "imgTips", QStringLiteral("ⓘ"), 60, 6, 0x1E90FF);
  Label1 = Text(this, VandlePanel1, "Label1",
                QStringLiteral("温馨提示：勾选后，每次登陆系统需根据您设置的安全类型进行验证，确保系统使用安全!"), 80,
                6, 0x999999);
  chkQZAQYZ = ShellComponent<TKelCheckBox>(this, VandlePanel1, "chkQZAQYZ");
  chkQZAQYZ->SetCaption(QStringLiteral("登录系统后强制安全验证"));
  chkQZAQYZ->SetBounds(60, 32, 260, 24);

  tmrSBMM = new TTimer(this);
  tmrSBMM->SetName(QStringLiteral("tmrSBMM"));
  tmrSBMM->SetEnabled(false);
  tmrSBMM->SetInterval(1000);
  tmrSBMM->OnTimer = [this](TObject* s) { tmrSBMMTimer(s); };
  // Must come last: a stored lock starts at once and touches btnSave, pnlTime, lblTime and
  // tmrSBMM.
  ReadLock();
}

void Tfrm_DeclareSecuritySet::DoDestroy() {
  Tfrm_CustomEx::DoDestroy();
  // A lock that is still running goes on when the page is opened again.
  if (!tmrSBMM->Enabled()) return;
  const TLogScope scope(QStringLiteral("Tfrm_DeclareSecuritySet.FormDestroy"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IUserConfig> config = GetUserConfig();
    // The remaining seconds and the moment of writing belong together, since ReadLock subtracts
    // the time passed between the two.
    config->WriteValue(kLockSection, WaitKey(), QString::number(FWaitSecond));
    config->WriteValue(kLockSection, LastWrongKey(), FormatDateTime(u"c", LoginNow()));
  });
}

// --- the lock-out

void Tfrm_DeclareSecuritySet::ReadLock() {
  const IntfPtr<IUserConfig> config = GetUserConfig();
  const int wait = StrToIntDef(config->ReadValue(kLockSection, WaitKey(), QStringLiteral("0")), 0);
  const TDateTime now = LoginNow();
  // Starts as now, so that a stored time that gives no value counts as no time passed and the full
  // stored wait applies.
  TDateTime last = now;
  TryStrToDateTime(config->ReadValue(kLockSection, LastWrongKey(), QString()), last);
  // A last time after now (the clock was set back) does not end the lock:
  // the stored seconds run again from now.
  const double elapsed = std::max(0.0, (double(now) - double(last)) * SecsPerDay);
  // With 200 seconds stored 50 seconds ago, 150 remain and the label starts at "2分30秒". With
  // nothing stored the wait is 0, which takes the branch below and gives a full set of attempts.
  const int remaining = wait - static_cast<int>(std::lround(elapsed));
  if (remaining < 1) {
    ResetLock();
    pnlTime->SetVisible(false);
    return;
  }
  FWaitSecond = remaining;
  // No attempts are left while the lock runs; ResetLock gives them back when the timer reaches
  // zero.
  FTimes = 0;
  StartLock();
}

// FWaitSecond must be set before the call. The label is written here because the first tick comes
// a second later; 300 shows as "5分0秒". Disabling btnSave holds back the whole save, not just the
// password change.
void Tfrm_DeclareSecuritySet::StartLock() {
  btnSave->SetEnabled(false);
  pnlTime->SetVisible(true);
  lblTime->SetCaption(QStringLiteral("%1分%2秒").arg(FWaitSecond / 60).arg(FWaitSecond % 60));
  tmrSBMM->SetEnabled(true);
}

// Prepares the next round of attempts only; it does not stop the timer or touch the button and
// panel.
void Tfrm_DeclareSecuritySet::ResetLock() {
  FWaitSecond = kLockSeconds;
  FTimes = kAttempts;
}

void Tfrm_DeclareSecuritySet::tmrSBMMTimer(TObject*) {
  --FWaitSecond;
  lblTime->SetCaption(QStringLiteral("%1分%2秒").arg(FWaitSecond / 60).arg(FWaitSecond % 60));
  // The tick that goes from 1 to 0 ends the lock. The stored wait is set to "0" so that the next
  // opening does not start it again.
  if (FWaitSecond > 0) return;
  tmrSBMM->SetEnabled(false);
  btnSave->SetEnabled(true);
  pnlTime->SetVisible(false);
  GetUserConfig()->WriteValue(kLockSection, WaitKey(), QStringLiteral("0"));
  ResetLock();
}

// --- showing

void Tfrm_DeclareSecuritySet::DoShow() {
  Tfrm_CustomEx::DoShow();
  // The countdown stands on the tool bar in its colour, as the skin gave it.
  pnlTime->SetColor(ModuleToolbar->Color());
  const bool rule = GetSysConfig()->GetCheckPasswordRule();
  lblHint1->SetVisible(rule);
  lblHint2->SetVisible(rule);
  if (FShown) return;
  // Set before the types are loaded, so a failed load is reported once and not tried again on a
  // later show. The rule hints above are refreshed on each show.
  FShown = true;
  QString reason;
  if (!LoadTypes(reason)) {
    if (!reason.isEmpty()) Info(reason);
    return;
  }
  ShowState();
}

// Items holds the descriptions and RelateItems the type codes at the same index. SelectedType
// relies on this, so the two lists must be cleared and filled together.
bool Tfrm_DeclareSecuritySet::LoadTypes(QString& reason) {
  reason.clear();
  cbbCertType->Items()->Clear();
  cbbCertType->RelateItems()->Clear();
  const QString file = QDir(GetSubAppInfo()->GetModulePath()).filePath(QStringLiteral("AppComs/crypt/cryptConfig.xml"));
  if (!QFile::exists(file)) {
    reason = QStringLiteral("申报设置文件不存在");
    return false;
  }
  try {
    TXmlDocument document;
    document.LoadFromFile(file);
    const TXmlNode root = document.DocumentElement();
    // A document without a root is thrown into the catch below and gets the same message as a
    // malformed one.
    if (!root) throw EXmlError(QStringLiteral("empty document"));
    // The walk ends at the first child that is not a type.
    for (int i = 0; i < root.ChildCount(); ++i) {
      const TXmlNode child = root.Child(i);
      if (child.NodeName().compare(QLatin1String("CRYPT"), Qt::CaseInsensitive) != 0) break;
      cbbCertType->Items()->Add(child.Attribute(QStringLiteral("DESC")));
      cbbCertType->RelateItems()->Add(child.Attribute(QStringLiteral("NAME")));
    }
  } catch (const std::exception&) {
    // Drops types already read before the error, so that no partial list can be chosen from.
    cbbCertType->Items()->Clear();
    cbbCertType->RelateItems()->Clear();
    reason = QStringLiteral("配置CryptConfig.xml文件非法，请检查！");
    return false;
  }
  const int stored = cbbCertType->RelateItems()->IndexOf(CryptType());
  // If the stored type is not in the file, the first entry is selected. It then differs from
  // CryptType(), so the next save stores it as a new choice.
  cbbCertType->SetItemIndex(stored >= 0 ? stored : (cbbCertType->Items()->Count() > 0 ? 0 : -1));
  return true;
}

// An empty string means that nothing is selected.
QString Tfrm_DeclareSecuritySet::SelectedType() const {
  const int index = cbbCertType->ItemIndex();
  return index >= 0 && index < cbbCertType->RelateItems()->Count() ? cbbCertType->RelateItems()->Strings(index)
                                                                   : QString();
}

void Tfrm_DeclareSecuritySet::ShowState() {
  const bool password = SelectedType() == kPasswordType;
  vandlepnlModifyPwd->SetVisible(password);
  // Moves the lower panel under the password panel or into its place: top 140 with it, 52 without.
  VandlePanel1->SetTop(password ? kPanelTop + kPasswordPanelHeight : kPanelTop);
  const QString company = TaxNumber();
  // Read from the configuration on each call, so selecting another type also sets the box back to
  // its stored value.
  chkQZAQYZ->SetChecked(GetSubAppInfo()->ReadUserConfigText(company, QStringLiteral("qzaqyz"), QStringLiteral("0")) ==
                        QLatin1String("1"));
  pgConfig->SetHeight(password ? kHeightWithPassword : kHeightWithoutPassword);
}

void Tfrm_DeclareSecuritySet::cbbCertTypeSelect(TObject*) { ShowState(); }

// --- saving

void Tfrm_DeclareSecuritySet::btnSaveClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_DeclareSecuritySet.btnSaveClick"));
  btnSave->SetEnabled(false);
  Guarded(scope, nullptr, [&] { SaveSettings(); });
  // The fifth wrong password starts the lock inside SaveSettings. Enabling the button regardless
  // would cancel that lock's effect, so it stays disabled while the countdown shows.
  if (!pnlTime->Visible()) btnSave->SetEnabled(true);
}

// The steps are not one transaction: the verification setting is written first and stays written
// when the type or the password fails afterwards.
bool Tfrm_DeclareSecuritySet::SaveSettings() {
  GetSubAppInfo()->WriteConfigText(TaxNumber(), QStringLiteral("qzaqyz"),
                                   chkQZAQYZ->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
  if (!SaveType()) return false;
  // Stays true when no password was typed, so saving just the type still reports success.
  bool changed = true;
  // One filled field is enough to ask for a password change; ChangeDeclarePassword then refuses
  // whichever is missing. All three empty means the password is left alone.
  if (vandlepnlModifyPwd->Visible() &&
      (!edtYMM->Typed().isEmpty() || !edtXMM->Typed().isEmpty() || !edtQRMM->Typed().isEmpty()))
    changed = ChangeDeclarePassword();
  if (changed) Info(QStringLiteral("申报安全设置保存成功。"));
  // Also reached after a refused password change, because the type has been stored by then. A
  // failed SaveType returns earlier and logs nothing.
  GlobalVars()->WriteOperLog(QStringLiteral("用户设置申报安全类型为[%1]").arg(CryptType()));
  return changed;
}

bool Tfrm_DeclareSecuritySet::SaveType() {
  const QString chosen = SelectedType();
  // An unchanged type returns at once, which also skips the registration and the company update.
  if (chosen == CryptType()) return true;
  const IntfPtr<IKjywrInfo> company = GetCurrentKjywr();
  // These steps come before SetCryptType, so a refusal in any of them leaves the stored type as it
  // was.
  if (chosen == kRegionalType && InRegion31()) {
    if (GetSysConfig()->GetAskOnlineTaxAccount() && !AskOnlineTaxAccount(company.get())) return false;
    const IntfPtr<ISHCAManager> regional = SHCAManager();
    if (regional->RegisterCompany(company.get(), GetUIService()->NewProgressView().get()) == -1) {
      Info(regional->GetLastError()->GetText());
      Info(kSetFailed);
      return false;
    }
    ClearUpdateTime(company.get());
    const IntfPtr<IDKDJCompanyManager> companies = DKDJCompanyManager();
    if (companies->UpdateCompanyInfo(company.get(), QString(), GetUIService()->NewProgressView().get()) == -1) {
      Info(companies->GetLastError()->GetText());
      Info(kSetFailed);
      return false;
    }
  }
  SplashStatus(QStringLiteral("正在保存申报安全类型设置。"));
  // Closes the splash on both returns below and when an exception passes through.
  struct TSplashCloser {
    ~TSplashCloser() { CloseSplash(); }
  } const closer;
  PlatformManager()->SetCryptType(GetSubAppInfo()->GetAppCode(), chosen);
  // Asked after the new type is set; an empty answer is taken as a failed setting.
  if (GetCAManager()->GetCAType().isEmpty()) {
    Info(QStringLiteral("设置证书失败。"));
    return false;
  }
  return true;
}

bool Tfrm_DeclareSecuritySet::AskOnlineTaxAccount(IKjywrInfo* company) {
  return AskOnlineTaxAccountOf(company, QStringLiteral("申报安全类型设置失败"));
}

// Compares the whole code, so "3101" is not accepted.
bool InRegion31() {
  const QString region = PlatformManager()->GetCurrentXZQHDM();
  return region == QLatin1String("31") || region == QLatin1String("3100");
}

bool AskOnlineTaxAccountOf(IKjywrInfo* company, const QString& cancelText) {
  // An account already in the record is accepted as it stands, without the prefix check below.
  if (!company->GetDZBSZH().isEmpty()) return true;
  const QString number = company->GetNSRSBH();
  // Only an empty or blank answer asks again. A cancel or an account with another number leaves
  // with false.
  for (;;) {
    QString answer;
    if (!GetUIService()->InputQuery(QStringLiteral("请输入网上报税账号"), answer)) {
      Info(cancelText);
      return false;
    }
    answer = answer.trimmed();
    if (answer.isEmpty()) continue;
    // Compares the part before the first hyphen, or the whole answer if there is none. For number
    // 123, "123-4" passes and "1234" is refused.
    if (answer.section(QLatin1Char('-'), 0, 0) == number) {
      company->SetDZBSZH(answer);
      return true;
    }
    Info(QStringLiteral("网上报税账号前%1位应与当前企业纳税人识别号[%2]一致，请检查！").arg(number.size()).arg(number));
    return false;
  }
}

bool Tfrm_DeclareSecuritySet::ChangeDeclarePassword() {
  const QString oldPassword = edtYMM->Typed();
  const QString newPassword = edtXMM->Typed();
  const QString confirmation = edtQRMM->Typed();
  // With the rule switched on this runs before the checks for empty fields, and the confirmation
  // is tested first, so its message is the one shown when both break the rule.
  if (GetSysConfig()->GetCheckPasswordRule()) {
    const IntfPtr<ICAManager> certificates = GetCAManager();
    QString message;
    for (const QString& password : {confirmation, newPassword})
      if (certificates->CheckPasswordRule(password, message) == -1) {
        Info(message);
        return false;
      }
  }
  // Shows the text at the field concerned and returns false, so each check below can leave in one
  // statement.
  const auto refuse = [](const QString& text, TWinControl* field) {
    ShowOperateInfo(text, field);
    return false;
  };
  if (oldPassword.isEmpty()) return refuse(QStringLiteral("请输入原密码。"), edtYMM);
  if (newPassword.isEmpty()) return refuse(QStringLiteral("请输入新密码。"), edtXMM);
  if (confirmation.isEmpty()) return refuse(QStringLiteral("请确认新密码。"), edtQRMM);
  if (newPassword != confirmation) return refuse(QStringLiteral("两次输入的新密码不一致。"), edtXMM);
  // The case is ignored: for a tax number ending in ABC123, "abc123" is refused too.
  if (newPassword.compare(TaxNumber().right(6), Qt::CaseInsensitive) == 0)
    return refuse(QStringLiteral("新密码不能为您企业税号后六位，请重新设置！"), edtXMM);
  QString message;
  if (!DoChangePwd(oldPassword, newPassword, message)) {
    Info(message);
    return false;
  }
  QString encoded;
  // Reached only after the server accepted the change. The session then holds the new password in
  // encoded form instead of the old one.
  PlatformManager()->EncodeDeclarePassword(newPassword, encoded);
  GetSessionInfo()->SetDeclarePassword(encoded);
  return true;
}

bool Tfrm_DeclareSecuritySet::DoChangePwd(const QString& oldPassword, const QString& newPassword, QString& message) {
  // Only the result code and the channel's text are logged, never a password or its digest.
  const TLogScope scope(QStringLiteral("TfrmSbmm.DoChangePwd"));
  const IntfPtr<IProgressView> progress = GetUIService()->NewProgressView();
  progress->Start(QString(), 100, QStringLiteral("正在处理中..."));
  // Finishes the progress view on each way out. The raw pointer stays valid because progress is
  // declared earlier and so is destroyed after this object.
  struct TFinisher {
    IProgressView* view;
    ~TFinisher() { view->Finish(); }
  } const finisher{progress.get()};
  try {
    const IntfPtr<INetManager> net = GlobalVars()->GetNetManager2();
    const IntfPtr<INetRequest> request = net->NewRequest(QStringLiteral("6029"));
    const IntfPtr<IHttpHead> head = request->GetHead();
    head->SetValue(QStringLiteral("nsrsbh"), TaxNumber());
    head->SetValue(QStringLiteral("ymm"), Digest(oldPassword));
    head->SetValue(QStringLiteral("xmm"), Digest(newPassword));
    const int32_t result = net->Send(request.get());
    // This text is shown only for codes other than 0 and 2; a wrong old password gets its own
    // message below.
    message = net->GetLastError();
    LogMessage(QStringLiteral("TfrmSbmm.DoChangePwd 结果：%1，%2").arg(result).arg(message));
    if (result == 0) {
      // A success clears the stored wait and gives back all five attempts, so earlier wrong
      // entries no longer count.
      GetUserConfig()->WriteValue(kLockSection, WaitKey(), QStringLiteral("0"));
      ResetLock();
      // The mark is kept per company record: id 7 gives the key "ResetedSBMM_7".
      GetUserConfig()->WriteValue(QStringLiteral("SysConfig"),
                                  QStringLiteral("ResetedSBMM_%1").arg(GetCurrentKjywr()->GetKJYWRID()),
                                  QStringLiteral("1"));
      return true;
    }
    // Code 2 is the wrong old password and the only result that costs an attempt. From 5, the
    // first one leaves 4 and shows that number; the fifth reaches 0 and locks.
    if (result == 2) {
      --FTimes;
      if (FTimes > 0) {
        message = QStringLiteral("原密码错误！您还有%1次机会。").arg(FTimes);
      } else {
        message = QStringLiteral("抱歉，您的原密码已输错5次，申报密码修改功能将锁定，请5分钟后再试。");
        // Must be set before StartLock, which shows and counts down this value.
        FWaitSecond = kLockSeconds;
        StartLock();
      }
      return false;
    }
    // Every other answer is no change: an unknown code must not pass for a
    // changed password.
    if (message.isEmpty()) message = QStringLiteral("申报密码修改失败，错误代码%1。").arg(result);
    return false;
  } catch (...) {
    // The exception's text becomes the message for the user. A request that throws costs no
    // attempt.
    message = ExceptionMessage(std::current_exception());
    LogMessage(QStringLiteral("[TfrmSbmm.DoChangePwd]") + message);
    return false;
  }
}

void ShowDeclareSecuritySet(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            int32_t) {
  gDeclareSecuritySet = EmbedSettingsPage<Tfrm_DeclareSecuritySet>("ShowDeclareSecuritySet", application, parent);
}
