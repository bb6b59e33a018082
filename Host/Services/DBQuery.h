#pragma once

#include "DBParams.h"
#include "SqliteDatabase.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Platform/InterfacedObject.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

// The rows of an opened query, read whole: 16 bytes a cell, the texts and
// binary values of all cells in one buffer each.
class TDBResult {
 public:
  enum TKind : uint8_t { ckNull, ckInteger, ckFloat, ckText, ckBlob };
  struct TCell {
    TKind kind = ckNull;
    union {
      int64_t integer;
      double real;
      struct {
        uint32_t offset;  // into the text or blob buffer
        uint32_t length;
      } span;
    };
  };
  struct TColumn {
    QString name;
    int32_t dataType = dftText;
  };

  void Clear();
  // Reads every row of a prepared, bound statement; false with the reason.
  bool Read(sqlite3_stmt* stmt, QString& error);
  // The same a row at a time: the columns, then each row appended to those
  // held, then the column types of columns that declared none.
  enum TStep : uint8_t { stRow, stDone, stFailed };
  void Start(sqlite3_stmt* stmt);
  TStep Step(sqlite3_stmt* stmt, QString& error);
  void Finish();
  // Drops the rows held, keeping the columns and the buffers' room.
  void ClearRows();

  int32_t ColumnCount() const { return static_cast<int32_t>(FColumns.size()); }
  int32_t RowCount() const { return FRowCount; }
  const TColumn& Column(int32_t column) const { return FColumns[static_cast<size_t>(column)]; }
  // -1 when there is no such column; names are compared without regard to case.
  int32_t IndexOf(const QString& name) const { return FIndex.value(name.toUpper(), -1); }
  const TCell& Cell(int32_t row, int32_t column) const {
    return FCells[static_cast<size_t>(row) * FColumns.size() + static_cast<size_t>(column)];
  }
  QString Text(const TCell& cell) const {
    return QString(FTexts.constData() + cell.span.offset, static_cast<qsizetype>(cell.span.length));
  }
  QByteArray Blob(const TCell& cell) const {
    return QByteArray(FBlobs.constData() + cell.span.offset, static_cast<qsizetype>(cell.span.length));
  }

 private:
  std::vector<TColumn> FColumns;
  QHash<QString, int32_t> FIndex;
  std::vector<TCell> FCells;
  QString FTexts;
  QByteArray FBlobs;
  int32_t FRowCount = 0;
};

class TDBQueryValue;
class TDBQueryField;

// A query of the client database.
class TDBQuery final : public TInterfaced<TInterfacedObject, IDBQuery, IDBRecord, IDBFields> {
 public:
  explicit TDBQuery(TSqliteDatabasePtr db);
  ~TDBQuery() override;

  // IDBQuery
  QString GetSQL() override { return FSQL; }
  void SetSQL(const QString& sql) override;
  IntfPtr<IDBParams> GetParams() override { return FParams; }
  bool Open() override;
  bool OpenSQL(const QString& sql) override;
  void Close() override;
  bool IsOpen() override { return FOpen; }
  QString GetLastError() override { return FLastError; }
  int32_t RecordCount() override { return FResult.RowCount(); }
  int32_t FieldCount() override { return FResult.ColumnCount(); }
  IntfPtr<IDBFields> GetFields() override { return IntfPtr<IDBFields>(this); }
  IntfPtr<IDBRecord> GetRecord() override { return IntfPtr<IDBRecord>(this); }
  bool IsEmpty() override { return FResult.RowCount() == 0; }
  bool Eof() override { return FRow >= FResult.RowCount(); }
  void First() override { FRow = 0; }
  void Next() override;
  IntfPtr<IDBValue> FieldByName(const QString& name) override { return GetValueByName(name); }
  IntfPtr<IDBValue> Fields(int32_t index) override { return GetValue(index); }

  // IDBRecord (the current row) and IDBFields (the columns)
  int32_t GetCount() override { return FResult.ColumnCount(); }
  IntfPtr<IDBValue> GetValue(int32_t index) override;
  IntfPtr<IDBValue> GetValueByName(const QString& name) override;
  int32_t IndexOf(const QString& name) override { return FResult.IndexOf(name); }
  IntfPtr<IDBField> GetField(int32_t index) override;

  // For the value objects: the current row's cell of a column.
  const TDBResult& Result() const { return FResult; }
  int32_t Row() const { return FRow; }

  // Runs the query and hands over each row as it is read, as the query's
  // only and current row, without keeping the rows read before; the query is
  // closed afterwards. False with the reason in GetLastError.
  bool OpenEach(const std::function<void()>& onRow);

 private:
  bool Prepare(TSqliteStatement& stmt);

  TSqliteDatabasePtr FDb;
  IntfPtr<TDBParams> FParams;
  QString FSQL;
  QString FLastError;
  TDBResult FResult;
  // One value object per column, made when first asked for. The values count
  // their references on the query, so they live exactly as long as it does.
  std::vector<std::unique_ptr<TDBQueryValue>> FValues;
  std::vector<std::unique_ptr<TDBQueryField>> FFields;
  int32_t FRow = 0;
  bool FOpen = false;
};
