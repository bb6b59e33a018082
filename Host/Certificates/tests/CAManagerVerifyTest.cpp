// The certificate check before a declaration action against the tax office
// stand-in: the declaration password, its session token and the types the
// certificate layer takes.

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

#include <memory>

namespace {

const QString kCode = QStringLiteral("110108000000001");
const QString kDjxh = QStringLiteral("10111010800000001");
const QString kPassword = QStringLiteral("Sb-2026-731");

// Runs a tax office on a local port with its data under the test's root, gives one company a
// declaration password there and logs that company in. The tests then drive the manager and look
// at both ends: the messages and token it gives, and the requests the office recorded.
class CAManagerVerify : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    // Port 0 lets the system choose a free one; Start answers the port it got.
    UseTaxOfficePort(office->Start(0));
    office->Office().SetDeclarePassword(kDjxh, kPassword);
    Enter(kCode, kDjxh);
    manager = GlobalVars()->GetCAManager();
  }
  void TearDown() override {
    // Let go before the office stops and the base class takes the host down.
    manager = nullptr;
    if (office) office->Stop();
    HostTest::TearDown();
  }

  // Logs in a company as a new agent object. The id is 7 for each of them, so what tells two
  // companies apart here is the taxpayer code and the DJXH, and TaxNsrLoaded compares the latter.
  void Enter(const QString& code, const QString& djxh) {
    const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
    agent->SetKJYWRID(7);
    agent->SetKJYWRBM(code);
    agent->SetNSRSBH(code);
    agent->SetDJXH(djxh);
    GlobalVars()->SetCurrentKjywr(agent.get());
  }
  IntfPtr<IUIRecorder> Recorder() { return Supports<IUIRecorder>(GetUIService().get()); }
  // Counts the password checks that reached the office, which shows whether a refusal came from it
  // or was decided before any request.
  int PasswordRequests() {
    int count = 0;
    for (const TTaxRequest& r : office->Office().JsonRequests()) count += r.businessCode == QLatin1String("J117");
    return count;
  }

  std::unique_ptr<TTaxOfficeServer> office;
  IntfPtr<ICAManager> manager;
};

TEST_F(CAManagerVerify, TheDeclarationPasswordIsCheckedByTheOfficeWhichAnswersAFreshToken) {
  QString message;
  EXPECT_EQ(manager->CheckDeclarePassword(QStringLiteral("wrong"), message), -1);
  EXPECT_EQ(message, QStringLiteral("申报密码不正确。"));
  // The token is cleared before the request is sent, so a refusal leaves none.
  EXPECT_TRUE(manager->GetSessionToken().isEmpty());

  EXPECT_EQ(manager->CheckDeclarePassword(kPassword, message), 0) << message.toStdString();
  const QString first = manager->GetSessionToken();
  EXPECT_EQ(first.size(), 32);
  // Verify takes the session's password without asking, and gets a new token.
  EXPECT_TRUE(manager->Verify(nullptr, message)) << message.toStdString();
  EXPECT_FALSE(manager->GetSessionToken().isEmpty());
  EXPECT_NE(manager->GetSessionToken(), first);
  // One for the wrong password, one for the right one and one for Verify, which asks the office
  // again even though the password was checked just before.
  EXPECT_EQ(PasswordRequests(), 3);
  for (const QString& shown : Recorder()->Shown()) EXPECT_FALSE(shown.startsWith(QLatin1String("InputPassword")));
  // The session keeps the platform's enciphered form, not the digest the office is sent.
  QString encoded;
  // Compared with the platform's own encoding, so both must give the same text for the same
  // password.
  GlobalVars()->GetPlatform()->EncodeDeclarePassword(kPassword, encoded);
  EXPECT_EQ(GetSessionInfo()->GetDeclarePassword(), encoded);
  EXPECT_NE(encoded,
            QString::fromLatin1(QCryptographicHash::hash(kPassword.toUtf8(), QCryptographicHash::Md5).toHex()));
  // The office keeps neither the password nor its digest of what it was asked.
  for (const TTaxRequest& r : office->Office().JsonRequests())
    EXPECT_EQ(r.head.value(QStringLiteral("mm")), QStringLiteral("******"));
}

