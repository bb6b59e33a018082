#include "ManagerContext.h"

QString ManagerMethod(const char* name) {
  static const QString className = QStringLiteral("TKel_FJM_TaxItemManager.");
  return className + QLatin1String(name);
}
