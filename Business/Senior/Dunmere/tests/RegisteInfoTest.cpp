/*
 * Pins down two promises of TDKDJRegisteInfo: the starting state that Clear brings back, and the
 * field check that Verify makes for the chosen registration kind. The first test dirties the
 * fields and clears them. The second runs a table of kinds and field values through a fresh object
 * per row and compares both the result and the message.
 */
#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"

#include <gtest/gtest.h>

namespace {

TEST(DKDJRegisteInfo, StartsAndClearsToCodeKindNetworkModeAndEmptyTexts) {
  TDKDJRegisteInfo info;
  EXPECT_EQ(info.GetSBMS(), 1);
  EXPECT_EQ(info.GetRegisteType(), rtByCode);
  info.SetKJYWRBM(QStringLiteral("91110000MA01"));
  info.SetKJYWRMC(QStringLiteral("甲公司"));
  info.SetPassword(QStringLiteral("secret"));
  info.SetAccount(QStringLiteral("user"));
  // 0 and rtByNetAccount differ from the starting values, so a Clear that skipped either field
  // would fail below.
  info.SetSBMS(0);
  info.SetRegisteType(rtByNetAccount);
  info.Clear();
  EXPECT_TRUE(info.GetKJYWRBM().isEmpty() && info.GetKJYWRMC().isEmpty() && info.GetPassword().isEmpty() &&
              info.GetAccount().isEmpty());
  EXPECT_EQ(info.GetSBMS(), 1);
  EXPECT_EQ(info.GetRegisteType(), rtByCode);
}

TEST(DKDJRegisteInfo, VerifyComplainsOfTheFirstFieldTheKindNeeds) {
  struct TCase {
    uint8_t kind;
    const char* code;
    const char* account;
    const char* password;
    const char* message;  // empty: passes
  } const cases[] = {
      {rtByCode, "", "a", "p", "扣缴义务人编码不能为空。"},
      {rtByCode, "C", "", "", ""},
      {rtByStartParam, "C", "", "p", "启动参数不能为空。"},
      {rtByStartParam, "", "a", "", ""},
      // Only the account is complained of while both are empty.
      {rtByNetAccount, "C", "", "", "网税系统用户名不能为空。"},
      {rtByNetAccount, "C", "a", "", "网税系统用户密码不能为空。"},
      {rtByNetAccount, "", "a", "p", ""},
      {rtByPassword, "", "", "", "扣缴义务人编码不能为空。"},
      {rtByPassword, "C", "", "", "申报密码不能为空。"},
      {rtByPassword, "C", "", "p", ""},
      // Other kinds are not checked.
      {5, "", "", "", ""},
  };
  for (const TCase& c : cases) {
    // The cast makes the uint8_t kind print as a number instead of a character.
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " code '" << c.code << "' account '" << c.account
                                    << "'");
    TDKDJRegisteInfo info;
    info.SetRegisteType(c.kind);
    info.SetKJYWRBM(QString::fromUtf8(c.code));
    info.SetAccount(QString::fromUtf8(c.account));
    info.SetPassword(QString::fromUtf8(c.password));
    // Starts non-empty, so a passing Verify must also empty the message: rtByCode with code "C"
    // has to return true and leave no text.
    QString message = QStringLiteral("left over");
    EXPECT_EQ(info.Verify(message), *c.message == '\0');
    EXPECT_EQ(message, QString::fromUtf8(c.message));
  }
}

}  // namespace
