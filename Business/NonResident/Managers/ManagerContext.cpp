#include "ManagerContext.h"

#include <mutex>
#include <unordered_map>

QString ManagerMethod(const char* name) {
  // The names are literals, traced several times a row on an import: each
  // is made once and handed out shared.
  static std::mutex lock;
  static std::unordered_map<const char*, QString> made;
  const std::lock_guard guard(lock);
  const auto it = made.find(name);
  if (it != made.end()) return it->second;
  static const QString className = QStringLiteral("TKel_FJM_TaxItemManager.");
  return made.emplace(name, className + QLatin1String(name)).first->second;
}
