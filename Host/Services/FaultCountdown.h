#pragma once

// A countdown for tests of atomic operations: once armed with N, the Nth
// write statement or commit of the database service from then on fails as if
// the database had refused it, and the countdown disarms itself. Nothing arms
// it in a normal run; tests reach it through the service library's export
// BrevikHostServicesFaultCountdown.

#include <cstdint>

// Arms the countdown (0 disarms it) and forgets the steps counted so far.
void ArmFaultCountdown(int32_t step);
// The steps counted since it was last armed.
int32_t FaultStepsCounted();
// Arms the process's end instead (0 disarms it): the Nth write statement or
// commit from then on kills the process before it runs, as a power cut or a
// killed program would. Tests reach it through BrevikHostServicesKillCountdown.
void ArmKillCountdown(int32_t step);
// Counts one step; true when this one is to fail.
bool FaultDue();

// The text of an injected failure.
inline constexpr const char16_t* kInjectedFaultText = u"测试注入的数据库故障。";
