// The first-run wizard against the real Dunmere and the tax office: the
// standard registration in network mode through every set-up page, the
// portal's one page, and cancelling.

#include "Shell/BaseInfoPages.h"
#include "Shell/SetupPages.h"
#include "Shell/f_FrmRegisterCompany.h"

#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Host/Frame/NetConfigWindow.h"
#include "Host/Services/NetProtocol.h"
#include "Host/Services/RecordingUIService.h"
#include "TaxOffice/TaxOffice.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/UI/Graphic.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

namespace {

// The number typed into the first page and expected back from the registration.
const QString kCompany = QStringLiteral("110108000000002");

// Holds one wizard for each test, with both deliverables loaded before it is created. A test
// drives it through Run, since ShowRegiste does not return until the wizard is closed.
class RegisteWizard : public DunmereOfficeTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereOfficeTest::SetUp();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError();
    wizard = CreateForm<TFrmRegisteCompany>(UIApplication().Owner());
  }
  // The wizard is owned by the application, so it has to be freed before DestroyComponents, which
  // would otherwise destroy it first and leave a dead pointer here. That call also takes the
  // timers the tests made.
  void TearDown() override {
    FreeObject(wizard);
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    DunmereOfficeTest::TearDown();
  }
  // Returns what was shown since the last call and clears it, so a bare call serves to discard old
  // messages.
  QStringList Shown() {
    const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
    QStringList shown = ui->Shown();
    ui->ClearShown();
    return shown;
  }
  // Runs the script once the wizard shows; closes it with Cancel when the script left it open.
  int32_t Run(std::function<void()> script, IntfPtr<IKjywrInfo>& company) {
    // Owned by the application and not freed here. As it outlives this call, it keeps its own copy
    // of the script.
    auto* poll = new TTimer(UIApplication().Owner());
    poll->SetInterval(20);
    poll->OnTimer = [this, poll, script](TObject*) {
      // The timer starts before the wizard is shown; ticks that come too early are passed over.
      if (!wizard->Visible()) return;
      // Off before the script runs: the script handles messages, and a further tick would start it
      // a second time inside itself.
      poll->SetEnabled(false);
      TFormDriver::ProcessMessages();
      script();
      // Also reached when a failed ASSERT left the script early; without it ShowRegiste would
      // never return.
      if (wizard->ModalResult() == mrNone) wizard->SetModalResult(mrCancel);
    };
    poll->SetEnabled(true);
    // Blocks until the script is done. In the tests below the result is 0 for a finished wizard
    // and 3 for a cancelled one.
    return wizard->ShowRegiste(nullptr, company);
  }
  void Save(const char* page) { TFormDriver::SavePng(wizard, QStringLiteral("shell-registe-%1.png").arg(page)); }
  // Reads the picture's own bitmap, so the coordinates are those of the step row and not of the
  // form.
  TColor FlowPixel(int x, int y) { return wizard->imgProcedure->Picture()->Bitmap()->Canvas()->Pixel(x, y); }

  // Null until SetUp has loaded both deliverables.
  TFrmRegisteCompany* wizard = nullptr;
};

