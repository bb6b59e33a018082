// The password reset dialog: loading the persons, the identity check of
// step 1, the new password of step 2 and the message of step 3.

#include "ResetPasswordDlg.h"

#include "ShellComponents.h"
#include "ShellFormThreads.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/Exceptions.h"

namespace {

// Stands at index 0 of each document-type box. CheckRows takes only an index above 0 as a choice,
// so this entry has to stay the first item.
const QString kChoose = QStringLiteral("－请选择－");

// The font is set before the caption, because callers may read the label's Width at once, as the
// constructor does to centre the texts of step 3.
TLabel* NewLabel(TComponent* owner, TWinControl* parent, const QString& caption, int left, int top, int height = -14) {
  auto* label = new TLabel(owner);
  label->SetParent(parent);
  SetHouseFont(label->Font(), height, 0x333333);
  label->SetTransparent(true);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

TKelEdit* NewEdit(TComponent* owner, TWinControl* parent, const QString& name, int left, int top, int width) {
  auto* edit = new TKelEdit(owner);
  edit->SetName(name);
  edit->SetParent(parent);
  edit->SetBounds(left, top, width, 30);
  return edit;
}

// Top and size are fixed so that the buttons line up in the bottom panel; callers choose only the
// left edge.
TKelSpeedButton* NewButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                           TModalButtonKind kind, int left) {
  auto* button = ShellComponent<TKelSpeedButton>(owner, parent, name);
  button->SetButtonKind(kind);
  button->SetCaption(caption);
  button->SetBounds(left, 9, 90, 32);
  return button;
}

void Warn(const QString& text) { GetUIService()->ShowWarning(text, QString()); }

}  // namespace

