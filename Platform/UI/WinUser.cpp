/*
 * Answers window calls in the style of the Windows API on top of Qt widgets. Most calls look the
 * handle up in the handle table, take the widget of the target found there and read or change it;
 * when the lookup finds nothing they return false, 0, an empty text or the point unchanged. A
 * position change runs through SetWindowPos, which sends a message before and after the change,
 * and DefWindowProc turns the second one into move and size messages. State kept here is the
 * front-to-back order of top-level windows and the layered pictures, each under its own mutex, and
 * the last mouse position in an atomic.
 */
#include "WinUser.h"

#include "MessageQueue.h"
#include "WidgetBackend.h"
#include "WindowHandles.h"

#include "DeviceContext.h"
#include "UIApplication.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <mutex>

namespace {

// Null means either that the handle is not in the table or that its target has no widget, so
// callers need only one check.
QWidget* WidgetOf(HWND handle) {
  TWindowTarget* t = FindWindowTarget(handle);
  return t ? t->WindowWidget() : nullptr;
}

// The nearest window (a widget with a handle) at or above a widget.
HWND HandleAtOrAbove(const QWidget* w) {
  // The search includes the widget itself, so GetParent passes the parent widget to skip it. A
  // null widget gives 0, which lets GetFocus, GetActiveWindow and GetCapture pass Qt's answer on
  // unchecked.
  for (; w; w = w->parentWidget())
    if (const HWND h = WindowHandleOfWidget(w)) return h;
  return 0;
}

// The windows directly inside a widget (deeper widgets without handles are looked through), top first.
QList<HWND> ChildWindows(const QWidget* parent) {
  QList<HWND> result;
  const QObjectList& children = parent->children();
  // Qt keeps children in stacking order with the topmost last, so the walk runs backwards to give
  // the top one first.
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    const auto* w = qobject_cast<const QWidget*>(*it);
    // An owned window is a QObject child of its owner too, but it is a top-level window and does
    // not belong in this list.
    if (!w || w->isWindow()) continue;
    // The windows inside a widget without a handle take that widget's place in the order. With A
    // on top, then a plain widget holding B over C, then D, the result is A, B, C, D.
    if (const HWND h = WindowHandleOfWidget(w))
      result.append(h);
    else
      result.append(ChildWindows(w));
  }
  return result;
}

// A target without a widget counts as top-level, so FindWindow can find it.
bool IsTopLevel(TWindowTarget* t) {
  const QWidget* w = t->WindowWidget();
  return !w || w->isWindow();
}

bool Matches(TWindowTarget* t, const QString& className, const QString& windowName) {
  return (className.isEmpty() || t->WindowClassName().compare(className, Qt::CaseInsensitive) == 0) &&
         (windowName.isEmpty() || t->WindowText().compare(windowName, Qt::CaseInsensitive) == 0);
}

// --- the order of the top-level windows, front first
//
// The toolkit cannot put one top-level window directly behind another, so
// the layer keeps the order it was asked for: a window raised goes to the
// front, one placed behind another right after it. Windows never placed
// keep their creation order behind those that were.

std::mutex gTopLevelLock;
// Holds only windows that were placed explicitly, and is guarded by gTopLevelLock. Handles of
// destroyed windows stay in it until the next TopLevelOrder call drops them.
QList<HWND> gTopLevelOrder;

QList<HWND> TopLevelOrder() {
  QList<HWND> order;
  {
    // The lock covers only the clean-up and the copy. Callers walk the copy, so a message handler
    // run during the walk, as in WindowFromPoint, can call PlaceInTopLevelOrder without blocking
    // on this mutex.
    std::lock_guard guard(gTopLevelLock);
    gTopLevelOrder.removeIf([](HWND h) { return !IsWindow(h); });
    order = gTopLevelOrder;
  }
  for (const HWND h : AllWindowHandles()) {
    TWindowTarget* t = FindWindowTarget(h);
    if (t && IsTopLevel(t) && !order.contains(h)) order.append(h);
  }
  return order;
}

}  // namespace

