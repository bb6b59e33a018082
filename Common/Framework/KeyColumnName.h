#pragma once

#include <QString>

// The key column of a table of the client database: "ROWID" when the
// database is SQLite (in any case), else "ID" when the table has such a
// column, else empty text.
QString GetKeyColumnName(const QString& table);
