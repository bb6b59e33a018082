#include "DebugOutput.h"

#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

std::atomic<int> gEnabled{-1};  // -1: not read from the setting yet
std::mutex gSinkLock;
std::function<void(const QString&)> gSink;

}  // namespace

bool DebugOutputEnabled() {
  int enabled = gEnabled.load();
  if (enabled < 0) {
    enabled = qEnvironmentVariable("BREVIK_DEBUG") == QLatin1String("1") ? 1 : 0;
    gEnabled.store(enabled);
  }
  return enabled == 1;
}

void SetDebugOutputEnabled(bool enabled) { gEnabled.store(enabled ? 1 : 0); }

void SetDebugOutputSink(std::function<void(const QString&)> sink) {
  std::lock_guard guard(gSinkLock);
  gSink = std::move(sink);
}

void OutputDebugString(const QString& text) {
  if (!DebugOutputEnabled()) return;
  std::lock_guard guard(gSinkLock);
  if (gSink) {
    gSink(text);
    return;
  }
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}
