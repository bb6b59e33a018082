#pragma once

// What every part of the tax-item manager asks of its surroundings: the
// name its traces carry, and the current agent and months.

#include <QString>

#include <cstdint>

// "TKel_FJM_TaxItemManager.<name>", the name of an operation in traces and messages.
QString ManagerMethod(const char* name);

// The current withholding agent's KJYWRID; 0 without one.
int32_t CurrentAgentId();
// The current income and withholding months, "yyyyMM".
QString CurrentIncomeMonth();
QString CurrentWithholdingMonth();
