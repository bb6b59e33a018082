// The resident workspace: its steps and their marks, the statements it runs
// on the month, and the selection views it embeds.

#include "ResidentViewFixture.h"

#include "Views/Resident/YKYJSchedules.h"
#include "Views/Resident/f_SelectFuB.h"
#include "Views/Resident/f_SelectSDXM.h"
#include "Views/Resident/f_YKYJViewManager.h"
#include "Views/Resident/f_YKYJView_Main.h"

#include "CONTROLS/vxControls/f_GuideButton.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"

#include "Platform/DateTime.h"
#include "Platform/DateTimeText.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <QImage>

using namespace Wendle;

namespace {

// Two persons with document numbers E1001 and P2 stand ready in every test. The tests reach the
// month through the shared database, the wage manager and the workspace itself. Since the
// workspace reads the month as it opens, rows and declaration flags have to be in place before
// OpenFromMenu or Open, or be followed by the refresh message.
class MainViewTest : public ResidentViewTest {
 protected:
  void SetUp() override {
    ResidentViewTest::SetUp();
    AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
    AddPerson(QStringLiteral("P2"), QStringLiteral("测试二"));
  }
  // The schedule source is set through a free function and so outlives a fixture. It is put back
  // to an empty one after each test, so that the stub of the schedule list test can't feed the
  // marks of a later one.
  void TearDown() override {
    SetYKYJScheduleSource({});
    ResidentViewTest::TearDown();
  }

  // Two wage items saved through the manager and not computed. Their sum, 20000 + 15000, is the
  // "2|35000.00" expected of the list's first row, and their missing calculation is what brings up
  // "(请重新计税)".
  void AddWages() {
    AddItems(Kel_YKYJ_CategoryManager()->GetGZXJManager().get(),
             {{QStringLiteral("E1001"), QStringLiteral("20000")}, {QStringLiteral("P2"), QStringLiteral("15000")}});
  }
  // The workspace as the host opens it from its menu.
  Tfrm_YKYJView_Main* OpenFromMenu() {
    // An ASSERT can't stand in a function that returns a value, so a failure is only noted here
    // and the callers assert on the returned pointer.
    EXPECT_TRUE(frame->RunFunction(QStringLiteral("M9300-06-01-00-00")));
    TFormDriver::ProcessMessages();
    return Main();
  }
  Tfrm_YKYJView_Main* Main() {
    // The workspace is found by its component name; the result is null when there is none or it is
    // of another type. As the name is the only key, tests that open several workspaces free each
    // one before the next.
    return dynamic_cast<Tfrm_YKYJView_Main*>(
        UIApplication().Owner()->FindComponent(QStringLiteral("frm_YKYJView_Main")));
  }
  // A workspace made alone, for its flags.
  Tfrm_YKYJView_Main* Open() {
    const intptr_t handle = YKYJViewCenter(0, QStringLiteral("06-01-00-00"), QString());
    EXPECT_GT(handle, 0);
    return Main();
  }
  static QString Flag(TGuideButton* button) { return button->TextEx(); }
  // The first field of the first row as text. A query without rows gives an empty string, so
  // comparing with a definite value also proves that the row exists.
  QString Value(const QString& sql) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(sql)) << query->GetLastError().toStdString();
    return query->Eof() ? QString() : query->Fields(0)->AsString();
  }
  // The centre of a row's cell in a selection view's tree (header and rows 36 high).
  static TPoint Cell(TVirtualStringTree* tree, int row, int column) {
    // The x lies 20 pixels inside the column's left edge, after the widths of the columns before
    // it; the y is the middle of the row. Row 5 gives 36 + 5 * 36 + 18 = 234. This holds for an
    // unscrolled tree with its columns in index order.
    int x = 0;
    for (int c = 0; c < column; ++c) x += tree->Header()->Columns()->Items(c)->Width();
    return {x + 20, 36 + row * 36 + 18};
  }
};

}  // namespace