// Walks all five pages in one run. Each page is reached by Next from the one before, and the later
// ones need the company that the first registers, so the order of the steps matters.
TEST_F(RegisteWizard, TheStandardPageRegistersAndTheSetUpPagesFollow) {
  // The installation lies in a city whose tax office is planned on its own.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Region"), QStringLiteral("3302"));
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("ShowHousingFundCap"),
                                   QStringLiteral("1"));
  // The platform already knows a tax officer.
  QString options;
  PlatformManager()->UpdateBsyUser(QStringLiteral("U7"), QStringLiteral("13900000000"), 0, QStringLiteral("李四"),
                                   QStringLiteral("admin"), QString(), options);
  IntfPtr<IKjywrInfo> company;
  const int32_t result = Run(
      [&] {
        // A failed ASSERT in here leaves the script alone; Run then cancels the wizard and the
        // checks after it fail in turn.
        ASSERT_EQ(wizard->Pages().size(), 5);
        auto* first = dynamic_cast<TFrameBaseInfo*>(wizard->CurrentPage());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Name(), QStringLiteral("TFrameBaseInfo_STD"));
        EXPECT_EQ(first->Fields()->Mode(), rmNetwork);
        // The row of steps, the first current: the bar after it lit, the trailing one not.
        const int left = (862 - (4 * 100 + 5 * 60 + 100)) / 2;
        const TColor lit = RGB(255, 232, 207), bar = RGB(207, 207, 207);
        // With left at 31 the first connector's centre is 191 and the second's 351.
        EXPECT_EQ(FlowPixel(left + 50 + 60 + 50, 43), lit);
        EXPECT_EQ(FlowPixel(left + 50 + 60 + 160 + 50, 43), bar);
        Save("step1");
        first->Fields()->Edit(rfNumber)->SetText(kCompany);
        // The last digit differs, so Next has to refuse and stay on the page; correcting this one
        // field is then enough to go on.
        first->Fields()->Edit(rfConfirmation)->SetText(QStringLiteral("110108000000003"));
        TFormDriver::Click(wizard->btnNext);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||您两次输入的纳税人识别号不一致，请重新输入。")});
        first->Fields()->Edit(rfConfirmation)->SetText(kCompany);
        // This Next does the registration itself, with the download from the tax office. If it
        // fails the index stays 0, and the messages are printed to say why.
        TFormDriver::Click(wizard->btnNext);
        ASSERT_EQ(wizard->CurrentIndex(), 1) << Shown().join(u'\n');
        ASSERT_TRUE(wizard->Registered());
        // Once the company is registered, the network settings and the way out by the close
        // picture are no longer offered.
        EXPECT_FALSE(wizard->lbl_NetConfig->Visible());
        EXPECT_FALSE(wizard->img_Close->Visible());
        auto* taxInfo = dynamic_cast<TframeTaxInfo*>(wizard->CurrentPage());
        ASSERT_TRUE(taxInfo);
        // Without the office's average wages the shipped ones hold, from 2019 on with no end.
        EXPECT_EQ(taxInfo->lblSZD->Caption(), QStringLiteral("宁波市"));
        // An end date of 99999999 is shown as an empty label and not as a date.
        EXPECT_EQ(taxInfo->lblYXQQ->Caption(), QStringLiteral("2019-01-01"));
        EXPECT_EQ(taxInfo->lblYXQZ->Caption(), QString()) << "99999999 is open-ended";
        EXPECT_EQ(taxInfo->lblNPJGZ->Caption(), QStringLiteral("90501.00"));
        // The office's rule sets of the average wages and of the housing-fund cap win.
        const QString id = QString::number(wizard->Registered()->GetKJYWRID());
        // UPDATE changes existing rows only, so both rule sets must already have been stored for
        // this company by the registration. The wages end on 20991231, which has to appear as a
        // date, unlike the open end of the shipped ones.
        Exec(QStringLiteral("UPDATE PZB_NEW SET GZXX = '{\"gzLb\":[{\"yxqq\":\"20000101\",\"yxqz\":\"20991231\","
                            "\"npjgz\":\"120000.00\",\"ypjgz\":\"10000.00\"}]}' "
                            "WHERE LXID = 'pjgzxxGz' AND KJYWRID = %1;"
                            "UPDATE PZB_NEW SET GZXX = '{\"gzLb\":[{\"yxqq\":\"20000101\",\"yxqz\":\"99999999\","
                            "\"ygjjjcsx\":\"3600.00\"}]}' WHERE LXID = 'gjjxxGz' AND KJYWRID = %1")
                 .arg(id));
        // The rows were changed behind the dictionary's back. It has to reload before InitInfo,
        // which fills the labels anew from what it holds.
        ASSERT_EQ(CodeDictManager()->Refresh(), 0);
        taxInfo->InitInfo();
        EXPECT_EQ(taxInfo->lblYXQQ->Caption(), QStringLiteral("2000-01-01"));
        EXPECT_EQ(taxInfo->lblYXQZ->Caption(), QStringLiteral("2099-12-31"));
        EXPECT_EQ(taxInfo->lblNPJGZ->Caption(), QStringLiteral("120000.00"));
        EXPECT_EQ(taxInfo->lblYPJGZ->Caption(), QStringLiteral("10000.00"));
        EXPECT_EQ(taxInfo->lblYGJJJCSX->Caption(), QStringLiteral("3600.00"));
        Save("taxinfo");

        TFormDriver::Click(wizard->btnNext);
        auto* taxor = dynamic_cast<TframeTaxorCollect*>(wizard->CurrentPage());
        ASSERT_TRUE(taxor);
        // Step 3: the two bars around it lit, the leading and trailing ones not.
        EXPECT_EQ(FlowPixel(left + 25, 43), bar);
        // Connectors 1 and 2, at 351 and 511, touch step 3; connector 3 at 671 and the end bars at
        // 56 and 806 do not.
        EXPECT_EQ(FlowPixel(left + 50 + 60 + 160 + 50, 43), lit);
        EXPECT_EQ(FlowPixel(left + 50 + 60 + 2 * 160 + 50, 43), lit);
        EXPECT_EQ(FlowPixel(left + 50 + 60 + 3 * 160 + 50, 43), bar);
        EXPECT_EQ(FlowPixel(862 - left - 25, 43), bar);
        Save("step3");
        taxor->edt_XM->SetText(QStringLiteral("张三"));
        taxor->edt_SJ->SetText(QStringLiteral("13800138000"));
        // Cleared so that a failure below prints just what this Next showed.
        Shown();
        TFormDriver::Click(wizard->btnNext);
        ASSERT_EQ(wizard->CurrentIndex(), 3) << Shown().join(u'\n');
        // The platform's tax officer is updated under the same id.
        QString userId, mobile, name, address, userOptions;
        PlatformManager()->GetBsyUser(userId, mobile, name, address, userOptions);
        // The id is still U7 while the mobile and the name are the ones typed: the officer was
        // changed and not added anew.
        EXPECT_EQ(QStringList({userId, mobile, name}),
                  QStringList({QStringLiteral("U7"), QStringLiteral("13800138000"), QStringLiteral("张三")}));

        auto* password = dynamic_cast<TframePWDSet*>(wizard->CurrentPage());
        ASSERT_TRUE(password);
        EXPECT_FALSE(password->lblCancelled->Visible());
        // Clicking the box gives up the login password. The warning appears and the field is
        // disabled, so the following Next gets by with no password typed.
        TFormDriver::Click(password->chkQDDLMM);
        EXPECT_TRUE(password->lblCancelled->Visible());
        EXPECT_EQ(password->lblCancelled->Caption(), QStringLiteral("登陆密码验证功能已取消，请注意系统使用安全！"));
        EXPECT_FALSE(password->edt_PassWord->Enabled());
        Save("password");
        TFormDriver::Click(wizard->btnNext);
        ASSERT_EQ(wizard->CurrentIndex(), 4);
        EXPECT_FALSE(wizard->btnNext->GlyphNew()->Empty()) << "the last page's Next picture";
        Save("backup");
        // Next on the last page closes the wizard with a result of its own, so Run has nothing
        // left to cancel.
        TFormDriver::Click(wizard->btnNext);
      },
      company);
  EXPECT_EQ(result, 0);
  // The checks below read through it, so a null must end the test here.
  ASSERT_TRUE(company);
  EXPECT_EQ(company->GetKJYWRBM(), kCompany);
  EXPECT_EQ(GetCurrentKjywr()->GetKJYWRBM(), kCompany);
  // The stored company alone would not prove where it came from; a J034 request in the office's
  // log does.
  bool downloaded = false;
  for (const TTaxRequest& request : office->Office().JsonRequests())
    downloaded = downloaded || request.businessCode == QLatin1String("J034");
  EXPECT_TRUE(downloaded) << "the company came from the tax office";
  // The officer typed on the third page is stored locally as well as on the platform.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT XM || '|' || SJ FROM CZYXXB")), QStringLiteral("张三|13800138000"));
}

