/*
 * Keeps a layered window behind a dialog and shows a shadow in it. SetForm puts FormWndProc in
 * place of the dialog's window procedure; it passes messages on and, once FActive is set, uses
 * those about size, activation and position to draw, move, show or hide the shadow. FImage holds
 * the picture, and Push hands it to the window. One timer serves three roles in turn: delayed
 * activation, a snapshot of the dialog, and a regular check that the dialog's window is still
 * there.
 */
#include "f_ShadowFrame.h"

#include "Platform/DebugOutput.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

namespace {

// The picture is larger than the dialog by twice this: 400 by 300 needs 432 by 332.
constexpr int kMargin = 16;  // the shadow's width beyond every edge of the dialog
constexpr UINT kShowFlags = 0x53;
constexpr UINT kHideFlags = 0x93;
constexpr UINT kNudgeFlags = 0x37;
constexpr UINT kKeepPlaceFlags = 0x17;
constexpr UINT kShowingChanged = 0xB019;

}  // namespace

// --- life

TFormShadow::TFormShadow(TComponent* owner)
    : TWinControl(owner),
      FTimer(std::make_unique<TTimer>(nullptr)),
      FImage(std::make_unique<TBitmap>(0, 0, pf32bit)),
      FSnapshot(std::make_unique<TBitmap>(0, 0, pf24bit)) {
  SetVisible(false);
  // The timer stays off until StartTimer gives it a role and an interval.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(1000);
  FTimer->OnTimer = [this](TObject*) { TimerFired(); };
}

TFormShadow::~TFormShadow() {
  if (FRegion) DeleteRgn(FRegion);
  FRegion = 0;
  // Puts the dialog's own window procedure back; the replacement captures this object and must not
  // outlive it.
  SetForm(nullptr);
  FTimer->OnTimer = nullptr;
}

void TFormShadow::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // Without a parent the window is not clipped to the dialog and can reach beyond its edges. It
  // starts off the screen with no size until PlaceShadow gives it both.
  params.WndParent = 0;
  params.X = -1000;
  params.Y = 0;
  params.Width = 0;
  params.Height = 0;
  params.WindowClassStyle = 0x28;
  params.Style = WS_POPUP;
  // Transparent for input as well, so that clicks reach what lies under the shadow.
  params.ExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;
}

// --- settings

void TFormShadow::SetActive(bool value) {
  // Compares with the request and not with FActive, which follows only after 20 milliseconds;
  // switching off within that time must still count.
  if (value == FRequestedActive) return;
  FRequestedActive = value;
  if (value) {
    StartTimer(TTimerRole::trActivation, 20);
    return;
  }
  FActive = false;
  // Stops an activation that is still waiting.
  FTimer->SetEnabled(false);
  ShowShadow(false);
}

void TFormShadow::SetForm(TCustomForm* form) {
  if (form == FForm) return;
  if (FForm) {
    if (FSavedWndProc) FForm->WindowProc = FSavedWndProc;
    FSavedWndProc = nullptr;
    FForm->RemoveFreeNotification(this);
    FFormWindow = 0;
    FFollowing = false;
    FTimer->SetEnabled(false);
  }
  FForm = form;
  if (form) {
    // Has to be read before the next line replaces it, since it is the only way back to the
    // dialog's own handling.
    FSavedWndProc = form->WindowProc;
    form->WindowProc = [this](TMessage& message) { FormWndProc(message); };
    FSavedTransparentColor = form->TransparentColorValue();
    form->SetDoubleBuffered(true);
    FFormWindow = form->Handle();
    FFollowing = true;
    SetBoundsFields(form->Left(), form->Top(), form->Width(), form->Height());
    // Asks to be told when the dialog is freed, so that Notification can let go of it.
    form->FreeNotification(this);
  }
  FDirty = true;
  // Makes the dialog send position messages, which bring the shadow up to date through
  // FormWndProc. Without a dialog nothing happens.
  NudgeForm(0);
}

void TFormShadow::SetOffset(int offset) {
  if (offset == FOffset) return;
  FOffset = offset;
  NudgeForm(0);
}

void TFormShadow::SetShadowColor(TColor color) {
  if (color == FShadowColor) return;
  FShadowColor = color;
  Push();
}

void TFormShadow::SetBlurPasses(int passes) { FBlurPasses = passes; }

void TFormShadow::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == FForm) {
    ShowShadow(false);
    SetForm(nullptr);
  }
}

// --- placing and showing

bool TFormShadow::FormShowing() const {
  // Asks both the form's own state and the real window, as the two can differ while the form is
  // being shown or hidden.
  return FForm && FForm->HandleAllocated() && FForm->Visible() && IsWindowVisible(FFormWindow);
}

bool TFormShadow::UsesTransparentColor() const { return FForm && FForm->TransparentColor(); }

