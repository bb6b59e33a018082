/*
 * Runs one SQLite statement for a TDBQuery and holds its rows in memory, where value and field
 * objects read them. Prepare closes the old result, compiles the text and binds the parameters.
 * Open then reads all rows into TDBResult, while OpenEach holds one row at a time and calls back
 * for it. Value objects store no data: they look up the query's current row at each call and
 * convert that cell, so they follow Next and First. Their references count on the query, which
 * owns them.
 */
#include "DBQuery.h"

#include "DateText.h"

#include "Platform/Exceptions.h"

#include <QStringDecoder>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace {

// The order of the tests decides when a declaration matches more than one: "INT" is looked for
// first. "varchar(20)" gives dftText and "DECIMAL(18,2)" dftFloat, while "DATE" matches nothing
// and gets -1, just like a missing declaration.
int32_t DataTypeOfDeclared(const char* declared) {
  // SQLite's column affinity rules, then the kinds the callers tell apart.
  const QByteArray type = QByteArray(declared ? declared : "").toUpper();
  if (type.contains("INT")) return dftInteger;
  if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT")) return dftText;
  if (type.contains("BLOB")) return dftBlob;
  if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB") || type.contains("NUM") ||
      type.contains("DEC") || type.contains("MONEY") || type.contains("CURRENCY"))
    return dftFloat;
  return -1;  // no declared type: decided by the values
}

int32_t DataTypeOfStorage(int storage) {
  switch (storage) {
    case SQLITE_INTEGER:
      return dftInteger;
    case SQLITE_FLOAT:
      return dftFloat;
    case SQLITE_BLOB:
      return dftBlob;
    default:
      return dftText;
  }
}

// SQLite's own text of a floating value, as the database renders it.
QString FloatText(double value) {
  char buffer[64];
  // The "!" keeps a decimal point with at least one digit after it, so 2 becomes "2.0" and can be
  // told from the integer 2.
  sqlite3_snprintf(sizeof buffer, buffer, "%!.15g", value);
  return QString::fromLatin1(buffer);
}

[[noreturn]] void NotANumber(const QString& text, const char* kind) {
  throw EConvertError(QStringLiteral("'%1'不是有效的%2").arg(text, QLatin1String(kind)));
}

}  // namespace

// A part of a query (one column's value or description) whose references
// are the query's: holding it keeps the query, and the query owns it.
template <class I>
class TQueryPart : public I {
 public:
  TQueryPart(TDBQuery* query, int32_t column) : FQuery(query), FColumn(column) {}
  virtual ~TQueryPart() = default;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (!obj) return E_POINTER;
    *obj = nullptr;
    // The count goes to the query through _AddRef, so a part obtained here keeps the whole query
    // alive.
    return QueryInterfaces<I>(this, iid, obj) ? S_OK : E_NOINTERFACE;
  }
  int32_t _AddRef() override { return FQuery->_AddRef(); }
  int32_t _Release() override { return FQuery->_Release(); }

 protected:
  // A part outlives the result it was made for: after a reopen with fewer columns its index may
  // lie past the end. Negative indexes are refused by GetValue and GetField before a part is made.
  bool InRange() const { return FColumn < FQuery->Result().ColumnCount(); }

  TDBQuery* FQuery;
  int32_t FColumn;
};

// One column of a query's current row.
class TDBQueryValue final : public TQueryPart<IDBValue> {
 public:
  using TQueryPart::TQueryPart;

  QString GetName() override { return InRange() ? FQuery->Result().Column(FColumn).name : QString(); }
  double AsFloat() override;
  int32_t AsInteger() override;
  int64_t AsInt64() override;
  TDateTime AsDateTime() override;
  Currency AsCurrency() override;
  QString AsString() override;
  QByteArray AsAnsiString() override;
  QByteArray AsBlob() override;
  // Also true when there is no current row, as Cell then gives the null cell.
  bool IsNull() override { return Cell().kind == TDBResult::ckNull; }

 private:
  const TDBResult::TCell& Cell() const {
    // One shared null cell stands in for a closed query, a row past the end or a column the
    // present result lacks, so the conversions need no check of their own.
    static const TDBResult::TCell null{};
    const TDBResult& r = FQuery->Result();
    if (FColumn >= r.ColumnCount() || FQuery->Row() < 0 || FQuery->Row() >= r.RowCount()) return null;
    return r.Cell(FQuery->Row(), FColumn);
  }
};

double TDBQueryValue::AsFloat() {
  const TDBResult::TCell& cell = Cell();
  switch (cell.kind) {
    case TDBResult::ckInteger:
      return static_cast<double>(cell.integer);
    case TDBResult::ckFloat:
      return cell.real;
    case TDBResult::ckText: {
      const QString text = FQuery->Result().Text(cell).trimmed();
      if (text.isEmpty()) return 0;
      bool ok = false;
      const double value = text.toDouble(&ok);
      if (!ok) NotANumber(text, "浮点数");
      return value;
    }
    default:
      return 0;
  }
}

