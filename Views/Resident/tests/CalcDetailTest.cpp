// The calculation detail dialogs opened from the calculation view as a user
// would, and their rules alone: the salary detail's rows, the rate and the
// early-retirement years, the titles, the detail's last object, and the
// cumulative labour detail's row read from the database.

#include "CalcViewFixture.h"

#include "Views/Resident/YKYJCalcItemDialogs.h"
#include "Views/Resident/YKYJCalcItemGZXJMX.h"
#include "Views/Resident/f_FrmYKYJCalcItem_AccumulateLWBC.h"

#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/ScrollBox.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Wendle;

namespace {

// Lets a test open a modal dialog by mouse and still keep control. OpenDetail swaps the dialogs'
// shared ModalRunner for one that runs the test's script inside the modal loop and then closes the
// form; TearDown puts the plain ShowModal back.
class CalcDetailTest : public CalcViewTest {
 protected:
  void TearDown() override {
    // The runner is static and outlives the test, while the one set by OpenDetail refers to that
    // function's locals. Left in place, a dialog opened by a later test would use them after their
    // end.
    TCalcItemDlgBase::ModalRunner() = [](TCustomForm* form) { return form->ShowModal(); };
    CalcViewTest::TearDown();
  }
  // Double-clicks the first row of the tab; the dialog it opens runs the script, then closes.
  void OpenDetail(Tfrm_YKYJCalcTax* view, TYKYJCalcTab tab, const std::function<void(TCalcItemDlgBase*)>& script) {
    Click(view, tab);
    int opened = 0;
    // This must be set before the double click, because the dialog opens and closes within that
    // click.
    TCalcItemDlgBase::ModalRunner() = [&](TCustomForm* form) {
      ++opened;
      return TFormDriver::RunModal(form, [&] {
        script(dynamic_cast<TCalcItemDlgBase*>(form));
        // Closing after the script ends the modal loop; otherwise the double click below would not
        // return.
        form->Close();
      });
    };
    TVirtualStringTree* tree = view->Grid()->MainTree();
    // The click needs a point inside a real cell, so the centre of the first row's cell in column
    // 2 is taken: a cell from 100 to 180 gives 140.
    const TRect cell = tree->GetDisplayRect(tree->GetFirst(), 2, false);
    const TPoint centre{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
    TFormDriver::ClickAt(tree, centre);
    TFormDriver::DoubleClick(tree, centre);
    // The expectations live in the script, so a double click that opened nothing would otherwise
    // pass unnoticed.
    EXPECT_EQ(opened, 1);
  }
  static QString Field(TCalcItemDlgBase* dialog, const char* name) {
    auto* edit = dynamic_cast<TKelEdit*>(dialog->FindComponent(QLatin1String(name)));
    return edit ? edit->GetText() : QStringLiteral("<none>");
  }
  // The computed item of the tab's first row.
  static IntfPtr<IYKYJCalcItem> FirstItem(Tfrm_YKYJCalcTax* view) {
    // The item comes from the tab shown at the moment, so a test wanting another kind must click
    // its tab first; right after opening this is the wage tab.
    IntfPtr<IYKYJCalcItem> item;
    view->LoadedItems()->GetCalcItem(0, item);
    return item;
  }
};

// The expected figures follow from each other: income 30000 + 60000 = 90000, less 15000, 13500 and
// 6000, leaves 55500. At 10% less 2520 that is 3030, and with 1180 already taken 1850 remains.
TEST_F(CalcDetailTest, TheWageDetailExplainsTheCumulativeTax) {
  AddTenKinds();
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  OpenDetail(view, ctGJXJ, [&](TCalcItemDlgBase* dialog) {
    auto* wages = dynamic_cast<Tfrm_CalcItem_GZXJMX*>(dialog);
    // The assertion returns from the lambda alone, not from the test; OpenDetail still closes the
    // dialog afterwards.
    ASSERT_TRUE(wages);
    EXPECT_EQ(wages->lblSysTitle->Caption(), QStringLiteral("工资薪金明细查看"));
    // clang-format off
    const std::pair<const char*, const char*> fields[] = {
        {"edtXM", "工资甲"}, {"edtZZLX", "居民身份证"}, {"edtYNSSDE", "55500.00"}, {"edtSL", "10%"},
        {"edtSSKCS", "2520.00"}, {"edtYNSE", "3030.00"}, {"edtYKJSE", "1180.00"}, {"edtYBTSE", "1850.00"},
        {"edtZXFJKC", "6000.00"}, {"edtZXKC", "13500.00"}, {"edtJC", "15000.00"},
    };
    // clang-format on
    for (const auto& [name, text] : fields) EXPECT_EQ(Field(dialog, name), QString::fromUtf8(text)) << name;
    for (TVirtualStringTree* grid : {wages->VSTMSSR, wages->VSTZXKC, wages->VSTZXFJKC, wages->VSTQTKC})
      EXPECT_EQ(Rows(grid).size(), 1) << grid->Name().toStdString();
    // value(0) gives an empty text when the grid has no row, so a missing row fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(Rows(wages->VSTMSSR).value(0), QStringLiteral("正常工资薪金所得|30000.00|60000.00|0.00|0.00"));
    TFormDriver::SavePng(dialog, QStringLiteral("resident-calc-item-gzxj.png"));
    // The wheel anywhere moves the scroll panel by a tenth of its delta.
    TFormDriver::MouseWheel(wages->VSTZXKC, {10, 10}, -120);
    EXPECT_EQ(wages->pnlMain->VertScrollBar()->Position(), 12);
  });
}

TEST_F(CalcDetailTest, TheCumulativeLabourDetailReadsThePeriodsRow) {
  AddTenKinds();
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  OpenDetail(view, ctLWBCAccumulate, [&](TCalcItemDlgBase* dialog) {
    auto* labour = dynamic_cast<Tfrm_CalcItem_AccumulateLWBC*>(dialog);
    ASSERT_TRUE(labour);
    // The first three cells belong to this period and the last three to the earlier months: 30000
    // in March against 2 × 30000 before, each with a fifth of it, 6000 and 12000, beside it.
    EXPECT_EQ(Rows(labour->VSTMSSR), QStringList{QStringLiteral("30000.00|6000.00|0.00|60000.00|12000.00|0.00")});
    EXPECT_EQ(Rows(labour->VSTQTKC), QStringList{QStringLiteral("0.00|0.00|6000.00|0.00|0.00")});
    // This period's row keeps the month's deduction, the item the three months'.
    EXPECT_EQ(Rows(labour->VSTOther), (QStringList{QStringLiteral("本期|5000.00|0.00|0.00|0.00"),
                                                   QStringLiteral("累计|15000.00|0.00|0.00|0.00")}));
    EXPECT_EQ(Field(dialog, "edtYBTSE"), QStringLiteral("600.00"));
    EXPECT_EQ(Field(dialog, "edtXM"), QStringLiteral("营销辛"));
    TFormDriver::SavePng(dialog, QStringLiteral("resident-calc-item-accumulate-lwbc.png"));
    // Scrolled to its end, the dialog shows the deduction rows.
    labour->pnlMain->VertScrollBar()->SetPosition(labour->pnlMain->VertScrollBar()->Range());
    TFormDriver::SavePng(dialog, QStringLiteral("resident-calc-item-accumulate-lwbc-end.png"));
    // While the detail runs, the view starts nothing else.
    view->TabClick(ctGJXJ);
    view->btnSearchClick(view);
    // Checked while the dialog is still open: neither the tab click nor the search may have
    // changed the tab or its loaded item.
    EXPECT_EQ(view->CurrentTab(), ctLWBCAccumulate);
    EXPECT_EQ(view->LoadedItems()->GetCount(), 1);
  });
  // The general labour tab opens the labour detail.
  OpenDetail(view, ctLWBC, [&](TCalcItemDlgBase* dialog) { EXPECT_TRUE(dynamic_cast<Tfrm_CalcItem_LWBCMX*>(dialog)); });
}

// Runs the same script over a table of eight kinds, each with its title and one telling field. The
// wage and cumulative labour details are left to their own tests above.
TEST_F(CalcDetailTest, EachKindOpensItsOwnDetail) {
  AddTenKinds();
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  struct TCase {
    TYKYJCalcTab Tab;
    const char* Title;
    const char* Field;
    const char* Text;
  };
  // clang-format off
  const TCase cases[] = {
      {ctLWBC, "劳务报酬所得明细查看", "edtFY", "2000.00"},
      {ctGCSD, "稿酬所得明细查看", "edtYBTSE", "1120.00"},
      {ctTXQSD, "特许权使用费明细查看", "edtYBTSE", "1600.00"},
      {ctQNJ, "全年一次性奖金收入明细查看", "edtSRE", "36000.00"},
      {ctJCLDHTYCXBCJ, "解除劳动合同一次性补偿金明细查看", "edtYBTSE", "854.91"},
      {ctNJLQ, "年金领取所得明细查看", "edtSRE", "5000.00"},
      {ctTQTX, "提前退休一次性补贴所得明细查看", "edtFTNDS", "3年"},
      {ctGQJL, "个人股权激励收入明细查看", "edtYBTSE", "43080.00"},
  };
  // clang-format on
  QList<QImage> cells;
  for (const TCase& kind : cases) {
    // Names the kind in the message of any expectation that fails inside the script.
    SCOPED_TRACE(kind.Title);
    OpenDetail(view, kind.Tab, [&](TCalcItemDlgBase* dialog) {
      EXPECT_EQ(dialog->lblSysTitle->Caption(), QString::fromUtf8(kind.Title));
      EXPECT_EQ(Field(dialog, kind.Field), QString::fromUtf8(kind.Text));
      // The early retirement kind has two more derived fields, the amount for one year and the
      // taxable income per year. The arithmetic behind the 3 years and the 40000 is tested
      // separately below.
      if (kind.Tab == ctTQTX) {
        EXPECT_EQ(Field(dialog, "edtNJJCFY"), QStringLiteral("60000.00"));
        EXPECT_EQ(Field(dialog, "DEZEditNJYNSSDE"), QStringLiteral("40000.00"));
      }
      // The bonus and the equity incentive have no rate of their own to show.
      EXPECT_EQ(dialog->edtSL->Enabled(), kind.Tab != ctQNJ && kind.Tab != ctGQJL);
      // The picture has to be taken inside the script, since the dialog closes right after it.
      cells << TFormDriver::Grab(dialog).scaledToWidth(640, Qt::SmoothTransformation);
    });
  }
  TContactSheet sheet(QStringLiteral("Resident"), QStringLiteral("CalcItemDialogs"), {QStringLiteral("明细")});
  // Titles are matched to pictures by position, which holds as each case adds one picture in table
  // order. The loop counts pictures, so it stays inside the table if a dialog was missing.
  for (int i = 0; i < cells.size(); ++i) sheet.AddRow(QString::fromUtf8(cases[i].Title), {cells[i]});
  sheet.Save();
}

TEST_F(CalcDetailTest, ADeclaredMonthStillExplainsAndExportsItsItems) {
  AddTenKinds();
  // The month must be computed before it is marked as declared: opening a declared month computes
  // nothing, as the zero refreshes below show, so the figures have to be there already.
  Compute(QStringLiteral("202403"));
  SetDeclareFlags(2, 0);
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  EXPECT_EQ(host->Refreshes, 0);
  OpenDetail(view, ctLWBCAccumulate, [&](TCalcItemDlgBase* dialog) {
    EXPECT_EQ(Field(dialog, "edtYBTSE"), QStringLiteral("600.00"));
    EXPECT_EQ(Rows(dynamic_cast<Tfrm_CalcItem_AccumulateLWBC*>(dialog)->VSTOther).size(), 2);
  });
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Reading the messages also clears them, so what is found after the export comes from the
  // export.
  Shown();
  // The answer has to wait in the queue before the click, as the export asks for its file name
  // during it. The name has no extension; the file is expected with ".xls" added.
  GetUIService().As<IUIRecorder>()->QueueAnswer(folder.filePath(QStringLiteral("declared")));
  TFormDriver::Click(view->Control(view->btnExport));
  EXPECT_TRUE(Shown().contains(QStringLiteral("导出成功!")));
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("declared.xls"))));
}

