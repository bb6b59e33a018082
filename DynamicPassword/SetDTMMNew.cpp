/*
 * Shows the dialog in which the user requests a dynamic password and confirms it with the filing
 * password. LogCert is the way in: it skips the dialog when the certificate manager already holds
 * a token, and otherwise returns whether the dialog closed with mrOk. The constructor builds the
 * controls in code, and FormShow fills in the agent, the countdown and the hint. A successful
 * request starts the countdown that locks the request button; a successful check stores the code
 * in the manager and closes the dialog.
 */
#include "SetDTMMNew.h"

#include "DynamicPasswordRequests.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_ShadowFrame.h"
#include "CONTROLS/vxControls/f_VandleImageButton.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/DebugOutput.h"
#include "Platform/Exceptions.h"
#include "Platform/Fennick/PNGObject.h"
#include "Platform/TickCount.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Messages.h"
#include "Platform/UI/Resources.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <QFileInfo>

#include <memory>

const QString kDtmmInitialPasswordHint = QStringLiteral(
    "温馨提示：您的网报密码为办理营业执照时，回执上纳税人须知中的密码，密码校验通过后退出系统时才会失效，不使用时请及时"
    "退"
    "出。");
const QString kDtmmTaxBureauPasswordHint = QStringLiteral(
    "温馨提示：您的网报密码与电子税务局税号登录密码相同，若您未注册电子税务局可尝试使用原Brevik网报密码。");

namespace {

const QString kGetDtmmCaption = QStringLiteral("获取动态密码");
const QString kWaitText = QStringLiteral("正在处理，请稍等...");
// The hint label's tag once the hint was chosen.
constexpr int kHintChosen = 100;

// Creates a control, then names, parents and places it, so the callers set only what differs.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width, int height) {
  auto* c = new T(owner);
  c->SetName(QString::fromLatin1(name));
  c->SetParent(parent);
  c->SetBounds(left, top, width, height);
  return c;
}

// The size starts at 0 because the label sizes itself. A caller that wants a fixed box turns that
// off and sets the bounds again.
TLabel* Text(TComponent* owner, TWinControl* parent, const char* name, const QString& text, int left, int top,
             TColor color = 0x333333) {
  auto* label = Make<TLabel>(owner, parent, name, left, top, 0, 0);
  label->SetAutoSize(true);
  label->SetTransparent(true);
  SetHouseFont(label->Font(), -14, color);
  label->SetCaption(text);
  return label;
}

// The setter is passed in, so the same code loads the normal and the hover picture. Each load has
// its own handler: one missing picture does not cost the button the other.
void LoadPicture(TPNGImageButton* button, void (TPNGImageButton::*set)(const TPNGObject*), const QString& name) {
  try {
    TPNGObject png;
    png.LoadFromData(ResourceData(name, QStringLiteral("PNG")));
    (button->*set)(&png);
  } catch (const std::exception&) {
    // A picture that cannot be read leaves the button without it.
  }
}

TPNGImageButtonEx* PictureButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                                 const QString& picture, TColor textColor, int left, int top) {
  auto* button = Make<TPNGImageButtonEx>(owner, parent, name, left, top, 100, 32);
  LoadPicture(button, &TPNGImageButton::SetPngImg, picture);
  // The hover picture's name is derived from the normal one: "DTMMOK" gives "DTMMOKHOVER".
  LoadPicture(button, &TPNGImageButton::SetPngOver, picture + QStringLiteral("HOVER"));
  button->SetCaption(caption);
  SetHouseFont(button->Font(), -14, textColor);
  button->SetAlignment(taCenter);
  button->SetCursor(crHandPoint);
  return button;
}

void Warn(const QString& text) {
  // Without a UI service the warning is dropped and the caller goes on.
  if (const IntfPtr<IUIService> ui = GetUIService()) ui->ShowWarning(text, QString());
}

// The host's wait view while a request runs; hidden when the scope ends.
class TWaitScope {
 public:
  // The wait view is only a convenience: if it cannot be created or shown, the request runs
  // without it.
  TWaitScope() {
    try {
      FView = GetUIService()->NewWaitView();
      if (FView) FView->Show(kWaitText);
    } catch (...) {
      FView = nullptr;
    }
  }
  ~TWaitScope() {
    if (FView) FView->Hide();
  }

 private:
  IntfPtr<IWaitView> FView;
};

}  // namespace

