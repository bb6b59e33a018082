// The wizard's login-password page and its data-backup page.

#include "SetupPages.h"

#include "ShellComponents.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Host/Caddow/Caddow.h"

#include "Platform/Conversions.h"
#include "Platform/DataRoot.h"

namespace {

constexpr TColor kTextColor = 0x333333;
constexpr TColor kDisabledBack = RGB(240, 240, 240);
// This text is only the hint over the two fields. The test itself is CheckPasswordRule, called
// from SaveInfo, so a change of the rule has to reach both places.
const QString kPasswordRule = QStringLiteral("密码8-20位，由字母、数字和符号中的至少两种组成。");

TKelCheckBox* PageCheck(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left,
                        int top, bool checked) {
  auto* check = ShellComponent<TKelCheckBox>(owner, parent, name);
  check->SetCaption(caption);
  SetHouseFont(check->Font(), -14, kTextColor);
  check->SetBounds(left, top, 260, 22);
  check->SetChecked(checked);
  return check;
}

// Shows the reason, moves the focus to the field if there is one that can take it, and answers
// false for the caller to return. A null field leaves the focus where it is.
bool Refuse(const QString& message, TWinControl* field) {
  GetUIService()->ShowInfo(message, QString());
  if (field && field->Visible() && field->Enabled()) field->SetFocus();
  return false;
}

}  // namespace

// --- login password

TframePWDSet::TframePWDSet(TComponent* owner) : TFrameRegBase(owner) {
  SetName(QStringLiteral("framePWDSet"));
  SetBounds(0, 0, 862, 330);
  PageText("lblAdvice", QStringLiteral("为了保障本系统的使用安全，建议您启用[登录密码]！"), 150, 10);
  chkQDDLMM = PageCheck(Owner(), this, "chkQDDLMM", QStringLiteral("启用登录密码"), 150, 44, true);
  // Connected after PageCheck has set the tick. The handler works on the two edits, their hints
  // and lblCancelled, none of which exists yet at this point.
  chkQDDLMM->OnClick = [this](TObject* s) { chkQDDLMMClick(s); };
  // The password and its confirmation are built alike; each row gives the addresses of the members
  // that receive the edit and its hint.
  const struct {
    TShellEdit** Edit;
    TLabel** Hint;
    const char* Name;
    const char* HintName;
    const char16_t* Caption;
  } rows[] = {{&edt_PassWord, &edt_Pwd_View, "edt_PassWord", "edt_Pwd_View", u"登录密码："},
              {&edt_QRPassWord, &edt_QRPwd_View, "edt_QRPassWord", "edt_QRPwd_View", u"确认登录密码："}};
  int top = 82;
  for (const auto& row : rows) {
    TLabel* caption = PageText("", QString::fromUtf16(row.Caption), 150, top + 7);
    caption->SetAutoSize(false);
    caption->SetAlignment(TAlignment::taRightJustify);
    caption->SetBounds(150, top + 7, 110, 20);
    TShellEdit* edit = ShellComponent<TShellEdit>(Owner(), this, row.Name);
    SetHouseFont(edit->Font(), -14, kTextColor);
    edit->SetBounds(270, top, 340, 32);
    edit->SetMaxLength(20);
    edit->SetPasswordChar(QChar(0x25CF));
    // With the guard on, TShellEdit empties the clipboard on entering the field and on each key or
    // mouse press in it, so there is no text left to paste into the password or its confirmation.
    edit->SetPasteGuard(true);
    // The rule stands over the empty field until the field is entered.
    TLabel* hint = PageText(row.HintName, kPasswordRule, 280, top + 8, -12, 0x999999);
    // The hint lies over the edit and catches the click meant for it, so it hides itself and
    // passes the focus on. The lambdas here copy the pointers, because the loop's local variables
    // are gone by the time they run.
    hint->OnClick = [edit, hint](TObject*) {
      hint->SetVisible(false);
      edit->SetFocus();
    };
    edit->OnEnter = [hint](TObject*) { hint->SetVisible(false); };
    // Leaving the field brings the hint back if nothing was typed.
    edit->OnExit = [this, edit, hint](TObject*) { PasswordExit(edit, hint); };
    *row.Edit = edit;
    *row.Hint = hint;
    top += 44;
  }
  lblCancelled = PageText("lblCancelled", QStringLiteral("登陆密码验证功能已取消，请注意系统使用安全！"), 270, 176, -14,
                          RGB(255, 0, 0));
  lblCancelled->SetVisible(false);
  PageText("lblLater", QStringLiteral("初始完成后，您可通过[系统设置-登录密码设置]功能进行重新设置"), 150, 210, -12,
           0x999999);
}

void TframePWDSet::InitInfo() {
  TFrameRegBase::InitInfo();
  // Each initialisation ticks the box again, so the page starts with the password switched on.
  chkQDDLMM->SetChecked(true);
  // Called directly, so that the fields, hints and notice are brought in line even when the box
  // was ticked already and setting it changes nothing.
  chkQDDLMMClick(chkQDDLMM);
}

