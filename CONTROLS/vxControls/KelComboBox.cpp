/*
 * Draws the items, the arrow and the frame of a combo box and decides when its error balloon comes
 * and goes. Focus, mouse and drop-down events end in ShowBalloon or ReleaseBalloon, while WM_PAINT
 * lets the base paint first and then lays PaintFrame over the result. FError feeds both sides: it
 * supplies the balloon's text and, through InError, the choice of the frame's colours.
 */
#include "KelComboBox.h"

#include "KelPublic.h"

#include "Platform/DebugOutput.h"
#include "Platform/UI/WinUser.h"

namespace {

constexpr TColor kDisabledBack = 0xF5F2F0;
constexpr TColor kHotText = 0x333333;
constexpr TColor kColdText = 0x999999;
constexpr uint16_t kBalloonPlacement = 2;  // gap 0, shift 2

}  // namespace

TKelComboBox::TKelComboBox(TComponent* owner) : TKelCustomComboBox(owner) {
  SetHouseFont(Font());
  SetParentFont(false);
  SetStyle(csOwnerDrawFixed);
  SetItemHeight(26);
  SetDropDownCount(8);
  ApplyTextColor();
}

TKelComboBox::~TKelComboBox() = default;

void TKelComboBox::BeforeDestruction() {
  // The balloon is owned: it goes with the box's components.
  FError.Forget();
  TKelCustomComboBox::BeforeDestruction();
}

// --- properties

void TKelComboBox::SetCustomedHintText(const QString& text) {
  if (FError.SetText(text)) Invalidate();
}

void TKelComboBox::SetCustomedHintType(THintType type) {
  if (FError.SetType(type)) Invalidate();
}

void TKelComboBox::SetEnabled(bool enabled) {
  SetColor(enabled ? clWindow : kDisabledBack);
  TKelCustomComboBox::SetEnabled(enabled);
}

// HotChanged calls this as well, so the box's own font carries the state and DrawItem can use it
// unchanged for the odComboBoxEdit face.
void TKelComboBox::ApplyTextColor() { Font()->SetColor(Hot() || !Enabled() ? kHotText : kColdText); }

// --- items

void TKelComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  // The base draws first, so the fill below covers what it put inside the rectangle. The brush
  // colour is not set here: the fill uses the one the canvas holds by then.
  TKelCustomComboBox::DrawItem(index, rect, state);
  TCanvas* canvas = Canvas();
  const bool selected = state.testFlag(odSelected);
  // Only the selected item's drawing moves the tool-tip: the others are drawn in any order.
  if (selected) HideToolTip();
  // An index outside the list, such as -1, gives empty text, so the row is still filled but shows
  // no words.
  const QString item = index >= 0 && index < Items()->Count() ? Items()->Strings(index) : QString();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(rect);
  canvas->SetFont(Font());
  // The box's own face shows the text in the box's colour (dark while hot, light otherwise).
  if (!state.testFlag(odComboBoxEdit)) canvas->Font()->SetColor(selected ? clHighlightText : kHotText);
  canvas->Brush()->SetStyle(bsClear);
  // Centred in the row: with a row 26 high and text 16 high the offset is (26 - 16) / 2 = 5.
  canvas->TextOut(rect.Left + 8, rect.Top + (rect.Height() - canvas->TextHeight(item)) / 2, item);
  if (selected) ShowItemToolTip(canvas, index, item);
}

// --- the error balloon

void TKelComboBox::ShowBalloon() {
  if (ComponentState().testFlag(csDesigning) || !FError.Active()) return;
  TControlMsgHint* balloon = FError.Balloon(this);
  OutputDebugString(QStringLiteral("====>TKelComboBox.WMSETFOCUS"));
  balloon->ShowForControl(FError.Text(), Handle(), 2, kBalloonPlacement);
}

void TKelComboBox::ReleaseBalloon() {
  if (FError.Release()) OutputDebugString(QStringLiteral("====>TKelComboBox.WMKILLFOCUS"));
}

// --- events

void TKelComboBox::DropDown() {
  ReleaseBalloon();
  TKelCustomComboBox::DropDown();
}

void TKelComboBox::MouseEnter() {
  TKelCustomComboBox::MouseEnter();
  // A csDropDownList box gets its balloon on WM_SETFOCUS instead. The constructor sets
  // csOwnerDrawFixed, so by default it is hovering that brings the balloon.
  if (Style() != csDropDownList) ShowBalloon();
}

void TKelComboBox::MouseLeave() {
  TKelCustomComboBox::MouseLeave();
  ReleaseBalloon();
}

// --- painting

void TKelComboBox::PaintFrame(TCanvas* canvas) {
  const TRect r = ClientRect();
  const int thumb = GetSystemMetrics(SM_CXHTHUMB);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Enabled() ? clWhite : Color());
  canvas->FillRect(Rect(r.Right - thumb - 2, r.Top, r.Right, r.Bottom));
  // With a thumb width of 17 the cleared strip starts at Right - 19 and the arrow is centred on
  // Right - 12.
  const int cx = r.Right - thumb / 2 - 4;
  const int m = (r.Top + r.Bottom) / 2;
  const TKelStateColors& c = *KelStateColors;
  TColor border = c.NormalBorder, halo = c.NormalHalo;
  int tip = m + 2;
  // An error outranks the open state for the colours, but the arrow's tip still moves with Open:
  // at a height of 26 it lies at 15 closed and 11 open.
  if (InError()) {
    border = c.ErrorBorder;
    halo = c.ErrorHalo;
    tip = Open() ? m - 2 : m + 2;
  } else if (Open()) {
    border = c.FocusBorder;
    halo = c.FocusHalo;
    tip = m - 2;
  }
  DrawChevron(canvas, {cx, tip}, Open(), border);
  DrawRoundedFrame(canvas, r, border, halo);
}

void TKelComboBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
      TKelCustomComboBox::Dispatch(message);
      if (Style() == csDropDownList) ShowBalloon();
      return;
    case WM_KILLFOCUS:
      TKelCustomComboBox::Dispatch(message);
      ReleaseBalloon();
      return;
    case WM_PAINT:
      TKelCustomComboBox::Dispatch(message);
      PaintOverToolkit([this](TCanvas* canvas) { PaintFrame(canvas); });
      return;
    default:
      TKelCustomComboBox::Dispatch(message);
  }
}
