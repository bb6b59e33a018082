// The calculation view: the opening run, the ten tabs and their totals,
// recalculation, the grid's columns, filter and pages, the page size and
// the export.

#include "CalcViewFixture.h"

#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelTabControl.h"
#include "CONTROLS/vxControls/f_VandleImageButton.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/YKYJPreviousTaxManagerIntf.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Wendle;

namespace {

// With both earlier months computed by AddTenKinds, opening has one task left, March itself. The
// test then visits each tab and compares its totals with the table of expected taxes.
TEST_F(CalcViewTest, OpeningComputesTheMonthAndShowsEveryKindInItsTab) {
  AddTenKinds();
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  // Exactly one refresh: the month is computed once on opening, however many kinds it holds.
  EXPECT_EQ(host->Refreshes, 1);
  EXPECT_EQ(Text(view->lblRS), QStringLiteral("10 人"));
  EXPECT_EQ(Text(view->lblYBTSE), QStringLiteral("56514.91 元"));
  const QStringList tabs = {"正常工资薪金所得",   "劳务报酬所得(一般劳务、其他劳务)",
                            "稿酬所得",           "特许权使用费所得",
                            "全年一次性奖金收入", "解除劳动合同一次性补偿金",
                            "年金领取",           "劳务报酬所得(保险营销员、证券经纪人)",
                            "提前退休",           "个人股权激励收入"};
  // The captions are compared in their order on screen, by row and then from left to right, which
  // need not be the order of the tab constants.
  EXPECT_EQ(VisibleTabs(view), tabs);
  // The wage tab opens first.
  EXPECT_EQ(view->CurrentTab(), ctGJXJ);
  EXPECT_TRUE(view->Tab(ctGJXJ)->Active());
  TFormDriver::SavePng(view, QStringLiteral("resident-calc-tax.png"));
  for (int i = 0; i < ctCount; ++i) {
    SCOPED_TRACE(i);
    Click(view, static_cast<TYKYJCalcTab>(i));
    EXPECT_EQ(Text(view->lblSDXMRS), QStringLiteral("1 人"));
    // kTaxes is indexed by the tab constant, so its entries must stay in the order of that
    // enumeration.
    EXPECT_EQ(Text(view->lblSDXMYKJSE), QLatin1String(ResidentTenKinds::kTaxes[i]) + QStringLiteral(" 元"));
    EXPECT_EQ(view->Grid()->DataList()->Count(), 1);
  }
  EXPECT_EQ(view->LabourVariant(), QStringLiteral("LWBCAccumulate"));
  // No suggestion about missing earlier data may appear, because January and February are there.
  EXPECT_TRUE(Shown().filter(QStringLiteral("未获取到")).isEmpty());
}

// --- the opening run

class OpeningRunTest;
// One way to open the view and what should follow from it. Arrange is a plain function pointer, so
// the lambdas in the table can't capture anything and get the fixture as their argument.
struct TOpeningCase {
  const char* Name;
  void (*Arrange)(OpeningRunTest& test);
  bool Suggested;       // the empty download's suggestion shown
  int Refreshes;        // a computation posted the refresh
  // The text is used as a regular expression, except for "*verify", which stands for the refusal
  // the certificate check itself gives at run time.
  const char* Message;  // the pattern of a message shown besides, when not empty
  int Persons;          // in the first tab
};

// The lambdas of the case table are not members of the fixture, so the protected helpers they call
// are made public here by using declarations.
class OpeningRunTest : public CalcViewTest, public ::testing::WithParamInterface<TOpeningCase> {
 public:
  void Wages(const char* month) {
    Save(&IKel_YKYJ_CategoryManager::GetGZXJManager, QStringLiteral("W1"), QLatin1String(month),
         {{"SRE", QStringLiteral("30000")}});
  }
  using CalcViewTest::Compute;
  using CalcViewTest::Exec;
  using CalcViewTest::Save;
  using CalcViewTest::SetDeclareFlags;
};

// clang-format off
const TOpeningCase kOpeningCases[] = {
    // The first month of the year has no earlier months.
    {"January", [](OpeningRunTest& t) {
       t.Wages("202401");
       // A failed assertion in Arrange leaves the lambda alone; the test body still goes on and
       // opens the view.
       ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202401"), 0, nullptr));
     }, false, 1, "", 1},
    // Earlier months built already stay.
    {"PreviousReady", [](OpeningRunTest& t) {
       t.Wages("202401");
       t.Compute(QStringLiteral("202401"));
       t.Wages("202403");
       IntfPtr<IItems> list;
       // The earlier months are built before the view opens, so opening finds them ready and has
       // no empty download to report.
       ASSERT_EQ(YKYJPreviousTaxManager()->DownloadPreviousData(nullptr, list, nullptr), 0);
     }, false, 1, "", 1},
    // Only the cumulative kinds need earlier months.
    {"NoCumulativeKind", [](OpeningRunTest& t) {
       // This kind has no earlier months either, yet no suggestion is expected: without a
       // cumulative kind the download isn't tried.
       t.Save(&IKel_YKYJ_CategoryManager::GetLWBCManager, QStringLiteral("L1"), QStringLiteral("202403"),
              {{"SRE", QStringLiteral("10000")}}, QStringLiteral("0401"));
     }, false, 1, "", 1},
    // Nothing before March: the suggestion names the other source, and the month is computed.
    {"EmptyDownload", [](OpeningRunTest& t) { t.Wages("202403"); }, true, 1, "", 1},
    // The tax office's data need the certificate: a refusal computes nothing.
    {"CertificateRefused", [](OpeningRunTest& t) {
       // W1 has an item for March, yet 0 persons are expected in the tab, because the refusal
       // stops the run before anything is computed.
       t.Wages("202403");
       ASSERT_EQ(YKYJPreviousTaxManager()->SetFromTaxBureau(true), 0);
       GetCurrentKjywr()->SetNSRSBH(QString());
     }, false, 0, "*verify", 0},
    // Items the calculation refuses: their list, nothing computed (nothing before March either).
    {"CheckFails", [](OpeningRunTest& t) {
       // W1 gets a wage item and, straight by SQL, a cumulative labour item in the same month. The
       // suggestion is still expected, as the download comes before the check that refuses the
       // items.
       t.Wages("202403");
       t.Exec(QStringLiteral("INSERT INTO Kel_YKYJ_FGZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE) "
                             "VALUES (12, 'W1', '202403', '0402', 1000)"));
     }, true, 0, "(?s)^MessageDialog\\|税款计算\\|以下数据有误.*\\|关闭$", 0},
};
// clang-format on

TEST_P(OpeningRunTest, FetchesEarlierMonthsOnlyWhenNeededAndAlwaysOpensTheFirstTab) {
  const TOpeningCase& run = GetParam();
  const QString suggestion = QStringLiteral(
      "未获取到上期申报数据， 您可以通过系统设置-申报管理，切换累计所得数据来源为“税务局端获取”进行税款计算, "
      "如果这是您本年第一次申报的，您可关闭本提示直接申报。");
  AddPerson(QStringLiteral("W1"), QStringLiteral("工资甲"));
  AddPerson(QStringLiteral("L1"), QStringLiteral("劳务乙"), 99);
  // Arrange comes after the persons, since the items it saves refer to W1 and L1.
  run.Arrange(*this);
  ASSERT_EQ(Kel_YKYJ_CategoryManager()->Init(), 0);
  QString refusal;
  // Asked once beforehand just to learn the refusal's wording, which the view is then expected to
  // show. Open clears any messages collected up to here.
  GetCAManager()->Verify(nullptr, refusal);
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  const QStringList shown = Shown();
  const std::string all = shown.join(QLatin1Char('\n')).toStdString();
  // All messages are added to a failure's output, since the bare comparison would tell only true
  // or false.
  EXPECT_EQ(shown.contains(suggestion), run.Suggested) << all;
  EXPECT_EQ(host->Refreshes, run.Refreshes);
  const QString message = QString::fromUtf8(run.Message);
  // The refusal must not be empty, or a case whose certificate check passes could not be told from
  // one that refuses.
  if (message == QLatin1String("*verify")) {
    EXPECT_TRUE(!refusal.isEmpty() && shown.contains(refusal)) << all;
  } else if (!message.isEmpty()) {
    EXPECT_FALSE(shown.filter(QRegularExpression(message)).isEmpty()) << all;
  }
  // ctCount is one past the last tab, so this states that some tab is open even when nothing was
  // computed.
  EXPECT_NE(view->CurrentTab(), ctCount);
  EXPECT_EQ(Text(view->lblSDXMRS), QStringLiteral("%1 人").arg(run.Persons));
}

INSTANTIATE_TEST_SUITE_P(Runs, OpeningRunTest, ::testing::ValuesIn(kOpeningCases),
                         [](const ::testing::TestParamInfo<TOpeningCase>& param) {
                           // The case's name becomes part of the test's name, so names in the
                           // table must be unique and made of letters and digits.
                           return std::string(param.param.Name);
                         });

// The month is computed first and then marked as declared; the view must show these stored figures
// with recalculation disabled.
TEST_F(CalcViewTest, ADeclaredMonthIsOnlyShown) {
  AddPerson(QStringLiteral("W1"), QStringLiteral("工资甲"));
  Save(&IKel_YKYJ_CategoryManager::GetGZXJManager, QStringLiteral("W1"), QStringLiteral("202403"),
       {{"SRE", QStringLiteral("30000")}});
  Compute(QStringLiteral("202403"));
  SetDeclareFlags(2, 0);
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  EXPECT_TRUE(Shown().contains(QStringLiteral("当前所得月份已申报，数据仅允许查看，请注意！")));
  EXPECT_FALSE(view->Control(view->btnReCalc)->Enabled());
  // No refresh was posted, which shows that opening left the figures as they were.
  EXPECT_EQ(host->Refreshes, 0);
  // Search, export and the details still work.
  EXPECT_EQ(Text(view->lblSDXMRS), QStringLiteral("1 人"));
  // Part of the name is enough: "工资" finds "工资甲".
  view->edtEdtXM->SetText(QStringLiteral("工资"));
  TFormDriver::Click(view->Control(view->btnSearch));
  EXPECT_EQ(view->FilteredItems()->GetCount(), 1);
}

TEST_F(CalcViewTest, AnEmptyMonthShowsTheWageTabAlone) {
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  EXPECT_EQ(VisibleTabs(view), QStringList{QStringLiteral("正常工资薪金所得")});
  EXPECT_EQ(view->Grid()->DataList()->Count(), 0);
  // An empty month still stands on page 1, of 0 pages, so neither page button has anywhere to go.
  EXPECT_EQ(Text(view->lblPageInfo), QStringLiteral("1/0"));
  EXPECT_EQ(Text(view->lblPageRecCount), QStringLiteral("共0条记录"));
  EXPECT_FALSE(view->btnPageNext->Enabled());
  EXPECT_FALSE(view->btnPagePre->Enabled());
}

// --- recalculation

TEST_F(CalcViewTest, RecalculationShowsTheNewFiguresAndDownloadsOutsideJanuary) {
  AddPerson(QStringLiteral("W1"), QStringLiteral("工资甲"));
  for (int m = 1; m <= 3; ++m) {
    const QString month = QStringLiteral("20240%1").arg(m);
    Save(&IKel_YKYJ_CategoryManager::GetGZXJManager, QStringLiteral("W1"), month,
         {{"SRE", QStringLiteral("30000")},
          {"BQZXKC.JBYLAOBXF", QStringLiteral("4500")},
          {"LJZXFJKC.ZNJYZC", QString::number(2000 * m)}});
    // March is left uncomputed, so that opening the view has to do it.
    if (m < 3) Compute(month);
  }
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  // Up to March 90000 - 15000 - 13500 - 6000 = 55500, at 10% less 2520 is 3030. Up to February
  // 60000 - 10000 - 9000 - 4000 = 37000 gives 1180. The difference is 1850.
  EXPECT_EQ(Text(view->lblSDXMYKJSE), QStringLiteral("1850.00 元"));
  // March's wages rise by 10,000, taxed at 10 %.
  Exec(QStringLiteral("UPDATE Kel_YKYJ_GZXJB SET SRE = 40000 WHERE SDYF = '202403'"));
  TFormDriver::Click(view->Control(view->btnReCalc));
  // The extra 10000 lifts the cumulative base to 65500, so the tax is 6550 - 2520 = 4030, and less
  // the 1180 of the earlier months 2850.
  EXPECT_EQ(Text(view->lblSDXMYKJSE), QStringLiteral("2850.00 元"));
  EXPECT_EQ(Text(view->lblYBTSE), QStringLiteral("2850.00 元"));
  // One refresh from opening and one from the recalculation.
  EXPECT_EQ(host->Refreshes, 2);
  // Outside January the earlier months are fetched again, though they are there.
  EXPECT_TRUE(YKYJPreviousTaxManager()->IsPreviousDataReady());
  Shown();

  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202401"), 0, nullptr));
  // The manager is initialised again after the period changed and before the view is opened anew,
  // so that it works on January.
  ASSERT_EQ(Kel_YKYJ_CategoryManager()->Init(), 0);
  view = Open();
  ASSERT_TRUE(view);
  Shown();
  TFormDriver::Click(view->Control(view->btnReCalc));
  EXPECT_TRUE(Shown().filter(QStringLiteral("未获取到上期申报数据")).isEmpty());
  // January stands alone: 30000 - 5000 - 4500 - 2000 = 18500, at 3% is 555.
  EXPECT_EQ(Text(view->lblSDXMYKJSE), QStringLiteral("555.00 元"));
}

// --- the grid

class CalcGridTest : public CalcViewTest {
 protected:
  // Wage persons of the employee numbers with an item each, computed when the view opens.
  void AddWagePersons(const QStringList& numbers) {
    QStringList persons, items;
    int n = 0;
    for (const QString& gh : numbers) {
      ++n;
      // The first arg call replaces each %1 at once, so identifier, name and document number share
      // the same counter; the second then fills in the employee number.
      persons << QStringLiteral("(12, 'P%1', '%2', '人员%1', '201', 'ID%1', 10, '2020-01-01', 0)").arg(n).arg(gh);
      // Each person earns a little more than the one before, 5001, 5002 and so on, so no two items
      // have the same income.
      items << QStringLiteral("(12, 'P%1', '202403', '0101', %2)").arg(n).arg(5000 + n);
    }
    Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT) VALUES ") +
         persons.join(QLatin1Char(',')));
    Exec(QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE) VALUES ") +
         items.join(QLatin1Char(',')));
    // The rows went in past the person manager, which has to read them anew before the view opens.
    TaxNsrManager()->Reset();
  }
  static void PageSize(Tfrm_YKYJCalcTax* view, const QString& text) {
    // Setting the text alone applies nothing; the exit handler, called here as if the user left
    // the field, checks the size and stores it.
    view->edtPageNum->SetText(text);
    view->edtPageNumExit(view->edtPageNum);
  }
  static QString StoredPageSize() {
    // Reads the size back from the user's settings, so the tests see what was saved and not merely
    // what the field shows.
    return GetSubAppInfo()->ReadUserConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QString());
  }
};