// Calls the static rules directly, without a view or data, so the edge cases need no prepared
// month.
TEST_F(CalcDetailTest, TheRulesTheDialogsComputeThemselves) {
  // The rate as a whole percentage.
  for (const auto& [rate, text] : {std::pair{3, "3%"}, {0, "0%"}, {45, "45%"}})
    EXPECT_EQ(TCalcItemDlgBase::Rate(Currency(rate)), QLatin1String(text));
  // The years of early retirement, truncated, and the taxable income of one of them.
  struct TYears {
    int JCFY;
    int Years;
    const char* PerYear;
  };
  // One year counts 60000: 180000 gives 3 years and 120000 / 3 = 40000; 150000 gives 2.5, cut to
  // 2, and 120000 / 2 = 60000. With 50000 there is no full year, so "--" stands in place of a
  // division by zero.
  for (const TYears& row : {TYears{180000, 3, "40000.00"}, {150000, 2, "60000.00"}, {50000, 0, "--"}}) {
    SCOPED_TRACE(row.JCFY);
    EXPECT_EQ(TCalcItemFieldsDlg::Years(Currency(row.JCFY)), row.Years);
    EXPECT_EQ(TCalcItemFieldsDlg::PerYearText(Currency(120000), Currency(row.JCFY)), QLatin1String(row.PerYear));
  }
}

