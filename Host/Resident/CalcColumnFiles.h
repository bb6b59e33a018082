#pragma once

// The calculation views' column files: shipped in the configuration folder
// and read from the user data folder, where the user may change them.

#include <QString>

// Copies each shipped file the user data folder lacks; a file already there
// is the user's own and stays as it is. Failures are logged.
void CopyCalcColumnFiles();

struct TYKYJManagerKind;

// The kind's calculation column file: the user's copy when there is one, else the shipped file.
QString CalcColumnFilePath(const TYKYJManagerKind& kind);
