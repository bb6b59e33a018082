// The copy of one table from the previous generation's database into the
// client's: the source read in pages (a row at a time for a table with a
// binary column), the rows each entry takes over inserted by one prepared
// statement with their values bound.

#include "DataBaseTransfer.h"

#include "Logger.h"

#include "Common/Framework/ProgressView.h"
#include "Platform/Conversions.h"

#include <QHash>

#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int kPageRows = 50;

void LogFailure(const QString& text) { Logger().Log(text, kLogError); }

QString Failure(const char* what, const QString& sql, const QString& reason) {
  return QStringLiteral("DoTotalTransfe-->%1执行SQL【%2】异常，原因：%3。").arg(QString::fromUtf8(what), sql, reason);
}

// A target column as the entries see it.
class TTargetField final : public TInterfaced<TInterfacedObject, IDBField> {
 public:
  TTargetField(QString name, int32_t type) : FName(std::move(name)), FType(type) {}
  QString GetName() override { return FName; }
  int32_t GetDataType() override { return FType; }

 private:
  QString FName;
  int32_t FType;
};

bool IsBlob(int32_t type) { return type == dftBlob; }

// A source column that the target has too.
struct TCommonColumn {
  int32_t Source;
  IntfPtr<TTargetField> Target;
};

// The source's columns that are target columns too, in source order.
QList<TCommonColumn> CommonColumns(IDBQuery* page, const QHash<QString, IntfPtr<TTargetField>>& target) {
  QList<TCommonColumn> columns;
  const IntfPtr<IDBFields> fields = page->GetFields();
  for (int32_t i = 0; i < fields->GetCount(); ++i) {
    const IntfPtr<TTargetField> field = target.value(fields->GetField(i)->GetName().toUpper());
    if (field) columns << TCommonColumn{i, field};
  }
  return columns;
}

QString ColumnList(const QList<TCommonColumn>& columns, const QString& prefix) {
  QStringList names;
  for (const TCommonColumn& column : columns) names << prefix + column.Target->GetName();
  return names.join(QLatin1Char(','));
}

// The value an entry's literal stands for, to be bound.
QVariant LiteralValue(const QString& literal) {
  if (literal.startsWith(QLatin1Char('\'')) && literal.endsWith(QLatin1Char('\'')) && literal.size() >= 2)
    return literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
  int64_t integer = 0;
  if (TryStrToInt64(literal, integer)) return QVariant::fromValue<qlonglong>(integer);
  double number = 0;
  if (TryStrToFloat(literal, number)) return number;
  return literal;
}

// The source table read page by page in the order of its rows. A table with
// row ids is read on after the last row read, so that a page at the end of a
// large table costs what one at its start does; another is read by offset.
class TSourcePages {
 public:
  TSourcePages(IDBMechanism* source, QString table, int size)
      : FSource(source), FTable(std::move(table)), FSize(size) {}

  // The next page (empty at the end); false with the statement and its failure.
  bool Next(IntfPtr<IDBQuery>& page, QString& sql, QString& error) {
    page = FSource->NewQuery();
    if (FByRowId) {
      sql =
          QStringLiteral("SELECT rowid AS %1, * FROM %2%3 ORDER BY rowid LIMIT %4")
              .arg(kRowIdColumn, FTable, FLastRowId ? QStringLiteral(" WHERE rowid > %1").arg(*FLastRowId) : QString())
              .arg(FSize);
      if (page->OpenSQL(sql)) {
        for (; !page->Eof(); page->Next()) FLastRowId = page->Fields(0)->AsInt64();
        page->First();
        return true;
      }
      if (FLastRowId) {
        error = page->GetLastError();
        return false;
      }
      FByRowId = false;  // a table without row ids
    }
    sql = QStringLiteral("SELECT * FROM %1 LIMIT %2 OFFSET %3").arg(FTable).arg(FSize).arg(FOffset);
    if (!page->OpenSQL(sql)) {
      error = page->GetLastError();
      return false;
    }
    FOffset += page->RecordCount();
    return true;
  }

  static inline const QString kRowIdColumn = QStringLiteral("BREVIK_TRANSFER_ROWID");

 private:
  IDBMechanism* FSource;
  QString FTable;
  int FSize;
  bool FByRowId = true;
  std::optional<qint64> FLastRowId;
  qint64 FOffset = 0;
};

}  // namespace

