#include "RegisterPrefetch.h"

#include "DBMechanism.h"
#include "TaxNsrManager.h"

#include <algorithm>
#include <vector>

namespace {

// A large register is read in this many parts at once; a part has at least
// kLeastPartRows rows.
constexpr int32_t kParts = 3;
constexpr int32_t kLeastPartRows = 10000;

// One part of the register, read over a connection of its own.
struct TPart {
  TRegisterRows Rows;
  IntfPtr<INsrItems> Items;
  bool Read = false;

  void Run(const QString& databaseFile, int32_t agent) {
    try {
      // The file is the user-interface thread's, whose connection made its tables.
      const IntfPtr<IDBMechanism> db(new TDBMechanism(databaseFile, nullptr));
      QString error;
      Read = ReadRegister(*db, agent, Rows, Items, error);
    } catch (...) {
      // The register is then read as usual, which reports why it cannot be.
      Read = false;
    }
  }
};

}  // namespace

TRegisterPrefetch::TRegisterPrefetch(QString databaseFile, int32_t agent, TSqliteDatabase::TSettledState state)
    : FAgent(agent), FState(state), FThread([this, file = std::move(databaseFile)] { Run(file); }) {}

TRegisterPrefetch::~TRegisterPrefetch() {
  if (FThread.joinable()) FThread.join();
}

void TRegisterPrefetch::Run(const QString& databaseFile) {
  try {
    int32_t count = -1;
    {
      const IntfPtr<IDBMechanism> db(new TDBMechanism(databaseFile, nullptr));
      count = CountRegister(*db, FAgent);
    }
    if (count < 0) return;
    // The parts follow the register's order; the last takes what is left,
    // should the count be behind.
    const int32_t parts = std::clamp(count / kLeastPartRows, 1, kParts);
    const int32_t size = count / parts;
    std::vector<TPart> read(static_cast<size_t>(parts));
    for (int32_t i = 0; i < parts; ++i) read[static_cast<size_t>(i)].Rows = {i * size, i + 1 < parts ? size : -1};
    {
      std::vector<std::jthread> others;
      for (size_t i = 1; i < read.size(); ++i)
        others.emplace_back([&part = read[i], &databaseFile, this] { part.Run(databaseFile, FAgent); });
      read[0].Run(databaseFile, FAgent);
    }
    if (!std::all_of(read.begin(), read.end(), [](const TPart& part) { return part.Read; })) return;
    FItems = read[0].Items;
    for (size_t i = 1; i < read.size(); ++i) FItems->AddItems(read[i].Items.get());
    // The look-up by document, which an import matches its rows over, is
    // made here too, while the persons are at hand.
    if (auto* const list = dynamic_cast<TNsrItems*>(FItems.get())) list->PrepareDocumentLookup();
    FRead = true;
  } catch (...) {
    FRead = false;
  }
}

bool TRegisterPrefetch::Wait(IntfPtr<INsrItems>& items) {
  if (FThread.joinable()) FThread.join();
  if (!FRead) return false;
  items = FItems;
  return true;
}
