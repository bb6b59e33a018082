/*
 * Draws the balloon and keeps it in place. Showing stores the text, anchor and placement, then
 * breaks the text into lines, picks a side of the anchor, paints everything into a 32-bit bitmap
 * and hands that to the layered window; a posted message then positions and shows it. In follow
 * mode a timer compares the watched window's rectangle with the last one seen and sends a message
 * that moves the finished picture without painting it again. The side and height found while
 * painting are reused by each later move, so painting has to come first.
 */
#include "KelControlMsgHint.h"

#include "Platform/DebugOutput.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/GraphicsPath.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

#include <cmath>
#include <cstring>

namespace {

const QString kHintFontFamily = QStringLiteral("微软雅黑");
constexpr LRESULT MA_NOACTIVATE = 3;

// The first character of the text: one code unit, or a surrogate pair.
qsizetype FirstCharLength(const QString& text) {
  // A lone surrogate counts as one unit, so the caller always has something to take off and its
  // loop advances.
  return text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
}

// One line from the front of the remaining text, taken off it.
QString TakeLine(QString& rest, int innerWidth, int fontSize) {
  QString line;
  while (!rest.isEmpty()) {
    const qsizetype length = FirstCharLength(rest);
    // The whole candidate line is measured, not the new character alone, and a character that no
    // longer fits stays in rest for the next line. An exact fit ends the line at once, as nothing
    // wider could follow.
    const double width = MeasureString(line + rest.left(length), kHintFontFamily, fontSize).width();
    if (innerWidth < width) break;
    line += rest.left(length);
    rest.remove(0, length);
    if (width == innerWidth) break;
  }
  return line;
}

}  // namespace

TMsgHintLayout LayoutMsgHint(const QString& text, int innerWidth, int fontSize, int verticalMargin, int lineSpacing) {
  TMsgHintLayout layout;
  // One height, measured on the unbroken text, serves for all lines.
  layout.LineHeight = std::ceil(MeasureString(text, kHintFontFamily, fontSize).height());
  QString rest = text;
  while (!rest.isEmpty()) {
    const QString line = TakeLine(rest, innerWidth, fontSize);
    // A first character wider than innerWidth gives an empty line and leaves rest unchanged;
    // without this exit the loop would never end.
    if (line.isEmpty()) break;
    layout.Lines.append(line);
  }
  const auto n = static_cast<int>(layout.Lines.size());
  // Spacing lies between lines only: two lines of height 19 with margin 6 and spacing 4 give 38 +
  // 12 + 4 = 54, one line gives 31.
  layout.BlockHeight = static_cast<int>(std::ceil(n * layout.LineHeight)) + 2 * verticalMargin + (n - 1) * lineSpacing;
  return layout;
}

TControlMsgHint::TControlMsgHint(TComponent* owner) : TCustomControl(owner) {
  SetVisible(false);
  SetBounds(0, 0, 447, 288);
  SetCaption(QStringLiteral("ControlMsgHint"));
}

TControlMsgHint::~TControlMsgHint() = default;

void TControlMsgHint::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // The style is assigned, not added to, which drops the child style of an ordinary control and
  // makes this a top-level window. WS_EX_LAYERED is what UpdateLayeredWindow in Render requires.
  params.Style = WS_POPUP;
  params.ExStyle |= WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST;
}

void TControlMsgHint::FormDeactivate(TObject*) { ShowWindow(Handle(), SW_HIDE); }

// --- showing

void TControlMsgHint::ShowAtRect(const TRect& anchor, const QString& text, int follow, uint16_t placement) {
  FText = text;
  FAnchor = anchor;
  // The width only grows: a wide anchor widens the balloon, and a narrower one later leaves it so.
  FWidth = std::max(anchor.Width(), FWidth);
  // A placement of 0x0A05 gives a gap of 10 and a shift of 5 pixels.
  FGap = static_cast<uint8_t>(placement >> 8);
  FShift = static_cast<uint8_t>(placement & 0xFF);
  if (follow != 0) FFollow = true;
  Render();
  // Posted, so the window is placed and shown once the current message is done, with the picture
  // already set.
  PostMessage(Handle(), WM_SHOWHINT_MSG, 0, 0);
}

void TControlMsgHint::ShowForControl(const QString& text, HWND control, int follow, uint16_t placement) {
  TRect rect;
  GetWindowRect(control, rect);
  // One watcher per balloon: a second call moves it to the new control.
  if (!FWatcher) {
    FWatcher = new TTimer(this);
    FWatcher->SetEnabled(false);
    FWatcher->SetInterval(100);
    FWatcher->OnTimer = [this](TObject*) { WatchControl(); };
  }
  // Ticks stop while the target changes. The cleared rectangle makes the first tick count as a
  // move, and FWatchedControl must be set before ShowAtRect, because Render starts the timer only
  // when it finds one.
  FWatcher->SetEnabled(false);
  FWatchedControl = control;
  FLastControlRect = {};
  ShowAtRect(rect, text, follow, placement);
}