bool TDBTransfer::DoTotalTransfe(ITransferEntry* entry) {
  const QString table = entry->GetTableName();
  if (!FSource->TableExists(table)) {
    if (!entry->IsRequired()) return true;
    LogFailure(QStringLiteral("DoTotalTransfe-->源数据库中表【%1】不存在。").arg(table));
    return false;
  }
  if (!FTarget->TableExists(table)) {
    LogFailure(QStringLiteral("DoTotalTransfe-->目标数据库中表【%1】不存在。").arg(table));
    return false;
  }
  const QString countSql = QStringLiteral("SELECT COUNT(1) FROM %1").arg(table);
  const IntfPtr<IDBQuery> count = FSource->NewQuery();
  if (!count->OpenSQL(countSql)) {
    LogFailure(
        QStringLiteral("DoTotalTransfe-->源数库执行SQL【%1】异常，原因：%2。").arg(countSql, count->GetLastError()));
    return false;
  }
  const qint64 total = count->Fields(0)->AsInt64();
  if (total == 0) return true;

  QHash<QString, IntfPtr<TTargetField>> target;
  bool hasBlob = false;
  {
    const QString sql = QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(table);
    const IntfPtr<IDBQuery> probe = FTarget->NewQuery();
    if (!probe->OpenSQL(sql)) {
      LogFailure(Failure("", sql, probe->GetLastError()));
      return false;
    }
    if (!probe->IsEmpty()) {
      LogFailure(QStringLiteral("DoTotalTransfe-->目标数据库中表【%1】已存在数据。").arg(table));
      return false;
    }
    const IntfPtr<IDBFields> fields = probe->GetFields();
    for (int32_t i = 0; i < fields->GetCount(); ++i) {
      const IntfPtr<IDBField> field = fields->GetField(i);
      target.insert(field->GetName().toUpper(),
                    IntfPtr<TTargetField>(new TTargetField(field->GetName(), field->GetDataType())));
      hasBlob = hasBlob || IsBlob(field->GetDataType());
    }
  }
  const QString noCommon = QStringLiteral("DoTotalTransfe-->源数据库和目标数据中表【%1】中无相同的数据。").arg(table);

  // One prepared insert for the table, bound row by row: the entries' rules
  // apply to every plain column (a table with a binary column included, whose
  // binary values are bound as they are), and no row's text reaches the SQL.
  // A table with a binary column is read a row at a time.
  TSourcePages pages(FSource.get(), table, hasBlob ? 1 : kPageRows);
  const IntfPtr<IDBCommand> command = FTarget->NewCommand();
  const char* failure = hasBlob ? "带Blob字段-插入目标数据时" : "插入目标数据时";
  QList<TCommonColumn> columns;
  std::vector<int32_t> params;
  bool prepared = false;
  qint64 read = 0;
  for (;;) {
    IntfPtr<IDBQuery> page;
    QString sql, error;
    if (!pages.Next(page, sql, error)) {
      LogFailure(Failure("查询源数据库时", sql, error));
      return false;
    }
    const int32_t rows = page->RecordCount();
    if (rows == 0) return true;
    if (!prepared) {
      columns = CommonColumns(page.get(), target);
      if (!columns.isEmpty()) {
        command->SetSQL(QStringLiteral("INSERT INTO %1(%2) VALUES(%3);")
                            .arg(table, ColumnList(columns, QString()), ColumnList(columns, QStringLiteral(":"))));
        for (const TCommonColumn& column : columns)
          params.push_back(command->GetParams()->IndexOfParam(column.Target->GetName()));
      }
      prepared = true;
    }
    const IntfPtr<IDBRecord> record = page->GetRecord();
    const IntfPtr<IDBParams> bound = command->GetParams();
    for (; !page->Eof(); page->Next()) {
      ++read;
      if (columns.isEmpty()) {
        LogFailure(noCommon);
        continue;
      }
      bool taken = true;
      for (qsizetype c = 0; c < columns.size() && taken; ++c) {
        const TCommonColumn& column = columns[c];
        const int32_t at = params[static_cast<size_t>(c)];
        const IntfPtr<IDBValue> value = record->GetValue(column.Source);
        const int32_t type = column.Target->GetDataType();
        if (value->IsNull()) {
          bound->SetParamAt(at, QVariant());
        } else if (IsBlob(type)) {
          bound->SetParamAt(at, value->AsBlob());
        } else {
          QString literal;
          taken = entry->FormatValue(value.get(), column.Target.get(), literal, record.get());
          QVariant data = LiteralValue(literal);
          if (hasBlob && (type == 4 || type == 5) && data.typeId() == QMetaType::Double)
            data = std::round(data.toDouble() * 10000.0) / 10000.0;
          if (taken) bound->SetParamAt(at, data);
        }
      }
      if (taken && !command->Execute()) {
        LogFailure(Failure(failure, command->GetSQL(), command->GetLastError()));
        return false;
      }
      const int percent = static_cast<int>(read * 100 / total);
      if (percent != FProgress->GetPosition()) {
        FProgress->SetPosition(percent);
        ProcessMessages();
      }
    }
    ProcessMessages();
    if (rows < (hasBlob ? 1 : kPageRows)) return true;
  }
}
