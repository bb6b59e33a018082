#include "RegisterPrefetch.h"

#include "DBMechanism.h"
#include "TaxNsrManager.h"

TRegisterPrefetch::TRegisterPrefetch(QString databaseFile, int32_t agent, int64_t changes)
    : FAgent(agent), FChanges(changes), FThread([this, file = std::move(databaseFile)] { Run(file); }) {}

TRegisterPrefetch::~TRegisterPrefetch() {
  if (FThread.joinable()) FThread.join();
}

void TRegisterPrefetch::Run(const QString& databaseFile) {
  // The file is the user-interface thread's, whose connection made its tables.
  try {
    const IntfPtr<IDBMechanism> db(new TDBMechanism(databaseFile, nullptr));
    QString error;
    FRead = ReadRegister(*db, FAgent, FItems, error);
    // The look-up by document, which an import matches its rows over, is
    // made here too, while the persons are at hand.
    if (auto* const list = dynamic_cast<TNsrItems*>(FItems.get()); FRead && list) list->PrepareDocumentLookup();
  } catch (...) {
    // The register is then read as usual, which reports why it cannot be.
    FRead = false;
  }
}

bool TRegisterPrefetch::Wait(IntfPtr<INsrItems>& items) {
  if (FThread.joinable()) FThread.join();
  if (!FRead) return false;
  items = FItems;
  return true;
}
