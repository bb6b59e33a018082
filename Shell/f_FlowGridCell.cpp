/*
 * Paints one cell and answers the mouse on it. Paint first measures the text block so as to centre
 * it, then draws the title and passes the element lines to PaintElements, which stores in each
 * drawn element the rectangle it took. MouseMove and Click test the pointer against those stored
 * rectangles, so they depend on the last painting. Measuring and drawing share SetTitleFont,
 * SetElementFont and WrapText; a change of font or wrapping in one pass must be made in the other,
 * or the block moves off centre.
 */
#include "f_FlowGridCell.h"

#include "Platform/UI/Canvas.h"
#include "Platform/UI/GraphicsObjects.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kInset = 4;
constexpr int kIconWidth = 48;
constexpr int kIconGap = 8;
constexpr int kLineGap = 4;
constexpr int kMarkWidth = 16;
constexpr TColor kTitleColor = 0x333333;
constexpr TColor kHotBorder = 0xF48542;
constexpr TColor kBorder = 0xF8F7F6;
const QString kFontName = QStringLiteral("微软雅黑");

void SetTitleFont(TCanvas& canvas) {
  canvas.Font()->SetName(kFontName);
  canvas.Font()->SetColor(kTitleColor);
  canvas.Font()->SetSize(12);
  canvas.Font()->SetStyle({});
}

// Draws wrapped text from the box's top-left (or right edge); the box ends
// at the last line's bottom and is as wide as the widest line.
void DrawWrapped(TCanvas& canvas, const QStringList& lines, TRect& box, bool right) {
  // With no lines the box shrinks to nothing at its starting corner, which gives the caller an
  // empty hit rectangle.
  int top = box.Top;
  int widest = 0;
  int bottom = box.Top;
  for (const QString& line : lines) {
    const TSize size = canvas.TextExtent(line);
    canvas.TextOut(right ? box.Right - size.cx : box.Left, top, line);
    widest = std::max(widest, static_cast<int>(size.cx));
    bottom = top + size.cy;
    top = bottom + kLineGap;
  }
  box.Bottom = bottom;
  if (right)
    box.Left = box.Right - widest;
  else
    box.Right = box.Left + widest;
}

int BlockHeight(const TCanvas& canvas, int lines, const QString& text) {
  // The gap stands between lines and not after the last: 3 lines of height 16 take 3 * 20 - 4 =
  // 56. The text serves just to measure one line's height.
  return lines <= 0 ? 0 : lines * (canvas.TextHeight(text) + kLineGap) - kLineGap;
}

}  // namespace

QStringList WrapText(const TCanvas& canvas, const QString& text, int width) {
  QStringList lines;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    while (end < text.size()) {
      // A surrogate pair is taken as one step, so a character made of two code units is not split
      // between lines.
      const qsizetype next = text.at(end).isHighSurrogate() && end + 1 < text.size() ? end + 2 : end + 1;
      if (canvas.TextWidth(text.mid(start, next - start)) > width) break;
      end = next;
    }
    // Without this stop, start would no longer advance and the outer loop would not end. Lines cut
    // so far are returned and the rest of the text is dropped.
    if (end == start) break;  // not even one character fits
    lines << text.mid(start, end - start);
    start = end;
  }
  return lines;
}

void SetElementFont(TCanvas& canvas, ISubElement& element, bool oneLine, bool wide) {
  canvas.Font()->SetName(kFontName);
  canvas.Font()->SetColor(element.GetColor());
  // A one-line list takes precedence over a wide cell, and the element's own size counts when
  // neither applies.
  canvas.Font()->SetSize(oneLine ? 11 : wide ? 10 : element.GetFontSize());
  TFontStyles style = canvas.Font()->Style();
  switch (element.GetFontStyleKind()) {
    case 1:
      style |= fsUnderline;
      break;
    case 2:
      style |= fsBold;
      break;
    default:
      style &= ~TFontStyles(fsUnderline | fsBold);
  }
  canvas.Font()->SetStyle(style);
}

TFlowGridCell::TFlowGridCell(TComponent* owner) : TGraphicControl(owner), FCell(new TFlowCell()) {}

