// The declaration centre's sending step driven by clicks, against the tax
// office stand-in on a free port: sending, feedback and voiding, and the
// refusals that send nothing.

#include "CentreFixture.h"

#include "Views/NonResident/f_FrmFJMMgr.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/NetProtocol.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/UI/Memo.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <QCryptographicHash>
#include <QDate>

#include <functional>
#include <memory>

namespace {

// Drives the sending step by clicks and judges the result from three sides: the button captions,
// the dialogs recorded by the fixture, and what the tax office itself holds. SetUp must start the
// office before the configuration is written, because requests go to the port it took. The tests
// then open the step, press buttons by caption and ask the office for the record's GetWYSBH key,
// so a success message alone proves nothing. A bare Shown() before a press drops earlier dialogs,
// which lets the next Shown() be compared exactly.
class SendTest : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    const int port = office->Start(0);
    const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
    // Port 0 leaves the choice to the system, so the configuration takes the number Start
    // returned.
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
    // The declaration password of the session passes the certificate check.
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    office->Office().AddCompany(agent->GetNSRSBH(), agent->GetDJXH(), agent->GetNSRMC());
    office->Office().SetDeclarePassword(agent->GetDJXH(), QStringLiteral("Sb-2024"));
    // The office is given the plain password, while the session holds its MD5 as lowercase hex.
    // Both must come from the same text, or the certificate check would fail in every sending
    // test.
    GetSessionInfo()->SetDeclarePassword(
        QString::fromLatin1(QCryptographicHash::hash(QByteArrayLiteral("Sb-2024"), QCryptographicHash::Md5).toHex()));
  }
  void TearDown() override {
    // The fixture closes down first, while the office can still answer. The null check covers a
    // SetUp that ended before the office was created.
    CentreTest::TearDown();
    if (office) office->Stop();
  }

  // Opens the centre and goes to its sending step.
  void OpenSendStep() {
    ClickEntry(QStringLiteral("M9300-09-01-00-00"));
    // A fatal assertion leaves only this helper; the calling test carries on with its next line.
    ASSERT_TRUE(Centre());
    TFormDriver::Click(Part<TControl>(QStringLiteral("btnSBBBS")));
    TFormDriver::ProcessMessages();
  }
  // The captions of the operation buttons, left to right.
  QStringList Buttons() {
    QStringList captions;
    auto* panel = Part<TWinControl>(QStringLiteral("pnlOperaterRight"));
    // The order is that of the control index, and a missing panel gives an empty list. The
    // position check in SendFollowAndVoidTheMonthByClicks ties index to place.
    for (int i = 0; panel && i < panel->ControlCount(); ++i) captions << panel->Controls(i)->Caption();
    return captions;
  }
  // Looked up anew for each use, since an operation can replace the set of buttons. Null when no
  // caption matches.
  TControl* Button(const QString& caption) {
    auto* panel = Part<TWinControl>(QStringLiteral("pnlOperaterRight"));
    for (int i = 0; panel && i < panel->ControlCount(); ++i)
      if (panel->Controls(i)->Caption() == caption) return panel->Controls(i);
    return nullptr;
  }
  void Press(const QString& caption) {
    TControl* button = Button(caption);
    ASSERT_TRUE(button) << caption.toStdString();
    TFormDriver::Click(button);
    TFormDriver::ProcessMessages();
  }
  QString Memo() { return Part<TMemo>(QStringLiteral("mmoInfo"))->Lines()->Text().trimmed(); }
  QString Caption(const char* name) { return Part<TControl>(QString::fromLatin1(name))->Caption(); }

  std::unique_ptr<TTaxOfficeServer> office;
};

}  // namespace

TEST_F(SendTest, AMonthNotYetEndedCannotBeSent) {
  // The running month has not ended on whatever day the test runs; a fixed month would sooner or
  // later become sendable. It is set before the centre opens, so the centre starts on it.
  const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(month, 0, nullptr));
  ClickEntry(QStringLiteral("M9300-09-01-00-00"));
  Shown();
  TFormDriver::Click(Part<TControl>(QStringLiteral("btnSBBBS")));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||当前所选税款所属月份为[%1年%2月]，今天还未到法定申报期，"
                                                "您无法提交申报表，请于法定申报期内办理申报。")
                                     .arg(month.left(4), month.mid(4))});
  EXPECT_FALSE(Part<TControl>(QStringLiteral("pnlSent"))->Visible()) << "the centre stays on its step";
}