void PlaceInTopLevelOrder(HWND window, HWND after) {
  std::lock_guard guard(gTopLevelLock);
  // The old entry goes first, so that the index below is taken from the list without it. Placing A
  // after C in A, B, C leaves B, C, finds C at 1 and inserts at 2, which gives B, C, A.
  gTopLevelOrder.removeAll(window);
  if (after == HWND_TOP || after == HWND_TOPMOST) {
    gTopLevelOrder.prepend(window);
  } else if (after == HWND_BOTTOM) {
    gTopLevelOrder.append(window);
  } else {
    // A window that was never placed has no position to insert after, so it is put at the front
    // first. HWND_NOTOPMOST would be taken for a window handle here; ApplyWidgetWindowPos keeps it
    // out.
    if (!gTopLevelOrder.contains(after)) gTopLevelOrder.prepend(after);
    gTopLevelOrder.insert(gTopLevelOrder.indexOf(after) + 1, window);
  }
}

namespace {

TRect ScreenRectOf(const QWidget* w) {
  if (w->isWindow()) {
    // A top-level window is measured with its frame; a child has none, so its own size is used at
    // its mapped origin.
    const QRect f = w->frameGeometry();
    return Bounds(f.x(), f.y(), f.width(), f.height());
  }
  const QPoint p = w->mapToGlobal(QPoint(0, 0));
  return Bounds(p.x(), p.y(), w->width(), w->height());
}

}  // namespace

bool IsWindow(HWND handle) { return handle != 0 && FindWindowTarget(handle) != nullptr; }

bool IsWindowVisible(HWND handle) {
  const QWidget* w = WidgetOf(handle);
  return w && w->isVisible();
}

bool IsWindowEnabled(HWND handle) {
  const QWidget* w = WidgetOf(handle);
  return w && w->isEnabled();
}