// Opened from the menu: step 1 down, ten kinds in their order, the wages filled.
TEST_F(MainViewTest, TheWorkspaceOpensOnItsFirstStepWithTheKindsOfTheMonth) {
  // Saved before the opening, because the list shows what it read then; later items need the
  // refresh message.
  AddWages();
  Tfrm_YKYJView_Main* main = OpenFromMenu();
  ASSERT_TRUE(main);
  EXPECT_EQ(main->Caption(), QStringLiteral("预扣预缴主界面"));
  EXPECT_EQ(main->SDYF(), QStringLiteral("202403"));
  EXPECT_TRUE(main->btnTXBB->Down());
  EXPECT_FALSE(main->btnTaxCalc->Down() || main->btnTXFB->Down() || main->btnSBBBS->Down());
  EXPECT_TRUE(main->btnSBBBS->Visible()) << "the shipped menu has no option 22";
  // Looks at the painted button as well as its Down flag: a pixel near the left edge, at half
  // height, must have the colour of the active step.
  EXPECT_EQ(TFormDriver::Grab(main->btnTXBB).pixelColor(6, main->btnTXBB->Height() / 2), QColor(66, 133, 244));
  EXPECT_FALSE(main->imgSplt1->Picture()->Empty()) << "the separator ships in the images folder";

  auto* select = dynamic_cast<Tfrm_SelectSDXM*>(SelectSDXMInstance());
  ASSERT_TRUE(select);
  EXPECT_EQ(select->Parent(), main->pnlClient);
  EXPECT_EQ(select->lblSDYF->Caption(), QStringLiteral("2024年03月"));
  const QStringList rows = Rows(select->vstMain);
  // Ten kinds and the empty child of the salary row make eleven. The nine names below therefore
  // start at rows[2].
  ASSERT_EQ(rows.size(), 11) << rows.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(rows[0], QStringLiteral("正常工资薪金所得|2|35000.00|已填写|填写"));
  EXPECT_EQ(rows[1], QStringLiteral("||||")) << "the salary row's empty child";
  const QStringList names = {QStringLiteral("全年一次性奖金收入"),
                             QStringLiteral("年金领取"),
                             QStringLiteral("解除劳动合同一次性补偿金"),
                             QStringLiteral("劳务报酬所得(保险营销员、证券经纪人)"),
                             QStringLiteral("劳务报酬所得(一般劳务、其他劳务)"),
                             QStringLiteral("稿酬所得"),
                             QStringLiteral("特许权使用费所得"),
                             QStringLiteral("提前退休一次性补贴"),
                             QStringLiteral("个人股票期权行权收入")};
  for (int i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i + 2], names[i] + QStringLiteral("|0|0.00|未填写|填写"));
  }
  // The states in their colours.
  const QImage picture = TFormDriver::Grab(select->vstMain);
  // Searches a box of 78 by 16 pixels around the state text, starting 2 pixels inside the column
  // (20 - 18). One exact match is enough, as the smoothed edges of glyphs blend with the
  // background and no single pixel is sure to hit the pure colour.
  auto hasColour = [&](int row, const QColor& colour) {
    const TPoint at = Cell(select->vstMain, row, 3);
    for (int x = at.X - 18; x < at.X + 60; ++x)
      for (int y = at.Y - 8; y < at.Y + 8; ++y)
        if (picture.pixelColor(x, y) == colour) return true;
    return false;
  };
  EXPECT_TRUE(hasColour(0, QColor(49, 195, 124)));
  EXPECT_TRUE(hasColour(2, QColor(252, 85, 65)));

  // The step bar lays out four steps between three separators.
  frame->SetBounds(0, 0, frame->Width() + 1200 - main->pnlTop->ClientWidth(), 800);
  // The frame was widened by just what the step bar lacked to 1200, since the bar is not as wide
  // as the frame. The new layout is read only after the messages are handled.
  TFormDriver::ProcessMessages();
  ASSERT_EQ(main->pnlTop->ClientWidth(), 1200);
  // Four steps of 264 and three gaps of 34 take 1056 + 102 = 1158 pixels. With the left margin of
  // 20 that leaves 22 of the 1200 on the right. The second step starts at 20 + 264 + 34 = 318.
  EXPECT_EQ(main->btnTXBB->Width(), 264);
  EXPECT_EQ(main->imgSplt1->Left(), 20 + 264);
  EXPECT_EQ(main->btnTaxCalc->Left(), 20 + 264 + 34);
  TFormDriver::SavePng(frame, QStringLiteral("resident-main-view.png"));
}

