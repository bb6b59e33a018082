// The health and pension insurance schedules: a summary per person whose
// wage or labour items carry the deduction, the checks of its items (the
// health cap of 200 a month, the pension cap of 6 % of the income up to
// 1,000, at most five items), their saves, and the invalid summaries, which a
// declared month keeps.

#include "ResidentTestSupport.h"

#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/YKYJSYBXManagerIntf.h"
#include "Common/Framework/YKYJZBXManagerIntf.h"
#include "Host/ReportPrint/tests/PdfReading.h"
#include "Platform/DataRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The wage manager supplies the deductions, the two schedule managers the policies behind them. A
// typical test stores a wage item, loads the summaries that follow from it, adds policies to a
// copy, and checks or saves that copy; after a change to a wage item the summaries have to be
// loaded again.
class ResidentInsuranceTest : public ResidentTest {
 protected:
  void SetUp() override {
    ResidentTest::SetUp();
    AddTwoEmployees();
    wages = Categories()->GetGZXJManager();
    // The health and pension calls used below belong to the special interfaces, so both casts are
    // asserted before a test body relies on them.
    health = Categories()->GetSYJKBXManager().As<IKel_YKYJ_SYJKBXManager>();
    pension = Categories()->GetSYYLBXManager().As<IKel_YKYJ_SYYLBXManager>();
    ASSERT_TRUE(health);
    ASSERT_TRUE(pension);
  }
  void TearDown() override {
    // The three references are dropped before the base fixture takes down its own state, so that
    // none outlives it.
    health = nullptr;
    pension = nullptr;
    wages = nullptr;
    ResidentTest::TearDown();
  }
  // The person's March wage item of 10,000 with the deductions, stored.
  void StoreWage(const char* nsrId, const char* syjkbx, const char* syylbx, const char* option = "SAVETYPE=INSERT;") {
    const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*wages, QLatin1String(nsrId), QStringLiteral("10000"));
    // Amounts are given as text by path. Both insurances sit under BQQTKC, and "0" leaves the
    // person without that deduction, so the schedule has nothing to ask for.
    item->SetValue(QStringLiteral("BQQTKC.SYJKBX"), QLatin1String(syjkbx));
    item->SetValue(QStringLiteral("BQQTKC.SYYLBX"), QLatin1String(syylbx));
    // The default option inserts. A second call for the same person would meet the stored March
    // row, so tests that change a deduction pass "SAVETYPE=UPDATE;".
    ASSERT_EQ(wages->SaveTaxItem(item.get(), QLatin1String(option)), 0)
        << wages->GetErrorInfo()->GetText().toStdString();
  }
  void Declare(int sbbz) {
    // Writes the state straight into the table. In these tests 2 makes the month a declared one
    // that refuses changes, and 1 opens it again.
    Execute(QStringLiteral("UPDATE Kel_YKYJ_SBZB SET SBBZ = %1 WHERE KJYWRID = 12 AND SDYF = '202403'").arg(sbbz));
    // The update went past the manager, which is therefore reset so that later checks see the new
    // state.
    Categories()->GetDeclareManager()->ReSet();
  }
  // A copy of the summary with health policies deducting the amounts.
  IntfPtr<IKel_YKYJ_BXSummary> WithPolicies(IKel_YKYJ_BXSummary& source, std::initializer_list<const char*> amounts) {
    // Works on a copy, so that a refused set of policies leaves the loaded summary as it was for
    // the next case.
    const IntfPtr<IKel_YKYJ_BXSummary> copy = health->NewSummaryItem();
    copy->Assign(&source);
    for (const char* amount : amounts) {
      const IntfPtr<IKel_YKYJ_SYJKBXItem> item = health->NewItem().As<IKel_YKYJ_SYJKBXItem>();
      item->SetSYSBM(QStringLiteral("SY001"));
      item->SetBDSXRQ(QStringLiteral("2024-01-01"));
      item->SetYDBF(Currency(200));
      item->SetNDBF(Currency(2400));
      item->SetBQKCJE(Currency::Parse(QString::fromLatin1(amount)));
      copy->GetItems()->AddBXItem(item.get());
    }
    return copy;
  }
  QString Stored(const char* table) {
    // The count comes back as text, so callers compare it with "0" or "1" in quotes.
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
  }

  IntfPtr<IKel_YKYJ_TaxItemManager> wages;
  IntfPtr<IKel_YKYJ_SYJKBXManager> health;
  IntfPtr<IKel_YKYJ_SYYLBXManager> pension;
};

