/*
 * Gives a control a window that can come and go while the control object lives on. CreateHandle
 * makes the parent's window first, then CreateWnd builds the widget, gives it a handle and creates
 * the children; DestroyHandle takes the same tree down from the children up. Messages enter at
 * WindowMessage, Dispatch picks a handler, and what the handler leaves goes through DefaultHandler
 * to the toolkit. FControls orders layout and stacking, while FTabList holds the windowed children
 * in tab order. Layout and handle creation both cause nested calls to themselves, which FAligning
 * and FCreatingHandle cut short.
 */
#include "WinControl.h"

#include "ControlWidget.h"
#include "Form.h"
#include "WidgetBackend.h"
#include "WinUser.h"

#include <QImage>
#include <QWidget>

#include <algorithm>

// --- handle and window

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FBrush(std::make_unique<TBrush>()) {
  // The brush starts with the control's colour, and SetColor keeps the two in step afterwards.
  FBrush->SetColor(Color());
}

// Virtual calls made here no longer reach derived classes. After BeforeDestruction has run, the
// list is empty and the handle is 0, so nothing is left to do.
TWinControl::~TWinControl() {
  // Children go with their parent, as in the original.
  while (!FControls.isEmpty()) {
    TControl* c = FControls.last();
    // The child is detached before it is freed. This also shortens FControls, which is what ends
    // the loop.
    RemoveControl(c);
    FreeObject(c);
  }
  DestroyHandle();
}

// Takes the children and the window down while the derived object is still whole, so overrides of
// DestroyWnd and handlers of WM_DESTROY in derived classes still run.
void TWinControl::BeforeDestruction() {
  TControl::BeforeDestruction();
  while (!FControls.isEmpty()) {
    TControl* c = FControls.last();
    RemoveControl(c);
    FreeObject(c);
  }
  DestroyHandle();
}

QString TWinControl::WindowClassName() const { return ClassName(); }

// Can still return 0 when called while the window is being created: CreateHandle then returns at
// once, and FHandle is set only after CreateWnd has made the widget.
HWND TWinControl::Handle() {
  if (!FHandle) CreateHandle();
  return FHandle;
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.Caption = GetText();
  params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  params.ExStyle = 0;
  // Either kind of parent makes a child window; with neither, CreateWnd makes a top-level one.
  if (FParent || FParentWindow) params.Style |= WS_CHILD;
  if (FTabStop) params.Style |= WS_TABSTOP;
  if (!FEnabled) params.Style |= WS_DISABLED;
  params.X = Left();
  params.Y = Top();
  params.Width = Width();
  params.Height = Height();
  // Filled only for a foreign parent window. A parent control is found through FParent instead.
  params.WndParent = FParent ? 0 : FParentWindow;
  params.WindowClassStyle = CS_DBLCLKS;
  params.WinClassName = ClassName();
}

void TWinControl::CreateHandle() {
  if (FHandle || FCreatingHandle) return;
  FCreatingHandle = true;
  // Clears the flag on each way out, including an exception from CreateWnd, so a later attempt is
  // not blocked.
  struct TGuard {
    bool& flag;
    ~TGuard() { flag = false; }
  } guard{FCreatingHandle};
  // Creating the parent's window runs its CreateChildren, which calls CreateHandle on this control
  // too when it is visible. The flag set above turns that nested call into a no-op, so the window
  // is not made twice.
  if (FParent) FParent->HandleNeeded();
  if (FHandle) return;  // the parent made it while creating its children
  CreateWnd();
}

QWidget* TWinControl::CreateWindowWidget(const TCreateParams&, QWidget* parentWidget) {
  return new TControlWidget<QWidget>(this, parentWidget);
}

