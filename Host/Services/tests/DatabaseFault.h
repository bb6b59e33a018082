#pragma once

// The database service's fault countdown in the host services the factory
// loaded (Host/Services/FaultCountdown.h), for tests of atomic operations:
// the step-th write statement or commit from now on fails; 0 disarms it.

#include <cstdint>

void ArmDatabaseFault(int32_t step);
// The steps counted since the countdown was last armed.
int32_t DatabaseFaultSteps();
// The process ends at the step-th write statement or commit from now on.
void ArmDatabaseKill(int32_t step);
