// The resident workspace through the host as "make run" wires it: the real
// libraries loaded, the frame's view centre handing "06-" codes to Wendle.

#include "ResidentTenKinds.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "Host/Frame/FrameMenus.h"
#include "Host/Frame/LibraryViewCenter.h"
#include "Host/Frame/MainFrame.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QImage>

#include <algorithm>

namespace {

// Fixture that drives the resident workspace through a real main frame. SetUp loads both
// libraries, makes agent 12 current in March 2024, writes three persons and two wage items by SQL,
// then builds the frame and connects its menus and view centre. The tests open views by menu code,
// find them by component name from the application's owner downwards, and compare what their lists
// and labels show. TearDown takes everything apart in the reverse direction, since the forms, the
// frame and its menus refer to one another.
class WorkspaceTest : public HostTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    HostTest::SetUp();
    for (const char* name : {"Dunmere", "Wendle"})
      ASSERT_TRUE(host.LoadDeliverable(QString::fromLatin1(name))) << host.LastError().toStdString();
    const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
    agent->SetKJYWRID(12);
    agent->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
    agent->SetNSRMC(QStringLiteral("申城贸易有限公司"));
    GlobalVars()->SetCurrentKjywr(agent.get());
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202403"), 0, nullptr));
    // Each person's id fills three places: NSRID, GH and, after "ID", the document number. The
    // two-string arg call replaces %1 and %2 together, and the second call then fills %3 with the
    // type. S1 alone has type 11.
    for (const auto& [nsrid, name, type] :
         {std::tuple{"E1001", "测试一", 10}, {"P2", "测试二", 10}, {"S1", "营销员", 11}})
      Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT) "
                          "VALUES (12, '%1', '%1', '%2', '201', 'ID%1', %3, '2020-01-01', 0)")
               .arg(QLatin1String(nsrid), QString::fromUtf8(name))
               .arg(type));
    // Only the two wage persons get items here, so the wage row starts at 20,000 + 15,000. S1 has
    // none until a test adds one.
    Exec(
        QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE) VALUES "
                       "(12, 'E1001', '202403', '0101', 20000), (12, 'P2', '202403', '0101', 15000)"));
    // The persons were written by SQL, past the manager, so it is reset before any view asks it
    // for them.
    TaxNsrManager()->Reset();
    frame = CreateForm<Tfrm_MainFrame>(nullptr);
    frame->SetBounds(0, 0, 1432, 800);
    frameMenus = RegisterFrameMenus(frame);
    SetLibraryViewCenter(frame, host);
    TFormDriver::Show(frame);
  }
  void TearDown() override {
    // The menus are told while the frame still exists. The forms owned by the application go next,
    // then the frame, and the messages still queued are handled before the menus' last reference
    // here is dropped.
    frameMenus->FrameGone();
    UIApplication().DestroyComponents();
    FreeObject(frame);
    TFormDriver::ProcessMessages();
    frameMenus = nullptr;
    // The category manager outlives a single test, so it is initialised again before the base
    // fixture ends.
    if (const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager()) categories->Init();
    HostTest::TearDown();
  }
  // A failed statement ends only this helper: the assertion marks the test as failed but its body
  // runs on, so later failures may merely follow from the first one printed.
  void Exec(const QString& sql) {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString();
  }
  // Gives the first column of the first row, or -1 without a row, which keeps "no row" apart from
  // a count of 0. The check is an EXPECT because ASSERT cannot be used in a function that returns
  // a value.
  int Scalar(const QString& sql) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(sql)) << query->GetLastError().toStdString();
    return query->Eof() ? -1 : query->Fields(0)->AsInteger();
  }
  // Accepts a null owner and passes null on, so lookups can be nested without a check at each
  // level; a missing link anywhere yields null at the end.
  static TComponent* Find(TComponent* owner, const char* name) {
    return owner ? owner->FindComponent(QString::fromLatin1(name)) : nullptr;
  }
  TComponent* Main() { return Find(UIApplication().Owner(), "frm_YKYJView_Main"); }
  // The workspace opened from the menu and its step "2 税款计算" clicked: the view it embeds.
  TComponent* OpenCalcStep() {
    EXPECT_TRUE(frame->RunFunction(QStringLiteral("M9300-06-01-00-00")));
    TFormDriver::ProcessMessages();
    auto* main = dynamic_cast<TCustomForm*>(Main());
    // Null is left for the callers to assert on, as this function returns a value.
    if (!main) return nullptr;
    TFormDriver::Click(dynamic_cast<TControl*>(Find(main, "btnTaxCalc")));
    TFormDriver::ProcessMessages();
    return Find(Find(main, "pnlClient"), "frm_YKYJCalcTax");
  }
  // Walks from the workspace through its client panel and the embedded kind view to the tree. It
  // searches afresh on each call and gives null when another view is embedded.
  TVirtualStringTree* KindList() {
    return dynamic_cast<TVirtualStringTree*>(Find(Find(Find(Main(), "pnlClient"), "frm_SelectSDXM"), "vstMain"));
  }
  // One string for each node in tree order, its column texts joined by "|", so a whole row can be
  // compared at once and an index is the row's position.
  QStringList Rows(TVirtualStringTree* tree) {
    QStringList rows;
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
      QStringList texts;
      for (int c = 0; c < tree->Header()->Columns()->Count(); ++c) texts << tree->Text(node, c);
      rows << texts.join(QLatin1Char('|'));
    }
    return rows;
  }

  // Created without an owner, so TearDown must free it.
  Tfrm_MainFrame* frame = nullptr;
  IntfPtr<TFrameMenus> frameMenus;
};

}  // namespace

