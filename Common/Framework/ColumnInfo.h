#pragma once

// Column descriptions of a grid, an import or an export.

#include "Platform/IntfPtr.h"

#include <QString>

// The Boolean settings of a column.
enum class TColumnFlag {
  Visible,       // shown in the grid
  Fixed,         // kept at the left when scrolling
  Required,      // a value must be given
  Importable,    // takes part in an import mapping
  MustImport,    // must be mapped when importing
  MustShow,      // cannot be hidden
  Configurable,  // offered in the column settings
  Editable,      // editable in the grid
  Exported,      // written by an export
  EditOnClick,   // the editor opens on the first click
};

// Data types of a column; 2 and 3 are decimal numbers, other values text.
inline constexpr int kColumnInteger = 1;
inline constexpr int kColumnDate = 6;
inline constexpr int kColumnPercentage = 10;
inline constexpr int kColumnYesNo = 11;
inline bool IsDecimalColumn(int dataType) { return dataType == 2 || dataType == 3; }

class IColumnInfo : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{E45E6A27-9287-45FC-9842-7AF0528BBF49}")
  virtual QString GetCode() = 0;
  virtual void SetCode(const QString& code) = 0;
  virtual QString GetCaption() = 0;
  virtual void SetCaption(const QString& caption) = 0;
  // The published property the column shows.
  virtual QString GetFieldName() = 0;
  virtual void SetFieldName(const QString& fieldName) = 0;
  // One of the data types above.
  virtual int GetDataType() = 0;
  virtual void SetDataType(int dataType) = 0;
  virtual int GetWidth() = 0;
  virtual void SetWidth(int width) = 0;
  // -1 never summed, 0 not summed, 1 summed in the footer.
  virtual int GetSumSetting() = 0;
  virtual void SetSumSetting(int setting) = 0;
  virtual bool GetFlag(TColumnFlag flag) = 0;
  virtual void SetFlag(TColumnFlag flag, bool value) = 0;
  // Takes over every value of another description.
  virtual void Assign(IColumnInfo* source) = 0;
};

class IColumnInfos : public virtual IInterface {
 public:
  // The factory offers the column descriptions under the GUID of IItems
  // (kColumnInfosClass); the interface has an identifier of its own, so that
  // a query can never hand out one of the two for the other.
  BREVIK_INTERFACE(IInterface, "{C5718BC1-09F7-47C3-B40F-5782891C8983}")
  virtual int GetCount() = 0;
  // The description at index, or none outside the list.
  virtual void GetItem(int index, IntfPtr<IColumnInfo>& column) = 0;
  // Reads the descriptions of a column file in place of the present ones;
  // false when the file cannot be read, and the present ones stay. The
  // host's column files are described in Host/Services/ColumnFile.h.
  virtual bool LoadFromFile(const QString& fileName) = 0;
  virtual void Clear() = 0;
  // -1 when absent. Field names compare without regard to case, captions exactly.
  virtual int IndexOfFieldName(const QString& fieldName) = 0;
  virtual int IndexOfCaption(const QString& caption) = 0;
  // The caption of the column of a field name; empty when absent.
  virtual QString GetCaption(const QString& fieldName) = 0;
  virtual void Add(IColumnInfo* column) = 0;
  // Appends every description of another list (the same descriptions, not copies).
  virtual void AddColumns(IColumnInfos* other) = 0;
  // Raises EListError "List index out of bounds (index)" outside the list.
  virtual void Delete(int index) = 0;
};
