// The resident declaration from end to end: the resident services loaded by
// the host from the service configuration, the host's request channel, and
// the tax office on a loopback port. Each step names the record's row of the
// state table, the buttons that row shows and the status text.

#include "ResidentTestSupport.h"

#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/YKYJDeclareStates.h"
#include "Common/Framework/YKYJJMXXManagerIntf.h"
#include "Host/Services/NetProtocol.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <QFile>

#include <functional>
#include <memory>

namespace {

// The SQL in these tests spells the same month out as '202403', so changing this constant alone
// would make the loads and the queries look at different months.
const QString kMonth = QStringLiteral("202403");
// Resident identity numbers with their right check characters.
const QString kIdA = QStringLiteral("110105199003071239");
// The seventeen weighted digits sum to 237, and 237 mod 11 is 6, which maps to the check character
// 6. For kIdA the sum is 190, the remainder 3 and the character 9.
const QString kIdB = QStringLiteral("310101198506123456");

// Runs a step when the send has marked the record and before the package goes out.
class TWatchingProgress : public TDefaultProgressView {
 public:
  explicit TWatchingProgress(std::function<void()> step) : FStep(std::move(step)) {}
  void ProcessMessages() override {
    // The step is taken out of FStep before it is called, so it runs once, on the first call, even
    // if the step itself leads back into ProcessMessages.
    if (FStep) std::exchange(FStep, nullptr)();
  }

 private:
  // Empty once the step has been taken; later calls of ProcessMessages then do nothing.
  std::function<void()> FStep;
};

// Gives each test a running tax office and one declare manager. Tests change the month through
// Run, which acts on a freshly read record, and then compare State and Errors. Because records are
// reread each time, tests may also alter the tables by SQL between two steps.
class ResidentDeclareEndToEnd : public ResidentTest {
 protected:
  // The base set-up comes first, since the office's directory lies under root and the
  // configuration is written through the host's application object.
  void SetUp() override {
    ResidentTest::SetUp();
    // The agent's code names it in the office's services.
    const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
    // The rows that the tests insert by SQL carry the same 12 as KJYWRID; with another value here
    // they would belong to a different company.
    company->SetKJYWRID(12);
    company->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
    company->SetKJYWRBM(QStringLiteral("91310000MA1FL00001"));
    GlobalVars()->SetCurrentKjywr(company.get());
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    // Port 0 lets the system pick a free port, and Start returns the one it got. The configuration
    // can therefore be written only after the office has started.
    const int port = office->Start(0);
    const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
  }

  // The manager is let go before the office stops and before the base class tears down what it was
  // built on; left to the fixture's destructor, it would outlive both. The office is null if SetUp
  // ended before creating it.
  void TearDown() override {
    manager = nullptr;
    if (office) office->Stop();
    ResidentTest::TearDown();
  }

