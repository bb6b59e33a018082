#pragma once

// The messages an item's checks leave on it, kept as compact JSON text: an
// array of records {"PropName", "RowId", "ErrorMsg", "Type"}, with "Type"
// "Error" or "Hint". One property carries at most one record.

#include <QString>

// Adds a message on a property to the records in `records` (empty text is no
// record). An error replaces the message of the property's record, or is
// appended; a hint is appended only when the property has no record yet.
// Text that is no JSON array is taken as no record.
void AddErrorRecord(QString& records, const QString& propName, const QString& message, const QString& rowId,
                    bool isHint);

// The message of the first record; empty when there is none.
QString FirstErrorMessage(const QString& records);
