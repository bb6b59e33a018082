#pragma once

// What the kit's check box and radio button share: their look (a picture
// from a five-frame glyph strip, or a drawn box or circle, and the caption),
// their colours, the hot, pressed and focus states and the input that
// drives them. TKelCheckBox and TKelRadioButton are this over the
// platform's check box and radio button; DrawKelCheckControl is the one
// drawing routine of the twins.

#include "Platform/UI/CheckBox.h"
#include "Platform/UI/Graphic.h"

#include <memory>

enum class THookStyle { HS_Hook, HS_Rectangle };
using enum THookStyle;

// Everything the drawing needs, gathered from the control.
struct TKelCheckLook {
  bool Radio = false;
  bool Checked = false;
  bool Grayed = false;
  bool Focused = false;
  bool Hot = false;
  bool MousePressed = false;
  bool KeyPressed = false;
  bool Enabled = true;                // along the parent chain
  const TPicture* Picture = nullptr;  // null or empty: the drawn box
  int ThumbWidth = 18;
  int IconSpace = 8;
  bool DrawFocusRect = false;
  TAlignment Alignment = taLeftJustify;
  QString Caption;
  const TFont* Font = nullptr;
  TColor DisabledColor = 0x808080;
  TColor MouseInBorderColor = 0x008000;
  TColor MouseInInnerColor = 0xFF00000A;
  TColor MouseOutBorderColor = 0x800000;
  TColor MouseOutInnerColor = 0xFFFFFF;
  TColor CheckedAreaSelectBorderColor = 0xFF00000A;
  TColor CheckedAreaSelectColor = 0xC0C0C0;
  TColor MarkColor = 0x800000;  // the tick, the square or the dot
  THookStyle HookStyle = HS_Hook;
};

// The frame of the glyph strip that the state shows (0 normal, 1 focused, 2 hot, 3 pressed, 4 disabled).
int KelCheckFrame(const TKelCheckLook& look);
// Draws the control's face (not its background) on a canvas of the client's size.
void DrawKelCheckControl(TCanvas* canvas, const TRect& client, const TKelCheckLook& look);

template <class Base>
class TKelCheckControl : public Base {
 public:
  explicit TKelCheckControl(TComponent* owner);
  ~TKelCheckControl() override;

  TPicture* Glyph() const { return FGlyph.get(); }
  void SetGlyph(const TPicture* picture);
  TPicture* CheckedGlyph() const { return FCheckedGlyph.get(); }
  void SetCheckedGlyph(const TPicture* picture);
  int ThumbWidth() const { return FThumbWidth; }
  // 2 or more is kept; 1 or less becomes the system thumb width - 4.
  void SetThumbWidth(int width);
  int IconSpace() const { return FIconSpace; }
  void SetIconSpace(int space) { SetAndRedraw(FIconSpace, space); }
  bool DrawFocusRect() const { return FDrawFocusRect; }
  void SetDrawFocusRect(bool on) { SetAndRedraw(FDrawFocusRect, on); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool on) { SetAndRedraw(FTransparent, on); }
  TColor DisabledColor() const { return FLook.DisabledColor; }
  void SetDisabledColor(TColor c) { SetAndRedraw(FLook.DisabledColor, c); }
  TColor MouseInBorderColor() const { return FLook.MouseInBorderColor; }
  void SetMouseInBorderColor(TColor c) { SetAndRedraw(FLook.MouseInBorderColor, c); }
  TColor MouseInInnerColor() const { return FLook.MouseInInnerColor; }
  void SetMouseInInnerColor(TColor c) { SetAndRedraw(FLook.MouseInInnerColor, c); }
  TColor MouseOutBorderColor() const { return FLook.MouseOutBorderColor; }
  void SetMouseOutBorderColor(TColor c) { SetAndRedraw(FLook.MouseOutBorderColor, c); }
  TColor MouseOutInnerColor() const { return FLook.MouseOutInnerColor; }
  void SetMouseOutInnerColor(TColor c) { SetAndRedraw(FLook.MouseOutInnerColor, c); }
  TColor CheckedAreaSelectBorderColor() const { return FLook.CheckedAreaSelectBorderColor; }
  void SetCheckedAreaSelectBorderColor(TColor c) { SetAndRedraw(FLook.CheckedAreaSelectBorderColor, c); }
  TColor CheckedAreaSelectColor() const { return FLook.CheckedAreaSelectColor; }
  void SetCheckedAreaSelectColor(TColor c) { SetAndRedraw(FLook.CheckedAreaSelectColor, c); }
  const QString& ExtraTag() const { return FExtraTag; }
  void SetExtraTag(const QString& tag) { FExtraTag = tag; }

  // Colours that are stored and read back only.
  TColor FocusBorderColor() const { return FFocusBorderColor; }
  void SetFocusBorderColor(TColor c) { FFocusBorderColor = c; }
  TColor FocusInnerColor() const { return FFocusInnerColor; }
  void SetFocusInnerColor(TColor c) { FFocusInnerColor = c; }
  TColor UnFocusBorderColor() const { return FUnFocusBorderColor; }
  void SetUnFocusBorderColor(TColor c) { FUnFocusBorderColor = c; }
  TColor UnFocusInnerColor() const { return FUnFocusInnerColor; }
  void SetUnFocusInnerColor(TColor c) { FUnFocusInnerColor = c; }

  void SetEnabled(bool enabled) override;

  bool Hot() const { return FHot; }
  bool MousePressed() const { return FMousePressed; }
  bool KeyPressed() const { return FKeyPressed; }
  // What the control draws now.
  TKelCheckLook Look() const;

  // Offered to descendants: the mouse came in, the mouse went out.
  TNotifyEvent OnMouseIn;
  TNotifyEvent OnMouseOut;

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  void Redraw();
  template <class T>
  void SetAndRedraw(T& field, T value) {
    if (field == value) return;
    field = value;
    Redraw();
  }

  // What the twins do apart.
  virtual bool MovesOnEnter() const = 0;
  // Space pressed: a check box toggles, a radio button is checked.
  virtual void SpacePressed() = 0;
  // A message the control ignores while disabled.
  virtual bool IgnoredWhileDisabled(UINT msg) const = 0;
  virtual void CompleteLook(TKelCheckLook& look) const = 0;
  TKelCheckLook FLook;

 private:
  void RebuildBackground();

  std::unique_ptr<TPicture> FGlyph;
  std::unique_ptr<TPicture> FCheckedGlyph;
  int FThumbWidth = 18;
  int FIconSpace = 8;
  bool FDrawFocusRect = false;
  bool FTransparent = false;
  QString FExtraTag;
  TColor FFocusBorderColor = 0xFF00000A;
  TColor FFocusInnerColor = 0x800000;
  TColor FUnFocusBorderColor = 0x800000;
  TColor FUnFocusInnerColor = 0xFF00000A;
  bool FHot = false;
  bool FMousePressed = false;
  bool FKeyPressed = false;
  std::unique_ptr<TBitmap> FBackground;
};

// The side of the box when none is set: the system thumb width - 4, at least 18.
int DefaultThumbWidth();