// Follows one path: menu, workspace, a click on a kind's name, the fill view in front, and a
// change that travels back to the kind list.
TEST_F(WorkspaceTest, TheMenuOpensTheWorkspaceAndItsKindsOpenTheirFillViews) {
  ASSERT_TRUE(frame->RunFunction(QStringLiteral("M9300-06-01-00-00")));
  TFormDriver::ProcessMessages();
  auto* main = dynamic_cast<TCustomForm*>(Main());
  ASSERT_TRUE(main);
  EXPECT_TRUE(main->Visible());
  auto* step1 = dynamic_cast<TControl*>(Find(main, "btnTXBB"));
  ASSERT_TRUE(step1);
  EXPECT_EQ(TFormDriver::Grab(step1).pixelColor(6, step1->Height() / 2), QColor(66, 133, 244));
  auto* bar = dynamic_cast<TControl*>(Find(main, "pnlTop"));
  ASSERT_TRUE(bar);
  // Four steps share what is left of the bar after 142 fixed pixels, in whole pixels: a bar of
  // 1145 would give 1003 / 4 = 250.
  EXPECT_EQ(step1->Width(), (bar->Width() - 40 - 102) / 4);
  TVirtualStringTree* kinds = KindList();
  ASSERT_TRUE(kinds);
  QStringList rows = Rows(kinds);
  // Asserted, because the fixed row indexes below would otherwise read past the end.
  ASSERT_EQ(rows.size(), 11);
  EXPECT_EQ(rows[0], QStringLiteral("正常工资薪金所得|2|35000.00|已填写|填写"));
  TFormDriver::SavePng(frame, QStringLiteral("resident-workspace.png"));

  // The cumulative labour row's name opens its fill view in front of the workspace.
  TFormDriver::ClickAt(kinds, {40, 36 + 5 * 36 + 18});
  // The click at y = 36 + 180 + 18 = 234 lands in the middle of the sixth row, index 5, below a
  // 36-pixel header. The view need not exist when the click returns, so the test waits for it.
  TFormDriver::WaitFor([&] { return Find(UIApplication().Owner(), "Frm_YKYJView_ReportFill") != nullptr; });
  auto* fill = dynamic_cast<TCustomForm*>(Find(UIApplication().Owner(), "Frm_YKYJView_ReportFill"));
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->Caption(), Kel_YKYJ_CategoryManager()->GetLWBCAccumulateManager()->GetSDXMName());
  // Opened from the list, the view still carries the menu code of its function as its tag in the
  // container.
  EXPECT_EQ(frame->Container()->CurrentTag(), QStringLiteral("M9300-06-02-06-00"));

  // Items saved behind the workspace show there after the fill view's summary, which tells the workspace.
  TFormDriver::WaitFor([&] { return fill->Enabled(); });
  // S1's first item, written by SQL, so no view has heard of it yet; the query below is what
  // brings it to the workspace.
  Exec(
      QStringLiteral("INSERT INTO Kel_YKYJ_FGZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE) "
                     "VALUES (12, 'S1', '202403', '0402', 8000)"));
  TFormDriver::Click(dynamic_cast<TControl*>(Find(fill, "btnSearchToggle")));
  TFormDriver::Click(dynamic_cast<TControl*>(Find(fill, "btnQuery")));
  TFormDriver::ProcessMessages();
  // The tree is looked up again rather than reached through the earlier pointer, which a refresh
  // might have replaced.
  rows = Rows(KindList());
  ASSERT_EQ(rows.size(), 11);
  EXPECT_EQ(rows[5], QStringLiteral("劳务报酬所得(保险营销员、证券经纪人)|1|8000.00|已填写|填写"));
}