// With 25 items and 10 to a page the pages hold 10, 10 and 5. The test walks through them, then
// searches, then tries page sizes outside the allowed range.
TEST_F(CalcGridTest, PagesHoldThePageSizeOfTheFilteredItems) {
  QStringList numbers;
  // The numbers are padded to three digits, E001 to E025, which the search for "E01" below relies
  // on.
  for (int i = 1; i <= 25; ++i) numbers << QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0'));
  AddWagePersons(numbers);
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  PageSize(view, QStringLiteral("10"));
  EXPECT_EQ(StoredPageSize(), QStringLiteral("10"));
  struct TPage {
    int Rows;
    const char* Label;
    bool Prior, Next;
  };
  const TPage pages[] = {{10, "1/3", false, true}, {10, "2/3", true, true}, {5, "3/3", true, false}};
  for (const TPage& page : pages) {
    SCOPED_TRACE(page.Label);
    EXPECT_EQ(Text(view->lblPageInfo), QLatin1String(page.Label));
    EXPECT_EQ(Text(view->lblPageRecCount), QStringLiteral("共25条记录"));
    EXPECT_EQ(view->Grid()->DataList()->Count(), page.Rows);
    EXPECT_EQ(view->btnPagePre->Enabled(), page.Prior);
    EXPECT_EQ(view->btnPageNext->Enabled(), page.Next);
    // The footer counts the page shown; the kind's totals every item.
    EXPECT_TRUE(view->Grid()->SummaryValues().contains(Variant(QStringLiteral("记录数：%1").arg(page.Rows))));
    EXPECT_EQ(Text(view->lblSDXMRS), QStringLiteral("25 人"));
    // The handler is called directly, not through the button, so it also runs after the third
    // page, where the button is disabled.
    view->btnPageNextClick(view);
  }
  TFormDriver::SavePng(view, QStringLiteral("resident-calc-tax-pages.png"));

  // A search goes back to page 1.
  view->edtEdtGH->SetText(QStringLiteral("E01"));
  TFormDriver::Click(view->Control(view->btnSearch));
  // "E01" is contained in E010 to E019, ten numbers, which fill exactly one page of 10. The search
  // was started from the last page, so the label also shows the jump back.
  EXPECT_EQ(Text(view->lblPageInfo), QStringLiteral("1/1"));
  EXPECT_EQ(Text(view->lblPageRecCount), QStringLiteral("共10条记录"));

  // Nothing that is a page size of at least 1 is the default; more than 10,000 are capped.
  Shown();
  PageSize(view, QStringLiteral("0"));
  EXPECT_EQ(view->edtPageNum->GetText(), QStringLiteral("1000"));
  EXPECT_EQ(StoredPageSize(), QStringLiteral("1000"));
  PageSize(view, QStringLiteral("20000"));
  // The exact list proves two things: the cap is announced once, and the 0 before it was replaced
  // by 1000 without a word.
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("每页最多显示10000条！")});
  EXPECT_EQ(view->edtPageNum->GetText(), QStringLiteral("10000"));
  EXPECT_EQ(StoredPageSize(), QStringLiteral("10000"));
  PageSize(view, QStringLiteral("abc"));
  EXPECT_EQ(StoredPageSize(), QStringLiteral("1000"));
}

