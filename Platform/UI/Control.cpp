/*
 * Holds a control's state in its own fields and turns window messages into virtual methods and
 * events. A message enters through WindowProc, goes on to WndProc, which tracks the left button,
 * and then to Dispatch, which picks the handler; DefaultHandler gives it back to the widget's
 * bridge for the toolkit's own processing. Setters that affect the widget push the fields to it
 * with SyncWidget, and many also send the control a message through Perform, so a replaced
 * WindowProc sees the change. Changed bounds lead to a new layout by the parent. The widget may be
 * absent, so the fields are the lasting state.
 */
#include "Control.h"

#include "ControlWidget.h"
#include "Form.h"
#include "Menus.h"
#include "UIApplication.h"
#include "WidgetBackend.h"
#include "WinControl.h"

#include <QGuiApplication>

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s |= ssShift;
  if (keys & MK_CONTROL) s |= ssCtrl;
  if (keys & MK_LBUTTON) s |= ssLeft;
  if (keys & MK_RBUTTON) s |= ssRight;
  if (keys & MK_MBUTTON) s |= ssMiddle;
  // The mouse message flags have no bit for Alt, so it is read from the keyboard as it is now, and
  // only when an application object exists.
  if (QGuiApplication::instance() && (QGuiApplication::keyboardModifiers() & Qt::AltModifier)) s |= ssAlt;
  return s;
}

TShiftState CurrentShiftState() {
  TShiftState s;
  if (!QGuiApplication::instance()) return s;
  const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::AltModifier) s |= ssAlt;
  return s;
}

TCustomForm* GetParentForm(const TControl* control) {
  const TControl* c = control;
  while (c && c->Parent()) c = c->Parent();
  // The walk ends at the topmost ancestor. The cast gives null when that is not a form, and also
  // when the control passed in was null.
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

TControl::TControl(TComponent* owner)
    : TComponent(owner),
      FControlStyle(TControlStyle(csCaptureMouse) | csClickEvents | csSetCaption | csDoubleClicks),
      FFont(std::make_unique<TFont>()) {
  // The lambda calls the virtual WndProc, so a derived class's override is reached, while code
  // that replaces WindowProc can keep this value and call it to pass messages on.
  WindowProc = [this](TMessage& m) { WndProc(m); };
  // An edit made directly on the font object, not only one through SetFont, comes back here and
  // updates the widget.
  FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
  UIApplication().ControlGoing(this);
  if (FParent) FParent->RemoveControl(this);
  DestroyWidget();
}

void TControl::BeforeDestruction() {
  TComponent::BeforeDestruction();
  if (FParent) FParent->RemoveControl(this);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Result starts at 0, so that is what the caller gets when no handler sets it. The call is
  // synchronous and bypasses the toolkit's event queue.
  TMessage m{msg, wParam, lParam, 0};
  if (WindowProc)
    WindowProc(m);
  else
    WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& message) {
  // The subtraction works because each button's messages are numbered press, release, double click
  // in a row: WM_RBUTTONDBLCLK 0x206 less 2 is WM_RBUTTONDOWN 0x204. The changed number no longer
  // matches the event waiting in the bridge, so the toolkit's default handling gets a newly made
  // press as well.
  if (message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_MBUTTONDBLCLK) {
    // A control without double clicks sees a second press instead.
    if (!FControlStyle.testFlag(csDoubleClicks) &&
        (message.Msg == WM_LBUTTONDBLCLK || message.Msg == WM_RBUTTONDBLCLK || message.Msg == WM_MBUTTONDBLCLK))
      message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    // Kept up to date before Dispatch, so handlers already see the new button state through
    // MouseCapture.
    if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) FControlState |= csLButtonDown;
    if (message.Msg == WM_LBUTTONUP) FControlState &= ~TControlState(csLButtonDown);
  }
  Dispatch(message);
}

void TControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
      ButtonDown(message, mbLeft, false);
      return;
    case WM_RBUTTONDOWN:
      ButtonDown(message, mbRight, false);
      return;
    case WM_MBUTTONDOWN:
      ButtonDown(message, mbMiddle, false);
      return;
    case WM_LBUTTONDBLCLK:
      ButtonDown(message, mbLeft, true);
      return;
    case WM_RBUTTONDBLCLK:
      ButtonDown(message, mbRight, true);
      return;
    case WM_MBUTTONDBLCLK:
      ButtonDown(message, mbMiddle, true);
      return;
    case WM_LBUTTONUP:
      ButtonUp(message, mbLeft);
      return;
    case WM_RBUTTONUP:
      ButtonUp(message, mbRight);
      return;
    case WM_MBUTTONUP:
      ButtonUp(message, mbMiddle);
      return;
    case WM_MOUSEMOVE: {
      DefaultHandler(message);
      UIApplication().HintMouseMove(this, ClientToScreen(PointFromLParam(message.LParam)));
      // The style holds back only the event; the toolkit's handling and the hint logic above have
      // already had the move.
      if (!FControlStyle.testFlag(csNoStdEvents)) {
        const TPoint p = PointFromLParam(message.LParam);
        MouseMove(KeysToShiftState(message.WParam), p.X, p.Y);
      }
      return;
    }
    case WM_MOUSEHOVER:
      UIApplication().ActivateHint(this, ClientToScreen(PointFromLParam(message.LParam)));
      return;
    case CM_MOUSEENTER:
      FMouseInControl = true;
      MouseEnter();
      return;
    case CM_MOUSELEAVE:
      UIApplication().HintMouseLeave(this);
      FMouseInControl = false;
      MouseLeave();
      return;
    case WM_CONTEXTMENU: {
      // This message carries a screen position, unlike the button messages. The event gets it in
      // client coordinates, while the menu pops up at the screen point.
      const TPoint screen = PointFromLParam(message.LParam);
      bool handled = false;
      if (OnContextPopup) OnContextPopup(this, ScreenToClient(screen), handled);
      if (handled) {
        message.Result = 1;
        return;
      }
      if (FPopupMenu) {
        FPopupMenu->SetPopupComponent(this);
        FPopupMenu->Popup(screen.X, screen.Y);
        message.Result = 1;
        return;
      }
      DefaultHandler(message);
      return;
    }
    case CM_PARENTFONTCHANGED:
      ParentFontChanged();
      return;
    case CM_PARENTCOLORCHANGED:
      ParentColorChanged();
      return;
    // These setters have stored the new value before the message arrives, so a repaint is all that
    // is left to do.
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
      Invalidate();
      return;
    default:
      DefaultHandler(message);
  }
}

void TControl::DefaultHandler(TMessage& message) {
  // Without a widget the message simply ends here, with the Result it has so far.
  if (TWidgetBridge* bridge = FWidget ? TWidgetBridge::Of(FWidget) : nullptr) bridge->DefaultProc(message);
}

void TControl::ButtonDown(TMessage& m, TMouseButton button, bool doubleClick) {
  UIApplication().CancelHint();
  DefaultHandler(m);
  if (FControlStyle.testFlag(csCaptureMouse)) SetMouseCapture(true);
  // A press only arms the click; ButtonUp completes it. A double click calls DblClick at once and
  // leaves csClicked unset, so press, release, double click, release gives one Click and one
  // DblClick. With csDoubleClicks off the second press arms again and gives two Clicks.
  if (button == mbLeft && FControlStyle.testFlag(csClickEvents)) {
    if (doubleClick)
      DblClick();
    else
      FControlState |= csClicked;
  }
  DoMouseDown(m, button, doubleClick ? TShiftState(ssDouble) : TShiftState());
}

void TControl::ButtonUp(TMessage& m, TMouseButton button) {
  DefaultHandler(m);
  if (FControlStyle.testFlag(csCaptureMouse)) SetMouseCapture(false);
  if (button == mbLeft && FControlState.testFlag(csClicked)) {
    // Disarmed before Click runs, so a handler that processes further messages cannot set off the
    // same click twice. A release outside the client area disarms too, but clicks nothing.
    FControlState &= ~TControlState(csClicked);
    if (ClientRect().Contains(PointFromLParam(m.LParam))) Click();
  }
  DoMouseUp(m, button);
}