Tfrm_SetDTMMNew::Tfrm_SetDTMMNew(TComponent* owner) : TForm(owner) {
  SetName(QStringLiteral("frm_SetDTMMNew"));
  SetCaption(QStringLiteral("设置动态密码"));
  SetBorderStyle(bsNone);
  SetClientSize(470, 302);
  SetColor(clWhite);
  SetPosition(poMainFormCenter);
  SetHouseFont(Font());
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  // Both passwords are wiped however the dialog closes; FormDestroy repeats it for a form freed
  // without closing.
  OnClose = [this](TObject*, TCloseAction&) { ClearSecrets(); };
  // The bar, its title and its right-hand panel share this handler, since a press on a child
  // control goes to the child and not to the bar.
  const auto drag = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    pnl_TitileMouseDown(s, b, sh, x, y);
  };

  pnl_Titile = Make<TVandlePanel>(this, this, "pnl_Titile", 0, 0, 470, 41);
  pnl_Titile->SetAlign(alTop);
  pnl_Titile->SetColor(clWhite);
  pnl_Titile->SetBevelOuter(bvNone);
  pnl_Titile->SetBorderSides(TVandleSides(sdBottom));
  pnl_Titile->SetBorderColor(0xE5E5E5);
  pnl_Titile->SetStretched(true);
  pnl_Titile->OnMouseDown = drag;
  lblTitle = Text(this, pnl_Titile, "lblTitle", QStringLiteral("身份验证"), 16, 11);
  SetHouseFont(lblTitle->Font(), -14, 0x333333, fsBold);
  lblTitle->OnMouseDown = drag;
  pnlTitleRight = Make<TVandlePanel>(this, pnl_Titile, "pnlTitleRight", 410, 0, 60, 40);
  pnlTitleRight->SetAlign(alRight);
  pnlTitleRight->SetBevelOuter(bvNone);
  pnlTitleRight->SetBorderSides({});
  pnlTitleRight->SetColor(clWhite);
  pnlTitleRight->SetStretched(true);
  pnlTitleRight->OnMouseDown = drag;
  btnArea_Close = Make<TPNGImageButtonEx>(this, pnlTitleRight, "btnArea_Close", 22, 7, 26, 26);
  LoadPicture(btnArea_Close, &TPNGImageButton::SetPngImg, QStringLiteral("DLGCLOSE"));
  LoadPicture(btnArea_Close, &TPNGImageButton::SetPngOver, QStringLiteral("DLGCLOSEHOVER"));
  btnArea_Close->SetStretch(true);
  btnArea_Close->SetCursor(crHandPoint);
  btnArea_Close->OnClick = [this](TObject* sender) { sbtn_CloseClick(sender); };

  constexpr int kCaptionRight = 148;  // captions end here, values start after it
  const auto caption = [this](const char* name, const QString& text, int top) {
    TLabel* label = Text(this, this, name, text, 0, top, 0x666666);
    // A fixed box from 20 to 148 with the text set right makes the captions' colons line up; a
    // label that sizes itself would have no room to align in.
    label->SetAutoSize(false);
    label->SetAlignment(taRightJustify);
    label->SetBounds(20, top, kCaptionRight - 20, 20);
    return label;
  };
  lblNsrsbhCaption = caption("lblNsrsbhCaption", QStringLiteral("纳税人识别号："), 60);
  lblNsrsbh = Text(this, this, "lblNsrsbh", QString(), kCaptionRight, 60);
  lblQYNAMECaption = caption("lblQYNAMECaption", QStringLiteral("企业名称："), 90);
  lblQYNAME = Text(this, this, "lblQYNAME", QString(), kCaptionRight, 90);

  lblNetPassWordCaption = caption("lblNetPassWordCaption", QStringLiteral("网报密码："), 125);
  edtNetPassWord = Make<TKelEdit>(this, this, "edtNetPassWord", kCaptionRight, 120, 272, 28);
  edtNetPassWord->SetPasswordChar(QLatin1Char('*'));
  edtNetPassWord->SetTabOrder(0);

  lblDtmmCaption = caption("lblDtmmCaption", QStringLiteral("动态密码："), 165);
  edtDtmm = Make<TKelEdit>(this, this, "edtDtmm", kCaptionRight, 160, 174, 28);
  edtDtmm->SetPasswordChar(QLatin1Char('*'));
  edtDtmm->SetMaxLength(15);
  edtDtmm->SetTabOrder(1);
  // The button spans 330 to 420, so it ends level with the password box above, which is 148 plus
  // 272.
  btnGetDtmm = Make<TKelSpeedButton>(this, this, "btnGetDtmm", kCaptionRight + 182, 160, 90, 28);
  btnGetDtmm->SetCaption(kGetDtmmCaption);
  btnGetDtmm->OnClick = [this](TObject* sender) { btnGetDtmmClick(sender); };

  lblHit = Text(this, this, "lblHit", kDtmmTaxBureauPasswordHint, 28, 198, 0x0000FF);
  SetHouseFont(lblHit->Font(), -12, 0x0000FF);
  // The hint is longer than a line, so it wraps inside a fixed box of 413 by 48.
  lblHit->SetAutoSize(false);
  lblHit->SetWordWrap(true);
  lblHit->SetBounds(28, 198, 413, 48);

  btnOK = PictureButton(this, this, "btnOK", QStringLiteral("确认"), QStringLiteral("DTMMOK"), clWhite, 128, 256);
  btnOK->OnClick = [this](TObject* sender) { btnOKClick(sender); };
  btnCancel1 =
      PictureButton(this, this, "btnCancel1", QStringLiteral("取消"), QStringLiteral("DTMMCANCEL"), 0x333333, 242, 256);
  btnCancel1->OnClick = [this](TObject* sender) { btnCancel1Click(sender); };

  Timer = new TTimer(this);
  Timer->SetName(QStringLiteral("Timer"));
  // Stays off until a countdown runs; ApplyCountdown and btnGetDtmmClick switch it on.
  Timer->SetEnabled(false);
  Timer->SetInterval(1000);
  Timer->OnTimer = [this](TObject* sender) { TimerTimer(sender); };
  SetActiveControl(edtNetPassWord);
}

