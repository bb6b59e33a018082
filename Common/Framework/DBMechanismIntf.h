#pragma once

// The host's database service: one SQLite database shared by every plug-in.

#include "Platform/Currency.h"
#include "Platform/DateTime.h"
#include "Platform/IntfPtr.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>

// One column of the current row of an open query. A value object follows the
// query: after Next it answers for the new row.
class IDBValue : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{70EDEDC9-EA37-4B76-8B7C-56780C0B186A}")
  virtual QString GetName() = 0;
  // NULL reads as 0 and empty text; text that is no number raises EConvertError.
  virtual double AsFloat() = 0;
  virtual int32_t AsInteger() = 0;
  virtual int64_t AsInt64() = 0;
  // Text "yyyy-MM-dd" with an optional time "hh:mm:ss", or a number of days;
  // other text raises EConvertError.
  virtual TDateTime AsDateTime() = 0;
  virtual Currency AsCurrency() = 0;
  virtual QString AsString() = 0;
  // The value's bytes: UTF-8 for text, as stored for binary values.
  virtual QByteArray AsAnsiString() = 0;
  virtual QByteArray AsBlob() = 0;
  virtual bool IsNull() = 0;
};

// The data-type codes of a result column.
enum TDBFieldType : int32_t {
  dftText = 0,
  dftInteger = 3,
  dftFloat = 5,
  dftBlob = 12,
};

class IDBField : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{810C7723-F22F-4950-9736-058077FADB96}")
  virtual QString GetName() = 0;
  virtual int32_t GetDataType() = 0;
};

class IDBFields : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{D60F0A18-62CA-4A13-95B9-7EA5FBE939B7}")
  virtual int32_t GetCount() = 0;
  // Null outside 0 to count - 1.
  virtual IntfPtr<IDBField> GetField(int32_t index) = 0;
};

// The current row of a query.
class IDBRecord : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{100F4B35-6AAE-4B43-9004-76A8B92868EC}")
  virtual int32_t GetCount() = 0;
  // Raises outside the columns.
  virtual IntfPtr<IDBValue> GetValue(int32_t index) = 0;
  // Column names are compared without regard to case; raises for an unknown name.
  virtual IntfPtr<IDBValue> GetValueByName(const QString& name) = 0;
  // -1 when the query has no such column.
  virtual int32_t IndexOf(const QString& name) = 0;
};

// Parameters of a statement, bound by name (":NAME", "@NAME" or "$NAME" in the SQL).
class IDBParams : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{940D8EE4-8EAD-4E1D-9C10-1BDF92832250}")
  virtual void Clear() = 0;
  virtual int32_t GetCount() = 0;
  // The name may be given with or without its prefix. Null, Boolean, integer,
  // floating, text and byte-array values are bound as such.
  virtual void SetParam(const QString& name, const QVariant& value) = 0;
  virtual void SetTextParam(const QString& name, const QString& value) = 0;
  virtual void SetBlobParam(const QString& name, const QByteArray& value) = 0;
  // The position of a parameter, which keeps no value until one is set when
  // it is new; a loop that sets the same parameters for many rows finds each
  // once and sets it by its position. Positions stay until Clear.
  virtual int32_t IndexOfParam(const QString& name) = 0;
  // Sets the parameter at a position IndexOfParam gave; raises for another.
  virtual void SetParamAt(int32_t index, const QVariant& value) = 0;
  // The same for a value of a known type, written into the parameter in
  // place: for loops that bind many rows.
  virtual void SetIntegerAt(int32_t index, qlonglong value) = 0;
  virtual void SetFloatAt(int32_t index, double value) = 0;
  virtual void SetTextAt(int32_t index, const QString& value) = 0;
};

// A result set read whole when it is opened: the rows stay as they were even
// when the tables change while the caller walks them.
class IDBQuery : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{4DF36505-4E53-421A-94BF-77D27B99BB95}")
  virtual QString GetSQL() = 0;
  virtual void SetSQL(const QString& sql) = 0;
  virtual IntfPtr<IDBParams> GetParams() = 0;
  // False with the reason in GetLastError.
  virtual bool Open() = 0;
  virtual bool OpenSQL(const QString& sql) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  virtual QString GetLastError() = 0;
  virtual int32_t RecordCount() = 0;
  virtual int32_t FieldCount() = 0;
  virtual IntfPtr<IDBFields> GetFields() = 0;
  virtual IntfPtr<IDBRecord> GetRecord() = 0;
  virtual bool IsEmpty() = 0;
  // True when no row is left, also for an empty result.
  virtual bool Eof() = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  // Shorthands for the current row's values.
  virtual IntfPtr<IDBValue> FieldByName(const QString& name) = 0;
  virtual IntfPtr<IDBValue> Fields(int32_t index) = 0;
};

class IDBCommand : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{ED797CC2-033F-4028-ABA2-743409775787}")
  virtual QString GetSQL() = 0;
  virtual void SetSQL(const QString& sql) = 0;
  virtual IntfPtr<IDBParams> GetParams() = 0;
  // Runs the statement; false with the reason in GetLastError. The statement
  // stays prepared, so running it again with new parameters parses nothing.
  virtual bool Execute() = 0;
  // Runs a script of statements separated by ";"; stops at the first failure.
  virtual bool ExecuteSQL(const QString& script) = 0;
  virtual QString GetLastError() = 0;
  // Rows changed by the last statement.
  virtual int32_t RowsAffected() = 0;
};

class IDBConnection : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{45A4300C-CDB3-4608-97FA-80589698D7FC}")
  virtual bool GetConnected() = 0;
  // Opens or closes the database file; raises when that fails.
  virtual void SetConnected(bool connected) = 0;
};

// Transactions nest: only the outermost BeginTransaction and its Commit reach
// the database. A Rollback at any depth undoes the whole transaction at once;
// the work that follows up to the outermost end is undone as well, and the
// outermost Commit then fails.
class IDBMechanism : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{0A375635-B6CB-4859-8E08-AD839F88BF38}")
  // "SQLITE".
  virtual QString GetDBKind() = 0;
  virtual QString GetLastError() = 0;
  // "Provider=SQLITE;Data Source=<path>".
  virtual QString GetConnectionText() = 0;
  // Points the service at another database file; refused while connected.
  virtual void SetConnectionText(const QString& text) = 0;
  virtual IntfPtr<IDBConnection> GetConnection() = 0;
  virtual IntfPtr<IDBQuery> NewQuery() = 0;
  virtual IntfPtr<IDBCommand> NewCommand() = 0;
  virtual bool TableExists(const QString& table) = 0;
  virtual bool FieldExists(const QString& table, const QString& field) = 0;
  virtual bool BeginTransaction() = 0;
  virtual bool Commit() = 0;
  virtual bool Rollback() = 0;
  virtual bool InTransaction() = 0;
};