// "A1" is found at the start of A100 and inside BA12. The a100 fails by its small letter and B200
// doesn't contain it.
TEST_F(CalcGridTest, TheEmployeeNumberSearchIsACaseSensitiveContainment) {
  AddWagePersons({QStringLiteral("A100"), QStringLiteral("BA12"), QStringLiteral("a100"), QStringLiteral("B200")});
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  view->edtEdtGH->SetText(QStringLiteral("A1"));
  TFormDriver::Click(view->Control(view->btnSearch));
  QStringList found;
  // FilteredItems holds the whole result of the search, not just the page shown in the grid.
  for (int i = 0; i < view->FilteredItems()->GetCount(); ++i) {
    IntfPtr<IYKYJCalcItem> item;
    view->FilteredItems()->GetCalcItem(i, item);
    found << item->GetNsr()->GetGH();
  }
  EXPECT_EQ(found, (QStringList{QStringLiteral("A100"), QStringLiteral("BA12")}));
  // The kind's totals count every loaded item.
  EXPECT_EQ(Text(view->lblSDXMRS), QStringLiteral("4 人"));
  // Reset empties the fields and reloads nothing.
  TFormDriver::Click(view->Control(view->btnClear));
  EXPECT_TRUE(view->edtEdtGH->GetText().isEmpty());
  // Still the 2 items of the last search: with the fields emptied, the old filter stands until a
  // new search is run.
  EXPECT_EQ(view->FilteredItems()->GetCount(), 2);
}

