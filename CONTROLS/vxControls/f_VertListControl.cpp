// The vertical list selector's field: its look by state, its choice and the
// opening of its drop-down.

#include "f_VertListControl.h"

#include "KelPublic.h"
#include "f_frmVertListControl.h"

#include "Platform/UI/Resources.h"
#include "Platform/UI/WinUser.h"

namespace {

constexpr TColor kActiveBorder = 0xF28541;
constexpr TColor kIdleBorder = 0xE4E4E4;
constexpr TColor kGreyText = 0x999999;
constexpr TColor kDisabledBack = 0xF5F2F0;
constexpr TColor kDisabledArrow = 0xD5D5D5;
constexpr int kGlyphSize = 12;

}  // namespace

// Everything that reads or writes a name goes through FDropDown without a null check, so the form
// has to exist by the end of construction. OnClick carries the field's own opening logic, and
// assigning another handler to it replaces that logic.
TVertListControl::TVertListControl(TComponent* owner) : TCustomControl(owner) {
  SetBoundsFields(Left(), Top(), 120, 32);
  SetParentColor(false);
  SetColor(clWindow);
  SetHouseFont(Font());
  SetParentFont(false);
  SetTabStop(true);
  SetDoubleBuffered(true);
  FError.SetType(htErr);
  OnClick = [this](TObject*) { ControlClick(); };
  try {
    FClearGlyph.LoadFromData(ResourceData(QStringLiteral("ClearData"), QStringLiteral("EXEFILE")),
                             QStringLiteral(".bmp"));
  } catch (const Exception&) {
    // Without its picture the field still works; the glyph's place stays blank.
  }
  // The drop-down is the field's alone: nobody else owns it, and it acts on this field only.
  FDropDown = new TFrmVertListControl(nullptr, this);
}

// FDropDown is set to null before the form is freed, because std::exchange runs first. The form
// was created without an owner, so this is where it is released.
TVertListControl::~TVertListControl() {
  if (FDropDown->Shown()) FDropDown->Hide();
  FreeObject(std::exchange(FDropDown, nullptr));
}

// --- properties

void TVertListControl::SetDefaultText(const QString& text) {
  FDefaultText = text;
  Invalidate();
}

void TVertListControl::SetBorderColor(TColor color) {
  FBorderColor = color;
  Invalidate();
}

void TVertListControl::SetCustomedHintText(const QString& text) {
  if (FError.SetText(text)) Invalidate();
}

void TVertListControl::SetCustomedHintType(THintType type) {
  if (FError.SetType(type)) Invalidate();
}

QString TVertListControl::ListName(int level) const { return FDropDown->ListName(level); }

// The names live in the drop-down form and the field keeps no copy, so the repaint has to be asked
// for here.
void TVertListControl::SetListName(int level, const QString& name) {
  FDropDown->SetListName(level, name);
  Invalidate();
}

void TVertListControl::SetActive(bool active) {
  FActive = active;
  Invalidate();
}

// --- the choice

bool TVertListControl::HasSelection() const {
  // How many levels the assigned events reach; a gap in them makes no choice complete.
  int depth = 0;
  // The events must be assigned without holes: OnListClick1 alone gives depth 2, while
  // OnListClick2 without OnListClick1 leaves depth 0 and no choice is ever reported.
  if (!OnListClick1 && !OnListClick2 && !OnListClick3)
    depth = 1;
  else if (OnListClick1 && !OnListClick2 && !OnListClick3)
    depth = 2;
  else if (OnListClick1 && OnListClick2 && !OnListClick3)
    depth = 3;
  else if (OnListClick1 && OnListClick2 && OnListClick3)
    depth = 4;
  if (depth == 0 || !FActive || !OnBlankClick || ListName(1).isEmpty()) return false;
  bool gap = false;
  // Names may stop early but not resume. At depth 3, "A", "B", "" passes, while "A", "", "C" fails
  // at level 3 because a gap came before it.
  for (int level = 1; level <= depth; ++level) {
    if (ListName(level).isEmpty())
      gap = true;
    else if (gap)
      return false;
  }
  return true;
}

// Writes the names straight to the form instead of through SetListName, so the field is not
// invalidated for each level; SetActive at the end asks for the repaint.
void TVertListControl::ClearSelection() {
  for (int level = 1; level <= TFrmVertListControl::kColumns; ++level) FDropDown->SetListName(level, QString());
  if (FDropDown->Shown()) FDropDown->Hide();
  SetActive(false);
}

QString TVertListControl::ShownText() const {
  QString text;
  for (int level = 1; level <= TFrmVertListControl::kColumns; ++level) {
    const QString name = ListName(level);
    // Empty levels are skipped together with their separator, so "A", "", "C" shows as "A/C".
    if (name.isEmpty()) continue;
    if (!text.isEmpty()) text += u'/';
    text += name;
  }
  return text;
}

// Paint and click test share this rectangle. In a field of 120 by 32 it starts at x 98, y 10 and
// is 12 pixels wide and high.
TRect TVertListControl::GlyphRect() const {
  return Bounds(Width() - 22, (Height() - kGlyphSize) / 2, kGlyphSize, kGlyphSize);
}

// --- opening

void TVertListControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The click handler gets no coordinates, so the press position is kept here for ControlClick to
  // test against the glyph.
  FPressedAt = {x, y};
  TCustomControl::MouseDown(button, shift, x, y);
}

void TVertListControl::ControlClick() {
  if (CanFocus()) SetFocus();
  // Must come before HasSelection, which returns false for an inactive field.
  SetActive(true);
  FArrowShown = !HasSelection();
  // The glyph clears the choice only while the list is open. With the list closed, a click on the
  // same spot goes on to ToggleDropDown and opens it.
  if (!FArrowShown && FDropDown->Shown() && GlyphRect().Contains(FPressedAt)) {
    ClearSelection();
    return;
  }
  ToggleDropDown();
}

