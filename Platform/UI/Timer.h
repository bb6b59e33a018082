/*
 * Declares a component that pairs a window handle with an enabled flag and an interval; a new one
 * is already running, at 1000 ms.
 */
#pragma once

// A component that raises OnTimer every Interval milliseconds while Enabled.

#include "Classes.h"
#include "Messages.h"

class PLATFORM_API TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return FInterval; }
  // An interval of 0 stops the ticks although Enabled() still answers true.
  void SetInterval(unsigned interval);

  TNotifyEvent OnTimer;

 private:
  void UpdateTimer();
  void WndProc(TMessage& message);

  bool FEnabled = true;
  unsigned FInterval = 1000;
  HWND FWindow = 0;
};
