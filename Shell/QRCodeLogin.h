#pragma once

// The QR-code login of the login dialog: a thread that fetches a code from
// the identity manager and then asks once a second whether it was
// confirmed, refused or has expired. The thread talks to the form only by
// messages 1281 (an event) and 1283 (busy or idle); the form's thread
// pauses it, wakes it and ends it. Pausing is cooperative: the thread parks
// before its next request, so the identity manager is never used from two
// threads at once.

#include "Business/Senior/Dunmere/f_IdentityVerificationIntf.h"

#include "Platform/DateTime.h"
#include "Platform/InterfacedObject.h"
#include "Platform/UI/Messages.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

inline constexpr UINT WM_QRCODE_EVENT = 1281;  // wParam the event, lParam the picture bytes for qeFetched
inline constexpr UINT WM_LOGIN_TIPS = 1282;
inline constexpr UINT WM_QRCODE_BUSY = 1283;  // wParam 0 busy, 1 idle

// The events of message 1281.
enum TQRCodeEvent : WPARAM {
  qeFetched = 0,
  qeFetchFailed = 1,
  qeLifetimeOver = 2,
  qeConfirmed = 3,
  qeQueryFailed = 4,
  qeException = 5,
  qeExpired = 6,
  qeCancelled = 7
};

class IQRCodeLogin : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{4C0E7F52-91B3-4D2A-8E55-0B6D1A7C93F4}")
  // Starts the poll of a new code, or wakes a paused one.
  virtual void Login(IIdentityParam* param) = 0;
  // Parks the running poll before its next request; returns once it is parked.
  virtual void Abort() = 0;
};

// One poll: fetch, then one query a second. Sends its messages to the window.
class TQRCodeQueryThread {
 public:
  TQRCodeQueryThread(IIdentityParam* param, HWND window, int lifetimeSeconds);
  // Ends and joins the thread.
  ~TQRCodeQueryThread();

  void Start();
  // Asks the thread to park before its next request and waits until it is
  // parked or has ended (handling the messages it sends meanwhile).
  void Pause();
  void Resume();
  // Ends the thread and waits for it, handling the messages it sends meanwhile.
  void Terminate();
  // True once the poll has sent its last event: a new code then needs a new
  // thread, even while this one is still winding down.
  bool Finished() const;

 private:
  void Execute();
  // False when the thread is to end; parks while paused.
  bool WaitTurn();
  // Sleeps, waking early when paused or ended.
  void Sleep(int ms);
  void WaitUntil(const std::function<bool()>& done);
  // Sends the poll's last event, marking the poll over first.
  void SendLast(TQRCodeEvent event);

  IntfPtr<IIdentityParam> FParam;
  HWND FWindow;
  TDateTime FStartTime;
  int FLifetime;
  mutable std::mutex FLock;
  std::condition_variable FWake;
  bool FPauseRequested = false;
  bool FParked = false;
  bool FTerminated = false;
  bool FFinished = false;
  bool FOver = false;
  std::thread FThread;
};

class TQRCodeLogin : public TInterfaced<TInterfacedObject, IQRCodeLogin> {
 public:
  // The code's lifetime is 900 seconds.
  explicit TQRCodeLogin(HWND window, int lifetimeSeconds = 900);
  ~TQRCodeLogin() override;

  void Login(IIdentityParam* param) override;
  void Abort() override;
  // Ends and joins the poll (the dialog is closing).
  void Finish();

 private:
  TDateTime FThreadCreated;
  HWND FWindow;
  std::unique_ptr<TQRCodeQueryThread> FThread;
  int FLifetime;
};