// Feeds detail text straight into the dialogs instead of the stored one. The wage detail makes a
// row of each object, while the labour detail keeps just the last object.
TEST_F(CalcDetailTest, TheDetailTextFillsTheRowsAndTheLastObjectWins) {
  AddTenKinds();
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  const IntfPtr<IYKYJCalcItem> wage = FirstItem(view);
  auto* wages = CreateForm<Tfrm_CalcItem_GZXJMX>(nullptr);
  wages->SetItem(wage.get());
  // Three objects in one array, written as two adjacent literals. The first two share the same
  // SDXM and still count as separate rows.
  wages->LoadDetailText(QStringLiteral(R"([{"SDXM":"0101","SRE":30000,"QT":1},{"SDXM":"0101","SRE":2},)"
                                       R"({"SDXM":"0103","SRE":3,"ZNJYZCLJ":6000}])"));
  TFormDriver::RunModal(wages, [&] {
    for (TVirtualStringTree* grid : {wages->VSTMSSR, wages->VSTZXKC, wages->VSTZXFJKC, wages->VSTQTKC})
      EXPECT_EQ(Rows(grid).size(), 3) << grid->Name().toStdString();
    const int row = wages->VSTMSSR->DefaultNodeHeight();
    // The panels grow with their grids: three row heights plus a fixed 76 here and 116 for the
    // next one. Changing the layout around a grid changes these numbers.
    EXPECT_EQ(wages->pnlMSSR->Height(), row * 3 + 76);
    EXPECT_EQ(wages->pnlZXFJKC->Height(), row * 3 + 116);
    // The serious-illness column is there, hidden.
    EXPECT_FALSE(wages->VSTZXFJKC->Header()->Columns()->Items(2)->Visible());
    // This 6000 comes from ZNJYZCLJ, which only the third object has.
    EXPECT_EQ(wages->CellText(2, 2, 1), QStringLiteral("6000.00"));
    TFormDriver::SavePng(wages, QStringLiteral("resident-calc-item-gzxj-rows.png"));
    wages->Close();
  });
  // The form was created without an owner, so the test has to free it.
  FreeObject(wages);

  auto* labour = CreateForm<Tfrm_CalcItem_LWBCMX>(nullptr);
  labour->LoadDetailText(QStringLiteral(R"([{"QT":100,"SYJKBX":5},{"QT":200}])"));
  EXPECT_EQ(labour->Detail().value(QStringLiteral("QT")).ToFixed(2), QStringLiteral("200.00"));
  // The last object replaces the earlier one as a whole and is not merged with it: it has no
  // SYJKBX, so the 5 of the first object must not show through.
  EXPECT_EQ(labour->Detail().value(QStringLiteral("SYJKBX")).ToFixed(2), QStringLiteral("0.00"));
  FreeObject(labour);
}