// Builds the controls of all three steps but reads no data. Both ways of proving the identity
// start hidden, and LoadPersons later shows the one that applies.
TfrmResetPassword::TfrmResetPassword(TComponent* owner) : Tfrm_CustomDlgNew(owner) {
  SetClientSize(670, 395);
  SetPosition(poOwnerFormCenter);
  lblSysTitle->SetCaption(QStringLiteral("重置登录密码"));

  pgcStep = ShellComponent<TPageControl>(this, pnl_client, "pgcStep");
  pgcStep->SetAlign(alClient);
  pgcStep->SetColor(clWhite);
  const auto sheet = [this](const char* name) {
    auto* page = ShellComponent<TTabSheet>(this, pgcStep, name);
    page->SetPageControl(pgcStep);
    page->SetColor(clWhite);
    return page;
  };
  tsStep1 = sheet("tsStep1");
  tsStep2 = sheet("tsStep2");
  tsStep3 = sheet("tsStep3");

  // Step 1: up to three persons of the register, or the real-name account.
  lblPrompt = NewLabel(this, tsStep1, QStringLiteral("请先输入当前系统中已存在的人员信息，以完成身份验证："), 30, 24);
  // The rows are 52 apart and 40 high, so they start at 64, 116 and 168 with a gap of 12. Control
  // names count from 1 while the arrays count from 0: edtXM[0] is named "edtXM1".
  for (int row = 0; row < 3; ++row) {
    const QString n = QString::number(row + 1);
    pnlNsr[row] = new TPanel(this);
    pnlNsr[row]->SetName(QStringLiteral("pnlNsr") + n);
    pnlNsr[row]->SetParent(tsStep1);
    pnlNsr[row]->SetBevelOuter(bvNone);
    pnlNsr[row]->SetColor(clWhite);
    pnlNsr[row]->SetBounds(30, 64 + row * 52, 610, 40);
    NewLabel(this, pnlNsr[row], QStringLiteral("姓名"), 0, 9);
    edtXM[row] = NewEdit(this, pnlNsr[row], QStringLiteral("edtXM") + n, 36, 4, 120);
    NewLabel(this, pnlNsr[row], QStringLiteral("证照类型"), 172, 9);
    cboZZLX[row] = new TKelComboBox(this);
    cboZZLX[row]->SetName(QStringLiteral("cboZZLX") + n);
    cboZZLX[row]->SetParent(pnlNsr[row]);
    cboZZLX[row]->SetBounds(236, 4, 150, 30);
    NewLabel(this, pnlNsr[row], QStringLiteral("证照号码"), 402, 9);
    edtZZHM[row] = NewEdit(this, pnlNsr[row], QStringLiteral("edtZZHM") + n, 466, 4, 144);
    pnlNsr[row]->SetVisible(false);
  }
  pnlIdentity = new TPanel(this);
  pnlIdentity->SetName(QStringLiteral("pnlIdentity"));
  pnlIdentity->SetParent(tsStep1);
  pnlIdentity->SetBevelOuter(bvNone);
  pnlIdentity->SetColor(clWhite);
  // Starts at the same place as the first person row, so the account panel and the rows must not
  // be shown together.
  pnlIdentity->SetBounds(30, 64, 610, 100);
  NewLabel(this, pnlIdentity, QStringLiteral("实名账号："), 90, 9);
  edtAccount = NewEdit(this, pnlIdentity, QStringLiteral("edtAccount"), 200, 4, 260);
  NewLabel(this, pnlIdentity, QStringLiteral("登录密码："), 90, 61);
  edtAccountPassword = NewEdit(this, pnlIdentity, QStringLiteral("edtAccountPassword"), 200, 56, 260);
  edtAccountPassword->SetPasswordChar(QLatin1Char('*'));
  pnlIdentity->SetVisible(false);

  // Step 2: the new password, twice.
  const QString rule = QStringLiteral("（密码8-20位，由字母、数字和符号中的至少两种组成。）");
  lblXMM = NewLabel(this, tsStep2, QStringLiteral("请输入登录密码："), 100, 44);
  edtXMM = NewEdit(this, tsStep2, QStringLiteral("edtXMM"), 240, 38, 280);
  NewLabel(this, tsStep2, rule, 240, 74, -12)->Font()->SetColor(0x999999);
  lblQRMM = NewLabel(this, tsStep2, QStringLiteral("请确认登录密码："), 100, 124);
  edtQRMM = NewEdit(this, tsStep2, QStringLiteral("edtQRMM"), 240, 118, 280);
  NewLabel(this, tsStep2, rule, 240, 154, -12)->Font()->SetColor(0x999999);
  for (TKelEdit* edit : {edtXMM, edtQRMM}) {
    // Matches the upper limit of 20 characters stated in the rule text beside the edits.
    edit->SetMaxLength(20);
    edit->SetPasswordChar(QLatin1Char('*'));
  }

  // Step 3: done.
  auto* done = NewLabel(this, tsStep3, QStringLiteral("新密码设置成功！"), 0, 90, -22);
  // Centred by the measured text: a label 200 wide gets left (666 - 200) / 2 = 233. A changed
  // caption or font must be set before this line.
  done->SetLeft((666 - done->Width()) / 2);
  auto* again = NewLabel(this, tsStep3, QStringLiteral("现在您可使用新密码重新登录系统"), 0, 140);
  again->Font()->SetColor(0x666666);
  again->SetLeft((666 - again->Width()) / 2);

  btnNext = NewButton(this, pnl_bottom, "btnNext", QStringLiteral("下一步"), TModalButtonKind::mbkOK, 450);
  btnCancle = NewButton(this, pnl_bottom, "btnCancle", QStringLiteral("取消"), TModalButtonKind::mbkCancel, 554);
  // Shares its position with btnCancle, so only one of the two may be visible. SavePassword swaps
  // them once the password is stored.
  btnOk = NewButton(this, pnl_bottom, "btnOk", QStringLiteral("确定"), TModalButtonKind::mbkOK, 554);
  btnOk->SetVisible(false);
  btnNext->OnClick = [this](TObject* s) { btnNextClick(s); };
  btnCancle->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
  btnOk->OnClick = [this](TObject*) { SetModalResult(mrOk); };

  tmrLoadData = new TTimer(this);
  // Stays off until DoShow, so that loading cannot start before the dialog is being shown.
  tmrLoadData->SetEnabled(false);
  tmrLoadData->SetInterval(5);
  tmrLoadData->OnTimer = [this](TObject* s) { tmrLoadDataTimer(s); };
}

void TfrmResetPassword::DoShow() {
  Tfrm_CustomDlgNew::DoShow();
  // Hiding the tabs leaves the step changes to the code: the user cannot click ahead to step 2
  // past the identity check. The active page is set after this loop.
  for (int i = 0; i < pgcStep->PageCount(); ++i) pgcStep->Pages(i)->SetTabVisible(false);
  pgcStep->SetActivePage(tsStep1);
  btnOk->SetVisible(false);
  // Loading is left to the timer, so DoShow returns before the query and its splash begin.
  tmrLoadData->SetEnabled(true);
}

// --- loading

void TfrmResetPassword::tmrLoadDataTimer(TObject*) {
  // Switched off first to make this a single shot. A warning raised during loading may run a
  // message loop, in which a live timer would start a second load.
  tmrLoadData->SetEnabled(false);
  SplashStatus(QStringLiteral("正在加载数据"));
  try {
    LoadPersons();
  } catch (const std::exception&) {
    LogMessage(QStringLiteral("[TfrmResetPassword.LoadData]") + ExceptionMessage(std::current_exception()));
  }
  // Stands after the catch so that the splash is also closed when loading throws a standard
  // exception.
  CloseSplash();
}

