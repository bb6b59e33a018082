#pragma once

// The in-memory data set the base functions make and the report printer
// reads: text fields with a name and a size, rows appended and posted one by
// one, read back in the order they were posted.

#include "Platform/IntfPtr.h"

#include <QString>

#include <cstdint>

// The kind of a text field, the only kind there is.
inline constexpr int32_t kDataSetFieldText = 1;

class IDataSet : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{6C0E8B3A-52D7-4F19-A0C4-9E3B71D2F568}")
  // Defines a field before the data set is opened; raises Exception for
  // another kind, a size below 1, a name used already or an open data set.
  virtual void AddField(const QString& name, int32_t kind, int32_t size) = 0;
  // Opens the data set for rows; raises Exception without fields.
  virtual void Open() = 0;
  // Starts a new row, every field empty; a row not posted is dropped.
  virtual void Append() = 0;
  // Sets a field of the row being appended; a text longer than the field's
  // size keeps its first size characters. Raises Exception for an
  // unknown field or when no row is being appended.
  virtual void SetFieldText(const QString& name, const QString& text) = 0;
  // Adds the row being appended; raises Exception when there is none.
  virtual void Post() = 0;

  // The process-wide number the report printer finds this data set by
  // (Platform/ObjectHandles.h); it stands for the data set while it lives.
  virtual int32_t GetHandle() = 0;

  // Reading back.
  virtual bool IsOpen() = 0;
  virtual int32_t FieldCount() = 0;
  virtual QString FieldName(int32_t index) = 0;
  virtual int32_t FieldSize(int32_t index) = 0;
  // The index of a field (names compared without regard to case); -1 when unknown.
  virtual int32_t FieldIndex(const QString& name) = 0;
  virtual int32_t RecordCount() = 0;
  // A posted row's field; raises Exception outside the rows or fields.
  virtual QString FieldText(int32_t record, int32_t field) = 0;
};
