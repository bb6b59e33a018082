/*
 * Paints and drives a push button that can also belong to a group and open a popup menu. Setters
 * store a value and call RefreshFace; Paint then turns the fields, and a palette chosen by kind,
 * enabled and hot state, into a TKelButtonState, which DrawKelButton draws into a buffer. Mouse,
 * keyboard, focus and accelerator input change FHot and FDown and end in the same Paint. Skins and
 * colour styles set several fields together: FSkinIndex names the chosen skin, and changing a
 * value through SetStoredOnly drops it to -1.
 */
#include "KelSpeedButton.h"

#include "KelCommon.h"
#include "KelPublic.h"

#include "Platform/UI/Form.h"

namespace {

// Halo names a field of the state colours rather than a colour, so it is looked up when the button
// is painted; null means no halo.
struct TPaletteEntry {
  TColor Fill;
  TColor Border;
  TColor Text;
  TColor TKelStateColors::*Halo;
};

// The faces of the kinds that differ from the blue one; index 0 hot, 1 not hot.
struct TKindPalette {
  TModalButtonKind Kind;
  TPaletteEntry States[2];
};

constexpr TKindPalette kKindPalettes[] = {
    {mbkCancel,
     {{0xFFF4EA, 0xF48542, 0xF48542, &TKelStateColors::FocusHalo},
      {0xFFFFFF, 0xF48542, 0xF48542, &TKelStateColors::NormalHalo}}},
    {mbkClose,
     {{0xF9F6F4, 0xD8D3D1, 0x333333, &TKelStateColors::FocusHalo},
      {0xFFFFFF, 0xD9D9D9, 0x333333, &TKelStateColors::NormalHalo}}},
    {mbkNext,
     {{0xE6F0FF, 0x086BFF, 0x086BFF, &TKelStateColors::FocusHalo},
      {0xFFFFFF, 0x086BFF, 0x086BFF, &TKelStateColors::NormalHalo}}},
};
// Every other kind, hot or not: blue with white text.
constexpr TPaletteEntry kBluePalette = {0xDB7435, 0xDB7435, 0xFFFFFF, &TKelStateColors::FocusBorder};
constexpr TPaletteEntry kDisabledPalette = {0xF5F2F0, 0xE8E4E3, 0x999999, nullptr};

// Disabled comes first, whatever the kind or the mouse. The result refers to a constant table, so
// it may be kept.
const TPaletteEntry& PaletteFor(TModalButtonKind kind, bool enabled, bool hot) {
  if (!enabled) return kDisabledPalette;
  for (const TKindPalette& p : kKindPalettes)
    if (p.Kind == kind) return p.States[hot ? 0 : 1];
  return kBluePalette;
}

struct TSkin {
  TColor Color;
  TColor HotTrack;
  TColor WhenDown;
  bool HasBorder;
  TColor LightShadow;
  TColor BorderFocus;
  TColor Font;
};

// The order carries meaning: entries 0 to 8 have no border and 9 to 17 have one, and
// EnabledChanged picks entry 6 or 16 as the disabled look of each half.
constexpr TSkin kSkins[18] = {
    {0xCA8B41, 0xE19A4A, 0xAD7639, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0xE0B36F, 0xE2B571, 0xBA955D, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x80B887, 0x87C591, 0x699871, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x475BD2, 0x5166EA, 0x3C4EB3, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x51B7FF, 0x2DA8FE, 0x0999FF, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x87E1FF, 0x50D3FE, 0x19C6FE, false, 0x000000, 0xEEC477, 0x2B6890},
    {0xCCCCCC, 0xC1C1C1, 0xAAAAAA, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0xD9D3C8, 0xCEC9C0, 0xC3BEB5, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0xC2B9AB, 0xB7B0A1, 0xABA396, false, 0x000000, 0xEEC477, 0x838383},
    {0xFFFFFF, 0xF9F3EC, 0xF5E8D8, true, 0xCB8D41, 0xCB8D41, 0xCB8D41},
    {0xFFFFFF, 0xFDF7F0, 0xF9F0E2, true, 0xDEB46F, 0xDEB46F, 0xDEB46F},
    {0xFFFFFF, 0xF2F8F3, 0xE6F1E7, true, 0x81B988, 0x81B988, 0x81B988},
    {0xFFFFFF, 0xECEEF9, 0xDADEF6, true, 0x435DCF, 0x435DCF, 0x435DCF},
    {0xFFFFFF, 0xEDF9FF, 0xDCF1FF, true, 0x53B7FF, 0x53B7FF, 0x53B7FF},
    {0xFFFFFF, 0xF3FCFF, 0xE7FAFF, true, 0x8AE0FE, 0x8AE0FE, 0x447AA9},
    {0xFFFFFF, 0xF5F5F5, 0xECECEC, true, 0xF5F5F5, 0xF5F5F5, 0x363636},
    {0xF8F8F8, 0xEDEDED, 0xD8D8D8, true, 0xDBDBDB, 0xDBDBDB, 0x000000},
    {0xF8F8F8, 0xFAF8F7, 0xF4F1ED, true, 0xC7BCA8, 0xC7BCA8, 0x888888},
};

// A bitmap glyph is drawn without its transparent colour.
void MakeBitmapTransparent(TPicture* picture) {
  // Testing the flag first ends the recursion if setting it raises the picture's change event
  // again.
  if (auto* b = dynamic_cast<TBitmap*>(picture->Graphic()); b && !b->Transparent()) b->SetTransparent(true);
}

}  // namespace

