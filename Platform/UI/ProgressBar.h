/*
 * Holds a progress value whose setters and steps all end in SetRange or SetPosition, which keep
 * Min <= Position <= Max.
 */
#pragma once

// A progress bar with a range, a position and steps.

#include "WinControl.h"

class PLATFORM_API TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* owner);

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  void SetRange(int min, int max);
  // A minimum above the maximum pulls the maximum up: 150 on a range of 0 to 100 gives 150 to 150.
  void SetMin(int min) { SetRange(min, FMax); }
  void SetMax(int max) { SetRange(FMin, max); }
  int Position() const { return FPosition; }
  void SetPosition(int position);
  int Step() const { return FStep; }
  void SetStep(int step) { FStep = step; }
  // Stops at the ends without wrapping: 95 plus a step of 10 gives 100.
  void StepIt() { SetPosition(FPosition + FStep); }
  void StepBy(int delta) { SetPosition(FPosition + delta); }

 protected:
  QWidget* CreateWindowWidget(const TCreateParams& params, QWidget* parentWidget) override;
  void CreateWindowDone() override;

 private:
  void ApplyToWidget();
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FStep = 10;
};
