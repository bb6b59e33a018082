/*
 * Draws PNG picture controls: a button whose picture follows the mouse and its enabled state, a
 * variant with a caption and grouped pressing, and an indicator that shows one of several state
 * pictures. Input does not paint; it chooses the current picture and invalidates. Paint then
 * gathers size, picture, icon and layout into a TPngPaintState, which the common base hands to
 * DrawPngPicture. Pictures are filled in place and report changes through OnChange, which adjusts
 * the size under AutoSize and repaints.
 */
#include "f_VandleImageButton.h"

#include "Platform/DebugOutput.h"

namespace {

// --- the picture states of a button

struct TPictureStep {
  TPngButtonEvent Event;
  // Unused places are zero, and the button's picture slot 0 is never filled, so they are passed
  // over like an unloaded picture.
  TPngPictureKind Candidates[3];  // the first loaded one is shown
  bool SkipShown;                 // a candidate shown already is passed over
  bool RepaintAlways;             // repaint even when the picture stays
};

// clang-format off
constexpr TPictureStep kPictureSteps[] = {
    {peEnter,    {pcOver},               false, true},
    {peLeave,    {pcImg},                true,  false},
    {peLeftDown, {pcDown},               true,  false},
    {peLeftUp,   {pcUp, pcOver, pcImg},  true,  false},
    {peEnabled,  {pcImg},                false, true},
    {peDisabled, {pcDisabled},           false, true},
};
// clang-format on
static_assert(std::size(kPictureSteps) == static_cast<size_t>(peCount));

// Slots hold an object even when no picture was assigned, so a null test alone would not tell
// whether there is anything to draw.
bool IsLoaded(const TPNGObject* png) { return png && !png->Empty() && png->Width() > 0; }

}  // namespace

// --- TPNGPictureControl

TPNGPictureControl::TPNGPictureControl(TComponent* owner)
    : TGraphicControl(owner), FIcon(std::make_unique<TPicture>()) {
  // Without csOpaque the parent paints behind the control, which the transparent parts of a PNG
  // need.
  FControlStyle = (FControlStyle & ~TControlStyle(csOpaque)) | csCaptureMouse | csReplicatable;
  FIcon->OnChange = [this](TObject*) { Invalidate(); };
  SetBounds(0, 0, 50, 50);
}

// The handler captures this, so it is taken off before the members are destroyed.
TPNGPictureControl::~TPNGPictureControl() { FIcon->OnChange = nullptr; }

void TPNGPictureControl::SetIconOffsetX(int offset) { FIconOffsetX = offset, Invalidate(); }
void TPNGPictureControl::SetIconOffsetY(int offset) { FIconOffsetY = offset, Invalidate(); }
void TPNGPictureControl::SetFixedHeight(int height) { FFixedHeight = std::max(0, height), Invalidate(); }
void TPNGPictureControl::SetFixedWidth(int width) { FFixedWidth = std::max(0, width), Invalidate(); }
void TPNGPictureControl::SetStretch(bool on) { FStretch = on, Invalidate(); }
void TPNGPictureControl::SetTile(bool on) { FTile = on, Invalidate(); }

// The free notification tells this control when the focus control is destroyed, and Notification
// then clears the pointer. The old registration is removed first, which also keeps setting the
// same control twice correct.
void TPNGPictureControl::SetFocusControl(TControl* control) {
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = control;
  if (control) control->FreeNotification(this);
}

void TPNGPictureControl::SetPopupMenu(TPopupMenu* menu) {
  TGraphicControl::SetPopupMenu(menu);
  Invalidate();
}

// Affects the whole parent, and double buffering stays on there when this control moves elsewhere.
void TPNGPictureControl::SetParent(TWinControl* parent) {
  TGraphicControl::SetParent(parent);
  if (parent) parent->SetDoubleBuffered(true);
}

void TPNGPictureControl::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TPNGPictureControl::Click() {
  if (Enabled()) TGraphicControl::Click();
}

void TPNGPictureControl::DblClick() {
  if (Enabled()) TGraphicControl::DblClick();
}

// A picture without content is passed on as null, so the drawing code has a single case for "no
// picture".
TPngPaintState TPNGPictureControl::PaintStateOf(const TPNGObject* picture) const {
  return {.Width = Width(),
          .Height = Height(),
          .Picture = IsLoaded(picture) ? picture : nullptr,
          .Stretch = FStretch,
          .Tile = FTile,
          .FixedHeight = FFixedHeight,
          .FixedWidth = FFixedWidth,
          .Icon = FIcon->Graphic(),
          .IconOffsetX = FIconOffsetX,
          .IconOffsetY = FIconOffsetY};
}