// The order matters: the widget comes first, then the handle bound to it, then WM_CREATE, and last
// the children, which need this widget as their parent.
void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  QWidget* parentWidget = nullptr;
  if (params.Style & WS_CHILD) {
    if (FParent) {
      parentWidget = FParent->ClientWidget();
    } else if (TWindowTarget* target = FindWindowTarget(FParentWindow)) {
      parentWidget = target->WindowWidget();
    }
    // Thrown before any widget or handle exists, so a failure here leaves nothing to undo.
    if (!parentWidget) throw EInvalidOperation(QStringLiteral("Control '%1' has no parent window").arg(Name()));
  }
  QWidget* w = CreateWindowWidget(params, parentWidget);
  if (!(params.Style & WS_CHILD))
    MakeTopLevelWindow(w, params);
  else
    PlaceWidget(w, Bounds(params.X, params.Y, params.Width, params.Height));
  if (!(params.WindowClassStyle & CS_DBLCLKS)) FControlStyle &= ~TControlStyle(csDoubleClicks);
  FHandle = AllocateWindowHandle(this);
  BindWindowWidget(FHandle, w);
  AttachWidget(w);
  FControlState |= csCreating;
  SyncWidget();
  // The handle is valid here and the children's windows have not been created by this call yet, so
  // a WM_CREATE handler may still change what they will look like.
  Perform(WM_CREATE);
  CreateWindowDone();
  CreateChildren();
  AlignChildren();
  FControlState &= ~TControlState(csCreating);
  SyncWidget();
}

// A hidden windowed child gets no window here; SetVisible creates it when the child is first
// shown. A windowless child gets its widget even while hidden.
void TWinControl::CreateChildren() {
  for (TControl* c : FControls) {
    if (auto* win = dynamic_cast<TWinControl*>(c)) {
      if (win->Visible()) win->CreateHandle();
    } else {
      c->CreateWidget();
    }
  }
  UpdateChildStacking();
}

// Each raise puts a widget on top of its siblings, so the last one raised ends highest. With a
// list of label A, edit B, label C, edit D, the order from bottom to top becomes A, C, B, D.
void TWinControl::UpdateChildStacking() {
  // Controls without windows lie under the windowed ones, each group in list order.
  for (TControl* c : FControls)
    if (!dynamic_cast<TWinControl*>(c)) RaiseWidget(c->Widget());
  for (TControl* c : FControls)
    if (dynamic_cast<TWinControl*>(c)) RaiseWidget(c->Widget());
}

// The children lose their windows first but stay in FControls, so a later CreateHandle can build
// the whole tree again.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  FControlState |= csDestroyingHandle;
  for (TControl* c : FControls) {
    if (auto* win = dynamic_cast<TWinControl*>(c))
      win->DestroyHandle();
    else
      c->DestroyWidget();
  }
  DestroyWnd();
  FControlState &= ~TControlState(csDestroyingHandle);
}

// Focus is moved away and WM_DESTROY is sent while the handle still works; code in either step may
// use the window.
void TWinControl::DestroyWnd() {
  if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, false);
  Perform(WM_DESTROY);
  // FHandle is cleared before the release, so anything called from there on already sees the
  // control as having no window.
  const HWND handle = std::exchange(FHandle, 0);
  ReleaseWindowHandle(handle);
  DestroyWidget();
}

// Unlike DestroyHandle, this sends no WM_DESTROY and destroys no widget, because the widgets are
// already gone.
void TWinControl::WidgetLost() {
  // The window went away with its parent window: forget the handle and the children's widgets.
  for (TControl* c : FControls) c->WidgetLost();
  if (FHandle) ReleaseWindowHandle(std::exchange(FHandle, 0));
  TControl::WidgetLost();
}

void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  // Read before the window goes, since afterwards there is no widget to ask.
  const bool wasFocused = Focused();
  DestroyHandle();
  // The window comes back at once when the control is showing, as the original's does.
  bool parentsShowing = true;
  // One hidden ancestor is enough to put off the creation. The window is then made later, for
  // instance when Handle is called.
  for (TWinControl* p = FParent; p; p = p->FParent)
    if (!p->FVisible) parentsShowing = false;
  if (FVisible && parentsShowing && (FParent ? FParent->HandleAllocated() : true)) CreateHandle();
  if (wasFocused && FHandle) FocusWidget(Widget());
}

