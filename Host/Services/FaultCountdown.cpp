#include "FaultCountdown.h"

namespace {

int32_t gFailAt = 0;   // the step that fails; 0 when disarmed
int32_t gCounted = 0;  // steps counted since armed

}  // namespace

void ArmFaultCountdown(int32_t step) {
  gFailAt = step > 0 ? step : 0;
  gCounted = 0;
}

int32_t FaultStepsCounted() { return gCounted; }

bool FaultDue() {
  if (gFailAt == 0) return false;
  if (++gCounted < gFailAt) return false;
  gFailAt = 0;
  return true;
}
