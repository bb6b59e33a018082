// The login dialog's layout, its pages and mode switch, the placeholders of
// its edits, its links and its messages.

#include "LoginViewer.h"

#include "f_Kel_AppEntry.h"

#include "DownloadAppDlg.h"
#include "LoginTipsDlg.h"
#include "ResetPasswordDlg.h"
#include "ShellComponents.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/Exceptions.h"
#include "Platform/Fennick/PNGObject.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Resources.h"
#include "Platform/UI/ShellApi.h"
#include "Platform/UI/UIApplication.h"

namespace {

constexpr TColor kPlaceholderColor = 13158601;
constexpr TColor kTextColor = 0x333333;
constexpr TColor kLinkColor = 0xE87C1E;  // #1E7CE8
const QChar kPasswordEcho(0x25CF);

// Reads the named PNG resource and hands the decoded picture to one state of the image. A failure
// is swallowed here so that the constructor goes on with the other controls.
void LoadState(TPNGImageState* image, TPngStateKind state, const char* resource) {
  try {
    TPNGObject png;
    png.LoadFromData(ResourceData(QString::fromLatin1(resource), QStringLiteral("PNG")));
    image->SetPngState(state, &png);
  } catch (const std::exception&) {
    // A missing picture leaves the state empty.
  }
}

}  // namespace

// Eight U+2022 bullets, a different character from the U+25CF that the password edits echo.
QString Tfrm_LoginViewer::RememberedMask() { return QString(8, QChar(0x2022)); }

