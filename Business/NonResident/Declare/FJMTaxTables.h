#pragma once

// The tables of the month's non-resident tax items: the tax-item table of
// every income report, each once, in the order the reports are listed, and
// the back-up table of each.

#include <QList>
#include <QString>

struct TFJMTaxTable {
  QString Table;
  QString BackupTable;
};

// The back-up table of a table: its name with the suffix "BG".
QString BackupTableName(const QString& table);

// The tax-item tables of the income reports.
QList<TFJMTaxTable> FJMTaxItemTables();

// The table of the monthly sums per income item and its back-up.
TFJMTaxTable FJMSummaryTable();
