#pragma once

// A connection of the database-component library: a plain SQLite file,
// reached through the host's database code. The connection text is
// "Provider=<provider>;Data Source=<file>"; an enciphered database is refused
// when it connects, and a missing file is never created.

#include "QuesselConnections.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Platform/InterfacedObject.h"

class TQuesselMechanism final : public TInterfaced<TInterfacedObject, IDBMechanism, IDBConnection> {
 public:
  explicit TQuesselMechanism(const TQuesselConnection& connection);

  // IDBMechanism
  QString GetDBKind() override { return QStringLiteral("SQLITE"); }
  QString GetLastError() override;
  QString GetConnectionText() override;
  void SetConnectionText(const QString& text) override;
  IntfPtr<IDBConnection> GetConnection() override { return IntfPtr<IDBConnection>(this); }
  IntfPtr<IDBQuery> NewQuery() override { return FDatabase->NewQuery(); }
  IntfPtr<IDBCommand> NewCommand() override { return FDatabase->NewCommand(); }
  bool TableExists(const QString& table) override { return FDatabase->TableExists(table); }
  bool FieldExists(const QString& table, const QString& field) override { return FDatabase->FieldExists(table, field); }
  bool BeginTransaction() override { return FDatabase->BeginTransaction(); }
  bool Commit() override { return FDatabase->Commit(); }
  bool Rollback() override { return FDatabase->Rollback(); }
  bool InTransaction() override { return FDatabase->InTransaction(); }

  // IDBConnection
  bool GetConnected() override { return FDatabase->GetConnection()->GetConnected(); }
  void SetConnected(bool connected) override;

 private:
  TQuesselConnection FConnection;
  IntfPtr<IDBMechanism> FDatabase;
  QString FLastError;
};
