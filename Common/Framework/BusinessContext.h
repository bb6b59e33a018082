#pragma once

// What business code asks of the host's current state: the withholding
// agent it works for and the months it works in.

#include <QString>

#include <cstdint>

// The current withholding agent's KJYWRID; 0 without one.
int32_t CurrentAgentId();
// The current income and withholding months, "yyyyMM".
QString CurrentIncomeMonth();
QString CurrentWithholdingMonth();
