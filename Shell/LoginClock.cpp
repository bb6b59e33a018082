/*
 * Keeps a replaceable clock behind a mutex; LoginNow copies it under the lock and calls it after
 * the lock is released.
 */
#include "LoginClock.h"

#include <mutex>

namespace {

std::mutex gClockLock;
std::function<TDateTime()> gClock;

}  // namespace

TDateTime LoginNow() {
  std::function<TDateTime()> clock;
  {
    const std::lock_guard<std::mutex> lock(gClockLock);
    clock = gClock;
  }
  return clock ? clock() : Now();
}

void SetLoginClock(std::function<TDateTime()> clock) {
  const std::lock_guard<std::mutex> lock(gClockLock);
  gClock = std::move(clock);
}
