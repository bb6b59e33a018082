/*
 * Writes wage rows into a new workbook through the framework's Excel service and saves it under
 * the caller's path.
 */
#include "FillListSupport.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"

#include <gtest/gtest.h>

void WriteWageWorkbook(const QString& file, const QList<QStringList>& rows) {
  const IntfPtr<IExcelService> excel = GetExcelService();
  excel->NewWorkBook();
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  sheet->SetCellText(0, 0, QStringLiteral("正常工资薪金所得"));
  const QStringList header{QStringLiteral("工号"), QStringLiteral("*姓名"), QStringLiteral("*证照类型"),
                           QStringLiteral("*证照号码"), QStringLiteral("收入额")};
  for (int c = 0; c < header.size(); ++c) sheet->SetCellText(c, 1, header[c]);
  const QString identity = GetZZLXCodeDict()->GetCaption(QStringLiteral("201"));
  for (int i = 0; i < rows.size(); ++i) {
    // An entry needs at least four texts, read here unchecked; the identity caption goes in third
    // to match the header.
    const QStringList cells{rows[i][0], rows[i][1], identity, rows[i][2], rows[i][3]};
    // Cells are addressed column first, from 0: entry 0 lands in row 2, below title and header.
    for (int c = 0; c < cells.size(); ++c) sheet->SetCellText(c, 2 + i, cells[c]);
  }
  EXPECT_TRUE(excel->SaveFile(file)) << excel->GetLastError().toStdString();
  excel->CloseFile();
}
