/*
 * Drives forms from test code by turning each call into toolkit events, sent to the widget behind
 * a control or to the one holding the keyboard focus. Most input calls handle pending messages
 * before they return, so a test can check the effects on the next line. File dialogs are answered
 * from a process-wide queue through a callback that EnsureApplication installs, so that must run
 * before any dialog opens. Pictures go through Grab and SavePng into the output folder. RunModal
 * differs from the rest: it blocks, and its script runs from a timer.
 */
#include "FormDriver.h"

#include "Platform/UI/ControlWidget.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/UIApplication.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Counts the pointer moves that reach the widgets of one window.
class TMoveCounter : public QObject {
 public:
  explicit TMoveCounter(const QWidget* window) : FWindow(window) {}
  int Moves = 0;

 protected:
  // Installed on the application, this sees the events of all its objects, hence the check of the
  // window. It returns false so that the events still reach their receivers.
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::MouseMove)
      if (auto* widget = qobject_cast<QWidget*>(receiver); widget && widget->window() == FWindow) ++Moves;
    return false;
  }

 private:
  const QWidget* FWindow;
};

// The answers of the coming file dialogs; nullopt cancels.
QList<std::optional<TFileDialogAnswer>>& QueuedAnswers() {
  // The queue lives as long as the process, so answers one test leaves behind go to the dialogs of
  // the next.
  static QList<std::optional<TFileDialogAnswer>> answers;
  return answers;
}

TFileDialogRequest& LastRequest() {
  static TFileDialogRequest request;
  return request;
}

// The request is recorded before the queue is looked at, so LastFileDialog also reports dialogs
// that were cancelled. A queued cancel uses up its place in the queue, while an empty queue
// cancels without taking anything.
bool AnswerFileDialog(const TFileDialogRequest& request, TFileDialogAnswer& answer) {
  LastRequest() = request;
  if (QueuedAnswers().isEmpty()) return false;
  const std::optional<TFileDialogAnswer> next = QueuedAnswers().takeFirst();
  if (!next) return false;
  answer.FileName = next->FileName;
  if (next->FilterIndex > 0) answer.FilterIndex = next->FilterIndex;
  return true;
}

QWidget* InputWidget(TControl* control) {
  // A windowed control may not have its widget yet, so it is asked to make one before the lookup.
  if (auto* win = dynamic_cast<TWinControl*>(control)) win->HandleNeeded();
  QWidget* w = ::WidgetOf(control);
  if (!w) throw EInvalidOperation(QStringLiteral("%1 has no window to send input to").arg(control->Name()));
  return w;
}

Qt::MouseButton QtButton(TMouseButton button) {
  switch (button) {
    case mbRight:
      return Qt::RightButton;
    case mbMiddle:
      return Qt::MiddleButton;
    default:
      return Qt::LeftButton;
  }
}

QPoint Centre(TControl* control) { return QPoint(control->Width() / 2, control->Height() / 2); }

QWidget* KeyTarget() {
  // While a modal dialog is open, keys go to it, once the window system has
  // made it the active window: that comes late under load, and the focus it
  // brings would select what was typed before it.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    // The result is dropped on purpose: if the dialog is still not active after two seconds, the
    // keys go to it anyway.
    if (!modal->isActiveWindow()) static_cast<void>(QTest::qWaitForWindowActive(modal, 2000));
    if (QWidget* w = modal->focusWidget()) return w;
    return modal;
  }
  if (QWidget* w = QApplication::focusWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  throw EInvalidOperation(QStringLiteral("no window has the focus"));
}

}  // namespace

void TFormDriver::EnsureApplication() {
  // Under the driver no file dialog blocks a test.
  SetFileDialogAnswerer(AnswerFileDialog);
  if (QApplication::instance()) return;
  // QApplication keeps a reference to argc and the argv pointers for its whole life, so these must
  // be static and not locals.
  static int argc = 1;
  static char name[] = "brevik-tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  Q_UNUSED(app);
}

void TFormDriver::EnsureApplication(const QStringList& arguments) {
  if (!QApplication::instance()) {
    // The application keeps the arguments' addresses for its life.
    static std::vector<QByteArray> texts;
    static std::vector<char*> pointers;
    for (const QString& argument : arguments) texts.push_back(argument.toLocal8Bit());
    for (QByteArray& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    // The count comes from texts because pointers also holds the closing null: two arguments give
    // an argc of 2 and three pointers.
    static int argc = static_cast<int>(texts.size());
    static QApplication* app = new QApplication(argc, pointers.data());
    Q_UNUSED(app);
  }
  // The application exists by now, so this call only installs the file dialog answerer.
  EnsureApplication();
}

void TFormDriver::AnswerNextFileDialog(const QString& fileName, int filterIndex) {
  QueuedAnswers().append(TFileDialogAnswer{fileName, filterIndex});
}

void TFormDriver::CancelNextFileDialog() { QueuedAnswers().append(std::nullopt); }

TFileDialogRequest TFormDriver::LastFileDialog() { return LastRequest(); }

int TFormDriver::QueuedFileDialogAnswers() { return static_cast<int>(QueuedAnswers().size()); }

void TFormDriver::Show(TCustomForm* form) {
  EnsureApplication();
  form->Show();
  QWidget* w = ::WidgetOf(form);
  // A form placed inside another widget is no window of its own, so there is nothing to activate
  // or wait for.
  if (w->isWindow()) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowExposed(w, 2000);
  }
  ProcessMessages();
}