// Has no effect on a control with a parent control. Changing from one foreign window to another
// keeps the handle; changing to or from 0 switches between a child and a top-level window, so the
// window has to be built anew.
void TWinControl::SetParentWindow(HWND window) {
  if (FParent || window == FParentWindow) return;
  if (FParentWindow != 0 && window != 0) {
    FParentWindow = window;
    if (FHandle) ::SetParent(FHandle, window);  // the window moves and keeps its handle
    return;
  }
  DestroyHandle();
  FParentWindow = window;
  // Zero is accepted and gives a top-level window. A handle that names no window leaves the
  // control without one, although FParentWindow is stored.
  if (FVisible && (window == 0 || IsWindow(window))) CreateHandle();
}

bool TWinControl::WidgetVisible() const { return Visible(); }

// Coordinates whose flag says no move or no size are filled from the present bounds, so a pure
// move keeps the old width and height.
void TWinControl::ApplyWindowPos(const WINDOWPOS& pos) {
  int left = Left(), top = Top(), width = Width(), height = Height();
  if (!(pos.flags & SWP_NOMOVE)) {
    left = pos.x;
    top = pos.y;
  }
  if (!(pos.flags & SWP_NOSIZE)) {
    width = pos.cx;
    height = pos.cy;
  }
  SetBoundsFields(left, top, width, height);
  WINDOWPOS rest = pos;
  // Position and size have been handled above, so only the remainder, such as stacking and
  // showing, is passed on to the widget.
  rest.flags |= SWP_NOMOVE | SWP_NOSIZE;
  ApplyWidgetWindowPos(Widget(), rest);
}

void TWinControl::ShowWindowCommand(int command) { ShowWidgetCommand(Widget(), command); }

// --- children and layout

void TWinControl::InsertControl(TControl* control) {
  // Inserting a control that is already a child does nothing. Only this parent's lists change
  // here; taking the control out of a former parent's lists is the work of that parent's
  // RemoveControl.
  if (!control || control->FParent == this) return;
  FControls.append(control);
  control->FParent = this;
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    FTabList.append(win);
    if (FHandle && win->Visible()) win->CreateHandle();
  } else if (FHandle) {
    control->CreateWidget();
  }
  control->Perform(CM_PARENTCOLORCHANGED);
  control->Perform(CM_PARENTFONTCHANGED);
  control->UpdateAnchorRules();
  // The last argument is 1 for an added child and 0 for a removed one.
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
  AlignChildren();
}

// Detaches the child without freeing it; the caller decides what becomes of it. The child's window
// is destroyed while FParent is still set, so that DestroyWnd can find the form and move the
// focus.
void TWinControl::RemoveControl(TControl* control) {
  if (!control || control->FParent != this) return;
  if (TCustomForm* form = GetParentForm(this)) {
    if (auto* win = dynamic_cast<TWinControl*>(control)) form->DefocusControl(win, true);
  }
  if (auto* win = dynamic_cast<TWinControl*>(control))
    win->DestroyHandle();
  else
    control->DestroyWidget();
  FControls.removeOne(control);
  // For a windowless child the cast gives null, which is not in the list, so nothing is removed.
  FTabList.removeAll(dynamic_cast<TWinControl*>(control));
  control->FParent = nullptr;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
  if (!ComponentState().testFlag(csDestroying)) AlignChildren();
}

bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

// Takes client coordinates and searches direct children from the end of the list, so of two
// overlapping children the later one is returned. The result is null when none matches.
TControl* TWinControl::ControlAtPos(const TPoint& pos, bool allowDisabled) const {
  for (auto it = FControls.crbegin(); it != FControls.crend(); ++it) {
    TControl* c = *it;
    if (c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(pos)) return c;
  }
  return nullptr;
}

