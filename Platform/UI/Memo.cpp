/*
 * Shows a list of text lines from a first visible line down, without wrapping them itself. Any
 * change of the lines runs the handler set in the constructor, which keeps the first line in range
 * and repaints. Scrolling and painting both measure the line height with the control's font.
 */
#include "Memo.h"

#include "Canvas.h"

#include <algorithm>

namespace {
constexpr int kMargin = 4;
}

TMemo::TMemo(TComponent* owner) : TCustomControl(owner), FLines(std::make_unique<TStringList>()) {
  SetBounds(Left(), Top(), 185, 89);
  SetColor(clWhite);
  FLines->OnChange = [this](TObject*) {
    FTopLine = std::clamp(FTopLine, 0, std::max(0, FLines->Count() - 1));
    Invalidate();
  };
}

TMemo::~TMemo() = default;

TStrings* TMemo::Lines() const { return FLines.get(); }

void TMemo::Clear() {
  FLines->Clear();
  FTopLine = 0;
  Invalidate();
}

void TMemo::ScrollLines(int count) {
  // As far as the last line shows at the bottom, not further.
  FTopLine = std::clamp(FTopLine + count, 0, std::max(0, FLines->Count() - VisibleLineCount()));
  Invalidate();
}

int TMemo::VisibleLineCount() {
  Canvas()->SetFont(Font());
  // A client height of 89 and 16-pixel lines give 81 / 16 = 5 whole lines. The inner max prevents
  // a division by zero, the outer one counts a line even in a tiny box.
  return std::max(1, (ClientHeight() - 2 * kMargin) / std::max(1, Canvas()->TextHeight(QStringLiteral("Ag"))));
}

void TMemo::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->Pen()->SetColor(0xB9B9B9);
  canvas->Rectangle(ClientRect());
  canvas->SetFont(Font());
  canvas->Brush()->SetStyle(bsClear);
  const int lineHeight = std::max(1, canvas->TextHeight(QStringLiteral("Ag")));
  for (int line = FTopLine, y = kMargin; line < FLines->Count() && y < ClientHeight(); ++line, y += lineHeight)
    canvas->TextOut(kMargin, y, FLines->Strings(line));
}
