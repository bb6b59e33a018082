// The application's hints: the hint window of the application's hint window
// class, made while hints are on and freed when they go off; the rest of the
// pointer on a control (HintPause), after which the control is told
// (WM_MOUSEHOVER) and its hint, if it lets one show, appears in the hint
// window below the pointer until HintHidePause has passed, the pointer
// leaves the control or a button goes down.

#include "UIApplication.h"

#include "Control.h"
#include "HintWindow.h"
#include "Regions.h"
#include "Timer.h"
#include "WinControl.h"
#include "WindowHandles.h"

#include <QCoreApplication>

namespace {

// The hint shows below the pointer, clear of the arrow cursor.
constexpr int kCursorHeight = 20;

}  // namespace

THintWindow* CreateStandardHintWindow(TComponent* owner) { return new THintWindow(owner); }

TUIApplication::TUIApplication() {
  // The window handles and regions that the hint window and the timers use are made first, so that
  // they are still there when the application object goes at the end of the process.
  (void)AllWindowHandles();
  ForgetWindowRegion(0);
}

TUIApplication::~TUIApplication() {
  // The application's own forms go after this (with FOwner): they find nothing of the hint to clear.
  FHintControl = nullptr;
  FShownFor = nullptr;
  FRestTimer.reset();
  FHideTimer.reset();
  FreeObject(std::exchange(FHintWindow, nullptr));
}

void TUIApplication::SetShowHint(bool on) {
  if (on == FShowHint) return;
  FShowHint = on;
  if (!on) {
    CancelHint();
    FreeObject(std::exchange(FHintWindow, nullptr));
  } else if (!FHintWindow) {
    FHintWindow = FHintWindowClass(nullptr);
  }
}

void TUIApplication::SetHintWindowClass(THintWindowClass windowClass) {
  FHintWindowClass = windowClass ? windowClass : CreateStandardHintWindow;
}

void TUIApplication::CancelHint() {
  if (FRestTimer) FRestTimer->SetEnabled(false);
  if (FHideTimer) FHideTimer->SetEnabled(false);
  if (FHintWindow && FShownFor) FHintWindow->ReleaseHandle();
  FShownFor = nullptr;
}

void TUIApplication::ActivateHint(TControl* control, const TPoint& cursorPos) {
  bool show = FShowHint && control->ShowHint();
  for (const TControl* p = control; p && p->ParentShowHint() && p->Parent(); p = p->Parent())
    show = FShowHint && p->Parent()->ShowHint();
  THintInfo info{.HintControl = control,
                 .CursorPos = cursorPos,
                 .HintPos = {cursorPos.X, cursorPos.Y + kCursorHeight},
                 .HintStr = control->Hint(),
                 .HideTimeout = FHintHidePause};
  if (show && !info.HintStr.isEmpty()) show = control->Perform(CM_HINTSHOW, 0, ToLParam(&info)) == 0;
  if (!show || info.HintStr.isEmpty()) {
    CancelHint();
    return;
  }
  if (!FHintWindow) FHintWindow = FHintWindowClass(nullptr);
  TRect r = FHintWindow->CalcHintRect(Screen().Width(), info.HintStr);
  r = Bounds(info.HintPos.X, info.HintPos.Y, r.Width(), r.Height());
  FShownFor = control;
  FHintWindow->ActivateHint(r, info.HintStr);
  if (info.HideTimeout > 0) {
    if (!FHideTimer) {
      FHideTimer = std::make_unique<TTimer>(nullptr);
      FHideTimer->OnTimer = [this](TObject*) { CancelHint(); };
    }
    FHideTimer->SetEnabled(false);
    FHideTimer->SetInterval(static_cast<unsigned>(info.HideTimeout));
    FHideTimer->SetEnabled(true);
  }
}

void TUIApplication::HintMouseMove(TControl* control, const TPoint& screenPos) {
  if (!QCoreApplication::instance()) return;
  if (control != FHintControl) {
    CancelHint();
    FHintControl = control;
  } else if (FShownFor == control) {
    return;  // the hint stays while the pointer moves over its control
  }
  FHintCursor = screenPos;
  if (!FRestTimer) {
    FRestTimer = std::make_unique<TTimer>(nullptr);
    FRestTimer->OnTimer = [this](TObject*) {
      FRestTimer->SetEnabled(false);
      if (TControl* c = FHintControl) {
        const TPoint p = c->ScreenToClient(FHintCursor);
        c->Perform(WM_MOUSEHOVER, 0, MakeLParam(p.X, p.Y));
      }
    };
  }
  FRestTimer->SetEnabled(false);
  FRestTimer->SetInterval(static_cast<unsigned>(std::max(1, FHintPause)));
  FRestTimer->SetEnabled(true);
}

void TUIApplication::HintMouseLeave(TControl* control) {
  if (control != FHintControl) return;
  FHintControl = nullptr;
  CancelHint();
}

void TUIApplication::ControlGoing(TControl* control) {
  if (control == FHintControl) FHintControl = nullptr;
  if (control == FShownFor) CancelHint();
  if (FHintWindow == control) FHintWindow = nullptr;
}
