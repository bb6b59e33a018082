#include "MainFrame.h"

#include "Platform/UI/WinUser.h"

namespace {

constexpr TColor kTitleColor = 0xDB7435;
constexpr TColor kStatusColor = 0xF2EFED;

template <class C>
C* Make(TComponent* owner, TWinControl* parent, const QString& name) {
  auto* c = new C(owner);
  c->SetName(name);
  c->SetParent(parent);
  return c;
}

}  // namespace

Tfrm_MainFrame::Tfrm_MainFrame(TComponent* owner) : TForm(owner), FMenu(THostMenu::Default()) {
  SetCaption(QStringLiteral("Brevik 扣缴客户端"));
  SetBounds(0, 0, 1180, 740);
  SetPosition(poScreenCenter);
  SetColor(clWhite);
  SetHouseFont(Font(), -14, 0x333333);

  FTitleBar = Make<TPanel>(this, this, QStringLiteral("pnlTitle"));
  FTitleBar->SetHeight(56);
  FTitleBar->SetAlign(alTop);
  FTitleBar->SetBevelOuter(bvNone);
  FTitleBar->SetColor(kTitleColor);
  auto* title = Make<TLabel>(this, FTitleBar, QStringLiteral("lblTitle"));
  SetHouseFont(title->Font(), -22, clWhite, fsBold);
  title->SetTransparent(true);
  title->SetCaption(QStringLiteral("Brevik 个人所得税扣缴客户端"));
  title->SetLeft(20);
  title->SetTop((56 - title->Height()) / 2);
  FCompany = Make<TLabel>(this, FTitleBar, QStringLiteral("lblCompany"));
  SetHouseFont(FCompany->Font(), -14, clWhite);
  FCompany->SetTransparent(true);
  FCompany->SetAlignment(taRightJustify);
  FCompany->SetAnchors(TAnchors(akTop) | akRight);
  SetCompany(QStringLiteral("扣缴义务人：未登录"));

  auto* statusBar = Make<TPanel>(this, this, QStringLiteral("pnlStatus"));
  statusBar->SetHeight(28);
  statusBar->SetAlign(alBottom);
  statusBar->SetBevelOuter(bvNone);
  statusBar->SetColor(kStatusColor);
  FStatus = Make<TLabel>(this, statusBar, QStringLiteral("lblStatus"));
  SetHouseFont(FStatus->Font(), -12, 0x666666);
  FStatus->SetTransparent(true);
  FStatus->SetLeft(12);
  FStatus->SetTop(6);
  SetStatus(QStringLiteral("就绪"));

  FNavigator = Make<THostNavigator>(this, this, QStringLiteral("navMenu"));
  FNavigator->SetWidth(232);
  FNavigator->SetAlign(alLeft);
  FNavigator->SetMenu(&FMenu);
  FNavigator->OnItemClick = [this](const QString& code) { RunFunction(code); };

  FContainer = Make<THostViewContainer>(this, this, QStringLiteral("pnlContainer"));
  FContainer->SetAlign(alClient);
  FContainer->OnViewClosed = [this](HWND, int) {
    FNavigator->SetSelectedCode(QString());
    ShowHome(true);
    SetStatus(QStringLiteral("就绪"));
  };

  FHome = Make<TPanel>(this, FContainer, QStringLiteral("pnlHome"));
  FHome->SetAlign(alClient);
  FHome->SetBevelOuter(bvNone);
  FHome->SetColor(clWhite);
  auto* welcome = Make<TLabel>(this, FHome, QStringLiteral("lblWelcome"));
  SetHouseFont(welcome->Font(), -26, 0x333333);
  welcome->SetTransparent(true);
  welcome->SetCaption(QStringLiteral("欢迎使用扣缴客户端"));
  welcome->SetLeft(60);
  welcome->SetTop(60);
  auto* hint = Make<TLabel>(this, FHome, QStringLiteral("lblHint"));
  SetHouseFont(hint->Font(), -14, 0x8C8C8C);
  hint->SetTransparent(true);
  hint->SetCaption(QStringLiteral("请从左侧菜单选择要办理的业务：综合所得预扣预缴、非居民所得申报、减免事项。"));
  hint->SetLeft(62);
  hint->SetTop(welcome->Top() + welcome->Height() + 16);
}

void Tfrm_MainFrame::SetStatus(const QString& text) { FStatus->SetCaption(text); }

void Tfrm_MainFrame::SetCompany(const QString& text) {
  FCompany->SetCaption(text);
  FCompany->SetBounds(FTitleBar->Width() - FCompany->Width() - 20, (56 - FCompany->Height()) / 2, FCompany->Width(),
                      FCompany->Height());
}

void Tfrm_MainFrame::MenuChanged() { FNavigator->MenuChanged(); }

void Tfrm_MainFrame::Inform(const QString& text) {
  SetStatus(text);
  if (OnInformation) OnInformation(text);
}

void Tfrm_MainFrame::ShowHome(bool show) { FHome->SetVisible(show); }

bool Tfrm_MainFrame::RunFunction(const QString& functionCode, const QString& params) {
  const THostMenuItem* item = FMenu.Find(functionCode);
  const QString caption = item ? item->Caption : functionCode;
  const QString viewCode = THostMenu::ViewCodeOf(functionCode);
  if (viewCode.isEmpty()) {
    // The home page and functions without a view of a module.
    FContainer->CloseCurrent();
    ShowHome(true);
    SetStatus(caption);
    return false;
  }
  const HWND view = FViewCenter ? FViewCenter(viewCode, params) : 0;
  if (!IsWindow(view)) {
    Inform(QStringLiteral("【%1】暂不可用。").arg(caption));
    return false;
  }
  ShowHome(false);
  FNavigator->SetSelectedCode(functionCode);
  FContainer->Embed(view);
  SetStatus(caption);
  return true;
}

void Tfrm_MainFrame::WndProc(TMessage& message) {
  switch (message.Msg) {
    case HM_RUNONUITHREAD: {
      const auto routine = reinterpret_cast<TUIThreadRoutine>(message.WParam);
      message.Result = -1;
      if (!routine) return;
      try {
        message.Result = routine(reinterpret_cast<void*>(message.LParam));
      } catch (...) {
        message.Result = -1;  // the routine's failure stays on this side
      }
      return;
    }
    case WM_COPYDATA: {
      const auto* data = FromLParam<const COPYDATASTRUCT>(message.LParam);
      if (data && OnNotice) {
        const auto* bytes = static_cast<const char*>(data->lpData);
        const int length = data->cbData > 0 ? static_cast<int>(data->cbData) - 1 : 0;  // without the closing zero
        OnNotice(data->dwData, bytes ? QByteArray(bytes, std::max(0, length)) : QByteArray());
      }
      message.Result = 1;
      return;
    }
    default:
      TForm::WndProc(message);
  }
}
