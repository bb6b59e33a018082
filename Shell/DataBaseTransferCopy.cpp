// The copy of one table from the previous generation's database into the
// client's: the source read in pages, the rows each entry takes over written
// with one script per page; tables with a binary column row by row, bound.

#include "DataBaseTransfer.h"

#include "Logger.h"

#include "Common/Framework/ProgressView.h"
#include "Platform/Conversions.h"

#include <QHash>

#include <cmath>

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
  const IntfPtr<IDBCommand> command = FTarget->NewCommand();

  if (!hasBlob) {
    qint64 offset = 0;
    qint64 copied = 0;
    QList<TCommonColumn> columns;
    QString columnList;
    bool columnsKnown = false;
    for (;;) {
      const QString sql = QStringLiteral("SELECT * FROM %1 LIMIT %2 OFFSET %3").arg(table).arg(kPageRows).arg(offset);
      const IntfPtr<IDBQuery> page = FSource->NewQuery();
      if (!page->OpenSQL(sql)) {
        LogFailure(Failure("查询源数据库时", sql, page->GetLastError()));
        return false;
      }
      const int32_t rows = page->RecordCount();
      QString script;
      const IntfPtr<IDBRecord> record = page->GetRecord();
      for (; !page->Eof(); page->Next()) {
        ++copied;
        if (!columnsKnown) {
          columns = CommonColumns(page.get(), target);
          columnList = ColumnList(columns, QString());
          columnsKnown = true;
        }
        if (columns.isEmpty()) {
          LogFailure(noCommon);
        } else {
          QStringList values;
          bool taken = true;
          for (const TCommonColumn& column : columns) {
            const IntfPtr<IDBValue> value = record->GetValue(column.Source);
            QString literal = QStringLiteral("NULL");
            if (!value->IsNull() && !entry->FormatValue(value.get(), column.Target.get(), literal, record.get())) {
              taken = false;
              break;
            }
            values << literal;
          }
          if (taken)
            script +=
                QStringLiteral("INSERT INTO %1(%2) VALUES(%3);").arg(table, columnList, values.join(QLatin1Char(',')));
        }
        const int percent = static_cast<int>(copied * 100 / total);
        if (percent != FProgress->GetPosition()) {
          FProgress->SetPosition(percent);
          ProcessMessages();
        }
      }
      if (!script.isEmpty() && !command->ExecuteSQL(script)) {
        LogFailure(Failure("插入目标数据时", script, command->GetLastError()));
        return false;
      }
      offset += rows;
      ProcessMessages();
      if (rows < kPageRows) return true;
    }
  }

  // Row by row, every value bound; the entries' rules apply to the plain
  // columns, so the company filter and the conversions hold here too.
  qint64 offset = 0;
  QList<TCommonColumn> columns;
  bool prepared = false;
  for (;;) {
    const QString sql = QStringLiteral("SELECT * FROM %1 LIMIT 1 OFFSET %2").arg(table).arg(offset);
    const IntfPtr<IDBQuery> page = FSource->NewQuery();
    if (!page->OpenSQL(sql)) {
      LogFailure(Failure("查询源数据库时", sql, page->GetLastError()));
      return false;
    }
    if (page->IsEmpty()) return true;
    if (!prepared) {
      columns = CommonColumns(page.get(), target);
      if (!columns.isEmpty())
        command->SetSQL(QStringLiteral("INSERT INTO %1(%2) VALUES(%3);")
                            .arg(table, ColumnList(columns, QString()), ColumnList(columns, QStringLiteral(":"))));
      prepared = true;
    }
    if (columns.isEmpty()) {
      LogFailure(noCommon);
      offset += page->RecordCount();
      continue;
    }
    const IntfPtr<IDBRecord> record = page->GetRecord();
    const IntfPtr<IDBParams> params = command->GetParams();
    params->Clear();
    bool taken = true;
    for (const TCommonColumn& column : columns) {
      const QString name = column.Target->GetName();
      const IntfPtr<IDBValue> value = record->GetValue(column.Source);
      const int32_t type = column.Target->GetDataType();
      if (value->IsNull()) {
        params->SetParam(name, QVariant());
      } else if (IsBlob(type)) {
        params->SetBlobParam(name, value->AsBlob());
      } else {
        QString literal;
        if (!entry->FormatValue(value.get(), column.Target.get(), literal, record.get())) {
          taken = false;
          break;
        }
        QVariant bound = LiteralValue(literal);
        if ((type == 4 || type == 5) && bound.typeId() == QMetaType::Double)
          bound = std::round(bound.toDouble() * 10000.0) / 10000.0;
        params->SetParam(name, bound);
      }
    }
    if (taken && !command->Execute()) {
      LogFailure(QStringLiteral("DoTotalTransfe-->带Blob字段-插入目标数据时执行SQL【%1】异常，原因：%2。")
                     .arg(command->GetSQL(), command->GetLastError()));
      return false;
    }
    offset += 1;
  }
}
