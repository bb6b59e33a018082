// The schedules' Excel templates as the installation ships them, read
// through the host's Excel service: the cells the managers check or leave to
// be filled, so that layout and code cannot drift apart.

#include "JMXXTestSupport.h"

#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"

namespace {

QStringList RowTexts(IExcelSheet& sheet, int row, int columns) {
  QStringList texts;
  for (int column = 0; column < columns; ++column) texts << sheet.GetCellText(column, row);
  return texts;
}

}  // namespace

TEST_F(JMXXTest, TheSchedulesTemplatesHoldTheCellsTheManagersRelyOn) {
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  const IntfPtr<IExcelService> excel = GetExcelService();
  const auto open = [&](const QString& path) -> IntfPtr<IExcelSheet> {
    if (!excel->OpenFile(path)) {
      ADD_FAILURE() << path.toStdString() << ": " << excel->GetLastError().toStdString();
      return nullptr;
    }
    return excel->GetWorkBook()->GetActiveSheet();
  };

  // The reduction import: the nine captions of row 0, nothing else.
  const IntfPtr<IExcelSheet> import = open(app->GetHelpPath() + QStringLiteral("zy/非居民减免事项附表导入.xls"));
  ASSERT_TRUE(import);
  EXPECT_EQ(RowTexts(*import, 0, 10), QString::fromUtf8("工号|姓名|*证照类型|*证照号码|*所得项目|*减免方式|*减免事项|"
                                                        "*减免性质|*减免税额|")
                                          .split(QLatin1Char('|')));
  EXPECT_EQ(import->GetRowCount(), 1);

  // The reduction export: five reduction rows from 5 and their total in row
  // 10, five treaty rows from 14, the treaty total in 19 and the grand total in 20.
  const IntfPtr<IExcelSheet> reductions = open(app->GetTemplatePath() + QStringLiteral("减免信息导出.xls"));
  ASSERT_TRUE(reductions);
  EXPECT_TRUE(reductions->GetCellText(0, 1).startsWith(QStringLiteral("所属期")));
  EXPECT_EQ(RowTexts(*reductions, 4, 8).join(QLatin1Char('|')),
            QStringLiteral("序号|姓名|纳税人识别号|所得项目||减免事项||减免税额"));
  EXPECT_EQ(RowTexts(*reductions, 13, 8).join(QLatin1Char('|')),
            QStringLiteral("序号|姓名|纳税人识别号|协定内容|协定国家|税收协定名称|协定条款|减免税额"));
  for (const int row : {5, 6, 7, 8, 9, 11, 14, 15, 16, 17, 18})
    EXPECT_TRUE(reductions->IsRowEmpty(row)) << "row " << row << " is left to the export";
  EXPECT_EQ(reductions->GetCellText(0, 10), QStringLiteral("合计"));
  EXPECT_EQ(reductions->GetCellText(0, 19), QStringLiteral("合计"));
  EXPECT_EQ(reductions->GetCellText(0, 20), QStringLiteral("总计"));
  for (const int column : {2, 7}) EXPECT_EQ(reductions->GetCellText(column, 2), QString()) << "the agent's cells";

  // The equity-transfer export: the header cells and six detail rows, 10 to 15.
  const IntfPtr<IExcelSheet> equity =
      open(app->GetTemplatePath() + QStringLiteral("非居民_个人股东股权转让信息表.xls"));
  ASSERT_TRUE(equity);
  EXPECT_EQ(equity->GetCellText(2, 9), QStringLiteral("转让合同编号"));
  EXPECT_EQ(equity->GetCellText(14, 9), QStringLiteral("备注"));
  EXPECT_EQ(equity->GetCellText(14, 6), QStringLiteral("拥有规定资产的企业转让时净资产公允价值"));
  for (const int row : {7, 10, 11, 12, 13, 14, 15})
    EXPECT_TRUE(equity->IsRowEmpty(row)) << "row " << row << " is left to the export";
  for (const auto& [column, row] : {std::pair{3, 3}, std::pair{10, 3}})
    EXPECT_EQ(equity->GetCellText(column, row), QString()) << "the agent's cells";
  EXPECT_FALSE(equity->IsRowEmpty(16)) << "the notes below the detail rows";
}
