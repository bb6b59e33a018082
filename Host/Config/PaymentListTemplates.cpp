// The payment lists' Excel templates, cell by cell. Positions are (column,
// row), both from 0, as the Excel service takes them.

#include "PaymentListTemplates.h"

#include <initializer_list>

namespace {

// Captions of one row, from column 0 on; an empty caption leaves its cell free.
struct TCaptionRow {
  int Row;
  std::initializer_list<const char*> Captions;
};

struct TPaymentLayout {
  const char* Name;
  int Columns;
  // The title merged over the row's columns; none for a list without one.
  const char* Title;
  std::initializer_list<TCaptionRow> Rows;
};

// The detail print: the title in row 0; in row 1 the agent's name (2, 1) and
// the months from (6, 1) to (8, 1); the captions in row 2; from row 3 on each
// batch in a row of its own followed by a row per levy item.
// The query lists: their captions in row 0, a row per batch or levy item below.
// clang-format off
const TPaymentLayout kLayouts[] = {
    {"JKMXPrint", 9, "缴款明细",
     {{1, {"", "扣缴义务人名称：", "", "", "", "所得月份：", "", "至"}},
      {2, {"序号", "所得月份", "申报表", "征收品目", "税率", "税款所属期起", "税款所属期止", "应补（退）税额",
           "缴款期限"}}}},
    {"JKPCQuery", 7, nullptr,
     {{0, {"序号", "所得月份", "申报表", "应补（退）税额", "实缴税额", "缴款日期", "缴款状态"}}}},
    {"JKMXQuery", 7, nullptr,
     {{0, {"征收品目", "税率", "税款所属期起", "税款所属期止", "应补（退）税额", "实缴税额", "缴款期限"}}}},
};
// clang-format on

void Fill(const TPaymentLayout& layout, TExcelSheetData& sheet) {
  if (layout.Title) {
    sheet.Set(0, 0, QString::fromUtf8(layout.Title));
    sheet.Merge({0, 0, layout.Columns - 1, 0});
  }
  for (const TCaptionRow& row : layout.Rows) {
    int column = 0;
    for (const char* caption : row.Captions) {
      if (*caption) sheet.Set(column, row.Row, QString::fromUtf8(caption));
      ++column;
    }
  }
  for (int column = 0; column < layout.Columns; ++column) sheet.AutoFit(column);
}

}  // namespace

std::shared_ptr<TExcelWorkbookData> PaymentListTemplate(const QString& layout) {
  for (const TPaymentLayout& entry : kLayouts) {
    if (layout != QLatin1String(entry.Name)) continue;
    const std::shared_ptr<TExcelWorkbookData> book = TExcelWorkbookData::NewEmpty();
    Fill(entry, *book->sheets.front());
    return book;
  }
  return nullptr;
}
