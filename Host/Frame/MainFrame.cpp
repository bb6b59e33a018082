/*
 * Builds the main window and decides what its container shows: the home page, a module's page or a
 * view window made by a library. Menu clicks and requests from views both end in OpenFunction,
 * which tries host functions, host pages, the fixed codes, channels and library views in that
 * order. Module pages are kept in FModuleForms and leave that list when their destroy notice
 * arrives as copy-data in WndProc. Set the callbacks (view centre, channel call) before use, since
 * an empty one makes its functions fail; RefreshChannels then hides channel entries. One frame at
 * a time is the registered one, held in gFrame.
 */
#include "MainFrame.h"

#include "MessageBoxForm.h"

#include "Host/Caddow/CaddowHost.h"

#include "Platform/UI/WinUser.h"

#include <QDir>

namespace {

constexpr TColor kTitleColor = 0xDB7435;
constexpr TColor kStatusColor = 0xF2EFED;

// The owner and the parent are separate arguments because all controls here belong to the frame,
// while many sit inside a panel.
template <class C>
C* Make(TComponent* owner, TWinControl* parent, const QString& name) {
  auto* c = new C(owner);
  c->SetName(name);
  c->SetParent(parent);
  return c;
}

// The frame the navigation style export works on.
Tfrm_MainFrame* gFrame = nullptr;

// A picture of a style: a file under the sub-application's "Images/", or a
// path from the sub-application's folder that starts with it.
QString StylePicture(const QString& folder, QString file) {
  if (file.isEmpty()) return {};
  file.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (file.startsWith(QLatin1Char('/'))) file.remove(0, 1);
  // With the folder "D:/app/", both "nav\a.png" and "/Images/nav/a.png" end up under
  // "D:/app/Images/nav/". The second already names the folder, so it must not be added twice.
  if (file.startsWith(QLatin1String("Images/"), Qt::CaseInsensitive)) return QDir(folder).filePath(file);
  return QDir(folder + QStringLiteral("Images")).filePath(file);
}

}  // namespace