// Each month's state shows on its step; a month without any shows none.
TEST_F(MainViewTest, TheStepsMarkWhatTheMonthNeeds) {
  // Prepare fills the emptied month; the three strings are the marks then expected on the
  // calculation, schedule and declaration steps, an empty one meaning no mark. The first step is
  // expected to stay unmarked in all cases.
  struct TCase {
    const char* Name;
    std::function<void()> Prepare;
    QString Calc, Schedules, Send;
  };
  const QString recalc = QStringLiteral("(请重新计税)"), schedules = QStringLiteral("(有附表待完善)"),
                feedback = QStringLiteral("(请及时获取反馈)");
  const TCase cases[] = {
      {"nothing in the month", [] {}, {}, {}, {}},
      {"an item not computed", [this] { AddWages(); }, recalc, {}, {}},
      {"a reduction without its schedule",
       [this] {
         // Written straight into the table, with a JMSE of 100 and nothing in a schedule to
         // explain it. The item isn't computed either, so both marks are expected side by side.
         Exec(
             QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE, JMSE, GXBZ) "
                            "VALUES (12, 'E1001', '202403', '0101', 20000, 100, 0)"));
       },
       recalc,
       schedules,
       {}},
      {"a declaration waiting for its feedback", [this] { SetDeclareFlags(1, 5); }, {}, {}, feedback},
      {"a declaration sent without feedback", [this] { SetDeclareFlags(2, 0); }, {}, {}, feedback},
      {"a declaration accepted", [this] { SetDeclareFlags(2, 3); }, {}, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one database, so the wages and the declaration of the case before have to go
    // first. The manager is then initialised again, before Prepare saves through it.
    Exec(QStringLiteral("DELETE FROM Kel_YKYJ_GZXJB; DELETE FROM Kel_YKYJ_SBZB;"));
    ASSERT_EQ(Kel_YKYJ_CategoryManager()->Init(), 0);
    c.Prepare();
    Tfrm_YKYJView_Main* main = Open();
    ASSERT_TRUE(main);
    EXPECT_EQ(Flag(main->btnTXBB), QString());
    EXPECT_EQ(Flag(main->btnTaxCalc), c.Calc);
    EXPECT_EQ(Flag(main->btnTXFB), c.Schedules);
    EXPECT_EQ(Flag(main->btnSBBBS), c.Send);
    // The calculation step changes its style along with its text: index 0 while a new calculation
    // is needed, 1 otherwise.
    EXPECT_EQ(main->btnTaxCalc->GuideStyleIndex(), c.Calc.isEmpty() ? 1 : 0);
    FreeObject(main);
  }
}

// Items saved behind the workspace show after the refresh message: its marks and its rows.
TEST_F(MainViewTest, TheRefreshMessageLooksAtTheMonthAgain) {
  Tfrm_YKYJView_Main* main = OpenFromMenu();
  ASSERT_TRUE(main);
  // The state before the message is checked too; without it the checks below could pass on a
  // workspace that had shown the wages all along.
  EXPECT_EQ(Flag(main->btnTaxCalc), QString());
  EXPECT_EQ(Rows(dynamic_cast<Tfrm_SelectSDXM*>(SelectSDXMInstance())->vstMain)[0],
            QStringLiteral("正常工资薪金所得|0|0.00|未填写|填写"));
  AddWages();
  // Posting only queues the message. The marks and rows change when ProcessMessages delivers it,
  // so nothing may be checked in between.
  PostMessage(main->Handle(), CONST_UI_MSG_RefreshMain, 0, 0);
  TFormDriver::ProcessMessages();
  EXPECT_EQ(Flag(main->btnTaxCalc), QStringLiteral("(请重新计税)"));
  EXPECT_EQ(Rows(dynamic_cast<Tfrm_SelectSDXM*>(SelectSDXMInstance())->vstMain)[0],
            QStringLiteral("正常工资薪金所得|2|35000.00|已填写|填写"));
}

