// Internal to the user-interface layer: only Platform/UI, its test driver and the host program stand-in include this.
#pragma once

// The widget side of a control. A control's widget turns the toolkit's
// events (input, focus, size, paint, activation, closing) into window
// messages and passes them through the control's window procedure; what a
// procedure passes on to the default handler reaches the widget's own
// handling of the event, so a toolkit widget (an edit, a button) keeps its
// behaviour for every message nobody swallowed.

#include "DeviceContext.h"
#include "Messages.h"
#include "Platform/PlatformExport.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <utility>

class TControl;
class QEvent;

// The widget behind a control, when it has one now.
PLATFORM_API QWidget* WidgetOf(const TControl* control);
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

class PLATFORM_API TWidgetBridge {
 public:
  explicit TWidgetBridge(TControl* control);
  virtual ~TWidgetBridge();
  TWidgetBridge(const TWidgetBridge&) = delete;
  TWidgetBridge& operator=(const TWidgetBridge&) = delete;

  TControl* Control() const { return FControl; }
  // The control lets go of its widget; later events go to the toolkit only.
  void Detach() { FControl = nullptr; }
  // The widget is handling an event now (it must not be deleted in place).
  bool InEvent() const { return FDepth > 0; }

  // The default handling of a message: the toolkit's handling of the event
  // the message came from, or of an event made from the message; the
  // window defaults (DefWindowProc) for the rest.
  void DefaultProc(TMessage& message);
  // The context of the paint in progress, or null outside a paint.
  TDeviceContext* PaintContext() const { return FPaintContext; }

  static TWidgetBridge* Of(const QWidget* widget);

 protected:
  bool HandleEvent(QEvent* event);
  // The toolkit base class's own event handling.
  virtual bool BaseEvent(QEvent* event) = 0;
  virtual QWidget* Self() = 0;

 private:
  // An event whose messages are on their way through the window procedure.
  struct TPending {
    QEvent* event;
    UINT msg;
    LPARAM lParam;
    bool defaulted = false;
  };

  void Send(TMessage& message);
  bool HandleMouse(QMouseEvent* event);
  bool HandleKey(QKeyEvent* event);
  bool HandleInputMethod(QInputMethodEvent* event);
  bool HandlePaint(QPaintEvent* event);
  bool Deliver(QEvent* event, UINT msg, WPARAM wParam, LPARAM lParam, bool alwaysBase);
  void Synthesize(TMessage& message);
  HWND Handle() const;

  TControl* FControl;
  int FDepth = 0;
  QList<TPending> FPending;
  TDeviceContext* FPaintContext = nullptr;
};

// A toolkit widget class wrapped for a control.
template <class Base>
class TControlWidget : public Base, public TWidgetBridge {
 public:
  template <class... Args>
  explicit TControlWidget(TControl* control, Args&&... args)
      : Base(std::forward<Args>(args)...), TWidgetBridge(control) {
    this->setMouseTracking(true);
    this->setFocusPolicy(Qt::NoFocus);
  }

 protected:
  bool event(QEvent* e) override { return HandleEvent(e); }
  bool BaseEvent(QEvent* e) override { return Base::event(e); }
  QWidget* Self() override { return this; }
  // Focus moves by the class library's tab order (dialog keys), never by the toolkit's.
  bool focusNextPrevChild(bool) override { return true; }
};
