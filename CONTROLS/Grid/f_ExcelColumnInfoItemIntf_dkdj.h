#pragma once

// The columns found in the header row of a user's own Excel sheet or text
// file: where each stands, what the file calls it, and which system field
// it was matched to. The file reader builds the list; the column-mapping
// wizard proposes its mapping from it.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/Items.h"

#include "Platform/TypeInfo.h"

BREVIK_ENUM(TColumnState, csNotImport, csNew, csMatch)
BREVIK_ENUM(TColumnStyle, csCombobox, csText)
// A database field's type.
BREVIK_ENUM(TFieldDataType, fdtUnknown, fdtSmallInt, fdtInteger, fdtInteger64, fdtFloat, fdtCurrency, fdtString,
            fdtWideString, fdtBoolean, fdtDate, fdtTime, fdtDateTime, fdtBlob, fdtMemo, fdtImage, fdtGUID, fdtAutoInc)
// Scoped: the tree's incremental search has an isNone of its own.
enum class TImageState : uint8_t { isNone, isNew, isMatch };
[[maybe_unused]] inline const TTypeInfo& BrevikEnumTypeInfo(TImageState*) {
  static const TTypeInfo info = TTypeInfo::Enumeration(QStringLiteral("TImageState"), u"isNone, isNew, isMatch");
  return info;
}

class IExcelColumnInfoItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{74A9B572-1B9A-4C49-91F2-9FF048D9A28B}")
  // The header text as read (trimmed, blanks and "*" removed).
  virtual QString GetCaption() = 0;
  // Zero-based column of the sheet, or item of the text file's header line.
  virtual int32_t GetColumnIndex() = 0;
  virtual TColumnState GetColumnState() = 0;
  // The column's letters in the sheet: "A" for the first.
  virtual QString GetExcelCaption() = 0;
  virtual QString GetJSGS() = 0;
  // Caption of the matched system column; empty when unmatched.
  virtual QString GetXTSBX() = 0;
  // Field name of the matched system column; empty when unmatched.
  virtual QString GetZDM() = 0;
  virtual void SetCaption(const QString& value) = 0;
  virtual void SetColumnIndex(int32_t value) = 0;
  virtual void SetColumnState(TColumnState value) = 0;
  virtual void SetExcelCaption(const QString& value) = 0;
  virtual void SetJSGS(const QString& value) = 0;
  virtual void SetXTSBX(const QString& value) = 0;
  virtual void SetZDM(const QString& value) = 0;
  virtual TImageState GetImageState() = 0;
  virtual void SetImageState(TImageState value) = 0;
  virtual TColumnStyle GetColumnStyle() = 0;
  virtual void SetColumnStyle(TColumnStyle value) = 0;
  virtual TFieldDataType GetColumnValueType() = 0;
  virtual void SetColumnValueType(TFieldDataType value) = 0;
};

class IExcelColumnInfoItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{C5C79509-3A85-4606-9BE6-3332E1A24D9B}")
  using IItems::GetItem;
  using IItems::SetItem;
  // None outside the list.
  virtual void GetItem(int index, IntfPtr<IExcelColumnInfoItem>& item) = 0;
  virtual void SetItem(int index, IExcelColumnInfoItem* item) = 0;
  // A new item with the defaults, not added to the list.
  virtual void NewItem(IntfPtr<IExcelColumnInfoItem>& item) = 0;
};