void Tfrm_SetDTMMNew::FormCreate(TObject*) {
  FShadow = new TFormShadow(this);
  FShadow->SetForm(this);
}

void Tfrm_SetDTMMNew::FormDestroy(TObject*) {
  ClearSecrets();
  // The shadow lets go of the form before it is freed, and the pointer is then cleared because
  // FormShow tests it.
  if (FShadow) FShadow->SetForm(nullptr);
  FreeObject(FShadow);
  FShadow = nullptr;
}

void Tfrm_SetDTMMNew::ClearSecrets() {
  edtDtmm->SetText(QString());
  edtNetPassWord->SetText(QString());
}

// Brings the button in line with the time left. FormShow passes true so that a countdown in
// progress also starts the timer; a timer tick passes false, as the timer is already running.
void Tfrm_SetDTMMNew::ApplyCountdown(bool starting) {
  const int32_t remaining = DtmmRemainingSeconds(FCountdownSeconds, FLastRequestTick, GetTickCount());
  // The rounding can end the wait up to half a second early: 0.5 seconds left rounds to 0 and
  // frees the button.
  if (remaining <= 0) {
    btnGetDtmm->SetCaption(kGetDtmmCaption);
    btnGetDtmm->SetEnabled(true);
    Timer->SetEnabled(false);
    return;
  }
  btnGetDtmm->SetCaption(QString::number(remaining));
  btnGetDtmm->SetEnabled(false);
  if (starting) Timer->SetEnabled(true);
}

void Tfrm_SetDTMMNew::FormShow(TObject*) {
  if (FShadow) FShadow->SetActive(true);
  // Each showing needs a new press of the request button before btnOKClick accepts a code.
  FCodeRequested = false;
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  lblNsrsbh->SetCaption(agent ? agent->GetNSRSBH() : QString());
  lblQYNAME->SetCaption(agent ? agent->GetNSRMC() : QString());
  try {
    // Read before the countdown is applied, because the time left is worked out from it.
    FCountdownSeconds = GetSysConfig()->GetDynamicPasswordSeconds();
  } catch (const std::exception&) {
    // The setting's default stays.
  }
  ApplyCountdown(true);
  try {
    // On this platform type the dialog takes its pictures from the image folder. Each file is
    // tested on its own, so the title bar can change without the button.
    if (GetPlatform()->GetPlatformType() == QLatin1String("TVR2")) {
      const QString folder = GetSubAppInfo()->GetImagePath() + QStringLiteral("TVR/");
      if (QFileInfo::exists(folder + QStringLiteral("TVR_PNL_TITLE.png"))) {
        // The bar's right-hand panel carries the same band.
        for (TVandlePanel* panel : {pnl_Titile, pnlTitleRight})
          panel->Picture()->LoadFromFile(folder + QStringLiteral("TVR_PNL_TITLE.png"));
        pnl_Titile->SetBorderSides({});
        // The title turns white only along with the picture behind it; on the plain white bar it
        // would vanish.
        lblTitle->Font()->SetColor(clWhite);
      }
      if (QFileInfo::exists(folder + QStringLiteral("SB_PNL_BUTTON.png"))) {
        TPNGObject png;
        png.LoadFromFile(folder + QStringLiteral("SB_PNL_BUTTON.png"));
        // The same picture serves both states, so this button no longer changes under the mouse.
        btnOK->SetPngImg(&png);
        btnOK->SetPngOver(&png);
      }
    }
  } catch (const std::exception&) {
    // Without its pictures the dialog keeps the house look.
  }
  // GetIsCSMM may send a request, so the tag limits it to the form's first showing.
  if (lblHit->Tag() != kHintChosen) {
    lblHit->SetTag(kHintChosen);
    lblHit->SetCaption(GetIsCSMM() ? kDtmmInitialPasswordHint : kDtmmTaxBureauPasswordHint);
  }
}

