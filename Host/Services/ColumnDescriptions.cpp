/*
 * Keeps an ordered list of columns and fills it from a column file or one by one. LoadFromFile has
 * the file read into a separate list and moves that in once the whole file has passed. Lookups
 * scan from the front, so the first match wins. Lists hold references to column objects, so a
 * change made to a column shows in each list that holds it.
 */
#include "ColumnDescriptions.h"

#include "ColumnFile.h"
#include "HostClasses.h"

#include "Common/Framework/HostObjects.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

// Reads through the interface, so the source may be another implementation; a null source or the
// column itself changes nothing.
void TColumnInfo::Assign(IColumnInfo* source) {
  if (!source || source == this) return;
  FCode = source->GetCode();
  FCaption = source->GetCaption();
  FFieldName = source->GetFieldName();
  FDataType = source->GetDataType();
  FWidth = source->GetWidth();
  FSumSetting = source->GetSumSetting();
  for (std::size_t i = 0; i < kFlagCount; ++i) FFlags.set(i, source->GetFlag(static_cast<TColumnFlag>(i)));
}

void TColumnInfos::GetItem(int index, IntfPtr<IColumnInfo>& column) {
  column = index >= 0 && index < GetCount() ? FColumns[static_cast<std::size_t>(index)] : nullptr;
}

// The present columns stay when the file cannot be read; the reason goes to the log.
bool TColumnInfos::LoadFromFile(const QString& fileName) {
  std::vector<IntfPtr<IColumnInfo>> columns;
  QString error;
  if (!ReadColumnFile(fileName, columns, error)) {
    LogMessage(QStringLiteral("[TColumnInfos.LoadFromFile]") + error);
    return false;
  }
  // Replaces the former columns rather than adding to them.
  FColumns = std::move(columns);
  return true;
}

// Ignores case, while IndexOfCaption compares exactly.
int TColumnInfos::IndexOfFieldName(const QString& fieldName) {
  for (std::size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i]->GetFieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

int TColumnInfos::IndexOfCaption(const QString& caption) {
  for (std::size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i]->GetCaption() == caption) return static_cast<int>(i);
  return -1;
}

QString TColumnInfos::GetCaption(const QString& fieldName) {
  const int index = IndexOfFieldName(fieldName);
  return index < 0 ? QString() : FColumns[static_cast<std::size_t>(index)]->GetCaption();
}

void TColumnInfos::Add(IColumnInfo* column) {
  if (column) FColumns.emplace_back(column);
}

// Shares the other list's columns. Given itself, a list of 3 ends with 6; a count read on each
// turn would grow with every Add.
void TColumnInfos::AddColumns(IColumnInfos* other) {
  if (!other) return;
  const int count = other->GetCount();  // read first: other may be this list
  for (int i = 0; i < count; ++i) {
    IntfPtr<IColumnInfo> column;
    other->GetItem(i, column);
    Add(column.get());
  }
}

// Throws on a bad index, whereas GetItem answers one with null.
void TColumnInfos::Delete(int index) {
  if (index < 0 || index >= GetCount()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  FColumns.erase(FColumns.begin() + index);
}

void RegisterColumnDescriptionClasses() {
  RegisterHostClass(kColumnInfosClass, BREVIK_CLASS_REF(TColumnInfos));
  RegisterHostClass(kColumnInfoClass, BREVIK_CLASS_REF(TColumnInfo));
}
