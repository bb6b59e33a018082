#pragma once

// The classified-income category manager of this host (ClassifiedIncomeCategory.cpp).

// Enters the manager's class into the host's class table.
void RegisterClassifiedIncomeClasses();
