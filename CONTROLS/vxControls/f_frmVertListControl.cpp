// The vertical list selector's drop-down: its rows, its columns and the
// choice made in them.

#include "f_frmVertListControl.h"

#include "f_VertListControl.h"

#include "Platform/UI/WinUser.h"

#include <utility>

namespace {

constexpr int kScrollBarWidth = 10;
constexpr TColor kSeparatorColor = 0xF6F6F6;
constexpr TColor kRowHoverColor = 0xF9F6F4;
constexpr TColor kSelectedTextColor = 0xBD9981;
constexpr TColor kChevronColor = 0x9C9C9C;
constexpr TColor kOuterFrame = 0xEBEBEB;
constexpr TColor kInnerFrame = 0xD8D3D4;
// In milliseconds: how long the pointer must stay on a row before its balloon appears, and below,
// how long the balloon then stays.
constexpr int kBalloonDelay = 500;
constexpr int kBalloonTime = 1000;

// Turns one name per line into a sorted list. "b\r\nA\r\n" splits into "b\r", "A\r" and an empty
// last entry, and comes out as A, b. An empty text gives an empty list, which ItemClick relies on
// to recognise that no further column follows.
QStringList SortedLines(const QString& list) {
  QStringList names = list.split(u'\n');
  for (QString& n : names)
    if (n.endsWith(u'\r')) n.chop(1);
  while (!names.isEmpty() && names.last().isEmpty()) names.removeLast();
  // The sort is stable, so names that differ only in case keep the order in which they were given.
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

}  // namespace

// --- the rows

TMyPanel::TMyPanel(TComponent* owner) : TCustomPanel(owner) {
  SetBevelOuter(bvNone);
  SetParentColor(false);
  SetColor(clWhite);
  SetDoubleBuffered(true);
  // Two timers drive the balloon: this one delays its appearance after MouseEnter, the second
  // removes it again. Both start disabled, and each switches itself off when it fires.
  FShowTimer = new TTimer(this);
  FShowTimer->SetEnabled(false);
  FShowTimer->SetInterval(kBalloonDelay);
  FShowTimer->OnTimer = [this](TObject*) { ShowBalloon(); };
  FHideTimer = new TTimer(this);
  FHideTimer->SetEnabled(false);
  FHideTimer->SetInterval(kBalloonTime);
  FHideTimer->OnTimer = [this](TObject*) {
    FHideTimer->SetEnabled(false);
    ReleaseBalloon();
  };
}

TMyPanel::~TMyPanel() { ReleaseBalloon(); }

void TMyPanel::SetItemName(const QString& name) {
  FItemName = name;
  Invalidate();
}

void TMyPanel::SetTextColor(TColor color) {
  FTextColor = color;
  Invalidate();
}

void TMyPanel::Paint() {
  TCustomPanel::Paint();
  TCanvas* canvas = Canvas();
  canvas->Font()->SetName(QStringLiteral("微软雅黑"));
  canvas->Font()->SetSize(9);
  canvas->Font()->SetColor(FTextColor);
  canvas->Brush()->SetStyle(bsClear);
  // The text keeps 16 pixels free on the left and 14 on the right, where the chevron is drawn;
  // MouseEnter tests against the same 30 pixels.
  TRect text = Rect(16, 0, Width() - 14, Height());
  const int y = (Height() - canvas->TextHeight(QStringLiteral("A"))) / 2;
  canvas->TextRect(text, text.Left, y, FItemName);
  // The row of the chevron's tip. For a row 30 high it is 15, and the loop runs from the tip at x
  // = Width - 8 back to Width - 12, with the two arms ending at rows 11 and 19.
  const int m = (Height() - 10) / 2 + 5;
  for (int i = 0; i <= 4; ++i) {
    canvas->SetPixel(Width() - 8 - i, m - i, kChevronColor);
    canvas->SetPixel(Width() - 8 - i, m + i, kChevronColor);
  }
}

void TMyPanel::MouseEnter() {
  TCustomPanel::MouseEnter();
  TCanvas* canvas = Canvas();
  // The font must match the one in Paint, otherwise the measured width would not tell whether the
  // name is cut off.
  canvas->Font()->SetName(QStringLiteral("微软雅黑"));
  canvas->Font()->SetSize(9);
  if (canvas->TextWidth(FItemName) > Width() - 30) FShowTimer->SetEnabled(true);
}

void TMyPanel::MouseLeave() {
  TCustomPanel::MouseLeave();
  // Stopping the delay matters as much as freeing the balloon: otherwise one could appear after
  // the pointer has gone.
  FShowTimer->SetEnabled(false);
  ReleaseBalloon();
}

void TMyPanel::ShowBalloon() {
  FShowTimer->SetEnabled(false);
  ReleaseBalloon();
  // The balloon has no owner, so this row must free it; ReleaseBalloon does so on leaving, on the
  // hide timer, before a new balloon and in the destructor.
  FBalloon = new TControlMsgHint(nullptr);
  FBalloon->SetFoneSize(12);
  FBalloon->SetFontColor(clBlack);
  FBalloon->SetBKColor(0xDDE0DC);
  TRect r;
  // Taken in screen coordinates, since the balloon is placed outside this row's own window.
  GetWindowRect(Handle(), r);
  FBalloon->ShowAtRect(r, FItemName, 0, 0);
  FHideTimer->SetEnabled(true);
}

// The pointer is cleared before the object is freed, so a repeated call finds null instead of a
// freed balloon.
void TMyPanel::ReleaseBalloon() { FreeObject(std::exchange(FBalloon, nullptr)); }

void TMyPanel::Dispatch(TMessage& message) {
  if (message.Msg == WM_MOUSEWHEEL && OnWheel) {
    // The high word is signed: 0xFF88 must become -120, not 65416, for turning the wheel down.
    OnWheel(static_cast<int16_t>(HiWord(message.WParam)));
    // The message counts as handled and is not passed on, so the wheel moves just this row's
    // column.
    message.Result = 1;
    return;
  }
  TCustomPanel::Dispatch(message);
}

// --- the form

TFrmVertListControl::TFrmVertListControl(TComponent* owner, TVertListControl* control)
    : TCustomForm(owner), FControl(control) {
  SetBorderStyle(bsNone);
  SetColor(clWhite);
  // Columns are numbered from 1 in the methods and from 0 in the array. All four are created once
  // and start hidden; filling them later changes only their rows, names and bar.
  for (int n = 1; n <= kColumns; ++n) {
    TColumn& column = FColumns[n - 1];
    column.Box = new TPanel(this);
    column.Box->SetName(QStringLiteral("pnlBox%1").arg(n));
    column.Box->SetParent(this);
    column.Box->SetBevelOuter(bvNone);
    column.Box->SetParentColor(false);
    column.Box->SetColor(clWhite);
    column.Box->SetCaption(QString());
    column.Box->SetVisible(false);
    column.Bar = new TFennickScrollBar(this);
    column.Bar->SetName(QStringLiteral("sc%1").arg(n));
    column.Bar->SetParent(column.Box);
    column.Bar->SetKind(sbVertical);
    column.Bar->SetVisible(false);
    // The column number is captured by value, because the loop variable is gone by the time the
    // bar scrolls.
    column.Bar->OnScroll = [this, n](TObject*, int, TScrollDirection) { PlaceRows(n); };
    if (n < kColumns) {
      column.Separator = new TPanel(this);
      column.Separator->SetName(QStringLiteral("sp%1").arg(n));
      column.Separator->SetParent(column.Box);
      column.Separator->SetBevelOuter(bvNone);
      column.Separator->SetParentColor(false);
      column.Separator->SetColor(kSeparatorColor);
      column.Separator->SetCaption(QString());
    }
    LayoutColumn(n);
  }
  FitSize();
}

TFrmVertListControl::~TFrmVertListControl() = default;

int TFrmVertListControl::ItemHeight() const { return FControl->ItemHeight(); }

void TFrmVertListControl::LayoutColumn(int n) {
  TColumn& column = FColumns[n - 1];
  const int height = kVisibleRows * ItemHeight();
  // The 2 pixels leave room for the double frame drawn in Paint. Column 1 starts at 2, column 2 at
  // 152 and column 4 at 452.
  column.Box->SetBounds(2 + (n - 1) * kColumnWidth, 2, kColumnWidth, height);
  const int separator = column.Separator ? 1 : 0;
  if (column.Separator) column.Separator->SetBounds(kColumnWidth - 1, 0, 1, height);
  // The bar stands left of the separator where there is one: at 139 in the first three columns and
  // at 140 in the fourth.
  column.Bar->SetBounds(kColumnWidth - separator - kScrollBarWidth, 0, kScrollBarWidth, height);
}

void TFrmVertListControl::FitSize() {
  // The first column always counts, visible or not, so the form has a usable size before anything
  // is filled: 154 for one column, 604 for four, the 4 being the frame on both sides.
  int width = kColumnWidth + 4;
  for (int n = 2; n <= kColumns; ++n)
    if (FColumns[n - 1].Box->Visible()) width += kColumnWidth;
  SetBounds(Left(), Top(), width, kVisibleRows * ItemHeight() + 4);
}

void TFrmVertListControl::Paint() {
  TCustomForm::Paint();
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(kOuterFrame);
  canvas->FrameRect(ClientRect());
  canvas->Brush()->SetColor(kInnerFrame);
  canvas->FrameRect(ClientRect().Inflate(-1, -1));
}

// --- filling the columns

void TFrmVertListControl::LoadNames(int n, const QString& list) {
  TColumn& column = FColumns[n - 1];
  column.Names = SortedLines(list);
  // The old rows go first, since their tags index the previous names. Rows of later columns stay
  // until those columns are loaded again, hidden with their boxes.
  for (TMyPanel* row : column.Rows) FreeObject(row);
  column.Rows.clear();
  LayoutColumn(n);
  const int count = static_cast<int>(column.Names.size());
  const bool scrolls = count > kVisibleRows;
  column.Bar->SetVisible(scrolls);
  if (scrolls) {
    column.Bar->SetPosition(0);
    column.Bar->SetPageSize(kVisibleRows * ItemHeight());
    // The bar's maximum is one past its last position: a page short of all rows.
    column.Bar->SetMax(count * ItemHeight());
    column.Bar->SetSmallChange(ItemHeight());
    column.Bar->SetLargeChange(kVisibleRows * ItemHeight());
  }
  // Columns 1 to n are shown and later ones hidden. Selections from n onwards are dropped with the
  // names they pointed to, while those before n remain because they led to this list.
  for (int i = 1; i <= kColumns; ++i) FColumns[i - 1].Box->SetVisible(i <= n);
  for (int i = n; i <= kColumns; ++i) FColumns[i - 1].Selected = -1;
}

void TFrmVertListControl::FillColumn(int n, const QString& list) {
  LoadNames(n, list);
  BuildColumn(n, 0);
  FitSize();
}

// Restores an earlier choice from the stored names. A name that is no longer in the list leaves
// the column without a selection. Each level asks for the next list and calls itself, and the
// deepest level fits the form once for all columns.
void TFrmVertListControl::ReopenColumn(int n, const QString& list) {
  LoadNames(n, list);
  TColumn& column = FColumns[n - 1];
  const QString chosen = ListName(n);
  // indexOf gives -1 for a missing name, the same value that stands for no selection.
  column.Selected = chosen.isEmpty() ? -1 : static_cast<int>(column.Names.indexOf(chosen));
  int scroll = 0;
  if (column.Selected >= kVisibleRows && column.Bar->Visible()) {
    // Brings a selection below the sixth row to the bottom of the visible rows. Index 8 scrolls by
    // 8 - 5 = 3 rows, so rows 3 to 8 are shown.
    column.Bar->SetPosition((column.Selected - (kVisibleRows - 1)) * ItemHeight());
    // Read back from the bar, so the rows are placed by the position it really holds.
    scroll = column.Bar->Position();
  }
  BuildColumn(n, scroll);
  QString next;
  // The next column opens only if a name was stored for it and the event is assigned. There is no
  // clicked row here, so the sender is null.
  if (n < kColumns && !ListName(n + 1).isEmpty() && AskNext(n, nullptr, ChosenNames(n), next))
    ReopenColumn(n + 1, next);
  else
    FitSize();
}

void TFrmVertListControl::BuildColumn(int n, int scroll) {
  TColumn& column = FColumns[n - 1];
  int width = kColumnWidth;
  // Rows give up the separator's pixel and the bar's ten: 139 wide with both, 150 in a fourth
  // column that does not scroll.
  if (column.Separator) width -= 1;
  if (column.Bar->Visible()) width -= kScrollBarWidth;
  for (int i = 0; i < column.Names.size(); ++i) {
    auto* row = new TMyPanel(this);
    row->SetParent(column.Box);
    row->SetBounds(0, i * ItemHeight() - scroll, width, ItemHeight());
    // The tag is the row's index in Names; PlaceRows computes the position from it and ItemClick
    // the selection.
    row->SetTag(i);
    row->SetItemName(column.Names[i]);
    row->SetTextColor(i == column.Selected ? kSelectedTextColor : clBlack);
    row->OnMouseMove = [this, n, row](TObject*, TShiftState, int, int) { HoverRow(n, row); };
    row->OnClick = [this, n, row](TObject*) { ItemClick(n, row); };
    row->OnWheel = [this, n](int delta) { Wheel(n, delta); };
    column.Rows.append(row);
  }
  // The rows were created after the bar and would otherwise lie above it.
  column.Bar->BringToFront();
}

void TFrmVertListControl::PlaceRows(int n) {
  TColumn& column = FColumns[n - 1];
  const int position = column.Bar->Visible() ? column.Bar->Position() : 0;
  // Positions are computed from the index and not shifted from the old ones, so repeated scrolling
  // adds up no error.
  for (TMyPanel* row : column.Rows) row->SetTop(static_cast<int>(row->Tag()) * ItemHeight() - position);
}

void TFrmVertListControl::Wheel(int n, int delta) {
  TColumn& column = FColumns[n - 1];
  if (!column.Bar->Visible()) return;
  // The furthest scroll leaves the last six rows in view: with 10 names and rows 30 high, (10 - 6)
  // * 30 = 120 pixels.
  const int last = (static_cast<int>(column.Names.size()) - kVisibleRows) * ItemHeight();
  // A wheel step of 120 moves 6 pixels. Turning down gives a negative delta, so -120 adds 6; the
  // clamp stops at the first and last rows.
  column.Bar->SetPosition(std::clamp(column.Bar->Position() - delta / 20, 0, last));
  PlaceRows(n);
}

void TFrmVertListControl::HoverRow(int n, TMyPanel* row) {
  // Every row of the column is set, which also clears the row the pointer has just left.
  for (TMyPanel* r : FColumns[n - 1].Rows) r->SetColor(r == row ? kRowHoverColor : clWhite);
}

// --- the choice

QStringList TFrmVertListControl::ChosenNames(int n) const {
  QStringList names;
  for (int i = 1; i <= n; ++i) {
    const TColumn& column = FColumns[i - 1];
    // A column without a selection adds an empty string, so the result has n entries and can be
    // indexed by level.
    names << (column.Selected >= 0 ? column.Names.value(column.Selected) : QString());
  }
  return names;
}

// Passes the names of columns 1 to n to the field's event for that level, which fills the list for
// column n + 1. The fourth column has no next list, so it falls to the default.
bool TFrmVertListControl::AskNext(int n, TObject* sender, const QStringList& names, QString& list) const {
  switch (n) {
    case 1:
      if (!FControl->OnListClick1) return false;
      FControl->OnListClick1(sender, names.value(0), list);
      return true;
    case 2:
      if (!FControl->OnListClick2) return false;
      FControl->OnListClick2(sender, names.value(0), names.value(1), list);
      return true;
    case 3:
      if (!FControl->OnListClick3) return false;
      FControl->OnListClick3(sender, names.value(0), names.value(1), names.value(2), list);
      return true;
    default:
      return false;
  }
}

void TFrmVertListControl::ItemClick(int n, TMyPanel* row) {
  TColumn& column = FColumns[n - 1];
  // The clicked row's name is appended to the earlier selections, since the column's own selection
  // has not been changed yet.
  QStringList names = ChosenNames(n - 1);
  names << row->ItemName();
  if (n == kColumns) {
    if (FControl->OnListClick4) FControl->OnListClick4(row, names[0], names[1], names[2], names[3]);
    EndChoice(names);
    return;
  }
  QString list;
  // The event is asked on each click, before anything changes. Without a handler or with an empty
  // list, this name is the last level and the choice ends here.
  if (AskNext(n, row, names, list) && !SortedLines(list).isEmpty()) {
    const int index = static_cast<int>(row->Tag());
    // Clicking the selected row again leaves the following columns as they are, with their own
    // selections.
    if (index == column.Selected) return;
    if (column.Selected >= 0 && column.Selected < column.Rows.size())
      column.Rows[column.Selected]->SetTextColor(clBlack);
    column.Selected = index;
    row->SetTextColor(kSelectedTextColor);
    // Only rows of column n + 1 are freed by this, so the row whose click is still running
    // survives.
    FillColumn(n + 1, list);
    return;
  }
  EndChoice(names);
}

void TFrmVertListControl::EndChoice(const QStringList& names) {
  // Levels beyond the last chosen one are cleared: a choice ending in column 2 stores two names
  // and two empty strings.
  for (int i = 1; i <= kColumns; ++i) FListNames[i - 1] = names.value(i - 1);
  Hide();
  FControl->SetActive(false);
  if (FControl->CanFocus()) FControl->SetFocus();
  FControl->Invalidate();
}

// --- showing and hiding

void TFrmVertListControl::DoShow() {
  FShown = true;
  TCustomForm::DoShow();
}

void TFrmVertListControl::DoHide() {
  FShown = false;
  TCustomForm::DoHide();
}

void TFrmVertListControl::Deactivate() {
  TCustomForm::Deactivate();
  // Hiding can itself deactivate the form; once DoHide has cleared the flag, there is nothing left
  // to close.
  if (!FShown) return;
  // A click on the field decides for itself.
  TRect field;
  // HandleAllocated comes first because asking for the handle would create the window. With the
  // pointer over the field, the drop-down stays open here.
  if (FControl->HandleAllocated() && GetWindowRect(FControl->Handle(), field) && field.Contains(GetCursorPos())) return;
  Hide();
  FControl->SetActive(false);
}
