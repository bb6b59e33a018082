/*
 * Carries events from toolkit widgets to controls and back. HandleEvent turns an event into a
 * window message and sends it through the control's WindowProc; meanwhile input and paint events
 * wait in FPending. When the control's handlers reach DefaultHandler, DefaultProc finds the
 * waiting entry and lets the toolkit process the event through BaseEvent, so a handler that keeps
 * such a message also keeps the toolkit from acting on it. A message without a waiting event, such
 * as one from Perform, goes to Synthesize, which makes an event for it. Handlers may destroy the
 * control, so FControl can turn null during a send.
 */
#include "ControlWidget.h"

#include "Control.h"
#include "KeyCodes.h"
#include "UIApplication.h"
#include "WidgetBackend.h"
#include "WinControl.h"
#include "WinUser.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Whether a key press produces a character message, as the original's
// keyboard translation does (printable text, Backspace, Tab, Enter,
// Escape and the Ctrl+letter codes; not Delete).
bool ProducesChar(const QKeyEvent* k) {
  const QString text = k->text();
  if (text.isEmpty()) return false;
  const char16_t c = text.at(0).unicode();
  // Ctrl+C has the text 0x03 and counts; Delete has 0x7F and does not. An arrow key has no text
  // and was turned away above.
  return c >= 0x20 ? c != 0x7F : (c == 0x08 || c == 0x09 || c == 0x0D || c == 0x1B || (c >= 0x01 && c <= 0x1A));
}

LPARAM KeyData(const QKeyEvent* k, bool alt, bool release) {
  uint32_t data = 1;  // repeat count
  // Bit 29 says Alt is held, bit 30 that the key was down before, bit 31 that it is going up. A
  // first press gives 1, an automatic repeat 0x40000001 and a release 0xC0000001.
  if (alt) data |= 1u << 29;
  if (release) data |= (1u << 30) | (1u << 31);
  if (!release && k->isAutoRepeat()) data |= 1u << 30;
  return static_cast<LPARAM>(data);
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  // The toolkit's button set is the state after the event, so a release no longer contains the
  // button that was let go. Alt has no flag here; KeysToShiftState asks the keyboard for it.
  WPARAM keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

// The mouse message of a button event; 0 for buttons the original has no message for.
UINT MouseMessage(QEvent::Type type, Qt::MouseButton button) {
  int base;
  switch (button) {
    case Qt::LeftButton:
      base = WM_LBUTTONDOWN;
      break;
    case Qt::RightButton:
      base = WM_RBUTTONDOWN;
      break;
    case Qt::MiddleButton:
      base = WM_MBUTTONDOWN;
      break;
    default:
      return 0;
  }
  switch (type) {
    case QEvent::MouseButtonPress:
      return static_cast<UINT>(base);
    case QEvent::MouseButtonRelease:
      // Each button's press, release and double click are numbered in a row: from WM_RBUTTONDOWN
      // 0x204 the release is 0x205 and the double click 0x206.
      return static_cast<UINT>(base + 1);
    case QEvent::MouseButtonDblClick:
      return static_cast<UINT>(base + 2);
    default:
      return 0;
  }
}

// The event a mouse message stands for, made for the toolkit's default handling.
std::unique_ptr<QMouseEvent> MouseEventFor(const TMessage& m, QWidget* w) {
  QEvent::Type type;
  Qt::MouseButton button = Qt::NoButton;
  switch (m.Msg) {
    case WM_MOUSEMOVE:
      type = QEvent::MouseMove;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      type = QEvent::MouseButtonPress;
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      type = QEvent::MouseButtonRelease;
      break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      type = QEvent::MouseButtonDblClick;
      break;
    default:
      return nullptr;
  }
  if (m.Msg != WM_MOUSEMOVE) {
    // Three messages per button, counted from WM_LBUTTONDOWN 0x201: WM_RBUTTONDBLCLK 0x206 gives 5
    // / 3 = 1, the right button, and WM_MBUTTONDOWN 0x207 gives 6 / 3 = 2, the middle one. A move
    // belongs to no button and keeps NoButton.
    const UINT kind = (m.Msg - WM_LBUTTONDOWN) / 3;
    button = kind == 0 ? Qt::LeftButton : kind == 1 ? Qt::RightButton : Qt::MiddleButton;
  }
  // Held buttons and modifiers come from wParam and not from the real mouse, so the event says
  // what the message says, even if a handler changed it.
  Qt::MouseButtons buttons;
  if (m.WParam & MK_LBUTTON) buttons |= Qt::LeftButton;
  if (m.WParam & MK_RBUTTON) buttons |= Qt::RightButton;
  if (m.WParam & MK_MBUTTON) buttons |= Qt::MiddleButton;
  Qt::KeyboardModifiers modifiers;
  if (m.WParam & MK_SHIFT) modifiers |= Qt::ShiftModifier;
  if (m.WParam & MK_CONTROL) modifiers |= Qt::ControlModifier;
  const TPoint p = PointFromLParam(m.LParam);
  const QPointF local(p.X, p.Y);
  return std::make_unique<QMouseEvent>(type, local, w->mapToGlobal(local), button, buttons, modifiers);
}

}  // namespace