// Builds the controls first, then asks the identity manager for the login parameters, and makes
// the QR login last. No page is entered here; DoShow picks it once the login state is known.
Tfrm_LoginViewer::Tfrm_LoginViewer(TComponent* owner) : TOwnerHeldForm(owner) {
  SetClientSize(424, 409);
  SetPosition(poScreenCenter);
  pnl_bottom->SetVisible(false);

  // The title area: the picture, the network settings and the close button.
  pnl_Titile->SetHeight(86);
  pnl_Titile->SetColor(0xE87C1E);
  lblSysTitle->SetVisible(false);
  vandlePnlTopRight->SetParentBackground(false);
  vandlePnlTopRight->SetColor(0xE87C1E);
  imgTitle = ShellComponent<TImage>(this, pnl_Titile, "imgTitle");
  imgTitle->SetBounds(0, 0, 320, 86);
  auto* caption = ShellComponent<TLabel>(this, pnl_Titile, "lblAppTitle");
  SetHouseFont(caption->Font(), -20, clWhite);
  caption->SetTransparent(true);
  caption->SetCaption(QStringLiteral("扣缴客户端"));
  caption->SetBounds(30, 30, 0, 0);
  lbl_NetConfig = NewLink(pnl_Titile, "lbl_NetConfig", QStringLiteral("网络设置"), 0, 14);
  // The link is made on the title panel and then moved, so its left of 14 and top of 14 count from
  // the top right panel.
  lbl_NetConfig->SetParent(vandlePnlTopRight);
  lbl_NetConfig->Font()->SetColor(clWhite);
  lbl_NetConfig->SetLeft(14);
  btnClose = sbtn_Close;
  // Cancelling makes ShowLongin return False, since that accepts mrOk alone.
  btnClose->OnClick = [this](TObject*) { SetModalResult(mrCancel); };

  // The header: the page title and the mode pictures in its upper right corner.
  pnlDes = ShellComponent<TPanel>(this, pnl_client, "pnlDes");
  pnlDes->SetAlign(alTop);
  pnlDes->SetHeight(64);
  pnlDes->SetBevelOuter(bvNone);
  pnlDes->SetColor(clWhite);
  lblTitle = ShellComponent<TLabel>(this, pnlDes, "lblTitle");
  SetHouseFont(lblTitle->Font(), -18, kTextColor);
  lblTitle->SetTransparent(true);
  lblTitle->SetCaption(QStringLiteral("密码登录"));
  lblTitle->SetBounds(60, 26, 0, 0);
  imgLogin = ShellComponent<TPNGImageState>(this, pnlDes, "imgLogin");
  imgLogin->SetBounds(424 - 2 - 32, 0, 32, 32);
  LoadState(imgLogin, psState1, "LOGINMODEQR");
  LoadState(imgLogin, psState2, "LOGINMODEPC");
  imgTip = ShellComponent<TPNGImageState>(this, pnlDes, "imgTip");
  // Left is 424 - 2 - 32 - 105 = 285; with a width of 103 the tip ends at 388, two pixels before
  // imgLogin at 390.
  imgTip->SetBounds(424 - 2 - 32 - 105, 4, 103, 25);
  LoadState(imgTip, psState1, "LOGINMODETIP");
  LoadState(imgTip, psState2, "LOGINMODETIP");
  lblTip = ShellComponent<TLabel>(this, pnlDes, "lblTip");
  SetHouseFont(lblTip->Font(), -12, kLinkColor);
  lblTip->SetAlignment(taCenter);
  // The fixed width of 92 is what the centring works in; a label that sized itself to its text
  // would shift with each caption.
  lblTip->SetAutoSize(false);
  lblTip->SetTransparent(true);
  lblTip->SetBounds(imgTip->Left() + 2, imgTip->Top() + 4, 92, 18);
  for (TControl* mode : {static_cast<TControl*>(imgLogin), static_cast<TControl*>(imgTip)}) {
    mode->OnMouseDown = [this, mode](TObject*, TMouseButton button, TShiftState, int x, int y) {
      if (button != mbLeft) return;
      // imgTip's points in imgLogin's own coordinates.
      ModeClick(x + mode->Left() - imgLogin->Left(), y + mode->Top() - imgLogin->Top());
    };
  }
  imgLogin->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
    // The hand shows only over the half of the picture that ModeClick accepts, by the same test.
    imgLogin->SetCursor(InModeTriangle(x, y, imgLogin->Width(), imgLogin->Height()) ? crHandPoint : crDefault);
  };

  pgCtl_login = ShellComponent<TPageControl>(this, pnl_client, "pgCtl_login");
  pgCtl_login->SetAlign(alClient);
  pgCtl_login->SetColor(clWhite);
  const auto page = [this](const char* name) {
    auto* sheet = ShellComponent<TTabSheet>(this, pgCtl_login, name);
    sheet->SetPageControl(pgCtl_login);
    sheet->SetColor(clWhite);
    return sheet;
  };
  spStatic = page("spStatic");
  spQRCode = page("spQRCode");
  spConvention = page("spConvention");

  // The account page.
  edtAccount = NewEdit(spStatic, "edtAccount", QStringLiteral("身份证件号码/手机号码/用户名"), 60, 14);
  edtPassword = NewEdit(spStatic, "edtPassword", QStringLiteral("密码"), 15, 70);
  btnStatic = ShellComponent<TKelSpeedButton>(this, spStatic, "btnStatic");
  btnStatic->SetButtonKind(TModalButtonKind::mbkOK);
  btnStatic->SetCaption(QStringLiteral("登 录"));
  btnStatic->SetBounds(60, 136, 304, 40);
  btnStatic->OnClick = [this](TObject* s) { btnStaticClick(s); };
  lblConvention = NewLink(spStatic, "lblConvention", QStringLiteral("原本地登录"), 60, 196);
  lblResetIdentityPassword = NewLink(spStatic, "lblResetIdentityPassword", QStringLiteral("忘记密码"), 230, 196);
  lblRegiste = NewLink(spStatic, "lblRegiste", QStringLiteral("立即注册"), 312, 196);
  lblConvention->OnClick = [this](TObject*) { EnterConventionPage(); };
  lblResetIdentityPassword->OnClick = [this](TObject*) {
    OpenWebPage(QStringLiteral("/wjmm.html"), QStringLiteral("当前修改密码URL为空，无法打开对应网站。"));
  };
  lblRegiste->OnClick = [this](TObject*) {
    OpenWebPage(QStringLiteral("/yhzc.html"), QStringLiteral("当前注册URL为空，无法打开对应网站。"));
  };

  // The QR page.
  imgQRCode = ShellComponent<TPNGImageState>(this, spQRCode, "imgQRCode");
  // Centred in the dialog's width: (424 - 131) / 2 = 146 in whole numbers.
  imgQRCode->SetBounds((424 - 131) / 2, 0, 131, 131);
  imgQRCode->SetStretch(true);
  // Only the second state gets its picture here; the first stays empty until a code is put in.
  LoadState(imgQRCode, psState2, "LOGINQRREFRESH");
  imgQRCode->OnClick = [this](TObject* s) { imgQRCodeClick(s); };
  imgQRTtile = ShellComponent<TLabel>(this, spQRCode, "imgQRTtile");
  SetHouseFont(imgQRTtile->Font(), -13, 0x666666);
  imgQRTtile->SetTransparent(true);
  imgQRTtile->SetCaption(QStringLiteral("请使用手机APP扫码登录"));
  imgQRTtile->SetAutoSize(false);
  imgQRTtile->SetBounds(0, 162, 424, 20);
  imgQRTtile->SetAlignment(taCenter);
  lblDownloadApp = NewLink(spQRCode, "lblDownloadApp", QStringLiteral("手机端下载"), 60, 196);
  lblStatic = NewLink(spQRCode, "lblStatic", QStringLiteral("账号登录"), 230, 196);
  lblRegister = NewLink(spQRCode, "lblRegister", QStringLiteral("立即注册"), 312, 196);
  lblDownloadApp->OnClick = [this](TObject*) {
    // The QR login is left while the download dialog is open and entered again afterwards. The
    // catch takes any exception, so that the page does not stay behind without a running login.
    LeaveQRCodeLogin();
    try {
      ShowDownloadAppView(this);
    } catch (...) {
      LogMessage(QStringLiteral("[Tfrm_LoginViewer.lblDownloadAppClick]") + ExceptionMessage(std::current_exception()));
    }
    EnterQRCodeLogin();
  };
  lblStatic->OnClick = [this](TObject*) { EnterStaticPage(); };
  // A copy of the handler assigned above, so this line has to come after that assignment.
  lblRegister->OnClick = lblRegiste->OnClick;

  // The local page.
  edtConventionPassword = NewEdit(spConvention, "edtConventionPassword", QStringLiteral("请输入密码"), 60, 30);
  chkJZMM = ShellComponent<TKelCheckBox>(this, spConvention, "chkJZMM");
  chkJZMM->SetCaption(QStringLiteral("记住密码"));
  chkJZMM->SetBounds(60, 90, 100, 20);
  btnConvention = ShellComponent<TKelSpeedButton>(this, spConvention, "btnConvention");
  btnConvention->SetButtonKind(TModalButtonKind::mbkOK);
  btnConvention->SetCaption(QStringLiteral("登 录"));
  btnConvention->SetBounds(60, 136, 304, 40);
  btnConvention->OnClick = [this](TObject* s) { btnConventionClick(s); };
  lbl_ResetConventionPassword =
      NewLink(spConvention, "lbl_ResetConventionPassword", QStringLiteral("忘记登录密码？"), 60, 196);
  lblIdentity = NewLink(spConvention, "lblIdentity", QStringLiteral("实名登录"), 312, 196);
  lbl_ResetConventionPassword->OnClick = [this](TObject*) { ShowResetPassword(this); };
  lblIdentity->OnClick = [this](TObject* s) { lblIdentityClick(s); };

  tmrLogin = new TTimer(this);
  tmrLogin->SetName(QStringLiteral("tmrLogin"));
  // The timer starts switched off. DoClose reads its enabled state on the local page to decide
  // whether there is a lock to save.
  tmrLogin->SetEnabled(false);
  tmrLogin->SetInterval(1000);
  tmrLogin->OnTimer = [this](TObject* s) { tmrLoginTimer(s); };

  // Without tabs the user cannot change pages directly; changes go through the Enter methods,
  // which keep FCurrentParam and the captions in step with the page.
  for (int i = 0; i < pgCtl_login->PageCount(); ++i) pgCtl_login->Pages(i)->SetTabVisible(false);
  // A failure here leaves one or both parameters empty and the dialog still opens. That is why the
  // tests on FCurrentParam check for null before they compare.
  try {
    const IntfPtr<IIdentityManager> identity = IdentityManager();
    FStaticParam = identity->NewStaticIdentity();
    FQRParam = identity->NewRCodeParam();
  } catch (...) {
    LogMessage(QStringLiteral("[Tfrm_LoginViewer.Create]") + ExceptionMessage(std::current_exception()));
  }
  // Takes the window's handle, so it is made when the form is built; its events are handled in
  // Dispatch.
  FQRCodeLogin = IntfPtr<TQRCodeLogin>(new TQRCodeLogin(Handle()));
}

