#pragma once

// The migration of the previous generation's database: when the client
// starts inside the portal and its own database holds no company yet, the
// companies, operators, persons and their settings of the previous module
// (installed beside it in "AppModules/Tavolin") are copied into the client's
// database after the user agreed, in one transaction. Every step writes its
// failure or success to the migration log; nothing but the question, the
// progress and the final message reaches the user.

#include "TransferEntries.h"

#include "Common/Framework/DBServiceIntf.h"

#include <QList>
#include <QString>

class IProgressView;

class TDBTransfer {
 public:
  TDBTransfer();
  ~TDBTransfer();

  // The root, the environment, then the migration.
  void Execute();

  void SetRootPath();
  bool CheckEnvironment();
  bool CheckVyxVersion();
  bool GetVyxDataPath();
  void DoMigrate();
  bool Connect();
  bool LoadDBService();
  bool ConnectSource();
  bool ConnectTarget();
  IntfPtr<IDBMechanism> LoadDBConfig(const QString& folder, const QString& configFile, const QString& connection);
  bool TransfeTableEx();
  bool DoTotalTransfe(ITransferEntry* entry);
  bool CleanDirtyData();
  void CopyUserConfig();

  const QString& RootPath() const { return FRootPath; }
  bool NormalMode() const { return FNormalMode; }
  const QString& UserDataPath() const { return FUserDataPath; }
  const QString& ResultMessage() const { return FResultMessage; }

  // The random numbers of the progress steps: a number from 0 to bound.
  using TRandomSource = int (*)(int bound);
  static void SetRandomSource(TRandomSource source);

 private:
  bool ConnectDatabase(bool source);
  void ProcessMessages();

  QString FRootPath;
  bool FNormalMode = true;
  QString FUserDataPath;
  IntfPtr<IDBService> FService;
  IntfPtr<IDBMechanism> FSource;
  IntfPtr<IDBMechanism> FTarget;
  QList<IntfPtr<ITransferEntry>> FEntries;
  IntfPtr<IProgressView> FProgress;
  int FProgressStep = 0;
  QString FResultMessage;
};

// Runs the migration unless the factory's variable "DATA_TRANSFER_KEL_TAG" is
// set; an exception is logged, never shown.
void DataTransfe();
