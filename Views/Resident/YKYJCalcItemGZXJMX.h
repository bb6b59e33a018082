#pragma once

// The wage detail of a computed item ("工资薪金明细查看"): the person, the
// cumulative tax, and four grids with one row per income item that took
// part in the computation (income and tax-free income, special deductions,
// special additional deductions, other deductions), each under its totals.

#include "YKYJCalcItemDlgBase.h"

#include <QHash>

namespace Wendle {

// One income item of a wage computation's detail.
struct TShowRecord {
  QString SDXM;
  // The amounts by the detail's keys; serious-illness expenses ("DBYL") are always 0.
  QHash<QString, Currency> Amounts;
};

class Tfrm_CalcItem_GZXJMX : public TCalcItemDlgBase {
 public:
  explicit Tfrm_CalcItem_GZXJMX(TComponent* owner);

  // One row per object of the detail, in order.
  void LoadDetailText(const QString& text) override;
  void InitUIData() override;

  const std::vector<TShowRecord>& Rows() const { return FRows; }
  // A cell's text: the income item's name in column 0, an amount elsewhere, empty beyond the columns.
  QString CellText(int grid, int row, int column) const;

  TVirtualStringTree* VSTMSSR = nullptr;
  TVirtualStringTree* VSTZXKC = nullptr;
  TVirtualStringTree* VSTZXFJKC = nullptr;
  TVirtualStringTree* VSTQTKC = nullptr;
  TPanel* pnlMSSR = nullptr;
  TPanel* pnlZXKC = nullptr;
  TPanel* pnlZXFJKC = nullptr;
  TPanel* pnlQTKC = nullptr;
  TKelEdit* edtZXKC = nullptr;
  TKelEdit* edtZXFJKC = nullptr;
  TKelEdit* edtQTKC = nullptr;
  TKelEdit* edtJC = nullptr;
  TKelEdit* edtLJZYKCDJZE = nullptr;

 private:
  std::vector<TShowRecord> FRows;
};

// The wage detail of the item: 0, or -1 (logged "[ShowYKYJCalcItemMX]").
int32_t ShowYKYJCalcItemMX(IYKYJCalcItem* item);

}  // namespace Wendle
