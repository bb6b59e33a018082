/*
 * Chooses the key column by database kind first, so on SQLite the table's columns are never looked
 * up.
 */
#include "KeyColumnName.h"

#include "GlobalVarsGetters.h"

QString GetKeyColumnName(const QString& table) {
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  if (db->GetDBKind().compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0) return QStringLiteral("ROWID");
  if (db->FieldExists(table, QStringLiteral("ID"))) return QStringLiteral("ID");
  return {};
}