// Reads the persons into memory, then prepares step 1 for one of two proofs: the real-name account
// if the table is empty, otherwise one input row per person, up to three. CheckRows later compares
// against this list and does not query again.
void TfrmResetPassword::LoadPersons() {
  FPersons.clear();
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  if (!query->OpenSQL(QStringLiteral("SELECT XM, ZZHM, ZZLX FROM NSRJCXXZB"))) {
    LogMessage(QStringLiteral("[TfrmResetPassword.LoadPersons]") + query->GetLastError());
    Warn(QStringLiteral("查询纳税人信息失败。"));
    return;
  }
  for (query->First(); !query->Eof(); query->Next())
    FPersons.append({query->FieldByName(QStringLiteral("ZZLX"))->AsString(),
                     query->FieldByName(QStringLiteral("XM"))->AsString(),
                     query->FieldByName(QStringLiteral("ZZHM"))->AsString(), false});
  query->Close();

  // Without a person the identity is proven by the real-name account instead.
  FNoPersons = FPersons.isEmpty();
  if (FNoPersons) {
    lblPrompt->SetCaption(QStringLiteral("系统中尚无人员信息，请输入实名账号和密码，以完成身份验证："));
    pnlIdentity->SetVisible(true);
    return;
  }
  // Comes before the type list, so the captions below are read with that company as the current
  // one.
  MakeFirstCompanyCurrent();
  const QStringList types = GetZZLXCodeDict()->GetCaptionList().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (int row = 0; row < 3; ++row) {
    cboZZLX[row]->Items()->Clear();
    cboZZLX[row]->Items()->Add(kChoose);
    // Trimming also removes a carriage return that the split at the line feed would leave at the
    // end of a caption.
    for (const QString& type : types) cboZZLX[row]->Items()->Add(type.trimmed());
    cboZZLX[row]->SetItemIndex(0);
    // Two persons show rows 0 and 1. With five, three rows are shown, and each may name any of the
    // five.
    pnlNsr[row]->SetVisible(row < FPersons.size());
  }
}

// Takes one company marked YXBZ = 1 and switches the shared context to it; with no such company
// the context stays as it is. The switch reaches beyond this dialog, which is why
// ShowResetPassword saves the previous state and puts it back.
void TfrmResetPassword::MakeFirstCompanyCurrent() {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  if (!query->OpenSQL(QStringLiteral("SELECT KJYWRID, KJYWRBM FROM KJYWRXXB WHERE YXBZ = 1 LIMIT 1"))) {
    LogMessage(QStringLiteral("[TfrmResetPassword.MakeFirstCompanyCurrent]") + query->GetLastError());
    Warn(QStringLiteral("查询扣缴义务人信息失败。"));
    return;
  }
  if (query->Eof()) return;
  // Both values are copied out while the query is still open on the row.
  const int32_t id = query->FieldByName(QStringLiteral("KJYWRID"))->AsInteger();
  const QString code = query->FieldByName(QStringLiteral("KJYWRBM"))->AsString();
  query->Close();
  SwitchCompanyContext(code, QStringLiteral("UseCache=0"));
  // Set after the switch, on the agent object that is current by then.
  if (const IntfPtr<IKjywrInfo> current = GetCurrentKjywr()) current->SetKJYWRID(id);
}

// --- the steps

void TfrmResetPassword::btnNextClick(TObject*) {
  if (pgcStep->ActivePage() == tsStep1) {
    // Step 2 is reached only when the check that fits the loaded data returns true; otherwise the
    // page stays and the input can be corrected.
    if (FNoPersons ? CheckRealName() : CheckRows()) pgcStep->SetActivePage(tsStep2);
  } else if (pgcStep->ActivePage() == tsStep2) {
    SavePassword();
  }
}

// Each visible row must name a different stored person by type, name and number together. The
// first row that fails gives its message and ends the check.
bool TfrmResetPassword::CheckRows() {
  // Clears the marks of an earlier attempt. Without this, a person matched before a later row
  // failed would count as taken on the next click.
  for (TPerson& person : FPersons) person.Matched = false;
  const IntfPtr<IZZLXCodeDict> types = GetZZLXCodeDict();
  for (int row = 0; row < 3; ++row) {
    if (!pnlNsr[row]->Visible()) continue;
    const QString name = edtXM[row]->GetText().trimmed();
    const QString number = edtZZHM[row]->GetText().trimmed();
    const QString typeName = cboZZLX[row]->ItemIndex() > 0 ? cboZZLX[row]->GetText() : QString();
    // The box holds captions while the stored ZZLX is compared as a code, so the caption is
    // translated first. A caption without a code ends in the same message as an empty field.
    const QString type = typeName.isEmpty() ? QString() : types->GetCode(typeName);
    if (name.isEmpty() || type.isEmpty() || number.isEmpty()) {
      Warn(QStringLiteral("姓名、证照类型、证照号码不能为空！"));
      return false;
    }
    const auto match = std::find_if(FPersons.begin(), FPersons.end(), [&](const TPerson& p) {
      // A person already matched is passed over: with A and B stored, typing A in both rows fails
      // at the second row. Two identical records can still satisfy two rows.
      return !p.Matched && p.ZZLX == type && p.XM == name && p.ZZHM == number;
    });
    if (match == FPersons.end()) {
      Warn(QStringLiteral("姓名：") + name + QStringLiteral(" 证照类型：") + typeName + QStringLiteral(" 证照号码：") +
           number + QLatin1Char('\n') + QStringLiteral("在系统中不存在，请重新输入！"));
      return false;
    }
    match->Matched = true;
  }
  return true;
}

