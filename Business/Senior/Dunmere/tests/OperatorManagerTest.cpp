/*
 * Checks the operator record and its password in the manager against the table CZYXXB, which the
 * cases keep at one row. A case sets fields, calls a check or a save, and compares the result (0
 * or -1), the last text of the error list and the column as SQL reads it. Cases that change the
 * table by SQL make a new manager afterwards, so that it works from the changed row.
 */
#include <QCryptographicHash>

#include "Business/Senior/Dunmere/OperatorPassword.h"
#include "Business/Senior/Dunmere/f_CZYXXMgrImpl.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "DunmereTestSupport.h"

namespace {

// The list must hold at least one error, since an empty one would ask for index -1.
QString LastText(IErrorInfo* errors) { return errors->GetErrorText(errors->GetCount() - 1); }

// The password encoding of an earlier platform, as a test platform gives it.
QString EarlierEncoding(const QString& text) { return QStringLiteral("enc:") + text; }

// Gives 32 lower-case hex digits. Latin-1 has no bytes for Chinese characters, so use it for plain
// passwords such as abc12345.
QString Md5Hex(const QString& text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

}  // namespace

class OperatorManager : public DunmereTest {
 protected:
  void SetUp() override {
    DunmereTest::SetUp();
    // Fewer rounds keep the tests quick; the count comes from the setting.
    GetSubAppInfo()->WriteConfigText(QStringLiteral("Security"), QStringLiteral("PasswordIterations"),
                                     QStringLiteral("1000"));
    // Made after the setting is written, so the lower count is in place before any password is
    // hashed.
    manager = IntfPtr<TCZYManager>(new TCZYManager());
  }
  void TearDown() override {
    // The encoding is set outside the manager, so without this reset a case that installs one
    // would hand it to the next case.
    SetPlatformPasswordEncoding(nullptr);
    manager = nullptr;
    DunmereTest::TearDown();
  }
  QString LastError() { return LastText(manager->GetLastError().get()); }
  // There is no WHERE, so the answer is definite only while the table has one row. The column name
  // becomes part of the SQL text; pass literal names.
  QString Stored(const char* column) {
    return Scalar(QStringLiteral("SELECT %1 FROM CZYXXB").arg(QLatin1String(column)));
  }
  int Rows() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM CZYXXB")).toInt(); }
  // A valid record, so that each case changes one field.
  void FillValidRecord() {
    manager->SetXM(QStringLiteral("王办税"));
    manager->SetSJ(QStringLiteral("13800000001"));
    // An empty fixed line passes. It is set all the same, to wipe out the number of the row tried
    // before on the same manager.
    manager->SetGDDH(QString());
    manager->SetGW(QStringLiteral("会计"));
  }

  IntfPtr<TCZYManager> manager;
};

TEST_F(OperatorManager, ThePasswordRuleAsksForEightToTwentyCharactersOfTwoKinds) {
  // The rows stand on both sides of the limits: 7 and 21 fail, 8 and 20 pass. Length is counted in
  // bytes, so 密码密码1 has 4 x 2 + 1 = 9 and passes with only five characters.
  struct TCase {
    QString password;
    int32_t result;
  };
  // clang-format off
  const TCase cases[] = {
      {QStringLiteral("12345678"),              -1},  // digits only
      {QStringLiteral("abc12345"),               0},  // letters and digits
      {QStringLiteral("abcdefg!"),               0},  // letters and a sign
      {QStringLiteral("abc1234"),               -1},  // 7 characters
      {QStringLiteral("abc12345678901234567x"), -1},  // 21 characters
      {QStringLiteral("abc1234567890123456x"),   0},  // 20 characters
      {QStringLiteral("密码密码1"),               0},  // Chinese characters are signs, two bytes each
  };
  // clang-format on
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.password.toStdString());
    EXPECT_EQ(manager->CheckPasswordRule(row.password), row.result);
    if (row.result != 0) {
      EXPECT_EQ(LastError(), QStringLiteral("密码8-20位，由字母、数字和符号中的至少两种组成。"));
    }
  }
  // Checking a password stores nothing, whether it passes or not.
  EXPECT_EQ(Rows(), 0);
}