  // The nsrId fills both NSRID and GH, as %1 stands twice in the statement. Later statements and
  // items refer to the person by it.
  void AddResident(const QString& nsrId, const QString& name, const QString& id) {
    Execute(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT) "
                           "VALUES (12, '%1', '%1', '%2', '201', '%3', 10, '2020-01-01', 0)")
                .arg(nsrId, name, id));
    // The row was written by SQL, past the manager, so the manager has to start over before it is
    // asked for this person.
    TaxNsrManager()->Reset();
  }

  // Saves a wage item of the person in the current month and computes the month.
  void SaveWage(const QString& nsrId, const QString& sre) {
    // A failed ASSERT in a helper ends only the helper: the month is then not computed, but the
    // calling test runs on with a failure recorded.
    const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
    ASSERT_EQ(wages->SaveTaxItem(NewItem(*wages, nsrId, sre).get(), QStringLiteral("SAVETYPE=INSERT;")), 0)
        << wages->GetErrorInfo()->GetText().toStdString();
    Compute();
  }
  // Computes the current month as a whole, so after the second SaveWage of a test the result
  // covers both persons. A test that wants an uncomputed month saves its item directly instead.
  void Compute() {
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    ASSERT_EQ(calc->CalcTax(nullptr), 0) << calc->GetErrorInfo()->GetText().toStdString();
  }

  IntfPtr<IKel_DeclareManager> Manager() {
    // Fetched on first use and then kept, so that Errors() reads the list of the same manager that
    // Run has just called.
    if (!manager) manager = Categories()->GetDeclareManager();
    return manager;
  }
  // The month's record read afresh, as the view reads it after every action.
  IntfPtr<IKel_DeclareInfo> Record() {
    Manager()->ReSet();
    return Manager()->GetDeclareInfo();
  }

  // The record's row, its two buttons and its status text: "3 -/发送申报 未申报".
  static std::string State(IKel_DeclareInfo& info) {
    // The row is derived from the record's contents on each call, not stored, which is why an
    // UPDATE of one flag is enough to move a record to another row.
    const TYKYJDeclareState& state = YKYJDeclareStateOf(info);
    const auto caption = [](TDeclareAction action) {
      const QString text = YKYJDeclareActionCaption(action);
      return text.isEmpty() ? QStringLiteral("-") : text;
    };
    // The first arg fills %1 alone and the second call fills the other three in one pass. Row 3
    // with no first button gives "3 %2/%3 %4" and then "3 -/发送申报 未申报".
    return QStringLiteral("%1 %2/%3 %4")
        .arg(state.Row)
        .arg(caption(state.One), caption(state.Two), info.GetSBZTText())
        .toStdString();
  }

  // The error list's texts, with the contents of the report files it names.
  QString Errors() {
    // Tests often call State(*Record()) before this, so they count on the error list surviving the
    // manager's ReSet.
    const IntfPtr<IErrorInfo> errors = Manager()->GetErrorInfo();
    QStringList texts;
    for (int i = 0; i < errors->GetCount(); ++i) {
      QString text = errors->GetErrorText(i);
      if (errors->GetErrorCode(i) == kReportFileErrorCode) {
        QFile file(text);
        // If the report file cannot be opened, its path stays in the text, so a failing test still
        // shows which file was meant.
        if (file.open(QIODevice::ReadOnly)) text = QString::fromUtf8(file.readAll());
      }
      texts << text;
    }
    return texts.join(QLatin1Char('\n'));
  }

  // Takes the action as a member pointer, so every step goes the same way: reread the record, then
  // act on it. Run(&IKel_DeclareManager::Declare) calls Declare(record, nullptr). The tests expect
  // 0 for success and -1 for a refusal or failure.
  int32_t Run(int32_t (IKel_DeclareManager::*action)(IKel_DeclareInfo*, IProgressView*),
              IProgressView* progress = nullptr) {
    return (Manager().get()->*action)(Record().get(), progress);
  }

  std::unique_ptr<TTaxOfficeServer> office;
  // Null until Manager() is first called.
  IntfPtr<IKel_DeclareManager> manager;
};

