#include "KelComboBox.h"

#include "KelPublic.h"

#include "Platform/DebugOutput.h"
#include "Platform/TextCodec.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

#include <utility>

namespace {

constexpr TColor kDisabledBack = 0xF5F2F0;
constexpr TColor kToolTipText = 0xFF00FF;  // magenta
constexpr TColor kHotText = 0x333333;
constexpr TColor kColdText = 0x999999;
constexpr uint16_t kBalloonPlacement = 2;  // gap 0, shift 2

int TextWidthIn(const TFont* font, const QString& text) {
  TBitmap scratch(1, 1);
  scratch.Canvas()->SetFont(font);
  return scratch.Canvas()->TextWidth(text);
}

}  // namespace

QString LongestItemByBytes(const TStrings* items) {
  QString longest;
  int bytes = -1;
  for (int i = 0; i < items->Count(); ++i) {
    const int width = GbkWidth(items->Strings(i));
    if (width > bytes) {
      bytes = width;
      longest = items->Strings(i);
    }
  }
  return longest;
}

TKelComboBox::TKelComboBox(TComponent* owner) : TCustomComboBox(owner), FRelateItems(std::make_unique<TStringList>()) {
  SetHouseFont(Font());
  SetParentFont(false);
  SetStyle(csOwnerDrawFixed);
  SetItemHeight(26);
  SetDropDownCount(8);
  FToolTip = new THintWindow(this);
  ApplyTextColor();
}

TKelComboBox::~TKelComboBox() = default;

void TKelComboBox::BeforeDestruction() {
  HideToolTip();
  // The tool-tip and the balloon are owned: they go with the box's components.
  FToolTip = nullptr;
  FError.Forget();
  TCustomComboBox::BeforeDestruction();
}

// --- properties

void TKelComboBox::SetAutoCalDropArrayWidth(bool on) {
  FAutoCalDropArrayWidth = on;
  if (on && !FActiveHintWhenHidden)
    SetDroppedWidth(TextWidthIn(Font(), LongestItemByBytes(Items())) + GetSystemMetrics(SM_CYHSCROLL) + 5);
}

void TKelComboBox::SetCustomedHintText(const QString& text) {
  if (FError.SetText(text)) Invalidate();
}

void TKelComboBox::SetCustomedHintType(THintType type) {
  if (FError.SetType(type)) Invalidate();
}

void TKelComboBox::SetEnabled(bool enabled) {
  SetColor(enabled ? clWindow : kDisabledBack);
  TCustomComboBox::SetEnabled(enabled);
}

void TKelComboBox::StoreColor(TColor& field, TColor color) {
  field = color;
  if (!ComponentState().testFlag(csDesigning)) Invalidate();
}

void TKelComboBox::SetHot(bool hot) {
  if (hot == FHot) return;
  FHot = hot;
  ApplyTextColor();
  Invalidate();
}

void TKelComboBox::ApplyTextColor() { Font()->SetColor(FHot || !Enabled() ? kHotText : kColdText); }

// --- items and the tool-tip

QString TKelComboBox::ToolTipText(int index) const {
  const QString item = index >= 0 && index < Items()->Count() ? Items()->Strings(index) : QString();
  if (!FShowRelateItems || index >= FRelateItems->Count()) return item;
  return FItemsHeaderWord + QLatin1Char('[') + item + QLatin1Char(']') + QStringLiteral("    ") +
         FRelateItemsHeaderWord + QLatin1Char('[') + FRelateItems->Strings(index) + QLatin1Char(']');
}

void TKelComboBox::HideToolTip() {
  if (FToolTip) FToolTip->ReleaseHandle();
}

void TKelComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  TCustomComboBox::DrawItem(index, rect, state);
  TCanvas* canvas = Canvas();
  const bool selected = state.testFlag(odSelected);
  // Only the selected item's drawing moves the tool-tip: the others are drawn in any order.
  if (selected) HideToolTip();
  const QString item = index >= 0 && index < Items()->Count() ? Items()->Strings(index) : QString();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(rect);
  canvas->SetFont(Font());
  // The box's own face shows the text in the box's colour (dark while hot, light otherwise).
  if (!state.testFlag(odComboBoxEdit)) canvas->Font()->SetColor(selected ? clHighlightText : kHotText);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(rect.Left + 8, rect.Top + (rect.Height() - canvas->TextHeight(item)) / 2, item);
  if (!selected || !FOpen || !FActiveHintWhenHidden) return;
  const int top = TopIndex();
  if (index < top || index >= top + DropDownCount() || canvas->TextWidth(item) <= FVisibleTextWidth) return;
  const QString tip = ToolTipText(index);
  const TPoint at = GetCursorPos();
  FToolTip->SetColor(FHintBackGroundColor);
  FToolTip->SetTextColor(kToolTipText);
  FToolTip->SetFont(Font());
  FToolTip->ActivateHint(Rect(at.X, at.Y, at.X + canvas->TextWidth(tip) + 20, at.Y + canvas->TextHeight(tip) + 2), tip);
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
  FOpen = true;
  Invalidate();
  TCustomComboBox::DropDown();
}