TEST_F(OperatorManager, TheRecordIsVerifiedFieldByFieldWithTheFixedLinesRules) {
  // An empty field and message mean that the record passes. With a dash the two parts are measured
  // apart, so 010-123456 fails on its six-digit number; without one the total counts, so
  // 0101234567 passes with ten digits and 010123456 fails with nine. The order of the rules shows
  // too: 10-1234567 also has a short area code, yet the missing 0 is reported, and a leading blank
  // is reported as a wrong character before the missing 0.
  struct TCase {
    const char* what;
    QString gddh;
    QString field;
    QString message;
  };
  // clang-format off
  const TCase cases[] = {
      {"area code and number",     QStringLiteral("010-1234567"),  {},                  {}},
      {"no leading 0",             QStringLiteral("10-1234567"),   QStringLiteral("GDDH"), QStringLiteral("固定电话开头应为0")},
      {"two-digit area code",      QStringLiteral("01-1234567"),   QStringLiteral("GDDH"), QStringLiteral("固定电话区号只能由3-4位数字组成")},
      {"ten digits without dash",  QStringLiteral("0101234567"),   {},                  {}},
      {"a leading blank",          QStringLiteral(" 0101234567"),  QStringLiteral("GDDH"), QStringLiteral("固定电话只能由数字和'-'组成")},
      {"a short number",           QStringLiteral("010-123456"),   QStringLiteral("GDDH"), QStringLiteral("固定电话地区号码只能由7-12位数字组成")},
      {"nine digits",              QStringLiteral("010123456"),    QStringLiteral("GDDH"), QStringLiteral("固定电话号码长度应介于10-16位")},
      {"blanks only",              QStringLiteral("   "),          {},                  {}},
  };
  // clang-format on
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.what);
    FillValidRecord();
    manager->SetGDDH(row.gddh);
    // Fresh for each row, so a text left empty shows that no field was blamed.
    QString field;
    EXPECT_EQ(manager->VerifyUserInfo(field), row.field.isEmpty() ? 0 : -1);
    EXPECT_EQ(field, row.field);
    if (!row.field.isEmpty()) {
      EXPECT_EQ(LastError(), row.message);
    }
  }

  // The other fields, in the order they are checked.
  struct TFieldCase {
    const char* what;
    void (*change)(TCZYManager&);
    QString field;
    QString message;
  };
  // The name of eleven characters takes 22 bytes, over the limit of 20. A post that is not in the
  // list is reported with the same text as an empty one. The lambdas must capture nothing, or they
  // would not convert to the plain function pointer.
  const TFieldCase fields[] = {
      {"21 bytes of name", [](TCZYManager& m) { m.SetXM(QString(11, u'王')); }, QStringLiteral("XM"),
       QStringLiteral("姓名长度大于20位")},
      {"10 digits of mobile", [](TCZYManager& m) { m.SetSJ(QStringLiteral("1380000000")); }, QStringLiteral("SJ"),
       QStringLiteral("请填写正确的手机号码")},
      {"an unknown post", [](TCZYManager& m) { m.SetGW(QStringLiteral("经理")); }, QStringLiteral("GW"),
       QStringLiteral("岗位不能为空！")},
  };
  for (const TFieldCase& row : fields) {
    SCOPED_TRACE(row.what);
    // All rows share one manager. Without this the long name of the first row would still be there
    // and be reported before the mobile number.
    FillValidRecord();
    row.change(*manager);
    QString field;
    EXPECT_EQ(manager->VerifyUserInfo(field), -1);
    EXPECT_EQ(field, row.field);
    EXPECT_EQ(LastError(), row.message);
  }
  // Eleven characters of mobile pass, whatever they are.
  FillValidRecord();
  manager->SetSJ(QStringLiteral("abcdefghijk"));
  QString field;
  EXPECT_EQ(manager->VerifyUserInfo(field), 0);
}