TWidgetBridge::TWidgetBridge(TControl* control) : FControl(control) {}

TWidgetBridge::~TWidgetBridge() {
  // The toolkit destroyed the widget together with its parent's.
  if (TControl* c = std::exchange(FControl, nullptr)) c->WidgetLost();
}

TWidgetBridge* TWidgetBridge::Of(const QWidget* widget) {
  // The bridge is a second base beside the widget class, so this is a cast across; it gives null
  // for a plain toolkit widget and for null.
  return dynamic_cast<TWidgetBridge*>(const_cast<QWidget*>(widget));
}

HWND TWidgetBridge::Handle() const {
  const auto* win = dynamic_cast<TWinControl*>(FControl);
  // Gives 0 for a control without a window and for a windowed one whose handle is not allocated;
  // the message then goes out with no window handle.
  return win && win->HandleAllocated() ? const_cast<TWinControl*>(win)->Handle() : 0;
}

void TWidgetBridge::Send(TMessage& message) {
  // A handler may cut the control off from its widget, so callers that still need FControl after a
  // send test it again.
  if (!FControl) return;
  // An exception must not travel through the toolkit's event handling.
  try {
    if (FControl->WindowProc)
      FControl->WindowProc(message);
    else
      FControl->WndProc(message);
  } catch (...) {
    UIApplication().HandleException(FControl, std::current_exception());
  }
}

bool TWidgetBridge::Deliver(QEvent* event, UINT msg, WPARAM wParam, LPARAM lParam, bool alwaysBase) {
  // The entry lets DefaultProc find the event behind the message. Nested deliveries push and pop
  // their own entries in between, so the last one after Send is this one again.
  FPending.append({event, msg, lParam});
  TMessage m{msg, wParam, lParam, 0};
  Send(m);
  const bool defaulted = FPending.takeLast().defaulted;
  // When defaulted is set, the toolkit has had the event already, and a second BaseEvent would
  // process it twice.
  if (alwaysBase && !defaulted) return BaseEvent(event);
  return true;
}

