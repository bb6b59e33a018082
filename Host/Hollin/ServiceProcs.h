#pragma once

#include <QString>

// The routines the factory hands out by name through GetProc; null for unknown names.
void* FindServiceProc(const QString& name);
