/*
 * Draws the menu as a scrollable list of rows and turns mouse and keyboard input into a selected
 * code and a call of OnItemClick. MenuChanged flattens the visible entries into FRows, where a
 * heading has an empty code, then refits the scroll bar and repaints; painting, hit testing and
 * the arrow keys work on those rows. The bar's position is the only scroll state, and TopOffset
 * with RowHeight converts between rows and pixels. FMenu is not owned: it must stay alive while
 * set, and changed captions or visibility reach the rows only through MenuChanged.
 */
#include "HostNavigator.h"

#include "Platform/UI/Graphic.h"

#include <algorithm>

namespace {

constexpr TColor kBackground = 0xF9F6F4;
constexpr TColor kHeading = 0x8C8C8C;
constexpr TColor kText = 0x333333;
constexpr TColor kHotFill = 0xF2EAE4;
constexpr TColor kSelectedFill = 0xF48542;
constexpr TColor kBadgeFill = 0x3C4CE7;

}  // namespace

THostNavigator::THostNavigator(TComponent* owner) : TCustomControl(owner) {
  SetColor(kBackground);
  SetTabStop(true);
  SetCursor(crHandPoint);
  Font()->SetName(QStringLiteral("微软雅黑"));
  Font()->SetHeight(-14);
  Font()->SetColor(kText);
  FScrollBar = new TFennickScrollBar(this);
  FScrollBar->SetKind(sbVertical);
  FScrollBar->SetSmallChange(RowHeight);
  FScrollBar->SetVisible(false);
  FScrollBar->SetParent(this);
  FScrollBar->OnChange = [this](TObject*) {
    // Scrolling puts another row under a resting mouse, so the highlight is dropped until the
    // mouse moves again.
    FHotRow = -1;
    Invalidate();
  };
}

void THostNavigator::SetMenu(const THostMenu* menu) {
  FMenu = menu;
  MenuChanged();
}

void THostNavigator::MenuChanged() {
  // The rows come first, because the bar's range is computed from their number.
  BuildRows();
  UpdateScrollBar();
  Invalidate();
}

void THostNavigator::Resize() {
  TCustomControl::Resize();
  UpdateScrollBar();
}

void THostNavigator::UpdateScrollBar() {
  const int content = static_cast<int>(FRows.size()) * RowHeight;
  const int page = ClientHeight();
  FScrollBar->SetBounds(Width() - ScrollBarWidth, 0, ScrollBarWidth, page);
  // A page step leaves one row of the old page in sight and is never less than a row. With 20 rows
  // (720 pixels) in a list 600 high, the bar shows and the step is 564.
  FScrollBar->SetLargeChange(std::max(RowHeight, page - RowHeight));
  FScrollBar->SetPageSize(page);
  // The range changes last, so that a list grown taller keeps no blank space below its last row.
  FScrollBar->SetMax(content);
  FScrollBar->SetVisible(content > page);
}

// Scrolls only as far as needed: a row above the view goes to its top edge, one below to its
// bottom edge. In a list 360 high at offset 0, row 12 spans 432 to 468, so the position becomes
// 108. Row -1 means that nothing is selected and is ignored.
void THostNavigator::ScrollIntoView(int row) {
  if (row < 0) return;
  const int top = row * RowHeight;
  if (top < TopOffset())
    FScrollBar->SetPosition(top);
  else if (top + RowHeight > TopOffset() + ClientHeight())
    FScrollBar->SetPosition(top + RowHeight - ClientHeight());
}

void THostNavigator::BuildRows() {
  FRows.clear();
  if (!FMenu) return;
  QString group;
  for (const THostMenuItem& item : FMenu->Items()) {
    if (!item.Visible) continue;
    // Hidden entries were skipped before this test, so a group without visible entries gets no
    // heading. An entry without a group resets the comparison, and the next grouped entry gets its
    // heading again.
    if (!item.Group.isEmpty() && item.Group != group) FRows.append({item.Group, QString()});
    group = item.Group;
    FRows.append({item.Caption, item.Code});
  }
}

// Only marks the entry and scrolls to it; OnItemClick is left to the mouse and key handlers. A
// code without a row is kept but highlights nothing.
void THostNavigator::SetSelectedCode(const QString& code) {
  FSelected = code;
  ScrollIntoView(SelectedIndex());
  Invalidate();
}

int THostNavigator::SelectedIndex() const {
  // Unlike the menu's Find, this comparison respects case, so the code must be spelled as in the
  // menu.
  for (qsizetype i = 0; i < FRows.size(); ++i)
    if (!FRows[i].Code.isEmpty() && FRows[i].Code == FSelected) return static_cast<int>(i);
  return -1;
}

int THostNavigator::RowAt(int y) const {
  if (y < 0 || y >= ClientHeight()) return -1;
  // At offset 100, y = 50 gives 150 / 36, which is row 4. The space below the last row gives -1.
  const int row = (y + TopOffset()) / RowHeight;
  return row < FRows.size() ? row : -1;
}

QString THostNavigator::CodeAt(int x, int y) const {
  // The strip under a visible scroll bar belongs to no entry.
  const int width = FScrollBar->Visible() ? Width() - ScrollBarWidth : Width();
  const int row = x >= 0 && x < width ? RowAt(y) : -1;
  return row >= 0 ? FRows[row].Code : QString();
}