Tfrm_LoginViewer::~Tfrm_LoginViewer() {
  // The poll ends before the form it talks to goes.
  if (FQRCodeLogin) FQRCodeLogin->Finish();
  ForgetLoginView(this);
}

TLabel* Tfrm_LoginViewer::NewLink(TWinControl* parent, const char* name, const QString& caption, int left, int top) {
  auto* link = ShellComponent<TLabel>(this, parent, name);
  SetHouseFont(link->Font(), -13, kLinkColor);
  link->SetTransparent(true);
  link->SetCaption(caption);
  link->SetBounds(left, top, 0, 0);
  link->SetCursor(crHandPoint);
  return link;
}

// Makes an edit that shows its hint as its own text while it is empty. The name matters beyond
// lookup: ShowText hides the characters of an edit whose name contains "Password".
TKelEdit* Tfrm_LoginViewer::NewEdit(TWinControl* parent, const char* name, const QString& placeholder, int maxLength,
                                    int top) {
  auto* edit = ShellComponent<TKelEdit>(this, parent, name);
  edit->SetBounds(60, top, 304, 40);
  edit->SetMaxLength(maxLength);
  // Stored before ShowPlaceholder below, which looks the hint up by the edit.
  FPlaceholders.insert(edit, placeholder);
  edit->OnEnter = [this, edit](TObject*) { PlaceholderEnter(edit); };
  edit->OnExit = [this, edit](TObject*) { PlaceholderExit(edit); };
  ShowPlaceholder(edit);
  return edit;
}

