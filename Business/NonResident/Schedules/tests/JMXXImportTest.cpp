// The import of reduction matters from filled templates in both workbook
// formats, through the real manager, dictionaries and database.

#include "JMXXTestSupport.h"

#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ReportFile.h"

#include <QFile>

namespace {

// Workbooks are built from rows of text split at "|", imported through the manager, and judged by
// the summaries returned and by the report attached to the error list. SetUp extends a copy of the
// shipped dictionaries and switches the installation to it before the fixture month is added. Rows
// are then checked against those dictionaries, the known persons and the month's income. An import
// that refuses rows still answers 0, while a file that is missing or has another header answers
// -1.
const QString kHeaderRow =
    QStringLiteral("工号|姓名|*证照类型|*证照号码|*所得项目|*减免方式|*减免事项|*减免性质|*减免税额");

// Each test works on its own copy of the dictionaries, so the added codes do not touch the shipped
// files.
class JMXXImportTest : public JMXXTest {
 protected:
  void SetUp() override {
    JMXXTest::SetUp();
    // The shipped dictionaries with reduction matters and natures of wages.
    const QString install = root.Path() + QStringLiteral("/install");
    CopyShippedCodeDicts(install);
    const QString dict = install + QStringLiteral("/Config/CodeDict/JMXX.txt");
    QString text = QString::fromUtf8(ReadFile(dict));
    QString matters, natures;
    // Gives wages (0102) the matters SX01 to SX06 with captions 事项1 to 事项6, each with the single
    // nature XZ01. Six are needed to go one past the limit of five matters. Both %1 in a matter
    // line take the same number.
    for (int i = 1; i <= 6; ++i) {
      matters += QStringLiteral("0102 | SX0%1 | 事项%1\n").arg(i);
      natures += QStringLiteral("0 | 0102 | SX0%1 | XZ01 | 性质一\n").arg(i);
    }
    // The matters go right below their section heading, and the natures are appended at the end of
    // the file and so fall into its last section. A heading that is not found would leave the text
    // unchanged without any error.
    text.replace(QStringLiteral("[JMSX]\n"), QStringLiteral("[JMSX]\n") + matters);
    text += natures;
    WriteFile(dict, text.toUtf8());
    // The switch comes after the file is written, so the dictionaries are complete by the time
    // this directory is in use.
    UseInstallDir(install);
    AddFixtureMonth();
  }
  void TearDown() override {
    // The installation is set back before the base fixture is taken down.
    UseInstallDir(QString());
    JMXXTest::TearDown();
  }

  // A workbook of the header and the rows, cells split at "|".
  QString Workbook(const QString& name, const QStringList& rows, const QString& header = kHeaderRow) {
    const IntfPtr<IExcelService> excel = GetExcelService();
    excel->NewWorkBook();
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
    QStringList all{header};
    all << rows;
    for (int row = 0; row < all.size(); ++row) {
      // An empty string splits into one empty cell, which is then skipped, so such a row stays
      // blank in the sheet.
      const QStringList cells = all[row].split(QLatin1Char('|'));
      for (int column = 0; column < cells.size(); ++column)
        if (!cells[column].isEmpty()) sheet->SetCellText(column, row, cells[column]);
    }
    const QString path = root.Path() + QLatin1Char('/') + name;
    // An EXPECT is used because a fatal gtest assertion cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(excel->SaveFile(path)) << excel->GetLastError().toStdString();
    return path;
  }
  // Gives the text of the report the error list refers to, or an empty string when there is none,
  // so it can be used in failure output too.
  QString Report() {
    const std::optional<QString> text = ReportFileText(*errors);
    return text ? *text : QString();
  }
};

}  // namespace