void TControl::DoMouseDown(const TMessage& m, TMouseButton button, TShiftState extra) {
  if (FControlStyle.testFlag(csNoStdEvents)) return;
  const TPoint p = PointFromLParam(m.LParam);
  MouseDown(button, KeysToShiftState(m.WParam) | extra, p.X, p.Y);
}

void TControl::DoMouseUp(const TMessage& m, TMouseButton button) {
  if (FControlStyle.testFlag(csNoStdEvents)) return;
  const TPoint p = PointFromLParam(m.LParam);
  MouseUp(button, KeysToShiftState(m.WParam), p.X, p.Y);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::Changed() {}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // SetPopupMenu registers for this notice; without it FPopupMenu would dangle once the menu is
  // freed.
  if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::Loaded() {
  TComponent::Loaded();
  // UpdateAnchorRules skips its work while csLoading is set, so bounds set during loading record
  // nothing and the distances are taken here from the loaded bounds.
  UpdateAnchorRules();
}

bool TControl::MouseCapture() const { return FControlState.testFlag(csLButtonDown) && FWidget; }

void TControl::SetMouseCapture(bool) {
  // The toolkit keeps the mouse with the widget a button was pressed on
  // until the button is released, which is what the original's capture
  // does for a click.
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (parent == this) throw EInvalidOperation(QStringLiteral("A control cannot have itself as its parent"));
  // FParent is not written here: the two parents' RemoveControl and InsertControl do the
  // bookkeeping, the old one first. A null parent only detaches the control.
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

void TControl::SetBoundsFields(int left, int top, int width, int height) {
  FLeft = left;
  FTop = top;
  FWidth = std::max(0, width);
  FHeight = std::max(0, height);
  SyncWidget();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Unchanged bounds stop here, which keeps a layout that sets the same bounds again from asking
  // the parent for yet another layout.
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  SetBoundsFields(left, top, width, height);
  // The distances are recorded before the parent is asked for a layout, so that the layout works
  // from the new place and not from the previous one.
  UpdateAnchorRules();
  // lParam is 0 here, while the bridge sends the same message with a WINDOWPOS when the window
  // system moves a window. A handler must check lParam before reading through it.
  Perform(WM_WINDOWPOSCHANGED, 0, 0);
  RequestAlign();
  if (!ComponentState().testFlag(csLoading)) Resize();
}

namespace {
// Set while a layout places controls. UpdateAnchorRules then records nothing for controls on this
// thread, so a size the layout worked out does not replace the distances it was worked out from.
thread_local bool gAnchorMove = false;
}

void TControl::SetAlignedBounds(int left, int top, int width, int height) {
  // The former value is put back instead of false, so a nested call does not end the outer
  // layout's protection early.
  const bool outer = std::exchange(gAnchorMove, true);
  SetBounds(left, top, width, height);
  gAnchorMove = outer;
}

void TControl::UpdateAnchorRules() {
  if (gAnchorMove || ComponentState().testFlag(csLoading)) return;
  // A zero parent size makes ApplyAnchors return at once, so a control with the default anchors
  // keeps its place when the parent is resized.
  if (FAnchors == DefaultAnchors) {
    FOriginalParentSize = {};
    return;
  }
  // What X holds depends on the anchors. For Left 10 and Width 40 it is the width 40 with both
  // sides anchored, the left edge 10 with the right side alone, and otherwise the centre 30.
  // ApplyAnchors must read it by the same cases.
  if (FAnchors & akRight)
    FAnchorRules.X = (FAnchors & akLeft) ? FWidth : FLeft;
  else
    FAnchorRules.X = FLeft + FWidth / 2;
  if (FAnchors & akBottom)
    FAnchorRules.Y = (FAnchors & akTop) ? FHeight : FTop;
  else
    FAnchorRules.Y = FTop + FHeight / 2;
  if (FParent) {
    TRect r = FParent->ClientRect();
    FParent->AdjustClientRect(r);
    FOriginalParentSize = {r.Right, r.Bottom};
  }
}

void TControl::ApplyAnchors(int parentWidth, int parentHeight) {
  if (FAlign != alNone || FOriginalParentSize.X == 0 || FOriginalParentSize.Y == 0) return;
  int left = FLeft, top = FTop, width = FWidth, height = FHeight;
  // Works from the recorded values and not the current bounds, so repeated resizes add up no
  // error. Recorded at parent width 200 with both sides anchored and width 180, a parent of 250
  // gives 250 - (200 - 180) = 230. A negative result is cut to 0 by SetBoundsFields, and the
  // control grows back with the parent.
  if (FAnchors & akRight) {
    if (FAnchors & akLeft)
      width = parentWidth - (FOriginalParentSize.X - FAnchorRules.X);
    else
      left = parentWidth - (FOriginalParentSize.X - FAnchorRules.X);
  } else if (!(FAnchors & akLeft)) {
    // With neither side anchored the centre keeps its share of the parent: centre 100 of 200
    // becomes 150 of 300, and width 40 puts the left edge at 130. The product is formed in long
    // long because two int values could overflow.
    left = static_cast<int>(static_cast<long long>(FAnchorRules.X) * parentWidth / FOriginalParentSize.X) - width / 2;
  }
  if (FAnchors & akBottom) {
    if (FAnchors & akTop)
      height = parentHeight - (FOriginalParentSize.Y - FAnchorRules.Y);
    else
      top = parentHeight - (FOriginalParentSize.Y - FAnchorRules.Y);
  } else if (!(FAnchors & akTop)) {
    top = static_cast<int>(static_cast<long long>(FAnchorRules.Y) * parentHeight / FOriginalParentSize.Y) - height / 2;
  }
  SetAlignedBounds(left, top, width, height);
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignChildren();
}

void TControl::SetClientSize(int width, int height) {
  const TRect c = ClientRect();
  // The outer size changes by as much as the client size is off: outer 200 with client 190, asked
  // for 100, gives 200 + (100 - 190) = 110.
  SetBounds(FLeft, FTop, FWidth + (width - c.Width()), FHeight + (height - c.Height()));
}

TPoint TControl::ClientOrigin() const {
  // Without a parent, Left and Top already are screen coordinates, which ends the recursion.
  if (!FParent) return {FLeft, FTop};
  const TPoint p = FParent->ClientOrigin();
  return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& p) const {
  const TPoint o = ClientOrigin();
  return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
  const TPoint o = ClientOrigin();
  return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetAlign(TAlign align) {
  if (align == FAlign) return;
  FAlign = align;
  // Aligned controls fall back to left and top anchors; ApplyAnchors leaves them alone while they
  // have an alignment.
  if (align != alNone && align != alCustom) FAnchors = TAnchors(akLeft) | akTop;
  RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors) {
  if (anchors == FAnchors) return;
  FAnchors = anchors;
  UpdateAnchorRules();
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  // The control is told before its widget is shown or hidden, with the new state in wParam.
  Perform(CM_VISIBLECHANGED, visible ? 1 : 0);
  SyncWidget();
  RequestAlign();
}

bool TControl::WidgetVisible() const { return FVisible; }

// Without a parent this is false, so the walk up can succeed only through an override that answers
// for a shown window.
bool TControl::IsShowing() const { return FVisible && FParent && FParent->IsShowing(); }

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  SyncWidget();
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const QString& text) {
  if (text == FText) return;
  FText = text;
  SyncWidget();
  Perform(CM_TEXTCHANGED);
}

void TControl::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  // Setting a colour of its own ends the following of the parent's.
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool parentColor) {
  if (parentColor == FParentColor) return;
  FParentColor = parentColor;
  if (parentColor && FParent) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent) return;
  SetColor(FParent->Color());
  // SetColor has just cleared the flag when the colour differed, so it is set again afterwards;
  // otherwise the control would follow its parent only once.
  FParentColor = true;
}

