#pragma once

// The tables the migration of the previous generation's database copies, in
// their order, and how each decides which rows and values it takes over.

#include "Common/Framework/DBMechanismIntf.h"
#include "Platform/InterfacedObject.h"

#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>

class ITransferEntry : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{B482B710-D5E0-42D9-8E64-BF1311672D57}")
  virtual QString GetTableName() = 0;
  // 1 when the table must be in the source, and its rows in the target tell
  // whether the client already holds data.
  virtual uint8_t IsRequired() = 0;
  virtual QString GetCaption() = 0;
  // The SQL literal of one column of one source row for a target field;
  // false when the row is not taken over.
  virtual bool FormatValue(IDBValue* value, IDBField* field, QString& literal, IDBRecord* row) = 0;
};

// The company ids (decimal text) whose department row is valid in the source;
// rows of other companies stay behind in the tables filtered by company.
QSet<QString>& ActiveCompanyIds();

class TTransferEntryBase : public TInterfaced<TInterfacedObject, ITransferEntry> {
 public:
  TTransferEntryBase(QString table, QString caption, bool required, bool filterByCompany);

  QString GetTableName() override { return FTable; }
  uint8_t IsRequired() override { return FRequired ? 1 : 0; }
  QString GetCaption() override { return FCaption; }
  // Integers as decimal text (a company id only when it is active, for a
  // table filtered by company), floating values as locale-free number text,
  // every other value as a quoted text.
  bool FormatValue(IDBValue* value, IDBField* field, QString& literal, IDBRecord* row) override;

  bool FilterByCompany() const { return FFilterByCompany; }

 private:
  QString FTable;
  QString FCaption;
  bool FRequired;
  bool FFilterByCompany;
};

// The ten entries, in the order in which they are copied.
QList<IntfPtr<ITransferEntry>> NewTransferEntries();
