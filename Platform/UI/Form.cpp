/*
 * Runs the life of a top-level window: building, showing, modal running, closing and freeing,
 * along with the record of which control holds the focus. Window messages enter through Dispatch,
 * which turns them into calls such as Close, DoShow and Activate, and these raise the matching
 * events. AfterConstruction must have run before the form is shown, so SetVisible and
 * CreateWindowDone call it when nobody else has. ShowModal waits in an event loop that
 * SetModalResult ends, and CloseModal then decides whether the result stands.
 */
#include "Form.h"

#include "ControlWidget.h"
#include "MessageQueue.h"
#include "UIApplication.h"
#include "WidgetBackend.h"
#include "WinUser.h"

#include <QEventLoop>

TCustomForm::TCustomForm(TComponent* owner) : TCustomControl(owner) {
  FControlStyle |= csAcceptsControls;
  // The field is set directly, so a new form starts hidden without going through SetVisible, which
  // would build and show it.
  FVisible = false;
  SetColor(clBtnFace);
  SetParentFont(false);
  SetBoundsFields(0, 0, 320, 240);
  Screen().AddForm(this);
}

TCustomForm::~TCustomForm() {
  // Does nothing when BeforeDestruction has already run it. A form destroyed without that call
  // still gets its OnDestroy here.
  DoDestroy();
  Screen().RemoveForm(this);
  // Otherwise the application would keep a pointer to a form that no longer exists.
  if (UIApplication().MainForm() == this) UIApplication().SetMainForm(nullptr);
}

void TCustomForm::BeforeDestruction() {
  DoDestroy();
  TCustomControl::BeforeDestruction();
}