void TFlowGridCell::Paint() {
  TCanvas* canvas = Canvas();
  if (!FCell || !canvas) return;
  TCanvas& c = *canvas;
  const bool bordered = FCell->GetBordered();
  const TRect cell = ClientRect().Inflate(-kInset, -kInset);
  c.Brush()->SetStyle(bsClear);
  if (bordered) {
    c.Pen()->SetColor(FHot ? kHotBorder : kBorder);
    c.RoundRect(cell.Left, cell.Top, cell.Right, cell.Bottom, 10, 10);
  }
  // Both kinds keep 8 pixels at the sides, but an unbordered cell keeps 4 above and below where a
  // bordered one keeps 8. A bordered cell of 200 x 100 leaves 8..192 across and 8..92 down.
  TRect r =
      bordered ? cell.Inflate(-kInset, -kInset) : TRect{cell.Left + kInset, cell.Top, cell.Right - kInset, cell.Bottom};
  if (const TDrawIconEvent drawIcon = FCell->GetOnDrawIcon()) {
    TRect column{r.Left, r.Top, r.Left + kIconWidth, r.Bottom};
    drawIcon(canvas, FCell->GetName(), column);
    r.Left += column.Width();
  }
  // The gap is added with or without an icon: from a left edge of 8 the text starts at 16, or at
  // 64 after a 48-pixel icon column.
  r.Left += kIconGap;
  if (r.Width() <= 0) return;

  // The block's height, to centre it vertically.
  const QString caption = FCell->GetCaption();
  const IntfPtr<ISubList> list = FCell->GetSubList();
  const int count = list ? list->Count() : 0;
  int height = 0;
  QStringList titleLines;
  if (!caption.isEmpty()) {
    SetTitleFont(c);
    titleLines = WrapText(c, caption, r.Width());
    height += BlockHeight(c, static_cast<int>(titleLines.size()), caption);
  }
  if (count > 0) {
    const bool oneLine = list->GetOneLine();
    bool first = true;
    for (int i = 0; i < count; ++i) {
      const IntfPtr<ISubElement> e = list->Items(i);
      if (!e || !e->GetVisible()) continue;
      SetElementFont(c, *e, oneLine, FWide);
      // Elements of a one-line list lie side by side, so the first visible one stands for the
      // height of the whole row.
      if (oneLine) {
        if (first) height += c.TextHeight(e->GetCaption());
        first = false;
        continue;
      }
      height += BlockHeight(c, static_cast<int>(WrapText(c, e->GetCaption(), r.Width()).size()), e->GetCaption());
    }
    if (!oneLine) height += count * kLineGap - kLineGap;
    if (!caption.isEmpty()) height += 8;
  }
  const bool emptyListOnly = caption.isEmpty() && list && count == 0;
  if (height > 0 && !emptyListOnly) {
    // Half the free height, rounded up: 84 available and 41 needed give (84 - 41 + 1) / 2 = 22. A
    // block taller than the area gives a negative inset and spills over equally at top and bottom.
    const int inset = std::min((r.Height() - height + 1) / 2, r.Height() / 2);
    r.Top += inset;
    r.Bottom -= inset;
  }

  int top = r.Top;
  if (!caption.isEmpty()) {
    SetTitleFont(c);
    // The box starts with no height; DrawWrapped sets its bottom, from which the first element
    // line is placed.
    TRect box{r.Left, top, r.Right, top};
    DrawWrapped(c, titleLines, box, false);
    top = box.Bottom + kLineGap;
  }
  if (count > 0) PaintElements(c, *list, r, top, !caption.isEmpty());
}