// Takes one record through rows 3, 8, 7, 4, 6, 5, 3, 6, 1 and 6 in that order. Each step starts
// from the state the one before it left, so steps cannot be moved or dropped singly.
TEST_F(ResidentDeclareEndToEnd, AMonthIsDeclaredFollowedVoidedDeclaredAgainCorrectedAndRevoked) {
  AddResident(QStringLiteral("A"), QStringLiteral("张三"), kIdA);
  AddResident(QStringLiteral("B"), QStringLiteral("李四"), kIdB);
  SaveWage(QStringLiteral("A"), QStringLiteral("20000"));
  SaveWage(QStringLiteral("B"), QStringLiteral("9000"));
  EXPECT_EQ(State(*Record()), "3 -/发送申报 未申报");
  // Kept for two checks: acceptance leaves the number as it is, while voiding must replace it.
  const QString first = Record()->GetWYSBH();

  // While the package goes out, a fresh read of the month sees it being sent.
  std::string during;
  // The step runs inside Declare, on the manager that is busy sending. Record() would call ReSet
  // on it in the middle of that, so the step uses LoadData with a record of its own.
  const IntfPtr<IProgressView> watch(new TWatchingProgress([&] {
    IntfPtr<IKel_DeclareInfo> read;
    Manager()->LoadData(kMonth, read);
    if (read) during = State(*read);
  }));
  ASSERT_EQ(Run(&IKel_DeclareManager::Declare, watch.get()), 0) << Errors().toStdString();
  // The text stays empty if the progress view is never called or the load yields no record, so
  // this check also proves that the step ran.
  EXPECT_EQ(during, "8 -/- 申报发送中");
  // A successful send leaves messages too. An empty list is therefore no sign of success; the
  // return value is.
  EXPECT_FALSE(Errors().isEmpty());
  EXPECT_EQ(State(*Record()), "7 -/获取反馈 已申报未反馈");

  // The office holds the fresh declaration in processing for a while.
  office->Office().SetResidentProcessingSeconds(60);
  // FeedBack returns 0 although there is no result yet: asking worked, and the answer "in
  // processing" shows only in the record's row.
  ASSERT_EQ(Run(&IKel_DeclareManager::FeedBack), 0) << Errors().toStdString();
  EXPECT_EQ(State(*Record()), "4 -/获取反馈 申报处理中");
  office->Office().SetResidentProcessingSeconds(0);
  ASSERT_EQ(Run(&IKel_DeclareManager::FeedBack), 0) << Errors().toStdString();
  EXPECT_EQ(State(*Record()), "6 作废申报/更正申报 申报成功,未扣款");
  EXPECT_TRUE(Errors().startsWith(QStringLiteral("申报成功"))) << Errors().toStdString();
  EXPECT_EQ(Record()->GetWYSBH(), first);

  // Voided: the month starts again under a new number.
  ASSERT_EQ(Run(&IKel_DeclareManager::InvalidDeclare), 0) << Errors().toStdString();
  // Sending the void request does not finish it. The month stays in row 5 until the next FeedBack
  // brings the office's answer.
  EXPECT_EQ(State(*Record()), "5 -/获取反馈 作废处理中");
  ASSERT_EQ(Run(&IKel_DeclareManager::FeedBack), 0) << Errors().toStdString();
  EXPECT_EQ(State(*Record()), "3 -/发送申报 未申报");
  EXPECT_NE(Record()->GetWYSBH(), first);
  EXPECT_EQ(Record()->GetSBCS(), 2);
  EXPECT_EQ(Record()->GetSBRS(), 2);

  // Declared again and accepted, then a correction started and revoked.
  ASSERT_EQ(Run(&IKel_DeclareManager::Declare), 0) << Errors().toStdString();
  ASSERT_EQ(Run(&IKel_DeclareManager::FeedBack), 0) << Errors().toStdString();
  ASSERT_EQ(State(*Record()), "6 作废申报/更正申报 申报成功,未扣款") << Errors().toStdString();
  const QString accepted = Record()->GetWYSBH();
  // Joins identity, income and tax of all wage rows into one text, to be compared whole after the
  // revoke. The comparison also needs the rows to come back in the same order.
  const QString rows =
      Scalar(QStringLiteral("SELECT GROUP_CONCAT(NSRID || ':' || SRE || ':' || YBTSE) FROM "
                            "Kel_YKYJ_GZXJB WHERE SDYF = '202403'"));
  ASSERT_EQ(Run(&IKel_DeclareManager::StartAmend), 0) << Errors().toStdString();
  EXPECT_EQ(State(*Record()), "1 发送申报/撤销更正 未申报");
  EXPECT_EQ(Record()->GetSBLX(), SBLX_Correction);
  // Spoils the month as edits during a correction might: every income becomes 1 and the computed
  // rows go. RevokeAmend then has to bring back both tables, not just reset the record's flags.
  Execute(QStringLiteral("UPDATE Kel_YKYJ_GZXJB SET SRE = 1 WHERE SDYF = '202403'"));
  Execute(QStringLiteral("DELETE FROM Kel_YKYJ_GZXJJSB WHERE SDYF = '202403'"));
  ASSERT_EQ(Run(&IKel_DeclareManager::RevokeAmend), 0) << Errors().toStdString();
  EXPECT_EQ(State(*Record()), "6 作废申报/更正申报 申报成功,未扣款");
  EXPECT_EQ(Record()->GetWYSBH(), accepted);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(NSRID || ':' || SRE || ':' || YBTSE) FROM Kel_YKYJ_GZXJB "
                                  "WHERE SDYF = '202403'")),
            rows);
  // One computed row each for A and B, both deleted above.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJJSB WHERE SDYF = '202403'")), QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJBBG")), QStringLiteral("0"));

  // The query file is the main report the office received.
  QString path;
  ASSERT_TRUE(Manager()->GenerateQueryFile(Record().get(), path, 0)) << Errors().toStdString();
  QFile query(path);
  ASSERT_TRUE(query.open(QIODevice::ReadOnly));
  // Compared byte for byte, so any reformatting of the saved report would fail here.
  EXPECT_EQ(query.readAll(), office->Office().ResidentReport(accepted));
  EXPECT_TRUE(path.endsWith(accepted + QStringLiteral(".xml")));
}