// Of two labour items, the one without a computed row is marked for a new
// calculation; a correction marks nothing.
TEST_F(MainViewTest, StaleLabourRowsAreMarkedOutsideACorrection) {
  // The third declare flag is the only difference between the rounds: 0 lets the marking run, 1 is
  // the correction, which must leave each GXBZ at 0.
  for (int sblx : {0, 1}) {
    SCOPED_TRACE(sblx);
    Exec(QStringLiteral("DELETE FROM Kel_YKYJ_FGZXJB; DELETE FROM Kel_YKYJ_FGZXJJSB;"));
    Exec(
        QStringLiteral("INSERT INTO Kel_YKYJ_FGZXJB (KJYWRID, NSRID, SDYF, SDXM, GXBZ) VALUES "
                       "(12, 'E1001', '202403', '0401', 0), (12, 'P2', '202403', '0500', 0), "
                       "(13, 'X1', '202403', '0500', 0)"));
    // Only the item 0401 of E1001 gets a computed row. P2's 0500 has none and is the one to be
    // marked; the item of agent 13 has none either but belongs to another agent, so it must stay
    // 0.
    Exec(
        QStringLiteral("INSERT INTO Kel_YKYJ_FGZXJJSB (KJYWRID, NSRID, SDYF, SDXM) "
                       "VALUES (12, 'E1001', '202403', '0401')"));
    // Set before the opening, because it is the opening that marks the rows.
    SetDeclareFlags(0, 0, sblx);
    Tfrm_YKYJView_Main* main = Open();
    EXPECT_EQ(Value(QStringLiteral("SELECT GXBZ FROM Kel_YKYJ_FGZXJB WHERE SDXM = '0401'")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("SELECT GXBZ FROM Kel_YKYJ_FGZXJB WHERE KJYWRID = 12 AND SDXM = '0500'")),
              sblx == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("SELECT GXBZ FROM Kel_YKYJ_FGZXJB WHERE KJYWRID = 13")), QStringLiteral("0"));
    FreeObject(main);
  }
}

// The deductions the bonus tax allows no more are taken out of the agent's
// open month once, with the policy message; other agents and a declared month keep theirs.
TEST_F(MainViewTest, BonusDeductionsAreClearedInTheOpenMonthOfTheAgentOnly) {
  // The same row for the agent 12 and for another, 13. NJ and SYJKBX together make 300, the amount
  // that has to leave both totals.
  const QString insert = QStringLiteral(
      "INSERT INTO Kel_YKYJ_QNJMXB (KJYWRID, NSRID, SDYF, SDXM, NJ, SYJKBX, BQQTKCHJ, KCJJCHJ, GXBZ) VALUES "
      "(12, 'E1001', '202403', '0103', 100, 200, 500, 600, 0), (13, 'X1', '202403', '0103', 100, 200, 500, 600, 0)");
  Exec(insert);
  // Reading the messages also forgets them, so the count below covers the opening alone.
  Shown();
  Tfrm_YKYJView_Main* main = Open();
  const QStringList shown = Shown();
  ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("根据相关政策规定，全年一次性奖金收入选择单独计算")));
  // NJ and SYJKBX go to 0 and their 300 is taken from each total: 500 - 300 = 200 and 600 - 300 =
  // 300. GXBZ turns to 1, as the changed row needs a new calculation.
  EXPECT_EQ(Value(QStringLiteral("SELECT BQQTKCHJ || '/' || KCJJCHJ || '/' || NJ || '/' || SYJKBX || '/' || GXBZ "
                                 "FROM Kel_YKYJ_QNJMXB WHERE KJYWRID = 12")),
            QStringLiteral("200.0/300.0/0.0/0.0/1"));
  EXPECT_EQ(Value(QStringLiteral("SELECT NJ || '/' || GXBZ FROM Kel_YKYJ_QNJMXB WHERE KJYWRID = 13")),
            QStringLiteral("100.0/0"));
  // Nothing left to clear: no message on the next look.
  PostMessage(main->Handle(), CONST_UI_MSG_RefreshMain, 0, 0);
  TFormDriver::ProcessMessages();
  EXPECT_EQ(Shown(), QStringList());
  FreeObject(main);

  // The first half changed agent 12's row, so both rows are made anew. Deleting first keeps agent
  // 13's row from being there twice.
  Exec(QStringLiteral("DELETE FROM Kel_YKYJ_QNJMXB;"));
  Exec(insert);
  SetDeclareFlags(2, 3);
  main = Open();
  EXPECT_EQ(Shown(), QStringList());
  EXPECT_EQ(Value(QStringLiteral("SELECT NJ FROM Kel_YKYJ_QNJMXB WHERE KJYWRID = 12")), QStringLiteral("100.0"));
  FreeObject(main);
}

