#pragma once

// The host's main frame: the title bar of the client, the navigation menu
// on the left, the container the business views are embedded in, and the
// status line. Modules reach it by its class name; it runs routines on the
// user-interface thread for threads that ask by message 1366. It registers
// with the host's module library, which shows the modules' pages in it.

#include "HostMenu.h"
#include "HostNavigator.h"
#include "ViewContainer.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"

#include <QHash>

// Run a routine on the user-interface thread: wParam the routine, lParam its
// data; the message's result is the routine's.
inline constexpr UINT HM_RUNONUITHREAD = 1366;
using TUIThreadRoutine = intptr_t (*)(void* data);

// The view-centre export of the view libraries: the host's argument, a view
// code ("09-01-00-00") and a parameter text; the new view's window handle, or -1.
using TInternalViewCenterProc = intptr_t (*)(int32_t hostArgument, const QString& functionCode, const QString& params);

// A function code's view, created by the library of its business: the view's window, or 0.
using TViewCenter = std::function<HWND(const QString& viewCode, const QString& params)>;

// The notices of the modules (copy-data kinds) the frame reacts to.
inline constexpr uintptr_t HN_FORMDESTROYED = 1302;  // "code|identity": forget the page
inline constexpr uintptr_t HN_PAGESTATE = 1329;      // "max": the page fills the window; "reset": back
// Told before the client opens its settings or switches company; it changes nothing in the frame.
inline constexpr uintptr_t HN_BEFORESETTINGS = 1316;

// Asked by the client before it switches company: the frame closes the open
// function view and answers 0, or 999 when the view stays open.
inline constexpr UINT HM_BEFORESWITCH = 1330;
inline constexpr LRESULT HM_REFUSESWITCH = 999;

// The host function of the system settings; its parameter text names the
// window's caption ("FunTitle") and the codes left out ("NoVisibleMenus").
inline constexpr char16_t kSystemSettingsCode[] = u"01010-01-09";

// A client's export of the channel shape called with a text in a buffer of
// its own: false when the client has no such export; the text as the
// client left it.
using TChannelCall = std::function<bool(const QString& exportName, QString& text)>;

// The value of a key in a ";"-separated parameter text, its escapes undone.
QString ParamTextValue(const QString& text, const QString& key);

// The host program's navigation style export: the entry's pictures from a
// parameter text (NormalIcoImg, FocusIcoImg, SelectedIcoImg: files under the
// installation's Images/). False for an entry the navigator does not have.
extern "C" __attribute__((visibility("default"))) bool SetCustomNavMenuStyle(const char* key, const char* style);

class Tfrm_MainFrame : public TForm {
 public:
  explicit Tfrm_MainFrame(TComponent* owner);
  ~Tfrm_MainFrame() override;
  void AfterConstruction() override;

  // A module's page, shown in the view container in place of the home page.
  void ShowModuleForm(TCustomForm* form);
  // Closes the module pages shown but one (nullptr: all).
  void CloseModuleForms(TCustomForm* keep);
  const QList<TCustomForm*>& ModuleForms() const { return FModuleForms; }
  // Whether a page asked to fill the window (notice 1329 "max").
  bool PageMaximized() const { return FPageMaximized; }

  THostMenu& Menu() { return FMenu; }
  // After the menu's entries changed (SetMenuVisible of the platform manager).
  void MenuChanged();
  void SetViewCenter(TViewCenter center) { FViewCenter = std::move(center); }
  // Runs the function of a menu code: opens its view in the container in
  // place of every view shown before. False when nothing opened.
  bool RunFunction(const QString& functionCode, const QString& params = {});
  // Runs a function for a view that asked: its view opens in front of the
  // one shown, which comes back when it closes. A refusal is not shown: its
  // text ("【%s】暂不可用。") is handed back.
  bool RunFunctionFromView(const QString& functionCode, const QString& params, QString& refusal);
  // Selects a function's entry in the navigation.
  void SelectFunction(const QString& functionCode);
  // Whether the menu holds a visible entry of exactly that function code.
  bool HasFunction(const QString& functionCode) const;
  // Opens the pairing-key dialog of the current company (menu "外部程序接入…").
  std::function<void()> OnGatewayAccess;
  // Opens the system-settings window with the function's parameter text.
  std::function<void(const QString& params)> OnSystemSettings;
  // How the frame reaches the client's channel exports.
  void SetChannelCall(TChannelCall call) { FChannelCall = std::move(call); }
  const TChannelCall& ChannelCall() const { return FChannelCall; }
  // Asks each channel's visibility export and shows the entry exactly when
  // the answer is "ChannelCanVisible=1"; run before the frame shows.
  void RefreshChannels();
  void SetStatus(const QString& text);
  void SetCompany(const QString& text);

  // A view of the host itself (the person collection) for a function code:
  // made on first use by make, then shown again as a module page.
  using THostView = std::function<TCustomForm*(Tfrm_MainFrame* frame)>;
  void AddHostView(const QString& functionCode, THostView make);
  TCustomForm* HostView(const QString& functionCode) const { return FHostForms.value(functionCode.toUpper()); }
  // A function of the host without a view of its own (the message centre's
  // refresh): run with the parameter text; false with the refusal to tell.
  using THostFunction = std::function<bool(const QString& params, QString& refusal)>;
  void AddHostFunction(const QString& functionCode, THostFunction run);

  THostViewContainer* Container() const { return FContainer; }
  THostNavigator* Navigator() const { return FNavigator; }
  TLabel* StatusLabel() const { return FStatus; }

  // What the frame tells the user (a function that is not there); the status line when not set.
  std::function<void(const QString& text)> OnInformation;
  // Copy-data notices of the modules (kind, text).
  std::function<void(uintptr_t kind, const QByteArray& text)> OnNotice;

 protected:
  void WndProc(TMessage& message) override;
  void DoShow() override;

 private:
  LRESULT BeforeSwitch();
  void Inform(const QString& text);
  // Opens a function's view in the container; the refusal's text when it cannot.
  bool OpenFunction(const QString& functionCode, const QString& params, bool inFront, QString& refusal);
  void ViewClosed(HWND back);
  void ShowHome(bool show);
  void HandleNotice(uintptr_t kind, const QByteArray& text);
  void LayModuleForms();

  THostMenu FMenu;
  TViewCenter FViewCenter;
  TChannelCall FChannelCall;
  TPanel* FTitleBar = nullptr;
  TLabel* FCompany = nullptr;
  THostNavigator* FNavigator = nullptr;
  THostViewContainer* FContainer = nullptr;
  TPanel* FHome = nullptr;
  TLabel* FStatus = nullptr;
  TPanel* FStatusBar = nullptr;
  QList<TCustomForm*> FModuleForms;
  bool FPageMaximized = false;
  QHash<QString, THostView> FHostViews;
  QHash<QString, TCustomForm*> FHostForms;
  QHash<QString, THostFunction> FHostFunctions;
};