TEST_F(RegisteWizard, ThePortalHasTheTaxInformationPageAlone) {
  // The wizard was already created in SetUp, so the mode has to take effect when it is shown and
  // not when it is made.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PortalMode"), QStringLiteral("1"));
  IntfPtr<IKjywrInfo> company;
  const int32_t result = Run(
      [&] {
        EXPECT_EQ(wizard->Pages().size(), 1);
        EXPECT_FALSE(wizard->imgProcedure->Visible());
        EXPECT_TRUE(wizard->lblTaxInfo->Visible());
        // With a single page there is no step row, and code that uses Flow() must allow for null.
        EXPECT_FALSE(wizard->Flow());
        TFormDriver::Click(wizard->btnNext);
      },
      company);
  // Finished and not cancelled, though no company was registered: a result of 0 does not mean that
  // company is set.
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(company);
}

TEST_F(RegisteWizard, ClosingFromTheFirstPageCancels) {
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  // Taken before the wizard is shown, to compare with while it is open and after it has closed.
  const THintWindowClass standardHints = UIApplication().HintWindowClass();
  IntfPtr<IKjywrInfo> company;
  const int32_t result = Run(
      [&] {
        EXPECT_TRUE(UIApplication().HintWindowClass() != standardHints) << "balloon hints while shown";
        // Queued before the click, because the question is asked and answered while the click is
        // being handled.
        ui->QueueAnswer(QStringLiteral("0"));
        TFormDriver::Click(wizard->img_Close);
        EXPECT_EQ(wizard->ModalResult(), mrNone) << "answered no";
        ui->QueueAnswer(QStringLiteral("1"));
        TFormDriver::Click(wizard->img_Close);
      },
      company);
  EXPECT_EQ(result, 3);
  // One question for each click on the picture, the first answered no and the second yes.
  EXPECT_EQ(Shown().filter(QStringLiteral("Confirm")).size(), 2);
  EXPECT_TRUE(UIApplication().HintWindowClass() == standardHints) << "given back on closing";
}

