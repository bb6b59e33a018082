#pragma once

// The cumulative labour detail of a computed item ("劳务报酬所得(保险营销员、
// 证券经纪人)明细查看"): this period's stored labour row, read from the
// database, beside the year's amounts of the computed item, from which the
// earlier periods' accumulated amounts follow by subtraction.

#include "YKYJCalcItemDlgBase.h"

#include "Platform/Json.h"

#include <vector>

namespace Wendle {

class Tfrm_CalcItem_AccumulateLWBC : public TCalcItemDlgBase {
 public:
  explicit Tfrm_CalcItem_AccumulateLWBC(TComponent* owner);

  // Reads the period's row; false, and nothing filled, when there is not
  // exactly one or the query failed (then "查询数据失败，请联系服务提供商。").
  bool LoadRow();
  void DoLoadData() override { LoadRow(); }
  void InitUIData() override;

  const TJsonValue& Income() const { return FIncome; }
  const TJsonValue& Deduction() const { return FDeduction; }
  const std::vector<TJsonValue>& OtherRows() const { return FOtherRows; }
  // A cell's stored text (grid 0 income, 1 deduction, 2 the other rows); empty for an unknown column.
  QString CellText(int grid, int row, int column) const;

  TVirtualStringTree* VSTMSSR = nullptr;
  TVirtualStringTree* VSTQTKC = nullptr;
  TVirtualStringTree* VSTOther = nullptr;
  TPanel* pnlMSSR = nullptr;
  TPanel* pnlQTKC = nullptr;
  TPanel* pnlOther = nullptr;

 protected:
  // The table the period's row is read from: the general labour manager's.
  virtual QString RowTableName();

 private:
  TJsonValue FIncome = TJsonValue::Object();
  TJsonValue FDeduction = TJsonValue::Object();
  std::vector<TJsonValue> FOtherRows;
};

namespace f_FrmYKYJCalcItem_AccumulateLWBC {

// The cumulative labour detail of the item: 0, or -1 (logged "[ShowYKYJCalcItemMX]").
int32_t ShowYKYJCalcItemMX(IYKYJCalcItem* item);

}  // namespace f_FrmYKYJCalcItem_AccumulateLWBC

}  // namespace Wendle