TEST_F(ResidentInsuranceTest, HealthPoliciesWithinTheCapFillTheSummaryAndOneCentMoreIsRefused) {
  StoreWage("A", "200.01", "0");
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, false), 0) << health->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(health->GetSummaryItems()->GetCount(), 1);
  const IntfPtr<IKel_YKYJ_BXSummary> summary = health->GetSummaryItems()->GetSummary(0);
  // State 1 is a summary whose deduction has no policies yet, and it keeps the month from being
  // declared; with a saved policy it turns into 2 further down.
  EXPECT_EQ(summary->GetFillState(), 1);
  EXPECT_FALSE(health->CanDeclare());

  QString field;
  const IntfPtr<IKel_YKYJ_BXSummary> over = WithPolicies(*summary, {"200.01"});
  EXPECT_EQ(health->CheckSummaryItem(over.get(), field, nullptr), -1);
  EXPECT_EQ(field, QStringLiteral("BQKCJE"));
  const QString text = health->GetErrorInfo()->GetText();
  EXPECT_TRUE(text.startsWith(Utf8("明细1：本期扣除金额不能超过200.00元。"))) << text.toStdString();
  EXPECT_EQ(text.mid(2, 1), QStringLiteral("1")) << "the row number is the third character";
  // The save applies the check by itself, so a caller who leaves the check out is refused as well;
  // the row count further down confirms that nothing was written.
  EXPECT_EQ(health->SaveSummaryItem(over.get(), nullptr), -1);

  // Six policies are too many; a required field left empty names its field.
  EXPECT_EQ(
      health->CheckSummaryItem(WithPolicies(*summary, {"40", "40", "40", "40", "20", "20.01"}).get(), field, nullptr),
      -1);
  // The six amounts, four times 40 plus 20 and 20.01, add up to the 200.01 of the wage item, and
  // none of them alone is above 200, so the number of policies is what has to be reported.
  EXPECT_TRUE(health->GetErrorInfo()->GetText().contains(Utf8("最多允许添加5条保单明细。")));
  const IntfPtr<IKel_YKYJ_BXSummary> blank = WithPolicies(*summary, {"200.01"});
  // The amount is still 200.01, above the cap, yet the field expected is the empty one: the
  // required field is reported ahead of the amount.
  blank->GetItems()->GetBXItem(0).As<IKel_YKYJ_SYJKBXItem>()->SetSYSBM(QString());
  EXPECT_EQ(health->CheckSummaryItem(blank.get(), field, nullptr), -1);
  EXPECT_EQ(field, QStringLiteral("SYSBM"));
  EXPECT_EQ(Stored("Kel_YKYJ_SYJKBXB"), QStringLiteral("0"));

  // 200.00 exactly: the wage item deducts it, the policy fills the summary.
  StoreWage("A", "200", "0", "SAVETYPE=UPDATE;");
  // Loaded anew, because the summary in memory still stands for the former 200.01 of the wage
  // item.
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, false), 0);
  const IntfPtr<IKel_YKYJ_BXSummary> within = WithPolicies(*health->GetSummaryItems()->GetSummary(0), {"200"});
  EXPECT_EQ(health->CheckSummaryItem(within.get(), field, nullptr), 0)
      << health->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(health->SaveSummaryItem(within.get(), nullptr), 0) << health->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, false), 0);
  const IntfPtr<IKel_YKYJ_BXSummary> saved = health->GetSummaryItems()->GetSummary(0);
  EXPECT_EQ(saved->GetFillState(), 2);
  ASSERT_EQ(saved->GetItems()->GetCount(), 1);
  EXPECT_EQ(saved->GetItems()->GetBXItem(0).As<IKel_YKYJ_SYJKBXItem>()->GetBDSXRQ(), QStringLiteral("2024-01-01"));
  EXPECT_EQ(health->GetSummaryItems()->GetTotalAmount(), Currency(200));
  EXPECT_TRUE(health->CanDeclare()) << health->GetErrorInfo()->GetText().toStdString();
}

