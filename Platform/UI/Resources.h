#pragma once

// Resources compiled into the libraries: pictures and other bytes found by
// name and type, as the original finds them in its modules. A library
// compiles its resources in with brevik_add_resources (cmake/Brevik.cmake).

#include "Platform/PlatformExport.h"

#include <QByteArray>
#include <QString>

// The bytes of a resource; raises EResNotFound when there is none.
PLATFORM_API QByteArray ResourceData(const QString& name, const QString& type);
PLATFORM_API bool ResourceExists(const QString& name, const QString& type);
