// The process-wide table of object numbers.

#include "ObjectHandles.h"

#include <map>
#include <mutex>

namespace {

struct THandleTable {
  std::mutex Lock;
  std::map<int32_t, IInterface*> Objects;
  int32_t Last = 0;
};

THandleTable& Table() {
  static THandleTable table;
  return table;
}

}  // namespace

int32_t NewObjectHandle(IInterface* object) {
  THandleTable& table = Table();
  const std::lock_guard<std::mutex> guard(table.Lock);
  // Numbers are not reused before the counter wraps, so a stale number finds nothing.
  do {
    table.Last = table.Last == INT32_MAX ? 1 : table.Last + 1;
  } while (table.Objects.count(table.Last) != 0);
  table.Objects[table.Last] = object;
  return table.Last;
}

void FreeObjectHandle(int32_t handle) {
  THandleTable& table = Table();
  const std::lock_guard<std::mutex> guard(table.Lock);
  table.Objects.erase(handle);
}

IInterface* ObjectOfHandle(int32_t handle) {
  THandleTable& table = Table();
  const std::lock_guard<std::mutex> guard(table.Lock);
  const auto it = table.Objects.find(handle);
  return it == table.Objects.end() ? nullptr : it->second;
}