TEST_F(ResidentInsuranceTest, AMonthWithoutTheDeductionHasNothingToFill) {
  StoreWage("A", "0", "0");
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, true), 0);
  // State 4 means that the month has no deduction to account for. Unlike state 1 it does not stand
  // in the way of declaring.
  EXPECT_EQ(health->GetSummaryItems()->GetFillState(), 4);
  EXPECT_TRUE(health->CanDeclare());
}

TEST_F(ResidentInsuranceTest, PensionDeductionsAreCappedAtSixPercentOfTheIncome) {
  // 6 % of the 10,000 income is 600, which is below the fixed bound of 1,000 and so is the one
  // that counts.
  StoreWage("A", "0", "600");
  ASSERT_EQ(pension->LoadSummaryItems(QString(), false), 0) << pension->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(pension->GetSummaryItems()->GetCount(), 1);
  const IntfPtr<IKel_YKYJ_BXSummary> summary = pension->NewSummaryItem();
  summary->Assign(pension->GetSummaryItems()->GetSummary(0).get());
  const IntfPtr<IKel_YKYJ_SYYLBXItem> item = pension->NewItem().As<IKel_YKYJ_SYYLBXItem>();
  item->SetSYYLZHBH(QStringLiteral("ZH01"));
  item->SetSBKCYF_Q(QStringLiteral("202403"));
  item->SetSBKCYF_Z(QStringLiteral("202403"));
  item->SetBSJYM(QStringLiteral("JY01"));
  item->SetBQKCJE(Currency::Parse(QStringLiteral("600.01")));
  summary->GetItems()->AddBXItem(item.get());
  QString field;
  EXPECT_EQ(pension->CheckSummaryItem(summary.get(), field, nullptr), -1);
  EXPECT_TRUE(pension->GetErrorInfo()->GetText().contains(Utf8("明细1：本期扣除金额不能超过600.00元。")))
      << pension->GetErrorInfo()->GetText().toStdString();
  // The item already belongs to the summary and is changed in place; the checks that follow have
  // to see the new values. With 600 the amount now passes, which leaves the malformed month
  // "2024-03" as the error to name.
  item->SetBQKCJE(Currency(600));
  item->SetSBKCYF_Q(QStringLiteral("2024-03"));
  EXPECT_EQ(pension->CheckSummaryItem(summary.get(), field, nullptr), -1);
  EXPECT_EQ(field, QStringLiteral("SBKCYF_Q"));
  item->SetSBKCYF_Q(QStringLiteral("202403"));
  ASSERT_EQ(pension->SaveSummaryItem(summary.get(), 0, nullptr), 0) << pension->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(Stored("Kel_YKYJ_SYYLBXB"), QStringLiteral("1"));
  EXPECT_TRUE(pension->CanDeclare());
}

TEST_F(ResidentInsuranceTest, InvalidSummariesAreCollectedOnRequestAndADeclaredMonthKeepsThem) {
  StoreWage("A", "200", "0");
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, true), 0);
  ASSERT_EQ(health->SaveSummaryItem(WithPolicies(*health->GetSummaryItems()->GetSummary(0), {"200"}).get(), nullptr), 0)
      << health->GetErrorInfo()->GetText().toStdString();
  // Takes the deduction away under a stored policy, which turns the policy's summary into an
  // invalid one.
  StoreWage("A", "0", "0", "SAVETYPE=UPDATE;");

  // The flag of the load decides whether they are collected.
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, false), 0);
  EXPECT_EQ(health->GetInvalidSummaryItems()->GetCount(), 0);
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, true), 0);
  ASSERT_EQ(health->GetInvalidSummaryItems()->GetCount(), 1);

  Declare(2);
  // The refusal must leave the stored row alone. After the month is opened again the same call
  // succeeds on the list collected by the last load, with no further load between.
  EXPECT_EQ(health->ClearInvalidSummaryItems(), -1);
  EXPECT_EQ(health->GetErrorInfo()->GetText(), Utf8("您本月[2024年03月]数据已经申报，不能修改明细数据！"));
  EXPECT_EQ(Stored("Kel_YKYJ_SYJKBXB"), QStringLiteral("1"));
  Declare(1);
  ASSERT_EQ(health->ClearInvalidSummaryItems(), 0) << health->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(Stored("Kel_YKYJ_SYJKBXB"), QStringLiteral("0"));
}