// Pairs with DisableAlign. After two disables the first enable lowers the level from 2 to 1 and
// does nothing more; the second reaches 0 and lays out if a request came in between. An extra call
// at level 0 is ignored.
void TWinControl::EnableAlign() {
  if (FAlignLevel > 0 && --FAlignLevel == 0 && FControlState.testFlag(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignChildren(); }

// With a border width of 4, a client rectangle from 0,0 to 100,50 shrinks to 4,4 to 96,46.
void TWinControl::AdjustClientRect(TRect& rect) const { rect = rect.Inflate(-FBorderWidth, -FBorderWidth); }

void TWinControl::SetBorderWidth(int width) {
  if (width == FBorderWidth) return;
  FBorderWidth = width;
  Realign();
  Invalidate();
}

// Setting a child's bounds can ask the parent to align again. Such a request during a pass only
// sets csAlignmentNeeded, which the end of the pass clears, so the layout does not recurse. A
// request blocked by DisableAlign stays noted until EnableAlign.
void TWinControl::AlignChildren() {
  if (FAlignLevel > 0 || FAligning || ComponentState().testFlag(csDestroying)) {
    FControlState |= csAlignmentNeeded;
    return;
  }
  FAligning = true;
  TRect rect = ClientRect();
  AdjustClientRect(rect);
  AlignControls(nullptr, rect);
  FAligning = false;
  FControlState &= ~TControlState(csAlignmentNeeded);
}

// Each aligned child takes a strip off the rectangle and the next gets what is left. In a 100 by
// 100 area, an alTop child 20 high takes the full width, an alLeft child 30 wide then gets a
// height of 80, and an alClient child gets 70 by 80 at 30,20.
void TWinControl::AlignControls(TControl*, TRect& rect) {
  // Kept because rect shrinks below, while anchored children are placed against the full area.
  const TRect parentRect = rect;
  for (const TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    QList<TControl*> list;
    for (TControl* c : FControls)
      if (c->Visible() && c->Align() == align) list.append(c);
    // Aligned controls keep their order by position, as the original sorts them.
    std::stable_sort(list.begin(), list.end(), [align](const TControl* a, const TControl* b) {
      // The child nearest the edge comes first and so stays outermost: of two alBottom children
      // ending at 100 and 80, the one ending at 100 keeps the bottom. Equal positions keep their
      // list order.
      switch (align) {
        case alTop:
          return a->Top() < b->Top();
        case alBottom:
          return a->Top() + a->Height() > b->Top() + b->Height();
        case alLeft:
          return a->Left() < b->Left();
        case alRight:
          return a->Left() + a->Width() > b->Left() + b->Width();
        default:
          return false;
      }
    });
    for (TControl* c : list) {
      switch (align) {
        case alTop:
          c->SetAlignedBounds(rect.Left, rect.Top, rect.Width(), c->Height());
          // The height is read back after the call, so the strip taken is the one the child really
          // has if its bounds were adjusted.
          rect.Top += c->Height();
          break;
        case alBottom:
          c->SetAlignedBounds(rect.Left, rect.Bottom - c->Height(), rect.Width(), c->Height());
          rect.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetAlignedBounds(rect.Left, rect.Top, c->Width(), rect.Height());
          rect.Left += c->Width();
          break;
        case alRight:
          c->SetAlignedBounds(rect.Right - c->Width(), rect.Top, c->Width(), rect.Height());
          rect.Right -= c->Width();
          break;
        default:
          // The rectangle is not reduced here, so several alClient children get the same area and
          // lie over each other.
          c->SetAlignedBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
          break;
      }
    }
  }
  // Hidden children are included, so they are in the right place when shown.
  for (TControl* c : FControls)
    if (c->Align() == alNone) c->ApplyAnchors(parentRect.Right, parentRect.Bottom);
}

// With a window, the change goes through SetWindowPos, and the resulting size message lays out the
// children. Without one no message comes, so the fields are set and the children aligned directly.
void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (left == Left() && top == Top() && width == Width() && height == Height()) return;
  if (FHandle) {
    ::SetWindowPos(FHandle, 0, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetBoundsFields(left, top, width, height);
    AlignChildren();
  }
  UpdateAnchorRules();
  RequestAlign();
}

void TWinControl::SetVisible(bool visible) {
  if (visible == Visible()) return;
  // The focus leaves while the control is still visible, before the base class hides it.
  if (!visible) {
    if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, false);
  }
  TControl::SetVisible(visible);
  // Windows of hidden controls are put off, so the first showing may have to create one. If the
  // parent has no window yet, the parent's CreateChildren does it later.
  if (visible && !FHandle) {
    const bool parentReady = FParent ? FParent->HandleAllocated() : (FParentWindow != 0 && IsWindow(FParentWindow));
    if (parentReady) CreateHandle();
  }
}

// As with hiding, the focus is moved away before the control is disabled.
void TWinControl::SetEnabled(bool enabled) {
  if (!enabled) {
    if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, false);
  }
  TControl::SetEnabled(enabled);
}

