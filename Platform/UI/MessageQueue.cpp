/*
 * Brings window messages to the thread of the application object by wrapping them in Qt events for
 * one pump object. A post returns at once; a send from that thread calls the window directly,
 * while a send from another thread blocks until its event is destroyed. Timers live in the pump's
 * table under window and id, are touched on the user-interface thread only, and deliver WM_TIMER
 * straight to the window.
 */
#include "MessageQueue.h"

#include "UIApplication.h"
#include "WindowHandles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <mutex>

namespace {

const QEvent::Type kPostedType = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kSentType = static_cast<QEvent::Type>(QEvent::registerEventType());

// The handle is looked up at delivery, so a message whose window has gone meanwhile is dropped.
// Exceptions end here because they must not pass through Qt's event loop; Result then keeps
// whatever it held.
void Deliver(HWND handle, TMessage& message) {
  TWindowTarget* target = FindWindowTarget(handle);
  if (!target) return;
  try {
    target->WindowMessage(message);
  } catch (...) {
    UIApplication().HandleException(nullptr, std::current_exception());
  }
}

class TPostedMessage final : public QEvent {
 public:
  TPostedMessage(HWND handle, const TMessage& message) : QEvent(kPostedType), Handle(handle), Message(message) {}
  HWND Handle;
  TMessage Message;
};

// A message sent from another thread; the sender waits until Done.
struct TSentState {
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  LRESULT result = 0;
};

class TSentMessage final : public QEvent {
 public:
  TSentMessage(HWND handle, const TMessage& message, std::shared_ptr<TSentState> state)
      : QEvent(kSentType), Handle(handle), Message(message), State(std::move(state)) {}
  ~TSentMessage() override {
    // Answered, or dropped with the queue: either way the sender goes on.
    std::lock_guard guard(State->lock);
    // Runs after event() has stored the result and released the lock, so a woken sender reads the
    // final value.
    State->finished = true;
    State->done.notify_all();
  }
  HWND Handle;
  TMessage Message;
  // Shared, because either the event or the waiting sender may let go of it first.
  std::shared_ptr<TSentState> State;
};

// Lives on the user-interface thread and hands queued messages to their windows.
class TMessagePump final : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == kPostedType) {
      auto* p = static_cast<TPostedMessage*>(e);
      Deliver(p->Handle, p->Message);
      return true;
    }
    if (e->type() == kSentType) {
      auto* s = static_cast<TSentMessage*>(e);
      Deliver(s->Handle, s->Message);
      std::lock_guard guard(s->State->lock);
      s->State->result = s->Message.Result;
      return true;
    }
    return QObject::event(e);
  }

  QHash<QPair<HWND, uintptr_t>, QTimer*> Timers;
};

// Guards the pointer below, since any thread may be the first to need the pump.
std::mutex gPumpLock;
TMessagePump* gPump = nullptr;

// The pump, made on first use and moved to the user-interface thread; null without an application object.
TMessagePump* Pump() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  std::lock_guard guard(gPumpLock);
  if (!gPump) {
    gPump = new TMessagePump;
    gPump->moveToThread(app->thread());
    QObject::connect(app, &QObject::destroyed, [] {
      // Forgets the pump along with its application, so a later application object gets a new one.
      std::lock_guard g(gPumpLock);
      gPump = nullptr;
    });
    // Qt allows a parent only within the same thread, so a pump made elsewhere stays without one.
    if (QThread::currentThread() == app->thread()) gPump->setParent(app);
  }
  return gPump;
}

}  // namespace

bool IsUIThread() {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object every thread counts as the right one, and SendMessage delivers
  // directly.
  return !app || QThread::currentThread() == app->thread();
}

bool PostMessage(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!FindWindowTarget(handle)) return false;
  TMessagePump* pump = Pump();
  if (!pump) return false;
  QCoreApplication::postEvent(pump, new TPostedMessage(handle, {msg, wParam, lParam, 0}));
  return true;
}

LRESULT SendMessage(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  // Queuing here would deadlock: the thread would wait for an event that only it can handle.
  if (IsUIThread()) {
    Deliver(handle, message);
    return message.Result;
  }
  if (!FindWindowTarget(handle)) return 0;
  TMessagePump* pump = Pump();
  if (!pump) return 0;
  auto state = std::make_shared<TSentState>();
  // Sent messages go before the posted ones waiting, as in the original.
  QCoreApplication::postEvent(pump, new TSentMessage(handle, message, state), Qt::HighEventPriority);
  std::unique_lock lock(state->lock);
  // The condition covers false wake-ups and an answer that came before the wait began. A dropped
  // message leaves the result at 0. The caller must hold no lock the window's handler needs.
  state->done.wait(lock, [&] { return state->finished; });
  return state->result;
}

uintptr_t SetTimer(HWND handle, uintptr_t id, UINT intervalMs) {
  if (!IsUIThread() || !FindWindowTarget(handle)) return 0;
  TMessagePump* pump = Pump();
  if (!pump) return 0;
  const auto key = qMakePair(handle, id);
  // A second call with the same window and id reuses the timer and restarts it with the new
  // interval.
  QTimer* timer = pump->Timers.value(key, nullptr);
  if (!timer) {
    timer = new QTimer(pump);
    QObject::connect(timer, &QTimer::timeout, [handle, id] {
      TMessage m{WM_TIMER, id, 0, 0};
      Deliver(handle, m);
    });
    pump->Timers.insert(key, timer);
  }
  // At least 1 ms, as a zero interval would make Qt fire on every pass of the event loop.
  timer->start(static_cast<int>(std::max<UINT>(intervalMs, 1)));
  return id == 0 ? 1 : id;
}

bool KillTimer(HWND handle, uintptr_t id) {
  TMessagePump* pump = Pump();
  if (!pump || !IsUIThread()) return false;
  QTimer* timer = pump->Timers.take(qMakePair(handle, id));
  if (!timer) return false;
  timer->stop();
  // Deleted later because a WM_TIMER handler may stop its own timer while that timer is still
  // emitting.
  timer->deleteLater();
  return true;
}

void KillWindowTimers(HWND handle) {
  TMessagePump* pump = Pump();
  if (!pump || !IsUIThread()) return;
  for (auto it = pump->Timers.begin(); it != pump->Timers.end();) {
    if (it.key().first == handle) {
      it.value()->stop();
      it.value()->deleteLater();
      // erase returns the next entry, so the loop steps forward itself only when it keeps one.
      it = pump->Timers.erase(it);
    } else {
      ++it;
    }
  }
}

void ProcessMessages() {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void HandleMessage() {
  if (!QCoreApplication::instance()) return;
  // Sleeps while nothing is pending, unlike ProcessMessages, which returns at once.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}