TKelSpeedButton::TKelSpeedButton(TComponent* owner)
    : TCustomControl(owner),
      FGlyph(std::make_unique<TBitmap>()),
      FGlyphNew(std::make_unique<TPicture>()),
      FGlyphArrow(std::make_unique<TPicture>()) {
  FControlStyle |= csOpaque;
  SetBoundsFields(0, 0, 60, 32);
  SetHouseFont(Font());
  TCustomControl::SetColor(0xF48542);
  FGlyph->SetTransparent(true);
  FGlyphNew->OnChange = [this](TObject*) {
    MakeBitmapTransparent(FGlyphNew.get());
    RefreshFace();
  };
  FGlyphArrow->OnChange = [this](TObject*) {
    MakeBitmapTransparent(FGlyphArrow.get());
    RefreshFace();
  };
  SetTabStop(true);
}

TKelSpeedButton::~TKelSpeedButton() {
  // The pictures are destroyed after this body, when their handlers must no longer call into the
  // button.
  FGlyphNew->OnChange = nullptr;
  FGlyphArrow->OnChange = nullptr;
}

void TKelSpeedButton::RefreshFace() {
  // A transparent face waits for the next paint message; an opaque one is redrawn at once, but
  // only when it stands on a form.
  if (FTransparent)
    Invalidate();
  else if (GetParentForm(this))
    Repaint();
}

template <class T>
void TKelSpeedButton::SetStoredOnly(T& field, T value, bool repaint) {
  // An equal value returns here and keeps the skin; only a real change takes the button out of it.
  if (field == value) return;
  field = value;
  FSkinIndex = -1;
  if (repaint) RefreshFace();
}

void TKelSpeedButton::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  RefreshFace();
}

void TKelSpeedButton::SetLayout(TKelSpeedButtonLayout layout) {
  FLayout = layout;
  RefreshFace();
}

void TKelSpeedButton::SetStyle(TKelSpeedButtonStyle style) {
  // Outside the designer, a screen without full colour falls back to bsNormal whatever style is
  // asked for.
  FStyle = ScreenIsFullColor() || ComponentState().testFlag(csDesigning) ? style : bsNormal;
  if (FStyle == bsModern) FAlignment = taCenter;
  RefreshFace();
}

void TKelSpeedButton::SetButtonKind(TModalButtonKind kind) {
  FButtonKind = kind;
  RefreshFace();
}

void TKelSpeedButton::SetButtonSize(TKelSpeedButtonSize size) {
  if (size == FButtonSize) return;
  FButtonSize = size;
  switch (size) {
    case bsSmall:
      SetWidth(60);
      break;
    case bsMedium:
      SetWidth(88);
      break;
    case bsLarge:
      SetWidth(144);
      break;
    default:
      break;
  }
  RefreshFace();
}

void TKelSpeedButton::SetBounds(int left, int top, int width, int height) {
  TCustomControl::SetBounds(left, top, width, height);
  // The three widths are those of SetButtonSize, so they keep the named size; a width of 100 turns
  // it into bsCustom.
  if (FButtonSize != bsCustom && width != 60 && width != 88 && width != 144) FButtonSize = bsCustom;
}

void TKelSpeedButton::SetDown(bool down) {
  if (down == FDown) return;
  // This also runs when the button goes up. A neighbour that is already up returns at once from
  // SetDown.
  if (FGroupIndex != 0 && Parent()) {
    // The other buttons of the group on this parent go up first.
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* other = dynamic_cast<TKelSpeedButton*>(Parent()->Controls(i));
      if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetDown(false);
    }
  }
  FDown = down;
  RefreshFace();
}