TEST_F(CalcDetailTest, TheCumulativeLabourRowIsFoundByBoundValuesAndMustBeOne) {
  // The doubled quotes are SQL escapes: the stored identifier is O'K and the name has a quote as
  // well. Put into a statement as plain text, either would end the literal early.
  Exec(
      QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT) "
                     "VALUES (12, 'O''K', 'O''K', '营销''甲', '201', 'IDOK', 11, '2020-01-01', 0)"));
  // The person was inserted past the manager, which must read its persons anew before an item can
  // be saved for this one.
  TaxNsrManager()->Reset();
  Save(&IKel_YKYJ_CategoryManager::GetLWBCAccumulateManager, QStringLiteral("O'K"), QStringLiteral("202403"),
       {{"SRE", QStringLiteral("30000")}}, QStringLiteral("0402"));
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  Click(view, ctLWBCAccumulate);
  const IntfPtr<IYKYJCalcItem> item = FirstItem(view);
  ASSERT_TRUE(item);
  auto* dialog = CreateForm<Tfrm_CalcItem_AccumulateLWBC>(nullptr);
  dialog->SetItem(item.get());
  // A quote stays part of the person's identifier.
  EXPECT_TRUE(dialog->LoadRow());
  EXPECT_EQ(dialog->Income().TextAt(QStringLiteral("bqsre")), QStringLiteral("30000.00"));
  // Nothing was saved before March, so the earlier income shows as 0.00, not as an empty text.
  EXPECT_EQ(dialog->Income().TextAt(QStringLiteral("wyljsre")), QStringLiteral("0.00"));
  FreeObject(dialog);

  // The row stored twice is no row: empty grids, the tax block still filled.
  // (The schema keeps the row unique: a copy of the table without the constraint takes it twice.)
  Exec(
      QStringLiteral("CREATE TABLE Copied AS SELECT * FROM Kel_YKYJ_FGZXJB; DROP TABLE Kel_YKYJ_FGZXJB; "
                     "ALTER TABLE Copied RENAME TO Kel_YKYJ_FGZXJB; "
                     "INSERT INTO Kel_YKYJ_FGZXJB SELECT * FROM Kel_YKYJ_FGZXJB WHERE NSRID = 'O''K'"));
  // A fresh dialog is needed, as the first one has already loaded its row; the item is still the
  // one read before the table was rebuilt.
  dialog = CreateForm<Tfrm_CalcItem_AccumulateLWBC>(nullptr);
  dialog->SetItem(item.get());
  EXPECT_FALSE(dialog->LoadRow());
  TFormDriver::RunModal(dialog, [&] {
    EXPECT_EQ(Rows(dialog->VSTOther).size(), 0);
    // The income grid keeps its single line with six empty cells, while the grid of the other
    // deductions has no line at all.
    EXPECT_EQ(Rows(dialog->VSTMSSR), QStringList{QStringLiteral("|||||")});
    // The tax comes from the computed item and not from the database row, so it's filled even
    // though LoadRow failed.
    EXPECT_EQ(dialog->edtYBTSE->GetText(), item->GetYBTSE().ToFixed(2));
    dialog->Close();
  });
  FreeObject(dialog);
}

