// The reduction schedule's import template and its export to Excel, read
// back through the host's Excel service.

#include "JMXXTestSupport.h"

#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

#include <QDir>

namespace {

// Exports are written under the fixture's root directory and read back through the Excel service,
// so the checks look at the workbook's cells and not only at the return code. SetUp adds the
// person and the agent whose names the sheet must show, and Reductions and Treaties build input
// lists in memory without storing anything. Read keeps the service in the excel member, and
// TearDown releases it before the base fixture is taken down. Both tests that switch to an
// installation without templates set the install directory back as their last step.
class JMXXExcelTest : public JMXXTest {
 protected:
  void SetUp() override {
    JMXXTest::SetUp();
    AddPerson(QStringLiteral("P1"), QStringLiteral("张一"), QStringLiteral("E1001"));
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    agent->SetNSRMC(QStringLiteral("申城贸易有限公司"));
    agent->SetKJYWRBM(QStringLiteral("91310000MA1FL1234X"));
    target = root.Path() + QStringLiteral("/out/减免信息.xls");
    // The folder is made here, so a failing export in a test is not down to a missing directory.
    ASSERT_TRUE(QDir().mkpath(root.Path() + QStringLiteral("/out")));
  }

  // An installation without templates, for the failures of a missing one.
  void UseEmptyInstallation() {
    const QString install = root.Path() + QStringLiteral("/install");
    // The code dictionaries are copied all the same, so the template alone accounts for the
    // failure a test expects.
    CopyShippedCodeDicts(install);
    UseInstallDir(install);
  }

  // One summary of P1's wages holding the given number of matters of 10.00 each.
  IntfPtr<IKel_FJM_JMSummarys> Reductions(int matters, const QString& month = kMonth) {
    IntfPtr<IKel_FJM_JMSummarys> list;
    manager->NewJMSummarys(list);
    // Zero matters give an empty list, not a list with one summary that has no matters.
    if (matters == 0) return list;
    // The summary's amount equals the sum of its matters: seven matters give 70.00 here and seven
    // items of 10.00 below.
    const IntfPtr<IKel_FJM_JMSummary> summary =
        NewSummary(*manager, QStringLiteral("P1"), QStringLiteral("0102"), 10.0 * matters, {});
    // The month can be replaced so that a test can pass one from which no period can be made.
    summary->SetSDYF(month);
    for (int i = 0; i < matters; ++i) {
      IntfPtr<IKel_FJM_JMItem> item;
      manager->NewJMItem(item);
      item->SetSDXM(QStringLiteral("0102"));
      // The index keeps the codes apart, SX0 to SX6 for seven matters, so no two matters of the
      // summary are equal.
      item->SetJMSX(QStringLiteral("SX%1").arg(i));
      item->SetJMJE(Currency(10));
      summary->GetJMItems()->Add(item.get());
    }
    list->Add(summary.get());
    return list;
  }
  // Builds treaty matters of 5.00 each, all for P1 in the same month and under the same article;
  // seven of them total 35.00.
  IntfPtr<IKel_FJM_SSXDItems> Treaties(int count) {
    IntfPtr<IKel_FJM_SSXDItems> list;
    manager->NewSSXDItems(list);
    IntfPtr<INsrItem> person;
    TaxNsrManager()->FindNsrItem(QStringLiteral("P1"), person);
    for (int i = 0; i < count; ++i) {
      IntfPtr<IKel_FJM_SSXDItem> item;
      manager->NewSSXDItem(item);
      item->SetNsrItem(person.get());
      item->SetSDYF(kMonth);
      item->SetSSXDTK(QStringLiteral("第十条"));
      item->SetJMSE(Currency(5));
      list->Add(item.get());
    }
    return list;
  }
  // Answers null when the file cannot be opened, so callers assert the sheet before reading cells.
  // Each call replaces the service held in the member.
  IntfPtr<IExcelSheet> Read(const QString& path) {
    excel = GetExcelService();
    if (!excel->OpenFile(path)) return nullptr;
    return excel->GetWorkBook()->GetActiveSheet();
  }
  void TearDown() override {
    excel = nullptr;
    JMXXTest::TearDown();
  }

  QString target;
  IntfPtr<IExcelService> excel;
};

}  // namespace

TEST_F(JMXXExcelTest, TheImportTemplateIsCopiedWholeOrNotAtAll) {
  const QString copy = root.Path() + QStringLiteral("/out/模板.xls");
  ASSERT_EQ(manager->ExportTemplate(copy, nullptr), 0) << errors->GetText().toStdString();
  const IntfPtr<IExcelSheet> sheet = Read(copy);
  ASSERT_TRUE(sheet);
  // Cells are addressed by column first, then row, both counted from zero.
  EXPECT_EQ(sheet->GetCellText(0, 0), QStringLiteral("工号"));
  EXPECT_EQ(manager->ExportTemplate(QString(), nullptr), -1);
  EXPECT_EQ(errors->GetCount(), 0) << "an empty name is refused without a message";

  // The user's own file at the target stays as it was when the copy fails.
  const QString filled = root.Path() + QStringLiteral("/out/已填写.xls");
  // Known bytes stand in for a filled sheet; comparing them afterwards shows that a failed copy
  // neither truncated nor replaced the file.
  WriteFile(filled, QByteArrayLiteral("the user's sheet"));
  UseEmptyInstallation();
  EXPECT_EQ(manager->ExportTemplate(filled, nullptr), -1);
  EXPECT_EQ(errors->GetText(), QStringLiteral("减免事项附表模板下载失败，请重试！"));
  EXPECT_EQ(ReadFile(filled), QByteArrayLiteral("the user's sheet"));
  UseInstallDir(QString());
}

