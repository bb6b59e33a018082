#pragma once

// The push button of every dialog and view: custom drawn in the house
// style by its kind, with hover and pressed states, toggling in groups, a
// glyph beside the caption, a pop-up menu, Enter, Space and its accelerator.
// The colour properties (styles, skins, light and shadow) are kept and read
// back but do not change the drawing.

#include "KelButtons.h"

#include "Platform/UI/Menus.h"
#include "Platform/UI/WinControl.h"

using TButtonSkinIndex = int;  // -1 (no skin) to 17

class TKelSpeedButton : public TCustomControl {
 public:
  explicit TKelSpeedButton(TComponent* owner);
  ~TKelSpeedButton() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  TKelSpeedButtonLayout Layout() const { return FLayout; }
  void SetLayout(TKelSpeedButtonLayout layout);
  TKelSpeedButtonStyle Style() const { return FStyle; }
  void SetStyle(TKelSpeedButtonStyle style);
  TModalButtonKind ButtonKind() const { return FButtonKind; }
  void SetButtonKind(TModalButtonKind kind);
  TKelSpeedButtonSize ButtonSize() const { return FButtonSize; }
  void SetButtonSize(TKelSpeedButtonSize size);
  bool Down() const { return FDown; }
  void SetDown(bool down);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int index);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool on) { FAllowAllUp = on; }
  TBitmap* Glyph() const { return FGlyph.get(); }
  // Copies the bitmap; its width divided by its height gives NumGlyphs.
  void SetGlyph(const TBitmap* glyph);
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int count);
  TPicture* GlyphNew() const { return FGlyphNew.get(); }
  void SetGlyphNew(const TPicture* picture) { FGlyphNew->Assign(picture); }
  TPicture* GlyphArrow() const { return FGlyphArrow.get(); }
  void SetGlyphArrow(const TPicture* picture) { FGlyphArrow->Assign(picture); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool on);
  const QString& ExtraTag() const { return FExtraTag; }
  void SetExtraTag(const QString& tag) { FExtraTag = tag; }

  // Colour properties that are stored and read back only.
  TColor ColorWhenDown() const { return FColorWhenDown; }
  void SetColorWhenDown(TColor color);
  TColor HotTrackColor() const { return FHotTrackColor; }
  void SetHotTrackColor(TColor color);
  TColor LightColor() const { return FLightColor; }
  void SetLightColor(TColor color);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor color);
  TColor DisableFontColor() const { return FDisableFontColor; }
  void SetDisableFontColor(TColor color);
  TColor BorderFocusColor() const { return FBorderFocusColor; }
  void SetBorderFocusColor(TColor color);
  bool Flat() const { return FFlat; }
  void SetFlat(bool on);
  bool HasBorder() const { return FHasBorder; }
  void SetHasBorder(bool on);
  bool BoldFocusBorder() const { return FBoldFocusBorder; }
  void SetBoldFocusBorder(bool on);
  // Applies a preset; the value itself is not kept, so this always reads lcsCustom.
  TModalColorStyle ColorStyle() const { return lcsCustom; }
  void SetColorStyle(TModalColorStyle style);
  TButtonSkinIndex SkinIndex() const { return FSkinIndex; }
  void SetSkinIndex(TButtonSkinIndex index);

  // The mouse is over the button, or it has the focus.
  bool Hot() const { return FHot; }
  void Click() override;
  void SetBounds(int left, int top, int width, int height) override;

  TNotifyEvent OnMouseExit;

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  // Repaints now, or later when transparent.
  void RefreshFace();

 private:
  void ApplySkin(TButtonSkinIndex index);
  void EnabledChanged();
  // Stores a stored-only property: a change drops the skin and repaints.
  template <class T>
  void SetStoredOnly(T& field, T value, bool repaint = true);

  TAlignment FAlignment = taCenter;
  TKelSpeedButtonLayout FLayout = blGlyphLeft;
  TKelSpeedButtonStyle FStyle = bsModern;
  TModalButtonKind FButtonKind = mbkNormal;
  TKelSpeedButtonSize FButtonSize = bsCustom;
  bool FDown = false;
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 0;
  std::unique_ptr<TPicture> FGlyphNew;
  std::unique_ptr<TPicture> FGlyphArrow;
  bool FTransparent = false;
  QString FExtraTag;
  TColor FColorWhenDown = 0xDB7435;
  TColor FHotTrackColor = 0xF48542;
  TColor FLightColor = 0xFFFFFF;
  TColor FShadowColor = 0xBC8263;
  TColor FDisableFontColor = 0x878787;
  TColor FBorderFocusColor = 0xEEC477;
  bool FFlat = false;
  bool FHasBorder = true;
  bool FBoldFocusBorder = false;
  TButtonSkinIndex FSkinIndex = -1;
  TButtonSkinIndex FRememberedSkin = -1;
  bool FHot = false;
  bool FPaintSuspended = false;
};
