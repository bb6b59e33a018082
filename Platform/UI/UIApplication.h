#pragma once

// The application's forms side and the screen: the main form, the main
// loop and its end, the handling of exceptions that reach the loop, the
// list of forms, and the screen's size and work area.

#include "Classes.h"
#include "Messages.h"
#include "Platform/PlatformExport.h"
#include "Types.h"

#include <QList>

#include <exception>
#include <memory>

class TControl;
class TCustomForm;
class THintWindow;
class TTimer;

// The application's hint window class: makes a hint window (a THintWindow
// or a descendant) for the owner given. Classes compare by their maker.
using THintWindowClass = THintWindow* (*)(TComponent* owner);
// The class library's own hint window class.
PLATFORM_API THintWindow* CreateStandardHintWindow(TComponent* owner);

// What a hint about to show says and where (CM_HINTSHOW's lParam); the
// control may change the text and place, or answer non-zero to show none.
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint CursorPos;
  TPoint HintPos;
  QString HintStr;
  int HideTimeout = 0;
};

using TExceptionEvent = std::function<void(TObject* sender, const QString& message)>;
// The application's message hook: sees each mouse message before the window
// it is for (the window's handle, the message, its parameters, the pointer's
// screen position); setting handled keeps it from the window.
struct TAppMessage {
  HWND Window = 0;
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  TPoint ScreenPos;
};
using TAppMessageEvent = std::function<void(TAppMessage& message, bool& handled)>;

class PLATFORM_API TUIApplication {
 public:
  TUIApplication();
  ~TUIApplication();

  // The owner of the forms the modules create for the application; its
  // components go when DestroyComponents is called (before the modules unload).
  TComponent* Owner();
  void DestroyComponents();

  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* form) { FMainForm = form; }
  // The application's own window handle (the owner of the modules' forms).
  HWND Handle() const;

  // Runs the main loop until Terminate; returns at once when it was already terminated.
  void Run();
  void Terminate();
  // Ends the main loop with the code the program is to exit with.
  void Terminate(int exitCode) {
    FExitCode = exitCode;
    Terminate();
  }
  int ExitCode() const { return FExitCode; }
  bool Terminated() const { return FTerminated; }
  // Lets a later Run start afresh (tests run many forms in one process).
  void ResetTerminated() { FTerminated = false; }
  void ProcessMessages();
  void HandleMessage();

  // An exception that reached a message handler: OnException when set, else the error output.
  void HandleException(TObject* sender, std::exception_ptr error);
  TExceptionEvent OnException;
  TAppMessageEvent OnMessage;

  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& title) { FTitle = title; }
  bool ShowHint() const { return FShowHint; }
  // Off frees the hint window; on makes one of the hint window class.
  void SetShowHint(bool on);
  // The class the next hint window is made of; null gives the standard one back.
  THintWindowClass HintWindowClass() const { return FHintWindowClass; }
  void SetHintWindowClass(THintWindowClass windowClass);
  // The hint window while hints are on (made when first needed), else null.
  THintWindow* HintWindow() const { return FHintWindow; }
  // How long the pointer rests on a control before its hint shows, and how long the hint stays.
  int HintPause() const { return FHintPause; }
  void SetHintPause(int ms) { FHintPause = ms; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int ms) { FHintHidePause = ms; }
  // The pointer rests over the control at a screen point: shows its hint in
  // the hint window when the application and the control show hints and the
  // control, asked with CM_HINTSHOW, lets it; hides the hint shown otherwise.
  void ActivateHint(TControl* control, const TPoint& cursorPos);
  void CancelHint();

  // For the controls: the pointer moved over a control (the rest begins
  // anew, and after HintPause the control is told that the pointer rests),
  // left it, or a button went down; a control going away is forgotten.
  void HintMouseMove(TControl* control, const TPoint& screenPos);
  void HintMouseLeave(TControl* control);
  void ControlGoing(TControl* control);

 private:
  std::unique_ptr<TComponent> FOwner;
  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
  int FExitCode = 0;
  QString FTitle;
  bool FShowHint = true;
  int FHintPause = 500;
  int FHintHidePause = 2500;
  THintWindowClass FHintWindowClass = CreateStandardHintWindow;
  THintWindow* FHintWindow = nullptr;
  // The control the pointer is over, where it rests, and the control whose hint shows.
  TControl* FHintControl = nullptr;
  TPoint FHintCursor;
  TControl* FShownFor = nullptr;
  std::unique_ptr<TTimer> FRestTimer;
  std::unique_ptr<TTimer> FHideTimer;
};

PLATFORM_API TUIApplication& UIApplication();

class PLATFORM_API TScreen {
 public:
  int Width() const;
  int Height() const;
  // The primary screen without the task bar.
  TRect WorkAreaRect() const;
  int PixelsPerInch() const { return 96; }
  // Bits per pixel of the primary screen; 32 when there is no screen to ask yet.
  int ColorDepth() const;
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int index) const { return FForms.value(index, nullptr); }
  // The form whose window is active, or null.
  TCustomForm* ActiveForm() const;

  void AddForm(TCustomForm* form) { FForms.append(form); }
  void RemoveForm(TCustomForm* form) { FForms.removeAll(form); }

 private:
  QList<TCustomForm*> FForms;
};

PLATFORM_API TScreen& Screen();

// Tests only: the work area the layer answers (TScreen::WorkAreaRect,
// GetWorkArea) in place of the screen's, as a desktop with panels on any
// edge would give it; an empty rectangle gives the screen's back.
PLATFORM_API void SetWorkAreaOverride(const TRect& area);
