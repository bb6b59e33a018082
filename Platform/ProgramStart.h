#pragma once

// Starting another program: the program file and its arguments as a list,
// never a command line, so that no shell reads them. The caller does not
// wait; the finished program is reaped in the background.

#include "PlatformExport.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Starts program with the arguments (bytes as the program is to read them);
// false with the reason in error when it could not be started.
PLATFORM_API bool StartProgram(const QString& program, const QList<QByteArray>& arguments, QString* error = nullptr);
