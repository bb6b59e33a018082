#pragma once

// The name the tax-item manager's traces and messages carry. What every
// business part asks of the current agent and months is in
// Common/Framework/BusinessContext.h.

#include <QString>

// "TKel_FJM_TaxItemManager.<name>", the name of an operation in traces and messages.
QString ManagerMethod(const char* name);
