#pragma once

// Picture controls drawn from PNG images with alpha, without windows of
// their own: the image button with one picture per mouse state, the
// captioned button that can be grouped (one pressed button per group), and
// the state picture that shows one of three pictures chosen by the program.

#include "PngPictureDrawing.h"

#include "Platform/UI/Menus.h"
#include "Platform/UI/WinControl.h"

#include <memory>

// The pictures of a button; pcNone stands for no current picture.
enum class TPngPictureKind { pcNone, pcImg, pcOver, pcDown, pcUp, pcDisabled };
using enum TPngPictureKind;

// What the mouse and the enabled state do to a button's picture.
enum class TPngButtonEvent { peEnter, peLeave, peLeftDown, peLeftUp, peEnabled, peDisabled, peCount };
using enum TPngButtonEvent;

// What the picture controls share: the icon on top, the stretch with fixed
// bands, tiling, growing to the picture, the focus control, repainting for
// a pop-up menu, double buffering of the parent, and clicks only while enabled.
class TPNGPictureControl : public TGraphicControl {
 public:
  explicit TPNGPictureControl(TComponent* owner);
  ~TPNGPictureControl() override;

  TPicture* Icon() const { return FIcon.get(); }
  void SetIcon(const TPicture* picture) { FIcon->Assign(picture); }
  int IconOffsetX() const { return FIconOffsetX; }
  void SetIconOffsetX(int offset);
  int IconOffsetY() const { return FIconOffsetY; }
  void SetIconOffsetY(int offset);
  // Negative values become 0.
  int FixedHeight() const { return FFixedHeight; }
  void SetFixedHeight(int height);
  int FixedWidth() const { return FFixedWidth; }
  void SetFixedWidth(int width);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool on);
  bool Tile() const { return FTile; }
  void SetTile(bool on);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool on) { FAutoSize = on; }
  // Cleared when that control is destroyed.
  TControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TControl* control);
  void SetPopupMenu(TPopupMenu* menu) override;
  // A parent of a picture control is double-buffered.
  void SetParent(TWinControl* parent) override;
  void Click() override;
  void DblClick() override;

  TNotifyEvent OnPictureChange;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // The painting state of a picture with this control's settings (no pop-up arrow).
  TPngPaintState PaintStateOf(const TPNGObject* picture) const;
  // Draws the state; a paint while painting is ignored.
  void PaintPicture(const TPngPaintState& state);

 private:
  std::unique_ptr<TPicture> FIcon;
  int FIconOffsetX = 0;
  int FIconOffsetY = 0;
  int FFixedHeight = 0;
  int FFixedWidth = 0;
  bool FStretch = false;
  bool FTile = false;
  bool FAutoSize = true;
  TControl* FFocusControl = nullptr;
  bool FPainting = false;
};

class TPNGImageButton : public TPNGPictureControl {
 public:
  explicit TPNGImageButton(TComponent* owner);
  ~TPNGImageButton() override;

  TPNGObject* PngImg() const { return Picture(pcImg); }
  void SetPngImg(const TPNGObject* png) { SetPicture(pcImg, png); }
  TPNGObject* PngOver() const { return Picture(pcOver); }
  void SetPngOver(const TPNGObject* png) { SetPicture(pcOver, png); }
  TPNGObject* PngDown() const { return Picture(pcDown); }
  void SetPngDown(const TPNGObject* png) { SetPicture(pcDown, png); }
  TPNGObject* PngUp() const { return Picture(pcUp); }
  void SetPngUp(const TPNGObject* png) { SetPicture(pcUp, png); }
  TPNGObject* PngDisabled() const { return Picture(pcDisabled); }
  void SetPngDisabled(const TPNGObject* png) { SetPicture(pcDisabled, png); }
  TPicture* PopupArrow() const { return FPopupArrow.get(); }
  void SetPopupArrow(const TPicture* picture) { FPopupArrow->Assign(picture); }
  int PopupArrowOffsetX() const { return FPopupArrowOffsetX; }
  void SetPopupArrowOffsetX(int offset);
  int PopupArrowOffsetY() const { return FPopupArrowOffsetY; }
  void SetPopupArrowOffsetY(int offset);

  // The picture shown now (pcNone before the first paint).
  TPngPictureKind CurrentPicture() const { return FCurrent; }
  TPNGObject* Picture(TPngPictureKind kind) const;

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  // The picture change the event brings (the state table); true when the picture changed.
  bool ApplyEvent(TPngButtonEvent event);
  // Shows the picture when it is loaded and not shown already.
  bool ShowPictureIfLoaded(TPngPictureKind kind);
  void ShowNormalPicture() { ShowPictureIfLoaded(pcImg); }
  void MakeDisabledPng();
  // The painting state of the picture part; the Ex button adds its caption.
  TPngPaintState PaintState();

 private:
  void SetPicture(TPngPictureKind kind, const TPNGObject* png);
  void PictureChanged(TPngPictureKind kind);
  bool PictureLoaded(TPngPictureKind kind) const;

  std::unique_ptr<TPNGObject> FPictures[6];
  std::unique_ptr<TPicture> FPopupArrow;
  int FPopupArrowOffsetX = 0;
  int FPopupArrowOffsetY = 0;
  TPngPictureKind FCurrent = pcNone;
};

class TPNGImageButtonEx : public TPNGImageButton {
 public:
  explicit TPNGImageButtonEx(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  int CaptionOffsetX() const { return FCaptionOffsetX; }
  void SetCaptionOffsetX(int offset);
  int CaptionOffsetY() const { return FCaptionOffsetY; }
  void SetCaptionOffsetY(int offset);
  // Stored and repainting; it does not change the drawing.
  int FontSpace() const { return FFontSpace; }
  void SetFontSpace(int space);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int index) { FGroupIndex = index; }
  bool Down() const { return FDown; }
  // Does not change the picture; pressing it raises the others of its group.
  void SetDown(bool down);

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  void ReleaseGroup();

  TAlignment FAlignment = taCenter;
  int FCaptionOffsetX = 0;
  int FCaptionOffsetY = 0;
  int FFontSpace = 0;
  int FGroupIndex = 0;
  bool FDown = false;
};

// The pictures of a state control.
enum class TPngStateKind { psState1, psState2, psState3, psStateDisabled };
using enum TPngStateKind;

class TPNGImageState : public TPNGPictureControl {
 public:
  explicit TPNGImageState(TComponent* owner);
  ~TPNGImageState() override;

  TPNGObject* PngState(TPngStateKind kind) const { return FPictures[static_cast<int>(kind)].get(); }
  void SetPngState(TPngStateKind kind, const TPNGObject* png);
  TPNGObject* PngState1() const { return PngState(psState1); }
  TPNGObject* PngState2() const { return PngState(psState2); }
  TPNGObject* PngState3() const { return PngState(psState3); }
  TPNGObject* StateDisabled() const { return PngState(psStateDisabled); }
  int StateIndex() const { return FStateIndex; }
  // 2 and 3 pick their pictures, any other value the first; a missing picture changes nothing.
  void SetStateIndex(int index);
  // The state picture shown now; null before the first paint or when missing.
  const TPNGObject* CurrentPicture() const { return FCurrent; }

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;

 private:
  void PictureChanged(TPngStateKind kind);

  std::unique_ptr<TPNGObject> FPictures[4];
  int FStateIndex = 1;
  const TPNGObject* FCurrent = nullptr;
};