TEST_F(CAManagerVerify, VerifyAsksForAMissingPasswordAndFailsOnACancelOrAWrongOne) {
  QString message;
  EXPECT_FALSE(manager->Verify(nullptr, message));  // nothing queued: cancelled
  EXPECT_EQ(message, QStringLiteral("请输入申报密码。"));
  // A cancelled prompt ends Verify before anything is sent.
  EXPECT_EQ(PasswordRequests(), 0);

  Recorder()->QueueAnswer(QStringLiteral("wrong"));
  EXPECT_FALSE(manager->Verify(nullptr, message));
  EXPECT_EQ(message, QStringLiteral("申报密码不正确。"));
  // The refused password is not kept in the session, so the next Verify has to ask again.
  EXPECT_TRUE(manager->GetSessionToken().isEmpty());

  // Drops the two earlier prompts, so that the list below must hold exactly one.
  Recorder()->ClearShown();
  Recorder()->QueueAnswer(kPassword);
  EXPECT_TRUE(manager->Verify(nullptr, message)) << message.toStdString();
  EXPECT_EQ(Recorder()->Shown(), QStringList{QStringLiteral("InputPassword|请输入申报密码：|")});
  EXPECT_FALSE(manager->GetSessionToken().isEmpty());
  // Nothing under the data root holds the password in the clear.
  QDirIterator files(root.Path(), QDir::Files, QDirIterator::Subdirectories);
  // The office's own folder lies under the same root and is searched too.
  while (files.hasNext())
    EXPECT_FALSE(ReadFile(files.next()).contains(kPassword.toUtf8())) << files.filePath().toStdString();
}

TEST_F(CAManagerVerify, AnotherCompanysLoginForgetsTheCheckedPassword) {
  QString message;
  ASSERT_EQ(manager->CheckDeclarePassword(kPassword, message), 0) << message.toStdString();
  // The DJXH still equals the one that was verified, so TaxNsrLoaded returns before it clears
  // anything.
  manager->TaxNsrLoaded();  // the same company: kept
  EXPECT_FALSE(manager->GetSessionToken().isEmpty());
  Enter(QStringLiteral("110108000000002"), QStringLiteral("10111010800000002"));
  manager->TaxNsrLoaded();
  EXPECT_TRUE(manager->GetSessionToken().isEmpty());
  // With the session's password gone, the next Verify must prompt instead of sending the first
  // company's password for the second.
  EXPECT_TRUE(GetSessionInfo()->GetDeclarePassword().isEmpty());
  // The other company has no declaration password at the office.
  Recorder()->QueueAnswer(kPassword);
  // The queued answer is right for the first company only; the office looks it up by the DJXH in
  // the request.
  EXPECT_FALSE(manager->Verify(nullptr, message));
  EXPECT_EQ(message, QStringLiteral("申报密码不正确。"));
}

TEST_F(CAManagerVerify, ThePasswordRuleAsksForEightToTwentyCharactersOfTwoKinds) {
  const struct {
    const char* password;
    int32_t result;
  } cases[] = {
      {"abc12345", 0},               // letters and digits
      {"abcdefg!", 0},               // letters and others
      {"abcdefgh", -1},              // one kind
      {"ab12345", -1},               // seven characters
      {"abcdefghij1234567890", 0},   // twenty
      {"abcdefghij12345678901", -1}  // twenty-one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    QString message;
    EXPECT_EQ(manager->CheckPasswordRule(QString::fromLatin1(c.password), message), c.result);
    // A message comes with a refusal and only then.
    EXPECT_EQ(message.isEmpty(), c.result == 0);
  }
  QString message;
  // A Chinese character counts two, as the code page counts it.
  EXPECT_EQ(manager->CheckPasswordRule(QStringLiteral("密码ab12"), message), 0);
  EXPECT_EQ(message, QString());
  // Two kinds but only two characters, so the length alone fails; the one message states both
  // rules.
  manager->CheckPasswordRule(QStringLiteral("a1"), message);
  EXPECT_EQ(message, QStringLiteral("密码8-20位，由字母、数字和符号中的至少两种组成。"));
}

TEST_F(CAManagerVerify, OnlyTypesTheCertificateLayerTakesAreInForce) {
  const struct {
    const char* stored;
    // "9999" gives an empty type, not the installation's default: GetCAType falls back only when
    // nothing is stored for the company.
    const char* inForce;
  } cases[] = {{"0006", "0006"}, {"0013", "0013"}, {"0017", "0017"}, {"9999", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The section is the taxpayer number that Enter gave the agent, since GetCAType looks the type
    // up under it.
    GlobalVars()->GetSubAppInfo()->WriteConfigText(kCode, QStringLiteral("cryptType"), QLatin1String(c.stored));
    EXPECT_EQ(manager->GetCAType(), QLatin1String(c.inForce));
  }
  QString message;
  // "9999" is still stored from the last case, so Verify refuses for want of a type, without a
  // prompt or a request.
  EXPECT_FALSE(manager->Verify(nullptr, message));
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(PasswordRequests(), 0);
}

}  // namespace