void TKelSpeedButton::SetGroupIndex(int index) {
  if (index == FGroupIndex) return;
  FGroupIndex = index;
  RefreshFace();
}

void TKelSpeedButton::SetGlyph(const TBitmap* glyph) {
  if (!glyph || glyph->Empty()) {
    FGlyph->Assign(nullptr);
    FNumGlyphs = 0;
  } else {
    FGlyph->Assign(glyph);
    // A strip of square pictures: 64 by 16 gives 4. A later SetNumGlyphs call replaces this count.
    FNumGlyphs = glyph->Height() == 0 ? 0 : glyph->Width() / glyph->Height();
  }
  FGlyph->SetTransparent(true);
  RefreshFace();
}

void TKelSpeedButton::SetNumGlyphs(int count) {
  FNumGlyphs = std::max(0, count);
  RefreshFace();
}

void TKelSpeedButton::SetTransparent(bool on) { SetStoredOnly(FTransparent, on); }
void TKelSpeedButton::SetColorWhenDown(TColor color) { SetStoredOnly(FColorWhenDown, color); }
void TKelSpeedButton::SetHotTrackColor(TColor color) { SetStoredOnly(FHotTrackColor, color); }
void TKelSpeedButton::SetLightColor(TColor color) { SetStoredOnly(FLightColor, color); }
void TKelSpeedButton::SetShadowColor(TColor color) { SetStoredOnly(FShadowColor, color); }
void TKelSpeedButton::SetFlat(bool on) { SetStoredOnly(FFlat, on); }
void TKelSpeedButton::SetHasBorder(bool on) { SetStoredOnly(FHasBorder, on); }
// A button without the focus stores the colour and is not repainted.
void TKelSpeedButton::SetBorderFocusColor(TColor color) { SetStoredOnly(FBorderFocusColor, color, Focused()); }

void TKelSpeedButton::SetDisableFontColor(TColor color) {
  if (color == FDisableFontColor) return;
  FDisableFontColor = color;
  RefreshFace();
}

void TKelSpeedButton::SetBoldFocusBorder(bool on) {
  if (on == FBoldFocusBorder) return;
  FBoldFocusBorder = on;
  RefreshFace();
}

void TKelSpeedButton::SetColorStyle(TModalColorStyle style) {
  const TColorStylePreset* preset = GetColorStylePreset(style);
  if (!preset) return;
  SetColor(preset->Color);
  FLightColor = preset->LightColor;
  FShadowColor = preset->ShadowColor;
  FColorWhenDown = preset->ColorWhenDown;
  FHotTrackColor = preset->HotTrackColor;
  FFlat = preset->Flat;
  SetStyle(preset->Style);
  // The preset is not a skin, so enabling or disabling the button no longer swaps colours.
  FSkinIndex = -1;
  RefreshFace();
}

void TKelSpeedButton::SetSkinIndex(TButtonSkinIndex index) {
  if (index < -1 || index > 17) throw ERangeError(QStringLiteral("Skin index %1 is out of range").arg(index));
  if (index == FSkinIndex) return;
  FSkinIndex = index;
  // -1 only forgets the skin; the colours it set stay.
  if (index >= 0) ApplySkin(index);
}

void TKelSpeedButton::ApplySkin(TButtonSkinIndex index) {
  if (index < 0) return;
  const TSkin& skin = kSkins[index];
  // The setters below may ask for a repaint; Paint returns while this flag is set, so a
  // half-applied skin is not drawn.
  FPaintSuspended = true;
  FStyle = bsNormal;
  TCustomControl::SetColor(skin.Color);
  FColorWhenDown = skin.WhenDown;
  FHotTrackColor = skin.HotTrack;
  FBorderFocusColor = skin.BorderFocus;
  Font()->SetColor(skin.Font);
  FHasBorder = skin.HasBorder;
  FLightColor = skin.LightShadow;
  FShadowColor = skin.LightShadow;
  FBoldFocusBorder = false;
  FPaintSuspended = false;
  if (Parent() && HandleAllocated()) RefreshFace();
}

void TKelSpeedButton::EnabledChanged() {
  if (FSkinIndex >= 0) {
    if (!Enabled()) {
      FRememberedSkin = FSkinIndex;
      // FSkinIndex keeps the chosen skin, since ApplySkin does not touch it: skin 3 is shown as 6
      // while disabled, and FRememberedSkin brings 3 back.
      ApplySkin(FSkinIndex < 9 ? 6 : 16);
    } else {
      ApplySkin(FRememberedSkin);
    }
  }
  RefreshFace();
}

