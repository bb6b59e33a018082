#pragma once

// Calling the report library's export "PrintReport", the one way both
// platform services print: the library is loaded for the call and freed
// after it.
//
// The export takes its texts in GBK, each list ended by a null, the data set
// as the number it stands under (Platform/ObjectHandles.h, 0 for none), and
// the message as a zero-terminated buffer of kPrintMessageSize bytes that
// holds the caller's text on entry and the library's on return.

#include "Platform/IntfPtr.h"

#include <QString>

#include <cstdint>

class IStringList;

inline constexpr int kPrintMessageSize = 4096;
using TPelmoraPrintReportProc = bool (*)(const char* templatePath, const char* dataPath, const char* printerPath,
                                         uint8_t firstFlag, uint8_t secondFlag, intptr_t number, int32_t dataSet,
                                         const char* const* params, char* message, const char* const* pictures);

// The library's installation path below a module folder.
inline constexpr const char* kReportLibraryPath = "VXCORE/Base/PelmoraReportPrint.so";

// The library's answer; false, with message unchanged, when the library or
// its export is missing. dataSet answers its number when it is a data set.
bool CallReportLibrary(const QString& libraryPath, const QString& templatePath, const QString& dataPath,
                       const QString& printerPath, bool firstFlag, bool secondFlag, intptr_t windowHandle,
                       IInterface* dataSet, IStringList* params, QString& message, IStringList* pictures);