// The second pass picks up what handlers posted during the first. The leading :: matters, since
// without it the method would call itself.
void TFormDriver::ProcessMessages() {
  ::ProcessMessages();
  ::ProcessMessages();
}

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0, and each round of events is followed by one more test. Handling events does not wait for
// new ones, so the loop polls without sleeping.
bool TFormDriver::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void TFormDriver::Click(TControl* control, TMouseButton button, TShiftState shift) {
  ClickAt(control, {control->Width() / 2, control->Height() / 2}, button, shift);
}

void TFormDriver::ClickAt(TControl* control, const TPoint& at, TMouseButton button, TShiftState shift) {
  MouseDown(control, at, button, shift);
  MouseUp(control, at, button, shift);
}

void TFormDriver::DoubleClick(TControl* control, const TPoint& at) {
  QTest::mouseDClick(InputWidget(control), Qt::LeftButton, Qt::NoModifier, QPoint(at.X, at.Y));
  ProcessMessages();
}

void TFormDriver::MouseDown(TControl* control, const TPoint& at, TMouseButton button, TShiftState shift) {
  QTest::mousePress(InputWidget(control), QtButton(button), QtModifiersFromShiftState(shift), QPoint(at.X, at.Y));
  ProcessMessages();
}

void TFormDriver::MouseUp(TControl* control, const TPoint& at, TMouseButton button, TShiftState shift) {
  QTest::mouseRelease(InputWidget(control), QtButton(button), QtModifiersFromShiftState(shift), QPoint(at.X, at.Y));
  ProcessMessages();
}

void TFormDriver::MouseWheel(TControl* control, const TPoint& at, int delta, TShiftState shift) {
  QWidget* w = WidgetOf(control);
  const QPointF local(at.X, at.Y);
  // The event is built by hand with an empty pixel delta and the turn in the vertical angle, so a
  // delta of 240 arrives as one event of two notches.
  QWheelEvent event(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                    QtModifiersFromShiftState(shift), Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &event);
  ProcessMessages();
}

void TFormDriver::MouseMove(TControl* control, const TPoint& at) {
  QWidget* w = InputWidget(control);
  const QPoint local(at.X, at.Y);
  // The toolkit moves the pointer, and the move goes to the window the
  // screen finds at that place: on the offscreen screen that can be another
  // window under the one in front. Then the control gets its move directly.
  TMoveCounter counter(w->window());
  qApp->installEventFilter(&counter);
  QTest::mouseMove(w, local);
  ProcessMessages();
  // The filter goes before the direct move is sent, and before the counter on the stack is
  // destroyed.
  qApp->removeEventFilter(&counter);
  if (counter.Moves > 0) return;
  // The move carries the buttons and modifiers the application has as held down, so one made
  // between MouseDown and MouseUp can still count as a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::NoButton,
                   QApplication::mouseButtons(), QApplication::keyboardModifiers());
  QApplication::sendEvent(w, &move);
  ProcessMessages();
}

void TFormDriver::MouseEnter(TControl* control) {
  QWidget* w = InputWidget(control);
  const QPointF local = Centre(control);
  // Only the event is sent and the pointer itself stays put, so this does not depend on what the
  // screen finds at that place.
  QEnterEvent enter(local, local, w->mapToGlobal(local));
  QApplication::sendEvent(w, &enter);
  ProcessMessages();
}

void TFormDriver::MouseLeave(TControl* control) {
  QWidget* w = InputWidget(control);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w, &leave);
  ProcessMessages();
}

void TFormDriver::KeyDown(uint16_t key, TShiftState shift) {
  QTest::keyPress(KeyTarget(), static_cast<Qt::Key>(QtKeyFromVirtualKey(key)), QtModifiersFromShiftState(shift));
  ProcessMessages();
}

void TFormDriver::KeyUp(uint16_t key, TShiftState shift) {
  QTest::keyRelease(KeyTarget(), static_cast<Qt::Key>(QtKeyFromVirtualKey(key)), QtModifiersFromShiftState(shift));
  ProcessMessages();
}

