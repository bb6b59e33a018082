/*
 * Paints a one-line field that takes no typing itself: a click or gaining the focus opens the
 * drop-down form, whose edit does the typing, and the chosen entry comes back through SetText.
 * Candidates and the error hint live in that form, so the item and hint methods just forward to
 * it. The form is made in the constructor and freed in the destructor, so the forwards need no
 * null test.
 */
#include "f_IntelligentSearch.h"

#include "KelPublic.h"
#include "f_IntelligentSearchPop.h"

#include "Platform/UI/Colors.h"

namespace {

constexpr TColor kTextGrey = 0x999999;
constexpr TColor kDisabledBack = 0xF5F2F0;
constexpr TColor kPlaceholder = 0xC0C0C0;

}  // namespace

TIntelligentSearch::TIntelligentSearch(TComponent* owner)
    : TCustomControl(owner), FBitMap(std::make_unique<TBitmap>()) {
  SetBoundsFields(0, 0, 120, 32);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  SetHouseFont(Font());
  FPop = CreateForm<Tfrm_IntelligentSearchPop>(this);
}

TIntelligentSearch::~TIntelligentSearch() {
  // The drop-down's methods test their field pointer, so clearing it first keeps whatever runs
  // during the freeing from reaching a half-destroyed field.
  FPop->ForgetControl();
  FreeObject(FPop);
}

// --- properties

void TIntelligentSearch::SetText(const QString& text) {
  TCustomControl::SetText(text);
  Invalidate();
}

void TIntelligentSearch::SetDefaultText(const QString& text) {
  FDefaultText = text;
  Invalidate();
}

void TIntelligentSearch::SetBorderColor(TColor color) {
  FBorderColor = color;
  Invalidate();
}

void TIntelligentSearch::SetBitMap(const TBitmap* bitmap) {
  FBitMap->Assign(bitmap);
  Invalidate();
}

THintType TIntelligentSearch::CustomedHintType() const { return FPop->Hint().Type(); }

void TIntelligentSearch::SetCustomedHintType(THintType type) {
  if (FPop->Hint().SetType(type)) Invalidate();
}

const QString& TIntelligentSearch::CustomedHintText() const { return FPop->Hint().Text(); }

void TIntelligentSearch::SetCustomedHintText(const QString& text) {
  if (FPop->Hint().SetText(text)) Invalidate();
}

void TIntelligentSearch::SetEnabled(bool enabled) {
  // Compared before the base call, because afterwards Enabled() would already give the new value
  // and no change would be seen.
  const bool changed = enabled != Enabled();
  TCustomControl::SetEnabled(enabled);
  if (changed) Invalidate();
}

TColor TIntelligentSearch::GetBorderColor() const {
  // A disabled field keeps its plain border even while an error is set.
  if (Enabled() && FPop->Hint().InError()) return KelStateColors->ErrorBorder;
  return FBorderColor;
}

// --- candidates

void TIntelligentSearch::AddItem(const QString& text, TObject* object) { FPop->AddCandidate(text, object); }

void TIntelligentSearch::AddItemEx(const QString& text, const QString& key, TObject* object) {
  FPop->AddCandidateEx(text, key, object);
}

void TIntelligentSearch::ClearItems() { FPop->ClearCandidates(); }

void TIntelligentSearch::ShowDropDown() {
  if (!Enabled() || !IsShowing()) return;
  FPop->PlaceDropDown();
  FPop->ShowFor();
}

// --- paint and input

void TIntelligentSearch::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Enabled() ? clWhite : kDisabledBack);
  canvas->Pen()->SetColor(GetBorderColor());
  canvas->Rectangle(ClientRect());
  canvas->SetFont(Font());
  canvas->Brush()->SetStyle(bsClear);
  // The height of a fixed "A" keeps the real text and the placeholder on the same line: with a
  // height of 32 and a text height of 14, y is 9.
  const int y = (Height() - canvas->TextHeight(QStringLiteral("A"))) / 2;
  if (!GetText().isEmpty()) {
    canvas->Font()->SetColor(Enabled() && MouseInControl() ? Font()->Color() : kTextGrey);
    canvas->TextOut(8, y, GetText());
  } else if (!FDefaultText.isEmpty()) {
    canvas->Font()->SetColor(kPlaceholder);
    canvas->TextOut(8, y, FDefaultText);
  }
  // The picture ends 5 pixels before the right edge: a 16-pixel picture in a 120-pixel field
  // starts at 99.
  if (!FBitMap->Empty())
    canvas->Draw(Width() - FBitMap->Width() - 5, (Height() - FBitMap->Height()) / 2, FBitMap.get());
}

void TIntelligentSearch::Click() {
  TCustomControl::Click();
  ShowDropDown();
}

void TIntelligentSearch::DoEnter() {
  TCustomControl::DoEnter();
  ShowDropDown();
}

void TIntelligentSearch::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // The text's colour tells whether the pointer is over the field.
      TCustomControl::Dispatch(message);
      Invalidate();
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
