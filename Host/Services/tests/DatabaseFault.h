#pragma once

// The database service's fault countdown in the host services the factory
// loaded (Host/Services/FaultCountdown.h), for tests of atomic operations:
// the step-th write statement or commit from now on fails; 0 disarms it.

#include <QString>

#include <cstdint>

void ArmDatabaseFault(int32_t step);
// The steps counted since the countdown was last armed.
int32_t DatabaseFaultSteps();
// The process ends at the step-th write statement or commit from now on.
void ArmDatabaseKill(int32_t step);

// Every table's rows of the current database, sorted, one line a row: what
// "as before" compares after a failed step.
QString DatabaseRows();
// The lines of one such text that the other lacks, "-" before and "+" after.
QString RowChanges(const QString& before, const QString& after);
