// The ten voucher sheets of the export template, cell by cell.

#include "VoucherTemplate.h"

namespace {

constexpr int kSheets = 10;

void VoucherSheet(TExcelSheetData& sheet) {
  sheet.Set(0, 0, QStringLiteral("银行端缴税凭证"));
  // A merge names its first column and row, then its last ones, both included: columns 0 to 7
  // here.
  sheet.Merge({0, 0, 7, 0});
  sheet.Set(0, 1, QStringLiteral("电子税票号码："));
  sheet.Merge({0, 1, 1, 1});
  sheet.Set(4, 1, QStringLiteral("填发日期："));
  sheet.Set(0, 2, QStringLiteral("纳税人识别号："));
  sheet.Set(5, 2, QStringLiteral("税务机关代码："));
  sheet.Set(0, 3, QStringLiteral("纳税人名称："));
  sheet.Set(5, 3, QStringLiteral("税务机关名称："));
  sheet.Set(5, 5, QStringLiteral("缴款期限："));
  sheet.Set(0, 6, QStringLiteral("征收项目"));
  // The line captions span columns 0 to 2, 3 to 5 and 6; row 7 below stays empty for the lines.
  sheet.Merge({0, 6, 2, 6});
  sheet.Set(3, 6, QStringLiteral("征收品目"));
  sheet.Merge({3, 6, 5, 6});
  sheet.Set(6, 6, QStringLiteral("金额"));
  // Rows 8 and 9 take the totals whole, caption included.
  sheet.Merge({0, 8, 7, 8});
  sheet.Merge({0, 9, 7, 9});
  sheet.Set(0, 11, QStringLiteral("请持本凭证于缴款期限内到银行柜台缴纳税款。"));
  sheet.Merge({0, 11, 7, 11});
  sheet.Set(5, 17, QStringLiteral("打印次数："));
  for (int column = 0; column < 8; ++column) sheet.AutoFit(column);
}

}  // namespace

// A null result lets the template writer try the next family of layouts with the same name.
std::shared_ptr<TExcelWorkbookData> VoucherTemplate(const QString& layout) {
  if (layout != QLatin1String("YHJKPZExport")) return nullptr;
  const std::shared_ptr<TExcelWorkbookData> book = TExcelWorkbookData::NewEmpty();
  // A new workbook already holds a sheet; dropping it leaves exactly the sheets 凭证1 to 凭证10.
  book->sheets.clear();
  for (int i = 0; i < kSheets; ++i) {
    book->sheets.push_back(std::make_shared<TExcelSheetData>(QStringLiteral("凭证%1").arg(i + 1)));
    VoucherSheet(*book->sheets.back());
  }
  return book;
}