void Tfrm_SetDTMMNew::btnGetDtmmClick(TObject*) {
  QString message;
  bool ok = false;
  {
    // The inner block ends the wait view before a warning or notice appears.
    const TWaitScope wait;
    // The form is disabled before messages are processed, so a second click cannot start another
    // request while this one runs.
    SetEnabled(false);
    // Lets the wait view paint before the request holds up this thread.
    UIApplication().ProcessMessages();
    ok = GetDTMM(message);
    // Set whatever the result, so after a failed request btnOKClick still lets the user enter a
    // code.
    FCodeRequested = true;
    SetEnabled(true);
  }
  if (!ok) {
    Warn(message.isEmpty() ? QStringLiteral("获取动态密码失败！") : message);
    return;
  }
  if (const IntfPtr<IUIService> ui = GetUIService()) ui->ShowInfo(QStringLiteral("成功获取动态密码！"), QString());
  // Shows the full time at once, as the timer's first tick comes only a second later.
  btnGetDtmm->SetCaption(QString::number(FCountdownSeconds));
  // The countdown is measured from here, after the notice, and not from the moment the request was
  // sent.
  FLastRequestTick = GetTickCount();
  btnGetDtmm->SetEnabled(false);
  Timer->SetEnabled(true);
}

void Tfrm_SetDTMMNew::btnOKClick(TObject*) {
  const QString code = edtDtmm->GetText().trimmed();
  // The local checks come first, so no request goes out with an empty field or before a code was
  // asked for.
  if (code.isEmpty()) {
    Warn(QStringLiteral("请输入动态密码"));
    return;
  }
  if (!FCodeRequested) {
    Warn(QStringLiteral("请先点击获取动态密码"));
    return;
  }
  const QString password = edtNetPassWord->GetText().trimmed();
  if (password.isEmpty()) {
    Warn(QStringLiteral("请输入网报密码。"));
    edtNetPassWord->SetFocus();
    return;
  }
  QString message;
  bool ok = false;
  {
    const TWaitScope wait;
    UIApplication().ProcessMessages();
    ok = VerifyDTMM(code, password, message);
  }
  // The dialog stays open with both fields filled, so the user can correct one and try again.
  if (!ok) {
    Warn(message);
    return;
  }
  try {
    // The manager gets the code only after the check succeeded. If storing it fails, the dialog
    // stays open and LogCert does not report success.
    GetCAManager()->SetDynamicPassword(code);
  } catch (const std::exception& error) {
    Warn(QString::fromUtf8(error.what()));
    return;
  }
  // Setting the result ends ShowModal, and mrOk is the value LogCert tests for.
  SetModalResult(mrOk);
}

void Tfrm_SetDTMMNew::btnCancel1Click(TObject*) { SetModalResult(mrCancel); }

void Tfrm_SetDTMMNew::sbtn_CloseClick(TObject*) { SetModalResult(mrCancel); }

void Tfrm_SetDTMMNew::TimerTimer(TObject*) { ApplyCountdown(false); }

void Tfrm_SetDTMMNew::pnl_TitileMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  // The form has no border or system title bar, so the move is handed to the window manager. The
  // mouse capture taken by the press must be released first, or the system's move loop would not
  // get the mouse.
  ReleaseCapture();
  SendMessage(Handle(), WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
}

bool LogCert() {
  try {
    const IntfPtr<ICAManager> manager = GetCAManager();
    // An empty token does not count, so the dialog still appears before the first successful
    // check.
    if (manager->UsesAccessToken() && !manager->GetAccessToken().isEmpty()) return true;
    // The deleter frees the form through FreeObject, on a normal return as well as on an
    // exception.
    std::unique_ptr<Tfrm_SetDTMMNew, void (*)(Tfrm_SetDTMMNew*)> dialog(
        CreateForm<Tfrm_SetDTMMNew>(UIApplication().Owner()), [](Tfrm_SetDTMMNew* form) { FreeObject(form); });
    return dialog->ShowModal() == mrOk;
  } catch (...) {
    OutputDebugString(QStringLiteral("[LogCert]") + ExceptionMessage(std::current_exception()));
    // To the caller an exception looks the same as a cancelled dialog; the reason goes only to the
    // debug output.
    return false;
  }
}