TEST_F(ResidentDeclareEndToEnd, ARowWithAWrongCheckCharacterIsRefusedWithItsMessage) {
  AddResident(QStringLiteral("A"), QStringLiteral("张三"), kIdA);
  // The first seventeen digits are those of kIdA, for which the check character is 9; only the
  // final 0 is wrong.
  AddResident(QStringLiteral("C"), QStringLiteral("王五"), QStringLiteral("110105199003071230"));
  SaveWage(QStringLiteral("A"), QStringLiteral("20000"));
  SaveWage(QStringLiteral("C"), QStringLiteral("8000"));
  const QString sent = Record()->GetWYSBH();
  ASSERT_EQ(Run(&IKel_DeclareManager::Declare), 0) << Errors().toStdString();
  // Both calls return 0, since the package went out and an answer came back. The refusal is found
  // in the record, and it covers the whole declaration, although A's row is in order.
  ASSERT_EQ(Run(&IKel_DeclareManager::FeedBack), 0) << Errors().toStdString();
  EXPECT_EQ(State(*Record()), "2 -/发送申报 申报失败");
  EXPECT_TRUE(Errors().contains(QStringLiteral("110105199003071230"))) << Errors().toStdString();
  EXPECT_NE(Record()->GetWYSBH(), sent) << "the next send goes under a new number";
}

TEST_F(ResidentDeclareEndToEnd, FailuresOfTheChannelAndTheOfficeLeaveTheRecordAsItWas) {
  AddResident(QStringLiteral("A"), QStringLiteral("张三"), kIdA);
  SaveWage(QStringLiteral("A"), QStringLiteral("20000"));
  // Checks the record as the view reads it and the table itself. A row left at SBBZ = 2 could read
  // as sent, and the month would then offer 获取反馈 instead of 发送申报.
  const auto unchanged = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(State(*Record()), "3 -/发送申报 未申报");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SBZB WHERE SBBZ = 2")), QStringLiteral("0"));
  };
  // Here the office is reachable and answers with a failure, whose text has to reach the user's
  // error list.
  office->Office().InjectFailure(QStringLiteral("6013"), nrTimeout, QStringLiteral("请求超时。"));
  EXPECT_EQ(Run(&IKel_DeclareManager::Declare), -1);
  EXPECT_TRUE(Errors().contains(QStringLiteral("请求超时。"))) << Errors().toStdString();
  unchanged("a 9002");
  // Now nothing listens on the port, so the failure arises in the channel. Its wording is not
  // fixed here; there only has to be some message.
  office->Stop();
  EXPECT_EQ(Run(&IKel_DeclareManager::Declare), -1);
  EXPECT_FALSE(Errors().isEmpty());
  unchanged("a stopped office");
}