int64_t TDBQueryValue::AsInt64() {
  const TDBResult::TCell& cell = Cell();
  switch (cell.kind) {
    case TDBResult::ckInteger:
      return cell.integer;
    case TDBResult::ckFloat:
      return std::llround(cell.real);
    case TDBResult::ckText: {
      const QString text = FQuery->Result().Text(cell).trimmed();
      if (text.isEmpty()) return 0;
      bool ok = false;
      // Integer parsing comes first because a double can't hold every 64-bit value exactly. Only
      // text that isn't a plain integer goes through double: "12.5" rounds to 13, halves going
      // away from zero, and "1e3" gives 1000.
      const qlonglong value = text.toLongLong(&ok);
      if (ok) return value;
      const double real = text.toDouble(&ok);
      if (!ok) NotANumber(text, "整数");
      return std::llround(real);
    }
    default:
      return 0;
  }
}

// Numbers are taken directly as the numeric value of a TDateTime, and text goes through
// ParseDateText. NULL, binary and blank cells give a default TDateTime; text that can't be read
// throws.
TDateTime TDBQueryValue::AsDateTime() {
  const TDBResult::TCell& cell = Cell();
  switch (cell.kind) {
    case TDBResult::ckInteger:
      return TDateTime(static_cast<double>(cell.integer));
    case TDBResult::ckFloat:
      return TDateTime(cell.real);
    case TDBResult::ckText: {
      const QString text = FQuery->Result().Text(cell).trimmed();
      TDateTime value;
      if (text.isEmpty()) return value;
      if (!ParseDateText(text, value)) NotANumber(text, "日期");
      return value;
    }
    default:
      return {};
  }
}

Currency TDBQueryValue::AsCurrency() {
  const TDBResult::TCell& cell = Cell();
  switch (cell.kind) {
    case TDBResult::ckInteger:
      return Currency(cell.integer);
    case TDBResult::ckFloat:
      return Currency(cell.real);
    case TDBResult::ckText: {
      const QString text = FQuery->Result().Text(cell).trimmed();
      Currency value;
      // Blank text keeps the default Currency; only text that has content and fails to parse
      // throws.
      if (!text.isEmpty() && !Currency::TryParse(text, value)) NotANumber(text, "金额");
      return value;
    }
    default:
      return {};
  }
}

int32_t TDBQueryValue::AsInteger() {
  // Going through AsInt64 gives the same rounding and text rules; the range is checked before
  // narrowing, so 2147483648 throws ERangeError instead of wrapping to a negative number.
  const int64_t value = AsInt64();
  if (value < INT32_MIN || value > INT32_MAX) throw ERangeError(QStringLiteral("%1超出整数的范围").arg(value));
  return static_cast<int32_t>(value);
}

// Text comes back exactly as stored, without the trimming the numeric conversions do. Binary cells
// are decoded as UTF-8 and NULL gives an empty string.
QString TDBQueryValue::AsString() {
  const TDBResult::TCell& cell = Cell();
  switch (cell.kind) {
    case TDBResult::ckInteger:
      return QString::number(cell.integer);
    case TDBResult::ckFloat:
      return FloatText(cell.real);
    case TDBResult::ckText:
      return FQuery->Result().Text(cell);
    case TDBResult::ckBlob:
      return QString::fromUtf8(FQuery->Result().Blob(cell));
    default:
      return {};
  }
}

QByteArray TDBQueryValue::AsAnsiString() {
  const TDBResult::TCell& cell = Cell();
  // Binary cells skip AsString, since decoding arbitrary bytes as UTF-8 and encoding them again
  // could change them.
  return cell.kind == TDBResult::ckBlob ? FQuery->Result().Blob(cell) : AsString().toUtf8();
}

QByteArray TDBQueryValue::AsBlob() { return AsAnsiString(); }

// One column's description.
class TDBQueryField final : public TQueryPart<IDBField> {
 public:
  using TQueryPart::TQueryPart;
  QString GetName() override { return InRange() ? FQuery->Result().Column(FColumn).name : QString(); }
  int32_t GetDataType() override { return InRange() ? FQuery->Result().Column(FColumn).dataType : dftText; }
};

void TDBResult::Clear() {
  FColumns.clear();
  FIndex.clear();
  FCells.clear();
  FTexts.clear();
  FBlobs.clear();
  FRowCount = 0;
}