void TControl::SetParentFont(bool parentFont) {
  if (parentFont == FParentFont) return;
  FParentFont = parentFont;
  if (parentFont && FParent) Perform(CM_PARENTFONTCHANGED);
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  // Assign reports its change through OnChange to FontChanged, which would take it for a font of
  // the control's own and clear FParentFont. The flag tells the two cases apart.
  FSettingParentFont = true;
  FFont->Assign(FParent->Font());
  FSettingParentFont = false;
}

void TControl::FontChanged() {
  if (!FSettingParentFont) FParentFont = false;
  SyncWidget();
  Perform(CM_FONTCHANGED);
}

void TControl::SetHint(const QString& hint) { FHint = hint; }

void TControl::SetShowHint(bool showHint) {
  FShowHint = showHint;
  FParentShowHint = false;
}

void TControl::SetParentShowHint(bool parentShowHint) {
  FParentShowHint = parentShowHint;
  if (parentShowHint && FParent) FShowHint = FParent->ShowHint();
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == FCursor) return;
  FCursor = cursor;
  SyncWidget();
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  // The old menu is released before the new one is registered, so setting the same menu again
  // still leaves the control registered with it.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = menu;
  if (menu) menu->FreeNotification(this);
}

void TControl::Invalidate() { InvalidateWidget(FWidget); }