// The cumulative labour detail reading its row from a table the test names.
class TNamedTableDetail : public Tfrm_CalcItem_AccumulateLWBC {
 public:
  using Tfrm_CalcItem_AccumulateLWBC::Tfrm_CalcItem_AccumulateLWBC;
  // Must be set before LoadRow, which asks for the name through RowTableName.
  QString Table;

 protected:
  QString RowTableName() override { return Table; }
};

// Each refused name must have three effects: one message for the user, a dialog without rows, and
// a log that gives the reason but shows no statement being run. A plain name at the end proves
// that the override itself doesn't cause the refusal.
TEST_F(CalcDetailTest, TheCumulativeLabourDetailRunsNothingOnATableNameThatIsNoIdentifier) {
  AddTenKinds();
  Tfrm_YKYJCalcTax* view = Open();
  ASSERT_TRUE(view);
  Click(view, ctLWBCAccumulate);
  const IntfPtr<IYKYJCalcItem> item = FirstItem(view);
  ASSERT_TRUE(item);
  // Clears the messages of opening, so that the exact comparison in the loop sees those of LoadRow
  // alone.
  Shown();
  // All but the empty name would read the row if they reached the statement.
  for (const char* table :
       {"Kel_YKYJ_FGZXJB AS T", "\"Kel_YKYJ_FGZXJB\"", "main.Kel_YKYJ_FGZXJB", " Kel_YKYJ_FGZXJB", ""}) {
    SCOPED_TRACE(table);
    // The log keeps growing over the test, so its length is noted and just the lines added by this
    // attempt are searched.
    const qsizetype logged = Logged().size();
    auto* dialog = CreateForm<TNamedTableDetail>(nullptr);
    dialog->Table = QString::fromUtf8(table);
    dialog->SetItem(item.get());
    EXPECT_FALSE(dialog->LoadRow());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("查询数据失败，请联系服务提供商。")});
    EXPECT_TRUE(dialog->OtherRows().empty());
    EXPECT_TRUE(dialog->Income().TextAt(QStringLiteral("bqsre")).isEmpty());
    const QStringList lines = Logged().mid(logged);
    EXPECT_FALSE(lines.filter(QStringLiteral("不是标识符")).isEmpty());
    // No statement in the log means the name was refused before the database was asked, not by a
    // failing query.
    EXPECT_TRUE(lines.filter(QStringLiteral("执行SQL")).isEmpty());
    FreeObject(dialog);
  }
  // The manager's own name through the same seam reads the row.
  auto* dialog = CreateForm<TNamedTableDetail>(nullptr);
  dialog->Table = QStringLiteral("Kel_YKYJ_FGZXJB");
  dialog->SetItem(item.get());
  EXPECT_TRUE(dialog->LoadRow());
  EXPECT_TRUE(Shown().isEmpty());
  // Two lines as in the normal dialog, one for this period and one for the cumulative figures.
  EXPECT_EQ(dialog->OtherRows().size(), 2u);
  FreeObject(dialog);
}

}  // namespace