// --- placeholders

QString Tfrm_LoginViewer::Placeholder(TKelEdit* edit) const { return FPlaceholders.value(edit); }

void Tfrm_LoginViewer::ShowPlaceholder(TKelEdit* edit) {
  // The echo character goes first, or the hint of a password edit would appear as dots.
  edit->SetPasswordChar(QChar());
  SetHouseFont(edit->Font(), -14, kPlaceholderColor);
  edit->SetText(Placeholder(edit));
}

void Tfrm_LoginViewer::ShowText(TKelEdit* edit, const QString& text) {
  SetHouseFont(edit->Font(), -14, kTextColor);
  // A password shows one dot a character.
  if (edit->Name().contains(QLatin1String("Password"))) edit->SetPasswordChar(kPasswordEcho);
  edit->SetText(text);
}

void Tfrm_LoginViewer::PlaceholderEnter(TKelEdit* edit) {
  // The hint is known by its text alone, so an input equal to it counts as empty. Code that reads
  // an edit has to compare with Placeholder as well, or it takes the hint for input.
  if (edit->GetText().trimmed() == Placeholder(edit)) ShowText(edit, QString());
}

void Tfrm_LoginViewer::PlaceholderExit(TKelEdit* edit) {
  // Spaces alone count as empty and are replaced by the hint.
  if (edit->GetText().trimmed().isEmpty()) ShowPlaceholder(edit);
}

// --- showing and pages

bool Tfrm_LoginViewer::ShowLongin(QString&) {
  // Runs the dialog modally and turns its result into a Boolean; an exception is logged and counts
  // as a login that did not succeed.
  try {
    return ShowModal() == mrOk;
  } catch (...) {
    LogMessage(QStringLiteral("[Tfrm_LoginViewer.ShowLongin]") + ExceptionMessage(std::current_exception()));
    return false;
  }
}

// Chooses the first page from the login state. State 0 hides the real-name link and opens the
// local page; state 1 hides the local link and opens the account page; state 2 keeps both links,
// opens the account page and brings up the tips.
void Tfrm_LoginViewer::DoShow() {
  Tfrm_CustomDlgNew::DoShow();
  CloseSplash();
  try {
    // If this throws, FLoginState keeps the value it had and the choice below goes by that.
    FLoginState = IdentityManager()->GetLoginState();
  } catch (...) {
    LogMessage(QStringLiteral("[Tfrm_LoginViewer.FormShow]") + ExceptionMessage(std::current_exception()));
  }
  lblIdentity->SetVisible(FLoginState != 0);
  lblConvention->SetVisible(FLoginState != 1);
  if (FLoginState == 0) {
    EnterConventionPage();
  } else {
    EnterStaticPage();
    // Posted, not called: the tips are modal, and a direct call would hold up DoShow before the
    // login dialog has finished showing.
    if (FLoginState == 2) PostMessage(Handle(), WM_LOGIN_TIPS, 0, 0);
  }
}

void Tfrm_LoginViewer::ShowTipsOnce() {
  // The flag limits the tips to one showing for this form, even when they were closed without the
  // button that marks them as seen; it is set before the modal call so that a second message
  // meanwhile does nothing.
  if (FTipsShown) return;
  FTipsShown = true;
  ShowLoginTips(this);
}