TEST_F(ResidentDeclareEndToEnd, APaidDeclarationIsNotVoidedAndAMonthIsDeclaredOnce) {
  AddResident(QStringLiteral("A"), QStringLiteral("张三"), kIdA);
  SaveWage(QStringLiteral("A"), QStringLiteral("20000"));
  ASSERT_EQ(Run(&IKel_DeclareManager::Declare), 0) << Errors().toStdString();
  ASSERT_EQ(Run(&IKel_DeclareManager::FeedBack), 0) << Errors().toStdString();
  ASSERT_EQ(State(*Record()), "6 作废申报/更正申报 申报成功,未扣款");

  // Marks the accepted declaration as paid directly in the table. The refusal must then come
  // before anything is sent, which the empty ZFPCH below confirms.
  Execute(QStringLiteral("UPDATE Kel_YKYJ_SBZB SET KKFKBZ = 1"));
  EXPECT_EQ(Run(&IKel_DeclareManager::InvalidDeclare), -1);
  EXPECT_EQ(Errors(), QStringLiteral("该申报已缴款或无需缴款，不能作废，请进行更正申报。"));
  EXPECT_EQ(Record()->GetZFBZ(), ZFBZ_NotVoided);
  EXPECT_TRUE(Record()->GetZFPCH().isEmpty()) << "nothing was sent";

  // A second first declaration of the accepted month, as a reinstalled client would send it.
  Execute(
      QStringLiteral("UPDATE Kel_YKYJ_SBZB SET SBBZ = 0, SBFKBZ = 0, KKFKBZ = 0, WYSBH = "
                     "'SB0701_91310000MA1FL00001_20240401000000000_0_09'"));
  // The update has set the local flags back to 0 and given the record another number, so nothing
  // on this side holds the send back. Only the office still knows the month as declared, and its
  // refusal arrives with FeedBack.
  ASSERT_EQ(Run(&IKel_DeclareManager::Declare), 0) << Errors().toStdString();
  ASSERT_EQ(Run(&IKel_DeclareManager::FeedBack), 0) << Errors().toStdString();
  EXPECT_EQ(State(*Record()), "2 -/发送申报 申报失败");
  EXPECT_TRUE(Errors().contains(QStringLiteral("该税款所属期已申报，请不要重复申报。"))) << Errors().toStdString();
}

TEST_F(ResidentDeclareEndToEnd, ASendThatNoLongerRunsReadsAsSentAndAsksTheOffice) {
  AddResident(QStringLiteral("A"), QStringLiteral("张三"), kIdA);
  SaveWage(QStringLiteral("A"), QStringLiteral("20000"));
  ASSERT_EQ(Run(&IKel_DeclareManager::Declare), 0) << Errors().toStdString();
  // The send's process died after the office got the package: the record
  // still says it is being sent, and no running process marks it.
  Execute(QStringLiteral("UPDATE Kel_YKYJ_SBZB SET SBFKBZ = 1"));
  // The first test sees row 8 while its send is running. Here no send runs, so the record moves to
  // row 7, where the user can ask the office; row 8 has no button and would leave the month stuck.
  EXPECT_EQ(State(*Record()), "7 -/获取反馈 已申报未反馈");
  ASSERT_EQ(Run(&IKel_DeclareManager::FeedBack), 0) << Errors().toStdString();
  EXPECT_EQ(State(*Record()), "6 作废申报/更正申报 申报成功,未扣款");
}