// The downloaded policies deducted from the March wages: the cap of 200 a
// month, the tax computed anew, the schedule filled, the records marked.
TEST_F(ResidentInsuranceTest, DownloadedPoliciesAreDeductedFromTheWagesWithTheirSchedule) {
  for (const char* id : {"A", "B"}) {
    const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*wages, QLatin1String(id), QStringLiteral("30000"));
    ASSERT_EQ(wages->SaveTaxItem(item.get(), QStringLiteral("SAVETYPE=INSERT;")), 0);
  }
  // A has one policy; B has two, the second starting on 2024-04-05, after the March the test works
  // in. Its 100 would change B's deduction if it were counted.
  Execute(QStringLiteral(
      "INSERT INTO Kel_YKYJ_ZBXSYJKBX (KJYWRID, NSRID, XM, ZZLX, ZZHM, SYSBM, NDBF, NDKDKBF, YDBF, YDKDKBF, BDSXRQ, "
      "DKZT) VALUES (12, 'A', 'A', '201', 'IDA', 'SY0001', 3600, 2400, 300, 200, '2024-01-01', '0'), "
      "(12, 'B', 'B', '201', 'IDB', 'SY0002', 1800, 1800, 150, 150, '2024-02-01', '0'), "
      "(12, 'B', 'B', '201', 'IDB', 'SY0003', 1200, 1200, 100, 100, '2024-04-05', '0')"));
  const IntfPtr<IKel_YKYJ_ZBXManager> list = Categories()->GetZBXSYJKBXManager().As<IKel_YKYJ_ZBXManager>();
  ASSERT_TRUE(list);
  IntfPtr<IKel_YKYJ_ZBXItems> records;
  const IntfPtr<IKel_YKYJ_ZBXQueryCondition> condition = list->GetQueryCondition();
  condition->SetFilter1(QStringLiteral("00"));
  ASSERT_EQ(list->LoadObjects(records, condition.get(), nullptr), 0) << list->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(records->GetCount(), 2) << "the policy from April is not in force in March";
  EXPECT_EQ(list->GetDKZTText(records->GetZBXItem(0)->GetDKZT()), Utf8("未扣除"));

  // A declared month changes nothing and says why.
  Declare(2);
  EXPECT_EQ(list->AutoDeduct(records.get(), QStringLiteral("0101"), nullptr), -1);
  EXPECT_EQ(list->GetErrorInfo()->GetText(), Utf8("您本月[2024年03月]数据已经申报，不能修改明细数据！"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_ZBXSYJKBX WHERE DKZT = '1'")), QStringLiteral("0"));
  Declare(1);

  ASSERT_EQ(list->AutoDeduct(records.get(), QStringLiteral("0101"), nullptr), 0)
      << list->GetErrorInfo()->GetText().toStdString();
  EXPECT_TRUE(list->GetErrorInfo()->GetText().contains(Utf8("[A]：扣除商业健康保险200.00元。")))
      << list->GetErrorInfo()->GetText().toStdString();
  // March, three months of deductions: 30,000 - 15,000 - the policy, at 3 %.
  const auto stored = [&](const char* column, const char* nsrId) {
    // Reads one column of the person's stored wage row and brings it to two decimals, so "200" and
    // "200.00" from the database compare alike.
    return Currency::Parse(Scalar(QStringLiteral("SELECT %1 FROM Kel_YKYJ_GZXJB WHERE NSRID = '%2'")
                                      .arg(QLatin1String(column), QLatin1String(nsrId))))
        .ToFixed(2);
  };
  EXPECT_EQ(stored("SYJKBX", "A"), QStringLiteral("200.00"));
  // A: 30,000 - 15,000 - 200 = 14,800, at 3 % 444.00. B below: 14,850 at 3 % is 445.50. With the
  // April policy B would reach 250, be held at 200 and owe 444.00 instead.
  EXPECT_EQ(stored("YBTSE", "A"), QStringLiteral("444.00"));
  EXPECT_EQ(stored("SYJKBX", "B"), QStringLiteral("150.00"));
  EXPECT_EQ(stored("YBTSE", "B"), QStringLiteral("445.50"));
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, false), 0);
  ASSERT_EQ(health->GetSummaryItems()->GetCount(), 2);
  // No summary was filled by hand here: the deduction wrote the policies into the schedule as
  // well.
  EXPECT_EQ(health->GetSummaryItems()->GetFillState(), 2);
  EXPECT_EQ(health->GetSummaryItems()->GetSummary(0)->GetItems()->GetBXItem(0).As<IKel_YKYJ_SYJKBXItem>()->GetSYSBM(),
            QStringLiteral("SY0001"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_ZBXSYJKBX WHERE DKZT = '1'")), QStringLiteral("2"));
}

// The downloaded list printed through the platform's report printer: a PDF
// in Print/ that reads as the list.
TEST_F(ResidentInsuranceTest, TheDownloadedListPrintsAsAReport) {
  Execute(QStringLiteral(
      "INSERT INTO Kel_YKYJ_ZBXSYJKBX (KJYWRID, NSRID, XM, ZZLX, ZZHM, SYSBM, NDBF, NDKDKBF, YDBF, YDKDKBF, BDSXRQ, "
      "DKZT) VALUES (12, 'A', 'A', '201', 'IDA', 'SY0001', 3600, 2400, 300, 200, '2024-01-01', '0')"));
  const IntfPtr<IKel_YKYJ_ZBXManager> list = Categories()->GetZBXSYJKBXManager().As<IKel_YKYJ_ZBXManager>();
  ASSERT_TRUE(list);
  IntfPtr<IKel_YKYJ_ZBXItems> records;
  ASSERT_EQ(list->LoadObjects(records, list->GetQueryCondition().get(), nullptr), 0);
  ASSERT_EQ(records->GetCount(), 1);
  ASSERT_EQ(list->PrintObjects(records.get(), 0), 0) << list->GetErrorInfo()->GetText().toStdString();
  const QDir printed(DataRootPath() + QStringLiteral("Print"));
  // The name varies behind its prefix, hence the wildcard. Expecting one match needs a Print
  // folder without an earlier report.
  const QStringList files = printed.entryList({QStringLiteral("rpt_YKYJZBX_*.pdf")}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  const QString text = PdfReading::Text(printed.filePath(files.front()));
  // The amounts went in as whole numbers and have to come out with two decimals; finding the
  // title, the code and the date too shows that the PDF holds readable text.
  for (const char* shown : {"已下载保险扣除信息", "SY0001", "IDA", "2400.00", "200.00", "2024-01-01"})
    EXPECT_TRUE(text.contains(Utf8(shown))) << shown << "\n" << text.toStdString();
  PdfReading::FirstPageAsPng(printed.filePath(files.front()), QStringLiteral("resident-insurance-print"), 60);
}

// The items go out to a workbook under the persons' documents and come back
// from it into copies of the month's summaries; a row of a person without the
// deduction is named in the report.
TEST_F(ResidentInsuranceTest, TheItemsGoOutToAWorkbookAndComeBackIntoTheMonth) {
  StoreWage("A", "200", "0");
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, false), 0);
  ASSERT_EQ(health->SaveSummaryItem(WithPolicies(*health->GetSummaryItems()->GetSummary(0), {"200"}).get(), nullptr),
            0);
  const IntfPtr<IKel_YKYJ_BXItems> items = health->NewItems();
  // Read without another load, so the save has to bring the policy into the summaries the manager
  // holds.
  items->AddBXItem(health->GetSummaryItems()->GetSummary(0)->GetItems()->GetBXItem(0).get());
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("health.xls"));
  ASSERT_EQ(health->ExportObjects(file, items.get(), nullptr), 0) << health->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(health->GetErrorInfo()->GetText(), Utf8("成功导出1条信息。"));

  const IntfPtr<IExcelService> excel = GetExcelService();
  ASSERT_TRUE(excel->OpenFile(file));
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  EXPECT_EQ(sheet->GetCellText(4, 0), Utf8("*税优识别码"));
  EXPECT_EQ(sheet->GetCellText(4, 1), QStringLiteral("SY001"));
  // The data row is doubled and then given to B, who is registered but has no wage item here. That
  // makes one row that fits the month and one that does not.
  for (int c = 0; c < sheet->GetColumnCount(); ++c) sheet->SetCellText(c, 2, sheet->GetCellText(c, 1));
  sheet->SetCellText(1, 2, Utf8("乙"));
  sheet->SetCellText(3, 2, QStringLiteral("IDB"));
  const QString back = folder.filePath(QStringLiteral("back.xls"));
  ASSERT_TRUE(excel->SaveFile(back));
  excel->CloseFile();

  const IntfPtr<IKel_YKYJ_BXSummarys> read = health->NewSummaryItems();
  // 0 in spite of the row that was refused: such a row goes to a report, and the summaries hold
  // the rest.
  ASSERT_EQ(health->ImportFromFile(back, read.get(), nullptr), 0) << health->GetErrorInfo()->GetText().toStdString();
  // The lambda runs only if the assertion fails, as the streamed message is built just then. The
  // error text it takes is the path of the report file, not a message.
  ASSERT_EQ(read->GetCount(), 1) << [&] {
    QFile log(health->GetErrorInfo()->GetErrorText(0));
    return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
  }();
  const IntfPtr<IKel_YKYJ_BXItem> item = read->GetSummary(0)->GetItems()->GetBXItem(0);
  EXPECT_EQ(item->GetBQKCJE(), Currency(200));
  EXPECT_EQ(item.As<IKel_YKYJ_SYJKBXItem>()->GetBDSXRQ(), QStringLiteral("2024-01-01"));
  QFile report(health->GetErrorInfo()->GetErrorText(0));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(report.readAll());
  // Sheet row 2, counted from 0, is the third line to a person who reads the report.
  EXPECT_TRUE(text.contains(Utf8("第3行：[乙]本月的所得没有商业健康保险扣除，无需填写。"))) << text.toStdString();
  EXPECT_EQ(health->SaveSummaryItems(read.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr), 0)
      << health->GetErrorInfo()->GetText().toStdString();
}

