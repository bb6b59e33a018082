#pragma once

// Who hears of a table's change that a plug-in tells the platform
// (IPlatformManager::NotifyTableChanged): listeners registered with the
// host's platform manager get the six arguments in their order. The host
// program registers the windows that show such tables; tests register a
// recorder through the host services' hook.

#include <QString>

#include <cstdint>
#include <functional>

struct TTableChange {
  QString TableName;
  QString Djxh;
  QString KeyValue;
  QString KeyName;
  QString Nsrsbh;
  QString KjywrId;
};
using TTableChangedListener = std::function<void(const TTableChange&)>;

// The listener's number, for removing it.
int32_t AddTableChangedListener(TTableChangedListener listener);
void RemoveTableChangedListener(int32_t id);
// Hands the change to every listener in the order they were added; a
// listener that fails does not keep the others from hearing of it.
void NotifyTableChangedListeners(const TTableChange& change);
