// The payroll program's salary-item requests through the stand-in: writing
// the month's wages of persons of the register and reading them back.

#include "PayrollDriverFixture.h"

namespace {

const char* const kCardA = "11010519491231002X";
const char* const kCardB = "110101198506151230";

// Has no parameter for further members, so persons registered here carry no employee number.
QString Person(const char* name, const char* number, const char* sex, const char* birth) {
  return QStringLiteral(
             "{\"name\":\"%1\",\"identificationType\":\"居民身份证\",\"identificationNo\":\"%2\",\"sex\":\"%3\","
             "\"dateOfBirth\":\"%4\",\"nation\":\"156\",\"entranceTime\":\"2024-01-01\",\"hired\":\"1\"}")
      .arg(QString::fromUtf8(name), QLatin1String(number), QLatin1String(sex), QLatin1String(birth));
}

// A salary element: the month's wages and deductions of one person.
QString Wages(const char* name, const char* number, const QString& payment, const QString& extra = {}) {
  // The payment is text placed in the JSON without quotes, so its digits arrive exactly as
  // written, such as 30000.00 or -1. The insurance and housing fund amounts are fixed and add up
  // to 4500.00, which is more than some of the payments used below.
  return QStringLiteral(
             "{\"name\":\"%1\",\"identificationType\":\"居民身份证\",\"identificationNo\":\"%2\",\"payment\":%3,"
             "\"endowmentInsurance\":2400.00,\"medicalInsurance\":600.00,\"unemploymentInsurance\":150.00,"
             "\"housingFund\":1350.00,\"childrenDeduct\":2000.00%4}")
      .arg(QString::fromUtf8(name), QLatin1String(number), payment, extra);
}

// SetUp registers two persons, Write and Read build the salary requests, and Income and Items look
// at the stored rows without going through the program.
class PayrollTaxItems : public PayrollDriverFixture {
 protected:
  // The comma before the members is part of the template, so members must not be empty. The kind
  // is replaced first and the other values together, which keeps percent signs in them untouched.
  QString Kind(int kind, const QString& members, const char* month = "2024-01") {
    return Request(QStringLiteral("{\"khdId\":%1,\"nsrsbh\":\"%2\",\"sdyf\":\"%3\",%4}")
                       .arg(kind)
                       .arg(kNumber, QLatin1String(month), members));
  }
  // An empty list of elements gives "taxList":[], which one of the tests sends on purpose.
  QString Write(const QString& sdxm, const QStringList& elements, const char* month = "2024-01") {
    return Kind(8, QStringLiteral("\"sdxm\":\"%1\",\"taxList\":[%2]").arg(sdxm, elements.join(QLatin1Char(','))),
                month);
  }
  QString Read(const QString& sdxm, const char* month = "2024-01") {
    return Kind(7, QStringLiteral("\"sdxm\":\"%1\"").arg(sdxm), month);
  }
  TDriverRun Run(const QStringList& files) {
    // Closes the test's own database connection before the requests are sent.
    GetDBMechanism()->GetConnection()->SetConnected(false);
    TDriverRun run = Send(files, keyFile);
    EXPECT_EQ(run.Answers.size(), files.size()) << run.Errors;
    return run;
  }
  void SetUp() override {
    // The base class must be set up first, because Run uses the key file it holds.
    PayrollDriverFixture::SetUp();
    // A salary element for a person outside the register is refused, so both persons are added
    // before each test.
    const TDriverRun run =
        Run({Kind(3, QStringLiteral("\"employeeList\":[%1,%2]")
                         .arg(Person("王芳", kCardA, "0", "1949-12-31"), Person("李强", kCardB, "1", "1985-06-15")))});
    // A fatal failure in SetUp keeps the test body from running, so no test works with an
    // incomplete register.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM NSRJCXXZB")), QStringLiteral("2"))
        << run.Answers.join(QLatin1Char('\n'));
  }
  // Looks only at month 202401 and item 0101, and finds the person by card number through the join
  // on NSRID.
  QString Income(const char* number) {
    return Scalar(QStringLiteral("SELECT SRE FROM Kel_YKYJ_GZXJB g JOIN NSRJCXXZB n ON n.NSRID = g.NSRID "
                                 "WHERE g.SDYF = '202401' AND g.SDXM = '0101' AND n.ZZHM = '%1'")
                      .arg(QLatin1String(number)));
  }
  // Counts rows of every month, item and person, so it also notices a row that Income would not
  // find.
  int Items() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB")).toInt(); }
};

bool Success(const TJsonValue& answer) {
  const TJsonValue* success = answer.Find(QStringLiteral("success"));
  // A missing "success" member counts as failure instead of dereferencing a null pointer.
  return success && success->ToBool();
}

TEST_F(PayrollTaxItems, TheMonthsWagesAreWrittenAndReadBack) {
  // The read follows the write in the same run, so it has to see what the write stored.
  const TDriverRun run = Run({Write(QStringLiteral("0101"), {Wages("王芳", kCardA, QStringLiteral("30000.00")),
                                                             Wages("李强", kCardB, QStringLiteral("12345.67"))}),
                              Read(QStringLiteral("0101"))});
  EXPECT_TRUE(Success(run.Answer(0))) << run.Answers[0];
  EXPECT_FALSE(run.Answer(0).Find(QStringLiteral("data"))) << run.Answers[0];
  const TJsonValue answer = run.Answer(1);
  ASSERT_TRUE(Success(answer)) << run.Answers[1];
  const TJsonValue* list = answer.FindPath(QStringLiteral("data.taxList"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->Count(), 2);
  // Keyed by card number, so the checks do not depend on the order of the list.
  QMap<QString, TJsonValue> byNumber;
  for (int32_t i = 0; i < list->Count(); ++i)
    byNumber.insert(list->At(i).TextAt(QStringLiteral("identificationNo")), list->At(i));
  const TJsonValue first = byNumber.value(QLatin1String(kCardA));
  EXPECT_EQ(first.TextAt(QStringLiteral("name")), QStringLiteral("王芳"));
  EXPECT_EQ(first.TextAt(QStringLiteral("identificationType")), QStringLiteral("居民身份证"));
  // Amounts are compared as text, which also fixes the two decimals.
  EXPECT_EQ(first.TextAt(QStringLiteral("payment")), QStringLiteral("30000.00"));
  EXPECT_EQ(first.TextAt(QStringLiteral("housingFund")), QStringLiteral("1350.00"));
  EXPECT_EQ(first.TextAt(QStringLiteral("childrenDeduct")), QStringLiteral("2000.00"));
  // Was not part of the request; an amount that was not given reads back as zero.
  EXPECT_EQ(first.TextAt(QStringLiteral("taxWithholding")), QStringLiteral("0.00"));
  EXPECT_EQ(byNumber.value(QLatin1String(kCardB)).TextAt(QStringLiteral("payment")), QStringLiteral("12345.67"))
      << "read from the number's text, not through a binary fraction";
  EXPECT_EQ(Income(kCardB).toDouble(), 12345.67);
}

TEST_F(PayrollTaxItems, AnUnknownPersonOrAnErrorSavesNothingAndHintsDoNotStopTheSave) {
  const QString unknown = QStringLiteral(
      "{\"name\":\"孙丽\",\"identificationType\":\"居民身份证\",\"identificationNo\":\"110101199202200042\","
      "\"payment\":100}");
  // Six writes against the same month's data. Only the third may leave a row: the first has an
  // unknown person, the second a negative payment, the fourth another income item, the fifth
  // another month, and the last no elements.
  const TDriverRun run = Run({
      Write(QStringLiteral("0101"), {Wages("王芳", kCardA, QStringLiteral("30000")), unknown}),
      Write(QStringLiteral("0101"),
            {Wages("王芳", kCardA, QStringLiteral("30000")), Wages("李强", kCardB, QStringLiteral("-1"))}),
      Write(QStringLiteral("0101"), {Wages("王芳", kCardA, QStringLiteral("0"))}),
      Write(QStringLiteral("0401"), {Wages("李强", kCardB, QStringLiteral("500"))}),
      Write(QStringLiteral("0101"), {Wages("李强", kCardB, QStringLiteral("500"))}, "2024-02"),
      Write(QStringLiteral("0101"), {}),
  });
  EXPECT_EQ(Code(run.Answer(0)), QStringLiteral("10000301")) << run.Answers[0];
  EXPECT_FALSE(Success(run.Answer(0)));
  const TJsonValue refused = run.Answer(1);
  // An error in an element is reported under "data" while "success" stays true, whereas an unknown
  // person gives an error code.
  EXPECT_TRUE(Success(refused)) << run.Answers[1];
  const TJsonValue* listed = refused.FindPath(QStringLiteral("data.employeeList"));
  ASSERT_TRUE(listed) << run.Answers[1];
  // Only the faulty element is listed, though the valid one beside it is not saved either.
  ASSERT_EQ(listed->Count(), 1);
  EXPECT_EQ(listed->At(0).TextAt(QStringLiteral("name")), QStringLiteral("李强"));
  // Looks for a part of the text, since the message may hold more than this one error.
  EXPECT_TRUE(listed->At(0).TextAt(QStringLiteral("error")).contains(QStringLiteral("金额不能小于0")))
      << listed->At(0).ToJson();
  EXPECT_TRUE(Success(run.Answer(2))) << "a hint only: saved; " << run.Answers[2];
  EXPECT_FALSE(run.Answer(2).Find(QStringLiteral("data")));
  EXPECT_TRUE(Success(run.Answer(3))) << run.Answers[3];
  EXPECT_EQ(Code(run.Answer(4)), QStringLiteral("10000003")) << "another month than the entered one";
  EXPECT_TRUE(Success(run.Answer(5))) << "an empty list saves nothing; " << run.Answers[5];
  // The write for item 0401 was answered with success, yet it adds no row to this table.
  EXPECT_EQ(Items(), 1) << "only the hinted item";
  // The zero comes from the third write; 30000 would mean that one of the two refused requests had
  // been saved.
  EXPECT_EQ(Income(kCardA).toDouble(), 0.0);
}

TEST_F(PayrollTaxItems, OtherIncomeItemsReadEmptyAndADeclaredMonthIsLocked) {
  const TDriverRun run = Run({Read(QStringLiteral("0401")), Read(QStringLiteral("9999")),
                              Write(QStringLiteral("0101"), {Wages("王芳", kCardA, QStringLiteral("30000"))})});
  // Compares the raw answer, so member order and spacing count too. value() gives an empty string
  // if the answer is missing.
  EXPECT_EQ(run.Answers.value(0), QStringLiteral("{\"success\":true,\"data\":{\"taxList\":[]}}"));
  EXPECT_EQ(run.Answers.value(1), QStringLiteral("{\"success\":true,\"data\":{\"taxList\":[]}}"));
  // This must succeed, or the later check that 30000 is still stored would prove nothing.
  ASSERT_TRUE(Success(run.Answer(2))) << run.Answers[2];
  // Marks the month as declared directly in the table, without sending a declaration.
  Exec(QStringLiteral("UPDATE Kel_YKYJ_SBZB SET SBBZ = 2 WHERE SDYF = '202401'"));
  const TDriverRun locked = Run({Write(QStringLiteral("0101"), {Wages("王芳", kCardA, QStringLiteral("1"))})});
  EXPECT_EQ(Code(locked.Answer(0)), QStringLiteral("10000404"));
  EXPECT_EQ(locked.Answer(0).TextAt(QStringLiteral("message")),
            QStringLiteral("您本月【2024-01】数据已经申报，不能修改明细数据。"));
  EXPECT_EQ(Income(kCardA).toDouble(), 30000.0) << "the items as before";
  // A correction in progress is not declared yet: its items may change.
  Exec(QStringLiteral("UPDATE Kel_YKYJ_SBZB SET SBBZ = 0, SBLX = 1 WHERE SDYF = '202401'"));
  // With SBBZ back at 0 and SBLX at 1 the same kind of write goes through, and 31000 replaces the
  // 30000 that the locked month had kept.
  const TDriverRun amended = Run({Write(QStringLiteral("0101"), {Wages("王芳", kCardA, QStringLiteral("31000"))})});
  EXPECT_TRUE(Success(amended.Answer(0))) << amended.Answers.value(0);
  EXPECT_EQ(Income(kCardA).toDouble(), 31000.0);
}

}  // namespace
