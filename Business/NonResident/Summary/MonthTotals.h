#pragma once

// The month's totals of a tax table, read in one pass grouped by income item,
// so that a save's follow-up (the summary row and the declaration's totals)
// scans the saved table's rows once.

#include "Platform/Currency.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

struct TMonthTotals {
  int32_t SBRC = 0;
  // The distinct persons, when counted (-1 while not); not added by +=.
  int32_t SBRS = -1;
  Currency SRE, MSSD, YNSE, YINGKJSE, YKJSE, YBTSE;

  TMonthTotals& operator+=(const TMonthTotals& other);
};

// The totals of one table already read by the caller, which the
// declaration's summing takes instead of reading that table again.
// Its SBRS, when counted, are the table's distinct persons of the month.
struct TKnownTableTotals {
  QString Table;
  TMonthTotals Totals;
};

// The rows of tableName of the agent and income month "yyyyMM", summed per
// income item code. Raises Exception, with the statement and the database's
// reason, when the query fails.
QHash<QString, TMonthTotals> ReadMonthTotalsByCode(const QString& tableName, int32_t kjywrid, const QString& sdyf);

// The sum of the entries of codes (all entries when codes is empty).
TMonthTotals SumOfCodes(const QHash<QString, TMonthTotals>& byCode, const QStringList& codes = {});