TEST_F(OperatorManager, PostsAreNamedAndCodedWithTheTaxOfficerApart) {
  manager->SetGW(QStringLiteral("办税员"));
  // Only the post was set and the save still has to succeed, so verifying the record first is left
  // to the caller.
  ASSERT_EQ(manager->SaveUserInfo(), 0) << LastError();
  EXPECT_EQ(Stored("GW"), QStringLiteral("02"));
  EXPECT_EQ(manager->GetGW(), QStringLiteral("办税员"));
  manager->SetGW(QStringLiteral("出纳"));
  EXPECT_EQ(manager->GetGW(), QStringLiteral("出纳"));
  // Takes the name of a post and returns its code, in spite of what the method is called: 其他 gives
  // 99, and 人事 below gives 01.
  EXPECT_EQ(manager->GetGWName(QStringLiteral("其他")), QStringLiteral("99"));
  // The published property shows and takes the name.
  EXPECT_EQ(manager->GetValue(QStringLiteral("GW")), QStringLiteral("出纳"));
  manager->SetValue(QStringLiteral("GW"), QStringLiteral("人事"));
  EXPECT_EQ(manager->GetGWName(manager->GetGW()), QStringLiteral("01"));
  // The two lists match line by line, and a line break ends each entry, the last one included. The
  // tax officer's 办税员 with code 02 is in neither, although it can be set and saved.
  EXPECT_EQ(manager->GetGWNameList(), QStringLiteral("人事\n财务主管\n会计\n企业主\n出纳\n其他\n"));
  EXPECT_EQ(manager->GetGWCodeList(), QStringLiteral("01\n03\n04\n05\n06\n99\n"));
}

TEST_F(OperatorManager, SavingThePasswordInsertsTheRowOnceAndThenChangesOnlyThePassword) {
  manager->SetXM(QStringLiteral("王办税"));
  manager->SetSFJZMM(true);
  ASSERT_EQ(manager->SavePassword(QStringLiteral("abc12345")), 0) << LastError();
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Stored("XM"), QStringLiteral("王办税"));
  EXPECT_EQ(Stored("SFJZMM"), QStringLiteral("1"));
  const QString first = Stored("MM");
  // The 1000 is the count written in SetUp, so this also shows that the setting is used.
  EXPECT_TRUE(first.startsWith(QStringLiteral("pbkdf2-sha256$1000$"))) << first;
  EXPECT_EQ(manager->GetMM(), first);

  // With a row in place SavePassword changes MM alone. The new name stays in the manager, and the
  // table keeps 王办税.
  manager->SetXM(QStringLiteral("李会计"));
  ASSERT_EQ(manager->SavePassword(QStringLiteral("abc12345")), 0) << LastError();
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Stored("XM"), QStringLiteral("王办税"));
  // A fresh salt each time: two forms of one password, and both hold.
  const QString second = Stored("MM");
  EXPECT_NE(second, first);
  EXPECT_TRUE(MatchesPasswordForm(QStringLiteral("abc12345"), first));
  EXPECT_TRUE(MatchesPasswordForm(QStringLiteral("abc12345"), second));

  // A manager made later reads the row and checks against it.
  const IntfPtr<TCZYManager> later(new TCZYManager());
  EXPECT_EQ(later->CheckPassword(QStringLiteral("abc12345")), 0);
  EXPECT_EQ(later->CheckPassword(QStringLiteral("abc12346")), -1);
  EXPECT_EQ(LastText(later->GetLastError().get()), QStringLiteral("密码错误！"));

  // An empty password clears it.
  ASSERT_EQ(later->SavePassword(QString()), 0);
  // Cleared means NULL in the column, hence the look at the field itself instead of its text. The
  // former password must fail from then on.
  EXPECT_TRUE(Select(QStringLiteral("SELECT MM FROM CZYXXB"))->Fields(0)->IsNull());
  EXPECT_EQ(later->CheckPassword(QStringLiteral("abc12345")), -1);
}