TEST_F(ResidentDeclareEndToEnd, ASendThatDiedBeforeThePackageArrivedMaySendAgain) {
  AddResident(QStringLiteral("A"), QStringLiteral("张三"), kIdA);
  SaveWage(QStringLiteral("A"), QStringLiteral("20000"));
  // Saves the record first, because the UPDATE below needs an existing row; in the other tests
  // Declare has already stored it.
  ASSERT_EQ(Manager()->SaveDeclareInfo(Record().get()), 0);
  Execute(QStringLiteral("UPDATE Kel_YKYJ_SBZB SET SBBZ = 2, SBFKBZ = 1"));
  // From this side the case looks just like a package that did arrive. Only the office's answer
  // tells them apart: row 6 in the test above, row 3 here.
  EXPECT_EQ(State(*Record()), "7 -/获取反馈 已申报未反馈");
  ASSERT_EQ(Run(&IKel_DeclareManager::FeedBack), 0) << Errors().toStdString();
  EXPECT_EQ(State(*Record()), "3 -/发送申报 未申报");
  ASSERT_EQ(Run(&IKel_DeclareManager::Declare), 0) << Errors().toStdString();
  ASSERT_EQ(Run(&IKel_DeclareManager::FeedBack), 0) << Errors().toStdString();
  EXPECT_EQ(State(*Record()), "6 作废申报/更正申报 申报成功,未扣款");
}

TEST_F(ResidentDeclareEndToEnd, CanDeclareNamesTheKindsThatFailTheirChecks) {
  AddResident(QStringLiteral("A"), QStringLiteral("张三"), kIdA);
  AddPerson(QStringLiteral("X"), QStringLiteral("赵六"), kOther);
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  // Saved without Compute, unlike in SaveWage, so the wage has no computed tax and fails the
  // check.
  ASSERT_EQ(wages->SaveTaxItem(NewItem(*wages, QStringLiteral("A"), QStringLiteral("20000")).get(),
                               QStringLiteral("SAVETYPE=INSERT;")),
            0);
  EXPECT_FALSE(Manager()->CanDeclare());
  // The error text is a JSON object with one entry per kind that has problems. A kind that passes
  // has no entry at all, hence the checks for nullptr.
  TJsonValue problems = TJsonValue::Parse(Manager()->GetErrorInfo()->GetText());
  EXPECT_TRUE(problems.TextAt(QStringLiteral("wage")).contains(QStringLiteral("张三")))
      << problems.ToJson().toStdString();
  EXPECT_EQ(problems.Find(QStringLiteral("qnj")), nullptr);
  // Declare runs the same checks itself.
  EXPECT_EQ(Run(&IKel_DeclareManager::Declare), -1);
  EXPECT_TRUE(Errors().contains(QStringLiteral("[税款计算]"))) << Errors().toStdString();

  Compute();
  EXPECT_TRUE(Manager()->CanDeclare()) << Manager()->GetErrorInfo()->GetText().toStdString();
  // A bonus of a person the kind refuses (not employed here) is an item with an error.
  Execute(
      QStringLiteral("INSERT INTO Kel_YKYJ_QNJMXB (KJYWRID, NSRID, SDYF, SDXM, SRE) VALUES (12, 'X', '202403', "
                     "'0103', 50000)"));
  // The bonus was inserted past the manager that would refuse it, so CanDeclare has to find it in
  // the table. The wage entry is gone by now, as the month has been computed.
  EXPECT_FALSE(Manager()->CanDeclare());
  problems = TJsonValue::Parse(Manager()->GetErrorInfo()->GetText());
  EXPECT_TRUE(problems.TextAt(QStringLiteral("qnj")).contains(QStringLiteral("非本月雇员")))
      << problems.ToJson().toStdString();
  EXPECT_EQ(problems.Find(QStringLiteral("wage")), nullptr);
}

