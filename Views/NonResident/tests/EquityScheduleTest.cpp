// The equity-transfer schedule list opened from the declaration centre's
// second step: the invalid schedules offered once, the fill states and
// filters, the search, opening the editor through the host and the export.

#include "EquityFixture.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Platform/UI/ComboBox.h"
#include "Platform/UI/Edit.h"

#include <QDir>

using EquityScheduleTest = EquityTest;

TEST_F(EquityScheduleTest, TheListShowsFillStatesFiltersSearchesAndOpensTheEditor) {
  TCustomForm* list = OpenList([&](TCustomForm* dialog) {
    TVirtualStringTree* errors = MainTree(dialog);
    ASSERT_TRUE(errors);
    ASSERT_EQ(errors->RootNodeCount(), 1u);
    EXPECT_EQ(errors->Text(errors->GetFirst(), 5), QStringLiteral("无对应的人员信息。"));
    TFormDriver::SavePng(dialog, QStringLiteral("nonresident-equity-errors.png"));
    TFormDriver::Click(In<TControl>(dialog, "btnClose"));
  });
  ASSERT_TRUE(list) << "the list opens from the centre";
  EXPECT_EQ(dialogs, 1) << "the invalid schedule is offered once";
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_GQZRFB WHERE GQZRWYID = 'W9'")), 1) << "关闭 keeps it";
  TVirtualStringTree* grid = MainTree(In<TWinControl>(list, "pnlClient"));
  ASSERT_TRUE(grid);
  QStringList rows;
  for (TVirtualNode* node = grid->GetFirst(); node; node = grid->GetNext(node))
    rows << RowTexts(grid, node).mid(1, 1).join(QString()) + QLatin1Char('|') + grid->Text(node, 5) + QLatin1Char('|') +
                grid->Text(node, 6);
  EXPECT_EQ(rows, (QStringList{"张伟|已填写|查看", "李娜|未填写|填写", "王芳|未填写|填写"}));
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-equity-list.png"));

  // The state filters use the status column's test.
  TFormDriver::Click(In<TControl>(list, "btn_Find"));
  auto* state = In<TCustomComboBox>(list, "cbxEdtTXZT");
  const auto shown = [&] {
    QStringList names;
    for (TVirtualNode* node = grid->GetFirst(); node; node = grid->GetNext(node)) names << grid->Text(node, 1);
    return names;
  };
  state->SetItemIndex(1);
  TFormDriver::Click(In<TControl>(list, "btn1"));
  EXPECT_EQ(shown(), (QStringList{"李娜", "王芳"}));
  state->SetItemIndex(2);
  TFormDriver::Click(In<TControl>(list, "btn1"));
  EXPECT_EQ(shown(), QStringList{"张伟"});
  // With a name and a document number typed, only the number is searched.
  state->SetItemIndex(0);
  In<TCustomEdit>(list, "edtEdtXM")->SetText(QStringLiteral("张伟"));
  In<TCustomEdit>(list, "edtEdtZZHM")->SetText(QStringLiteral("ep2"));
  TFormDriver::Click(In<TControl>(list, "btn1"));
  EXPECT_EQ(shown(), QStringList{"李娜"});

  // A click on "操作" opens the editor through the host; another column does nothing.
  asked.clear();
  TFormDriver::ClickAt(grid, CellCentre(grid, grid->GetFirst(), 1));
  TFormDriver::ProcessMessages();
  EXPECT_TRUE(asked.isEmpty());
  TFormDriver::WaitFor([] { return false; }, 700);  // two clicks apart, not a double click
  // The operation column begins inside the view; its middle lies beyond.
  const TRect operation = grid->GetDisplayRect(grid->GetFirst(), 6, false);
  TFormDriver::ClickAt(grid, {operation.Left + 20, (operation.Top + operation.Bottom) / 2});
  TFormDriver::ProcessMessages();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].first, QStringLiteral("09-02-16-00"));
  EXPECT_TRUE(asked[0].second.contains(QStringLiteral("PreHandle=%1;").arg(list->Handle())));
  EXPECT_TRUE(asked[0].second.contains(QStringLiteral("GQZRWYID=WB;")));
}

TEST_F(EquityScheduleTest, TheExportStaysInsideTheChosenFolderAndClearingRefusesADeclaredMonth) {
  GetCurrentKjywr()->SetNSRMC(QStringLiteral("申城/贸易"));
  TCustomForm* list = OpenList([&](TCustomForm*) {});
  ASSERT_TRUE(list);
  const QString folder = root.Path() + QStringLiteral("/chosen");
  QDir().mkpath(folder);
  Shown();
  Answer(folder);
  TFormDriver::Click(In<TControl>(list, "btnExport"));
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo")), QStringList{QStringLiteral("ShowInfo||保存成功。")});
  EXPECT_TRUE(QDir(folder + QStringLiteral("/申城_贸易_2024年01月_个人股东股权转让信息表")).exists());
  TFormDriver::Click(In<TControl>(list, "KelSpeedButton1"));
  TFormDriver::ProcessMessages();

  DeclareMonth(2);
  list = OpenList([&](TCustomForm* dialog) {
    TFormDriver::Click(In<TControl>(dialog, "btnClear"));
    EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||您本月[202401]数据已经申报，不能删除数据！")));
    TFormDriver::Click(In<TControl>(dialog, "btnClose"));
  });
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_GQZRFB WHERE GQZRWYID = 'W9'")), 1);
}

TEST_F(EquityScheduleTest, ClearingDeletesTheInvalidSchedules) {
  Shown();
  TCustomForm* list = OpenList([&](TCustomForm* dialog) {
    TVirtualStringTree* grid = MainTree(In<TWinControl>(dialog, "pnlClient"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->RootNodeCount(), 1u);
    TFormDriver::Click(In<TControl>(dialog, "btnClear"));
    EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||已成功清除无效数据。")));
    // The cleared schedules are gone from the grid before they are freed.
    EXPECT_EQ(grid->RootNodeCount(), 0u);
    grid->Repaint();
  });
  ASSERT_TRUE(list);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_GQZRFB WHERE GQZRWYID = 'W9'")), 0);
}