void Tfrm_LoginViewer::EnterStaticPage() {
  // Has to run before FCurrentParam is overwritten below, since that pointer is the only sign here
  // that the QR page was active. The null check keeps two empty parameters from passing as a
  // match.
  if (FCurrentParam && FCurrentParam == FQRParam.get()) LeaveQRCodeLogin();
  lblTitle->SetCaption(QStringLiteral("账号登录"));
  pgCtl_login->SetActivePage(spStatic);
  FCurrentParam = FStaticParam.get();
  imgLogin->SetVisible(true);
  imgTip->SetVisible(true);
  lblTip->SetVisible(true);
  imgTip->SetStateIndex(2);
  imgLogin->SetStateIndex(1);
  // The tip names the page a switch leads to, not the one shown: the account page offers the QR
  // login, and EnterQRCodePage sets the reverse.
  lblTip->SetCaption(QStringLiteral("扫码登录"));
}

void Tfrm_LoginViewer::EnterQRCodePage() {
  lblTitle->SetCaption(QStringLiteral("扫码登录"));
  pgCtl_login->SetActivePage(spQRCode);
  FCurrentParam = FQRParam.get();
  imgTip->SetStateIndex(1);
  imgLogin->SetStateIndex(2);
  lblTip->SetCaption(QStringLiteral("账号登录"));
  // Comes last, so that the page and FCurrentParam already stand for the QR login when it begins.
  EnterQRCodeLogin();
}

// Tests for the upper right half of the picture, its diagonal included. Multiplying across avoids
// the rounding of a division: at 32 by 32 the point (20, 10) gives 320 <= 640 and is inside, while
// (10, 20) gives 640 <= 320 and is outside. Points beyond the edges and an empty size are refused
// first.
bool Tfrm_LoginViewer::InModeTriangle(int x, int y, int width, int height) {
  if (width <= 0 || x < 0 || y < 0 || x >= width || y >= height) return false;
  return y * width <= x * height;
}

void Tfrm_LoginViewer::ModeClick(int x, int y) {
  if (!InModeTriangle(x, y, imgLogin->Width(), imgLogin->Height())) return;
  // An empty FCurrentParam counts as not being on the QR page, so the click then leads there.
  if (FCurrentParam && FCurrentParam == FQRParam.get())
    EnterStaticPage();
  else
    EnterQRCodePage();
}

void Tfrm_LoginViewer::OpenWebPage(const QString& page, const QString& emptyMessage) {
  // The page is appended directly to this base, so callers pass it with a leading slash; trimming
  // keeps stray spaces out of the middle of the address.
  const QString base = GetSysConfig()->GetWebSiteURL().trimmed();
  if (base.isEmpty()) {
    GetUIService()->ShowWarning(emptyMessage, QString());
    return;
  }
  ShellOpenURL(UIApplication().Handle(), base + page);
}

// Blocks the controls that would leave or refresh the QR page while it is busy, and shows the
// hourglass. Calls do not nest: one call with False enables everything again.
void Tfrm_LoginViewer::SetBusy(bool busy) {
  SetCursor(busy ? crHourGlass : crDefault);
  for (TControl* control :
       {static_cast<TControl*>(imgLogin), static_cast<TControl*>(imgTip), static_cast<TControl*>(lblStatic),
        static_cast<TControl*>(lblDownloadApp), static_cast<TControl*>(lblRegister), static_cast<TControl*>(imgQRCode)})
    control->SetEnabled(!busy);
}

void Tfrm_LoginViewer::DoClose(TCloseAction& action) {
  Tfrm_CustomDlgNew::DoClose(action);
  // Set after the inherited call so that it overrides the action chosen there: the form is hidden
  // and can be shown again.
  action = caHide;
  // The poll ends with the dialog; the next showing fetches a new code.
  if (FCurrentParam && FCurrentParam == FQRParam.get()) FQRCodeLogin->Finish();
  // Closing during the countdown on the local page stores the lock.
  if (pgCtl_login->ActivePage() == spConvention && tmrLogin->Enabled()) SaveLock();
}

void Tfrm_LoginViewer::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_QRCODE_EVENT:
      OnQRCodeLoginEvent(message.WParam, message.LParam);
      break;
    case WM_LOGIN_TIPS:
      ShowTipsOnce();
      break;
    case WM_QRCODE_BUSY:
      // A WParam of 0 marks the start of the busy time, any other value its end.
      SetBusy(message.WParam == 0);
      break;
    default:
      // Everything else has to reach the inherited method, or the form would lose its ordinary
      // window messages.
      Tfrm_CustomDlgNew::Dispatch(message);
  }
}
