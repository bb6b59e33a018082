/*
 * Paints a button with a chevron and, on a click, opens the list of entries that its drop-down
 * form holds. Entries go straight to that form; the button itself keeps the texts, colours and
 * limits. Paint chooses background and border by enabled state and kind, then PaintFace lays text
 * and chevron over them. The kind also sets the font colour, which both text and chevron take
 * while the button is enabled, apart from a grey default text.
 */
#include "f_PopMenuControl.h"

#include "f_FrmPopMenuControl.h"

namespace {

// TColor holds blue in the high byte and red in the low one, so this is the same blue as 0x3574DB
// in the corner tables.
constexpr TColor kUsuallyFill = 0xDB7435;
constexpr TColor kUnUsuallyFont = 0xF28541;
constexpr TColor kGreyText = 0x999999;
constexpr TColor kDisabledFill = 0xF5F2F0;
constexpr TColor kDisabledBorder = 0xE4E4E4;
constexpr TColor kDisabledChevron = 0xD5D5D5;

// The rounded corners of the bkUsually face, pixel by pixel: rows from the
// top (or to the bottom), columns 0 to 3 from the left edge (or to the right).
// The values are written red first (0xRRGGBB): so read, their inner pixels
// are the face's own blue.
using TCorner = TColor[4][4];
// clang-format off
constexpr TCorner kTopLeft = {
    {0xFFFFFF, 0xECF2FC, 0x709CE6, 0x447FDE},
    {0xECF2FC, 0x437EDE, 0x3574DA, 0x3574DB},
    {0x709CE6, 0x3574DA, 0x3574DB, 0x3574DB},
    {0x3C79DC, 0x3574DB, 0x3574DB, 0x3574DB}};
constexpr TCorner kTopRight = {
    {0x447FDE, 0x6898E5, 0xDFE9F9, 0xFFFFFF},
    {0x3574DB, 0x3574DA, 0x467FDE, 0xDFE9F9},
    {0x3574DB, 0x3574DB, 0x3574DB, 0x548AE1},
    {0x3574DB, 0x3574DB, 0x3574DB, 0x3574DB}};
constexpr TCorner kBottomLeft = {
    {0x3876DB, 0x3574DB, 0x3574DB, 0x3574DB},
    {0x5B8EE2, 0x3574DB, 0x3574DB, 0x3574DB},
    {0xCCDCF6, 0x417DDD, 0x3574DB, 0x3574DB},
    {0xFFFFFF, 0xC6D8F5, 0x407CDD, 0x3574DB}};
constexpr TCorner kBottomRight = {
    {0x3574DB, 0x3574DB, 0x3574DB, 0x3574DB},
    {0x3574DB, 0x3574DB, 0x3574DB, 0x447FDE},
    {0x3574DB, 0x3574DB, 0x417DDD, 0xBCD0F2},
    {0x3574DB, 0x3C79DC, 0xB5CCF1, 0xFFFFFF}};
// clang-format on

// Each corner table and where its first row and column lie (W, H: the button's size).
struct TCornerPlace {
  const TCorner* Pixels;
  bool Right;
  bool Bottom;
};
constexpr TCornerPlace kCorners[] = {
    {&kTopLeft, false, false}, {&kTopRight, true, false}, {&kBottomLeft, false, true}, {&kBottomRight, true, true}};

// Swaps red and blue: 0x3574DB becomes 0xDB7435. The shifted values still carry higher bits
// (0x3574 for green), so this relies on RGB keeping the low byte of each argument.
constexpr TColor FromRrggbb(TColor rrggbb) {
  return RGB(static_cast<int>(rrggbb >> 16), static_cast<int>(rrggbb >> 8), static_cast<int>(rrggbb));
}

// At 120 by 32 the right-hand tables cover columns 116 to 119 and the lower ones rows 28 to 31.
// Below 8 pixels in either direction the corners overlap.
void PaintUsuallyCorners(TCanvas* canvas, int w, int h) {
  for (const TCornerPlace& c : kCorners)
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col)
        canvas->SetPixel((c.Right ? w - 4 : 0) + col, (c.Bottom ? h - 4 : 0) + row, FromRrggbb((*c.Pixels)[row][col]));
}

}  // namespace

TPopControl::TPopControl(TComponent* owner) : TCustomControl(owner) {
  SetBoundsFields(0, 0, 120, 32);
  TCustomControl::SetColor(clWindow);
  SetParentColor(false);
  SetHouseFont(Font());
  SetTabStop(true);
  FDropDown = new TFrmPopMenuControl(this);
  // Called although the kind already has this default, because the call also sets the font colour.
  SetButtonKind(bkUsually);
}

