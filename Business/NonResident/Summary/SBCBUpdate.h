#pragma once

// The rewrite of one summary row from a tax table, shared by the tax-item
// managers: after a save a manager calls it inside its own transaction.

#include "MonthTotals.h"

#include "Common/Framework/ErrorInfo.h"

#include <QString>

#include <cstdint>

// Sums the rows of tableName that belong to the agent kjywrid, the income
// month sdyf and the income items of sdxmCondition (the text that follows
// "SDXM" in the filter: " = '0101'" or " in ('0401','0402')", built with the
// framework's quoting), counts them and their distinct NSRID, and saves the
// totals in the summary row (kjywrid, sdyf, sdxm) through the summary
// manager with "SAVETYPE=INSERT": inserted the first time, updated in place
// after that. sdxm is the manager's own code, under which a kind that covers
// several codes keeps their common total. The row's KJYF is the withholding
// month of the income month.
//
// totals, when given, are the rows' sums the caller already read (of the
// same rows): then only the distinct persons are counted here, and written
// into its SBRS.
//
// 0, or -1 with error 1 (and the summary manager's reasons) added to
// errorInfo and the statement in the log. Raises nothing.
int32_t UpdateSBCBRow(const QString& tableName, const QString& sdxmCondition, int32_t kjywrid, const QString& sdyf,
                      const QString& sdxm, IErrorInfo* errorInfo, TMonthTotals* totals = nullptr);

// The withholding month "yyyyMM" of an income month: the host's current
// withholding month when sdyf is its current income month, else the month
// after sdyf (tax on a month's income is withheld and declared in the next
// month). An income month that is not "yyyyMM" stays as it is. Raises what
// the host's global access raises.
QString WithholdingMonthOf(const QString& sdyf);
