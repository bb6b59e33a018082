#pragma once

#include <QString>

// The operation log, logs/operation.log under the data root: one line per
// entry, the local time, a tab and the text (line breaks become blanks).
QString OperationLogFile();
void AppendOperationLog(const QString& text);
