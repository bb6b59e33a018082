#pragma once

// The register of persons read ahead on a thread of its own, over a
// connection of its own to the same database file, while the user-interface
// thread does other work (an import reads its workbook meanwhile). Nothing
// but the thread touches the list until Wait hands it over.

#include "NsrItem.h"

#include <QString>

#include <cstdint>
#include <thread>

class TRegisterPrefetch {
 public:
  // Starts reading the agent's register from the file; changes is what the
  // user-interface thread's connection had changed when the read began.
  TRegisterPrefetch(QString databaseFile, int32_t agent, int64_t changes);
  // Waits for the thread.
  ~TRegisterPrefetch();
  TRegisterPrefetch(const TRegisterPrefetch&) = delete;
  TRegisterPrefetch& operator=(const TRegisterPrefetch&) = delete;

  // Waits for the thread; the persons read, with their look-ups built, or
  // false when the read failed.
  bool Wait(IntfPtr<INsrItems>& items);
  int32_t Agent() const { return FAgent; }
  int64_t Changes() const { return FChanges; }

 private:
  void Run(const QString& databaseFile);

  const int32_t FAgent;
  const int64_t FChanges;
  IntfPtr<INsrItems> FItems;
  bool FRead = false;
  std::thread FThread;
};