TEST_F(JMXXExcelTest, TheTotalsFollowTheRowsBothSectionsInsert) {
  struct Case {
    const char* Name;
    int Reductions, Treaties;
    // Zero-based sheet rows: the total under the reductions, the first treaty matter, and the
    // total under the treaties.
    int ReductionTotalRow, TreatyRow, TreatyTotalRow;
  };
  // Reductions start at row 5 and each section has five prepared rows. The reduction total is at 5
  // + max(5, reductions), the first treaty row four below it, and the treaty total max(5,
  // treaties) further down. Seven and seven give 12, 16 and 23.
  const Case cases[] = {
      {"five and five fill the prepared rows", 5, 5, 10, 14, 19},
      {"seven reductions insert two rows", 7, 0, 12, 16, 21},
      {"seven reductions and one treaty matter", 7, 1, 12, 16, 21},
      {"seven treaty matters insert two rows", 2, 7, 10, 14, 21},
      {"seven and seven", 7, 7, 12, 16, 23},
  };
  // The cases share one target, so each later export also has to replace the workbook of the case
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(manager->ExportObjects(Reductions(c.Reductions).get(), nullptr, target, Treaties(c.Treaties).get()), 0)
        << errors->GetText().toStdString();
    const IntfPtr<IExcelSheet> sheet = Read(target);
    ASSERT_TRUE(sheet);
    // The period is spelled out from the month of the entries, from its first to its last day.
    EXPECT_EQ(sheet->GetCellText(0, 1), QStringLiteral("所属期：  2024年01月01日 至 2024年01月31日"));
    EXPECT_EQ(sheet->GetCellText(2, 2), QStringLiteral("申城贸易有限公司"));
    EXPECT_EQ(sheet->GetCellText(7, 2), QStringLiteral("91310000MA1FL1234X"));
    if (c.Reductions > 0) {
      EXPECT_EQ(sheet->GetCellText(1, 5), QStringLiteral("张一"));
      EXPECT_EQ(sheet->GetCellText(3, 5), QStringLiteral("外籍人员正常工资薪金所得"));
      // The serial numbers start at 1 in row 5, so the last reduction's number is in row 4 +
      // count: seven reductions put "7" in row 11.
      EXPECT_EQ(sheet->GetCellText(0, 4 + c.Reductions), QString::number(c.Reductions));
    }
    const QString reductionTotal = QStringLiteral("%1.00").arg(10 * c.Reductions);
    // A section without matters still shows a total, so 0 treaties expect "0.00".
    const QString treatyTotal = QStringLiteral("%1.00").arg(5 * c.Treaties);
    EXPECT_EQ(sheet->GetCellText(7, c.ReductionTotalRow), reductionTotal);
    EXPECT_EQ(sheet->GetCellText(0, c.ReductionTotalRow), QStringLiteral("合计")) << "the template's total row";
    EXPECT_EQ(sheet->GetCellText(0, c.TreatyRow - 1), QStringLiteral("序号")) << "the treaty captions moved along";
    if (c.Treaties > 0) {
      EXPECT_EQ(sheet->GetCellText(6, c.TreatyRow), QStringLiteral("第十条"));
    }
    EXPECT_EQ(sheet->GetCellText(0, c.TreatyTotalRow), QStringLiteral("合计"));
    EXPECT_EQ(sheet->GetCellText(7, c.TreatyTotalRow), treatyTotal);
    EXPECT_EQ(sheet->GetCellText(0, c.TreatyTotalRow + 1), QStringLiteral("总计"));
    // The grand total is directly below the treaty total; seven and seven give 70 + 35 = 105.00 in
    // row 24.
    EXPECT_EQ(sheet->GetCellText(7, c.TreatyTotalRow + 1),
              QStringLiteral("%1.00").arg(10 * c.Reductions + 5 * c.Treaties));
  }
}

TEST_F(JMXXExcelTest, AnExportThatCannotBeWrittenLeavesTheTargetAsItWas) {
  EXPECT_EQ(manager->ExportObjects(nullptr, nullptr, target, nullptr), -1) << "nothing to write";
  EXPECT_EQ(manager->ExportObjects(Reductions(1).get(), nullptr, QString(), nullptr), -1);
  // Neither a call without lists nor one without a file name leaves a message; the caller learns
  // of it from -1 alone.
  EXPECT_EQ(errors->GetCount(), 0);

  WriteFile(target, QByteArrayLiteral("an earlier export"));
  // "2024" has a year but no month. The export ends in an exception that the manager turns into an
  // error entry, and the earlier file must survive it.
  EXPECT_EQ(manager->ExportObjects(Reductions(1, QStringLiteral("2024")).get(), nullptr, target, nullptr), -1)
      << "a month the period cannot be made of fails part way";
  EXPECT_EQ(errors->GetCode(), kExceptionErrorCode);
  EXPECT_EQ(ReadFile(target), QByteArrayLiteral("an earlier export"));

  UseEmptyInstallation();
  EXPECT_EQ(manager->ExportObjects(Reductions(1).get(), nullptr, target, nullptr), -1);
  // The text is this message alone, so the error of the call before was cleared first.
  EXPECT_EQ(errors->GetText(), QStringLiteral("减免信息导出模板不存在"));
  UseInstallDir(QString());
}
