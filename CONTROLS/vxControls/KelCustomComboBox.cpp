/*
 * Common behaviour of the combo boxes, from which the drawing of a derived box takes its state.
 * Opening and closing the list switches FOpen, which together with ActiveHintWhenHidden decides
 * whether drawing an item may bring up the tool-tip. Focus and mouse events all go through SetHot,
 * so a repaint and the HotChanged hook follow real changes only. The automatic list width is
 * worked out again on loading, on entering and on each change, since the items may have changed in
 * between.
 */
#include "KelCustomComboBox.h"

#include "Platform/TextCodec.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

namespace {

constexpr TColor kToolTipText = 0xFF00FF;  // magenta

int TextWidthIn(const TFont* font, const QString& text) {
  // A one-pixel bitmap lends its canvas, so text can be measured without the box's own window.
  TBitmap scratch(1, 1);
  scratch.Canvas()->SetFont(font);
  return scratch.Canvas()->TextWidth(text);
}

}  // namespace

QString LongestItemByBytes(const TStrings* items) {
  QString longest;
  // Starting at -1 lets an empty first item count, and the strict comparison keeps the first of
  // equals. Bytes stand in for pixels: "abc" has 3, two Chinese characters have 4 and win.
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

TKelCustomComboBox::TKelCustomComboBox(TComponent* owner)
    : TCustomComboBox(owner), FRelateItems(std::make_unique<TStringList>()) {
  FToolTip = new THintWindow(this);
}

TKelCustomComboBox::~TKelCustomComboBox() = default;

void TKelCustomComboBox::BeforeDestruction() {
  // The tool-tip is hidden while the pointer is still good; once it is null, a later HideToolTip
  // does nothing.
  HideToolTip();
  // The tool-tip is owned: it goes with the box's components.
  FToolTip = nullptr;
  TCustomComboBox::BeforeDestruction();
}

// --- properties

void TKelCustomComboBox::SetAutoCalDropArrayWidth(bool on) {
  FAutoCalDropArrayWidth = on;
  if (on && !FActiveHintWhenHidden)
    SetDroppedWidth(TextWidthIn(Font(), LongestItemByBytes(Items())) + GetSystemMetrics(SM_CYHSCROLL) + 5);
}

void TKelCustomComboBox::StoreColor(TColor& field, TColor color) {
  field = color;
  if (!ComponentState().testFlag(csDesigning)) Invalidate();
}

void TKelCustomComboBox::SetHot(bool hot) {
  if (hot == FHot) return;
  FHot = hot;
  // The hook runs with FHot already changed and before the repaint is requested, so what it sets
  // is in the next drawing.
  HotChanged();
  Invalidate();
}

// --- items and the tool-tip

QString TKelCustomComboBox::ToolTipText(int index) const {
  const QString item = index >= 0 && index < Items()->Count() ? Items()->Strings(index) : QString();
  // A related list shorter than the items falls back to the plain item. With header words Name and
  // Code, item Bolt and entry 17 the full form is Name[Bolt]    Code[17].
  if (!FShowRelateItems || index >= FRelateItems->Count()) return item;
  return FItemsHeaderWord + QLatin1Char('[') + item + QLatin1Char(']') + QStringLiteral("    ") +
         FRelateItemsHeaderWord + QLatin1Char('[') + FRelateItems->Strings(index) + QLatin1Char(']');
}

void TKelCustomComboBox::HideToolTip() {
  if (FToolTip) FToolTip->ReleaseHandle();
}

void TKelCustomComboBox::ShowItemToolTip(TCanvas* canvas, int index, const QString& item) {
  if (!FOpen || !FActiveHintWhenHidden) return;
  const int top = TopIndex();
  // Only rows in view qualify: with top 5 and a DropDownCount of 8 these are 5 to 12. An item
  // exactly as wide as the visible width needs no tip.
  if (index < top || index >= top + DropDownCount() || canvas->TextWidth(item) <= FVisibleTextWidth) return;
  const QString tip = ToolTipText(index);
  const TPoint at = GetCursorPos();
  FToolTip->SetColor(FHintBackGroundColor);
  FToolTip->SetTextColor(kToolTipText);
  FToolTip->SetFont(Font());
  FToolTip->ActivateHint(Rect(at.X, at.Y, at.X + canvas->TextWidth(tip) + 20, at.Y + canvas->TextHeight(tip) + 2), tip);
}

// --- events

void TKelCustomComboBox::DropDown() {
  // Set before the inherited call, so anything that runs inside it already finds Open() true.
  FOpen = true;
  Invalidate();
  TCustomComboBox::DropDown();
}

void TKelCustomComboBox::CloseUp() {
  FOpen = false;
  HideToolTip();
  Invalidate();
  TCustomComboBox::CloseUp();
}

void TKelCustomComboBox::Change() {
  ReapplyAutoWidth();
  TCustomComboBox::Change();
}

void TKelCustomComboBox::Loaded() {
  TCustomComboBox::Loaded();
  FVisibleTextWidth = Width() - GetSystemMetrics(SM_CXHTHUMB);
  ReapplyAutoWidth();
}

void TKelCustomComboBox::CreateWindowDone() {
  TCustomComboBox::CreateWindowDone();
  // Covers a box made in code, for which Loaded may never have run; a width already set by Loaded
  // is kept.
  if (FVisibleTextWidth == 0) FVisibleTextWidth = Width() - GetSystemMetrics(SM_CXHTHUMB);
}

void TKelCustomComboBox::Click() {
  HideToolTip();
  TCustomComboBox::Click();
}

void TKelCustomComboBox::KeyPress(QChar& key) {
  TCustomComboBox::KeyPress(key);
  if (key == QLatin1Char('\r') && FTabOnEnter) {
    // Enter becomes a Tab key press for the box itself, and the cleared key keeps the Enter from
    // being handled as well.
    PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
    key = QChar();
  }
}

void TKelCustomComboBox::MouseEnter() {
  TCustomComboBox::MouseEnter();
  SetHot(true);
  if (OnMouseMoveIn) OnMouseMoveIn(this);
}

void TKelCustomComboBox::MouseLeave() {
  TCustomComboBox::MouseLeave();
  // A focused box stays hot when the mouse leaves; losing the focus cools it.
  if (!Focused()) SetHot(false);
  if (OnMouseMoveOut) OnMouseMoveOut(this);
}

void TKelCustomComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomComboBox::MouseDown(button, shift, x, y);
  if (button == mbLeft) SetHot(true);
}

void TKelCustomComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomComboBox::MouseUp(button, shift, x, y);
  if (button == mbLeft) SetHot(true);
}

void TKelCustomComboBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
      TCustomComboBox::Dispatch(message);
      SetHot(true);
      ReapplyAutoWidth();
      return;
    case WM_KILLFOCUS:
      TCustomComboBox::Dispatch(message);
      SetHot(false);
      return;
    case CM_ENTER:
      ReapplyAutoWidth();
      TCustomComboBox::Dispatch(message);
      return;
    case CM_EXIT:
      HideToolTip();
      SetHot(false);
      // SetHot returns early when the box is already cold, so the repaint is requested here in any
      // case.
      Invalidate();
      TCustomComboBox::Dispatch(message);
      return;
    default:
      TCustomComboBox::Dispatch(message);
  }
}