void THostNavigator::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  canvas->SetFont(Font());
  // Rows stop short of the bar, so that a count badge stays in sight.
  const int width = FScrollBar->Visible() ? Width() - ScrollBarWidth : Width();
  // Starts at the first row that is at least partly in view: at offset 50 that is row 1, drawn
  // from y = -14.
  const int first = TopOffset() / RowHeight;
  for (qsizetype i = first; i < FRows.size(); ++i) {
    const TRow& row = FRows[i];
    const TRect r = Bounds(0, static_cast<int>(i) * RowHeight - TopOffset(), width, RowHeight);
    if (r.Top >= ClientHeight()) break;
    const bool selected = !row.Code.isEmpty() && row.Code == FSelected;
    // The selected fill wins over the hover fill, and headings get neither.
    if (selected || (i == FHotRow && !row.Code.isEmpty())) {
      canvas->Brush()->SetColor(selected ? kSelectedFill : kHotFill);
      canvas->FillRect(r);
    }
    DrawIcon(canvas, row.Code, selected, i == FHotRow, r);
    // With a clear brush the text leaves the row's fill visible behind it.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(row.Code.isEmpty() ? kHeading : selected ? clWhite : kText);
    canvas->Font()->SetStyle(row.Code.isEmpty() ? TFontStyles(fsBold) : TFontStyles());
    TRect text = r;
    // Entries start at 32 to leave room for the picture, which covers 10 to 26; headings have none
    // and start at 16.
    text.Left += row.Code.isEmpty() ? 16 : 32;
    canvas->DrawText(row.Text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    DrawCount(canvas, row.Code, r);
  }
}

void THostNavigator::DrawCount(TCanvas* canvas, const QString& code, const TRect& row) {
  // The count is read from the menu at each paint and not from the row. Headings have no code and
  // so no count.
  const THostMenuItem* item = FMenu && !code.isEmpty() ? FMenu->Find(code) : nullptr;
  if (!item || item->Count <= 0) return;
  // 99 is still written out, 100 becomes "99+".
  const QString text = item->Count > 99 ? QStringLiteral("99+") : QString::number(item->Count);
  canvas->Font()->SetColor(clWhite);
  canvas->Font()->SetStyle(TFontStyles());
  // The minimum equals the badge's height and corner size, so a short number sits in a circle; a
  // text 20 wide gives a badge 30 wide.
  const int width = std::max(18, canvas->TextWidth(text) + 10);
  const TRect badge = Bounds(row.Right - width - 12, row.Top + (row.Height() - 18) / 2, width, 18);
  // Paint leaves the brush clear for the text, so it has to be solid again to fill the badge.
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(kBadgeFill);
  canvas->Pen()->SetColor(kBadgeFill);
  canvas->RoundRect(badge.Left, badge.Top, badge.Right, badge.Bottom, 18, 18);
  canvas->Brush()->SetStyle(bsClear);
  TRect inner = badge;
  canvas->DrawText(text, inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void THostNavigator::DrawIcon(TCanvas* canvas, const QString& code, bool selected, bool hot, const TRect& row) {
  const THostMenuItem* item = FMenu && !code.isEmpty() ? FMenu->Find(code) : nullptr;
  if (!item) return;
  // The selected picture comes before the hover picture, and a missing one falls back to the next
  // choice, ending with the normal one.
  const QString& file = selected && !item->SelectedIcon.isEmpty() ? item->SelectedIcon
                        : hot && !item->FocusIcon.isEmpty()       ? item->FocusIcon
                                                                  : item->NormalIcon;
  if (file.isEmpty()) return;
  TPngImage icon;
  try {
    icon.LoadFromFile(file);
  } catch (const std::exception&) {
    return;  // a picture that cannot be read leaves the row without one
  }
  canvas->StretchDraw(Bounds(row.Left + 10, row.Top + (row.Height() - 16) / 2, 16, 16), &icon);
}

void THostNavigator::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  const int row = RowAt(y);
  // Repaints only when the mouse reaches another row, not on each movement.
  if (row != FHotRow) {
    FHotRow = row;
    Invalidate();
  }
}

void THostNavigator::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  const QString code = CodeAt(x, y);
  // A click on a heading, on the blank space or on the bar keeps the current selection.
  if (code.isEmpty()) return;
  SetSelectedCode(code);
  if (OnItemClick) OnItemClick(code);
}

void THostNavigator::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_UP || key == VK_DOWN) {
    // With nothing selected this is -1: Down then searches from row 0, while Up starts at -2 and
    // finds nothing.
    int i = SelectedIndex();
    const int step = key == VK_DOWN ? 1 : -1;
    for (int next = i + step; next >= 0 && next < FRows.size(); next += step) {
      // Headings are stepped over, and at either end the selection stays where it is. The arrows
      // only select; Enter runs the function.
      if (!FRows[next].Code.isEmpty()) {
        SetSelectedCode(FRows[next].Code);
        break;
      }
    }
    // A zeroed key marks the press as handled, even when the selection could not move.
    key = 0;
    return;
  }
  if (key == VK_RETURN && !FSelected.isEmpty()) {
    if (OnItemClick) OnItemClick(FSelected);
    key = 0;
    return;
  }
  TCustomControl::KeyDown(key, shift);
}

void THostNavigator::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEWHEEL:
      // The bar's own wheel rule: three rows a notch, held inside the range.
      if (FScrollBar->Visible()) FScrollBar->Perform(WM_MOUSEWHEEL, message.WParam, message.LParam);
      // The wheel message ends here even when all rows fit and the bar is hidden.
      message.Result = 1;
      return;
    case CM_MOUSELEAVE:
      FHotRow = -1;
      Invalidate();
      // Unlike the wheel message, this one still goes on to the base class.
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}