// Proves the identity by account and password through the identity manager. The account is
// trimmed, but the password is passed exactly as typed, since spaces may belong to it.
bool TfrmResetPassword::CheckRealName() {
  const QString account = edtAccount->GetText().trimmed();
  if (account.isEmpty() || edtAccountPassword->GetText().isEmpty()) {
    Warn(QStringLiteral("请输入实名账号和密码。"));
    return false;
  }
  const IntfPtr<IIdentityManager> identity = IdentityManager();
  // Clears older errors, so that a text shown below comes from this attempt.
  identity->GetLastError()->Clear();
  const IntfPtr<IIdentityParam> param = identity->NewStaticIdentity();
  if (!param) {
    Warn(identity->GetLastError()->GetText());
    return false;
  }
  param->SetAccount(account);
  param->SetPassword(edtAccountPassword->GetText());
  const IntfPtr<IProgressView> progress = ProgressViewOrDefault(GetUIService()->NewProgressView().get());
  // Zero means success; any other result shows the manager's own error text and keeps step 1 open.
  if (identity->StaticIdentify(param.get(), progress.get()) != 0) {
    Warn(identity->GetLastError()->GetText());
    return false;
  }
  // The account password is not needed after the check, so it does not stay in the edit while the
  // dialog goes on.
  edtAccountPassword->SetText(QString());
  return true;
}

// Checks in order: something typed, both entries equal, the password rule, then the saving. Each
// failure returns with step 2 still open. Surrounding spaces are dropped from both entries, so the
// trimmed text is what gets compared and saved.
void TfrmResetPassword::SavePassword() {
  const QString password = edtXMM->GetText().trimmed();
  // Applies only when both edits are blank; a single blank one falls through to the mismatch
  // message. The warning is built from the label: "请输入登录密码：" becomes "请输入登录密码。".
  if (password.isEmpty() && edtQRMM->GetText().trimmed().isEmpty()) {
    QString caption = lblXMM->Caption();
    caption.remove(QStringLiteral("："));
    Warn(caption + QStringLiteral("。"));
    edtXMM->SetFocus();
    return;
  }
  if (password != edtQRMM->GetText().trimmed()) {
    Warn(QStringLiteral("两次输入的密码不一致。"));
    edtXMM->SetFocus();
    return;
  }
  const IntfPtr<ICZYManager> operators = CZYManager();
  operators->GetLastError()->Clear();  // only this check's reason is shown
  if (operators->CheckPasswordRule(password) != 0) {
    Warn(operators->GetLastError()->GetText());
    return;
  }
  // Here -1 is the failure value, unlike the rule check above, where any non-zero result refuses.
  // The detailed reason goes to the log and the user sees a general message.
  if (operators->SavePassword(password) == -1) {
    LogMessage(QStringLiteral("[TfrmResetPassword.SavePassword]") + operators->GetLastError()->GetText());
    Warn(QStringLiteral("密码保存失败。"));
    return;
  }
  // The password is already stored, so going on or cancelling no longer makes sense and only the
  // confirming button remains.
  btnNext->SetVisible(false);
  btnCancle->SetVisible(false);
  btnOk->SetVisible(true);
  pgcStep->SetActivePage(tsStep3);
}

void ShowResetPassword(TCustomForm* owner) {
  const IntfPtr<IKjywrInfo> current = GetCurrentKjywr();
  const int32_t agent = current ? current->GetKJYWRID() : 0;
  // Kept as a copy of the code, because the dialog may switch the company context while it is
  // open.
  const QString company = GetCompanyInfoVO()->Code;
  TfrmResetPassword* dialog = nullptr;
  try {
    dialog = CreateShellForm<TfrmResetPassword>(owner);
    if (dialog) dialog->ShowModal();
  } catch (const std::exception&) {
    LogMessage(QStringLiteral("[ShowResetPassword]") + ExceptionMessage(std::current_exception()));
  }
  // The agent and the host's company context the dialog may have switched go back.
  if (current) current->SetKJYWRID(agent);
  // Switches back only when the code really changed, which spares a needless reload of the
  // context.
  if (GetCompanyInfoVO()->Code != company) SwitchCompanyContext(company, QStringLiteral("UseCache=0"));
  FreeShellForm(dialog);
}
