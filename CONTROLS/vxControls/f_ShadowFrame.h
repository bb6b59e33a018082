#pragma once

// The soft drop shadow of a borderless dialog: a top-level, click-through,
// layered window 16 pixels larger than the dialog on every side that sits
// directly behind it. It follows the dialog by taking over the dialog's
// window procedure, renders itself again when the dialog's size changes,
// copies the dialog's look into its interior 200 ms after the last change,
// and hides while the dialog is minimised, maximised, hidden or gone.

#include "Platform/UI/Form.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Regions.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/WinControl.h"
#include "Platform/UI/WinUser.h"

#include <memory>

class TFormShadow : public TWinControl {
 public:
  explicit TFormShadow(TComponent* owner);
  ~TFormShadow() override;

  bool Active() const { return FActive; }
  TCustomForm* Form() const { return FForm; }
  int Offset() const { return FOffset; }
  TColor ShadowColor() const { return FShadowColor; }
  int BlurPasses() const { return FBlurPasses; }
  // The shadow tracks a live dialog window.
  bool Following() const { return FFollowing; }

  // Starts the shadow (20 ms later, through the activation timer) or stops and hides it.
  virtual void SetActive(bool value);
  // Attaches to a dialog (hooking its window procedure) or, with null, detaches.
  virtual void SetForm(TCustomForm* form);
  virtual void SetOffset(int offset);
  // Used by the next template and region render; the image is pushed again.
  virtual void SetShadowColor(TColor color);
  virtual void SetBlurPasses(int passes);

 protected:
  // The window procedure installed on the dialog; the dialog's own is the saved one.
  virtual void FormWndProc(TMessage& message);
  virtual void FormSizeMessage(TMessage& message);
  // Paints the dialog's client area into the bitmap, at its place in the window plus (16, 16).
  virtual void PaintFormInto(TBitmap* bitmap);
  // Blurs the colour channels in place, pass k averaging the four diagonal neighbours k away.
  virtual void Blur(TBitmap* bitmap, int passes);
  virtual void RenderRect(int width, int height);
  virtual void RenderRegion(int width, int height);
  // Makes the dialog send its position messages again.
  virtual void NudgeForm(UINT extraFlags);
  virtual void ActivationTimer();
  virtual void SnapshotTimer();
  virtual void CopyFormImage();
  virtual void StartSnapshotTimer();

  void CreateParams(TCreateParams& params) override;
  void Notification(TComponent* component, TOperation operation) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void Dispatch(TMessage& message) override;
  void ApplyWindowPos(const WINDOWPOS& pos) override;
  bool WidgetVisible() const override { return FShown; }

 private:
  enum class TTimerRole { trActivation, trSnapshot, trWatch };

  void ShowShadow(bool show);
  void Push();
  void WatchTimer();
  void TimerFired();
  void StartTimer(TTimerRole role, unsigned interval);
  void FormChanging(const WINDOWPOS& pos);
  void FormChanged(const WINDOWPOS& pos);
  bool FormShowing() const;
  bool UsesTransparentColor() const;
  void BuildTemplate();
  // Steps 2 to 4 of a render: false when there is nothing to render.
  bool PrepareRender(int width, int height, bool regionMode);
  void PlaceShadow(int x, int y, UINT flags);

  TCustomForm* FForm = nullptr;
  UINT FPendingFlags = SWP_SHOWWINDOW;
  bool FActive = false;
  bool FRequestedActive = false;
  std::unique_ptr<TTimer> FTimer;
  TTimerRole FTimerRole = TTimerRole::trActivation;
  int FOffset = 0;
  TColor FShadowColor = clBlack;
  TWndMethod FSavedWndProc;
  TColor FSavedTransparentColor = clBlack;
  HRGN FRegion = 0;
  std::unique_ptr<TBitmap> FImage;
  std::unique_ptr<TBitmap> FTemplate;
  uint8_t FBlendAlpha = 255;
  bool FDirty = true;
  std::unique_ptr<TBitmap> FSnapshot;
  int FLastWidth = 0;
  int FLastHeight = 0;
  bool FFollowing = false;
  HWND FFormWindow = 0;
  bool FRegionMode = false;
  int FBlurPasses = 2;
  bool FShown = false;
};
