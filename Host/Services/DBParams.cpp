#include "DBParams.h"

#include <sqlite3.h>

namespace {

QString BareName(const QString& name) {
  if (!name.isEmpty() && QStringLiteral(":@$?").contains(name[0]))
    return name.mid(1);
  return name;
}

int BindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
  if (!value.isValid() || value.isNull()) return sqlite3_bind_null(stmt, index);
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
      return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
      return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      return sqlite3_bind_blob64(stmt, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    default: {
      const QByteArray text = value.toString().toUtf8();
      return sqlite3_bind_text64(stmt, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
}

}  // namespace

void TDBParams::SetParam(const QString& name, const QVariant& value) {
  const QString bare = BareName(name);
  for (auto& [known, existing] : FParams) {
    if (known.compare(bare, Qt::CaseInsensitive) == 0) {
      existing = value;
      return;
    }
  }
  FParams.emplace_back(bare, value);
}

bool TDBParams::Bind(sqlite3_stmt* stmt, QString& error) const {
  const int count = sqlite3_bind_parameter_count(stmt);
  for (int index = 1; index <= count; ++index) {
    const char* sqlName = sqlite3_bind_parameter_name(stmt, index);
    if (!sqlName) continue;  // a bare "?" has no name
    const QString name = QString::fromUtf8(sqlName + 1);  // without ":", "@", "$" or "?"
    for (const auto& [known, value] : FParams) {
      if (known.compare(name, Qt::CaseInsensitive) != 0) continue;
      if (BindValue(stmt, index, value) != SQLITE_OK) {
        error = QStringLiteral("参数%1的值无法绑定：%2").arg(name, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))));
        return false;
      }
      break;
    }
  }
  return true;
}