// Both the head count and the stored results include P2, although that person owes nothing.
TEST_F(WorkspaceTest, TheCalculationStepComputesTheMonthInsideTheWorkspace) {
  TComponent* view = OpenCalcStep();
  ASSERT_TRUE(view);
  // Two wage persons in March, nothing before: 20,000 less three months' 5,000 at 3 %.
  EXPECT_EQ(dynamic_cast<TLabel*>(Find(view, "lblRS"))->Caption(), QStringLiteral("2 人"));
  // E1001: 20,000 - 3 x 5,000 = 5,000, and 3 % of it is 150. P2: 15,000 - 15,000 = 0. Both have
  // been employed since 2020, so January to March all count.
  EXPECT_EQ(dynamic_cast<TLabel*>(Find(view, "lblYBTSE"))->Caption(), QStringLiteral("150.00 元"));
  // The computation told the workspace, which no longer asks for one.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJJSB WHERE SDYF = '202403'")), 2);
  TFormDriver::SavePng(frame, QStringLiteral("resident-workspace-calc-tax.png"));
}

TEST_F(WorkspaceTest, TheCalculationStepComputesTheTenKindsThroughTheLoadedLibraries) {
  // The fixture's month makes way for one person of each kind.
  Exec(QStringLiteral("DELETE FROM Kel_YKYJ_GZXJB; DELETE FROM NSRJCXXZB"));
  // Has to follow the deletions, or the two wage persons would add to the count of 10 and to the
  // total.
  ResidentTenKinds::AddTenKinds();
  TComponent* view = OpenCalcStep();
  ASSERT_TRUE(view);
  EXPECT_EQ(dynamic_cast<TLabel*>(Find(view, "lblRS"))->Caption(), QStringLiteral("10 人"));
  EXPECT_EQ(dynamic_cast<TLabel*>(Find(view, "lblYBTSE"))->Caption(), QStringLiteral("56514.91 元"));
  TFormDriver::SavePng(frame, QStringLiteral("resident-workspace-calc-tax-ten-kinds.png"));
  // Every tab shows, left to right and row by row in this order, each with its kind's tax.
  const char* tabs[] = {"btnGJXJ",         "btnLWBC", "btnGCSD",           "btnTXQSD", "btnQNJ",
                        "btnJCLDHTYCXBCJ", "btnNJLQ", "btnLWBCAccumulate", "btnTQTX",  "btnGQJL"};
  std::vector<TControl*> shown;
  for (const char* name : tabs) {
    auto* tab = dynamic_cast<TControl*>(Find(view, name));
    // A missing tab stops the test here, before a null pointer could enter the list that is
    // dereferenced below.
    ASSERT_TRUE(tab) << name;
    EXPECT_TRUE(tab->Visible()) << name;
    shown.push_back(tab);
  }
  // Compares by top edge first and by left edge within a row, so a tab at (10, 300) comes before
  // one at (40, 0).
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), [](TControl* a, TControl* b) {
    return std::pair(a->Top(), a->Left()) < std::pair(b->Top(), b->Left());
  }));
  // The index pairs each tab with its entry in kTaxes, so a new kind must take the same position
  // in both arrays.
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(tabs[i]);
    TFormDriver::Click(shown[i]);
    TFormDriver::ProcessMessages();
    EXPECT_EQ(dynamic_cast<TLabel*>(Find(view, "lblSDXMYKJSE"))->Caption(),
              QLatin1String(ResidentTenKinds::kTaxes[i]) + QStringLiteral(" 元"));
  }
}