bool EnableWindow(HWND handle, bool enable) {
  QWidget* w = WidgetOf(handle);
  if (!w) return false;
  // Read before the change, because the return value tells the former state and not success: false
  // means the window was enabled or the handle is unknown. Qt also counts a widget as disabled
  // when a parent is disabled.
  const bool wasDisabled = !w->isEnabled();
  w->setEnabled(enable);
  SendMessage(handle, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

bool ShowWindow(HWND handle, int command) {
  TWindowTarget* t = FindWindowTarget(handle);
  if (!t) return false;
  const QWidget* w = t->WindowWidget();
  // The result is the former visibility, so it must be read before the command runs.
  const bool wasVisible = w && w->isVisible();
  t->ShowWindowCommand(command);
  return wasVisible;
}

bool DestroyWindow(HWND handle) {
  TWindowTarget* t = FindWindowTarget(handle);
  if (!t) return false;
  t->DestroyWindowHandle();
  return true;
}

HWND GetParent(HWND handle) {
  const QWidget* w = WidgetOf(handle);
  if (!w) return 0;
  return HandleAtOrAbove(w->parentWidget());
}

HWND SetParent(HWND child, HWND newParent) {
  QWidget* w = WidgetOf(child);
  if (!w) return 0;
  const HWND previous = GetParent(child);
  QWidget* parent = newParent ? WidgetOf(newParent) : nullptr;
  // Only 0 asks for a top-level window. An unknown parent handle fails here, before anything has
  // changed.
  if (newParent && !parent) return 0;
  // Visibility and geometry are saved first because Qt hides a widget when its parent changes and
  // may move it. The second test keeps a child that is unseen only because its parent is hidden.
  const bool visible = w->isVisible() || !w->isHidden();
  const QRect geometry = w->geometry();
  if (parent) {
    w->setParent(parent, Qt::Widget);
  } else {
    w->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
  }
  // The numbers are restored as they were, now relative to the new parent: a child at (10, 20)
  // ends up at (10, 20) inside it.
  w->setGeometry(geometry);
  if (visible) w->show();
  return previous;
}

HWND GetWindow(HWND handle, UINT relation) {
  const QWidget* w = WidgetOf(handle);
  if (!w) return 0;
  switch (relation) {
    case GW_CHILD: {
      const QList<HWND> children = ChildWindows(w);
      return children.isEmpty() ? 0 : children.first();
    }
    case GW_OWNER:
      return w->isWindow() ? HandleAtOrAbove(w->parentWidget()) : 0;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      const QWidget* parent = w->parentWidget();
      const bool topLevel = w->isWindow();
      if (!parent && !topLevel) return 0;
      const QList<HWND> siblings = topLevel ? TopLevelOrder() : ChildWindows(parent);
      const qsizetype i = siblings.indexOf(handle);
      // Lists run front first, so next means one further back. In A, B, C the next of B is C, and
      // the previous of A is index -1, which gives 0. The test of i matters as well: for a handle
      // not in the list, next would otherwise compute 0 and return the first window.
      const qsizetype j = relation == GW_HWNDNEXT ? i + 1 : i - 1;
      return i >= 0 && j >= 0 && j < siblings.size() ? siblings[j] : 0;
    }
    default:
      return 0;
  }
}

bool EnumChildWindows(HWND parent, const std::function<bool(HWND)>& callback) {
  const QWidget* w = WidgetOf(parent);
  if (!w) return false;
  for (const HWND child : ChildWindows(w)) {
    if (!callback(child)) return false;
    // A false from the nested call can mean that the callback stopped the walk or that it
    // destroyed this child. Only if the child still exists was it a stop; otherwise the walk goes
    // on with the next sibling.
    if (!EnumChildWindows(child, callback) && IsWindow(child)) return false;
  }
  return true;
}

HWND FindWindow(const QString& className, const QString& windowName) {
  // The search follows the order of the handle table, not the front-to-back order.
  for (const HWND h : AllWindowHandles()) {
    TWindowTarget* t = FindWindowTarget(h);
    if (t && IsTopLevel(t) && Matches(t, className, windowName)) return h;
  }
  return 0;
}

HWND FindWindowEx(HWND parent, HWND childAfter, const QString& className, const QString& windowName) {
  if (parent == 0) {
    // Matching starts only after childAfter has been met, so passing the previous result back in
    // steps through all matches. If childAfter is not among the windows, nothing is found.
    bool passed = childAfter == 0;
    for (const HWND h : AllWindowHandles()) {
      TWindowTarget* t = FindWindowTarget(h);
      if (!t || !IsTopLevel(t)) continue;
      if (!passed) {
        passed = h == childAfter;
        continue;
      }
      if (Matches(t, className, windowName)) return h;
    }
    return 0;
  }
  const QWidget* w = WidgetOf(parent);
  if (!w) return 0;
  bool passed = childAfter == 0;
  // Only the direct child windows are searched, top first; deeper windows need a call with their
  // own parent.
  for (const HWND h : ChildWindows(w)) {
    if (!passed) {
      passed = h == childAfter;
      continue;
    }
    TWindowTarget* t = FindWindowTarget(h);
    if (t && Matches(t, className, windowName)) return h;
  }
  return 0;
}

QString GetClassName(HWND handle) {
  TWindowTarget* t = FindWindowTarget(handle);
  return t ? t->WindowClassName() : QString();
}

QString GetWindowText(HWND handle) {
  TWindowTarget* t = FindWindowTarget(handle);
  return t ? t->WindowText() : QString();
}

bool SetWindowText(HWND handle, const QString& text) {
  TWindowTarget* t = FindWindowTarget(handle);
  if (!t) return false;
  t->SetWindowText(text);
  return true;
}

bool GetWindowRect(HWND handle, TRect& rect) {
  const QWidget* w = WidgetOf(handle);
  if (!w) return false;
  rect = ScreenRectOf(w);
  return true;
}

bool GetClientRect(HWND handle, TRect& rect) {
  const QWidget* w = WidgetOf(handle);
  if (!w) return false;
  rect = Rect(0, 0, w->width(), w->height());
  return true;
}

bool GetWindowInfo(HWND handle, WINDOWINFO& info) {
  const QWidget* w = WidgetOf(handle);
  if (!w) return false;
  info.rcWindow = ScreenRectOf(w);
  const QPoint c = w->mapToGlobal(QPoint(0, 0));
  info.rcClient = Bounds(c.x(), c.y(), w->width(), w->height());
  // Visibility is the only style reported.
  info.dwStyle = w->isVisible() ? 0x10000000u : 0;
  info.dwExStyle = 0;
  info.dwWindowStatus = w->isActiveWindow();
  return true;
}

void ApplyWidgetWindowPos(QWidget* w, const WINDOWPOS& pos) {
  if (!w) return;
  if (!(pos.flags & SWP_NOMOVE)) w->move(pos.x, pos.y);
  // Negative sizes are raised to 0 before they reach the widget.
  if (!(pos.flags & SWP_NOSIZE)) w->resize(std::max(0, pos.cx), std::max(0, pos.cy));
  if (!(pos.flags & SWP_NOZORDER)) {
    const HWND place = pos.hwndInsertAfter;
    // True when the place is the handle of another window rather than one of the four fixed
    // places.
    const bool named = place != HWND_TOP && place != HWND_BOTTOM && place != HWND_TOPMOST && place != HWND_NOTOPMOST;
    QWidget* after = named ? WidgetOf(place) : nullptr;
    // Only top-level windows enter the kept order, and a named place counts only if it is
    // top-level too. HWND_TOPMOST is recorded as an ordinary move to the front, and HWND_NOTOPMOST
    // leaves the order alone.
    if (w->isWindow() && (named ? after && after->isWindow() : place != HWND_NOTOPMOST))
      PlaceInTopLevelOrder(pos.hwnd, place == HWND_TOPMOST ? HWND_TOP : place);
    if (pos.hwndInsertAfter == HWND_TOP || pos.hwndInsertAfter == HWND_TOPMOST) {
      w->raise();
    } else if (pos.hwndInsertAfter == HWND_BOTTOM) {
      w->lower();
    } else if (after && w->isWindow() && after->isWindow()) {
      // Directly behind: this one comes up, then the other above it.
      w->raise();
      after->raise();
    } else if (after && after->parentWidget() == w->parentWidget()) {
      // Qt can stack a widget under another only when both have the same parent.
      w->stackUnder(after);
    }
  }
  if (pos.flags & SWP_SHOWWINDOW) {
    // Qt reads this attribute while showing, so it must be set before show().
    if (pos.flags & SWP_NOACTIVATE) w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->show();
  }
  if (pos.flags & SWP_HIDEWINDOW) w->hide();
}

bool SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  TWindowTarget* t = FindWindowTarget(handle);
  if (!t) return false;
  WINDOWPOS pos{handle, insertAfter, x, y, cx, cy, flags};
  // The handler receives the record itself and may change it before it is applied. It may also
  // destroy the window, which is why the target is looked up again afterwards.
  SendMessage(handle, WM_WINDOWPOSCHANGING, 0, ToLParam(&pos));
  t = FindWindowTarget(handle);
  if (!t) return false;
  const QWidget* w = t->WindowWidget();
  // For a top-level window pos() includes the frame, which matches what move() sets, while
  // geometry() would leave the frame out.
  const QRect before = w ? (w->isWindow() ? QRect(w->pos(), w->size()) : w->geometry()) : QRect();
  t->ApplyWindowPos(pos);
  if (w) {
    // The record after the change tells what did change.
    const QRect after = w->isWindow() ? QRect(w->pos(), w->size()) : w->geometry();
    // DefWindowProc sends WM_MOVE and WM_SIZE by these flags. If a window at (10, 10) is asked to
    // go to (10, 10) with a new width, SWP_NOMOVE is added here and only WM_SIZE follows. The
    // record then carries the real geometry, which can differ from the request, for example
    // through a minimum size.
    if (after.topLeft() == before.topLeft()) pos.flags |= SWP_NOMOVE;
    if (after.size() == before.size()) pos.flags |= SWP_NOSIZE;
    pos.x = after.x();
    pos.y = after.y();
    pos.cx = after.width();
    pos.cy = after.height();
  }
  SendMessage(handle, WM_WINDOWPOSCHANGED, 0, ToLParam(&pos));
  return true;
}

