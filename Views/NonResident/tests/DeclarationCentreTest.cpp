// The declaration centre opened through the host as a user opens it: the
// filling steps with the month's kinds and schedules, opening a kind's view,
// clearing a kind's month, and the refresh messages.

#include "CentreFixture.h"

#include "Views/NonResident/f_FrmFJMMgr.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/TestDriver/FormDriver.h"

namespace {

const QString kCentreCode = QStringLiteral("M9300-09-01-00-00");

// The point of a grid cell at a client x, in the middle of the node's row.
TPoint CellPoint(TVirtualStringTree* tree, TVirtualNode* node, int x) {
  const TRect r = tree->GetDisplayRect(node, 0, false);
  return {x, (r.Top + r.Bottom) / 2};
}

}  // namespace

TEST_F(CentreTest, TheNavigatorOpensTheCentreWithTheMonthsKinds) {
  ClickEntry(kCentreCode);
  ASSERT_TRUE(Centre()) << "the centre is embedded";
  auto* grid = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDGrid"));
  ASSERT_TRUE(grid);
  EXPECT_EQ(Part<TControl>(QStringLiteral("lblSDYF"))->Caption(), QStringLiteral("2024年01月"));
  EXPECT_EQ(grid->RootNodeCount(), 3u) << "the three categories";
  const QStringList rows = Rows(grid);
  EXPECT_EQ(rows.value(0), QStringLiteral("工资薪金所得|--|--|--|--|--|--"));
  EXPECT_TRUE(
      rows.contains(QStringLiteral("  非居民正常工资薪金所得|已填写|1|30000.00|3590.00|3590.00|填写  清除数据")))
      << rows.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(rows.contains(QStringLiteral("  外籍人员数月奖金|未填写|||||填写               ")));
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-centre-step1.png"));

  auto* schedules = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDFBGrd"));
  TFormDriver::Click(Part<TControl>(QStringLiteral("btnTXFB")));
  EXPECT_FALSE(grid->Parent()->Visible());
  EXPECT_TRUE(schedules->Parent()->Visible());
  EXPECT_EQ(Rows(schedules), (QStringList{QStringLiteral("减免事项及税收协定|无需填写|0|填写"),
                                          QStringLiteral("个人股东股权转让信息表|无需填写|0|填写")}));
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-centre-step2.png"));
}

// A click on the left word of the operation cell (up to the boundary the
// text widths give) opens the kind's view with the centre to return to.
TEST_F(CentreTest, FillingAKindRunsItsFunctionWithTheCentreAsCaller) {
  ClickEntry(kCentreCode);
  auto* grid = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDGrid"));
  ASSERT_TRUE(grid);
  TVirtualNode* wage = NodeNamed(grid, QStringLiteral("非居民正常工资薪金所得"));
  ASSERT_TRUE(wage);
  int left = 0, right = 0;
  ASSERT_TRUE(grid->Header()->Columns()->GetColumnBounds(6, left, right));
  TCanvas* canvas = grid->Canvas();
  canvas->Font()->Assign(grid->Font());
  const QString text = grid->Text(wage, 6);
  const int boundary = left + (right - left - canvas->TextWidth(text)) / 2 + canvas->TextWidth(QStringLiteral("填写")) +
                       canvas->TextWidth(QStringLiteral("  ")) / 2;
  asked.clear();
  Shown();
  const HWND centre = frame->Container()->CurrentView();
  TFormDriver::ClickAt(grid, CellPoint(grid, wage, boundary - 1));
  TFormDriver::ProcessMessages();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].first, QStringLiteral("09-02-01-00"));
  const QString params = asked[0].second;
  EXPECT_TRUE(params.contains(QStringLiteral("PrevFuncCode=M9300-09-01-00-00;"))) << params.toStdString();
  EXPECT_TRUE(params.contains(QStringLiteral("Handle=%1;").arg(centre))) << params.toStdString();
  // The kind's list opens in front of the centre.
  EXPECT_NE(frame->Container()->CurrentView(), centre);
  EXPECT_TRUE(Centre());
}