void TWinControl::SetColor(TColor color) {
  TControl::SetColor(color);
  FBrush->SetColor(color);
  for (TControl* c : FControls) c->Perform(CM_PARENTCOLORCHANGED);
}

bool TWinControl::IsShowing() const { return WidgetIsShowing(Widget()); }

void TWinControl::Invalidate() { TControl::Invalidate(); }

void TWinControl::Repaint() { TControl::Repaint(); }

// --- tab order and focus

int TWinControl::TabOrder() const { return FParent ? static_cast<int>(FParent->FTabList.indexOf(this)) : -1; }

// An order outside the list is pulled to its ends: with three siblings, 10 becomes 2 and -1
// becomes 0. The clamp needs a list that is not empty, which finding this control in it ensures.
void TWinControl::SetTabOrder(int order) {
  if (!FParent) return;
  QList<TWinControl*>& list = FParent->FTabList;
  const qsizetype current = list.indexOf(this);
  if (current < 0) return;
  const qsizetype target = std::clamp<qsizetype>(order, 0, list.size() - 1);
  list.move(current, target);
}

void TWinControl::SetTabStop(bool tabStop) {
  if (tabStop == FTabStop) return;
  FTabStop = tabStop;
  Perform(CM_TABSTOPCHANGED);
}

// Goes depth first: if A holds A1 and stands before B, the result is A, A1, B. Hidden and disabled
// controls are included, so callers filter them.
QList<TWinControl*> TWinControl::TabOrderList() const {
  QList<TWinControl*> list;
  for (TWinControl* c : FTabList) {
    list.append(c);
    list.append(c->TabOrderList());
  }
  return list;
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
  const QList<TWinControl*> list = TabOrderList();
  if (list.isEmpty()) return nullptr;
  qsizetype start = list.indexOf(current);
  // A control not in the list, or null, starts just outside the first candidate: forward from the
  // last index wraps to 0, backward from 0 wraps to the last.
  if (start < 0) start = goForward ? list.size() - 1 : 0;
  qsizetype i = start;
  do {
    if (goForward) {
      if (++i == list.size()) i = 0;
    } else {
      if (i == 0) i = list.size();
      --i;
    }
    // The loop tests the starting entry last, so the current control itself is returned when it is
    // the sole one that qualifies.
    TWinControl* c = list[i];
    if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this)) return c;
  } while (i != start);
  return nullptr;
}

// A search by tab stop covers all descendants; one that ignores tab stops stays among the direct
// children.
void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) next->SetFocus();
}

// Each control up to the form must be visible and enabled. The form's own state is not tested, so
// a hidden form does not prevent one of its controls from being chosen.
bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  for (const TWinControl* c = this; c && c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const { return WidgetHasFocus(Widget()); }

// Inside a form the form decides about the focus. Without one, a control in a foreign window takes
// it directly, creating its window if needed; with neither there is nowhere to focus, so it
// throws.
void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this)) {
    form->FocusControl(this);
    return;
  }
  if (FParentWindow) {
    HandleNeeded();
    FocusWidget(Widget());
    return;
  }
  throw EInvalidOperation(QStringLiteral("Control '%1' has no parent window").arg(Name()));
}

// --- messages

void TWinControl::WindowMessage(TMessage& message) {
  // An assigned WindowProc replaces WndProc entirely, so it has to call WndProc itself for
  // messages it wants handled as usual.
  if (WindowProc)
    WindowProc(message);
  else
    WndProc(message);
}

void TWinControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      WMPaint(message);
      return;
    case WM_ERASEBKGND:
      WMEraseBkgnd(message);
      return;
    case WM_SIZE:
      WMSize(message);
      return;
    case WM_WINDOWPOSCHANGED:
      WMWindowPosChanged(message);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      WMKeyDown(message);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      WMKeyUp(message);
      return;
    case WM_CHAR:
    case WM_SYSCHAR:
      WMChar(message);
      return;
    case WM_SETFOCUS:
      WMSetFocus(message);
      return;
    case WM_KILLFOCUS:
      WMKillFocus(message);
      return;
    case CM_ENTER:
      DoEnter();
      return;
    case CM_EXIT:
      DoExit();
      return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
      // Offered to every child until one takes it.
      for (TControl* c : QList<TControl*>(FControls)) {
        // The loop runs over a copy of the list, because a handler may add or remove children
        // while it runs.
        message.Result = c->Perform(message.Msg, message.WParam, message.LParam);
        if (message.Result != 0) return;
      }
      return;
    case CM_FONTCHANGED:
      // The control takes its new font first, so children that follow the parent's font read the
      // new one.
      TControl::Dispatch(message);
      for (TControl* c : FControls) c->Perform(CM_PARENTFONTCHANGED);
      return;
    case CM_PARENTCOLORCHANGED:
      TControl::Dispatch(message);
      return;
    default:
      TControl::Dispatch(message);
  }
}

// Without a bridged widget, as before creation, the message falls to the general default
// procedure.
void TWinControl::DefaultHandler(TMessage& message) {
  if (QWidget* w = Widget(); w && TWidgetBridge::Of(w)) {
    TWidgetBridge::Of(w)->DefaultProc(message);
    return;
  }
  DefWindowProc(FHandle, message);
}

void TWinControl::WMPaint(TMessage& message) {
  // A toolkit control without children paints itself; controls that draw
  // their own face, or carry children, go through the paint handler.
  if (!FControlState.testFlag(csCustomPaint) && FControls.isEmpty() && message.WParam == 0) {
    DefaultHandler(message);
    return;
  }
  PaintHandler(message);
}

// A WParam of 0 means the window's own paint, whose context comes from the bridge; any other value
// is a context to draw into. Windowless children are drawn here only in the second case, as on
// screen they have widgets of their own.
void TWinControl::PaintHandler(TMessage& message) {
  HDC dc = message.WParam;
  const bool foreign = dc != 0;
  if (!foreign) {
    TWidgetBridge* bridge = Widget() ? TWidgetBridge::Of(Widget()) : nullptr;
    TDeviceContext* context = bridge ? bridge->PaintContext() : nullptr;
    if (!context) {
      Invalidate();  // not inside a paint: the paint comes later
      return;
    }
    dc = context->Handle();
    Perform(WM_ERASEBKGND, dc, 0);
  }
  // WMEraseBkgnd skips a double-buffered control unless WParam and LParam are the same context.
  // Passing dc twice is therefore what makes this erase happen, while the one above is skipped.
  if (FDoubleBuffered) Perform(WM_ERASEBKGND, dc, static_cast<LPARAM>(dc));
  PaintWindow(dc);
  if (foreign) PaintControls(dc, nullptr);
}

HDC TWinControl::PaintContextHandle() const {
  TWidgetBridge* bridge = Widget() ? TWidgetBridge::Of(Widget()) : nullptr;
  TDeviceContext* context = bridge ? bridge->PaintContext() : nullptr;
  return context ? context->Handle() : 0;
}

void TWinControl::PaintWindow(HDC dc) {
  TMessage m{WM_PAINT, dc, 0, 0};
  if (QWidget* w = Widget(); w && dc != 0) {
    TWidgetBridge* bridge = TWidgetBridge::Of(w);
    if (bridge && bridge->PaintContext() && bridge->PaintContext()->Handle() == dc) {
      DefaultHandler(m);
      return;
    }
    // Painting into another context: the toolkit renders the widget there.
    RenderWidgetInto(w, FindDeviceContext(dc));
  }
}