TEST_F(CalcGridTest, AMissingColumnFileLeavesTheGridWithoutColumns) {
  AddWagePersons({QStringLiteral("A1")});
  // The file is removed before the view opens, because the columns are set up during opening.
  ASSERT_TRUE(QFile::remove(GetSubAppInfo()->GetUserDataPath() + QStringLiteral("Kel_YKYJ_CalcTax.dat")));
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  EXPECT_TRUE(Shown().contains(QStringLiteral("列信息配置不存在，请检查系统环境是否完整。")));
  EXPECT_EQ(view->Grid()->Columns()->Count(), 0);
  // The totals come from the items and not from the grid, so they stay right without columns.
  EXPECT_EQ(Text(view->lblSDXMRS), QStringLiteral("1 人"));
}

// A tab whose load fails must not keep showing the rows or totals of the tab before it.
TEST_F(CalcGridTest, AFailedLoadEmptiesTheKind) {
  AddWagePersons({QStringLiteral("A1")});
  AddPerson(QStringLiteral("L1"), QStringLiteral("劳务乙"), 99);
  Save(&IKel_YKYJ_CategoryManager::GetLWBCManager, QStringLiteral("L1"), QStringLiteral("202403"),
       {{"SRE", QStringLiteral("10000")}}, QStringLiteral("0401"));
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  // Makes sure the wage tab shows a row first; otherwise the empty grid below would prove nothing.
  ASSERT_EQ(view->Grid()->DataList()->Count(), 1);
  // The labour kinds' items are gone from under the view.
  Exec(QStringLiteral("DROP TABLE Kel_YKYJ_FGZXJJSB; DROP TABLE Kel_YKYJ_FGZXJB"));
  // The labour tab is already visible from opening, so this click is what meets the dropped
  // tables.
  Click(view, ctLWBC);
  EXPECT_EQ(view->Grid()->DataList()->Count(), 0);
  EXPECT_EQ(view->LoadedItems()->GetCount(), 0);
  EXPECT_EQ(Text(view->lblSDXMRS), QStringLiteral("0 人"));
  EXPECT_EQ(Text(view->lblSDXMYKJSE), QStringLiteral("0.00 元"));
}