void TKelComboBox::CloseUp() {
  FOpen = false;
  HideToolTip();
  Invalidate();
  TCustomComboBox::CloseUp();
}

void TKelComboBox::Change() {
  ReapplyAutoWidth();
  TCustomComboBox::Change();
}

void TKelComboBox::Loaded() {
  TCustomComboBox::Loaded();
  FVisibleTextWidth = Width() - GetSystemMetrics(SM_CXHTHUMB);
  ReapplyAutoWidth();
}

void TKelComboBox::CreateWindowDone() {
  TCustomComboBox::CreateWindowDone();
  if (FVisibleTextWidth == 0) FVisibleTextWidth = Width() - GetSystemMetrics(SM_CXHTHUMB);
}

void TKelComboBox::Click() {
  HideToolTip();
  TCustomComboBox::Click();
}

void TKelComboBox::KeyPress(QChar& key) {
  TCustomComboBox::KeyPress(key);
  if (key == QLatin1Char('\r') && FTabOnEnter) {
    PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
    key = QChar();
  }
}

void TKelComboBox::MouseEnter() {
  TCustomComboBox::MouseEnter();
  SetHot(true);
  if (OnMouseMoveIn) OnMouseMoveIn(this);
  if (Style() != csDropDownList) ShowBalloon();
}

void TKelComboBox::MouseLeave() {
  TCustomComboBox::MouseLeave();
  if (!Focused()) SetHot(false);
  if (OnMouseMoveOut) OnMouseMoveOut(this);
  ReleaseBalloon();
}

void TKelComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomComboBox::MouseDown(button, shift, x, y);
  if (button == mbLeft) SetHot(true);
}

void TKelComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomComboBox::MouseUp(button, shift, x, y);
  if (button == mbLeft) SetHot(true);
}

// --- painting

void TKelComboBox::PaintFrame(TCanvas* canvas) {
  const TRect r = ClientRect();
  const int thumb = GetSystemMetrics(SM_CXHTHUMB);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Enabled() ? clWhite : Color());
  canvas->FillRect(Rect(r.Right - thumb - 2, r.Top, r.Right, r.Bottom));
  const int cx = r.Right - thumb / 2 - 4;
  const int m = (r.Top + r.Bottom) / 2;
  const TKelStateColors& c = *KelStateColors;
  TColor border = c.NormalBorder, halo = c.NormalHalo;
  int tip = m + 2;
  if (InError()) {
    border = c.ErrorBorder;
    halo = c.ErrorHalo;
    tip = FOpen ? m - 2 : m + 2;
  } else if (FOpen) {
    border = c.FocusBorder;
    halo = c.FocusHalo;
    tip = m - 2;
  }
  DrawChevron(canvas, {cx, tip}, FOpen, border);
  DrawRoundedFrame(canvas, r, border, halo);
}

void TKelComboBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
      TCustomComboBox::Dispatch(message);
      SetHot(true);
      ReapplyAutoWidth();
      if (Style() == csDropDownList) ShowBalloon();
      return;
    case WM_KILLFOCUS:
      TCustomComboBox::Dispatch(message);
      SetHot(false);
      ReleaseBalloon();
      return;
    case CM_ENTER:
      ReapplyAutoWidth();
      TCustomComboBox::Dispatch(message);
      return;
    case CM_EXIT:
      HideToolTip();
      SetHot(false);
      Invalidate();
      TCustomComboBox::Dispatch(message);
      return;
    case WM_PAINT:
      TCustomComboBox::Dispatch(message);
      PaintOverToolkit([this](TCanvas* canvas) { PaintFrame(canvas); });
      return;
    default:
      TCustomComboBox::Dispatch(message);
  }
}