// The declaration opens only after its month; the host's option 22 hides it.
TEST_F(MainViewTest, TheDeclarationStepWaitsForTheEndOfItsMonth) {
  Tfrm_YKYJView_Main* main = OpenFromMenu();
  ASSERT_TRUE(main);
  Shown();
  TFormDriver::Click(main->btnSBBBS);
  EXPECT_TRUE(main->btnSBBBS->Down());
  EXPECT_FALSE(main->btnTXBB->Down());
  // The declaration view is embedded in the client panel.
  auto* declaration = dynamic_cast<TControl*>(main->pnlClient->FindComponent(QStringLiteral("frm_YKYJReportDeclare")));
  ASSERT_TRUE(declaration);
  // The tag serves as a mark on this very object; a declaration view made later would not carry
  // it.
  declaration->SetTag(7);

  // The running month is never over on the day the test runs, so the refusal doesn't depend on a
  // fixed date. A text such as "202407" is split into "2024" and "07" for the message.
  const QString today = FormatDateTime(u"yyyymm", Now());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(today, 0, nullptr));
  // Back to the first step, so that the refused click has another step to leave pressed.
  TFormDriver::Click(main->btnTXBB);
  Shown();
  TFormDriver::Click(main->btnSBBBS);
  EXPECT_EQ(Shown(),
            QStringList{QStringLiteral("当前所选税款所属月份为[%1年%2月]，今天还未到法定申报期，您无法提交申报表，"
                                       "请于法定申报期内办理申报。")
                            .arg(today.left(4), today.mid(4, 2))});
  EXPECT_TRUE(main->btnTXBB->Down());
  EXPECT_FALSE(main->btnSBBBS->Down());
  // Looked up again instead of using the old pointer, which would dangle had the view been
  // replaced.
  declaration = dynamic_cast<TControl*>(main->pnlClient->FindComponent(QStringLiteral("frm_YKYJReportDeclare")));
  EXPECT_TRUE(declaration && declaration->Tag() == 7) << "no new declaration view";

  frame->Menu().Add({QStringLiteral("22"), QStringLiteral("选项"), QString()});
  frame->MenuChanged();
  // Called by hand so that the workspace looks at the changed menu again. The separator before the
  // step has to vanish with it.
  main->FormShow(main);
  EXPECT_FALSE(main->btnSBBBS->Visible());
  EXPECT_FALSE(main->imgSplt3->Visible());
}

// A click on a kind's name hands its fill function to the host with the
// workspace's window; the state column opens nothing.
TEST_F(MainViewTest, AClickOnAKindsNameHandsItsFunctionToTheHost) {
  Tfrm_YKYJView_Main* main = OpenFromMenu();
  ASSERT_TRUE(main);
  auto* select = dynamic_cast<Tfrm_SelectSDXM*>(SelectSDXMInstance());
  ASSERT_TRUE(select);
  // Forgets what the opening asked of the host, so that the size below counts the clicks of this
  // test only. The state column is clicked first, while the list is still empty.
  asked.clear();
  TFormDriver::ClickAt(select->vstMain, Cell(select->vstMain, 5, 3));
  TFormDriver::ProcessMessages();
  EXPECT_TRUE(asked.isEmpty());
  TFormDriver::ClickAt(select->vstMain, Cell(select->vstMain, 5, 0));
  TFormDriver::ProcessMessages();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].first, QStringLiteral("06-02-06-00"));
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  const QString params = asked[0].second;
  EXPECT_EQ(funcs->GetParamValue(params, QStringLiteral("SDXM")), QStringLiteral("0400"));
  // Code and NbFuncCode are different values: the second repeats the function handed to the host,
  // the first does not.
  EXPECT_EQ(funcs->GetParamValue(params, QStringLiteral("Code")), QStringLiteral("06-02-01-00"));
  EXPECT_EQ(funcs->GetParamValue(params, QStringLiteral("NbFuncCode")), QStringLiteral("06-02-06-00"));
  // The window handle travels as decimal text; it is the same handle the refresh message is posted
  // to.
  EXPECT_EQ(funcs->GetParamValue(params, QStringLiteral("FYKYJMainForm")), QString::number(main->Handle()));
  EXPECT_EQ(funcs->GetParamValue(params, QStringLiteral("PrevFuncCode")), QStringLiteral("M9300-06-01-00-00"));
}

