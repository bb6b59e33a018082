// The resident settings pages against the resident services and the tax
// office on a loopback port: the special-deduction download behind its
// notice, and the source of the earlier months' cumulative values, checked
// only for a month past January that is not declared.

#include "Shell/f_FrmZXFJKCDownload.h"
#include "Shell/f_frmTaxBaseSource.h"
#include "Shell/tests/SettingsPageTestSupport.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/YKYJPreviousTaxManagerIntf.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "Common/Framework/ZXFJKCCategoryManagerIntf.h"
#include "Common/Framework/f_Kel_DeclareInfoIntf.h"
#include "Host/Services/RecordingUIService.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QFile>

namespace {

// Drives the two pages on a panel of a host form, with the recorder standing where the user would
// read messages. SetUp loads the library and makes agent 12 the current one before the form is
// shown. A test then chooses the month with Month, opens the page with Open and clicks its
// controls. The outcome is read back from the recorder, the managers, the database and the list of
// requests that reached the office.
class ResidentSettingsPages : public DunmereOfficeTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereOfficeTest::SetUp();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError();
    const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
    // The rows that the full-download test inserts carry KJYWRID 12, and their KCYWR repeats the
    // number set below, so they belong to this agent. Change them together.
    agent->SetKJYWRID(12);
    agent->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
    agent->SetKJYWRBM(QStringLiteral("91310000MA1FL00001"));
    agent->SetNSRMC(QStringLiteral("申城贸易有限公司"));
    GlobalVars()->SetCurrentKjywr(agent.get());
    ui = GetUIService().As<IUIRecorder>();
    hostForm = CreateForm<TForm>(nullptr);
    hostForm->SetBounds(0, 0, 900, 420);
    parent = new TPanel(hostForm);
    parent->SetParent(hostForm);
    parent->SetAlign(alClient);
    TFormDriver::Show(hostForm);
  }
  // The host form goes first and takes the panel it owns with it, then the pages, which the
  // application owns. The recorder reference is dropped before the base class takes the services
  // down.
  void TearDown() override {
    FreeObject(hostForm);
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    ui = nullptr;
    DunmereOfficeTest::TearDown();
  }
  // Moves to the month, initialises the category manager for it and empties the recorder, so that
  // later checks see only what the page itself caused. A failed assertion here leaves this helper
  // only; the calling test runs on.
  void Month(const char* month) {
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QString::fromLatin1(month), 0, nullptr));
    ASSERT_EQ(Kel_YKYJ_CategoryManager()->Init(), 0);
    ui->ClearShown();
  }
  // The export returns no page to the test, so the page is looked up afterwards among the
  // application's visible components. The result is null when none of that class is visible, which
  // is why callers assert it.
  template <class TPage>
  TPage* Open(TSettingsPageExport show) {
    show(UIApplication().Handle(), parent->Handle(), 0, 0, 0, 0, 0, 0, 0);
    TFormDriver::ProcessMessages();
    return ShownSettingsPage<TPage>();
  }
  // Reading empties the recorder: a second call returns only what was shown after the first. Keep
  // the result in a variable when it is checked more than once.
  QStringList Shown() { return ShownToUser(ui.get()); }
  void Execute(const QString& sql) {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString();
  }
  // Answers -1 when the query yields no row, so that this cannot be mistaken for a count of 0.
  int Count(const QString& sql) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(sql));
    return query->IsEmpty() ? -1 : query->Fields(0)->AsInteger();
  }
  // Adds 1 for each request whose business code matches. Nothing in this fixture clears the
  // office's list between steps, so a result of 0 speaks for the whole test up to that point.
  int Requests(const char* code) {
    int n = 0;
    for (const TTaxRequest& r : office->Office().JsonRequests()) n += r.businessCode == QLatin1String(code);
    return n;
  }

  IntfPtr<IUIRecorder> ui;
  TForm* hostForm = nullptr;
  TPanel* parent = nullptr;
};

TEST_F(ResidentSettingsPages, TheDownloadWaitsForTheNoticeAndShowsTheManagersResult) {
  Month("202403");
  auto* page = Open<TFrm_ZXFJKCDownload>(&ShowDownLoadZXFJKC);
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->btnEnter->Enabled());
  TFormDriver::SavePng(hostForm, QStringLiteral("Shell-ZXFJKCDownload.png"));
  TFormDriver::Click(page->chkEnter);
  EXPECT_TRUE(page->btnEnter->Enabled());
  // Taking the tick away must lock the button again; the third click below sets it once more for
  // the download itself.
  TFormDriver::Click(page->chkEnter);
  EXPECT_FALSE(page->btnEnter->Enabled());
  TFormDriver::Click(page->chkEnter);
  TFormDriver::Click(page->btnEnter);
  // No person was stored and no deductions were given to the office, hence the 0 in the text. The
  // filter leaves out entries of other kinds.
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo|")),
            QStringList({QStringLiteral("ShowInfo|下载结果|系统已下载到0位纳税人的专项附加扣除信息。")}));
  EXPECT_TRUE(page->btnEnter->Enabled());
}