bool MoveWindow(HWND handle, int x, int y, int width, int height, bool repaint) {
  return SetWindowPos(handle, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

TPoint ClientToScreen(HWND handle, const TPoint& point) {
  const QWidget* w = WidgetOf(handle);
  if (!w) return point;
  const QPoint p = w->mapToGlobal(QPoint(point.X, point.Y));
  return {p.x(), p.y()};
}

TPoint ScreenToClient(HWND handle, const TPoint& point) {
  const QWidget* w = WidgetOf(handle);
  if (!w) return point;
  const QPoint p = w->mapFromGlobal(QPoint(point.X, point.Y));
  return {p.x(), p.y()};
}

HWND WindowFromPoint(const TPoint& screenPoint) {
  // The front-most window there that does not let the mouse through (HTTRANSPARENT), then its child there.
  const QPoint at(screenPoint.X, screenPoint.Y);
  for (const HWND h : TopLevelOrder()) {
    QWidget* w = WidgetOf(h);
    // The frame counts as part of the window, so a point on the title bar finds it too.
    if (!w || !w->isVisible() || !w->frameGeometry().contains(at)) continue;
    if (SendMessage(h, WM_NCHITTEST, 0, MakeLParam(screenPoint.X, screenPoint.Y)) == HTTRANSPARENT) continue;
    const QWidget* child = w->childAt(w->mapFromGlobal(at));
    // A child widget may have no handle of its own; the nearest window above it then answers.
    return child ? HandleAtOrAbove(child) : h;
  }
  return 0;
}

bool InvalidateRect(HWND handle, const TRect* rect, bool) {
  QWidget* w = WidgetOf(handle);
  if (!w) return false;
  if (rect)
    w->update(QRect(rect->Left, rect->Top, rect->Width(), rect->Height()));
  else
    w->update();
  return true;
}

bool UpdateWindow(HWND handle) {
  QWidget* w = WidgetOf(handle);
  if (!w) return false;
  // Paints at once, whereas the update() used by InvalidateRect waits for the event loop and
  // merges requests.
  if (w->isVisible()) w->repaint();
  return true;
}

HWND GetFocus() { return HandleAtOrAbove(QApplication::focusWidget()); }

HWND SetFocus(HWND handle) {
  const HWND previous = GetFocus();
  // An unknown handle or 0 leaves the focus where it is.
  if (QWidget* w = WidgetOf(handle)) w->setFocus(Qt::OtherFocusReason);
  return previous;
}

HWND GetActiveWindow() { return HandleAtOrAbove(QApplication::activeWindow()); }

HWND GetForegroundWindow() { return GetActiveWindow(); }

bool SetForegroundWindow(HWND handle) {
  QWidget* w = WidgetOf(handle);
  if (!w) return false;
  w->window()->raise();
  w->window()->activateWindow();
  return true;
}

bool BringWindowToTop(HWND handle) {
  QWidget* w = WidgetOf(handle);
  if (!w) return false;
  // Raising the widget does not touch the kept order, so a top-level window is recorded
  // separately. For a child, raise() is enough, since ChildWindows reads Qt's own stacking.
  if (w->isWindow()) PlaceInTopLevelOrder(handle, HWND_TOP);
  w->raise();
  return true;
}

HWND GetCapture() { return HandleAtOrAbove(QWidget::mouseGrabber()); }

HWND SetCapture(HWND handle) {
  const HWND previous = GetCapture();
  if (QWidget* w = WidgetOf(handle)) w->grabMouse();
  return previous;
}

bool ReleaseCapture() {
  if (QWidget* w = QWidget::mouseGrabber()) w->releaseMouse();
  return true;
}

namespace {
// Holds x in the high and y in the low 32 bits, so that a reader never gets x from one event and y
// from another.
std::atomic<int64_t> gMessagePos{0};
}  // namespace

TPoint GetMessagePos() {
  const int64_t packed = gMessagePos.load();
  return {static_cast<int32_t>(packed >> 32), static_cast<int32_t>(packed & 0xFFFFFFFF)};
}

void NoteMessagePos(const TPoint& p) {
  // The unsigned cast keeps a negative y from spreading its sign bits over x. For (5, -1) the high
  // half is 5 and the low half 0xFFFFFFFF, which GetMessagePos casts back to -1.
  gMessagePos.store((static_cast<int64_t>(p.X) << 32) | static_cast<uint32_t>(p.Y));
}

TPoint GetCursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

int GetSystemMetrics(int index) {
  const QScreen* s = QGuiApplication::primaryScreen();
  switch (index) {
    case SM_CXSCREEN:
      // Without a primary screen the size is taken as 1024 by 768.
      return s ? s->geometry().width() : 1024;
    case SM_CYSCREEN:
      return s ? s->geometry().height() : 768;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHTHUMB:
      return 17;
    case SM_CYCAPTION:
      return 23;
    default:
      return 0;
  }
}

TRect GetWorkArea() { return Screen().WorkAreaRect(); }

namespace {

struct TLayered {
  QImage image;
  uint8_t alpha = 255;
};

std::mutex gLayeredLock;
// Guarded by gLayeredLock. An entry stays until ForgetLayeredWindow removes it.
QHash<HWND, TLayered> gLayered;

}  // namespace

bool UpdateLayeredWindow(HWND window, const TPoint* position, const TSize* size, HDC source, const TPoint* sourcePos,
                         uint8_t constantAlpha) {
  QWidget* w = WidgetOf(window);
  TDeviceContext* context = FindDeviceContext(source);
  if (!w || !context || !context->Image()) return false;
  context->Suspend();
  const QImage& from = *context->Image();
  const TPoint at = sourcePos ? *sourcePos : TPoint{};
  // Without a size the whole size of the source is used, even when sourcePos is not its corner.
  const QSize extent = size ? QSize(size->cx, size->cy) : from.size();
  {
    // The lock must end with this block, because LayeredWindowImage below takes the same mutex,
    // which is not recursive. The picture is stored before the window moves or resizes, so a
    // repaint caused by that already finds the new one.
    std::lock_guard guard(gLayeredLock);
    // The copy owns its pixels, so later drawing into the source does not change the window. Parts
    // of the rectangle outside the source are filled with zero pixels.
    gLayered[window] = {from.copy(at.X, at.Y, extent.width(), extent.height()), constantAlpha};
  }
  if (position) w->move(position->X, position->Y);
  if (w->size() != extent) w->resize(extent);
  ShapeLayeredWidget(w, LayeredWindowImage(window));
  w->update();
  return true;
}

QImage LayeredWindowImage(HWND window, uint8_t* constantAlpha) {
  std::lock_guard guard(gLayeredLock);
  auto it = gLayered.constFind(window);
  if (it == gLayered.constEnd()) return {};
  // Left untouched when the window is not layered, so callers should set a default.
  if (constantAlpha) *constantAlpha = it->alpha;
  return it->image;
}

void ForgetLayeredWindow(HWND window) {
  std::lock_guard guard(gLayeredLock);
  gLayered.remove(window);
}

namespace {

// The move the window system could not run: the window follows the mouse,
// which it holds captured, until the button comes up.
class TOwnMove : public QObject {
 public:
  explicit TOwnMove(QWidget* window) : FWindow(window), FStartWindow(window->pos()) {
    // The start point is that of the last mouse message, not the current cursor, so movement since
    // that message still counts.
    const TPoint p = GetMessagePos();
    FStartMouse = QPoint(p.X, p.Y);
    window->grabMouse();
    // Filtering on the application shows the events of every widget, not just those of the moved
    // window.
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
      // The move ended with a release the window system never reported.
      Finish();
      return false;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return QObject::eventFilter(watched, event);
    // The window was destroyed during the move.
    if (!FWindow) {
      Finish();
      return false;
    }
    if (type == QEvent::MouseMove) {
      // The same event can pass here once for each widget it travels through.
      const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      // Computed from the start and not from the last step, so seeing an event twice adds nothing.
      // A window that began at (100, 100) with the mouse at (300, 200) goes to (110, 95) when the
      // mouse is at (310, 195).
      const QPoint target = FStartWindow + (global - FStartMouse);
      if (FWindow->pos() != target) FWindow->move(target);
      return true;
    }
    Finish();
    return false;  // the release itself still reaches the control
  }

 private:
  void Finish() {
    if (FFinished) return;
    FFinished = true;
    qApp->removeEventFilter(this);
    // The grab is released only if this window still holds it, so a capture taken by another
    // widget meanwhile survives.
    if (FWindow && QWidget::mouseGrabber() == FWindow) FWindow->releaseMouse();
    // This runs inside the object's own event filter, so deletion has to wait for the event loop.
    deleteLater();
  }

  QPointer<QWidget> FWindow;
  QPoint FStartWindow;
  QPoint FStartMouse;
  bool FFinished = false;
};

// The object owns itself and goes away through Finish.
void RunOwnMove(QWidget* window) { new TOwnMove(window); }

}  // namespace

void DefWindowProc(HWND handle, TMessage& message) {
  switch (message.Msg) {
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = FromLParam<const WINDOWPOS>(message.LParam);
      if (!pos) return;
      if (!(pos->flags & SWP_NOMOVE)) SendMessage(handle, WM_MOVE, 0, MakeLParam(pos->x, pos->y));
      if (!(pos->flags & SWP_NOSIZE)) {
        const QWidget* w = WidgetOf(handle);
        WPARAM kind = SIZE_RESTORED;
        // A child window has no maximized or minimized state here, so it reports SIZE_RESTORED.
        if (w && w->isWindow())
          kind = WidgetMaximized(w) ? SIZE_MAXIMIZED : w->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
        SendMessage(handle, WM_SIZE, kind, MakeLParam(pos->cx, pos->cy));
      }
      return;
    }
    case WM_SYSCOMMAND: {
      QWidget* w = WidgetOf(handle);
      // The native window belongs to the top-level widget and is null until Qt has created it; the
      // command is then dropped.
      QWindow* window = w ? w->window()->windowHandle() : nullptr;
      // The low four bits do not belong to the command: 0xF012 becomes 0xF010.
      const WPARAM command = message.WParam & 0xFFF0;
      if (!window) return;
      if (command == SC_MOVE) {
        // Where the platform refuses the system move, the window is moved from here by TOwnMove.
        if (!window->startSystemMove()) RunOwnMove(w->window());
      } else if (command == SC_CLOSE)
        SendMessage(handle, WM_CLOSE, 0, 0);
      else if (command == SC_MAXIMIZE)
        w->window()->showMaximized();
      else if (command == SC_MINIMIZE)
        w->window()->showMinimized();
      else if (command == SC_RESTORE)
        w->window()->showNormal();
      return;
    }
    case WM_NCHITTEST:
      message.Result = HTCLIENT;
      return;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      message.Result = GetWindowText(handle).size();
      return;
    default:
      message.Result = 0;
  }
}