// Null for first paints all windowless children; otherwise painting starts with first itself.
// Windowed children are left to PaintTo.
void TWinControl::PaintControls(HDC dc, TControl* first) {
  bool started = first == nullptr;
  for (TControl* c : FControls) {
    if (!started) {
      started = c == first;
      if (!started) continue;
    }
    if (dynamic_cast<TWinControl*>(c) || !c->Visible()) continue;
    const int saved = SaveDC(dc);
    // The origin moves before the clip is set, so the clip is in the child's coordinates: a child
    // at 10,20 sized 30 by 40 can draw on 10,20 to 40,60 of the parent. RestoreDC undoes both for
    // the next child.
    OffsetViewportOrgEx(dc, c->Left(), c->Top());
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, dc, 0);
    RestoreDC(dc, saved);
  }
}

// WM_PAINT with a context draws the control and its windowless children, then the windowed ones
// follow on top by recursion. Offsets add up: a child at 10,10 of a control painted at 5,5 lands
// at 15,15.
void TWinControl::PaintTo(HDC dc, int x, int y) {
  const int saved = SaveDC(dc);
  OffsetViewportOrgEx(dc, x, y);
  IntersectClipRect(dc, 0, 0, Width(), Height());
  Perform(WM_ERASEBKGND, dc, 0);
  Perform(WM_PAINT, dc, 0);
  for (TControl* c : FControls)
    if (auto* win = dynamic_cast<TWinControl*>(c); win && win->Visible()) win->PaintTo(dc, win->Left(), win->Top());
  RestoreDC(dc, saved);
}

void TWinControl::WMEraseBkgnd(TMessage& message) {
  if (FDoubleBuffered && message.WParam != static_cast<WPARAM>(message.LParam)) {
    // Reports the background as erased although nothing was drawn; PaintHandler repeats the
    // message in the form that does fill.
    message.Result = 1;
    return;
  }
  ::FillRect(message.WParam, ClientRect(), Color());
  message.Result = 1;
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
  // The window's new place, whoever moved it (SetWindowPos or the window
  // system), becomes the control's bounds; the default handling sends
  // WM_MOVE and WM_SIZE for what changed.
  if (const auto* pos = FromLParam<const WINDOWPOS>(message.LParam)) {
    const bool move = !(pos->flags & SWP_NOMOVE), size = !(pos->flags & SWP_NOSIZE);
    if (move || size)
      SetBoundsFields(move ? pos->x : Left(), move ? pos->y : Top(), size ? pos->cx : Width(),
                      size ? pos->cy : Height());
  }
  // Comes after the fields are set, since the WM_SIZE it sends lays out the children from the new
  // bounds.
  DefaultHandler(message);
}

void TWinControl::WMSize(TMessage& message) {
  DefaultHandler(message);
  AlignChildren();
  // While the control is still loading, its children are aligned but Resize is not called.
  if (!ComponentState().testFlag(csLoading)) Resize();
}

LRESULT TWinControl::DialogCode() { return Perform(WM_GETDLGCODE); }

void TWinControl::WMKeyDown(TMessage& message) {
  const auto key = static_cast<uint16_t>(message.WParam);
  LRESULT mask = 0;
  switch (key) {
    case VK_TAB:
      mask = DLGC_WANTTAB;
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      mask = DLGC_WANTARROWS;
      break;
    case VK_RETURN:
    case VK_ESCAPE:
      mask = DLGC_WANTALLKEYS;
      break;
    default:
      break;
  }
  // Dialog keys (Tab, arrows, Enter, Escape) go to the form first unless the control wants them.
  if (mask != 0 && !(DialogCode() & mask)) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->Perform(CM_DIALOGKEY, key, message.LParam) != 0) {
      message.Result = 1;
      return;
    }
  }
  if (DoKeyDown(message)) return;
  DefaultHandler(message);
}

void TWinControl::WMKeyUp(TMessage& message) {
  if (DoKeyUp(message)) return;
  DefaultHandler(message);
}