// A kind that cannot be read leaves the list empty with its message.
TEST_F(MainViewTest, AKindThatCannotBeReadLeavesTheListEmpty) {
  Tfrm_YKYJView_Main* main = OpenFromMenu();
  ASSERT_TRUE(main);
  // A newly made, unfilled agent becomes the current one after the list was already filled. The
  // click on the first step reads the kinds again and fails, and the old rows must go instead of
  // staying beside the message.
  const IntfPtr<IKjywrInfo> none = GlobalVars()->NewKjywrInfo();
  GlobalVars()->SetCurrentKjywr(none.get());
  Shown();
  TFormDriver::Click(main->btnTXBB);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("没有当前扣缴义务人，请先选择扣缴单位。")});
  EXPECT_EQ(Rows(dynamic_cast<Tfrm_SelectSDXM*>(SelectSDXMInstance())->vstMain), QStringList());
}

// The schedules: persons counted once over both relief lists, their states
// combined, an empty insurance list not needed; a schedule without a view
// here shows the host's refusal.
TEST_F(MainViewTest, TheScheduleListShowsEachScheduleAndItsState) {
  // Fixed schedules take the place of the real ones, set before the workspace opens. P2 stands in
  // both relief lists: the person counts add up to 3, but the merged row has to show 2, with 100 +
  // 50.5 = 150.50 as its total.
  SetYKYJScheduleSource([](const QString&) {
    TYKYJSchedules s;
    s.Reduction = {.FillState = 4,
                   .Empty = false,
                   .PersonCount = 2,
                   .Total = Currency::Parse(u"100"),
                   .Persons = {QStringLiteral("E1001"), QStringLiteral("P2")}};
    s.TaxFree = {.FillState = 2,
                 .Empty = false,
                 .PersonCount = 1,
                 .Total = Currency::Parse(u"50.5"),
                 .Persons = {QStringLiteral("P2")}};
    // A schedule left at its defaults stands for one with nothing to fill in, shown as "无需填写".
    s.Health = {};
    // Persons is empty here while PersonCount is 1, and the row shows 1: a schedule standing alone
    // takes its count from PersonCount, not from the list.
    s.Pension = {.FillState = 1, .Empty = false, .PersonCount = 1, .Total = Currency::Parse(u"200"), .Persons = {}};
    return s;
  });
  Tfrm_YKYJView_Main* main = OpenFromMenu();
  ASSERT_TRUE(main);
  TFormDriver::Click(main->btnTXFB);
  EXPECT_TRUE(main->btnTXFB->Down());
  auto* select = dynamic_cast<Tfrm_SelectFuB*>(SelectFuBInstance());
  ASSERT_TRUE(select);
  EXPECT_EQ(Rows(select->vstMain), (QStringList{QStringLiteral("减免事项附表|2|150.50|已填写|填写"),
                                                QStringLiteral("商业健康保险附表|0|0.00|无需填写|填写"),
                                                QStringLiteral("税延养老保险附表|1|200.00|待完善|填写")}));
  EXPECT_EQ(select->lblNote2->Caption().left(2), QStringLiteral("2、"));
  TFormDriver::SavePng(frame, QStringLiteral("resident-schedule-list.png"));

  Shown();
  TFormDriver::ClickAt(select->vstMain, Cell(select->vstMain, 0, 4));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(Shown(), QStringList()) << "the host opens the relief schedule";
  // The list was not cleared in this test, so the last entry is checked and not the number of
  // them.
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_EQ(asked.last().first, QStringLiteral("06-03-01-00"));
}