// Splitting comes before the escapes are undone, so an escaped separator can't break a value
// apart: "a=x&lim%y;b=1" gives "x;y" for "a". The first matching key wins, and a missing key gives
// an empty string, just as an empty value does.
QString ParamTextValue(const QString& text, const QString& key) {
  for (const QString& pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    // A pair without "=" or with nothing before it is skipped. The key is trimmed and compared
    // without case, but the value keeps its spaces and any further "=".
    if (eq > 0 && pair.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
      return pair.mid(eq + 1)
          .replace(QStringLiteral("&lim%"), QStringLiteral(";"))
          .replace(QStringLiteral("&eq%"), QStringLiteral("="));
  }
  return {};
}

bool SetCustomNavMenuStyle(const char* key, const char* style) {
  // Before a frame has finished construction, or after it is gone, gFrame is null and the export
  // answers false.
  THostMenuItem* item = gFrame && key ? gFrame->Menu().Find(QString::fromLocal8Bit(key)) : nullptr;
  if (!item) return false;
  QString folder;
  GetSubAppPath(THostMenu::SubAppCode(), folder);
  const QString text = QString::fromLocal8Bit(style ? style : "");
  const auto picture = [&](const char* name) {
    return StylePicture(folder, ParamTextValue(text, QString::fromLatin1(name)));
  };
  // All three pictures are assigned on each call, so a name left out of the style text clears that
  // picture.
  item->NormalIcon = picture("NormalIcoImg");
  item->FocusIcon = picture("FocusIcoImg");
  item->SelectedIcon = picture("SelectedIcoImg");
  gFrame->MenuChanged();
  return true;
}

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
  // Anchoring to the right keeps the label at its distance from the edge when the window is
  // resized; SetCompany only places it for the current width.
  FCompany->SetAnchors(TAnchors(akTop) | akRight);
  SetCompany(QStringLiteral("扣缴义务人：未登录"));

  auto* statusBar = FStatusBar = Make<TPanel>(this, this, QStringLiteral("pnlStatus"));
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
  FContainer->OnViewClosed = [this](HWND, int, HWND back) { ViewClosed(back); };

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

Tfrm_MainFrame::~Tfrm_MainFrame() {
  // A frame that is not the registered one must leave the registration alone, or it would cut off
  // the frame that is in use.
  if (gFrame != this) return;
  gFrame = nullptr;
  CaddowRegisterFrame(nullptr);
}

void Tfrm_MainFrame::AfterConstruction() {
  TForm::AfterConstruction();
  // Registration waits until construction is complete, because it hands out the window handles of
  // the frame and its container. The callbacks capture this frame, so the destructor has to
  // withdraw them.
  gFrame = this;
  TCaddowFrame calls;
  calls.Frame = Handle();
  calls.Container = FContainer->Handle();
  calls.ShowModuleForm = [this](TCustomForm* form) { ShowModuleForm(form); };
  calls.CloseModuleForms = [this](TCustomForm* keep) { CloseModuleForms(keep); };
  calls.ShowCompany = [this](const QString& code) { SetCompany(QStringLiteral("扣缴义务人：%1").arg(code)); };
  calls.Inform = [](const QString& text) { ShowMessageBox(mkInformation, text); };
  calls.Confirm = [](const QString& question) { return ShowMessageBox(mkConfirmation, question) == mrYes; };
  CaddowRegisterFrame(&calls);
}

void Tfrm_MainFrame::ShowModuleForm(TCustomForm* form) {
  if (!form) return;
  // The library view shown so far is closed first and the home page hidden, so neither shares the
  // container with the page.
  FContainer->CloseCurrent();
  ShowHome(false);
  // A host page comes through here each time it is shown again, so it is added only when it is not
  // yet listed.
  if (!FModuleForms.contains(form)) FModuleForms.append(form);
  form->SetBorderStyle(bsNone);
  form->SetParentWindow(FContainer->Handle());
  form->SetBounds(0, 0, FContainer->ClientWidth(), FContainer->ClientHeight());
  form->Show();
}

void Tfrm_MainFrame::CloseModuleForms(TCustomForm* keep) {
  // A page that closes sends its notice 1302, which takes it off the list.
  for (TCustomForm* form : QList<TCustomForm*>(FModuleForms))
    if (form != keep && FModuleForms.contains(form)) form->Close();
}

// Pages are not aligned by the container, so their bounds have to be set again whenever its client
// area changes.
void Tfrm_MainFrame::LayModuleForms() {
  for (TCustomForm* form : FModuleForms) form->SetBounds(0, 0, FContainer->ClientWidth(), FContainer->ClientHeight());
}

void Tfrm_MainFrame::HandleNotice(uintptr_t kind, const QByteArray& text) {
  if (kind == HN_PAGESTATE && (text == "max" || text == "reset")) {
    // With the bars hidden, the container, aligned to the client area, takes their space; the
    // pages are then laid out to the new size.
    FPageMaximized = text == "max";
    FTitleBar->SetVisible(!FPageMaximized);
    FNavigator->SetVisible(!FPageMaximized);
    FStatusBar->SetVisible(!FPageMaximized);
    LayModuleForms();
  } else if (kind == HN_FORMDESTROYED) {
    // The identity is the form's address in decimal: "code|12345" gives "12345", and a text
    // without a bar is used whole. Only the numbers are compared, as the form may already be
    // destroyed.
    const QByteArray identity = text.mid(text.lastIndexOf('|') + 1);
    FModuleForms.removeIf(
        [&](TCustomForm* form) { return QByteArray::number(reinterpret_cast<quintptr>(form)) == identity; });
    // The home page returns only when the last module page is gone and no library view is open.
    if (FModuleForms.isEmpty() && !FContainer->CurrentView()) ShowHome(true);
  }
}

void Tfrm_MainFrame::SetStatus(const QString& text) { FStatus->SetCaption(text); }

void Tfrm_MainFrame::SetCompany(const QString& text) {
  FCompany->SetCaption(text);
  // The width is read after the caption is set, so the right edge lands 20 pixels inside the title
  // bar whatever the length of the text.
  FCompany->SetBounds(FTitleBar->Width() - FCompany->Width() - 20, (56 - FCompany->Height()) / 2, FCompany->Width(),
                      FCompany->Height());
}

void Tfrm_MainFrame::MenuChanged() { FNavigator->MenuChanged(); }

void Tfrm_MainFrame::Inform(const QString& text) {
  SetStatus(text);
  if (OnInformation) OnInformation(text);
}

void Tfrm_MainFrame::ShowHome(bool show) { FHome->SetVisible(show); }

void Tfrm_MainFrame::AddHostView(const QString& functionCode, THostView make) {
  // Keys are stored in upper case and looked up the same way, so codes match without case. Adding
  // a code again replaces the earlier entry.
  FHostViews.insert(functionCode.toUpper(), std::move(make));
}

void Tfrm_MainFrame::AddHostFunction(const QString& functionCode, THostFunction run) {
  FHostFunctions.insert(functionCode.toUpper(), std::move(run));
}

bool Tfrm_MainFrame::RunFunction(const QString& functionCode, const QString& params) {
  QString refusal;
  if (OpenFunction(functionCode, params, false, refusal)) return true;
  // An empty refusal means there is nothing to tell: going to the home page also returns false,
  // but is not reported.
  if (!refusal.isEmpty()) Inform(refusal);
  return false;
}

bool Tfrm_MainFrame::RunFunctionFromView(const QString& functionCode, const QString& params, QString& refusal) {
  return OpenFunction(functionCode, params, true, refusal);
}

bool Tfrm_MainFrame::OpenFunction(const QString& functionCode, const QString& params, bool inFront, QString& refusal) {
  if (const auto run = FHostFunctions.constFind(functionCode.toUpper()); run != FHostFunctions.constEnd()) {
    // Copied: the function may add others.
    const THostFunction function = run.value();
    return function(params, refusal);
  }
  const THostMenuItem* item = FMenu.Find(functionCode);
  const QString caption = item ? item->Caption : functionCode;
  // Host pages are hidden rather than closed, so the same form can be shown again later with its
  // state.
  for (TCustomForm* form : std::as_const(FHostForms)) form->Hide();
  if (const auto host = FHostViews.constFind(functionCode.toUpper()); host != FHostViews.constEnd()) {
    TCustomForm*& form = FHostForms[functionCode.toUpper()];
    // A null result stays in the table as null, so the next request calls the maker again.
    if (!form) form = host.value()(this);
    if (!form) return false;
    ShowModuleForm(form);
    FNavigator->SetSelectedCode(functionCode);
    SetStatus(caption);
    return true;
  }
  const QString viewCode = THostMenu::ViewCodeOf(functionCode);
  if (functionCode.compare(THostMenu::SubAppCode() + QLatin1String("100-02-01-00-00"), Qt::CaseInsensitive) == 0) {
    // The host's own dialog: the pairing key of payroll programs.
    if (OnGatewayAccess) OnGatewayAccess();
    return true;
  }
  if (functionCode == QString::fromUtf16(kSystemSettingsCode)) {
    if (!OnSystemSettings) return false;
    OnSystemSettings(params);
    return true;
  }
  // The channel gets an empty text, and what it writes back is dropped; only whether the call
  // could be made is returned.
  if (item && !item->ClickExport.isEmpty()) {
    // A channel: the client's export does what the entry is for.
    QString text;
    return FChannelCall && FChannelCall(item->ClickExport, text);
  }
  // The refusal is prepared here for the failing paths below, and cleared where the function opens
  // or the home page takes its place.
  refusal = QStringLiteral("【%1】暂不可用。").arg(caption);
  if (viewCode.isEmpty()) {
    // A request from a view must not close that view, so it gets the refusal; the same code from
    // the menu goes to the home page.
    if (inFront) return false;
    // The home page and functions without a view of a module.
    refusal.clear();
    FContainer->CloseCurrent();
    ShowHome(true);
    SetStatus(caption);
    return false;
  }
  CaddowSetCurrentFunction(functionCode);
  const HWND view = FViewCenter ? FViewCenter(viewCode, params) : 0;
  // A missing view centre, library or export arrives here as 0, which is no window either. Nothing
  // has been closed yet, so the library view shown before stays open.
  if (!IsWindow(view)) return false;
  refusal.clear();
  ShowHome(false);
  FNavigator->SetSelectedCode(functionCode);
  // Push keeps the current view behind the new one, and ViewClosed brings its entry back later;
  // Embed takes the place of what was open.
  if (inFront)
    FContainer->Push(view, functionCode);
  else
    FContainer->Embed(view, functionCode);
  SetStatus(caption);
  return true;
}

void Tfrm_MainFrame::ViewClosed(HWND back) {
  if (back) {
    // The view behind the one that closed is shown again, with its entry.
    const QString code = FContainer->CurrentTag();
    FNavigator->SetSelectedCode(code);
    if (!code.isEmpty()) CaddowSetCurrentFunction(code);
    const THostMenuItem* item = FMenu.Find(code);
    SetStatus(item ? item->Caption : QStringLiteral("就绪"));
    return;
  }
  FNavigator->SetSelectedCode(QString());
  ShowHome(true);
  SetStatus(QStringLiteral("就绪"));
}

void Tfrm_MainFrame::SelectFunction(const QString& functionCode) {
  // A code the menu doesn't know leaves the present selection as it is.
  if (FMenu.Find(functionCode)) FNavigator->SetSelectedCode(functionCode);
}

bool Tfrm_MainFrame::HasFunction(const QString& functionCode) const {
  for (const THostMenuItem& item : FMenu.Items())
    if (item.Visible && item.Code == functionCode) return true;
  return false;
}

// An entry is visible only if its export exists and answers "ChannelCanVisible=1"; a "0", an empty
// answer or a missing channel call hides it. The navigator is told once at the end, and only if
// something changed.
void Tfrm_MainFrame::RefreshChannels() {
  bool changed = false;
  // The client may restyle an entry while it answers: the entries are looked up afresh.
  const QList<THostMenuItem> items = FMenu.Items();
  for (const THostMenuItem& item : items) {
    if (item.VisibleExport.isEmpty()) continue;
    QString answer;
    const bool visible = FChannelCall && FChannelCall(item.VisibleExport, answer) &&
                         ParamTextValue(answer, QStringLiteral("ChannelCanVisible")) == QLatin1String("1");
    if (THostMenuItem* entry = FMenu.Find(item.Code); entry && entry->Visible != visible) {
      entry->Visible = visible;
      changed = true;
    }
  }
  if (changed) MenuChanged();
}

// The entries are settled before the base class shows the form, so hidden channels don't appear
// first.
void Tfrm_MainFrame::DoShow() {
  RefreshChannels();
  TForm::DoShow();
}

LRESULT Tfrm_MainFrame::BeforeSwitch() {
  const HWND view = FContainer->CurrentView();
  if (!view) return 0;
  FContainer->CloseCurrent();
  // Success is judged by the window itself: if it still exists and is visible after the close
  // request, the switch is refused with 999. With no view open, the answer is 0 straight away.
  if (IsWindow(view) && IsWindowVisible(view)) {
    // The view would not close (unsaved work it asked about): it stays.
    FContainer->Embed(view, FNavigator->SelectedCode());
    return HM_REFUSESWITCH;
  }
  ShowHome(true);
  FNavigator->SetSelectedCode(QString());
  return 0;
}

void Tfrm_MainFrame::WndProc(TMessage& message) {
  switch (message.Msg) {
    case HM_BEFORESWITCH:
      message.Result = BeforeSwitch();
      return;
    case HM_RUNONUITHREAD: {
      const auto routine = reinterpret_cast<TUIThreadRoutine>(message.WParam);
      message.Result = -1;
      if (!routine) return;
      // The routine runs inside message dispatch, so an exception must not leave this handler. A
      // null routine and a thrown exception both answer -1.
      try {
        message.Result = routine(reinterpret_cast<void*>(message.LParam));
      } catch (...) {
        message.Result = -1;  // the routine's failure stays on this side
      }
      return;
    }
    case WM_COPYDATA: {
      const auto* data = FromLParam<const COPYDATASTRUCT>(message.LParam);
      if (data) {
        const auto* bytes = static_cast<const char*>(data->lpData);
        // The sender counts the closing zero: "max" arrives with 4 bytes and gives a length of 3.
        // Zero bytes stay at length 0.
        const int length = data->cbData > 0 ? static_cast<int>(data->cbData) - 1 : 0;  // without the closing zero
        // The bytes are copied because copy-data memory is valid only while the message is
        // handled.
        const QByteArray text = bytes ? QByteArray(bytes, std::max(0, length)) : QByteArray();
        // The frame updates its own state first, so OnNotice already sees the new page list and
        // maximized state.
        HandleNotice(data->dwData, text);
        if (OnNotice) OnNotice(data->dwData, text);
      }
      message.Result = 1;
      return;
    }
    case WM_SIZE:
      // The base class handles the new size first; the pages then take their bounds from the
      // container.
      TForm::WndProc(message);
      LayModuleForms();
      return;
    default:
      TForm::WndProc(message);
  }
}
