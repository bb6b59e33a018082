#pragma once

// The column sets of the grids: which columns are shown, in which order,
// summed, exported, fixed and sorted, kept per withholding agent and grid
// by the column-set service of the application managers.

#include "BusinessObject.h"
#include "ColumnInfo.h"
#include "Items.h"

#include "Platform/TypeInfo.h"

BREVIK_ENUM(TColSortDirection, sdNull, sdAsc, sdDesc)

// One column's setting; FieldName is its key.
class IColumnSetItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{85E34D54-60CD-4D42-9275-98028D7B03B2}")
  virtual void SetCaption(const QString& value) = 0;
  virtual void SetFieldName(const QString& value) = 0;
  // -1 the column cannot be summed, 0 summable but not summed, 1 summed.
  virtual void SetIsSum(int32_t value) = 0;
  virtual void SetIsVisible(bool value) = 0;
  virtual void SetXH(int32_t value) = 0;
  virtual void SetIsExport(bool value) = 0;
  virtual void SetIsFix(bool value) = 0;
  virtual QString GetCaption() = 0;
  virtual QString GetFieldName() = 0;
  virtual int32_t GetIsSum() = 0;
  virtual bool GetIsVisible() = 0;
  virtual int32_t GetXH() = 0;
  virtual bool GetIsExport() = 0;
  virtual bool GetIsFix() = 0;
  virtual TColSortDirection GetSortDirection() = 0;
  virtual void SetSortDirection(TColSortDirection value) = 0;
  virtual void SetbMust(bool value) = 0;
  virtual bool GetbMust() = 0;
};

class IColumnSetItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{C39153C9-23B8-43C5-9FE4-BB465BB68746}")
  // None outside the list.
  virtual IntfPtr<IColumnSetItem> GetColumnSetItem(int index) = 0;
  virtual void SetColumnSetItem(int index, IColumnSetItem* item) = 0;
  // The first item of the field name (compared exactly), or none.
  virtual IntfPtr<IColumnSetItem> GetItemByFieldName(const QString& fieldName) = 0;
  // Every item's sort direction back to sdNull.
  virtual void ClearSortDirection() = 0;
};

class IColumnSetManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{D3DC1C9B-13A0-484F-BD08-D6810F23BD2C}")
  virtual void NewColumnSetItem(IntfPtr<IColumnSetItem>& item) = 0;
  virtual void NewColumnSetItems(IntfPtr<IColumnSetItems>& items) = 0;
  // The grid's defaults from the descriptions, overlaid with what was saved
  // for the current withholding agent; the manager's own list, in the order
  // of the descriptions.
  virtual void LoadColumnSet(const QString& gridName, IColumnInfos* columns, IntfPtr<IColumnSetItems>& items) = 0;
  // 0, or -1 when the set could not be saved.
  virtual int32_t SaveColumnSetItems(const QString& gridName, IColumnSetItems* items) = 0;
  // As LoadColumnSet, then the descriptions rebuilt in the items' order with their flags.
  virtual void ApplyColumnSet(const QString& gridName, IntfPtr<IColumnInfos>& columns) = 0;
  // The defaults of the descriptions for the grid of the last load or apply.
  virtual void GetDefaultColumnSet(IColumnInfos* columns, IntfPtr<IColumnSetItems>& items) = 0;
  virtual IntfPtr<IColumnSetItems> GetColumnSetItems() = 0;
  // The first sorted item; sdNull and the field name untouched when none is.
  virtual void GetSortColumn(TColSortDirection& direction, QString& fieldName) = 0;
};
