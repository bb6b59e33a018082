#pragma once

#include "SqliteDatabase.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Platform/InterfacedObject.h"

// The client database service over one SQLite file.
class TDBMechanism final : public TInterfaced<TInterfacedObject, IDBMechanism, IDBConnection> {
 public:
  // The client database: the host's tables are made when the file is opened.
  explicit TDBMechanism(const QString& path);
  // Another database file, with its own hook run when it is opened (none: the
  // file is used as it is).
  TDBMechanism(const QString& path, TSqliteDatabase::TOpenHook openHook);

  // IDBMechanism
  QString GetDBKind() override { return QStringLiteral("SQLITE"); }
  QString GetLastError() override { return FLastError; }
  QString GetConnectionText() override;
  void SetConnectionText(const QString& text) override;
  IntfPtr<IDBConnection> GetConnection() override { return IntfPtr<IDBConnection>(this); }
  IntfPtr<IDBQuery> NewQuery() override;
  IntfPtr<IDBCommand> NewCommand() override;
  bool TableExists(const QString& table) override;
  bool FieldExists(const QString& table, const QString& field) override;
  bool BeginTransaction() override { return FDb->Begin(FLastError); }
  bool Commit() override { return FDb->Commit(FLastError); }
  bool Rollback() override { return FDb->Rollback(FLastError); }
  bool InTransaction() override { return FDb->InTransaction(); }

  // IDBConnection
  bool GetConnected() override { return FDb->IsOpen(); }
  void SetConnected(bool connected) override;

  // The file under the service.
  const TSqliteDatabase& Database() const { return *FDb; }

 private:
  bool Exists(const char* sql, const QString& first, const QString& second);

  TSqliteDatabasePtr FDb;
  QString FLastError;
};
