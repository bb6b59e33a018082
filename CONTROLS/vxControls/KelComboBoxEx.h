#pragma once

// The extended combo box: the kit's combo box (items with codes, wide-item
// tool-tip, self-widening list, Enter-to-next) with a frame of its own in
// place of the house frame: border lines on chosen sides that can fade
// outwards, a drawn button with a filled triangle, colours by state (idle,
// hot, focused or open, disabled), colours of the selected item, and the
// placement of the editable text. It has no error balloon.

#include "KelCustomComboBox.h"
#include "KelSideLines.h"

#include "Platform/UI/Graphic.h"

// What the box's frame is drawn from: gathered by Paint, drawn by DrawKelComboBoxExFrame.
struct TKelComboBoxExLook {
  int Width = 0;
  int Height = 0;
  TColor Color = clWhite;
  TColor OutBack = 0;
  TColor Border = 0;
  TColor Button = 0;
  TSideLines Sides = AllSideLines;
  int Lines = 1;  // SideWidth, one more while focused with SideFocus
  int SideWidth = 1;
  int LightStep = 0;
  int BlendStep = 0;
  TColor BlendColor = clWhite;
  bool HasButton = true;
  bool RightToLeft = false;
  bool TransparentButton = false;
  bool DrawButtonBorder = true;
};

// The rectangle left inside the border lines, the button drawn in it.
struct TKelComboBoxExParts {
  TRect Inner;
  TRect Button;  // empty without a button
};

TKelComboBoxExParts KelComboBoxExParts(const TKelComboBoxExLook& look);
void DrawKelComboBoxExFrame(TCanvas* canvas, const TKelComboBoxExLook& look);

class TKelComboBoxEx : public TKelCustomComboBox {
 public:
  explicit TKelComboBoxEx(TComponent* owner);
  ~TKelComboBoxEx() override;

  TSideLines SideLines() const { return FSideLines; }
  void SetSideLines(TSideLines sides) { Store(FSideLines, sides); }
  int SideWidth() const { return FSideWidth; }
  void SetSideWidth(int width) { Store(FSideWidth, width); }
  // One more line while focused.
  bool SideFocus() const { return FSideFocus; }
  void SetSideFocus(bool on) { Store(FSideFocus, on); }
  // The luminance step from one line to the next outer one.
  int SideLightStep() const { return FSideLightStep; }
  void SetSideLightStep(int step) { Store(FSideLightStep, step); }
  // The opacity step (of 255) from one line to the next outer one.
  int SideBlendStep() const { return FSideBlendStep; }
  void SetSideBlendStep(int step) { Store(FSideBlendStep, step); }
  TColor SideBlendColor() const { return FSideBlendColor; }
  void SetSideBlendColor(TColor color) { Store(FSideBlendColor, color); }
  int TextLeftSpace() const { return FTextLeftSpace; }
  void SetTextLeftSpace(int space) { StorePlacement(FTextLeftSpace, space); }
  int TextRightSpace() const { return FTextRightSpace; }
  void SetTextRightSpace(int space) { StorePlacement(FTextRightSpace, space); }
  int TextTopOffset() const { return FTextTopOffset; }
  void SetTextTopOffset(int offset) { StorePlacement(FTextTopOffset, offset); }
  // The height the editable text is centred in (the property "Height" of the form definitions).
  int TextAreaHeight() const { return FTextAreaHeight; }
  void SetTextAreaHeight(int height) { StorePlacement(FTextAreaHeight, height); }
  TColor FocusBorderColor() const { return FFocusBorderColor; }
  void SetFocusBorderColor(TColor color) { Store(FFocusBorderColor, color); }
  TColor FocusButtonColor() const { return FFocusButtonColor; }
  void SetFocusButtonColor(TColor color) { Store(FFocusButtonColor, color); }
  TColor DisableBackGroundColor() const { return FDisableBackGroundColor; }
  // While disabled it also becomes the current Color.
  void SetDisableBackGroundColor(TColor color);
  bool TransparentButton() const { return FTransparentButton; }
  void SetTransparentButton(bool on) { Store(FTransparentButton, on); }
  bool DrawButtonBorder() const { return FDrawButtonBorder; }
  void SetDrawButtonBorder(bool on) { Store(FDrawButtonBorder, on); }
  TColor SelectItemTextColor() const { return FSelectItemTextColor; }
  void SetSelectItemTextColor(TColor color) { Store(FSelectItemTextColor, color); }
  TColor SelectItemBackColor() const { return FSelectItemBackColor; }
  void SetSelectItemBackColor(TColor color) { Store(FSelectItemBackColor, color); }
  void SetEnabled(bool enabled) override;

  // The window rectangle less SideWidth on every side in SideLines.
  TRect ClientArea() const;
  // Where the editable text's window lies.
  TRect TextRect() const;
  // The last painted picture of the whole box (empty before the first paint).
  const TBitmap* PaintedBitmap() const { return FPainted ? FBitmap.get() : nullptr; }
  TKelComboBoxExLook Look() const;

 protected:
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& message) override;

 private:
  template <class T>
  void Store(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Invalidate();
  }
  void StorePlacement(int& field, int value);
  void PlaceText();
  void PaintFrame(TCanvas* canvas);
  void EraseBackground(TMessage& message);

  TSideLines FSideLines = AllSideLines;
  int FSideWidth = 1;
  bool FSideFocus = false;
  int FSideLightStep = 0;
  int FSideBlendStep = 0;
  TColor FSideBlendColor = clWhite;
  int FTextLeftSpace = 4;
  int FTextRightSpace = 20;
  int FTextTopOffset = 0;
  int FTextAreaHeight = 20;
  TColor FFocusBorderColor = 0x800000;
  TColor FFocusButtonColor = 0xDEBCBC;
  TColor FDisableBackGroundColor = clWindow;
  bool FTransparentButton = false;
  bool FDrawButtonBorder = true;
  TColor FSelectItemTextColor = clWhite;
  TColor FSelectItemBackColor = clHighlight;
  // The colour Color has while the box is enabled.
  TColor FEnabledColor = clWindow;
  std::unique_ptr<TBitmap> FBitmap;
  bool FPainted = false;
};
