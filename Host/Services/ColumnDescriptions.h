/*
 * Describes a column as a set of plain values with a bit set of flags, and a list that holds such
 * columns by reference. The setters store what they are given without checking it; the ranges are
 * checked where a column file is read. The list works on its entries through the column interface
 * alone, so it can hold columns of another implementation.
 */
#pragma once

// The host's column descriptions of grids, imports and exports.

#include "Common/Framework/ColumnInfo.h"
#include "Platform/InterfacedObject.h"

#include <bitset>
#include <vector>

class TColumnInfo final : public TInterfaced<TInterfacedObject, IColumnInfo> {
 public:
  QString GetCode() override { return FCode; }
  void SetCode(const QString& code) override { FCode = code; }
  QString GetCaption() override { return FCaption; }
  void SetCaption(const QString& caption) override { FCaption = caption; }
  QString GetFieldName() override { return FFieldName; }
  void SetFieldName(const QString& fieldName) override { FFieldName = fieldName; }
  int GetDataType() override { return FDataType; }
  void SetDataType(int dataType) override { FDataType = dataType; }
  int GetWidth() override { return FWidth; }
  void SetWidth(int width) override { FWidth = width; }
  int GetSumSetting() override { return FSumSetting; }
  void SetSumSetting(int setting) override { FSumSetting = setting; }
  bool GetFlag(TColumnFlag flag) override { return FFlags.test(static_cast<std::size_t>(flag)); }
  void SetFlag(TColumnFlag flag, bool value) override { FFlags.set(static_cast<std::size_t>(flag), value); }
  void Assign(IColumnInfo* source) override;

 private:
  // A flag's enum value is its bit position, so EditOnClick has to stay the highest: with a flag
  // beyond it, the bitset's test and set would throw std::out_of_range.
  static constexpr std::size_t kFlagCount = static_cast<std::size_t>(TColumnFlag::EditOnClick) + 1;
  QString FCode;
  QString FCaption;
  QString FFieldName;
  int FDataType = 0;
  int FWidth = 0;
  int FSumSetting = 0;
  // Starts with all bits cleared, so a new column is not even Visible until that flag is set.
  std::bitset<kFlagCount> FFlags;
};

class TColumnInfos final : public TInterfaced<TInterfacedObject, IColumnInfos> {
 public:
  int GetCount() override { return static_cast<int>(FColumns.size()); }
  void GetItem(int index, IntfPtr<IColumnInfo>& column) override;
  bool LoadFromFile(const QString& fileName) override;
  void Clear() override { FColumns.clear(); }
  int IndexOfFieldName(const QString& fieldName) override;
  int IndexOfCaption(const QString& caption) override;
  QString GetCaption(const QString& fieldName) override;
  void Add(IColumnInfo* column) override;
  void AddColumns(IColumnInfos* other) override;
  void Delete(int index) override;

 private:
  // Holds no null entry, since Add skips null and the file reader hands over parsed columns; the
  // lookups rely on this and call into entries unchecked.
  std::vector<IntfPtr<IColumnInfo>> FColumns;
};

// Enters the column classes into the host class table.
void RegisterColumnDescriptionClasses();