void TControlMsgHint::Render() {
  const int innerWidth = FWidth - 2 * FHorizontalMargin;
  FLayout = LayoutMsgHint(FText, innerWidth, FFoneSize, FVerticalMargin, FLineSpacing);
  const int bh = FLayout.BlockHeight;
  const double lh = FLayout.LineHeight;
  FWindowHeight = FArrowHeight + bh;
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Follow mode always goes above. Otherwise the lower edge decides: on a screen 1080 high, with
  // bh 31, arrow 7 and no gap, an anchor ending at 1040 needs 1078 and stays below, one ending at
  // 1050 needs 1088 and goes above.
  FDirection = FFollow || screenHeight < FAnchor.Bottom + bh + FArrowHeight + FGap ? 2 : 1;

  TBitmap bitmap(FWidth, std::max(1, FWindowHeight), pf32bit);
  // Zeroed pixels are fully transparent, so what the box and arrow leave unpainted, such as the
  // rounded corners, does not show.
  for (int y = 0; y < bitmap.Height(); ++y) std::memset(bitmap.ScanLine(y), 0, static_cast<size_t>(FWidth) * 4);
  TCanvas* canvas = bitmap.Canvas();
  canvas->SetAntialiasing(true);
  const TAlphaColor back = MakeAlphaColor(255, FBKColor);
  const TAlphaColor fore = MakeAlphaColor(255, FFontColor);
  const double left = FArrowLeft;
  const double tip = FArrowLeft + FArrowWidth / 2;
  const double right = FArrowLeft + FArrowWidth;

  // Below the anchor the arrow takes the top rows and the box starts under it; above the anchor
  // the box starts at 0 and the arrow hangs from its lower edge.
  const int boxTop = FDirection == 2 ? 0 : FArrowHeight;
  TGraphicsPath arrow;
  if (FDirection == 2) {
    arrow.AddLine(left, bh, tip, bh + FArrowHeight);
    arrow.AddLine(tip, bh + FArrowHeight, right, bh);
  } else {
    arrow.AddLine(tip, 0, left, FArrowHeight);
    arrow.AddLine(left, FArrowHeight, right, FArrowHeight);
  }
  arrow.CloseFigure();
  TGraphicsPath box;
  box.AddRoundRect(0, boxTop, FWidth, bh, 12, 12);
  canvas->FillPath(box, back);
  canvas->FillPath(arrow, back);

  const auto n = static_cast<int>(FLayout.Lines.size());
  for (int i = 0; i < n; ++i) {
    double top = FVerticalMargin + i * (lh + FLineSpacing);
    if (n > 1 && i == n - 1) top = FVerticalMargin + i * lh + (i - 1) * FLineSpacing;
    TGraphicsPath line;
    line.AddString(FLayout.Lines[i], kHintFontFamily, FFoneSize, FHorizontalMargin, boxTop + top);
    canvas->FillPath(line, fore);
  }

  const TPoint at = FDirection == 2 ? TPoint{FAnchor.Left, FAnchor.Top - bh - FArrowHeight - FGap}
                                    : TPoint{FAnchor.Left, FAnchor.Bottom + FGap};
  const TSize size{FWidth, FWindowHeight};
  // A failed update also leaves the watcher stopped.
  if (!UpdateLayeredWindow(Handle(), &at, &size, canvas->Handle(), nullptr, 255)) {
    OutputDebugString(QStringLiteral("--->") + QStringLiteral("the layered window could not be updated"));
    return;
  }
  // Only a balloon shown for a control has a watcher to start.
  if (FFollow && FWatcher && FWatchedControl) FWatcher->SetEnabled(true);
}

TPoint TControlMsgHint::PlaceFor(const TRect& anchor) const {
  // FDirection is the side chosen by the last Render, so a moving anchor does not make the balloon
  // change sides.
  const int y = FDirection == 2 ? anchor.Top - FWindowHeight - FGap : anchor.Bottom + FGap;
  return {anchor.Left - FShift, y};
}

// --- messages

void TControlMsgHint::WMShowHint() {
  const TPoint at = PlaceFor(FAnchor);
  SetWindowPos(Handle(), HWND_TOP, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

void TControlMsgHint::WMFollowHint(TMessage& message) {
  const auto control = static_cast<HWND>(message.WParam);
  TRect r;
  // Right after showing, the control usually still stands at FAnchor and nothing happens. FAnchor
  // is replaced only after a successful move, so it keeps naming the place the balloon was last
  // put at.
  if (!IsWindow(control) || !GetWindowRect(control, r) || r == FAnchor) return;
  const TPoint at = PlaceFor(r);
  if (!SetWindowPos(Handle(), HWND_TOP, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE)) return;
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  FAnchor = r;
}

// The position watcher: a disabled control or one that did not move is left alone.
void TControlMsgHint::WatchControl() {
  // HandleAllocated is asked first because Handle() could create a window just to be moved. A
  // vanished control ends the watch; a disabled one only skips this tick.
  if (!IsWindow(FWatchedControl) || !HandleAllocated()) {
    FWatcher->SetEnabled(false);
    return;
  }
  if (!IsWindowEnabled(FWatchedControl)) return;
  TRect r;
  if (!GetWindowRect(FWatchedControl, r) || r == FLastControlRect) return;
  SendMessage(Handle(), WM_FOLLOWHINT_MSG, FWatchedControl, 0);
  FLastControlRect = r;
}

void TControlMsgHint::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SHOWHINT_MSG:
      WMShowHint();
      return;
    case WM_FOLLOWHINT_MSG:
      WMFollowHint(message);
      return;
    case WM_MOUSEACTIVATE:
      TCustomControl::Dispatch(message);
      // Set after the inherited handling, which could otherwise leave its own answer. A click then
      // does not take the activation from the input control.
      message.Result = MA_NOACTIVATE;
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