TEST_F(CentreTest, ClearingAKindDeletesItsMonthAfterTheQuestion) {
  ClickEntry(kCentreCode);
  auto* grid = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDGrid"));
  ASSERT_TRUE(grid);
  TVirtualNode* wage = NodeNamed(grid, QStringLiteral("非居民正常工资薪金所得"));
  ASSERT_TRUE(wage);
  int left = 0, right = 0;
  ASSERT_TRUE(grid->Header()->Columns()->GetColumnBounds(6, left, right));
  const TPoint clearWord = CellPoint(grid, wage, right - (right - left) / 3);
  const auto rows = [&] {
    return Count(QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_LDSDB WHERE KJYWRID = 7 AND SDYF = '202401'"));
  };

  // A declared month refuses: nothing is asked or deleted.
  DeclareMonth(2);
  Shown();
  TFormDriver::ClickAt(grid, clearWord);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||您本月[202401]数据已经申报，不能删除数据！")});
  EXPECT_EQ(rows(), 1);

  DeclareMonth(0);
  TFormDriver::ClickAt(grid, clearWord);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("Confirm||确定删除该所得项目数据吗？")});
  EXPECT_EQ(rows(), 1) << "no deletes nothing";

  Answer(QStringLiteral("1"));
  TFormDriver::ClickAt(grid, clearWord);
  EXPECT_EQ(rows(), 0);
  wage = NodeNamed(grid, QStringLiteral("非居民正常工资薪金所得"));
  ASSERT_TRUE(wage);
  EXPECT_EQ(grid->Text(wage, 1), QStringLiteral("未填写"));
  EXPECT_EQ(grid->Text(wage, 6).trimmed(), QStringLiteral("填写")) << "no clearing link without persons";
}

// Categories as the category manager holds them, changed before the centre
// opens: a category of one report is one flat row, unless its code is
// "0803"; disabled reports and schedules have no row.
TEST_F(CentreTest, CategoriesShowAsFlatRowsOrParentsAsTheRuleSays) {
  const IntfPtr<IKel_FJM_CategoryManager> manager = Kel_FJM_CategoryManager();
  const IntfPtr<IKel_FJM_CategoryItems> categories = manager->GetCategoryItems();
  ASSERT_EQ(categories->GetCount(), 3);
  const auto keepOnly = [](IKel_FJM_CategoryItem* category, const QString& name) {
    const IntfPtr<IKel_FJM_ReportItems> reports = category->GetReportItems();
    for (int i = reports->GetCount() - 1; i >= 0; --i)
      if (reports->GetItem(i)->GetName() != name) reports->Remove(reports->GetItem(i).get());
  };
  keepOnly(categories->GetItem(0).get(), QStringLiteral("非居民正常工资薪金所得"));
  keepOnly(categories->GetItem(2).get(), QStringLiteral("偶然所得"));
  categories->GetItem(2)->SetCode(QStringLiteral("0803"));
  categories->GetItem(1)->GetReportItems()->GetItem(2)->SetEnable(false);
  manager->GetFBCategoryItems()->GetItem(1)->GetReportItems()->GetItem(0)->SetEnable(false);

  ClickEntry(kCentreCode);
  auto* grid = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDGrid"));
  ASSERT_TRUE(grid);
  QStringList names;
  for (TVirtualNode* node = grid->GetFirst(); node; node = grid->GetNext(node))
    names << QString(grid->GetNodeLevel(node) * 2, QLatin1Char(' ')) + grid->Text(node, 0);
  EXPECT_EQ(names,
            (QStringList{QStringLiteral("非居民正常工资薪金所得"), QStringLiteral("劳务报酬、稿酬、特许权使用费所得"),
                         QStringLiteral("  非居民劳务报酬所得"), QStringLiteral("  非居民稿酬所得"),
                         QStringLiteral("财产及偶然所得"), QStringLiteral("  偶然所得")}));
  EXPECT_EQ(Part<TVirtualStringTree>(QStringLiteral("VSTFLSDFBGrd"))->RootNodeCount(), 1u);
}

// A view that changed the month tells the centre with 11024 and wParam 1:
// the record is read anew, so a declaration made behind the centre counts.
TEST_F(CentreTest, DataChangedReadsTheMonthsRecordAnew) {
  ClickEntry(kCentreCode);
  auto* grid = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDGrid"));
  ASSERT_TRUE(grid);
  TVirtualNode* wage = NodeNamed(grid, QStringLiteral("非居民正常工资薪金所得"));
  ASSERT_TRUE(wage);
  int left = 0, right = 0;
  ASSERT_TRUE(grid->Header()->Columns()->GetColumnBounds(6, left, right));
  Exec(QStringLiteral("UPDATE Kel_FJM_SBZB SET SBBZ = 2 WHERE KJYWRID = 7 AND SDYF = '202401'"));
  PostMessage(frame->Container()->CurrentView(), CONST_UI_MSG_FJMDataChanged, 1, 0);
  TFormDriver::ProcessMessages();
  Shown();
  TFormDriver::ClickAt(grid, CellPoint(grid, wage, right - (right - left) / 3));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||您本月[202401]数据已经申报，不能删除数据！")});
}