// Brings the whole page in line with the check box. A hint shows only over an enabled field that
// is empty or holds just blanks. Switching off greys the edits and shows the red notice, but keeps
// the typed text, so it is still there when the box is ticked again.
void TframePWDSet::chkQDDLMMClick(TObject*) {
  const bool on = chkQDDLMM->Checked();
  for (TShellEdit* edit : {edt_PassWord, edt_QRPassWord}) {
    edit->SetEnabled(on);
    edit->SetColor(on ? clWhite : kDisabledBack);
  }
  edt_Pwd_View->SetVisible(on && edt_PassWord->GetText().trimmed().isEmpty());
  edt_QRPwd_View->SetVisible(on && edt_QRPassWord->GetText().trimmed().isEmpty());
  lblCancelled->SetVisible(!on);
}

void TframePWDSet::PasswordExit(TShellEdit* edit, TLabel* hint) {
  // The offsets repeat the constructor's position: for the first edit at (270, 82) the hint stands
  // at (280, 90).
  hint->SetBounds(edit->Left() + 10, edit->Top() + 8, 0, 0);
  hint->SetVisible(edit->GetText().trimmed().isEmpty());
}

// Saves in steps, each of which ends the save when it fails: password present, both entries alike,
// rule met, password stored, user record stored. In the manager's calls -1 means failure, and the
// text shown is then the manager's own last error.
bool TframePWDSet::SaveInfo() {
  const TLogScope scope(QStringLiteral("TframePWDSet.SaveInfo"));
  return Guarded(scope, nullptr, false, [&] {
    const IntfPtr<ICZYManager> operators = CZYManager();
    operators->SetSFQY(chkQDDLMM->Checked());
    // Without a login password only the switch is handed to the manager; whatever the two fields
    // hold is not checked.
    if (!chkQDDLMM->Checked()) return true;
    const QString password = edt_PassWord->GetText(), confirmation = edt_QRPassWord->GetText();
    if (password.trimmed().isEmpty()) return Refuse(QStringLiteral("请输入密码。"), edt_PassWord);
    // Compared as typed: surrounding blanks make the two differ.
    if (confirmation != password) return Refuse(QStringLiteral("密码不一致"), edt_QRPassWord);
    // The rule is checked on the same trimmed text that is saved below. If " Abc12345 " is typed
    // in both fields, the comparison passes and "Abc12345" is what gets checked and stored.
    if (operators->CheckPasswordRule(confirmation.trimmed()) == -1)
      return Refuse(operators->GetLastError()->GetText(), edt_PassWord);
    if (operators->SavePassword(confirmation.trimmed()) == -1)
      return Refuse(operators->GetLastError()->GetText(), edt_PassWord);
    // Comes last, so the user record is not saved when the password was turned down.
    if (operators->SaveUserInfo() == -1) return Refuse(operators->GetLastError()->GetText(), edt_PassWord);
    return true;
  });
}

// --- data backup

TframeDBBackup::TframeDBBackup(TComponent* owner) : TFrameRegBase(owner) {
  SetName(QStringLiteral("frameDBBackup"));
  SetBounds(0, 0, 862, 330);
  TLabel* intro =
      PageText("lblBackupIntro",
               QStringLiteral("为了您的数据安全，建议您先进行数据自动备份设置，初始化完成后，您可在[系统设置-"
                              "系统管理-备份恢复]中修改："),
               150, 6);
  intro->SetAutoSize(false);
  intro->SetWordWrap(true);
  intro->SetBounds(150, 6, 580, 44);
  chkAutoBackup = PageCheck(Owner(), this, "chkAutoBackup", QStringLiteral("启动自动备份"), 150, 60, true);
  chkBackupTip = PageCheck(Owner(), this, "chkBackupTip", QStringLiteral("自动备份前提醒"), 150, 92, false);
  edt_Path = ShellComponent<TShellEdit>(Owner(), this, "edt_Path");
  SetHouseFont(edt_Path->Font(), -14, kTextColor);
  edt_Path->SetBounds(150, 124, 460, 32);
  // The path cannot be typed; the user changes it with the button beside it, whose handler keeps
  // the closing slash.
  edt_Path->SetEnabled(false);
  // The backups live under the data root, in the folder the original kept on drive D.
  edt_Path->SetText(DataRootPath() + QStringLiteral("Quillon/dataBackup/"));
  btnLeft = ShellComponent<TKelSpeedButton>(Owner(), this, "btnLeft");
  btnLeft->SetCaption(QStringLiteral("选择"));
  btnLeft->SetBounds(620, 124, 80, 32);
  btnLeft->OnClick = [this](TObject* s) { btnLeftClick(s); };
  chkAutoDel =
      PageCheck(Owner(), this, "chkAutoDel", QStringLiteral("自动备份只保留最后            份数据"), 150, 168, true);
  // Wider than the 260 PageCheck gives, so that the caption fits with its gap.
  chkAutoDel->SetWidth(320);
  edtNum = ShellComponent<TShellEdit>(Owner(), this, "edtNum");
  SetHouseFont(edtNum->Font(), -14, kTextColor);
  edtNum->SetBounds(308, 164, 44, 30);
  edtNum->SetDigitsOnly();
  edtNum->SetText(QStringLiteral("10"));
  TLabel* note = PageText(
      "lblNote",
      QStringLiteral("提示：自动备份时，备份的是全部系统的数据库。 "
                     "当自动备份路径与手工备份路径一样时，自动备份功能也会自动清理手工备份出来的全系统备份文件。"),
      150, 210, -12, 0x999999);
  note->SetAutoSize(false);
  note->SetWordWrap(true);
  note->SetBounds(150, 210, 580, 40);
}