void TKelSpeedButton::Paint() {
  if (!GetParentForm(this) || ComponentState().testFlag(csLoading) || FPaintSuspended) return;
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  // The face is built off screen and copied in one step, so the screen does not flicker.
  TBitmap buffer(w, h, pf24bit);
  TCanvas* canvas = buffer.Canvas();
  // The parent's colour lies under whatever parts DrawKelButton leaves uncovered.
  canvas->Brush()->SetColor(Parent() ? Parent()->Color() : clBtnFace);
  canvas->FillRect(Rect(0, 0, w, h));

  const TPaletteEntry& palette = PaletteFor(FButtonKind, Enabled(), FHot);
  TKelButtonState state;
  state.Caption = Caption();
  state.Font = Font();
  state.TextColor = palette.Text;
  state.FillColor = palette.Fill;
  state.BorderColor = palette.Border;
  state.HaloColor = palette.Halo ? KelStateColors->*palette.Halo : clNone;
  state.Kind = FButtonKind;
  state.Alignment = FAlignment;
  state.Layout = FLayout;
  state.Style = FStyle;
  state.Enabled = Enabled();
  state.Hot = FHot;
  state.Down = FDown;
  state.Transparent = FTransparent;
  // FGlyphNew comes before FGlyph; null means no picture.
  state.Glyph = !FGlyphNew->Empty() ? FGlyphNew->Graphic() : (FGlyph->Empty() ? nullptr : FGlyph.get());
  state.NumGlyphs = FNumGlyphs;
  state.Arrow = FGlyphArrow->Graphic();
  state.HasPopupMenu = PopupMenu() != nullptr;
  DrawKelButton(canvas, w, h, state);
  Canvas()->Draw(0, 0, &buffer);
}

void TKelSpeedButton::MouseEnter() {
  // A disabled button neither turns hot nor passes the event on.
  if (!Enabled()) return;
  FHot = true;
  RefreshFace();
  TCustomControl::MouseEnter();
}

void TKelSpeedButton::MouseLeave() {
  if (!Enabled()) return;
  FHot = false;
  RefreshFace();
  if (OnMouseExit) OnMouseExit(this);
}

void TKelSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  // In a group a press on the button that is down raises it only with FAllowAllUp; otherwise it
  // stays down.
  if (FGroupIndex != 0 && FDown) {
    if (FAllowAllUp) SetDown(false);
  } else {
    SetDown(true);
  }
}

void TKelSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  // Only a button outside a group springs back on release.
  if (FGroupIndex == 0) SetDown(false);
}

void TKelSpeedButton::Click() {
  if (CanFocus()) SetFocus();
  if (TPopupMenu* menu = PopupMenu()) {
    // The menu opens under the button's lower left corner, before the base class's Click.
    const TPoint corner = ClientToScreen({0, Height()});
    menu->SetPopupComponent(this);
    menu->Popup(corner.X, corner.Y);
  }
  TCustomControl::Click();
}

void TKelSpeedButton::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_RETURN || key == VK_SPACE) {
    // Written directly, not through SetDown, so the other buttons of the group stay as they are.
    FDown = true;
    Click();
    RefreshFace();
    // Zero marks the key as handled.
    key = 0;
    return;
  }
  TCustomControl::KeyDown(key, shift);
}

void TKelSpeedButton::KeyUp(uint16_t& key, TShiftState shift) {
  if (key == VK_RETURN || key == VK_SPACE) {
    FDown = false;
    RefreshFace();
    key = 0;
    return;
  }
  TCustomControl::KeyUp(key, shift);
}

void TKelSpeedButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      message.Result = 1;  // Paint covers the whole face
      return;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      RefreshFace();
      return;
    case CM_ENABLEDCHANGED:
      EnabledChanged();
      return;
    case WM_SETFOCUS:
      TCustomControl::Dispatch(message);
      Perform(CM_MOUSEENTER);  // a focused button looks hot
      return;
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(message);
      Perform(CM_MOUSELEAVE);
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<uint16_t>(message.WParam), Caption()) && Enabled() && Visible() && Parent() &&
          Parent()->IsShowing()) {
        // The old state is put back after the click, so a button held down in its group stays
        // down.
        const bool wasDown = FDown;
        FDown = true;
        // Repaint draws at once, so the press is visible before the click handler runs.
        Repaint();
        Click();
        FDown = wasDown;
        Repaint();
        // Tells the sender that the character has been used, so the search for an accelerator ends
        // here.
        message.Result = 1;
      }
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