// The shipped import templates, filled in as a user would, import into the month.
TEST_F(ResidentInsuranceTest, TheShippedTemplatesImportOnceFilledIn) {
  StoreWage("A", "200", "600");
  struct TCase {
    const char* Template;
    // A plain pointer, for which the fixture's reference keeps the manager alive. Both schedules
    // are driven through their shared interface.
    IKel_YKYJ_BXManager* Manager;
    std::vector<const char*> Cells;  // from column 4 on
  };
  // The last cell is the deducted amount, which the loop compares with the imported item. These
  // amounts equal those on the wage item, 200 and 600.
  const TCase cases[] = {
      {"商业健康保险税前扣除情况明细表", health.get(), {"SY001", "2024-01-01", "2400", "200", "200"}},
      {"税延型商业养老保险税前扣除明细表", pension.get(), {"ZH001", "202403", "JY001", "7200", "600", "600"}},
  };
  QTemporaryDir folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Template);
    const QString templet = QDir(GetSubAppInfo()->GetHelpPath()).filePath(Utf8("zy/") + Utf8(c.Template) + ".xls");
    const IntfPtr<IExcelService> excel = GetExcelService();
    ASSERT_TRUE(excel->OpenFile(templet)) << templet.toStdString();
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
    EXPECT_EQ(sheet->GetCellText(1, 0), Utf8("*姓名"));
    // Column 0 is not filled in. The document type is entered as its caption, the way a user reads
    // it, not as a code.
    for (const auto& [column, text] : {std::pair{1, "甲"}, {2, "居民身份证"}, {3, "IDA"}})
      sheet->SetCellText(column, 1, Utf8(text));
    for (size_t i = 0; i < c.Cells.size(); ++i) sheet->SetCellText(static_cast<int>(4 + i), 1, Utf8(c.Cells[i]));
    const QString filled = folder.filePath(QStringLiteral("filled.xls"));
    ASSERT_TRUE(excel->SaveFile(filled));
    excel->CloseFile();
    const IntfPtr<IKel_YKYJ_BXSummarys> read = c.Manager->NewSummaryItems();
    ASSERT_EQ(c.Manager->ImportFromFile(filled, read.get(), nullptr), 0)
        << c.Manager->GetErrorInfo()->GetText().toStdString();
    ASSERT_EQ(read->GetCount(), 1);
    EXPECT_EQ(read->GetSummary(0)->GetItems()->GetBXItem(0)->GetBQKCJE(), Currency::Parse(Utf8(c.Cells.back())));
    EXPECT_EQ(c.Manager->SaveSummaryItems(read.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr), 0)
        << c.Manager->GetErrorInfo()->GetText().toStdString();
  }
}

}  // namespace
