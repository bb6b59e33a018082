// The in-memory data set: fields first, then rows appended and posted.

#include "MemDataSet.h"

#include "Platform/Exceptions.h"
#include "Platform/ObjectHandles.h"

// The handle is made for the IDataSet base pointer, hence the cast, and the destructor gives it
// back.
TMemDataSet::TMemDataSet() : FHandle(NewObjectHandle(static_cast<IDataSet*>(this))) {}

TMemDataSet::~TMemDataSet() { FreeObjectHandle(FHandle); }

void TMemDataSet::AddField(const QString& name, int32_t kind, int32_t size) {
  // Append sizes each row from the field list, so a field added after opening would leave earlier
  // rows too short.
  if (FOpen) throw Exception(QStringLiteral("数据集已打开，不能再增加字段[%1]。").arg(name));
  if (kind != kDataSetFieldText || size < 1) throw Exception(QStringLiteral("字段[%1]的类型或长度不正确。").arg(name));
  if (name.isEmpty() || FieldIndex(name) >= 0) throw Exception(QStringLiteral("字段[%1]重复或没有名称。").arg(name));
  FFields.push_back({name, size});
}

void TMemDataSet::Open() {
  if (FFields.empty()) throw Exception(QStringLiteral("数据集没有字段，不能打开。"));
  FOpen = true;
}

void TMemDataSet::Append() {
  if (!FOpen) throw Exception(QStringLiteral("数据集未打开。"));
  // Starts a row of empty texts, one per field; a row still pending is replaced and its texts are
  // lost.
  FAppending.emplace(FFields.size());
}

// Writes to the pending row only and cuts the text to the field's size in QChars: size 4 keeps
// "ABCD" of "ABCDEF".
void TMemDataSet::SetFieldText(const QString& name, const QString& text) {
  const int32_t index = FieldIndex(name);
  if (index < 0) throw Exception(QStringLiteral("字段[%1]不存在。").arg(name));
  if (!FAppending) throw Exception(QStringLiteral("数据集不在编辑状态。"));
  (*FAppending)[static_cast<size_t>(index)] = text.left(FieldAt(index).Size);
}

void TMemDataSet::Post() {
  if (!FAppending) throw Exception(QStringLiteral("数据集不在编辑状态。"));
  FRecords.push_back(std::move(*FAppending));
  // Moving the row out leaves the optional engaged, so only this reset ends the pending state that
  // SetFieldText and Post test.
  FAppending.reset();
}

const TMemDataSet::TField& TMemDataSet::FieldAt(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(FFields.size()))
    throw Exception(QStringLiteral("字段序号[%1]超出范围。").arg(index));
  return FFields[static_cast<size_t>(index)];
}

QString TMemDataSet::FieldName(int32_t index) { return FieldAt(index).Name; }

int32_t TMemDataSet::FieldSize(int32_t index) { return FieldAt(index).Size; }

int32_t TMemDataSet::FieldIndex(const QString& name) {
  for (size_t i = 0; i < FFields.size(); ++i)
    if (FFields[i].Name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int32_t>(i);
  return -1;
}

QString TMemDataSet::FieldText(int32_t record, int32_t field) {
  // Called for its range check alone, which throws before the row is indexed.
  FieldAt(field);
  if (record < 0 || record >= RecordCount()) throw Exception(QStringLiteral("记录序号[%1]超出范围。").arg(record));
  return FRecords[static_cast<size_t>(record)][static_cast<size_t>(field)];
}