TEST_F(JMXXImportTest, EveryRowIsCheckedAndTheReportNamesTheRefusedOnes) {
  // The first two rows are the good ones: " 12.346 " is trimmed and rounded to 12.35, and with
  // 187.65 makes 200.00, the reduced tax of P1's wages in the fixture month. The second uses
  // captions where the first uses codes. Every other filled row breaks one rule, and the third
  // repeats the first row's matter.
  const QStringList rows = {
      QStringLiteral("G1|张一|外国护照|E1001|外籍人员正常工资薪金所得|减免税额|SX01|XZ01| 12.346 "),
      QStringLiteral("G1|张一|外国护照|E1001|正常工资薪金|减免税额|事项2|性质一|187.65"),
      QStringLiteral("G1|张一|外国护照|E1001|外籍人员正常工资薪金所得|减免税额|SX01|XZ01|12.35"),
      QString(),
      QStringLiteral("G1|张一|外国护照|E1001|稿酬所得|减免税额|SX01|XZ01|1"),
      QStringLiteral("G1|张一|外国护照|E1001|外籍人员正常工资薪金所得|减免税额|SX03|XZ01|-1"),
      QStringLiteral("G1|张一|外国护照|E1001|外籍人员正常工资薪金所得|减免税额|SX03|XZ01|abc"),
      QStringLiteral("G9|无名|外国护照|E9999|外籍人员正常工资薪金所得|减免税额|SX01|XZ01|1"),
      QStringLiteral("G2|李二|外国护照|E1002|外籍人员正常工资薪金所得|减免税额|SX01|XZ01|1"),
      QStringLiteral("G1|张一|外国护照|E1001|外籍人员正常工资薪金所得|减免税额|SX01|XZ09|1"),
  };
  // Both workbook formats must give the same matters and the same report.
  for (const char* format : {"xls", "xlsx"}) {
    SCOPED_TRACE(format);
    IntfPtr<IKel_FJM_JMSummarys> summarys;
    ASSERT_EQ(
        manager->ImportJMFromFile(Workbook(QStringLiteral("导入.") + QLatin1String(format), rows), summarys, nullptr),
        0)
        << errors->GetText().toStdString();
    // Refused rows do not fail the call; they leave a single entry with code 2, through which the
    // report is reached.
    ASSERT_EQ(errors->GetCount(), 1);
    EXPECT_EQ(errors->GetErrorCode(0), 2);
    ASSERT_TRUE(summarys);
    ASSERT_EQ(summarys->GetCount(), 1) << Report().toStdString();
    const IntfPtr<IKel_FJM_JMItems> matters = summarys->GetItem(0)->GetJMItems();
    ASSERT_EQ(matters->GetCount(), 2);
    EXPECT_EQ(matters->GetItem(0)->GetJMJE(), Currency(12.35)) << "rounded to two decimals";
    EXPECT_EQ(matters->GetItem(1)->GetJMSX(), QStringLiteral("SX02")) << "a caption gives its code";
    EXPECT_EQ(matters->GetItem(1)->GetSDXM(), QStringLiteral("0102"));

    const QString report = Report();
    EXPECT_TRUE(report.startsWith(kReportRule + QStringLiteral("\r\n减免事项附表 导入信息\r\n") + kReportRule))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("共读取[9]条信息，其中可以导入的正确信息[2]条。"))) << "the empty row";
    for (const QString& line : {
             QStringLiteral("行:6 稿酬所得对应的减免事项由系统自动生成，无需导入。"),
             QStringLiteral("行:7 【减免税额】不能小于零。"),
             QStringLiteral("行:8 【减免税额】必须是数字。"),
             QStringLiteral("行:9 【无名：E9999】在系统中不存在，无法导入"),
             QStringLiteral("行:11 【减免性质】项数据不合法，无法导入，请检查。[XZ09]"),
             QStringLiteral("行:4 在行2和行4中填写了相同的减免事项，请合并后导入。"),
             QStringLiteral(
                 "行:10 姓名【李二】证照类型【外国护照】证照号码【E1002】对应的纳税人所得项目【外籍人员正常工资薪金"
                 "所得】未填写减免税额和免税收入，无需填写减免事项附表，请检查。"),
         })
      EXPECT_TRUE(report.contains(line)) << line.toStdString() << "\n" << report.toStdString();
    // The trailing space ends the number, so a line such as 行:50 would not match.
    EXPECT_FALSE(report.contains(QStringLiteral("行:5 "))) << "an empty row is not reported";
  }
}

