#pragma once

// The register of persons read ahead on threads of their own, over
// connections of their own to the same database file, while the
// user-interface thread does other work (an import reads its workbook
// meanwhile). Nothing but those threads touches the list until Wait hands
// it over.

#include "NsrItem.h"
#include "SqliteDatabase.h"

#include <QString>

#include <cstdint>
#include <thread>

class TRegisterPrefetch {
 public:
  // Starts reading the agent's register from the file; state is the one the
  // user-interface thread's connection left the file in when the read began.
  TRegisterPrefetch(QString databaseFile, int32_t agent, TSqliteDatabase::TSettledState state);
  // Waits for the threads.
  ~TRegisterPrefetch();
  TRegisterPrefetch(const TRegisterPrefetch&) = delete;
  TRegisterPrefetch& operator=(const TRegisterPrefetch&) = delete;

  // Waits for the threads; the persons read, with their look-up by document
  // built, or false when the read failed.
  bool Wait(IntfPtr<INsrItems>& items);
  int32_t Agent() const { return FAgent; }
  const TSqliteDatabase::TSettledState& State() const { return FState; }

 private:
  void Run(const QString& databaseFile);

  const int32_t FAgent;
  const TSqliteDatabase::TSettledState FState;
  IntfPtr<INsrItems> FItems;
  bool FRead = false;
  std::thread FThread;
};
