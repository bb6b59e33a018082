#include "DBParams.h"

#include "Platform/Exceptions.h"

#include <sqlite3.h>

namespace {

QString BareName(const QString& name) {
  if (!name.isEmpty() && QStringLiteral(":@$?").contains(name[0])) return name.mid(1);
  return name;
}

// Texts are bound as UTF-8 from the buffer of their parameter, which
// lives until the parameter is bound again: a statement steps right after
// its binding, so the database reads the text where it is rather than
// copying it, and a buffer keeps its room from one row to the next. An
// ASCII text, as most stored texts are (codes, months, dates,
// identifiers), is narrowed into it without a conversion of its own.
int BindText(sqlite3_stmt* stmt, int index, const QString& text, std::string& buffer) {
  const qsizetype size = text.size();
  const ushort* wide = text.utf16();
  buffer.resize(static_cast<size_t>(size));
  qsizetype i = 0;
  for (; i < size && wide[i] < 0x80; ++i) buffer[static_cast<size_t>(i)] = static_cast<char>(wide[i]);
  if (i < size) {
    const QByteArray utf8 = text.toUtf8();
    buffer.assign(utf8.constData(), static_cast<size_t>(utf8.size()));
  }
  return sqlite3_bind_text64(stmt, index, buffer.data(), buffer.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* stmt, int index, const QVariant& value, std::string& buffer) {
  // The types a row statement binds, read in place: a save binds every
  // column of every row. None of them is ever a null variant.
  switch (value.typeId()) {
    case QMetaType::Double:
      return sqlite3_bind_double(stmt, index, *static_cast<const double*>(value.constData()));
    case QMetaType::LongLong:
      return sqlite3_bind_int64(stmt, index, *static_cast<const qlonglong*>(value.constData()));
    case QMetaType::QString:
      return BindText(stmt, index, *static_cast<const QString*>(value.constData()), buffer);
    default:
      break;
  }
  if (!value.isValid() || value.isNull()) return sqlite3_bind_null(stmt, index);
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
      return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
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

void TDBParams::Clear() {
  FParams.clear();
  FSlotByName.clear();
  ++FLayout;
}

int TDBParams::SlotOf(const QString& bareName) const {
  if (const auto found = FSlotByName.constFind(bareName); found != FSlotByName.constEnd()) return found.value();
  for (size_t slot = 0; slot < FParams.size(); ++slot) {
    if (FParams[slot].first.compare(bareName, Qt::CaseInsensitive) == 0) {
      FSlotByName.insert(bareName, static_cast<int>(slot));
      return static_cast<int>(slot);
    }
  }
  return -1;
}

void TDBParams::SetParam(const QString& name, const QVariant& value) {
  const QString bare = BareName(name);
  if (const int slot = SlotOf(bare); slot >= 0) {
    FParams[static_cast<size_t>(slot)].second = value;
    return;
  }
  FSlotByName.insert(bare, static_cast<int>(FParams.size()));
  FParams.emplace_back(bare, value);
  ++FLayout;
}

int32_t TDBParams::IndexOfParam(const QString& name) {
  const QString bare = BareName(name);
  if (const int slot = SlotOf(bare); slot >= 0) return slot;
  SetParam(bare, QVariant());
  return static_cast<int32_t>(FParams.size()) - 1;
}

void TDBParams::ThrowIndexError(int32_t index) { throw EListError(QStringLiteral("参数序号%1超出范围").arg(index)); }

void TDBParams::SetParamAt(int32_t index, const QVariant& value) { ValueAt(index) = value; }

void TDBParams::MapStatement(sqlite3_stmt* stmt, TBindMap& map) const {
  const int count = sqlite3_bind_parameter_count(stmt);
  map.FSlots.assign(static_cast<size_t>(count), -1);
  for (int index = 1; index <= count; ++index) {
    const char* sqlName = sqlite3_bind_parameter_name(stmt, index);
    if (!sqlName) continue;                                                               // a bare "?" has no name
    map.FSlots[static_cast<size_t>(index - 1)] = SlotOf(QString::fromUtf8(sqlName + 1));  // without its prefix
  }
  map.FStmt = stmt;
  map.FLayout = FLayout;
}

bool TDBParams::Bind(sqlite3_stmt* stmt, QString& error, TBindMap* map) const {
  TBindMap local;
  TBindMap& slots = map ? *map : local;
  if (slots.FStmt != stmt || slots.FLayout != FLayout) MapStatement(stmt, slots);
  if (FTexts.size() < FParams.size()) FTexts.resize(FParams.size());
  for (size_t i = 0; i < slots.FSlots.size(); ++i) {
    const int slot = slots.FSlots[i];
    if (slot < 0) continue;
    const int index = static_cast<int>(i) + 1;
    if (BindValue(stmt, index, FParams[static_cast<size_t>(slot)].second, FTexts[static_cast<size_t>(slot)]) !=
        SQLITE_OK) {
      error = QStringLiteral("参数%1的值无法绑定：%2")
                  .arg(QString::fromUtf8(sqlite3_bind_parameter_name(stmt, index) + 1),
                       QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))));
      return false;
    }
  }
  return true;
}
