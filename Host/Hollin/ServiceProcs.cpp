#include "ServiceProcs.h"

#include <QHash>

namespace {

const QHash<QString, void*>& Procs() {
  static const QHash<QString, void*> procs = {};
  return procs;
}

}  // namespace

void* FindServiceProc(const QString& name) { return Procs().value(name, nullptr); }
