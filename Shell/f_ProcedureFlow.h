#pragma once

// The row of numbered steps at the top of the registration wizard: a ring
// per step with its number and name, joined by bars, the current step in
// orange and the two bars that touch it highlighted. Painted anti-aliased
// on a device context, the row centred in the drawing area.

#include "Platform/InterfacedObject.h"
#include "Platform/IntfPtr.h"
#include "Platform/UI/Colors.h"
#include "Platform/UI/DeviceContext.h"

#include <QStringList>

class IProcedureFlow : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{B07EB1AB-754D-4F53-A21B-CA196B88CB12}")
  virtual int32_t GetMargin() = 0;
  virtual int32_t GetConnectorLength() = 0;
  virtual int32_t GetOuterRadius() = 0;
  virtual int32_t GetInnerRadius() = 0;
  virtual TAlphaColor GetBarHighlightColor() = 0;
  virtual TAlphaColor GetBarColor() = 0;
  virtual TAlphaColor GetCurrentStepColor() = 0;
  virtual TAlphaColor GetStepColor() = 0;
  // Paints the row on the context with the step (from 1; 0 counts as 1, a
  // number past the last as the last) current, centred in width x height.
  virtual void LocateFlow(HDC dc, int32_t step, int32_t width, int32_t height) = 0;
};

class TProcedureFlow final : public TInterfaced<TInterfacedObject, IProcedureFlow> {
 public:
  // The names may be fewer than the steps: later steps go unnamed.
  TProcedureFlow(uint8_t stepCount, const QStringList& names);

  int32_t GetMargin() override { return kMargin; }
  int32_t GetConnectorLength() override { return kConnector; }
  int32_t GetOuterRadius() override { return kOuterRadius; }
  int32_t GetInnerRadius() override { return kInnerRadius; }
  TAlphaColor GetBarHighlightColor() override;
  TAlphaColor GetBarColor() override;
  TAlphaColor GetCurrentStepColor() override;
  TAlphaColor GetStepColor() override;
  void LocateFlow(HDC dc, int32_t step, int32_t width, int32_t height) override;

  static constexpr int32_t kMargin = 50;
  static constexpr int32_t kConnector = 100;
  static constexpr int32_t kBarThickness = 6;
  static constexpr int32_t kOuterRadius = 30;
  static constexpr int32_t kInnerRadius = 25;
  // The top of the bars; their centre line runs through the rings' centres.
  static constexpr int32_t kTop = kOuterRadius + 10;

 private:
  uint8_t FStepCount;
  QStringList FNames;
};