void TframeDBBackup::InitInfo() {
  TFrameRegBase::InitInfo();
  const QString region = GetPlatform()->GetCurrentXZQHDM();
  // Region codes starting with 33 get the reminder ticked, except those starting with 3302:
  // "330100" gets it, "330200" does not. For other regions the box is left as it is.
  if (region.startsWith(QLatin1String("33")) && !region.startsWith(QLatin1String("3302")))
    chkBackupTip->SetChecked(true);
}

void TframeDBBackup::btnLeftClick(TObject*) {
  QString folder;
  // A cancelled dialog or an empty choice keeps the present path.
  if (!GetUIService()->SelectDirectory(folder, QStringLiteral("选择目录")) || folder.isEmpty()) return;
  // The path always ends in one slash here: "/data/bak" becomes "/data/bak/", and a folder that
  // already has it is taken unchanged.
  edt_Path->SetText(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// Joins the page's state into name=value pairs separated by semicolons, with 1 and 0 for the
// boxes. The constructor's values give Enable=1, HintWhenBak=0, AutoDelete=1 and SaveLastCnt=10.
// Nothing is escaped, which is why SaveInfo checks the path first.
QString TframeDBBackup::SettingsText() const {
  const auto flag = [](TKelCheckBox* check) { return check->Checked() ? QStringLiteral("1") : QStringLiteral("0"); };
  return QStringLiteral("Enable=") + flag(chkAutoBackup) + QStringLiteral(";HintWhenBak=") + flag(chkBackupTip) +
         QStringLiteral(";BackupPath=") + edt_Path->GetText() + QStringLiteral(";AutoDelete=") + flag(chkAutoDel) +
         QStringLiteral(";SaveLastCnt=") + edtNum->GetText();
}

bool TframeDBBackup::SaveInfo() {
  const TLogScope scope(QStringLiteral("TframeDBBackup.SaveInfo"));
  return Guarded(scope, nullptr, false, [&] {
    // The folder travels inside a name=value text: its separators would cut it.
    const QString folder = edt_Path->GetText();
    if (folder.contains(QLatin1Char(';')) || folder.contains(QLatin1Char('=')))
      return Refuse(QStringLiteral("备份路径不能包含“;”或“=”。"), btnLeft);
    // Stays true when the platform is too early for the call below, so the page then counts as
    // saved without any settings being handed over.
    bool done = true;
    // The test is for "not before", so V3.0.181 itself already gets the settings.
    if (!VersionBefore(GetPlatform()->GetPlatformVersion(), QStringLiteral("V3.0.181"))) {
      QString settings = SettingsText();
      done = SetAutoDBSaveRestoreEx(settings);
    }
    // Written after a successful hand-over or a skipped one. When the call fails, the mark is not
    // written and the page answers false.
    if (done)
      GetUserConfig()->WriteValue(QStringLiteral("SysConfig"), QStringLiteral("DBBackupTip"), QStringLiteral("1"));
    return done;
  });
}

// Compares part by part and lets the first difference decide. "V3.0.99" comes before "V3.0.181"
// because 99 is less than 181, although a plain text comparison would say the opposite.
bool VersionBefore(const QString& version, const QString& other) {
  const auto parts = [](QString text) {
    text = text.trimmed();
    while (!text.isEmpty() && !text.at(0).isDigit()) text.remove(0, 1);
    QList<long long> numbers;
    // A part that is not a number counts as 0, and so does an empty text.
    for (const QString& part : text.split(QLatin1Char('.'))) numbers << StrToInt64Def(part, 0);
    return numbers;
  };
  const QList<long long> a = parts(version), b = parts(other);
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    // The shorter version is filled up with zeros, so "V3.1" and "V3.1.0" are equal.
    const long long x = i < a.size() ? a.at(i) : 0, y = i < b.size() ? b.at(i) : 0;
    if (x != y) return x < y;
  }
  // Equal versions are not before each other.
  return false;
}