// Sets the page size below the number of hits, so that an export of the visible page alone would
// be noticed.
TEST_F(CalcGridTest, TheExportWritesEveryFilteredItem) {
  QStringList numbers;
  for (int i = 1; i <= 12; ++i) numbers << QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0'));
  AddWagePersons(numbers);
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  PageSize(view, QStringLiteral("5"));
  view->edtEdtGH->SetText(QStringLiteral("E0"));
  TFormDriver::Click(view->Control(view->btnSearch));
  // "E0" matches E01 to E09 but not E10 to E12: 9 items, spread over two pages of 5 and 4.
  ASSERT_EQ(view->FilteredItems()->GetCount(), 9);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  struct TCase {
    const char* Answer;
    const char* Written;
  };
  // An extension given in capitals is kept as typed, and a name without one gets ".xls".
  for (const TCase& name : {TCase{"march.XLS", "march.XLS"}, TCase{"march", "march.xls"}}) {
    SCOPED_TRACE(name.Answer);
    Shown();
    ui->QueueAnswer(folder.filePath(QLatin1String(name.Answer)));
    TFormDriver::Click(view->Control(view->btnExport));
    EXPECT_TRUE(Shown().contains(QStringLiteral("导出成功!")));
    const IntfPtr<IExcelService> excel = GetExcelService();
    ASSERT_TRUE(excel->OpenFile(folder.filePath(QLatin1String(name.Written)))) << excel->GetLastError().toStdString();
    // Nine items and one heading row; exporting just the first page would give 5 + 1.
    EXPECT_EQ(excel->GetWorkBook()->GetActiveSheet()->GetRowCount(), 9 + 1);
    // Closed in each round, so the workbook isn't left open for the next case or when the
    // temporary folder is removed.
    excel->CloseFile();
  }
}

}  // namespace
