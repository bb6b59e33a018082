#include "FJMTaxTables.h"

QString BackupTableName(const QString& table) { return table + QStringLiteral("BG"); }

QList<TFJMTaxTable> FJMTaxItemTables() {
  // The labour kinds and the annual bonus keep their items in the first
  // table, the property and incidental kinds in the second.
  QList<TFJMTaxTable> tables;
  for (const QString& table : {QStringLiteral("Kel_FJM_LDSDB"), QStringLiteral("Kel_FJM_FLDSDB")})
    tables.append({table, BackupTableName(table)});
  return tables;
}

TFJMTaxTable FJMSummaryTable() {
  const QString table = QStringLiteral("Kel_FJM_SBCB");
  return {table, BackupTableName(table)};
}