void TControl::Repaint() { RepaintWidget(FWidget); }

void TControl::Update() { Repaint(); }

void TControl::BringToFront() {
  if (FParent) {
    // The order of FControls is the stacking order, with the last control on top. The list is
    // edited directly because the parent does not change.
    FParent->FControls.removeOne(this);
    FParent->FControls.append(this);
    FParent->UpdateChildStacking();
  } else {
    RaiseWidget(FWidget);
  }
}

void TControl::SendToBack() {
  if (FParent) {
    FParent->FControls.removeOne(this);
    FParent->FControls.prepend(this);
    FParent->UpdateChildStacking();
  } else {
    LowerWidget(FWidget);
  }
}

QWidget* TControl::Widget() const { return FWidget.data(); }

QWidget* WidgetOf(const TControl* control) { return control ? control->Widget() : nullptr; }

void TControl::CreateWidget() {
  if (FWidget || !FParent) return;
  QWidget* parentWidget = FParent->ClientWidget();
  // A parent without a widget is no error: the control stays without one, and its fields keep the
  // state until a later call.
  if (!parentWidget) return;
  // The widget must be attached before SyncWidget, which works on FWidget. The toolkit puts a new
  // child above its siblings, so the stacking order is applied again afterwards.
  AttachWidget(new TControlWidget<QWidget>(this, parentWidget));
  SyncWidget();
  FParent->UpdateChildStacking();
}

void TControl::AttachWidget(QWidget* widget) { FWidget = widget; }

void TControl::SyncWidget() {
  // A window being made stays hidden until its children are in place.
  ApplyWidgetState(FWidget, {.Bounds = BoundsRect(),
                             .Font = FFont.get(),
                             .Enabled = FEnabled,
                             .Cursor = FCursor,
                             .Visible = WidgetVisible() && !FControlState.testFlag(csCreating),
                             .Title = FText});
}

void TControl::DestroyWidget() {
  QWidget* w = FWidget;
  if (!w) return;
  // Cleared first, so code that runs during the teardown finds a control without a widget.
  FWidget = nullptr;
  TWidgetBridge* bridge = TWidgetBridge::Of(w);
  // A message handler can cause this call while the widget's HandleEvent is still on the stack; an
  // immediate delete would free the object those frames return to.
  const bool busy = bridge && bridge->InEvent();
  if (bridge) bridge->Detach();
  if (busy) {
    // The widget is inside one of its own events: it goes once that is over.
    SetWidgetVisible(w, false);
    w->deleteLater();
  } else {
    delete w;
  }
}

void TControl::WidgetLost() { FWidget = nullptr; }
