// The equity-transfer schedule list opened from the declaration centre's
// second step: the invalid schedules offered once, the fill states and
// filters, the search, opening the editor through the host and the export.

#include "CentreFixture.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Platform/UI/ComboBox.h"
#include "Platform/UI/Edit.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QDir>
#include <QTimer>

#include <functional>

namespace {

const QString kCentreCode = QStringLiteral("M9300-09-01-00-00");

TPoint CellCentre(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  const TRect r = tree->GetDisplayRect(node, column, false);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

template <class T>
T* In(TComponent* form, const char* name) {
  return form ? dynamic_cast<T*>(form->FindComponent(QString::fromLatin1(name))) : nullptr;
}

TVirtualStringTree* MainTree(TWinControl* control) {
  for (int i = 0; control && i < control->ControlCount(); ++i) {
    if (auto* tree = dynamic_cast<TVirtualStringTree*>(control->Controls(i));
        tree && tree->Name() == QLatin1String("vstMain"))
      return tree;
    if (TVirtualStringTree* tree = MainTree(dynamic_cast<TWinControl*>(control->Controls(i)))) return tree;
  }
  return nullptr;
}

class EquityScheduleTest : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    AddPerson(QStringLiteral("P3"), QStringLiteral("王芳"));
    // Equity-transfer income for A (P1), B (P2) and C (P3); A's schedule has
    // a term and a transferee, B's a term only; W9 belongs to no income row.
    for (const char* row : {"WA|P1", "WB|P2", "WC|P3"}) {
      const QStringList parts = QString::fromLatin1(row).split(QLatin1Char('|'));
      Exec(QStringLiteral("INSERT INTO Kel_FJM_FLDSDB (WYID, KJYWRID, NSRID, SDYF, SDXM, SRE, YNSE) "
                          "VALUES (:P0, 7, :P1, '202401', '0901', 1000, 200)"),
           {parts[0], parts[1]});
    }
    for (const char* row : {"WA|P1", "WB|P2", "W9|P9"})
      Exec(QStringLiteral("INSERT INTO Kel_FJM_GQZRFB (KJYWRID, SDYF, NSRID, GQZRWYID, GQZRGRSDSSBLX, BTZQYKJYWRBM, "
                          "BTZQYMC, GQZRSJ) VALUES (7, '202401', :P1, :P0, 0, '91310000MA1FL5678Y', '被投资企业', "
                          "'2024-01-15')"),
           QVariantList{QString::fromLatin1(row).left(2), QString::fromLatin1(row).mid(3)});
    for (const char* wyid : {"WA", "WB"})
      Exec(QStringLiteral("INSERT INTO Kel_FJM_GQZR_CRFMXB (KJYWRID, SDYF, GQZRWYID, ZRHTBH, GQZRFE, ZRGQZQYZGFBZ) "
                          "VALUES (7, '202401', :P0, 'HT01', 10, 50)"),
           {QString::fromLatin1(wyid)});
    Exec(
        QStringLiteral("INSERT INTO Kel_FJM_GQZR_SRFMXB (KJYWRID, SDYF, GQZRWYID, ZRHTBH, SRFLX, KJYWRBM, KJYWRMC) "
                       "VALUES (7, '202401', 'WA', 'HT01', 1, '91310000MA1FL1234X', '受让人')"));
  }

  // Opens the list from the centre's second step; the error dialog's script
  // runs when it shows.
  TCustomForm* OpenList(const std::function<void(TCustomForm*)>& errors) {
    ClickEntry(kCentreCode);
    TFormDriver::Click(Part<TControl>(QStringLiteral("btnTXFB")));
    auto* schedules = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDFBGrd"));
    if (!schedules || schedules->RootNodeCount() < 2) return nullptr;
    dialogs = 0;
    auto* timer = new QTimer();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [this, timer, errors] {
      auto* dialog =
          dynamic_cast<TCustomForm*>(UIApplication().Owner()->FindComponent(QStringLiteral("frm_GQZRFBMain")));
      TComponent* found = dialog ? dialog->FindComponent(QStringLiteral("frm_GQZRErrorList")) : nullptr;
      auto* form = dynamic_cast<TCustomForm*>(found);
      if (!form || !form->Visible()) return;
      timer->stop();
      timer->deleteLater();
      ++dialogs;
      TFormDriver::ProcessMessages();
      errors(form);
      if (form->Visible() && form->ModalResult() == mrNone) form->SetModalResult(mrAbort);
    });
    timer->start();
    TFormDriver::ClickAt(schedules, CellCentre(schedules, schedules->RootNode(1), 3));
    TFormDriver::WaitFor([&] { return dialogs > 0; }, 1500);
    TFormDriver::ProcessMessages();
    if (dialogs == 0) {
      timer->stop();
      timer->deleteLater();
    }
    return dynamic_cast<TCustomForm*>(UIApplication().Owner()->FindComponent(QStringLiteral("frm_GQZRFBMain")));
  }

  int dialogs = 0;
};

}  // namespace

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
    TFormDriver::Click(In<TControl>(dialog, "btnClear"));
    EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||已成功清除无效数据。")));
  });
  ASSERT_TRUE(list);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_GQZRFB WHERE GQZRWYID = 'W9'")), 0);
}
