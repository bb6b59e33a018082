/*
 * Keeps column settings as plain values, without checks or side effects, so whoever fills an item
 * answers for sensible values. The list adds typed access and lookup by field name to a general
 * item container. List order and XH are independent: storing an XH moves nothing until someone
 * sorts.
 */
#pragma once

// One column's setting and the ordered list of them.

#include "Common/Framework/f_ColumnSetMgrIntf.h"

class TColumnSetItem final : public TInterfaced<TBusinessObject, IColumnSetItem> {
  BREVIK_PUBLISHED(TColumnSetItem, TBusinessObject)

 public:
  void SetCaption(const QString& value) override { FCaption = value; }
  void SetFieldName(const QString& value) override { FFieldName = value; }
  void SetIsSum(int32_t value) override { FIsSum = value; }
  void SetIsVisible(bool value) override { FIsVisible = value; }
  void SetXH(int32_t value) override { FXH = value; }
  void SetIsExport(bool value) override { FIsExport = value; }
  void SetIsFix(bool value) override { FIsFix = value; }
  QString GetCaption() override { return FCaption; }
  QString GetFieldName() override { return FFieldName; }
  int32_t GetIsSum() override { return FIsSum; }
  bool GetIsVisible() override { return FIsVisible; }
  int32_t GetXH() override { return FXH; }
  bool GetIsExport() override { return FIsExport; }
  bool GetIsFix() override { return FIsFix; }
  TColSortDirection GetSortDirection() override { return FSortDirection; }
  void SetSortDirection(TColSortDirection value) override { FSortDirection = value; }
  void SetbMust(bool value) override { FbMust = value; }
  bool GetbMust() override { return FbMust; }

 private:
  QString FFieldName;
  QString FCaption;
  // The wanted position, used as the sort key when settings are applied; equal values are allowed.
  int32_t FXH = 0;
  bool FIsVisible = false;
  // A number rather than a flag, because it has three states: -1 cannot be summed, 0 not summed, 1
  // summed.
  int32_t FIsSum = 0;
  bool FIsExport = false;
  bool FIsFix = false;
  TColSortDirection FSortDirection = sdNull;
  bool FbMust = false;
};

class TColumnSetItems final : public TInterfaced<TItems, IColumnSetItems> {
 public:
  IntfPtr<IColumnSetItem> GetColumnSetItem(int index) override;
  void SetColumnSetItem(int index, IColumnSetItem* item) override { SetItem(index, item); }
  IntfPtr<IColumnSetItem> GetItemByFieldName(const QString& fieldName) override;
  void ClearSortDirection() override;
};