bool TWidgetBridge::HandleEvent(QEvent* event) {
  if (!FControl) return BaseEvent(event);
  // A counter and not a flag, because a handler can cause another event on the same widget. The
  // guard lowers it on every way out, exceptions included.
  ++FDepth;
  struct TDepthGuard {
    int& depth;
    ~TDepthGuard() { --depth; }
  } guard{FDepth};

  QWidget* self = Self();
  switch (event->type()) {
    case QEvent::Paint:
      return HandlePaint(static_cast<QPaintEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return HandleMouse(static_cast<QMouseEvent*>(event));
    case QEvent::Wheel: {
      auto* w = static_cast<QWheelEvent*>(event);
      if (!self->isEnabled()) return BaseEvent(event);
      const int delta = w->angleDelta().y();
      const QPoint g = w->globalPosition().toPoint();
      // The wheel distance goes into the high word as a signed 16-bit value: -120 becomes 0xFF88,
      // so wParam holds 0xFF880000 plus the key flags. The unsigned step stops the sign from
      // spreading into higher bits.
      const WPARAM wp = MouseKeys(w->buttons(), w->modifiers()) |
                        (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16);
      // The wheel position is in screen coordinates, while the button and move messages use client
      // ones.
      Deliver(event, WM_MOUSEWHEEL, wp, MakeLParam(g.x(), g.y()), false);
      event->accept();
      return true;
    }
    case QEvent::Enter: {
      TMessage m{CM_MOUSEENTER, 0, 0, 0};
      Send(m);
      // The toolkit gets enter and leave whatever the handlers do, since these messages have no
      // waiting event.
      return BaseEvent(event);
    }
    case QEvent::Leave: {
      TMessage m{CM_MOUSELEAVE, 0, 0, 0};
      Send(m);
      return BaseEvent(event);
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return HandleKey(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
      return HandleInputMethod(static_cast<QInputMethodEvent*>(event));
    case QEvent::FocusIn:
      return Deliver(event, WM_SETFOCUS, 0, 0, false);
    case QEvent::FocusOut: {
      const QWidget* next = QApplication::focusWidget();
      WPARAM to = 0;
      // The widget that gets the focus may be an inner part of a control, so its parents are
      // searched for the first one with a window handle. The result stays 0 when no widget here
      // has the focus.
      for (const QWidget* w = next; w && !to; w = w->parentWidget()) to = WindowHandleOfWidget(w);
      return Deliver(event, WM_KILLFOCUS, to, 0, false);
    }
    case QEvent::Resize:
    case QEvent::Move: {
      const bool result = BaseEvent(event);
      if (auto* win = dynamic_cast<TWinControl*>(FControl); win && self->isWindow()) {
        // The window system moved or sized a top-level window: reported as
        // the window's new place; the control's handler takes the bounds.
        const QPoint pos = self->pos();
        const QSize size = self->size();
        // Bounds the control set itself are in its fields before they reach the widget, so they
        // compare equal here and are not reported back to it.
        const bool moved = pos.x() != win->Left() || pos.y() != win->Top();
        const bool sized = size.width() != win->Width() || size.height() != win->Height();
        if (moved || sized) {
          const WINDOWPOS place{Handle(),
                                0,
                                pos.x(),
                                pos.y(),
                                size.width(),
                                size.height(),
                                SWP_NOZORDER | SWP_NOACTIVATE | (moved ? 0u : SWP_NOMOVE) | (sized ? 0u : SWP_NOSIZE)};
          // Both halves of the change, as the window system reports them; by the
          // time the toolkit tells, the window stands at its new place already.
          WINDOWPOS changing = place;
          TMessage before{WM_WINDOWPOSCHANGING, 0, ToLParam(&changing), 0};
          Send(before);
          // The first message's handler may have ended the control's link to this widget.
          if (!FControl) return result;
          WINDOWPOS changed = place;
          TMessage m{WM_WINDOWPOSCHANGED, 0, ToLParam(&changed), 0};
          Send(m);
        }
      }
      return result;
    }
    case QEvent::Show:
    case QEvent::Hide: {
      const bool result = BaseEvent(event);
      // Spontaneous events come from the window system, for instance when a window is minimized;
      // only showing and hiding by the program is reported, and only to windowed controls.
      if (!event->spontaneous() && dynamic_cast<TWinControl*>(FControl)) {
        TMessage m{CM_SHOWINGCHANGED, 0, 0, 0};
        Send(m);
      }
      return result;
    }
    case QEvent::Close: {
      TMessage m{WM_CLOSE, 0, 0, 0};
      Send(m);
      event->ignore();  // the form decides whether it hides
      return true;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
      const bool result = BaseEvent(event);
      TMessage m{WM_ACTIVATE, event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0, 0};
      Send(m);
      return result;
    }
    case QEvent::WindowStateChange: {
      const bool result = BaseEvent(event);
      const Qt::WindowStates state = self->windowState();
      // Minimized is tested first because a window can carry both states, when it was maximized
      // before it was minimized.
      const WPARAM kind = state & Qt::WindowMinimized   ? SIZE_MINIMIZED
                          : state & Qt::WindowMaximized ? SIZE_MAXIMIZED
                                                        : SIZE_RESTORED;
      TMessage m{WM_SIZE, kind, MakeLParam(self->width(), self->height()), 0};
      Send(m);
      return result;
    }
    case QEvent::ContextMenu: {
      auto* c = static_cast<QContextMenuEvent*>(event);
      // Sent with the screen position, which TControl's handler converts for OnContextPopup. The
      // toolkit acts on the event only if that handler passes the message on.
      return Deliver(event, WM_CONTEXTMENU, Handle(), MakeLParam(c->globalPos().x(), c->globalPos().y()), false);
    }
    case QEvent::ToolTip:
      // The toolkit's own tool-tips never show: the application's hint machinery decides on its own pause.
      return true;
    default:
      return BaseEvent(event);
  }
}

bool TWidgetBridge::HandleMouse(QMouseEvent* event) {
  // A disabled window gets no mouse input: the toolkit hands the event to the parent.
  if (!Self()->isEnabled()) return BaseEvent(event);
  const UINT msg = event->type() == QEvent::MouseMove ? WM_MOUSEMOVE : MouseMessage(event->type(), event->button());
  if (msg == 0) return BaseEvent(event);
  const QPoint pos = event->position().toPoint();
  const QPoint global = event->globalPosition().toPoint();
  // Noted before the hook and the control's handlers run, so that the position on record already
  // belongs to this message.
  NoteMessagePos({global.x(), global.y()});
  // A copy is called, so a hook that replaces or clears OnMessage while it runs does not destroy
  // the function being executed. If it reports the message as handled, the control never sees it.
  if (const TAppMessageEvent hook = UIApplication().OnMessage) {
    TAppMessage message{Handle(),
                        msg,
                        MouseKeys(event->buttons(), event->modifiers()),
                        MakeLParam(pos.x(), pos.y()),
                        {global.x(), global.y()}};
    bool handled = false;
    hook(message, handled);
    if (handled) {
      event->accept();
      return true;
    }
  }
  Deliver(event, msg, MouseKeys(event->buttons(), event->modifiers()), MakeLParam(pos.x(), pos.y()), false);
  // Accepted after delivery because the toolkit's default handling may have marked the event as
  // ignored, and an ignored mouse event goes on to the parent widget.
  event->accept();
  return true;
}

bool TWidgetBridge::HandleKey(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  uint16_t vk = VirtualKeyFromQt(event->key());
  // For a key without a virtual code the first character stands in, in upper case as key codes
  // are: "a" gives 0x41. Characters beyond ASCII leave the code at 0.
  if (vk == 0 && !event->text().isEmpty()) {
    const QChar c = event->text().at(0).toUpper();
    if (c.unicode() < 0x80) vk = c.unicode();
  }
  if (event->type() == QEvent::KeyRelease) {
    Deliver(event, alt ? WM_SYSKEYUP : WM_KEYUP, vk, KeyData(event, alt, true), false);
    event->accept();
    return true;
  }
  const LPARAM data = KeyData(event, alt, false);
  // Done by hand and not with Deliver, because the answer whether the key was passed on is needed
  // below.
  FPending.append({event, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, data});
  TMessage down{alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, data, 0};
  Send(down);
  const bool keyPassed = FPending.takeLast().defaulted;
  // A handler that keeps the key press also prevents its character messages, and none are sent
  // once the control is gone.
  if (keyPassed && FControl && ProducesChar(event)) {
    const QString text = event->text();
    // A key can yield several characters; each gets a message and a waiting entry of its own, all
    // for the same key event.
    for (const QChar c : text) {
      const UINT charMsg = alt ? WM_SYSCHAR : WM_CHAR;
      FPending.append({event, charMsg, data});
      TMessage ch{charMsg, c.unicode(), data, 0};
      Send(ch);
      FPending.removeLast();
      if (!FControl) break;
    }
  }
  event->accept();
  return true;
}

bool TWidgetBridge::HandleInputMethod(QInputMethodEvent* event) {
  // A window without an input context gets nothing from the input method.
  if (!Self()->testAttribute(Qt::WA_InputMethodEnabled)) return true;
  const QString commit = event->commitString();
  if (!event->preeditString().isEmpty()) {
    TMessage notify{WM_IME_NOTIFY, 11, 0, 0};  // the composition window moved
    Send(notify);
  }
  // With nothing committed there is no character to offer, so the toolkit only updates its
  // composition text.
  if (commit.isEmpty()) return BaseEvent(event);
  // Each committed character is a character message; the toolkit gets the ones nobody swallowed.
  QString accepted;
  for (const QChar c : commit) {
    TMessage ch{WM_CHAR, c.unicode(), 1, 0};
    // The entry has no event: DefaultProc only marks it, and the characters passed on are
    // collected here, to reach the toolkit together.
    FPending.append({nullptr, WM_CHAR, 1});
    Send(ch);
    const bool passed = FPending.takeLast().defaulted;
    // The character is read back from the message, since a handler may have changed it or set it
    // to 0 to drop it.
    if (passed && ch.WParam != 0) accepted.append(QChar(static_cast<char16_t>(ch.WParam)));
    if (!FControl) return true;
  }
  if (accepted == commit) return BaseEvent(event);
  // If "abc" is committed and a handler drops the "b", the toolkit gets "ac" in a new event. Even
  // an empty result is passed on, so the composition text and the replaced range are still dealt
  // with.
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
  return BaseEvent(&filtered);
}

bool TWidgetBridge::HandlePaint(QPaintEvent* event) {
  uint8_t alpha = 255;
  if (const QImage layered = LayeredWindowImage(Handle(), &alpha); !layered.isNull()) {
    // A layered window shows the picture it was given, not a paint of its own.
    QPainter painter(Self());
    // Source mode overwrites the pixels, so the area really becomes transparent; drawing
    // transparent colour in SourceOver mode would leave the old content in place.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(Self()->rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(alpha / 255.0);
    painter.drawImage(0, 0, LayeredPictureToDraw(Self(), layered));
    return true;
  }
  TDeviceContext context(Self());
  // Lets DefaultProc reach the context of the paint in progress. The outer one is put back below,
  // because this context is local and ends with the method.
  TDeviceContext* outer = std::exchange(FPaintContext, &context);
  const bool windowed = dynamic_cast<TWinControl*>(FControl) != nullptr;
  // A window paints through BeginPaint; a control without a window gets the context in wParam.
  Deliver(event, WM_PAINT, windowed ? 0 : context.Handle(), 0, false);
  FPaintContext = outer;
  return true;
}

void TWidgetBridge::DefaultProc(TMessage& message) {
  // Searched from the newest entry back, so a nested message finds its own event first. wParam is
  // not compared, so a handler may replace the character and still match.
  for (qsizetype i = FPending.size() - 1; i >= 0; --i) {
    TPending& p = FPending[i];
    if (p.defaulted || p.msg != message.Msg || p.lParam != message.LParam) continue;
    // Marked before the toolkit runs, so passing the same message on again, even from inside that
    // call, does not hand over the event twice.
    p.defaulted = true;
    switch (message.Msg) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: {
        const auto* k = static_cast<QKeyEvent*>(p.event);
        // An arrow key goes to the toolkit now, but the "a" key waits for its WM_CHAR. Otherwise
        // the toolkit would insert the letter before a character handler could change or swallow
        // it.
        if (!ProducesChar(k)) BaseEvent(p.event);
        return;  // otherwise the toolkit gets the key with its character message
      }
      case WM_CHAR:
      case WM_SYSCHAR: {
        if (!p.event) return;  // an input-method character: collected by its handler
        auto* k = static_cast<QKeyEvent*>(p.event);
        // The real event serves only if its whole text is this one unchanged character. A changed
        // character, or one out of a longer text, gets an event of its own, and a character set to
        // 0 reaches nobody.
        if (k->text().size() == 1 && message.WParam == k->text().at(0).unicode()) {
          BaseEvent(p.event);
        } else if (message.WParam != 0) {
          QKeyEvent changed(QEvent::KeyPress, k->key(), k->modifiers(),
                            QString(QChar(static_cast<char16_t>(message.WParam))));
          BaseEvent(&changed);
        }
        return;
      }
      case WM_PAINT:
        // A widget takes only one active painter at a time, so the control's context has to step
        // aside before the toolkit paints.
        if (FPaintContext) FPaintContext->Suspend();
        BaseEvent(p.event);
        return;
      default:
        BaseEvent(p.event);
        return;
    }
  }
  // Reached when no waiting event fits: the message came from Perform, was already passed on once,
  // or had its number or lParam changed on the way.
  Synthesize(message);
}

void TWidgetBridge::Synthesize(TMessage& message) {
  QWidget* self = Self();
  switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool up = message.Msg == WM_KEYUP || message.Msg == WM_SYSKEYUP;
      // The made key event has no text, so it moves or deletes like a key but types nothing;
      // typing takes a WM_CHAR. Modifiers are left out because these messages do not state them.
      QKeyEvent k(up ? QEvent::KeyRelease : QEvent::KeyPress,
                  QtKeyFromVirtualKey(static_cast<uint16_t>(message.WParam)), Qt::NoModifier);
      BaseEvent(&k);
      return;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      const QChar c(static_cast<char16_t>(message.WParam));
      // Key codes for letters are the upper-case ones, so "a" is looked up as 0x41, while the
      // event's text keeps the character as sent.
      QKeyEvent k(QEvent::KeyPress, QtKeyFromVirtualKey(static_cast<uint16_t>(c.toUpper().unicode())), Qt::NoModifier,
                  QString(c));
      BaseEvent(&k);
      return;
    }
    default:
      // MouseEventFor returns null for messages that are not about the mouse, and those end in
      // DefWindowProc.
      if (auto mouse = MouseEventFor(message, self)) {
        BaseEvent(mouse.get());
        return;
      }
      DefWindowProc(Handle(), message);
  }
}