void TFormShadow::ShowShadow(bool show) {
  // Handle() would create the window just to hide it.
  if (!show && !HandleAllocated()) return;
  // Inserting the shadow after the dialog's window puts it directly behind the dialog.
  const HWND after = FForm && FForm->HandleAllocated() ? FFormWindow : 0;
  SetWindowPos(Handle(), after, 0, 0, 0, 0, show ? kShowFlags : kHideFlags);
}

void TFormShadow::PlaceShadow(int x, int y, UINT flags) {
  // With an offset of 0, a dialog at 100, 50 gets its shadow at 84, 34. The size is the picture's,
  // so the picture has to be drawn before this call.
  SetWindowPos(Handle(), FFormWindow, x + FOffset - kMargin, y + FOffset - kMargin, FImage->Width(), FImage->Height(),
               flags);
}

void TFormShadow::ApplyWindowPos(const WINDOWPOS& pos) {
  // With neither flag given, FShown keeps its value.
  if (pos.flags & SWP_SHOWWINDOW) FShown = true;
  if (pos.flags & SWP_HIDEWINDOW) FShown = false;
  TWinControl::ApplyWindowPos(pos);
}

void TFormShadow::Push() {
  // Before the first drawing there is no picture to hand over.
  if (FImage->Empty()) return;
  FBlendAlpha = UsesTransparentColor() ? FForm->AlphaBlendValue() : 255;
  const TSize size{FImage->Width(), FImage->Height()};
  const TPoint origin{0, 0};
  // The null position leaves the window where it is; only picture, size and opacity change.
  UpdateLayeredWindow(Handle(), nullptr, &size, FImage->Canvas()->Handle(), &origin, FBlendAlpha);
}

void TFormShadow::NudgeForm(UINT extraFlags) {
  if (FForm && FForm->HandleAllocated()) SetWindowPos(FFormWindow, 0, 0, 0, 0, 0, extraFlags | kNudgeFlags);
}

void TFormShadow::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseDown(button, shift, x, y);
  ShowShadow(true);
}

// --- the dialog's messages

void TFormShadow::FormWndProc(TMessage& message) {
  // Detaching while a message is handled clears the field; the message still goes on.
  const TWndMethod saved = FSavedWndProc;
  if (!saved) return;
  if (!FActive) {
    saved(message);
    return;
  }
  bool passed = false;
  const auto passOn = [&] {
    // Set before the call, so that a message whose handling throws is not delivered a second time
    // by the catch blocks.
    passed = true;
    saved(message);
  };
  const auto followShowing = [&] { ShowShadow(FormShowing()); };
  try {
    switch (message.Msg) {
      case WM_DESTROY:
        // Hidden first, because the dialog's window is gone once the message has been handled.
        ShowShadow(false);
        passOn();
        break;
      case WM_SIZE:
        // FormSizeMessage passes the message on, so the catch blocks must not do it again.
        passed = true;
        FormSizeMessage(message);
        if (!FormShowing() || !FForm)
          ShowShadow(false);
        else if (message.WParam == SIZE_RESTORED)
          ShowShadow(true);
        else if (message.WParam == SIZE_MINIMIZED || message.WParam == SIZE_MAXIMIZED)
          ShowShadow(false);
        break;
      case WM_ACTIVATE:
      case WM_SETCURSOR:
      case kShowingChanged:
        // Passed on first, so that the check afterwards sees the state the message has led to.
        passOn();
        followShowing();
        break;
      case WM_WINDOWPOSCHANGING:
      case WM_WINDOWPOSCHANGED: {
        passOn();
        // Handling the message may have detached the dialog, so the pointer is tested again.
        if (!FForm || !FormShowing()) {
          ShowShadow(false);
          break;
        }
        // A change made by the class library itself carries no record: the form's bounds tell.
        const auto* given = FromLParam<const WINDOWPOS>(message.LParam);
        // The record made up here has no flags, so FormChanged takes it as a move when the size
        // still fits the picture.
        const WINDOWPOS pos =
            given ? *given : WINDOWPOS{FFormWindow, 0, FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height(), 0};
        if (message.Msg == WM_WINDOWPOSCHANGING)
          FormChanging(pos);
        else
          FormChanged(pos);
        break;
      }
      default:
        passOn();
    }
  } catch (const std::exception& e) {
    OutputDebugString(QString::fromUtf8(e.what()));
    if (!passed) saved(message);
  } catch (...) {
    OutputDebugString(QStringLiteral("[TFormShadow.FormWndProc] unknown exception"));
    if (!passed) saved(message);
  }
}

void TFormShadow::FormSizeMessage(TMessage& message) {
  if (FSavedWndProc) FSavedWndProc(message);
}