// Each half looks up its target afresh, so when the key down moves the focus, as Tab may do, the
// key up goes to the newly focused widget.
void TFormDriver::KeyPress(uint16_t key, TShiftState shift) {
  KeyDown(key, shift);
  KeyUp(key, shift);
}

void TFormDriver::TypeText(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      // The target is looked up for every character, so typing follows a handler that moves the
      // focus halfway through.
      QTest::keyClick(KeyTarget(), c.toLatin1());
    } else {
      // Other characters come as an input method's committed text, as a Chinese input method sends them.
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(KeyTarget(), &commit);
    }
    ProcessMessages();
  }
}

// The preedit grows by one character per event, as if typed. For "ni" the widget gets "n", then
// "ni", then the commit, whose empty preedit ends the composition. With an empty preedit only the
// commit is sent.
void TFormDriver::ComposeText(const QString& preedit, const QString& commit) {
  for (qsizetype i = 1; i <= preedit.size(); ++i) {
    QInputMethodEvent composing(preedit.left(i), {});
    QApplication::sendEvent(KeyTarget(), &composing);
    ProcessMessages();
  }
  QInputMethodEvent done;
  done.setCommitString(commit);
  QApplication::sendEvent(KeyTarget(), &done);
  ProcessMessages();
}

TWinControl* TFormDriver::Focused() {
  // The focus may sit on an inner widget that has no control of its own, so the search climbs the
  // parents to the nearest windowed control.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (TWidgetBridge* bridge = TWidgetBridge::Of(w))
      if (auto* win = dynamic_cast<TWinControl*>(bridge->Control())) return win;
  return nullptr;
}

TPoint TFormDriver::OpenMenuPos(const TPopupMenu* menu) {
  const QMenu* open = menu->OpenMenu();
  if (!open) throw EInvalidOperation(QStringLiteral("%1 is not open").arg(menu->Name()));
  return {open->pos().x(), open->pos().y()};
}

QImage TFormDriver::Grab(TControl* control) {
  // Pending messages may still change how the control looks, so they are handled before the
  // picture is taken.
  ProcessMessages();
  return InputWidget(control)->grab().toImage();
}

QImage TFormDriver::GrabOpenList(TControl* combo) {
  ProcessMessages();
  const auto* box = qobject_cast<QComboBox*>(WidgetOf(combo));
  // A control that is not backed by a combo box gives the same empty image as a closed list, so a
  // test cannot tell the two apart.
  if (!box || !box->view()->isVisible()) return {};
  // The open list lies in a popup window of its own, so that window is grabbed and not the combo
  // box.
  return box->view()->window()->grab().toImage();
}

QString TFormDriver::OutputDir() {
  QString dir = qEnvironmentVariable("BREVIK_TEST_OUTPUT");
  if (dir.isEmpty()) dir = QDir::current().filePath(QStringLiteral("test-output"));
  // Missing parent folders are made too, and an existing folder is left as it is. A failure is not
  // reported here but shows when SavePng cannot write.
  QDir().mkpath(dir);
  return dir;
}

QString TFormDriver::SavePng(const QImage& image, const QString& fileName) {
  const QString path = QDir(OutputDir()).filePath(fileName);
  // The format is fixed as PNG whatever the file name ends in. An empty image cannot be saved
  // either, so it raises the same error.
  if (!image.save(path, "PNG")) throw EInOutError(QStringLiteral("Cannot write \"%1\"").arg(path));
  return path;
}

QString TFormDriver::SavePng(TControl* control, const QString& fileName) { return SavePng(Grab(control), fileName); }

TModalResult TFormDriver::RunModal(TCustomForm* form, const std::function<void()>& script, int timeoutMs) {
  EnsureApplication();
  // The timeout timer is not cancelled and may fire after this call has returned, when the form
  // may already be destroyed. The shared flag outlives the call and tells the timer to leave the
  // form alone.
  auto finished = std::make_shared<bool>(false);
  // ShowModal does not return until the form closes, so the script is queued beforehand and runs
  // from the form's modal loop. It has to close the form itself, or the timeout will.
  QTimer::singleShot(0, [script, form] {
    if (QWidget* w = ::WidgetOf(form)) {
      (void)QTest::qWaitForWindowExposed(w, 2000);
      QApplication::setActiveWindow(w);
    }
    ProcessMessages();
    script();
  });
  // The time runs from here, so it includes showing the form and the whole script, not just the
  // wait after it.
  QTimer::singleShot(timeoutMs, [form, finished] {
    if (!*finished) form->SetModalResult(mrAbort);
  });
  const TModalResult result = form->ShowModal();
  *finished = true;
  return result;
}