// A relief the schedule does not account for keeps the month at home; once
// filled, the package carries the schedule and the office accepts it.
TEST_F(ResidentDeclareEndToEnd, TheSchedulesAreCheckedBeforeTheMonthGoesOut) {
  AddResident(QStringLiteral("A"), QStringLiteral("张三"), kIdA);
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*wages, QStringLiteral("A"), QStringLiteral("20000"));
  // Claims a relief of 100 on the wage without any schedule that explains it.
  item->SetValue(QStringLiteral("JMSE"), QStringLiteral("100"));
  ASSERT_EQ(wages->SaveTaxItem(item.get(), QStringLiteral("SAVETYPE=INSERT;")), 0)
      << wages->GetErrorInfo()->GetText().toStdString();
  Compute();
  // The refusal must leave the record in the row it had, whichever that is, so the state is
  // remembered rather than spelled out.
  const std::string before = State(*Record());
  EXPECT_EQ(Run(&IKel_DeclareManager::Declare), -1);
  EXPECT_TRUE(Errors().contains(QStringLiteral("请先完善附表数据。"))) << Errors().toStdString();
  EXPECT_TRUE(Errors().contains(QStringLiteral("[张三]的正常工资薪金所得尚未填写减免事项附表。")))
      << Errors().toStdString();
  EXPECT_EQ(State(*Record()), before);

  const IntfPtr<IKel_YKYJ_JMXXManager> relief = Categories()->GetJMXXManager().As<IKel_YKYJ_JMXXManager>();
  ASSERT_EQ(relief->LoadSummarys(kMonth, 0), 0);
  const IntfPtr<IKel_YKYJ_JMSummary> summary = relief->NewJMSummary();
  // The loaded summary is copied into a new one, which then gets the missing matter and is saved.
  summary->Assign(relief->GetJMSESummarys()->GetSummary(0).get());
  const IntfPtr<IKel_YKYJ_JMItem> matter = relief->NewJMItem();
  matter->SetJMSX(QStringLiteral("JS05-01"));
  matter->SetJMXZ(QStringLiteral("JS05-01-1"));
  // Equals the 100 claimed as JMSE on the wage item, so the schedule accounts for the whole
  // relief.
  matter->SetJMJE(Currency(100));
  summary->GetItems()->AddJMItem(matter.get());
  ASSERT_EQ(relief->SaveJMSummary(summary.get(), nullptr), 0) << relief->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(Run(&IKel_DeclareManager::Declare), 0) << Errors().toStdString();
  EXPECT_EQ(Record()->GetSBBZ(), SBBZ_Declared);
}

