// The tax office's dynamic-password services on a folder of its own.

#include "TaxOffice/TaxOffice.h"
#include "TaxOffice/TaxOfficeProtocol.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Both numbers name the same company; the services check that they belong together.
const QString kDjxh = QStringLiteral("10111010800000001");
const QString kNsrsbh = QStringLiteral("110108000000001");

class DynamicPasswords : public ::testing::Test {
 protected:
  // A null argument leaves its field out of the request, whereas an empty but non-null string
  // would be sent. The answer's own code must be 0 even when the service refuses, because a
  // refusal is carried inside the returned JSON as errorCode and errorMessage.
  TJsonValue Ask(const char* code, const QString& sjdtm = {}, const QString& password = {}) {
    TJsonValue request = TJsonValue::Object();
    request.Set(QStringLiteral("djxh"), kDjxh);
    request.Set(QStringLiteral("nsrsbh"), kNsrsbh);
    if (!sjdtm.isNull()) request.Set(QStringLiteral("sjdtm"), sjdtm);
    if (!password.isNull()) request.Set(QStringLiteral("password"), password);
    request.Set(QStringLiteral("yblsh"), QStringLiteral("1"));
    const TTaxAnswer answer = office.Handle({QLatin1String(code), {}, request.ToJson(), {}});
    EXPECT_EQ(answer.code, 0) << answer.message.toStdString();
    return TJsonValue::Parse(answer.response);
  }
  // Joins code and message with a space. An answer without an error gives just that space, which
  // is why tests for success trim it first.
  QString Refusal(const TJsonValue& answer) {
    return answer.TextAt(QStringLiteral("errorCode")) + QLatin1Char(' ') +
           answer.TextAt(QStringLiteral("errorMessage"));
  }
  // Takes the last entry of the outbox, the code sent most recently. With an empty outbox the
  // index is -1, and value then gives an empty string.
  QString LatestCode() {
    return office.DynamicPasswordOutbox(kNsrsbh).value(office.DynamicPasswordOutbox(kNsrsbh).size() - 1);
  }

  QTemporaryDir folder;
  // Declared after the folder so that it is destroyed first, before the folder is removed from
  // under it.
  TTaxOffice office{folder.path()};
};

}  // namespace

TEST_F(DynamicPasswords, ASentCodeWithTheFilingPasswordGivesAToken) {
  office.SetFilingPassword(kDjxh, QStringLiteral("Pass1234"), false);
  EXPECT_TRUE(Refusal(Ask(kCodeSendDynamicPassword)).trimmed().isEmpty());
  const QString code = LatestCode();
  EXPECT_EQ(code.size(), 6);
  // Another within the interval is refused.
  EXPECT_EQ(Refusal(Ask(kCodeSendDynamicPassword)), QStringLiteral("10042 请勿频繁获取动态密码。"));
  // A wrong filing password must not use up the code, since the same code has to pass in the next
  // check.
  EXPECT_EQ(Refusal(Ask(kCodeCheckDynamicPassword, code, QStringLiteral("wrong"))),
            QStringLiteral("10043 网报密码错误。"));
  const TJsonValue passed = Ask(kCodeCheckDynamicPassword, code, QStringLiteral("Pass1234"));
  EXPECT_TRUE(Refusal(passed).trimmed().isEmpty());
  EXPECT_EQ(passed.TextAt(QStringLiteral("data")).size(), 32);
  // One use only.
  EXPECT_EQ(Refusal(Ask(kCodeCheckDynamicPassword, code, QStringLiteral("Pass1234"))),
            QStringLiteral("10043 动态密码错误或已过期。"));
  // Neither secret is kept in the clear.
  for (const TTaxRequest& kept : office.JsonRequests()) {
    EXPECT_FALSE(kept.requestText.contains(code));
    EXPECT_FALSE(kept.requestText.contains(QStringLiteral("Pass1234")));
  }
}

// The first part spends a code by wrong tries, the second by age. The interval is set to 0 in both
// so that a second code can be sent straight away.
TEST_F(DynamicPasswords, FiveWrongTriesOrItsLifetimeSpendTheCode) {
  office.SetFilingPassword(kDjxh, QStringLiteral("Pass1234"), false);
  office.SetDynamicPasswordTimes(300, 0);
  Ask(kCodeSendDynamicPassword);
  const QString code = LatestCode();
  // Chosen to differ from the code sent: should that be 000000, 000001 is tried instead.
  const QString wrong = code == QLatin1String("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Refusal(Ask(kCodeCheckDynamicPassword, wrong, QStringLiteral("Pass1234"))),
              QStringLiteral("10043 动态密码错误或已过期。"));
  // The right code is now refused with the same message as a wrong one, so the answer does not
  // tell the two apart.
  EXPECT_EQ(Refusal(Ask(kCodeCheckDynamicPassword, code, QStringLiteral("Pass1234"))),
            QStringLiteral("10043 动态密码错误或已过期。"));

  office.SetDynamicPasswordTimes(1, 0);
  Ask(kCodeSendDynamicPassword);
  const QString late = LatestCode();
  // Slightly longer than the lifetime of one second set above.
  QThread::msleep(1100);
  EXPECT_EQ(Refusal(Ask(kCodeCheckDynamicPassword, late, QStringLiteral("Pass1234"))),
            QStringLiteral("10043 动态密码错误或已过期。"));
}

// Before any filing password is set the flag reads "N"; setting one with true turns it to "Y".
TEST_F(DynamicPasswords, TheInitialPasswordFlagAndACompanyThatDoesNotMatch) {
  EXPECT_EQ(Ask(kCodeInitialPassword).TextAt(QStringLiteral("data")), QStringLiteral("N"));
  office.SetFilingPassword(kDjxh, QStringLiteral("Pass1234"), true);
  EXPECT_EQ(Ask(kCodeInitialPassword).TextAt(QStringLiteral("data")), QStringLiteral("Y"));
  // Built by hand because Ask always sends the matching number. Here the djxh of one company meets
  // the nsrsbh of another.
  TJsonValue request = TJsonValue::Object();
  request.Set(QStringLiteral("djxh"), kDjxh);
  request.Set(QStringLiteral("nsrsbh"), QStringLiteral("110108000000002"));
  const TTaxAnswer answer = office.Handle({QLatin1String(kCodeSendDynamicPassword), {}, request.ToJson(), {}});
  EXPECT_EQ(TJsonValue::Parse(answer.response).TextAt(QStringLiteral("errorCode")), QStringLiteral("10043"));
  // The refusal must also come before anything is sent to the other number.
  EXPECT_TRUE(office.DynamicPasswordOutbox(QStringLiteral("110108000000002")).isEmpty());
}

// The program is a separate process on the same folder, so it can print the code only if the
// outbox is stored there and not just held in memory. BREVIK_STAGE_DIR has to name the folder that
// holds the built program.
TEST_F(DynamicPasswords, TheProgramPrintsTheOutbox) {
  Ask(kCodeSendDynamicPassword);
  QProcess program;
  program.start(QString::fromUtf8(qgetenv("BREVIK_STAGE_DIR")) + QStringLiteral("/taxoffice"),
                {QStringLiteral("--data"), folder.path(), QStringLiteral("--outbox"), kNsrsbh});
  // Asserted, because exit code and output mean nothing until the program has ended.
  ASSERT_TRUE(program.waitForFinished(20000));
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()).trimmed(), LatestCode());
}
