/*
 * Registers TExportInfo with the host under the name kExportInfoClass.
 */
#include "ExportInfo.h"

#include "HostClasses.h"

#include "Common/Framework/HostObjects.h"

void RegisterExportInfoClasses() { RegisterHostClass(kExportInfoClass, BREVIK_CLASS_REF(TExportInfo)); }