// A paint that arrives while one is running is dropped. The flag must be cleared on failure too,
// or the control would never paint again.
void TPNGPictureControl::PaintPicture(const TPngPaintState& state) {
  if (FPainting) return;
  FPainting = true;
  try {
    DrawPngPicture(Canvas(), state);
  } catch (...) {
    FPainting = false;
    throw;
  }
  FPainting = false;
}

// --- TPNGImageButton

TPNGImageButton::TPNGImageButton(TComponent* owner)
    : TPNGPictureControl(owner), FPopupArrow(std::make_unique<TPicture>()) {
  // Starts at 1: slot 0 belongs to pcNone and stays null. Each handler keeps its own kind, so
  // PictureChanged knows which slot changed.
  for (int i = 1; i < 6; ++i) {
    FPictures[i] = std::make_unique<TPNGObject>();
    const auto kind = static_cast<TPngPictureKind>(i);
    FPictures[i]->OnChange = [this, kind](TObject*) { PictureChanged(kind); };
  }
  FPopupArrow->OnChange = [this](TObject*) { Invalidate(); };
  SetShowHint(false);
  Canvas()->Brush()->SetColor(clBtnFace);
}

TPNGImageButton::~TPNGImageButton() {
  try {
    for (auto& picture : FPictures)
      if (picture) picture->OnChange = nullptr;
    FPopupArrow->OnChange = nullptr;
  } catch (const std::exception& e) {
    OutputDebugString(QStringLiteral("[TPNGImageButton.Destroy]") + QString::fromUtf8(e.what()));
  }
}

TPNGObject* TPNGImageButton::Picture(TPngPictureKind kind) const { return FPictures[static_cast<int>(kind)].get(); }

bool TPNGImageButton::PictureLoaded(TPngPictureKind kind) const { return kind != pcNone && IsLoaded(Picture(kind)); }

void TPNGImageButton::SetPicture(TPngPictureKind kind, const TPNGObject* png) {
  Picture(kind)->Assign(png);
  Invalidate();
}

// Under AutoSize the normal picture sets the size exactly, while the others can only enlarge it:
// after an 80 by 24 normal picture, a 90 by 20 hover picture gives 90 by 24. When the picture on
// show is emptied, the choice returns to pcNone and the next paint falls back to pcImg.
void TPNGImageButton::PictureChanged(TPngPictureKind kind) {
  const TPNGObject* picture = Picture(kind);
  if (!IsLoaded(picture)) {
    if (FCurrent == kind) FCurrent = pcNone;
  } else if (AutoSize()) {
    int width = Width(), height = Height();
    if (width < picture->Width() || kind == pcImg) width = picture->Width();
    if (height < picture->Height() || kind == pcImg) height = picture->Height();
    SetBounds(Left(), Top(), width, height);
  }
  Invalidate();
  if (OnPictureChange) OnPictureChange(this);
}

void TPNGImageButton::SetPopupArrowOffsetX(int offset) { FPopupArrowOffsetX = offset, Invalidate(); }
void TPNGImageButton::SetPopupArrowOffsetY(int offset) { FPopupArrowOffsetY = offset, Invalidate(); }

bool TPNGImageButton::ShowPictureIfLoaded(TPngPictureKind kind) {
  if (!PictureLoaded(kind) || FCurrent == kind) return false;
  FCurrent = kind;
  Invalidate();
  return true;
}

// Derives the disabled look from the normal picture by cutting each alpha value to a third, so 255
// becomes 85. CreateAlpha comes first to provide the values to scale; palette pictures are left as
// plain copies.
void TPNGImageButton::MakeDisabledPng() {
  TPNGObject* disabled = Picture(pcDisabled);
  disabled->Assign(PngImg());
  disabled->CreateAlpha();
  if (disabled->ColorType() == ctPalette) return;
  for (int y = 0; y < disabled->Height(); ++y) {
    const TAlphaRow alpha = disabled->AlphaScanline(y);
    if (!alpha.First) continue;
    for (int x = 0; x < disabled->Width(); ++x) alpha[x] = static_cast<uint8_t>(alpha[x] / 3);
  }
}