TEST_F(SendTest, SendFollowAndVoidTheMonthByClicks) {
  OpenSendStep();
  EXPECT_TRUE(Part<TControl>(QStringLiteral("pnlSent"))->Visible());
  EXPECT_EQ(Caption("lbl_NY"), QStringLiteral("2024年01月"));
  EXPECT_EQ(Caption("lblRS"), QStringLiteral("2"));
  EXPECT_EQ(Caption("lblSRZE"), QStringLiteral("30800.00"));
  EXPECT_EQ(Caption("lblSBLX"), QStringLiteral("正常申报"));
  EXPECT_EQ(Buttons(), QStringList{QStringLiteral("发送申报")});
  // The memo holds the check results, so a failure here prints why the button is disabled.
  ASSERT_TRUE(Button(QStringLiteral("发送申报"))->Enabled()) << "[" << Memo().toStdString() << "]";

  Shown();
  Press(QStringLiteral("发送申报"));
  EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||已成功发送申报，请稍候获取反馈结果。")));
  // Held for the rest of the test: the void flag is read through this same reference before and
  // after voiding.
  const IntfPtr<IKel_DeclareInfo> info = Kel_FJM_CategoryManager()->GetDeclareManager()->GetDeclareInfo();
  EXPECT_TRUE(office->Office().Declaration(info->GetWYSBH())) << "the office holds the declaration";
  EXPECT_EQ(Buttons(), QStringList{QStringLiteral("获取反馈")}) << "the record's operations after sending";

  // Sending only hands the declaration over. The status, the void button and the declared state
  // appear once the feedback is fetched.
  Press(QStringLiteral("获取反馈"));
  EXPECT_EQ(Caption("lblStatus"), QStringLiteral("申报成功,未扣款"));
  EXPECT_TRUE(Buttons().contains(QStringLiteral("作废申报"))) << Buttons().join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(Kel_FJM_CategoryManager()->GetDeclareManager()->IsDeclared()) << "the month's lists only show";
  // The buttons stand at the panel's right, 88 wide and 12 apart.
  auto* panel = Part<TWinControl>(QStringLiteral("pnlOperaterRight"));
  const int count = panel->ControlCount();
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(panel->Controls(i)->Width(), 88);
    // Each button takes 88 + 12 = 100. With two buttons the left edges are 369 and 469, and the
    // last one ends at 557, 12 short of 569.
    EXPECT_EQ(panel->Controls(i)->Left(), 569 - (count - i) * 100) << i;
  }
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-centre-step3.png"));

  Shown();
  // No answer was set for this press, so the question counts as declined and the flag must stay as
  // it was.
  Press(QStringLiteral("作废申报"));
  EXPECT_EQ(Shown().filter(QStringLiteral("Confirm")),
            QStringList{QStringLiteral("Confirm||确定要作废[2024年01月]的申报表吗？")});
  EXPECT_EQ(info->GetZFBZ(), ZFBZ_NotVoided) << "no sends nothing";
  Answer(QStringLiteral("1"));
  Press(QStringLiteral("作废申报"));
  EXPECT_NE(info->GetZFBZ(), ZFBZ_NotVoided) << "the void was sent";
  // The void also needs its feedback: only then does the month open for sending again.
  Press(QStringLiteral("获取反馈"));
  EXPECT_TRUE(Buttons().contains(QStringLiteral("发送申报"))) << Buttons().join(QLatin1Char(',')).toStdString();
  EXPECT_FALSE(Kel_FJM_CategoryManager()->GetDeclareManager()->IsDeclared()) << "the lists are editable again";
}

TEST_F(SendTest, AFailedSendLeavesTheRecordAndPostsNothing) {
  OpenSendStep();
  // Set after the step is open, so the failure meets the press below.
  office->Office().InjectFailure(QStringLiteral("6012"), 9002, QStringLiteral("税务机关响应超时"));
  Press(QStringLiteral("发送申报"));
  // Either the wording or the error number will do, which keeps the test free of the exact
  // message.
  EXPECT_TRUE(Memo().contains(QStringLiteral("超时")) || Memo().contains(QStringLiteral("9002")))
      << Memo().toStdString();
  EXPECT_EQ(Buttons(), QStringList{QStringLiteral("发送申报")}) << "the record is unchanged";
}

// Each refusal stops the sending before the tax office hears of it.
TEST_F(SendTest, RefusalsSendNothing) {
  // The dialogs below name this person. Without her the same month is sent with no refusal, as the
  // voiding test shows.
  AddPerson(QStringLiteral("P3"), QStringLiteral("王芳"), QStringLiteral("0"));
  OpenSendStep();
  // One answer for each of the dialog's three buttons. All run on one open step, so each round
  // also proves that the previous one left sending available.
  for (const char* answer : {"1", "2", "3"}) {
    SCOPED_TRACE(answer);
    Answer(QString::fromLatin1(answer));
    Shown();
    Press(QStringLiteral("发送申报"));
    const QStringList shown = Shown().filter(QStringLiteral("MessageDialog"));
    // Fatal, because the next lines index the first entry.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("姓名【王芳】"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("|保存提示;暂不报送;关闭")));
    EXPECT_EQ(Buttons(), QStringList{QStringLiteral("发送申报")});
  }
  const IntfPtr<IKel_DeclareInfo> info = Kel_FJM_CategoryManager()->GetDeclareManager()->GetDeclareInfo();
  EXPECT_FALSE(office->Office().Declaration(info->GetWYSBH()));
}