// Must run before Step, which takes its column count and types from here. Columns whose type stays
// -1 are settled later by their values.
void TDBResult::Start(sqlite3_stmt* stmt) {
  Clear();
  const int columns = sqlite3_column_count(stmt);
  FColumns.resize(static_cast<size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    TColumn& column = FColumns[static_cast<size_t>(c)];
    column.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
    // SQLite gives a null declaration for expressions such as COUNT(*), which DataTypeOfDeclared
    // turns into -1.
    column.dataType = DataTypeOfDeclared(sqlite3_column_decltype(stmt, c));
    // The first column of a name wins, as with a field list.
    if (!FIndex.contains(column.name.toUpper())) FIndex.insert(column.name.toUpper(), c);
  }
}

TDBResult::TStep TDBResult::Step(sqlite3_stmt* stmt, QString& error) {
  const int columns = ColumnCount();
  // A leading byte-order mark is kept, as it is stored.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  // Each call advances the statement by one row and appends one cell per column, so FCells stays
  // row after row. With 3 columns, row 2 and column 1 lie at index 7, which is how Cell finds
  // them.
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return stDone;
  if (rc != SQLITE_ROW) {
    // Clear also drops the columns, so a failed read leaves an empty result and not the rows read
    // so far.
    error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
    Clear();
    return stFailed;
  }
  for (int c = 0; c < columns; ++c) {
    TCell cell;
    sqlite3_value* const stored = sqlite3_column_value(stmt, c);
    const int storage = sqlite3_value_type(stored);
    switch (storage) {
      case SQLITE_INTEGER:
        cell.kind = ckInteger;
        cell.integer = sqlite3_value_int64(stored);
        break;
      case SQLITE_FLOAT:
        cell.kind = ckFloat;
        cell.real = sqlite3_value_double(stored);
        break;
      case SQLITE_TEXT: {
        // The stored UTF-8, decoded straight into the one text buffer
        // (far cheaper than SQLite's own conversion to UTF-16); a text
        // never takes more characters than it has bytes.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(stored));
        // The size is asked for after sqlite3_value_text, because that call may convert the value
        // and the byte count must be that of the UTF-8 form.
        const qsizetype size = sqlite3_value_bytes(stored);
        const qsizetype offset = FTexts.size();
        cell.kind = ckText;
        // Most stored texts of a wide row are empty: nothing to decode.
        if (size == 0) {
          cell.span = {static_cast<uint32_t>(offset), 0};
          break;
        }
        // Growing to at least double the room keeps repeated appends cheap: with capacity 100,
        // offset 90 and 20 more bytes, 200 is reserved, not 110.
        if (FTexts.capacity() < offset + size) FTexts.reserve(std::max(2 * FTexts.capacity(), offset + size));
        // Room is made for one character per byte, then cut back to what the decoder wrote. Three
        // Chinese characters of 9 bytes extend the buffer by 9 and leave it 3 longer.
        FTexts.resize(offset + size);
        QChar* end = utf8.appendToBuffer(FTexts.data() + offset, QByteArrayView(bytes, size));
        const qsizetype length = end - (FTexts.constData() + offset);
        FTexts.truncate(offset + length);
        // Cells keep offsets and not pointers, because the buffer may move when it grows. Both
        // numbers count UTF-16 units, not bytes.
        cell.span = {static_cast<uint32_t>(offset), static_cast<uint32_t>(length)};
        break;
      }
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(stored));
        const int length = sqlite3_value_bytes(stored);
        cell.kind = ckBlob;
        cell.span = {static_cast<uint32_t>(FBlobs.size()), static_cast<uint32_t>(length)};
        FBlobs.append(bytes, length);
        break;
      }
      default:
        cell.kind = ckNull;
        cell.integer = 0;
        break;
    }
    TColumn& column = FColumns[static_cast<size_t>(c)];
    // The first value that isn't NULL fixes the type of an undeclared column, and later rows don't
    // change it. COUNT(*) returning 5 makes its column dftInteger.
    if (column.dataType < 0 && storage != SQLITE_NULL) column.dataType = DataTypeOfStorage(storage);
    FCells.push_back(cell);
  }
  ++FRowCount;
  return stRow;
}

// Columns without a declared type that had no rows, or only NULLs, still hold -1 here and become
// text.
void TDBResult::Finish() {
  for (TColumn& column : FColumns)
    if (column.dataType < 0) column.dataType = dftText;
}

void TDBResult::ClearRows() {
  // Emptied, not released: the next row is read into the same room.
  FCells.clear();
  // resize(0) keeps the allocated memory, which clear() would give back. Strings handed out for
  // the earlier row are unaffected, as Text and Blob return copies.
  FTexts.resize(0);
  FBlobs.resize(0);
  FRowCount = 0;
}

// On failure Step has already emptied the result, so nothing partial is left to the caller.
bool TDBResult::Read(sqlite3_stmt* stmt, QString& error) {
  Start(stmt);
  for (;;) {
    const TStep step = Step(stmt, error);
    if (step == stFailed) return false;
    if (step == stDone) break;
  }
  Finish();
  return true;
}

