#pragma once

// A picture on a form, without a window of its own.

#include "Graphic.h"
#include "WinControl.h"

class PLATFORM_API TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TPicture* picture) { FPicture->Assign(picture); }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool on);
  bool Center() const { return FCenter; }
  void SetCenter(bool on);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool on);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool on);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool on);

 protected:
  void Paint() override;
  // Where the picture is drawn inside the control.
  TRect DestRect() const;

 private:
  void PictureChanged();

  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FProportional = false;
  bool FTransparent = false;
  bool FAutoSize = false;
};
