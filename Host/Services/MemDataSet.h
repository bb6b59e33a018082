/*
 * Holds a table of texts in memory that is built in a fixed order: fields are added, Open freezes
 * them, then each row goes through Append, SetFieldText and Post. Reading by record and field
 * number sees posted rows only. Wrong order and bad indexes raise an Exception.
 */
#pragma once

// The base functions' in-memory data set (Common/Framework/DataSetIntf.h).

#include "Common/Framework/DataSetIntf.h"
#include "Platform/InterfacedObject.h"

#include <optional>
#include <vector>

class TMemDataSet final : public TInterfaced<TInterfacedObject, IDataSet> {
 public:
  TMemDataSet();
  ~TMemDataSet() override;

  void AddField(const QString& name, int32_t kind, int32_t size) override;
  void Open() override;
  void Append() override;
  void SetFieldText(const QString& name, const QString& text) override;
  void Post() override;
  int32_t GetHandle() override { return FHandle; }
  bool IsOpen() override { return FOpen; }
  int32_t FieldCount() override { return static_cast<int32_t>(FFields.size()); }
  QString FieldName(int32_t index) override;
  int32_t FieldSize(int32_t index) override;
  int32_t FieldIndex(const QString& name) override;
  int32_t RecordCount() override { return static_cast<int32_t>(FRecords.size()); }
  QString FieldText(int32_t record, int32_t field) override;

 private:
  struct TField {
    QString Name;
    int32_t Size = 0;
  };
  const TField& FieldAt(int32_t index) const;

  int32_t FHandle = 0;
  bool FOpen = false;
  std::vector<TField> FFields;
  std::vector<std::vector<QString>> FRecords;
  // Engaged only between Append and Post; its texts stand in the same order as FFields.
  std::optional<std::vector<QString>> FAppending;
};