// Breaks the port, puts it right through the settings window and then registers. That the
// registration gets through shows that the channels take up the new port without the wizard being
// opened again.
TEST_F(RegisteWizard, TheNetworkSettingsOpenFromTheLinkAndTheChannelsUseWhatTheyKeep) {
  RegisterNetConfigWindow();
  const QString section = QString::fromLatin1(kNetConfigSection);
  // The office's real port, read before it is overwritten; the window gets it back later.
  const QString port = GetSubAppInfo()->ReadUserConfigText(section, QStringLiteral("Port"), QString());
  // Nothing listens there: the registration reaches the office only once the settings are put right.
  GetSubAppInfo()->WriteConfigText(section, QStringLiteral("Port"), QStringLiteral("1"));
  // Answers the window from within its modal loop. It stays off until the script is about to click
  // the link.
  auto* answer = new TTimer(UIApplication().Owner());
  answer->SetInterval(20);
  answer->OnTimer = [&](TObject*) {
    auto* window = TFormDriver::Find<TNetConfigWindow>(UIApplication().Owner(), QStringLiteral("frmNetConfig"));
    if (!window || !window->Visible()) return;
    // Off before messages are handled, so that a second tick cannot enter this handler again.
    answer->SetEnabled(false);
    TFormDriver::ProcessMessages();
    // The window opens with the settings in force, including the port broken above.
    EXPECT_EQ(window->edtHost->GetText(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(window->edtPort->GetText(), QStringLiteral("1"));
    EXPECT_EQ(window->edtTimeout->GetText(), QStringLiteral("5"));
    const struct {
      const char16_t* Host;
      const char16_t* Port;
      const char16_t* Timeout;
      const char16_t* Refusal;
    } refused[] = {
        {u" ", u"7301", u"60", u"请输入服务器地址。"},
        {u"192.168.1.10", u"7301", u"60", u"服务器地址只能是本机地址（如127.0.0.1）。"},
        {u"tax.example.com", u"7301", u"60", u"服务器地址只能是本机地址（如127.0.0.1）。"},
        {u"127.0.0.1", u"0", u"60", u"端口只能是1到65535之间的整数。"},
        {u"localhost", u"65536", u"60", u"端口只能是1到65535之间的整数。"},
        {u"::1", u"7x", u"60", u"端口只能是1到65535之间的整数。"},
        {u"127.0.0.1", u"7301", u"0", u"超时时间只能是1到3600之间的秒数。"},
    };
    for (const auto& row : refused) {
      window->edtHost->SetText(QString::fromUtf16(row.Host));
      window->edtPort->SetText(QString::fromUtf16(row.Port));
      window->edtTimeout->SetText(QString::fromUtf16(row.Timeout));
      TFormDriver::Click(window->btnSave);
      EXPECT_EQ(window->lblMessage->Caption(), QString::fromUtf16(row.Refusal)) << QString::fromUtf16(row.Host);
      // A refusal keeps the window open, so the next row can go into the same fields.
      EXPECT_EQ(window->ModalResult(), mrNone);
    }
    TFormDriver::SavePng(window, QStringLiteral("host-netconfig.png"));
    window->edtHost->SetText(QStringLiteral("127.0.0.1"));
    // The last row left a timeout of 0, so all three fields are filled again with values that
    // pass.
    window->edtPort->SetText(port);
    window->edtTimeout->SetText(QStringLiteral("8"));
    TFormDriver::Click(window->btnSave);
    // The message of the last refusal is cleared by a save that succeeds.
    EXPECT_EQ(window->lblMessage->Caption(), QString());
    EXPECT_EQ(window->ModalResult(), mrOk);
    // If this save was refused, the window must still be closed, or the click on the link would
    // never return.
    if (window->ModalResult() == mrNone) window->SetModalResult(mrCancel);
  };
  IntfPtr<IKjywrInfo> company;
  Run(
      [&] {
        // Enabled before the click, which does not return until the window has closed; afterwards
        // it would be too late.
        answer->SetEnabled(true);
        TFormDriver::Click(wizard->lbl_NetConfig);
        // The handler turns itself off when it finds the window, so a timer still running means
        // that none came up.
        EXPECT_FALSE(answer->Enabled()) << "the window was shown";
        // The port and the timeout are read back from the user's configuration: the window stored
        // them and did not just close.
        EXPECT_EQ(GetSubAppInfo()->ReadUserConfigText(section, QStringLiteral("Port"), QString()), port);
        EXPECT_EQ(GetSubAppInfo()->ReadUserConfigText(section, QStringLiteral("Timeout"), QString()),
                  QStringLiteral("8"));
        auto* first = dynamic_cast<TFrameBaseInfo*>(wizard->CurrentPage());
        ASSERT_TRUE(first);
        first->Fields()->Edit(rfNumber)->SetText(kCompany);
        first->Fields()->Edit(rfConfirmation)->SetText(kCompany);
        TFormDriver::Click(wizard->btnNext);
        EXPECT_EQ(wizard->CurrentIndex(), 1) << Shown().join(u'\n');
      },
      company);
  // As the broken port reaches nobody, a J034 request in the office's log must have gone over the
  // corrected one.
  bool downloaded = false;
  for (const TTaxRequest& request : office->Office().JsonRequests())
    downloaded = downloaded || request.businessCode == QLatin1String("J034");
  EXPECT_TRUE(downloaded) << "the channel used the port the window kept";
}

// The set-up pages alone, on a form of their own, for the current operator.
TEST_F(RegisteWizard, TheSetUpPagesCompareThePasswordAsTypedAndApplyTheBackupByVersion) {
  // A plain form stands in for the wizard, which these pages do not need: InitInfo and SaveInfo
  // are called directly.
  auto* form = CreateForm<TForm>(UIApplication().Owner());
  form->SetClientSize(862, 330);
  auto* password = new TframePWDSet(form);
  password->SetParent(form);
  TFormDriver::Show(form);
  password->InitInfo();
  password->edt_PassWord->SetText(QStringLiteral("Abc12345"));
  // The leading blank is the only difference. It must be enough for a refusal, so the two fields
  // are compared without trimming.
  password->edt_QRPassWord->SetText(QStringLiteral(" Abc12345"));
  Shown();
  EXPECT_FALSE(password->SaveInfo());
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||密码不一致")});
  // Freed by hand to make room for the backup page, which is left to go with the form.
  FreeObject(password);

  auto* backup = new TframeDBBackup(form);
  backup->SetParent(form);
  backup->InitInfo();
  const IntfPtr<IUserConfig> user = GetUserConfig();
  const struct {
    const char16_t* Version;
    // Whether the backup is switched on, which begins with V3.0.181. V3.0.19 stays off because 19
    // is less than 181.
    bool Applied;
  } versions[] = {{u"V3.0.180", false}, {u"V3.0.181", true}, {u"V3.1.0001", true}, {u"V3.0.19", false}};
  for (const auto& row : versions) {
    const QString version = QString::fromUtf16(row.Version);
    GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Version"), version);
    // Both values are emptied in each round, or a "1" from an earlier version would make a later
    // one pass.
    user->WriteValue(QStringLiteral("DBBackup"), QStringLiteral("Enable"), QString());
    user->WriteValue(QStringLiteral("SysConfig"), QStringLiteral("DBBackupTip"), QString());
    // Saving succeeds for each of these versions, and the tip is marked as given even where the
    // backup is not switched on.
    EXPECT_TRUE(backup->SaveInfo()) << version;
    EXPECT_EQ(user->ReadValue(QStringLiteral("DBBackup"), QStringLiteral("Enable"), QString()),
              row.Applied ? QStringLiteral("1") : QString())
        << version;
    EXPECT_EQ(user->ReadValue(QStringLiteral("SysConfig"), QStringLiteral("DBBackupTip"), QString()),
              QStringLiteral("1"))
        << version;
  }
  FreeObject(form);
}

// The parts are compared as numbers, from the left, and equal versions are not before one another.
// As text, "19" would come after "181" and "V10" before "V3"; both are the other way round here.
// In V3.1.0001 the second part decides, whatever the third holds.
TEST(SetupPages, VersionsCompareByTheirNumbers) {
  EXPECT_TRUE(VersionBefore(QStringLiteral("V3.0.180"), QStringLiteral("V3.0.181")));
  EXPECT_FALSE(VersionBefore(QStringLiteral("V3.0.181"), QStringLiteral("V3.0.181")));
  EXPECT_FALSE(VersionBefore(QStringLiteral("V3.1.0001"), QStringLiteral("V3.0.181")));
  EXPECT_TRUE(VersionBefore(QStringLiteral("V3.0.19"), QStringLiteral("V3.0.181"))) << "19 comes before 181";
  EXPECT_FALSE(VersionBefore(QStringLiteral("V10.0.1"), QStringLiteral("V3.0.181")));
}

}  // namespace