bool TPNGImageButton::ApplyEvent(TPngButtonEvent event) {
  // The event is the row's index, so the rows must stand in the order of TPngButtonEvent; the
  // static_assert checks only their number.
  const TPictureStep& step = kPictureSteps[static_cast<int>(event)];
  // The disabled picture is made on first need; once loaded it is not derived again here.
  if (event == peDisabled && !PictureLoaded(pcDisabled)) MakeDisabledPng();
  if (event == peEnabled && !PictureLoaded(pcImg)) return false;
  // The first usable candidate ends the search. On a release with pcDown showing, no pcUp loaded
  // and pcOver loaded, pcOver is shown. The result is true only when the picture changed, even if
  // a repaint was requested.
  for (const TPngPictureKind kind : step.Candidates) {
    if (!PictureLoaded(kind) || (step.SkipShown && FCurrent == kind)) continue;
    const bool changed = FCurrent != kind;
    FCurrent = kind;
    if (changed || step.RepaintAlways) Invalidate();
    return changed;
  }
  return false;
}

void TPNGImageButton::MouseEnter() {
  if (!Enabled()) return;
  ApplyEvent(peEnter);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TPNGImageButton::MouseLeave() {
  if (!Enabled()) return;
  ApplyEvent(peLeave);
  if (OnMouseLeave) OnMouseLeave(this);
}

// Buttons other than the left one neither change the picture nor reach OnMouseDown.
void TPNGImageButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button != mbLeft || !Enabled()) return;
  ApplyEvent(peLeftDown);
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TPNGImageButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button != mbLeft || !Enabled()) return;
  ApplyEvent(peLeftUp);
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

TPngPaintState TPNGImageButton::PaintState() {
  // Settles the current picture for good, so the lookup below never meets the null slot of pcNone.
  if (!PictureLoaded(FCurrent)) FCurrent = pcImg;
  const TPNGObject* picture = Picture(FCurrent);
  // Replaces the picture for this paint only; FCurrent is left alone.
  if (!Enabled() && PictureLoaded(pcDisabled)) picture = Picture(pcDisabled);
  TPngPaintState state = PaintStateOf(picture);
  if (Enabled() && PopupMenu() && !FPopupArrow->Empty()) {
    state.PopupArrow = FPopupArrow->Graphic();
    state.PopupArrowOffsetX = FPopupArrowOffsetX;
    state.PopupArrowOffsetY = FPopupArrowOffsetY;
  }
  return state;
}

void TPNGImageButton::Paint() { PaintPicture(PaintState()); }

void TPNGImageButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_ENABLEDCHANGED:
      // The base class handles the change first, then the picture follows the new state.
      TPNGPictureControl::Dispatch(message);
      ApplyEvent(Enabled() ? peEnabled : peDisabled);
      return;
    default:
      TPNGPictureControl::Dispatch(message);
  }
}

// --- TPNGImageButtonEx

TPNGImageButtonEx::TPNGImageButtonEx(TComponent* owner) : TPNGImageButton(owner) {}

void TPNGImageButtonEx::SetAlignment(TAlignment alignment) { FAlignment = alignment, Invalidate(); }
void TPNGImageButtonEx::SetCaptionOffsetX(int offset) { FCaptionOffsetX = offset, Invalidate(); }
void TPNGImageButtonEx::SetCaptionOffsetY(int offset) { FCaptionOffsetY = offset, Invalidate(); }
void TPNGImageButtonEx::SetFontSpace(int space) { FFontSpace = space, Invalidate(); }

// Releasing a button touches no other; pressing one in a group releases its siblings. Group 0
// means no group.
void TPNGImageButtonEx::SetDown(bool down) {
  if (down == FDown) return;
  FDown = down;
  Invalidate();
  if (FDown && FGroupIndex != 0) ReleaseGroup();
}

// Covers only buttons with the same parent and group number. Their FDown is written directly,
// since SetDown is not needed to release them. The loop reads this button's FDown at each step and
// stops if it is no longer pressed.
void TPNGImageButtonEx::ReleaseGroup() {
  TWinControl* parent = Parent();
  if (!parent || FGroupIndex == 0) return;
  for (int i = 0; i < parent->ControlCount() && FDown; ++i) {
    auto* other = dynamic_cast<TPNGImageButtonEx*>(parent->Controls(i));
    if (!other || other == this || other->FGroupIndex != FGroupIndex) continue;
    other->FDown = false;
    other->ShowNormalPicture();
    other->Invalidate();
  }
}

// The base shows the pressed picture and raises OnMouseDown before FDown is set, so a handler
// still sees the old state. A button latches only if it has a group and a loaded down picture;
// pressing it again does not release it.
void TPNGImageButtonEx::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TPNGImageButton::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled() || !IsLoaded(PngDown()) || FGroupIndex == 0 || FDown) return;
  FDown = true;
  Invalidate();
  ReleaseGroup();
}

