// The QR-code login's poll thread and the object that the login dialog
// drives it through.

#include "QRCodeLogin.h"

#include "LoginClock.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"
#include "Platform/UI/MessageQueue.h"

#include <chrono>

namespace {

// The wait between one answer and the next query; the time a request takes comes on top of it.
constexpr int kQueryIntervalMs = 1000;

// A TDateTime counts days, so the difference is scaled to seconds: 0.01 day is 864 seconds.
double SecondsSince(TDateTime start) { return (double(LoginNow()) - double(start)) * SecsPerDay; }

}  // namespace

// --- the thread

TQRCodeQueryThread::TQRCodeQueryThread(IIdentityParam* param, HWND window, int lifetimeSeconds)
    : FParam(param), FWindow(window), FLifetime(lifetimeSeconds) {}

// The thread has to be joined here, because destroying a joinable std::thread ends the whole
// process.
TQRCodeQueryThread::~TQRCodeQueryThread() { Terminate(); }

// Calling it again does nothing while the thread object is still joinable, even if Execute has
// already returned.
void TQRCodeQueryThread::Start() {
  if (!FThread.joinable()) FThread = std::thread([this] { Execute(); });
}

// A request under way is not interrupted, so the call lasts until that request returns and the
// thread reaches WaitTurn or ends.
void TQRCodeQueryThread::Pause() {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    if (FFinished) return;
    FPauseRequested = true;
  }
  FWake.notify_all();
  // Waiting for FParked alone could hang: after its last query the thread may end without ever
  // parking.
  WaitUntil([this] { return FParked || FFinished; });
}

void TQRCodeQueryThread::Resume() {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FPauseRequested = false;
  }
  FWake.notify_all();
}

void TQRCodeQueryThread::Terminate() {
  if (!FThread.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FTerminated = true;
  }
  FWake.notify_all();
  // FFinished is awaited before the join because join handles no messages: a thread still inside
  // SendMessage to this thread's window would wait for it forever.
  WaitUntil([this] { return FFinished; });
  FThread.join();
}

bool TQRCodeQueryThread::Finished() const {
  const std::lock_guard<std::mutex> lock(FLock);
  // FOver covers the time between the last event and the thread's end. A confirmed poll never sets
  // it and counts as finished through FFinished.
  return FFinished || FOver;
}

// The lock is released before the message goes out, since a handler that asks Finished() takes the
// same lock.
void TQRCodeQueryThread::SendLast(TQRCodeEvent event) {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FOver = true;
  }
  SendMessage(FWindow, WM_QRCODE_EVENT, event, 0);
}

void TQRCodeQueryThread::WaitUntil(const std::function<bool()>& done) {
  // The thread may be sending the form a message: handle it while waiting.
  for (;;) {
    {
      const std::lock_guard<std::mutex> lock(FLock);
      if (done()) return;
    }
    if (IsUIThread()) ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool TQRCodeQueryThread::WaitTurn() {
  std::unique_lock<std::mutex> lock(FLock);
  // Termination outranks a pause, so a parked thread can still be ended without a Resume.
  if (FPauseRequested && !FTerminated) {
    FParked = true;
    FWake.wait(lock, [this] { return !FPauseRequested || FTerminated; });
    FParked = false;
  }
  return !FTerminated;
}

void TQRCodeQueryThread::Sleep(int ms) {
  std::unique_lock<std::mutex> lock(FLock);
  // The condition is tested before waiting too, so a pause or end requested just before this call
  // is not slept through.
  FWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FPauseRequested || FTerminated; });
}

void TQRCodeQueryThread::Execute() {
  bool confirmed = false;
  try {
    const IntfPtr<IIdentityManager> identity = IdentityManager();
    if (WaitTurn()) {
      PostMessage(FWindow, WM_QRCODE_BUSY, 0, 0);
      bool fetched = false;
      try {
        fetched = identity->AcquireQRCode(FParam, nullptr);
      } catch (...) {
        // Idle is reported on failure as well, and before the rethrow, so the form leaves its busy
        // state before it gets qeException.
        SendMessage(FWindow, WM_QRCODE_BUSY, 1, 0);
        throw;
      }
      SendMessage(FWindow, WM_QRCODE_BUSY, 1, 0);
      if (!fetched) {
        SendLast(qeFetchFailed);
      } else {
        // The message carries the address of this local. SendMessage returns only after the form
        // has handled it, so the bytes stay valid for the handler but not beyond it.
        const QByteArray picture = FParam->GetImage();
        SendMessage(FWindow, WM_QRCODE_EVENT, qeFetched, reinterpret_cast<LPARAM>(&picture));
        FStartTime = LoginNow();
        while (WaitTurn()) {
          // A pause does not stop the code's lifetime.
          if (SecondsSince(FStartTime) > FLifetime) {
            SendLast(qeLifetimeOver);
            break;
          }
          const int32_t answer = identity->QueryQRCode(FParam.get(), nullptr);
          if (answer == 0) {
            confirmed = true;
            break;
          }
          // Answers other than 0, -1, 2 and 3, such as 1, mean asking again after the interval.
          if (answer == -1 || answer == 2 || answer == 3) {
            SendLast(answer == -1 ? qeQueryFailed : answer == 2 ? qeExpired : qeCancelled);
            break;
          }
          Sleep(kQueryIntervalMs);
        }
      }
    }
  } catch (...) {
    LogMessage(QStringLiteral("[TQRCodeQueryThread.Execute]") + ExceptionMessage(std::current_exception()));
    SendLast(qeException);
  }
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FFinished = true;
  }
  // Posted after FFinished is set, so Finished() is already true when the form handles the
  // confirmation, and the ending thread does not wait for the form.
  if (confirmed) PostMessage(FWindow, WM_QRCODE_EVENT, qeConfirmed, 0);
}

// --- the login object

TQRCodeLogin::TQRCodeLogin(HWND window, int lifetimeSeconds) : FWindow(window), FLifetime(lifetimeSeconds) {}

TQRCodeLogin::~TQRCodeLogin() { Finish(); }

void TQRCodeLogin::Login(IIdentityParam* param) {
  try {
    // Dropping the old poll joins its thread first, so two polls never run side by side.
    if (FThread && FThread->Finished()) FThread.reset();
    if (!FThread) {
      FThreadCreated = LoginNow();
      FThread = std::make_unique<TQRCodeQueryThread>(param, FWindow, FLifetime);
      FThread->Start();
    }
    // A fresh thread has no pause pending, so this matters only for a parked one, which goes on
    // with the param it was created with; the param passed now is then not used.
    FThread->Resume();
  } catch (...) {
    LogMessage(QStringLiteral("[TQRCodeLogin.Login]") + ExceptionMessage(std::current_exception()));
  }
}

void TQRCodeLogin::Abort() {
  try {
    if (FThread && !FThread->Finished()) FThread->Pause();
  } catch (...) {
    LogMessage(QStringLiteral("[TQRCodeLogin.Abort]") + ExceptionMessage(std::current_exception()));
  }
}

void TQRCodeLogin::Finish() { FThread.reset(); }