TEST_F(ResidentDeclareEndToEnd, TheEarlierMonthsComeFromTheDeclarationsTheOfficeAccepted) {
  AddResident(QStringLiteral("A"), QStringLiteral("张三"), kIdA);
  AddResident(QStringLiteral("B"), QStringLiteral("李四"), kIdB);
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  // Switches the current month before saving: m = 1 gives "202401". The switch stays in force, so
  // the computing and declaring that follow work on that month as well.
  const auto save = [&](int m, const QString& nsrId, const QString& sre) {
    ASSERT_TRUE(
        GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("2024%1").arg(m, 2, 10, QLatin1Char('0')), 0, nullptr));
    const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*wages, nsrId, sre);
    if (nsrId == QLatin1String("A")) {
      item->SetValue(QStringLiteral("BQZXKC.JBYLAOBXF"), QStringLiteral("4500"));
      // This value is cumulative, 2000 for each month so far: 2000, 4000 and 6000 for January to
      // March. The 4500 above is the amount of the single month.
      item->SetValue(QStringLiteral("LJZXFJKC.ZNJYZC"), QString::number(2000 * m));
    }
    ASSERT_EQ(wages->SaveTaxItem(item.get(), QStringLiteral("SAVETYPE=INSERT;")), 0)
        << wages->GetErrorInfo()->GetText().toStdString();
  };
  // Each month is declared and accepted before the next begins, since the accepted declarations
  // are the only source left once the local tables are emptied.
  for (int m : {1, 2}) {
    save(m, QStringLiteral("A"), QStringLiteral("30000"));
    save(m, QStringLiteral("B"), QStringLiteral("8000"));
    calc->PrepareCalcData(nullptr);
    ASSERT_EQ(calc->CalcTax(nullptr), 0) << calc->GetErrorInfo()->GetText().toStdString();
    ASSERT_EQ(Run(&IKel_DeclareManager::Declare), 0) << Errors().toStdString();
    ASSERT_EQ(Run(&IKel_DeclareManager::FeedBack), 0) << Errors().toStdString();
    ASSERT_EQ(Record()->GetSBFKBZ(), SBFKBZ_Accepted) << Errors().toStdString();
  }
  // A fresh database: nothing of January and February is kept here, and B
  // is no longer in the register.
  for (const char* table : {"Kel_YKYJ_GZXJB", "Kel_YKYJ_GZXJJSB", "Kel_YKYJ_SBZB", "Kel_YKYJ_WYLJSJ"})
    Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
  Execute(QStringLiteral("DELETE FROM NSRJCXXZB WHERE NSRID = 'B'"));
  TaxNsrManager()->Reset();
  const IntfPtr<IYKYJPreviousTaxManager> previous = YKYJPreviousTaxManager();
  ASSERT_EQ(previous->SetFromTaxBureau(true), 0);
  save(3, QStringLiteral("A"), QStringLiteral("30000"));
  // Without the office's values the month is not computed.
  EXPECT_FALSE(previous->IsPreviousDataReady());
  // The missing values have to stop the calculation; computing March as if it were the first month
  // would give a wrong tax.
  EXPECT_EQ(calc->CalcTax(nullptr), -1);
  EXPECT_TRUE(calc->GetErrorInfo()->GetText().contains(QStringLiteral("尚未从税务局端获取上期累计数据")));

  // The office's persons are matched by document; the one the register lacks is named.
  IntfPtr<IItems> entries;
  ASSERT_EQ(previous->DownloadPreviousData(nullptr, entries, nullptr), 0)
      << previous->GetErrorInfo()->GetText().toStdString();
  // The office has declarations for A and B, but B is no longer in the register. The download
  // still returns 0, yields the entry for A and names 李四 in the error text.
  ASSERT_EQ(entries->GetCount(), 1);
  EXPECT_EQ(ItemAs<IBusinessObject>(*entries, 0)->GetValue(QStringLiteral("NSRID")), QStringLiteral("A"));
  EXPECT_TRUE(previous->GetErrorInfo()->GetText().contains(QStringLiteral("李四")))
      << previous->GetErrorInfo()->GetText().toStdString();
  EXPECT_TRUE(previous->IsPreviousDataReady());
  ASSERT_EQ(calc->CalcTax(nullptr), 0) << calc->GetErrorInfo()->GetText().toStdString();
  // Through March A has 90000 - 15000 - 13500 - 6000 = 55500 taxable, and 55500 × 10% - 2520 =
  // 3030. Through February it is 60000 - 10000 - 9000 - 4000 = 37000, giving 1180. March owes the
  // difference, 1850.
  EXPECT_EQ(
      Currency::Parse(Scalar(QStringLiteral("SELECT YBTSE FROM Kel_YKYJ_GZXJB WHERE SDYF = '202403'"))).ToFixed(2),
      QStringLiteral("1850.00"));
  // Two months and 2 × 30000 of income, the office's figures for A as stored for the calculation
  // of March.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT LJYS || ':' || LJSRE FROM Kel_YKYJ_WYLJSJ WHERE SDYF = '202403'")),
            QStringLiteral("2:60000.0"));

  // Back to the local source: the values are built anew before they are ready.
  ASSERT_EQ(previous->SetFromTaxBureau(false), 0);
  EXPECT_FALSE(previous->IsPreviousDataReady());
}

}  // namespace