TDBQuery::TDBQuery(TSqliteDatabasePtr db) : FDb(std::move(db)), FParams(new TDBParams()) {}

// Defined here and not in the header, because destroying the unique_ptr members needs the complete
// TDBQueryValue and TDBQueryField types.
TDBQuery::~TDBQuery() = default;

void TDBQuery::SetSQL(const QString& sql) {
  // The old rows must not be read under the new text. The parameters stay as they are.
  Close();
  FSQL = sql;
}

bool TDBQuery::OpenSQL(const QString& sql) {
  SetSQL(sql);
  return Open();
}

bool TDBQuery::Prepare(TSqliteStatement& stmt) {
  // Closing first means that a failure at any later step leaves the query closed and empty, with
  // the reason in FLastError.
  Close();
  FLastError.clear();
  sqlite3* db = FDb->Handle(FLastError);
  if (!db) return false;
  const QByteArray sql = FSQL.toUtf8();
  int tail = 0;
  if (!stmt.Prepare(db, sql, 0, tail, FLastError)) return false;
  // SQLite succeeds but gives no statement for text holding only blanks or comments.
  if (!stmt) {
    FLastError = QStringLiteral("查询语句为空。");
    return false;
  }
  // The offset counts bytes, so it is applied to the UTF-8 text and not to FSQL. A rest of " ; "
  // is accepted; " SELECT 2" is refused rather than silently left out.
  if (!sql.mid(tail).trimmed().isEmpty() && sql.mid(tail).trimmed() != ";") {
    FLastError = QStringLiteral("查询只能包含一条语句。");
    return false;
  }
  return FParams->Bind(stmt.get(), FLastError);
}

bool TDBQuery::Open() {
  TSqliteStatement stmt;
  if (!Prepare(stmt)) return false;
  if (!FResult.Read(stmt.get(), FLastError)) return false;
  // All rows have been copied into FResult by now, so moving between them no longer needs the
  // statement.
  FRow = 0;
  FOpen = true;
  return true;
}

bool TDBQuery::OpenEach(const std::function<void()>& onRow) {
  TSqliteStatement stmt;
  if (!Prepare(stmt)) return false;
  FResult.Start(stmt.get());
  FRow = 0;
  FOpen = true;
  for (;;) {
    // Dropping the previous row before each step keeps the current one at index 0, where FRow
    // points. The callback must not call Next: FRow would stay at 1 and the following rows would
    // read as null. It must not close or reopen the query either, as Step relies on the columns.
    FResult.ClearRows();
    const TDBResult::TStep step = FResult.Step(stmt.get(), FLastError);
    if (step == TDBResult::stFailed) break;
    if (step == TDBResult::stDone) {
      Close();
      return true;
    }
    onRow();
  }
  // Close doesn't touch FLastError, so the reason set by Step is still there for the caller.
  Close();
  return false;
}

void TDBQuery::Close() {
  FResult.Clear();
  FRow = 0;
  FOpen = false;
}

void TDBQuery::Next() {
  // Stops one past the last row, where Eof is true: with 3 rows FRow ends at 3, and further calls
  // change nothing.
  if (FRow < FResult.RowCount()) ++FRow;
}

// Returns the same object for a column each time, so a value held across Next shows the new row. A
// closed query has no columns, so any index throws.
IntfPtr<IDBValue> TDBQuery::GetValue(int32_t index) {
  if (index < 0 || index >= FResult.ColumnCount()) throw EListError(QStringLiteral("字段序号%1超出范围").arg(index));
  // Growing the vector moves the unique_ptrs but not the objects they own, so pointers already
  // handed out remain valid.
  if (FValues.size() <= static_cast<size_t>(index)) FValues.resize(static_cast<size_t>(index) + 1);
  auto& value = FValues[static_cast<size_t>(index)];
  if (!value) value = std::make_unique<TDBQueryValue>(this, index);
  return IntfPtr<IDBValue>(value.get());
}

// Case is ignored, and of columns sharing a name the first is taken. An unknown name throws, where
// IndexOf would give -1.
IntfPtr<IDBValue> TDBQuery::GetValueByName(const QString& name) {
  const int32_t index = FResult.IndexOf(name);
  if (index < 0) throw Exception(QStringLiteral("字段%1不存在").arg(name));
  return GetValue(index);
}

IntfPtr<IDBField> TDBQuery::GetField(int32_t index) {
  // Unlike GetValue, an index out of range gives null here and not an exception.
  if (index < 0 || index >= FResult.ColumnCount()) return nullptr;
  if (FFields.size() <= static_cast<size_t>(index)) FFields.resize(static_cast<size_t>(index) + 1);
  auto& field = FFields[static_cast<size_t>(index)];
  if (!field) field = std::make_unique<TDBQueryField>(this, index);
  return IntfPtr<IDBField>(field.get());
}
