#pragma once

// The error balloon of the input controls: a layered window with a rounded
// box, the message and a small arrow pointing at the control, placed below
// the control (above when there is no room) or, in follow mode, always above
// it and moved with it. It never takes the focus or activation.

#include "Platform/UI/Timer.h"
#include "Platform/UI/WinControl.h"

#include <QStringList>

inline constexpr UINT WM_SHOWHINT_MSG = 0x8001;    // place and show at the stored anchor
inline constexpr UINT WM_FOLLOWHINT_MSG = 0x8002;  // wParam: the control's window; follow it

// How a message is broken into the balloon's lines and how high its text block is.
struct TMsgHintLayout {
  QStringList Lines;
  double LineHeight = 0;  // lh
  int BlockHeight = 0;    // bh
};

// Lines filled character by character while they fit innerWidth (a surrogate
// pair is one character); a line that comes out empty ends the count.
TMsgHintLayout LayoutMsgHint(const QString& text, int innerWidth, int fontSize, int verticalMargin, int lineSpacing);

// A borderless top-level window that never activates: it has no form's
// activation to lose, so FormDeactivate is only for owners that hide it.
class TControlMsgHint : public TCustomControl {
 public:
  explicit TControlMsgHint(TComponent* owner);
  ~TControlMsgHint() override;

  TColor BKColor() const { return FBKColor; }
  void SetBKColor(TColor color) { FBKColor = color; }
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor color) { FFontColor = color; }
  int FoneSize() const { return FFoneSize; }
  void SetFoneSize(int size) { FFoneSize = size; }

  // Shows the text at a screen rectangle. follow != 0 keeps the balloon
  // above the anchor; placement: gap in the high byte, shift in the low byte.
  void ShowAtRect(const TRect& anchor, const QString& text, int follow, uint16_t placement);
  // As ShowAtRect at the control window's rectangle, and watches that window
  // (every 100 ms) to move with it; a later call watches the new window.
  void ShowForControl(const QString& text, HWND control, int follow, uint16_t placement);

  const QString& Text() const { return FText; }
  const TRect& Anchor() const { return FAnchor; }
  int BalloonWidth() const { return FWidth; }
  int WindowHeight() const { return FWindowHeight; }
  // 1 below the anchor, 2 above.
  int Direction() const { return FDirection; }
  bool Follow() const { return FFollow; }
  const TMsgHintLayout& Layout() const { return FLayout; }

  void FormDeactivate(TObject* sender);

 protected:
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;

 private:
  void Render();
  TPoint PlaceFor(const TRect& anchor) const;
  void WMShowHint();
  void WMFollowHint(TMessage& message);
  void WatchControl();

  QString FText;
  int FArrowWidth = 11;
  int FArrowHeight = 7;
  uint8_t FArrowLeft = 16;
  TColor FBKColor = 0xEFF0FE;
  TColor FFontColor = 0x4155FC;
  int FFoneSize = 14;
  uint8_t FHorizontalMargin = 12;
  uint8_t FVerticalMargin = 6;
  int FWidth = 292;
  uint8_t FLineSpacing = 4;
  TRect FAnchor;
  int FDirection = 1;
  int FWindowHeight = 0;
  bool FFollow = false;
  uint8_t FGap = 0;
  uint8_t FShift = 0;
  TMsgHintLayout FLayout;
  // The watcher of the control in follow mode (on the user-interface thread).
  TTimer* FWatcher = nullptr;
  HWND FWatchedControl = 0;
  TRect FLastControlRect;
};
