#include "FaultCountdown.h"

#include <signal.h>
#include <unistd.h>

namespace {

int32_t gFailAt = 0;   // the step that fails; 0 when disarmed
int32_t gCounted = 0;  // steps counted since armed
int32_t gKillAt = 0;   // the step the process ends at; 0 when disarmed
int32_t gKillCounted = 0;

}  // namespace

void ArmFaultCountdown(int32_t step) {
  gFailAt = step > 0 ? step : 0;
  gCounted = 0;
}

int32_t FaultStepsCounted() { return gCounted; }

void ArmKillCountdown(int32_t step) {
  gKillAt = step > 0 ? step : 0;
  gKillCounted = 0;
}

bool FaultDue() {
  if (gKillAt > 0 && ++gKillCounted >= gKillAt) ::kill(::getpid(), SIGKILL);
  if (gFailAt == 0) return false;
  if (++gCounted < gFailAt) return false;
  gFailAt = 0;
  return true;
}
