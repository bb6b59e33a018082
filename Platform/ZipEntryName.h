#pragma once

// The names a zip package may give its entries when they are unpacked into a
// folder: the one rule of every unzip of the client and of the tax office.

#include "PlatformExport.h"

#include <QString>

// The entry's path below the folder it is unpacked into, with "/" between
// its parts ("a/b.xml", "a/" for a folder); empty when the name is not safe
// and portable: empty, absolute, with a drive letter, with a part "." or "..",
// an empty part, a control character, or one of : * ? " < > | (names of files
// that every system can hold, and that no list of names joined by line
// breaks can split).
PLATFORM_API QString PortableZipEntryPath(const QString& name);