// Closes an open list, otherwise asks OnBlankClick for the first level's names and opens with
// them. Without a handler, or when the answer is only white space, nothing opens.
void TVertListControl::ToggleDropDown() {
  if (FDropDown->Shown()) {
    FDropDown->Hide();
    SetActive(false);
    return;
  }
  if (!OnBlankClick) return;
  QString list;
  OnBlankClick(this, list);
  if (list.trimmed().isEmpty()) return;
  PlaceListDropDown();
  // FArrowShown was set by ControlClick just before: true means there is no choice yet and the
  // first column is filled afresh, false means the list is reopened over an existing choice.
  if (FArrowShown)
    FDropDown->FillColumn(1, list);
  else
    FDropDown->ReopenColumn(1, list);
  FDropDown->Show();
}

// The form is placed in screen coordinates, 2 pixels below the field: with the field's top at 200
// and a height of 32, the list starts at 234.
void TVertListControl::PlaceListDropDown() {
  const TPoint origin = ClientToScreen({0, 0});
  FDropDown->SetBounds(origin.X, origin.Y + Height() + 2, FDropDown->Width(), FDropDown->Height());
}

// --- painting

void TVertListControl::Paint() {
  if (!Enabled()) {
    PaintDisabled();
    return;
  }
  if (Focused() || FActive) {
    // Painting an enabled field overwrites FBorderColor, so a colour given to SetBorderColor lasts
    // only until the next such paint.
    FBorderColor = kActiveBorder;
    PaintBody(FBorderColor, clBlack);
  } else {
    FBorderColor = MouseInControl() ? kActiveBorder : kIdleBorder;
    PaintBody(FBorderColor, kGreyText);
  }
}

void TVertListControl::PaintBody(TColor border, TColor text) {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(ClientRect());
  // An active error overrides the border of every enabled state, and the arrow drawn below takes
  // the same colour.
  if (FError.Active()) border = KelStateColors->ErrorBorder;
  // With a clear brush RoundRect draws only the outline and leaves the white fill in place.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(border);
  canvas->Pen()->SetWidth(1);
  canvas->RoundRect(0, 0, Width(), Height(), 5, 5);
  const QString shown = ShownText();
  canvas->Font()->Assign(Font());
  // The state's text colour (black while focused or active, else grey) for a choice; grey for the placeholder.
  canvas->Font()->SetColor(!shown.isEmpty() || FDefaultText.isEmpty() ? text : kGreyText);
  const QString caption = shown.isEmpty() ? FDefaultText : shown;
  // Measured on a fixed letter, so the text line does not shift with the caption and an empty
  // caption still has a height.
  const int y = (Height() - canvas->TextHeight(QStringLiteral("A"))) / 2;
  canvas->TextRect(Rect(10, 0, Width() - 30, Height()), 10, y, caption);
  if (HasSelection()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(GlyphRect());
    if (!FClearGlyph.Empty()) canvas->Draw(Width() - 22, (Height() - kGlyphSize) / 2, FClearGlyph.Graphic());
    FArrowShown = false;
  } else {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(GlyphRect());
    DrawArrow(border);
    FArrowShown = true;
  }
}

// Draws a V one pixel thick from its tip upwards. At 120 by 32 the base is 13 + 5 = 18, so the tip
// is at (105, 18) and the arms end at (101, 14) and (109, 14).
void TVertListControl::DrawArrow(TColor color) {
  const int base = (Height() - 5) / 2 + 5;
  for (int i = 0; i <= 4; ++i) {
    Canvas()->SetPixel(Width() - 15 - i, base - i, color);
    Canvas()->SetPixel(Width() - 15 + i, base - i, color);
  }
}

void TVertListControl::PaintDisabled() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(kDisabledBack);
  canvas->FillRect(ClientRect());
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(kIdleBorder);
  canvas->RoundRect(0, 0, Width(), Height(), 5, 5);
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(kGreyText);
  const QString shown = ShownText();
  const int y = (Height() - canvas->TextHeight(QStringLiteral("A"))) / 2;
  canvas->TextRect(Rect(10, 0, Width() - 30, Height()), 10, y, shown.isEmpty() ? FDefaultText : shown);
  DrawArrow(kDisabledArrow);
  FArrowShown = true;
}

// --- pointer and focus

void TVertListControl::MouseEnter() {
  TCustomControl::MouseEnter();
  Invalidate();
}

void TVertListControl::MouseLeave() {
  TCustomControl::MouseLeave();
  // A focused field keeps the active border wherever the mouse is, so leaving it changes nothing
  // to paint.
  if (!Focused() && !FDropDown->Shown()) Invalidate();
}

void TVertListControl::WMSetFocus(TMessage& message) {
  TCustomControl::Dispatch(message);
  Invalidate();
  // The balloon appears only at run time and only with an active error; WMKillFocus releases it
  // again.
  if (ComponentState().testFlag(csDesigning) || !FError.Active()) return;
  FError.Balloon(this)->ShowForControl(FError.Text(), Handle(), 2, 0);
}

void TVertListControl::WMKillFocus(TMessage& message) {
  TCustomControl::Dispatch(message);
  if (!FDropDown->Shown()) Invalidate();
  FError.Release();
}

void TVertListControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    // Both focus handlers pass the message to the base class themselves, so these cases return
    // without reaching the default branch, which would dispatch it a second time.
    case WM_SETFOCUS:
      WMSetFocus(message);
      return;
    case WM_KILLFOCUS:
      WMKillFocus(message);
      return;
    case CM_ENABLEDCHANGED:
      TCustomControl::Dispatch(message);
      Invalidate();
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