TEST_F(OperatorManager, SavingTheRecordOnAFreshDatabaseLeavesThePasswordUnset) {
  FillValidRecord();
  manager->SetSFQY(true);
  ASSERT_EQ(manager->SaveUserInfo(), 0) << LastError();
  EXPECT_EQ(Rows(), 1);
  EXPECT_TRUE(Select(QStringLiteral("SELECT MM FROM CZYXXB"))->Fields(0)->IsNull());
  EXPECT_EQ(Stored("SJ"), QStringLiteral("13800000001"));
  EXPECT_EQ(Stored("SFQY"), QStringLiteral("1"));
  // With the password switched on and nothing stored no text matches, the empty one included.
  for (const QString& text : {QString(), QStringLiteral("abc12345")}) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(manager->CheckPassword(text), -1);
    EXPECT_EQ(LastError(), QStringLiteral("密码错误！"));
  }
  // A value with quotes goes in as it stands.
  manager->SetLXDZ(QStringLiteral("O'Brien路1号"));
  ASSERT_EQ(manager->SaveUserInfo(), 0) << LastError();
  EXPECT_EQ(Stored("LXDZ"), QStringLiteral("O'Brien路1号"));
  EXPECT_EQ(Rows(), 1);
}

TEST_F(OperatorManager, SwitchingThePasswordOnStopsRememberingIt) {
  // Switching SFQY off keeps the flag and switching it on clears it, so the order counts:
  // SetSFJZMM(true) is lost when SetSFQY(true) follows.
  manager->SetSFJZMM(true);
  manager->SetSFQY(false);
  EXPECT_TRUE(manager->GetSFJZMM());
  manager->SetSFQY(true);
  EXPECT_FALSE(manager->GetSFJZMM());
}

TEST_F(OperatorManager, AnEarlierVersionsFormChecksOnceAndIsThenStoredSalted) {
  SetPlatformPasswordEncoding(&EarlierEncoding);
  struct TCase {
    const char* what;
    QString stored;
  };
  // For abc12345 the first form is enc:abc12345, and the second is enc: followed by the 32 hex
  // digits of its MD5 digest. CheckPassword has to accept either.
  const TCase cases[] = {
      {"the password encoded", EarlierEncoding(QStringLiteral("abc12345"))},
      {"its MD5 digest encoded", EarlierEncoding(Md5Hex(QStringLiteral("abc12345")))},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.what);
    // The pass before has left a salted form, so the row is removed and the earlier form put in
    // before the next manager is made.
    Exec(QStringLiteral("DELETE FROM CZYXXB"));
    Exec(QStringLiteral("INSERT INTO CZYXXB(XM, MM, SFQY, SFJZMM, GXBZ) VALUES('王办税', '%1', 1, 0, 0)")
             .arg(row.stored));
    const IntfPtr<TCZYManager> loaded(new TCZYManager());
    EXPECT_EQ(loaded->CheckPassword(QStringLiteral("wrong123")), -1);
    // A failed check leaves the stored form alone; only a match replaces it.
    EXPECT_EQ(Stored("MM"), row.stored);
    EXPECT_EQ(loaded->CheckPassword(QStringLiteral("abc12345")), 0);
    const QString now = Stored("MM");
    EXPECT_TRUE(now.startsWith(QStringLiteral("pbkdf2-sha256$"))) << now;
    EXPECT_EQ(loaded->GetMM(), now);
    // This check runs against the new salted form, without reading the row again through a new
    // manager.
    EXPECT_EQ(loaded->CheckPassword(QStringLiteral("abc12345")), 0);
  }

  // Without the platform's encoding no earlier form matches, not even an empty one.
  SetPlatformPasswordEncoding(nullptr);
  Exec(QStringLiteral("UPDATE CZYXXB SET MM = '%1'").arg(EarlierEncoding(QStringLiteral("abc12345"))));
  // Each check has a manager of its own, made after the UPDATE and released at the end of the
  // statement.
  EXPECT_EQ(IntfPtr<TCZYManager>(new TCZYManager())->CheckPassword(QStringLiteral("abc12345")), -1);
  Exec(QStringLiteral("UPDATE CZYXXB SET MM = ''"));
  EXPECT_EQ(IntfPtr<TCZYManager>(new TCZYManager())->CheckPassword(QString()), -1);
}
