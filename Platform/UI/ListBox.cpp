/*
 * Shows a scrolling list of strings, with its own scroll bar, selection and keyboard handling.
 * FTopIndex is the first row shown and FItemIndex the selected one, or -1; changes to the items,
 * item height or window size bring the top back into range. The geometry methods derive rows and
 * scroll bar from these values, and painting and hit testing both use them. Mouse and keyboard go
 * through UserSelect, which adds the click event to SetItemIndex.
 */
#include "ListBox.h"

#include "DeviceContext.h"

#include <algorithm>

namespace {

constexpr int kScrollBarWidth = 8;
// The thumb never gets shorter than this by calculation, so that it can still be grabbed in a long
// list.
constexpr int kMinThumb = 16;
constexpr TColor kTrackColor = 0xF5F2F0;
constexpr TColor kThumbColor = 0xC8C4C3;

}  // namespace

TCustomListBox::TCustomListBox(TComponent* owner) : TCustomControl(owner), FItems(std::make_unique<TStringList>()) {
  // Clicks are the selection's (OnClick on selecting), not the control's own press and release.
  FControlStyle &= ~TControlStyle(csClickEvents);
  FControlStyle |= csOpaque;
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  SetBoundsFields(0, 0, 121, 97);
  FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

// Detached first, so that destroying the items can't call back into a half-destroyed list box.
TCustomListBox::~TCustomListBox() { FItems->OnChange = nullptr; }

// --- properties

void TCustomListBox::SetStyle(TListBoxStyle style) {
  FStyle = style;
  Invalidate();
}

// Selects without a click event. An index out of range clears the selection and leaves the scroll
// position alone.
void TCustomListBox::SetItemIndex(int index) {
  if (index < -1 || index >= Count()) index = -1;
  FItemIndex = index;
  if (index >= 0) {
    const int visible = std::max(1, VisibleItemCount());
    if (index < FTopIndex) SetTopIndex(index);
    // Scrolls just far enough to make the item the last whole row: with 5 rows visible, item 7
    // moves the top to 3.
    if (index >= FTopIndex + visible) SetTopIndex(index - visible + 1);
  }
  Invalidate();
}

void TCustomListBox::SetItemHeight(int height) {
  // At least 1, because VisibleItemCount divides by it.
  FItemHeight = std::max(1, height);
  SetTopIndex(FTopIndex);
  Invalidate();
}

void TCustomListBox::SetTopIndex(int index) {
  FTopIndex = std::clamp(index, 0, MaxTopIndex());
  Invalidate();
}

void TCustomListBox::SetBorderStyle(TBorderStyle style) {
  FBorderStyle = style;
  Invalidate();
}

void TCustomListBox::ItemsChanged() {
  // The selection is kept by position, not by text, and is dropped only when that position no
  // longer exists.
  if (FItemIndex >= Count()) FItemIndex = -1;
  FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
  Invalidate();
}

// --- geometry

TRect TCustomListBox::ListRect() const {
  TRect r = ClientRect().Inflate(-Border(), -Border());
  if (HasScrollBar()) r.Right -= kScrollBarWidth;
  return r;
}

// Counts whole rows only: a client height of 97 with a border of 1 and rows of 16 gives 95 / 16 =
// 5.
int TCustomListBox::VisibleItemCount() const {
  const int height = ClientHeight() - 2 * Border();
  return std::max(0, height / FItemHeight);
}

// The last page stays full: 20 items with 5 visible give 15. Counting at least one visible row
// lets even a very low box scroll to its last item.
int TCustomListBox::MaxTopIndex() const { return std::max(0, Count() - std::max(1, VisibleItemCount())); }

bool TCustomListBox::HasScrollBar() const { return Count() > VisibleItemCount(); }

// Not limited to the list's area, so an item scrolled out of view gets a rectangle outside it.
TRect TCustomListBox::ItemRect(int index) const {
  const TRect list = ListRect();
  const int top = list.Top + (index - FTopIndex) * FItemHeight;
  return Rect(list.Left, top, list.Right, top + FItemHeight);
}

int TCustomListBox::ItemAtPos(const TPoint& pos) const {
  const TRect list = ListRect();
  // Also rules out points above the list, which would give a wrong index in the division below.
  if (!list.Contains(pos)) return -1;
  const int index = FTopIndex + (pos.Y - list.Top) / FItemHeight;
  return index < Count() ? index : -1;
}

TRect TCustomListBox::ScrollTrack() const {
  const TRect client = ClientRect().Inflate(-Border(), -Border());
  return Rect(client.Right - kScrollBarWidth, client.Top, client.Right, client.Bottom);
}

TRect TCustomListBox::ScrollThumb() const {
  const TRect track = ScrollTrack();
  const int visible = std::max(1, VisibleItemCount());
  const int length =
      std::max(kMinThumb, static_cast<int>(static_cast<long long>(track.Height()) * visible / std::max(1, Count())));
  const int room = std::max(0, track.Height() - length);
  const int top =
      track.Top + (MaxTopIndex() > 0 ? static_cast<int>(static_cast<long long>(room) * FTopIndex / MaxTopIndex()) : 0);
  return Rect(track.Left + 1, top, track.Right - 1, std::min(track.Bottom, top + length));
}

// --- paint

void TCustomListBox::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  const TRect list = ListRect();
  // One row more than fits whole, so that a partly visible last row is drawn too; its rectangle is
  // cut at the list's bottom.
  const int last = std::min(Count() - 1, FTopIndex + VisibleItemCount());
  for (int i = FTopIndex; i <= last; ++i) {
    TRect r = ItemRect(i);
    r.Bottom = std::min(r.Bottom, list.Bottom);
    TOwnerDrawState state;
    if (i == FItemIndex) state |= odSelected;
    if (i == FItemIndex && Focused()) state |= odFocused;
    if (!Enabled()) state |= odDisabled;
    // An item draws inside its own rectangle only.
    const HDC dc = canvas->Handle();
    // Clipping can only be narrowed, so it must be restored after each item, or the next row would
    // have nothing left to draw in.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    DrawItem(i, r, state);
    RestoreDC(dc, saved);
  }
  if (HasScrollBar()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(kTrackColor);
    canvas->FillRect(ScrollTrack());
    canvas->Brush()->SetColor(kThumbColor);
    canvas->FillRect(ScrollThumb());
  }
  if (Border() > 0) {
    // Drawn last with a clear brush, so the frame lies on top without covering the rows.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(clBtnShadow);
    canvas->Rectangle(ClientRect());
  }
}

void TCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(state & odSelected ? clHighlight : Color());
  canvas->FillRect(rect);
  canvas->SetFont(Font());
  if (state & odSelected) canvas->Font()->SetColor(clHighlightText);
  // An owner-draw handler finds the background filled and font and colours already set; without a
  // handler the text is drawn normally.
  if (FStyle == lbOwnerDrawFixed && OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  canvas->Brush()->SetStyle(bsClear);
  const QString text = FItems->Strings(index);
  canvas->TextOut(rect.Left + 2, rect.Top + (rect.Height() - canvas->TextHeight(text)) / 2, text);
}

// --- input

void TCustomListBox::UserSelect(int index) {
  if (index < 0 || index >= Count()) return;
  const bool changed = index != FItemIndex;
  SetItemIndex(index);
  // Selecting the same item again causes no click event.
  if (changed) Click();
}

void TCustomListBox::ScrollBy(int items) { SetTopIndex(FTopIndex + items); }

void TCustomListBox::DragThumb(int y) {
  const TRect track = ScrollTrack();
  const TRect thumb = ScrollThumb();
  const int room = track.Height() - thumb.Height();
  if (room <= 0) return;
  // FThumbGrip is where in the thumb the pointer took hold; subtracting it stops the thumb jumping
  // to the pointer.
  const int offset = std::clamp(y - FThumbGrip - track.Top, 0, room);
  // Reverses ScrollThumb, rounding to the nearest row: with room 75 and a largest top of 15,
  // offset 28 gives (420 + 37) / 75 = 6.
  SetTopIndex(static_cast<int>((static_cast<long long>(offset) * MaxTopIndex() + room / 2) / room));
}

void TCustomListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (CanFocus() && !Focused()) SetFocus();
  if (button == mbLeft) {
    const TPoint at{x, y};
    if (HasScrollBar() && ScrollTrack().Contains(at)) {
      const TRect thumb = ScrollThumb();
      if (thumb.Contains(at)) {
        FThumbGrip = y - thumb.Top;
        // Capture keeps the moves and the release coming when the pointer leaves the box.
        SetMouseCapture(true);
      } else {
        // A press on the track beside the thumb scrolls by one page towards the pointer.
        ScrollBy(y < thumb.Top ? -std::max(1, VisibleItemCount()) : std::max(1, VisibleItemCount()));
      }
    } else if (shift & ssDouble) {
      if (const int index = ItemAtPos(at); index >= 0) {
        UserSelect(index);
        DblClick();
        // A double click on an item ends here and doesn't reach the inherited MouseDown.
        return;
      }
    } else {
      // A press below the last item gives -1, which UserSelect ignores, so the selection stays.
      UserSelect(ItemAtPos(at));
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomListBox::MouseMove(TShiftState shift, int x, int y) {
  if (FThumbGrip >= 0) DragThumb(y);
  TCustomControl::MouseMove(shift, x, y);
}

void TCustomListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (FThumbGrip >= 0) {
    // -1 means no drag is going on; MouseMove tests for it.
    FThumbGrip = -1;
    SetMouseCapture(false);
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomListBox::KeyDown(uint16_t& key, TShiftState shift) {
  // OnKeyDown runs first and may take the key (a drop-down moving its own selection).
  TCustomControl::KeyDown(key, shift);
  const int page = std::max(1, VisibleItemCount());
  int target = -2;
  switch (key) {
    case VK_UP:
      target = FItemIndex < 0 ? 0 : FItemIndex - 1;
      break;
    case VK_DOWN:
      target = FItemIndex + 1;
      break;
    case VK_PRIOR:
      target = FItemIndex - page;
      break;
    case VK_NEXT:
      target = FItemIndex + page;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = Count() - 1;
      break;
    default:
      return;
  }
  // Marks the key as handled, even when the list is empty.
  key = 0;
  // Steps past either end stop there: from item 18 of 20, a page of 5 aims at 23 and lands on 19.
  if (Count() > 0) UserSelect(std::clamp(target, 0, Count() - 1));
}

// Without the arrows flag, dialog navigation would use the arrow keys to move the focus.
LRESULT TCustomListBox::DialogCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TCustomListBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      message.Result = 1;  // Paint fills the whole box
      return;
    case WM_MOUSEWHEEL:
      // The high word is a signed distance of 120 a notch; one notch forward gives -3 and scrolls
      // up three rows.
      ScrollBy(-static_cast<int16_t>(HiWord(message.WParam)) / 120 * 3);
      message.Result = 1;
      return;
    case WM_SIZE:
      // A taller box lowers the largest top: with 20 items, growing from 5 to 8 rows moves top 15
      // to 12.
      SetTopIndex(FTopIndex);
      TCustomControl::Dispatch(message);
      return;
    case CM_ENTER:
    case CM_EXIT:
      // The focused item is drawn with a different state, so gaining or losing the focus needs a
      // repaint.
      Invalidate();
      TCustomControl::Dispatch(message);
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