// A person in abnormal state in a kind: the kind is not declarable, its
// person is listed under the check results and sending is disabled.
TEST_F(SendTest, AbnormalPersonsBlockTheirKind) {
  Exec(QStringLiteral("UPDATE NSRJCXXZB SET SFWJR = 0 WHERE NSRID = 'P2'"));
  // The update goes straight to the table, past the manager, so the reset must come before the
  // step opens and checks the persons.
  TaxNsrManager()->Reset();
  OpenSendStep();
  // Carriage returns are dropped so that whole lines compare equal whichever line break the memo
  // uses.
  const QStringList lines = Memo().remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
  EXPECT_EQ(lines.value(0), QStringLiteral("【非居民代扣代缴申报表】校验结果："));
  EXPECT_TRUE(lines.contains(QStringLiteral("所得项目【偶然所得】存在以下非正常人员记录，请修改。")))
      << Memo().toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("姓名【李娜】证照类型【外国护照】证照号码【EP2】。")));
  EXPECT_FALSE(Button(QStringLiteral("发送申报"))->Enabled());
  // The kind's row of the entry grid reads "否"; a category of several kinds "--".
  TVirtualStringTree* entries = nullptr;
  auto* entryPanel = Part<TWinControl>(QStringLiteral("pnlEntry"));
  // A std::function because the search calls itself. It goes depth first, passes over hidden trees
  // and stops at the first visible one; a child that is no window control casts to null, which
  // ends that branch.
  std::function<void(TWinControl*)> find = [&](TWinControl* parent) {
    for (int i = 0; parent && i < parent->ControlCount() && !entries; ++i) {
      if (auto* tree = dynamic_cast<TVirtualStringTree*>(parent->Controls(i)); tree && tree->Visible()) entries = tree;
      find(dynamic_cast<TWinControl*>(parent->Controls(i)));
    }
  };
  find(entryPanel);
  ASSERT_TRUE(entries);
  const QStringList rows = Rows(entries);
  EXPECT_TRUE(rows.contains(QStringLiteral("工资薪金所得||||||--"))) << rows.join(QLatin1Char('\n')).toStdString();
  // The two leading spaces belong to the text: they set a kind below its category.
  EXPECT_TRUE(rows.contains(QStringLiteral("  偶然所得|1|800.00|0.00|0.00|160.00|否")));
  EXPECT_TRUE(rows.contains(QStringLiteral("减免事项附表|0|--|--|--|--|是")));
}

// A month without persons is refused before any check runs.
TEST_F(SendTest, AnEmptyMonthIsNotSent) {
  Exec(QStringLiteral("DELETE FROM Kel_FJM_LDSDB"));
  Exec(QStringLiteral("DELETE FROM Kel_FJM_FLDSDB"));
  // The deletes bypass the stored sums, so these are renewed before the step reads them.
  UpdateSums();
  OpenSendStep();
  EXPECT_EQ(Caption("lblRS"), QStringLiteral("0"));
  Shown();
  Press(QStringLiteral("发送申报"));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||还未填写报表，请填写后再申报。")});
  const IntfPtr<IKel_DeclareInfo> info = Kel_FJM_CategoryManager()->GetDeclareManager()->GetDeclareInfo();
  EXPECT_FALSE(office->Office().Declaration(info->GetWYSBH()));
}

// The certificate manager's refusal stops the sending with its message.
TEST_F(SendTest, AnUnverifiedLoginSendsNothing) {
  OpenSendStep();
  // Emptied only after the step has opened, so the refusal has to come from a check made at the
  // press itself.
  GetCurrentKjywr()->SetNSRSBH(QString());
  Shown();
  Press(QStringLiteral("发送申报"));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||没有当前扣缴义务人，请先选择扣缴单位。")});
  EXPECT_EQ(Buttons(), QStringList{QStringLiteral("发送申报")});
  const IntfPtr<IKel_DeclareInfo> info = Kel_FJM_CategoryManager()->GetDeclareManager()->GetDeclareInfo();
  EXPECT_FALSE(office->Office().Declaration(info->GetWYSBH()));
}

// The manager's own refusal (a person never reported) is shown, and nothing
// is sent.
TEST_F(SendTest, TheManagersRefusalSendsNothing) {
  // An empty ZZRDJXH marks the person as never reported. Unlike the abnormal state, this leaves
  // the button usable, and the refusal comes on the press.
  Exec(QStringLiteral("UPDATE NSRJCXXZB SET ZZRDJXH = '' WHERE NSRID = 'P2'"));
  TaxNsrManager()->Reset();
  OpenSendStep();
  Shown();
  Press(QStringLiteral("发送申报"));
  EXPECT_EQ(Shown(),
            QStringList{QStringLiteral("ShowInfo||存在人员信息采集后，从未报送成功过的人员，请从【人员信息采集】"
                                       "菜单进行【报送】和【获取反馈】。")});
  EXPECT_EQ(Buttons(), QStringList{QStringLiteral("发送申报")});
  const IntfPtr<IKel_DeclareInfo> info = Kel_FJM_CategoryManager()->GetDeclareManager()->GetDeclareInfo();
  EXPECT_FALSE(office->Office().Declaration(info->GetWYSBH()));
}