void TPNGImageButtonEx::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // A pressed group button keeps its picture and reports no release.
  if (!FDown) TPNGImageButton::MouseUp(button, shift, x, y);
}

// Does not go through the base's version, which would put the hover picture over a latched button.
// The event is raised in either case.
void TPNGImageButtonEx::MouseEnter() {
  if (!Enabled()) return;
  if (!(FDown && FGroupIndex != 0)) ShowPictureIfLoaded(pcOver);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TPNGImageButtonEx::MouseLeave() {
  if (!Enabled()) return;
  if (!(FDown && FGroupIndex != 0)) ShowPictureIfLoaded(pcImg);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TPNGImageButtonEx::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  TPNGImageButton::Paint();
  const QString caption = Caption();
  if (caption.isEmpty()) return;
  canvas->SetFont(Font());
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  // A clear brush lets the picture show behind the letters.
  canvas->Brush()->SetStyle(bsClear);
  const int textWidth = canvas->TextWidth(caption);
  // In a width of 100, a caption of 40 starts at 30 when centred, at 2 on the left and at 58 on
  // the right; the offset is added to that.
  int x = (Width() - textWidth) / 2;
  if (FAlignment == taLeftJustify) x = 2;
  if (FAlignment == taRightJustify) x = Width() - textWidth - 2;
  x += FCaptionOffsetX;
  const int y = (Height() - canvas->TextHeight(caption)) / 2 + FCaptionOffsetY;
  canvas->TextRect(ClientRect(), x, y, caption);
}

void TPNGImageButtonEx::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      TPNGImageButton::Dispatch(message);
      Invalidate();
      return;
    default:
      TPNGImageButton::Dispatch(message);
  }
}

// --- TPNGImageState

TPNGImageState::TPNGImageState(TComponent* owner) : TPNGPictureControl(owner) {
  // FCurrent points at one of these objects without owning it. The objects are assigned to, not
  // replaced, so the pointer stays valid for the control's life.
  for (int i = 0; i < 4; ++i) {
    FPictures[i] = std::make_unique<TPNGObject>();
    const auto kind = static_cast<TPngStateKind>(i);
    FPictures[i]->OnChange = [this, kind](TObject*) { PictureChanged(kind); };
  }
  SetShowHint(true);
}

TPNGImageState::~TPNGImageState() {
  for (auto& picture : FPictures) picture->OnChange = nullptr;
}

void TPNGImageState::SetPngState(TPngStateKind kind, const TPNGObject* png) {
  PngState(kind)->Assign(png);
  Invalidate();
}

// Emptying a picture drops the current choice, and Paint then starts again from state 1. AutoSize
// only enlarges the control, and the disabled picture has no say in its size.
void TPNGImageState::PictureChanged(TPngStateKind kind) {
  const TPNGObject* picture = PngState(kind);
  if (!IsLoaded(picture)) {
    FCurrent = nullptr;
  } else if (AutoSize() && kind != psStateDisabled) {
    SetBounds(Left(), Top(), std::max(Width(), picture->Width()), std::max(Height(), picture->Height()));
  }
  Invalidate();
  if (OnPictureChange) OnPictureChange(this);
}

// Any index but 2 and 3 selects the first picture, though the index is stored as given. If the
// selected picture is not loaded, both the index and the picture shown stay as they were.
void TPNGImageState::SetStateIndex(int index) {
  const TPNGObject* picture = index == 2 ? PngState2() : index == 3 ? PngState3() : PngState1();
  if (!IsLoaded(picture)) return;
  FStateIndex = index;
  if (FCurrent == picture) return;
  FCurrent = picture;
  Invalidate();
}

void TPNGImageState::Paint() {
  // The fallback to state 1 is kept in FCurrent, whereas the disabled picture below stands in for
  // this paint only.
  if (!IsLoaded(FCurrent) && IsLoaded(PngState1())) FCurrent = PngState1();
  const TPNGObject* picture = FCurrent;
  if (!Enabled() && IsLoaded(StateDisabled())) picture = StateDisabled();
  PaintPicture(PaintStateOf(picture));
}

void TPNGImageState::Dispatch(TMessage& message) {
  TPNGPictureControl::Dispatch(message);
  // Paint picks the picture by Enabled(), so a change of it needs a repaint.
  if (message.Msg == CM_ENABLEDCHANGED) Invalidate();
}