void TFormShadow::FormChanging(const WINDOWPOS& pos) {
  // A minimised or maximised dialog has no shadow.
  if (FForm->WindowState() != wsNormal) {
    ShowShadow(false);
    return;
  }
  // Matches a record without place in the order or size, such as NudgeForm's. With SWP_SHOWWINDOW
  // its flags are 0x37 | 0x40 = 0x77, which passes; SWP_HIDEWINDOW adds 0x80 and does not.
  if ((pos.flags & ~0x7Fu) == 0 && pos.hwndInsertAfter == 0 && pos.cx == 0 && pos.cy == 0) {
    // A picture not yet drawn has no size and is not shown.
    if (FImage->Width() >= 6 && FImage->Height() >= 6) ShowShadow(true);
    FFollowing = true;
  } else if (pos.cx >= 1 && pos.cy >= 1 && (pos.cx < FForm->Width() || pos.cy < FForm->Height())) {
    // Shrinking: the shadow is cut to the new size before the dialog gets smaller.
    RenderRect(pos.cx, pos.cy);
    PlaceShadow(pos.x, pos.y, SWP_NOACTIVATE);
    FPendingFlags = 0;
    StartSnapshotTimer();
    FFollowing = true;
  }
}

void TFormShadow::FormChanged(const WINDOWPOS& pos) {
  const bool sameSize =
      FImage->Width() == FForm->Width() + 2 * kMargin && FImage->Height() == FForm->Height() + 2 * kMargin;
  if (!(pos.flags & SWP_NOMOVE) && sameSize) {
    // Moved only: the image stays as it is.
    FPendingFlags |= pos.flags & SWP_HIDEWINDOW;
    if (FPendingFlags == 0) FPendingFlags = 0x57;
    PlaceShadow(pos.x, pos.y, SWP_NOACTIVATE);
    SetWindowPos(Handle(), FFormWindow, 0, 0, 0, 0, FPendingFlags | kKeepPlaceFlags);
    FFollowing = true;
  } else if ((FForm->Width() != FLastWidth || FForm->Height() != FLastHeight) && FForm->WindowState() == wsNormal) {
    const int width = FForm->Width(), height = FForm->Height();
    // GetWindowRgn copies into an existing region, so an empty one is made once, used again each
    // time and deleted in the destructor.
    if (!FRegion) FRegion = CreateRectRgn(0, 0, 0, 0);
    // A dialog with a shaped window gets a shadow of that shape, any other a rectangular one.
    if (GetWindowRgn(FFormWindow, FRegion) == COMPLEXREGION)
      RenderRegion(width, height);
    else
      RenderRect(width, height);
    FPendingFlags |= pos.flags & SWP_HIDEWINDOW;
    // Unless this change hides the dialog, the shadow is shown.
    if (FPendingFlags == 0) FPendingFlags = SWP_SHOWWINDOW;
    PlaceShadow(FForm->Left(), FForm->Top(), SWP_NOACTIVATE);
    SetWindowPos(Handle(), FFormWindow, 0, 0, 0, 0, FPendingFlags | kKeepPlaceFlags);
    StartSnapshotTimer();
    FFollowing = true;
  }
  // Cleared so that a hide does not carry over into the next change.
  FPendingFlags = 0;
}

// --- timers

void TFormShadow::StartTimer(TTimerRole role, unsigned interval) {
  // There is one timer, so starting a role ends the one before, and the interval counts from the
  // beginning again.
  FTimer->SetEnabled(false);
  FTimerRole = role;
  FTimer->SetInterval(interval);
  FTimer->SetEnabled(true);
}

void TFormShadow::TimerFired() {
  switch (FTimerRole) {
    case TTimerRole::trActivation:
      ActivationTimer();
      return;
    case TTimerRole::trSnapshot:
      SnapshotTimer();
      return;
    case TTimerRole::trWatch:
      WatchTimer();
      return;
  }
}

void TFormShadow::ActivationTimer() {
  FTimer->SetEnabled(false);
  // Set before the nudge, because FormWndProc ignores the resulting messages while FActive is
  // false.
  FActive = FRequestedActive;
  if (FormShowing()) NudgeForm(FActive ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  StartSnapshotTimer();
}

// Each new size change starts the 200 milliseconds again, so a run of them ends in one snapshot.
void TFormShadow::StartSnapshotTimer() { StartTimer(TTimerRole::trSnapshot, 200); }

void TFormShadow::SnapshotTimer() {
  FTimer->SetEnabled(false);
  CopyFormImage();
  // The watch is not switched off after a tick, so it repeats every five seconds until another
  // role takes the timer.
  StartTimer(TTimerRole::trWatch, 5000);
}

void TFormShadow::WatchTimer() {
  try {
    if (!FFollowing || !FFormWindow) return;
    if (!FForm || !FForm->HandleAllocated() || !IsWindow(FFormWindow) || !IsWindowVisible(FFormWindow)) {
      ShowShadow(false);
      // Later ticks then return at once, until a change of the dialog sets the flag again.
      FFollowing = false;
    }
  } catch (...) {
    FTimer->SetEnabled(false);
  }
}

// --- the shadow's own messages

void TFormShadow::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      message.Result = 1;  // nothing is erased: the layered picture is all there is
      return;
    case WM_NCHITTEST:
      message.Result = HTTRANSPARENT;  // clicks go to the window under the shadow
      return;
    default:
      TWinControl::Dispatch(message);
  }
}