TEST_F(JMXXImportTest, WholeSummariesAreRefusedTogetherAndTheImportedOnesSave) {
  // The amounts are 150 and five times 10, again 200.00, so the sum agrees with the income and the
  // number of matters is what gets the summary refused.
  QStringList six;
  for (int i = 1; i <= 6; ++i)
    six << QStringLiteral("G1|张一|外国护照|E1001|外籍人员正常工资薪金所得|减免税额|SX0%1|XZ01|%2")
               .arg(i)
               .arg(i == 1 ? 150 : 10);
  IntfPtr<IKel_FJM_JMSummarys> summarys;
  ASSERT_EQ(manager->ImportJMFromFile(Workbook(QStringLiteral("六条.xlsx"), six), summarys, nullptr), 0);
  EXPECT_EQ(summarys->GetCount(), 0) << "every row failing still answers 0";
  EXPECT_TRUE(Report().contains(
      QStringLiteral("【张一:E1001】共填写了【6】条减免事项[行:2,3,4,5,6,7]，系统最多支持添加5条，请修改")))
      << Report().toStdString();

  // The same 200.00 split over two matters stays within the limit.
  const QStringList two = {QStringLiteral("G1|张一|外国护照|E1001|外籍人员正常工资薪金所得|减免税额|SX01|XZ01|150"),
                           QStringLiteral("G1|张一|外国护照|E1001|外籍人员正常工资薪金所得|减免税额|SX02|XZ01|50")};
  ASSERT_EQ(manager->ImportJMFromFile(Workbook(QStringLiteral("两条.xls"), two), summarys, nullptr), 0);
  ASSERT_EQ(summarys->GetCount(), 1) << Report().toStdString();
  ASSERT_EQ(manager->SaveObjects(summarys.get(), QStringLiteral("SAVETYPE=UPDATE;"), nullptr), 0)
      << errors->GetText().toStdString();
  // The codes are named in the query because the fixture stores matters for P1 under other codes,
  // such as SX1.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_JMMXB WHERE NSRID = 'P1' AND JMSX IN ('SX01', 'SX02')")),
            2);
  // The forced load reads the tables again, so the state below comes from what was stored and not
  // from the imported objects.
  ASSERT_EQ(manager->Init(kMonth, QStringLiteral("FORCEUPDATE")), 0);
  IntfPtr<IKel_FJM_JMSummarys> month;
  manager->GetJMSESummarys(month);
  const IntfPtr<IKel_FJM_JMSummary> wages = FindSummary(*month, QStringLiteral("P1"), QStringLiteral("0102"));
  ASSERT_TRUE(wages);
  EXPECT_EQ(wages->GetState(), 2);
}

TEST_F(JMXXImportTest, AFileThatIsNoTemplateIsRefusedBeforeAnyRow) {
  IntfPtr<IKel_FJM_JMSummarys> summarys;
  // The data row under the header is filled as usual; it is the two-caption header that makes the
  // file no template.
  const QString other =
      Workbook(QStringLiteral("其他.xlsx"),
               {QStringLiteral("G1|张一|外国护照|E1001|外籍人员正常工资薪金所得|减免税额|SX01|XZ01|1")},
               QStringLiteral("编号|姓名"));
  EXPECT_EQ(manager->ImportJMFromFile(other, summarys, nullptr), -1);
  EXPECT_EQ(errors->GetText(), QStringLiteral("您选择的文件非系统模板，请下载系统导入模板进行减免事项填写。"));
  // The list is handed out even when the file is refused, and it is empty.
  ASSERT_TRUE(summarys);
  EXPECT_EQ(summarys->GetCount(), 0);
  const QString missing = root.Path() + QStringLiteral("/无此文件.xls");
  EXPECT_EQ(manager->ImportJMFromFile(missing, summarys, nullptr), -1);
  // The message repeats the path as it was passed in.
  EXPECT_EQ(errors->GetText(), QStringLiteral("您选择的导入文件[%1]不存在！").arg(missing));
}
