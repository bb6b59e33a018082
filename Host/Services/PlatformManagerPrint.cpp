// The host's report printing: the installation's report library, loaded for
// each print (Host/ReportPrint/README.md says what it does).

#include "HostPaths.h"
#include "PlatformManager.h"

#include "Common/Framework/ReportPrintCall.h"

#include <QFileInfo>

bool TPlatformManager::PrintReport(const QString& templatePath, const QString& dataPath, const QString& printerPath,
                                   bool firstFlag, bool secondFlag, intptr_t windowHandle, IInterface* dataSet,
                                   IStringList* params, QString& message, IStringList* pictures) {
  const QString library = HostInstallDir() + QLatin1String(kReportLibraryPath);
  if (CallReportLibrary(library, templatePath, dataPath, printerPath, firstFlag, secondFlag, windowHandle, dataSet,
                        params, message, pictures))
    return true;
  // The library says why it did not print; without it the host does.
  if (!QFileInfo(library).isFile()) message = QStringLiteral("报表打印组件[%1]不存在。").arg(library);
  return false;
}
