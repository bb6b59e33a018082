/*
 * Runs and ends the Qt event loop for the application object, and answers questions about the
 * screen and its forms. Both objects are made on first use and shared by the whole process.
 * Terminate leaves a flag behind that makes a later Run return at once until it is reset. Screen
 * queries fall back to fixed values while Qt has no primary screen.
 */
#include "UIApplication.h"

#include "ControlWidget.h"
#include "Form.h"
#include "MessageQueue.h"
#include "Platform/Application.h"
#include "Timer.h"
#include "WidgetBackend.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

TUIApplication& UIApplication() {
  static TUIApplication app;
  return app;
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

TComponent* TUIApplication::Owner() {
  if (!FOwner) FOwner = std::make_unique<TComponent>(nullptr);
  return FOwner.get();
}

void TUIApplication::DestroyComponents() {
  // The owner object itself stays, so pointers from Owner() remain valid and it can take new
  // components.
  if (FOwner) FOwner->DestroyComponents();
}

HWND TUIApplication::Handle() const { return Application().Handle(); }

void TUIApplication::Run() {
  if (FTerminated || !QCoreApplication::instance()) return;
  QCoreApplication::exec();
}

void TUIApplication::Terminate() {
  // Set even without a Qt application, so a Terminate that comes before Run still prevents the
  // loop from starting.
  FTerminated = true;
  if (QCoreApplication::instance()) QCoreApplication::quit();
}

// The leading :: picks the global function; without it the method would call itself.
void TUIApplication::ProcessMessages() { ::ProcessMessages(); }

void TUIApplication::HandleMessage() { ::HandleMessage(); }

void TUIApplication::HandleException(TObject* sender, std::exception_ptr error) {
  const QString message = ExceptionMessage(error);
  if (OnException) {
    try {
      OnException(sender, message);
      // Reached only if the handler did not throw; otherwise the original message is printed
      // below, not the handler's own error.
      return;
    } catch (...) {
      // a failing handler falls back to the error output
    }
  }
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int TScreen::Width() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 768;
}

int TScreen::ColorDepth() const {
  const QScreen* s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->depth() : 32;
}

namespace {
TRect gWorkAreaOverride;
}  // namespace

void SetWorkAreaOverride(const TRect& area) { gWorkAreaOverride = area; }

TRect TScreen::WorkAreaRect() const {
  // The override starts out empty, which means the real screen is asked.
  if (!gWorkAreaOverride.IsEmpty()) return gWorkAreaOverride;
  const QScreen* s = QGuiApplication::primaryScreen();
  // Without a screen, Width() and Height() give their fallbacks, so the answer is (0, 0, 1024,
  // 768).
  if (!s) return Rect(0, 0, Width(), Height());
  const QRect r = s->availableGeometry();
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

TCustomForm* TScreen::ActiveForm() const {
  for (TCustomForm* f : FForms)
    if (f->Active()) return f;
  return nullptr;
}
