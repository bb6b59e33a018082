/*
 * Answers a lookup by name from a fixed table of host routines, filled on first use and constant
 * afterwards.
 */
#include "ServiceProcs.h"

#include "ErrorList.h"

#include <QHash>

namespace {

const QHash<QString, void*>& Procs() {
  static const QHash<QString, void*> procs = {
      {QString::fromUtf16(kNewErrorInfoProcName),
       reinterpret_cast<void*>(static_cast<TNewErrorInfoProc>(&NewErrorInfo))},
  };
  return procs;
}

}  // namespace

void* FindServiceProc(const QString& name) { return Procs().value(name, nullptr); }