TPopControl::~TPopControl() {
  FDropDown->Close();
  FreeObject(FDropDown);
}

void TPopControl::SetText(const QString& text) {
  FText = text;
  Invalidate();
}

void TPopControl::SetDefaultText(const QString& text) {
  FDefaultText = text;
  Invalidate();
}

void TPopControl::SetBorderColor(TColor color) {
  FBorderColor = color;
  Invalidate();
}

void TPopControl::SetButtonKind(TButtonKind kind) {
  FButtonKind = kind;
  // Replaces any font colour set before, so a colour of one's own has to be set after the kind.
  Font()->SetColor(kind == bkUsually ? clWhite : kUnUsuallyFont);
  Invalidate();
}

void TPopControl::AddItem(std::unique_ptr<TPopRec> entry) {
  if (entry) FDropDown->AddEntry(std::move(entry));
}

void TPopControl::ClearItems() { FDropDown->ClearEntries(); }

// --- the click

void TPopControl::Click() {
  TCustomControl::Click();
  if (OnCustomClick) {
    OnCustomClick(this);
    return;
  }
  // A second click closes the open list.
  if (FDropDown->Shown()) {
    FDropDown->Hide();
    return;
  }
  if (FDropDown->EntryCount() == 0) return;
  const TPoint origin = ClientToScreen({0, 0});
  // The list's top left corner goes to the button's bottom left one; the form keeps its own size.
  FDropDown->SetBounds(origin.X, origin.Y + Height(), FDropDown->Width(), FDropDown->Height());
  FDropDown->Show();
}

// --- painting

void TPopControl::Paint() {
  TCanvas* canvas = Canvas();
  const int w = Width(), h = Height();
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetStyle(bsSolid);
  // A disabled button looks the same for both kinds.
  if (!Enabled()) {
    canvas->Brush()->SetColor(kDisabledFill);
    canvas->FillRect(ClientRect());
    canvas->Pen()->SetColor(kDisabledBorder);
    canvas->RoundRect(0, 0, w, h, 5, 5);
    PaintFace(canvas, kGreyText, kDisabledChevron);
    return;
  }
  if (FButtonKind == bkUsually) {
    canvas->Brush()->SetColor(kUsuallyFill);
    canvas->FillRect(ClientRect());
    // The fill is square, so the corner pixels have to be written after it.
    PaintUsuallyCorners(canvas, w, h);
  } else {
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(ClientRect());
    canvas->Pen()->SetColor(FBorderColor);
    canvas->RoundRect(0, 0, w, h, 5, 5);
  }
  // Grey applies only when the default text is what shows; the chevron keeps the font colour even
  // then.
  const TColor text = FText.isEmpty() && !FDefaultText.isEmpty() ? kGreyText : Font()->Color();
  PaintFace(canvas, text, Font()->Color());
}

void TPopControl::PaintFace(TCanvas* canvas, TColor textColor, TColor chevronColor) {
  const int w = Width(), h = Height();
  canvas->Font()->SetName(Font()->Name());
  canvas->Font()->SetSize(Font()->Size());
  canvas->Font()->SetStyle(Font()->Style());
  canvas->Font()->SetColor(textColor);
  const QString text = FText.isEmpty() ? FDefaultText : FText;
  canvas->Brush()->SetStyle(bsClear);
  const int y = (h - canvas->TextHeight(QStringLiteral("A"))) / 2;
  // Twenty pixels are set aside for the chevron before centring: a 40-pixel text on a 120-pixel
  // button starts at 30.
  const int x = (w - canvas->TextWidth(text) - 20) / 2;
  canvas->TextOut(x, y, text);
  // An open V five pixels high, its tip 15 pixels from the right edge.
  const int b = (h - 5) / 2 + 5;
  // Both arms rise from the tip: at a height of 32 the tip is in row 18 and the ends are in row
  // 14, four columns to either side.
  for (int i = 0; i <= 4; ++i) {
    canvas->SetPixel(w - 15 - i, b - i, chevronColor);
    canvas->SetPixel(w - 15 + i, b - i, chevronColor);
  }
}

void TPopControl::Dispatch(TMessage& message) {
  if (message.Msg == CM_ENABLEDCHANGED) Invalidate();
  TCustomControl::Dispatch(message);
}