// Characters typed with Alt never reach DoKeyPress. Plain ones are first offered to the form as
// accelerators unless the control asks for DLGC_WANTCHARS, which keeps typed letters from
// triggering buttons.
void TWinControl::WMChar(TMessage& message) {
  const auto ch = static_cast<uint16_t>(message.WParam);
  TCustomForm* form = GetParentForm(this);
  if (message.Msg == WM_SYSCHAR) {
    // Alt with a character: the control whose accelerator it is.
    if (form && ch != VK_SPACE && form->Perform(CM_DIALOGCHAR, ch, message.LParam) != 0) {
      message.Result = 1;
      return;
    }
    DefaultHandler(message);
    return;
  }
  if (form && !(DialogCode() & DLGC_WANTCHARS) && form->Perform(CM_DIALOGCHAR, ch, message.LParam) != 0) {
    message.Result = 1;
    return;
  }
  if (DoKeyPress(message)) return;
  DefaultHandler(message);
}

// The form sees the key first when KeyPreview is on; its own call finds form equal to this, so it
// does not recurse. A handler consumes a key by setting it to 0.
bool TWinControl::DoKeyDown(TMessage& message) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() && form->DoKeyDown(message)) return true;
  if (FControlStyle.testFlag(csNoStdEvents)) return false;
  auto key = static_cast<uint16_t>(message.WParam);
  KeyDown(key, CurrentShiftState());
  // A key changed by the handler is written back, so default handling acts on the new one.
  message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& message) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() && form->DoKeyUp(message)) return true;
  if (FControlStyle.testFlag(csNoStdEvents)) return false;
  auto key = static_cast<uint16_t>(message.WParam);
  KeyUp(key, CurrentShiftState());
  message.WParam = key;
  return key == 0;
}

// The handler may replace the character: turning 'a' into 'A' makes default handling receive 'A',
// and setting it to 0 swallows it.
bool TWinControl::DoKeyPress(TMessage& message) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() && form->DoKeyPress(message)) return true;
  if (FControlStyle.testFlag(csNoStdEvents)) return false;
  QChar ch(static_cast<char16_t>(message.WParam));
  KeyPress(ch);
  message.WParam = ch.unicode();
  return ch.unicode() == 0;
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(QChar& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::WMSetFocus(TMessage& message) {
  DefaultHandler(message);
  if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& message) { DefaultHandler(message); }

// Finds the first single ampersand and compares the next character without regard to case. In "Cut
// && &Paste" the double one is skipped as a literal, so P and p match. A trailing ampersand marks
// nothing.
bool IsAccel(uint16_t key, const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption[i + 1].toUpper() == QChar(static_cast<char16_t>(key)).toUpper();
  }
  return false;
}

// --- canvases and custom controls

void TControlCanvas::CreateHandle() {
  QWidget* w = WidgetOf(FControl);
  TWidgetBridge* bridge = w ? TWidgetBridge::Of(w) : nullptr;
  if (bridge && bridge->PaintContext()) {
    // Borrowed from the paint in progress, so the canvas must not free it.
    AdoptContext(bridge->PaintContext(), false);
    return;
  }
  // Outside a paint a drawing goes nowhere: the control is painted again
  // soon, and its paint draws the same.
  FreeContext();
  // The old context is freed first because it draws on the image replaced here. The size is at
  // least 1 by 1, since a QImage with a zero side is null and cannot be painted on.
  FScratch =
      std::make_unique<QImage>(std::max(1, FControl->Width()), std::max(1, FControl->Height()), QImage::Format_RGB32);
  AdoptContext(new TDeviceContext(FScratch.get()), true);
  FControl->Invalidate();
}

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  // Makes WMPaint use PaintHandler even without children; otherwise a plain widget would paint
  // itself and Paint would not be called.
  FControlState |= csCustomPaint;
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Paint() {}

// The canvas holds the context just for the length of Paint and lets go of it afterwards, as a
// paint's context is not valid later.
void TCustomControl::PaintWindow(HDC dc) {
  FCanvas->SetHandle(dc);
  Paint();
  FCanvas->SetHandle(0);
}

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Paint() {}

// A WM_PAINT without a context draws nothing and is not passed on to the base class.
void TGraphicControl::Dispatch(TMessage& message) {
  if (message.Msg == WM_PAINT) {
    if (message.WParam != 0) {
      FCanvas->SetHandle(message.WParam);
      Paint();
      FCanvas->SetHandle(0);
    }
    return;
  }
  TControl::Dispatch(message);
}