// Places elements in one of two ways. In a one-line list under a title they run to the right and
// left advances; in other lists each starts below the one before and top advances. A one-line list
// without a title is set against the right edge.
void TFlowGridCell::PaintElements(TCanvas& c, ISubList& list, const TRect& r, int top, bool hasCaption) {
  const bool oneLine = list.GetOneLine();
  int left = r.Left;
  for (int i = 0; i < list.Count(); ++i) {
    const IntfPtr<ISubElement> e = list.Items(i);
    if (!e || !e->GetVisible()) continue;
    SetElementFont(c, *e, oneLine, FWide);
    const QString text = e->GetCaption();
    const int textHeight = c.TextHeight(text);
    // The mark: false when it does not fit, which ends the drawing.
    const auto drawMark = [&](int x, int& textLeft) {
      const TDrawMarkEvent mark = e->GetOnDrawMark();
      if (!mark) return true;
      const TRect box{x, top, x + kMarkWidth, top + textHeight};
      // A mark has to end above the area's bottom edge. When it does not, the rectangle kept from
      // an earlier painting is cleared, so that the element no longer answers the mouse there.
      if (box.Bottom >= r.Bottom) {
        e->SetHitRect({});
        return false;
      }
      mark(&c, e->GetMarkFlag(), box);
      textLeft = box.Right + kLineGap;
      return true;
    };
    TRect box;
    if (!hasCaption && oneLine) {
      int textLeft = r.Left;
      if (!drawMark(r.Left, textLeft)) return;
      box = {textLeft, top, r.Right, top};
      DrawWrapped(c, WrapText(c, text, box.Width()), box, true);
      e->SetHitRect({box.Left, top, r.Right, box.Bottom});
    } else if (e->GetMarkAfterText()) {
      box = {left, top, r.Right, top};
      DrawWrapped(c, WrapText(c, text, box.Width()), box, false);
      e->SetHitRect(box);
      // The text is already placed when its mark follows it, so the position that drawMark returns
      // is not needed.
      int unused = 0;
      if (!drawMark(box.Right + kLineGap, unused)) return;
    } else {
      int textLeft = left;
      if (!drawMark(left, textLeft)) return;
      box = {textLeft, top, r.Right, top};
      DrawWrapped(c, WrapText(c, text, box.Width()), box, list.GetRightAligned());
      e->SetHitRect(box);
    }
    if (e->GetHot() && !e->GetHitRect().IsEmpty()) c.DrawFocusRect(e->GetHitRect().Inflate(1, 1));
    if (oneLine) {
      if (hasCaption) {
        left = box.Right + kLineGap;
        // A box this narrow means the text found no room in the row, and the elements after it
        // would find none either.
        if (box.Width() < 2) return;
      }
    } else {
      top = box.Bottom + 1;
    }
  }
}

void TFlowGridCell::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Click receives no coordinates, so the position is kept here for it.
  FPointer = {x, y};
  TGraphicControl::MouseDown(button, shift, x, y);
}

void TFlowGridCell::MouseMove(TShiftState shift, int x, int y) {
  FPointer = {x, y};
  bool over = false;
  bool changed = false;
  if (FCell && FCell->GetSubList()) {
    const IntfPtr<ISubList> list = FCell->GetSubList();
    for (int i = 0; i < list->Count(); ++i) {
      const IntfPtr<ISubElement> e = list->Items(i);
      if (!e || !e->GetHotTrack() || e->GetHitRect().IsEmpty()) continue;
      // The rectangle is widened by one pixel to match the focus rectangle drawn around a hot
      // element. A repaint is asked for only when some element's state has changed.
      const bool inside = e->GetHitRect().Inflate(1, 1).Contains(FPointer);
      over = over || inside;
      if (inside != e->GetHot()) {
        e->SetHot(inside);
        changed = true;
      }
    }
  }
  UpdateCursor(over);
  if (changed) Invalidate();
  TGraphicControl::MouseMove(shift, x, y);
}

void TFlowGridCell::UpdateCursor(bool overElement) {
  SetCursor(overElement || (FCell && FCell->GetHandCursor()) ? crHandPoint : crDefault);
}

void TFlowGridCell::MouseEnter() {
  FHot = true;
  Invalidate();
  UpdateCursor(false);
  TGraphicControl::MouseEnter();
}

void TFlowGridCell::MouseLeave() {
  FHot = false;
  Invalidate();
  SetCursor(crDefault);
  TGraphicControl::MouseLeave();
}

void TFlowGridCell::Resize() {
  // The comparison is strict, so a parent of exactly 1000 is not wide. The flag is worked out when
  // the cell itself is resized.
  FWide = Parent() && Parent()->Width() > 1000;
  Invalidate();
  TGraphicControl::Resize();
}

void TFlowGridCell::Click() {
  if (FCell) {
    // A handler on the cell takes the whole click; the elements are searched only without one. The
    // first element under the pointer ends the search, even if it has no handler.
    if (const TCellClickEvent click = FCell->GetOnClick()) {
      click(this);
    } else if (const IntfPtr<ISubList> list = FCell->GetSubList()) {
      for (int i = 0; i < list->Count(); ++i) {
        const IntfPtr<ISubElement> e = list->Items(i);
        if (!e || !e->GetHitRect().Contains(FPointer)) continue;
        if (const TCellClickEvent own = e->GetOnClick()) own(this);
        break;
      }
    }
  }
  TGraphicControl::Click();
}
