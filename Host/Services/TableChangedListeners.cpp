// The listeners of table changes and the platform manager's notice to them.

#include "TableChangedListeners.h"

#include "PlatformManager.h"

#include "Common/Framework/TraceHelpers.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

// Keeps a process-wide list of numbered listeners and passes table changes to them. The platform
// manager packs its six arguments into one TTableChange, and the notifier copies the list under
// gLock and calls the copy. Both gNextId and the list are touched only with gLock held.
std::mutex gLock;
int32_t gNextId = 0;
std::vector<std::pair<int32_t, TTableChangedListener>>& Listeners() {
  static std::vector<std::pair<int32_t, TTableChangedListener>> listeners;
  return listeners;
}

}  // namespace

int32_t AddTableChangedListener(TTableChangedListener listener) {
  const std::lock_guard guard(gLock);
  // The number is raised before use, so the first listener gets 1.
  Listeners().emplace_back(++gNextId, std::move(listener));
  return gNextId;
}

void RemoveTableChangedListener(int32_t id) {
  const std::lock_guard guard(gLock);
  std::erase_if(Listeners(), [id](const auto& entry) { return entry.first == id; });
}

void NotifyTableChangedListeners(const TTableChange& change) {
  std::vector<std::pair<int32_t, TTableChangedListener>> listeners;
  {
    // Called without the lock, so that a listener may add or remove listeners.
    const std::lock_guard guard(gLock);
    // A listener removed during a notice is still in this copy and hears of that change; one added
    // during it waits for the next.
    listeners = Listeners();
  }
  const TLogScope scope(QStringLiteral("TPlatformManager.NotifyTableChanged"));
  for (const auto& [id, listener] : listeners) Guarded(scope, nullptr, [&] { listener(change); });
}

void TPlatformManager::NotifyTableChanged(const QString& tableName, const QString& djxh, const QString& keyValue,
                                          const QString& keyName, const QString& nsrsbh, const QString& kjywrId) {
  NotifyTableChangedListeners({tableName, djxh, keyValue, keyName, nsrsbh, kjywrId});
}
