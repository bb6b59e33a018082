#pragma once

// A windowed control for tests that records the messages its window
// procedure gets and answers the application's own range.

#include "Platform/UI/WinControl.h"

#include <QList>

class TRecorder : public TCustomControl {
 public:
  explicit TRecorder(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 50, 30);
    SetTabStop(true);
  }
  QList<UINT> Messages;
  // Only the messages in [From, To] are kept.
  UINT From = WM_APP;
  UINT To = WM_APP + 0xFF;

 protected:
  // Messages of the application's range answer wParam + lParam.
  void WndProc(TMessage& m) override {
    if (m.Msg >= From && m.Msg <= To) Messages.append(m.Msg);
    if (m.Msg >= WM_APP && m.Msg <= WM_APP + 0xFF) {
      m.Result = static_cast<LRESULT>(m.WParam + m.LParam);
      return;
    }
    TCustomControl::WndProc(m);
  }
};