void TCustomForm::AfterConstruction() {
  if (FCreated) return;
  // Set before the handlers run, because OnCreate or a Loaded may ask for the handle or show the
  // form, and both come back here.
  FCreated = true;
  Loaded();
  // The count is read again on each pass, so components added by a Loaded are reached too.
  // Components that are not controls are passed over.
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* c = dynamic_cast<TControl*>(Components(i))) c->Loaded();
  }
  DoCreate();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  // Runs once, while the form and its components are still whole.
  if (std::exchange(FDestroyDone, true)) return;
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::SetBorderStyle(TBorderStyle style) {
  if (style == FBorderStyle) return;
  FBorderStyle = style;
  // The border style reaches the window only through CreateParams, so an existing window has to be
  // made anew.
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle style) {
  if (style == FFormStyle) return;
  FFormStyle = style;
  RecreateWnd();
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style &= ~(WS_TABSTOP | WS_DISABLED);
  if (params.Style & WS_CHILD) return;  // lives in a window of another owner
  switch (FBorderStyle) {
    case bsNone:
      params.Style |= WS_POPUP;
      break;
    case bsSingle:
      params.Style |= WS_CAPTION | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
    case bsDialog:
      params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
      break;
    case bsToolWindow:
    case bsSizeToolWin:
      params.Style |= WS_CAPTION | WS_SYSMENU;
      params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    default:
      params.Style |= WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
  }
  if (FFormStyle == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::CreateWindowDone() {
  if (!FCreated) AfterConstruction();
}

// Centres the form in the screen or in another form; positions without a centre leave the bounds
// alone. A 320 by 240 form on a 1920 by 1080 screen lands at (800, 420). When the main form or
// owner form does not exist, the screen is used instead.
void TCustomForm::PlaceForShowing() {
  if (ParentWindow() || Parent()) return;
  const TRect screen = Rect(0, 0, Screen().Width(), Screen().Height());
  TRect area = screen;
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      break;
    case poMainFormCenter:
      if (TCustomForm* main = UIApplication().MainForm(); main && main != this) area = main->BoundsRect();
      break;
    case poOwnerFormCenter:
      if (auto* owner = dynamic_cast<TCustomForm*>(Owner())) area = owner->BoundsRect();
      break;
    default:
      return;
  }
  SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::ApplyWindowState() { ApplyWidgetWindowState(Widget(), FWindowState); }

void TCustomForm::SetWindowState(TWindowState state) {
  if (state == FWindowState) return;
  FWindowState = state;
  ApplyWindowState();
}

void TCustomForm::SetVisible(bool visible) {
  if (!visible) {
    TCustomControl::SetVisible(false);
    return;
  }
  if (!FCreated) AfterConstruction();
  // Tested only after AfterConstruction, since an OnCreate handler may already have shown the
  // form.
  if (Visible()) return;
  HandleNeeded();
  // Placed before it becomes visible, so the form does not appear in one spot and then jump to
  // another.
  PlaceForShowing();
  TCustomControl::SetVisible(true);
  ApplyWindowState();
}

void TCustomForm::Show() {
  SetVisible(true);
  BringWindowForward(Widget());
}

bool TCustomForm::IsShowing() const { return TCustomControl::IsShowing(); }

TPoint TCustomForm::ClientOrigin() const {
  if (const QWidget* w = Widget()) return WidgetScreenOrigin(w);
  return {Left(), Top()};
}

bool TCustomForm::CanFocus() const { return Visible() && Enabled(); }

void TCustomForm::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
  ActivateWidgetWindow(Widget());
}

TModalResult TCustomForm::ShowModal() {
  // The form must be hidden, enabled and not already modal, because this method does the showing
  // and hiding itself.
  if (Visible() || !Enabled() || FFormState.testFlag(fsModal))
    throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
  if (!IsUIThread())
    throw EInvalidOperation(QStringLiteral("A form is shown modally on the user-interface thread only"));
  HandleNeeded();
  FFormState |= fsModal;
  SetWidgetModal(Widget(), true);
  FModalResult = mrNone;
  QEventLoop loop;
  // Points to a local variable, so both ways out of this method must clear it before the loop goes
  // away.
  FModalLoop = &loop;
  TModalResult result = mrNone;
  try {
    Show();
    do {
      // A handler run by Show may already have set a result. Its quit came before the loop started
      // and would be lost, so the loop is skipped in that case.
      if (FModalResult == mrNone) loop.exec();
      if (UIApplication().Terminated()) FModalResult = mrCancel;
      if (FModalResult != mrNone) CloseModal();
    } while (FModalResult == mrNone);
    // Kept in a local because handlers run by Hide can still change FModalResult.
    result = FModalResult;
  } catch (...) {
    FModalLoop = nullptr;
    FFormState &= ~TFormState(fsModal);
    throw;
  }
  FModalLoop = nullptr;
  Hide();
  SetWidgetModal(Widget(), false);
  FFormState &= ~TFormState(fsModal);
  return result;
}

// The result is stored before the loop is told to quit, as ShowModal reads it on waking. Outside a
// modal run the value is only stored.
void TCustomForm::SetModalResult(TModalResult result) {
  FModalResult = result;
  if (FModalLoop && result != mrNone) FModalLoop->quit();
}

void TCustomForm::CloseModal() {
  // Starting from caNone makes a refused CloseQuery count as a refused close. caHide and
  // caMinimize need no step here, since ShowModal hides the form afterwards.
  TCloseAction action = caNone;
  try {
    if (CloseQuery()) {
      action = caHide;
      DoClose(action);
    }
    if (action == caNone)
      FModalResult = mrNone;
    else if (action == caFree)
      Release();
  } catch (...) {
    // An exception in a close handler is reported and the form stays open, so it does not break
    // out of ShowModal.
    FModalResult = mrNone;
    UIApplication().HandleException(this, std::current_exception());
  }
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TCustomForm::Close() {
  if (FFormState.testFlag(fsModal)) {
    // Only ends the wait; CloseQuery and OnClose are asked later by CloseModal, so they are not
    // asked twice.
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the application whatever the action, unless that is caNone.
  if (UIApplication().MainForm() == this) {
    UIApplication().Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    default:
      Release();
      break;
  }
}

void TCustomForm::Release() {
  // Without a message queue there is nothing left to run first.
  if (!PostMessage(Handle(), CM_RELEASE, 0, 0)) FreeObject(this);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == FActiveControl) return;
  // The control must lie on this form and be able to take the focus. While loading, the second
  // test is dropped and the control is only remembered; WM_ACTIVATE focuses it later.
  if (control && (control == this || GetParentForm(control) != this ||
                  (!ComponentState().testFlag(csLoading) && !control->CanFocus())))
    throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
  FActiveControl = control;
  if (control && HandleAllocated() && !ComponentState().testFlag(csLoading)) {
    control->HandleNeeded();
    FocusWidget(control->Widget());
  }
}

void TCustomForm::FocusControl(TWinControl* control) {
  if (!control->CanFocus()) throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
  // Cleared so that SetActiveControl does not return early when the control is already the active
  // one, and the focus really moves.
  FActiveControl = nullptr;
  SetActiveControl(control);
}

void TCustomForm::DefocusControl(TWinControl* control, bool) {
  if (FActiveControl && control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
  if (FFocusedControl && control->ContainsControl(FFocusedControl)) FFocusedControl = nullptr;
}

void TCustomForm::SetFocusedControl(TWinControl* control) {
  if (control == FFocusedControl) return;
  // The new control is recorded before CM_EXIT is sent. A handler of that message may move the
  // focus again, and the test below then keeps CM_ENTER from going to a control that has already
  // lost it.
  TWinControl* previous = std::exchange(FFocusedControl, control);
  if (control != this) FActiveControl = control;
  if (previous) previous->Perform(CM_EXIT);
  if (control && control != this && FFocusedControl == control) control->Perform(CM_ENTER);
}

void TCustomForm::CMDialogKey(TMessage& message) {
  const auto key = static_cast<uint16_t>(message.WParam);
  const TShiftState shift = CurrentShiftState();
  // Tab walks the controls from the form itself, backwards with Shift, while the arrow keys stay
  // within the active control's parent. Ctrl+Tab is left to the base class. A Result of 1 marks
  // the key as used.
  if (key == VK_TAB && !(shift & ssCtrl)) {
    SelectNext(FActiveControl, !(shift & ssShift), true);
    message.Result = 1;
    return;
  }
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
    if (FActiveControl && FActiveControl->Parent()) {
      FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
      message.Result = 1;
    }
    return;
  }
  TCustomControl::Dispatch(message);
}

void TCustomForm::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_CLOSE:
      Close();
      return;
    case CM_RELEASE:
      // The object is gone after this call, so no member may be touched before returning.
      FreeObject(this);
      return;
    case CM_DIALOGKEY:
      CMDialogKey(message);
      return;
    case CM_SHOWINGCHANGED: {
      const bool showing = IsShowing();
      // Compared with the stored flag, so repeated messages raise OnShow or OnHide only on a real
      // change.
      if (showing == FFormState.testFlag(fsShowing)) return;
      FFormState.setFlag(fsShowing, showing);
      if (showing)
        DoShow();
      else
        DoHide();
      return;
    }
    case WM_ACTIVATE: {
      const bool active = message.WParam != WA_INACTIVE;
      if (active == FActive) return;
      FActive = active;
      if (active) {
        if (FActiveControl && FActiveControl->HandleAllocated()) FocusWidget(FActiveControl->Widget(), true);
        Activate();
      } else {
        Deactivate();
      }
      return;
    }
    case WM_SIZE:
      // The window has already changed, so the field is set directly; SetWindowState would apply
      // the state to the window again.
      switch (message.WParam) {
        case SIZE_MINIMIZED:
          FWindowState = wsMinimized;
          break;
        case SIZE_MAXIMIZED:
          FWindowState = wsMaximized;
          break;
        default:
          FWindowState = wsNormal;
          break;
      }
      TCustomControl::Dispatch(message);
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
