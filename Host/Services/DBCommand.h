#pragma once

#include "DBParams.h"
#include "SqliteDatabase.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Platform/InterfacedObject.h"

// A statement of the client database that changes data. The statement stays
// prepared between runs, so that a loop over many rows parses it once.
class TDBCommand final : public TInterfaced<TInterfacedObject, IDBCommand> {
 public:
  explicit TDBCommand(TSqliteDatabasePtr db) : FDb(std::move(db)), FParams(new TDBParams()) {}

  QString GetSQL() override { return FSQL; }
  void SetSQL(const QString& sql) override;
  IntfPtr<IDBParams> GetParams() override { return FParams; }
  bool Execute() override;
  bool ExecuteSQL(const QString& script) override;
  QString GetLastError() override { return FLastError; }
  int32_t RowsAffected() override { return FRowsAffected; }

 private:
  bool Run(sqlite3_stmt* stmt, TDBParams::TBindMap* map = nullptr);

  TSqliteDatabasePtr FDb;
  IntfPtr<TDBParams> FParams;
  QString FSQL;
  QString FLastError;
  int32_t FRowsAffected = 0;
  TSqliteStatement FPrepared;
  TDBParams::TBindMap FBindMap;  // of FPrepared
  uint64_t FPreparedGeneration = 0;
};