// The page asks for the full download: the office's records of the year take
// the place of every stored one, also of a person the office no longer has
// any for, and what the user reads is the manager's own result.
TEST_F(ResidentSettingsPages, TheDownloadIsTheFullOneAndShowsTheManagersResult) {
  QFile fixture(QStringLiteral(BREVIK_SOURCE_DIR "/TaxOffice/fixtures/deductions.json"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  office->Office().SetDeductionFixture(QString::fromUtf8(fixture.readAll()));
  const struct {
    const char* Id;
    const char* Name;
    const char* Number;
  } persons[] = {{"A", "张三", "110105199003071239"}, {"C", "赵六", "320102198801011234"}};
  // Both persons start with one stored JXJY deduction for 2024. The result of 1 person further
  // down means that the office answers for A alone, which makes C the one whose old row must
  // vanish.
  for (const auto& p : persons) {
    Execute(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT, "
                           "SBZT, RZZT) VALUES (12, '%1', '%1', '%2', '201', '%3', 10, '2020-01-01', 0, '1', '1')")
                .arg(QLatin1String(p.Id), QString::fromUtf8(p.Name), QLatin1String(p.Number)));
    Execute(QStringLiteral("INSERT INTO Kel_ZXFJKC_XZB (KJYWRID, ND, NSRID, KCLX, YKCJE, SL, QSYF, ZZYF, CJLY, KCYWR, "
                           "XZSJ, YXBZ) VALUES (12, '2024', '%1', 'JXJY', 400, '1', '202401', '202412', '1', "
                           "'91310000MA1FL00001', '2024-01-05 10:00:00', 1)")
                .arg(QLatin1String(p.Id)));
  }
  // The persons were written by SQL, past the manager, so it is reset to make it read them anew.
  TaxNsrManager()->Reset();
  Month("202403");
  auto* page = Open<TFrm_ZXFJKCDownload>(&ShowDownLoadZXFJKC);
  ASSERT_TRUE(page);
  TFormDriver::Click(page->chkEnter);
  TFormDriver::Click(page->btnEnter);
  const QString result = Kel_ZXFJKC_CategoryManager()->GetErrorInfo()->GetText();
  EXPECT_EQ(result, QStringLiteral("系统已下载到1位纳税人的专项附加扣除信息。"));
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo|")), QStringList({QStringLiteral("ShowInfo|下载结果|") + result}));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_ZXFJKC_XZB WHERE NSRID = 'C'")), 0);
  // Of the two JXJY rows inserted, none is left: C has no rows at all, and A has two of other
  // kinds in place of the old one.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_ZXFJKC_XZB WHERE NSRID = 'A' AND KCLX <> 'JXJY'")), 2);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_ZXFJKC_XZB WHERE KCLX = 'JXJY'")), 0);
}

// One page is taken through four situations in turn, each starting from the setting the last one
// left: January, an undeclared March, a failed change in March, and March once declared.
TEST_F(ResidentSettingsPages, TheSourceIsCheckedOnlyForAMonthPastJanuaryThatIsNotDeclared) {
  const IntfPtr<IYKYJPreviousTaxManager> previous = YKYJPreviousTaxManager();
  ASSERT_FALSE(previous->IsFromTaxBureau());
  // January: nothing to check or fetch.
  Month("202401");
  auto* page = Open<Tfrm_TaxBaseSource>(&ShowTaxBaseSetting);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->rbLocal->Checked());
  TFormDriver::SavePng(hostForm, QStringLiteral("Shell-TaxBaseSource.png"));
  TFormDriver::Click(page->rbNet);
  TFormDriver::Click(page->btnConfirm);
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo|")), QStringList({QStringLiteral("ShowInfo||设置成功。")}));
  EXPECT_TRUE(previous->IsFromTaxBureau());
  EXPECT_EQ(Requests("J117"), 0);
  // An unchanged choice is a success at once.
  TFormDriver::Click(page->btnConfirm);
  // The first message was already taken out by the earlier Shown call, so this one comes from the
  // second click.
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo|")), QStringList({QStringLiteral("ShowInfo||设置成功。")}));

  // March: back to the local files fetches the earlier months, which need no certificate.
  Month("202403");
  TFormDriver::Click(page->rbLocal);
  TFormDriver::Click(page->btnConfirm);
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo|")), QStringList({QStringLiteral("ShowInfo||设置成功。")}));
  EXPECT_FALSE(previous->IsFromTaxBureau());

  // To the tax office with a failing certificate check (no declaration password given): nothing changes.
  TFormDriver::Click(page->rbNet);
  TFormDriver::Click(page->btnConfirm);
  // Stored because it is checked twice and reading it empties the recorder.
  const QStringList shown = Shown().filter(QStringLiteral("ShowInfo|"));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_NE(shown.at(0), QStringLiteral("ShowInfo||设置成功。"));
  EXPECT_FALSE(previous->IsFromTaxBureau());
  // After the failure the page goes back to the choice still in force, so the buttons and the
  // manager agree, and the user can try again.
  EXPECT_TRUE(page->rbLocal->Checked());
  EXPECT_FALSE(page->rbNet->Checked());
  EXPECT_TRUE(page->btnConfirm->Enabled());

  // A declared month keeps what it was declared with: the change asks nothing.
  const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
  IntfPtr<IKel_DeclareInfo> info = declare->GetDeclareInfo();
  // A month without saved declaration data may give no info object, so a new one is made before
  // the state is set.
  if (!info) info = declare->NewDeclareInfo();
  info->SetSBBZ(SBBZ_Declared);
  ASSERT_EQ(declare->SaveDeclareInfo(info.get()), 0) << declare->GetErrorInfo()->GetText();
  // The same change that failed a moment ago now succeeds; only the declared state differs.
  TFormDriver::Click(page->rbNet);
  TFormDriver::Click(page->btnConfirm);
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo|")), QStringList({QStringLiteral("ShowInfo||设置成功。")}));
  EXPECT_TRUE(previous->IsFromTaxBureau());
  // Counted over the whole test, so the failed attempt in March sent no such request either.
  EXPECT_EQ(Requests("J117"), 0);
}

}  // namespace
