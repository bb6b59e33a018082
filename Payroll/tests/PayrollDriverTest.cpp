// The payroll program's stand-in: its start-up, the entry of a company and
// its exports.

#include "PayrollDriverFixture.h"

namespace {

using PayrollDriverTest = PayrollDriverFixture;

// The lines come in call order. Releasing before any start answers false; starting twice answers
// true both times, and so do the two releases at the end. After them the class is no longer
// registered.
TEST_F(PayrollDriverTest, TheExportsActOncePerLoad) {
  const TDriverRun run = Run({QStringLiteral("exports")});
  EXPECT_EQ(run.Answers, (QStringList{"UnServiceFactory false", "InitServiceFactory true", "InitServiceFactory true",
                                      "ClassRegistered true", "OneManager true", "UnServiceFactory true",
                                      "UnServiceFactory true", "ClassRegistered false"}))
      << run.Errors;
}

// The text fails to parse, so there is one answer, and the driver's error output reports that no
// service factory exists: the refusal came before the start-up.
TEST_F(PayrollDriverTest, ATextThatIsNoJsonIsRefusedBeforeAnythingStarts) {
  const TDriverRun run = Send({Request(QStringLiteral("abc"))}, keyFile);
  ASSERT_EQ(run.Answers.size(), 1) << run.Errors;
  const TJsonValue answer = run.Answer(0);
  EXPECT_EQ(Code(answer), QStringLiteral("10000001"));
  // Refusals given after the start-up differ here, as they carry a "data" object.
  EXPECT_FALSE(answer.Find(QStringLiteral("data"))) << "the start-up's answer has no data";
  EXPECT_TRUE(run.Errors.contains(QStringLiteral("service factory: none"))) << run.Errors;
}

TEST_F(PayrollDriverTest, AFailedEntryIsRetriedAndAnEnteredClientAnswersUnservedKinds) {
  // One process serves all four. The empty company number fails without spoiling the run, the
  // second request enters the company, the third names no kind and no month, and the fourth is a
  // pass-through without its fields.
  const TDriverRun run =
      Send({Request(QStringLiteral("{\"khdId\":1,\"nsrsbh\":\"\",\"sdyf\":\"2024-01\"}")), Entry(),
            Request(QStringLiteral("{\"nsrsbh\":\"%1\"}").arg(kNumber)), Request(QStringLiteral("{\"khdId\":20}"))},
           keyFile);
  ASSERT_EQ(run.Answers.size(), 4) << run.Errors;
  EXPECT_EQ(Code(run.Answer(0)), QStringLiteral("10000002"));
  // The second request entered the company; its own kind is served by no one yet.
  EXPECT_EQ(Code(run.Answer(1)), QStringLiteral("10000001")) << run.Answers[1];
  // Both answers have the form used after the start-up: the code, a "data" object and "success"
  // false.
  for (int i : {1, 2}) {
    const TJsonValue answer = run.Answer(i);
    SCOPED_TRACE(run.Answers[i].toStdString());
    EXPECT_EQ(Code(answer), QStringLiteral("10000001"));
    ASSERT_TRUE(answer.Find(QStringLiteral("data")));
    EXPECT_TRUE(answer.Find(QStringLiteral("data"))->IsObject());
    EXPECT_FALSE(answer.Find(QStringLiteral("success"))->ToBool());
  }
  // khdId 20 goes to the pass-through, which answers the parameter error without a url.
  EXPECT_EQ(Code(run.Answer(3)), QStringLiteral("10000001"));
  EXPECT_TRUE(run.Errors.contains(QStringLiteral("service factory: started"))) << run.Errors;
}

// Goes through no key, a wrong key, the current key, the same key once revoked, and a key file
// with loose permissions. The order matters, as revoking spoils the key for any later entry.
TEST_F(PayrollDriverTest, OnlyTheCompanysCurrentKeyEntersIt) {
  const QString wrong = WriteKey(QStringLiteral("wrong.txt"), QStringLiteral("AAAA-BBBB"));
  EXPECT_EQ(Code(Send({Entry()}).Answer(0)), QStringLiteral("10000206")) << "no key";
  EXPECT_EQ(Code(Send({Entry()}, wrong).Answer(0)), QStringLiteral("10000206")) << "a wrong key";
  const TDriverRun entered = Send({Entry()}, keyFile);
  EXPECT_EQ(Code(entered.Answer(0)), QStringLiteral("10000001")) << "entered; kind 99 is served by no one";
  // Read after the successful run; a non-empty LASTUSED shows that the driver wrote to the key's
  // row.
  EXPECT_FALSE(
      Scalar(QStringLiteral("SELECT LASTUSED FROM GatewayAccessKey WHERE KJYWRID = %1").arg(kCompanyId)).isEmpty())
      << "its use is recorded";
  const QString log = QString::fromUtf8(ReadFile(root.Path() + QStringLiteral("/logs/operation.log")));
  EXPECT_TRUE(log.contains(kNumber)) << log;
  EXPECT_FALSE(log.contains(key)) << "the key never reaches a log";
  // Passes when the log lacks the code 10000206, or when it holds both the code and the word 类型.
  // It fails when the code stands there without that word.
  EXPECT_FALSE(log.contains(QStringLiteral("10000206")) && !log.contains(QStringLiteral("类型")));
  ASSERT_TRUE(GatewayAccess()->RevokeKey(kCompanyId));
  // RevokeKey used this process's connection, which has to be closed again before the driver reads
  // the key's state.
  GetDBMechanism()->GetConnection()->SetConnected(false);
  EXPECT_EQ(Code(Send({Entry()}, keyFile).Answer(0)), QStringLiteral("10000206")) << "a revoked key";
  const QString open = root.Path() + QStringLiteral("/open.txt");
  WriteFile(open, key.toUtf8());
  // Differs from WriteKey by the read right for others. The key in it is already revoked, but a
  // revoked key still gets an answer with 10000206; the missing answer and the exit code other
  // than 0 show that the file itself was turned away.
  QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  const TDriverRun refused = Send({Entry()}, open);
  EXPECT_NE(refused.ExitCode, 0);
  EXPECT_TRUE(refused.Answers.isEmpty()) << "a key file others may read is refused";
}

TEST_F(PayrollDriverTest, ABrokenInstallationAnswersTheStartUpCode) {
  // Removes this test's link; the staged library keeps its own.
  QFile::remove(install + QStringLiteral("/Common/Hollin.so"));
  TJsonValue answer = Send({Entry()}, keyFile).Answer(0);
  EXPECT_EQ(Code(answer), QStringLiteral("10000101"));
  EXPECT_EQ(answer.TextAt(QStringLiteral("message")),
            QStringLiteral("加载服务组件失败，请检查代扣代缴系统是否正确安装。"));
}

TEST_F(PayrollDriverTest, AMissingServiceLibraryIsReportedAndAMendedConfigurationStarts) {
  const QByteArray config = ReadFile(install + QStringLiteral("/ServiceConfig.app"));
  // The replacement is done on a copy, because replace changes its object and the original bytes
  // are needed to mend the file afterwards.
  Replace(QStringLiteral("ServiceConfig.app"), QByteArray(config).replace("Quarrin.so", "Missing.so"));
  // The driver reads its requests one after the other: the configuration is
  // mended by the second request's turn through a request file that a
  // helper process cannot write, so both runs are separate processes here.
  TJsonValue answer = Send({Entry()}, keyFile).Answer(0);
  EXPECT_EQ(Code(answer), QStringLiteral("10000101"));
  // The message has to name the library that could not be loaded, where the test above gets a
  // general text under the same code.
  EXPECT_TRUE(answer.TextAt(QStringLiteral("message")).contains(QStringLiteral("Missing.so"))) << answer.ToJson();
  Replace(QStringLiteral("ServiceConfig.app"), config);
  EXPECT_EQ(Code(Send({Entry()}, keyFile).Answer(0)), QStringLiteral("10000001")) << "entered";
}

// The same unknown number is sent twice, so the change from 10000202 to 10000201 comes from the
// configuration alone.
TEST_F(PayrollDriverTest, CompaniesThatAreNotRegisteredOrNotValidAreRefused) {
  const QString unknown = Request(QStringLiteral("{\"khdId\":99,\"nsrsbh\":\"110108999999999\",\"sdyf\":\"2024-01\"}"));
  EXPECT_EQ(Code(Send({unknown}, keyFile).Answer(0)), QStringLiteral("10000202"));
  Replace(QStringLiteral("AppComs/Main/PelmoraStatic.cfg"), "[StaticInfo]\nareaCode=\nEXECDEVICETYPE=1\n");
  EXPECT_EQ(Code(Send({unknown}, keyFile).Answer(0)), QStringLiteral("10000201"));
  // EXECDEVICETYPE is taken out again, so that the last case is judged by the company's own state
  // and not by this setting.
  Replace(QStringLiteral("AppComs/Main/PelmoraStatic.cfg"), "[StaticInfo]\nareaCode=\n");
  // The fixture puts the company into two tables, and YXBZ is cleared in both. The number is still
  // found there, yet the code is the one for an unknown company.
  Exec(QStringLiteral(
           "UPDATE KJYWRXXB SET YXBZ = 0 WHERE KJYWRID = %1; UPDATE KJYWRXXBMFB SET YXBZ = 0 WHERE KJYWRID = %1")
           .arg(kCompanyId));
  GetDBMechanism()->GetConnection()->SetConnected(false);
  EXPECT_EQ(Code(Send({Entry()}, keyFile).Answer(0)), QStringLiteral("10000202")) << "registered, not valid";
}

TEST_F(PayrollDriverTest, AnIncomeMonthThatIsNoMonthIsRefused) {
  // 2024-13 has the right shape but a month above 12. The request names no kind either, and still
  // the month's code comes back and not 10000001, so the month is checked first.
  const QString bad = Request(QStringLiteral("{\"nsrsbh\":\"%1\",\"sdyf\":\"2024-13\"}").arg(kNumber));
  EXPECT_EQ(Code(Send({bad}, keyFile).Answer(0)), QStringLiteral("10000003"));
}

TEST_F(PayrollDriverTest, UpdatingTheCompanyAsksTheOfficeAndNeedsItsInformation) {
  // Entry appends its extra text as it is, hence the comma at the start.
  const QString update = Entry(QStringLiteral(",\"updateQyxx\":true"));
  EXPECT_EQ(Code(Send({update}, keyFile).Answer(0)), QStringLiteral("10000001")) << "entered after the download";
  EXPECT_FALSE(office->Office().JsonRequests().empty()) << "the office was asked for the company's information";
  // From here on the office cannot be asked. The same request still enters the company from what
  // the first run stored.
  office->Stop();
  EXPECT_EQ(Code(Send({update}, keyFile).Answer(0)), QStringLiteral("10000001"))
      << "office stopped, the stored information serves";
  // Emptying both tables takes away that stored information too. With neither source left, the
  // entry fails with 10000204.
  Exec(QStringLiteral("DELETE FROM PZB_NEW; DELETE FROM PZB"));
  GetDBMechanism()->GetConnection()->SetConnected(false);
  EXPECT_EQ(Code(Send({update}, keyFile).Answer(0)), QStringLiteral("10000204"));
}

}  // namespace
