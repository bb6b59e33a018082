/*
 * Shows a hint in a borderless-to-the-user popup that never takes activation. A caller sizes the
 * text with CalcHintRect, moves the result to its place on the screen and passes it to
 * ActivateHint, which stores the text as the caption for Paint to draw. ReleaseHandle hides the
 * window again.
 */
#include "HintWindow.h"

#include "WinUser.h"

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  SetVisible(false);
  SetColor(clInfoBk);
  SetParentColor(false);
}

void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // The base style is replaced outright so that the window is a popup; the extended bits are only
  // added.
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
}

TRect THintWindow::CalcHintRect(int maxWidth, const QString& text) {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  const TSize size = canvas->TextExtent(text);
  // Text of 100 by 14 needs 110 by 20, which leaves Paint its left margin of 4 and 3 pixels above
  // and below.
  return Rect(0, 0, std::min(maxWidth, size.cx + 10), size.cy + 6);
}

void THintWindow::ActivateHint(const TRect& rect, const QString& text) {
  SetCaption(text);
  SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  SetWindowPos(Handle(), HWND_TOPMOST, rect.Left, rect.Top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  // A window that is already showing must be redrawn for its new text.
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

bool THintWindow::Showing() const {
  return HandleAllocated() && IsWindowVisible(const_cast<THintWindow*>(this)->Handle());
}

void THintWindow::SetTextColor(TColor color) {
  FTextColor = color;
  Invalidate();
}

void THintWindow::Paint() {
  TCanvas* canvas = Canvas();
  // SetColor also makes a brush left clear by the last paint solid again, which the fill needs.
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  canvas->Pen()->SetColor(clBlack);
  // Clear, so that the frame doesn't paint over the background.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Rectangle(ClientRect());
  canvas->SetFont(Font());
  // Set after SetFont, so that the hint's text colour wins over the font's own.
  canvas->Font()->SetColor(FTextColor);
  const QString text = Caption();
  canvas->TextOut(4, (Height() - canvas->TextHeight(text)) / 2, text);
}
