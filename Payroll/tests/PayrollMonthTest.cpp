// A payroll program's month from end to end: the stand-in hands over the
// payroll, the client's user reports the persons, computes and declares, and
// the payroll program reads the state, fetches the declaration file and
// hands over the next month.

#include "PayrollDriverFixture.h"

#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/YKYJCalcManagerIntf.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "TaxOffice/TaxOffice.h"

namespace {

// In both card numbers characters seven to fourteen are the birth date, 19491231 and 19850615, and
// they match the dates given to employee below.
const char* const kCardA = "11010519491231002X";
const char* const kCardB = "110101198506151230";

// Two processes take turns on one database: the driver acts as the payroll program, and this
// process does the user's part through the services. Each handover to the driver needs the
// connection closed first.
class PayrollMonth : public PayrollDriverFixture {
 protected:
  // A payroll file of the month: two employees and one from abroad.
  QString Payroll(const char* month, const char* children) {
    const auto employee = [&](const char* name, const char* type, const char* number, const char* sex,
                              const char* birth, const char* nation, const char* no) {
      // The four insurance and fund amounts add up to 2400 + 600 + 150 + 1350 = 4500, the figure
      // that returns in January's tax at the end.
      return QStringLiteral(
                 "{\"name\":\"%1\",\"identificationType\":\"%2\",\"identificationNo\":\"%3\",\"sex\":\"%4\","
                 "\"dateOfBirth\":\"%5\",\"nation\":\"%6\",\"employeeNo\":\"%7\",\"entranceTime\":\"2024-01-01\","
                 "\"mobile\":\"13800000000\",\"hired\":\"1\",\"payment\":30000.00,\"endowmentInsurance\":2400.00,"
                 "\"medicalInsurance\":600.00,\"unemploymentInsurance\":150.00,\"housingFund\":1350.00,"
                 "\"childrenDeduct\":%8}")
          .arg(QString::fromUtf8(name), QString::fromUtf8(type), QLatin1String(number), QLatin1String(sex),
               QLatin1String(birth), QLatin1String(nation), QLatin1String(no), QLatin1String(children));
    };
    const QString file = root.Path() + QStringLiteral("/payroll-%1.json").arg(QLatin1String(month));
    WriteFile(file, QStringLiteral("{\"company\":\"%1\",\"month\":\"%2\",\"employees\":[%3,%4,%5]}")
                        .arg(kNumber, QLatin1String(month),
                             employee("王芳", "居民身份证", kCardA, "0", "1949-12-31", "156", "001"),
                             employee("李强", "居民身份证", kCardB, "1", "1985-06-15", "156", "002"),
                             employee("John Smith", "外国护照", "E12345678", "1", "1980-01-01", "840", "003"))
                        .toUtf8());
    return file;
  }
  // Puts the key option before the command and closes the connection, as the driver opens the same
  // database.
  TDriverRun Driver(const QStringList& command) {
    GetDBMechanism()->GetConnection()->SetConnected(false);
    return Run(QStringList{QStringLiteral("--key-file"), keyFile} + command);
  }
  // What the client's user does between the payroll program's runs, through
  // the services the views use.
  void EnterMonth(const QString& month) {
    // The company is made current in this process, because the driver's entry took place in
    // another one. The month is written as 202401 here, not as 2024-01.
    const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
    agent->SetKJYWRID(kCompanyId);
    agent->SetKJYWRBM(kNumber);
    agent->SetNSRSBH(kNumber);
    agent->SetDJXH(QStringLiteral("10111010800000002"));
    agent->SetValue(QStringLiteral("KJYWRMC"), QStringLiteral("企业"));  // as the fixture's row has it
    GlobalVars()->SetCurrentKjywr(agent.get());
    // The period changes after the company is set and before the two managers are reset, so that
    // what they read next belongs to the new company and month. If the change fails, the helper
    // returns at once and the resets do not run.
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(month, 0, nullptr));
    TaxNsrManager()->Reset();
    Kel_YKYJ_CategoryManager()->GetDeclareManager()->ReSet();
  }
  // Works on the current company and month, so EnterMonth has to come first. CalcTax returns 0 on
  // success.
  void Compute() {
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    ASSERT_EQ(calc->CalcTax(nullptr), 0) << calc->GetErrorInfo()->GetText();
  }
  IntfPtr<IKel_DeclareInfo> Record() {
    const IntfPtr<IKel_DeclareManager> manager = Kel_YKYJ_CategoryManager()->GetDeclareManager();
    // Resetting first makes the manager fetch the record again and not hand out one it read before
    // the last change.
    manager->ReSet();
    return manager->GetDeclareInfo();
  }
  // Declaring and fetching the result are two steps, and each takes a fresh Record, so FeedBack
  // starts from the state that Declare left behind.
  void Declare() {
    const IntfPtr<IKel_DeclareManager> manager = Kel_YKYJ_CategoryManager()->GetDeclareManager();
    ASSERT_EQ(manager->Declare(Record().get(), nullptr), 0) << manager->GetErrorInfo()->GetText();
    ASSERT_EQ(manager->FeedBack(Record().get(), nullptr), 0) << manager->GetErrorInfo()->GetText();
  }
};

// The answer printed after "bblb N: ".
TJsonValue StatusOf(const TDriverRun& run, int bblb) {
  const QString prefix = QStringLiteral("bblb %1: ").arg(bblb);
  // Stays a default value when no line has the prefix; should several have it, the last one
  // counts. For "bblb 1: {...}" the prefix is eight characters long and the rest is parsed as
  // JSON.
  TJsonValue answer;
  QString error;
  for (const QString& line : run.Answers)
    if (line.startsWith(prefix)) TJsonValue::TryParse(line.mid(prefix.size()), answer, error);
  return answer;
}

// The steps build on each other: January is handed over, reported, computed and declared, then its
// state and file are read, a second January is refused, and February is computed on top of
// January's result.
TEST_F(PayrollMonth, AMonthIsHandedOverDeclaredAndTheNextOneBuildsOnIt) {
  const TDriverRun first = Driver({QStringLiteral("sync"), Payroll("2024-01", "2000.00")});
  const QString firstOut = first.Answers.join(QLatin1Char('\n'));
  // Exit code 2 stands for a partial result here: one person is rejected and the other two are
  // written. A status that succeeds gives 0, and the refused handover further down gives 1.
  EXPECT_EQ(first.ExitCode, 2) << firstOut << first.Errors;
  EXPECT_TRUE(firstOut.contains(QStringLiteral("verify: rejected John Smith"))) << firstOut;
  EXPECT_TRUE(firstOut.contains(QStringLiteral("add: 2 persons"))) << firstOut;
  EXPECT_TRUE(firstOut.contains(QStringLiteral("read back: 2 items as written"))) << firstOut;

  EnterMonth(QStringLiteral("202401"));
  // The result is the number of persons reported, which are the two that were added; John Smith
  // did not get that far.
  ASSERT_EQ(TaxNsrManager()->ReportNsrItems(nullptr), 2) << TaxNsrManager()->GetErrorInfo()->GetText();
  Compute();
  Declare();
  const IntfPtr<IKel_DeclareInfo> declared = Record();
  ASSERT_EQ(declared->GetSBZTText(), QStringLiteral("申报成功,未扣款"));
  // Kept to compare the batch number that the driver gives out and to find the report the office
  // received.
  const QString wysbh = declared->GetWYSBH();

  const TDriverRun status = Driver({QStringLiteral("status"), kNumber, QStringLiteral("2024-01")});
  EXPECT_EQ(status.ExitCode, 0) << status.Errors;
  const TJsonValue resident = StatusOf(status, 1);
  ASSERT_TRUE(resident.Find(QStringLiteral("data"))) << status.Answers.join(u'\n');
  // The whole object is compared as text, so a further member or a different order would fail as
  // well.
  EXPECT_EQ(resident.Find(QStringLiteral("data"))->ToJson(),
            QStringLiteral("{\"batchNumber\":\"%1\",\"declareStatus\":\"申报成功,未扣款\"}").arg(wysbh));
  EXPECT_EQ(Code(StatusOf(status, 2)), QStringLiteral("10000501"));
  EXPECT_TRUE(StatusOf(status, 3).Find(QStringLiteral("success"))->ToBool()) << status.Answers.join(u'\n');

  const QString out = root.Path() + QStringLiteral("/declaration.xml");
  const TDriverRun file = Driver({QStringLiteral("declaration-file"), kNumber, QStringLiteral("2024-01"), out});
  EXPECT_EQ(file.ExitCode, 0) << file.Answers.join(u'\n') << file.Errors;
  // A comparison of bytes: the file has to be what the office got, not merely a report with the
  // same figures.
  EXPECT_EQ(ReadFile(out), office->Office().ResidentReport(wysbh)) << "the main report the office received";

  // The same payroll again, now refused as a whole, because the month has been declared.
  const TDriverRun again = Driver({QStringLiteral("sync"), Payroll("2024-01", "2000.00")});
  EXPECT_EQ(again.ExitCode, 1);
  EXPECT_TRUE(again.Answers.join(u'\n').contains(QStringLiteral("您本月【2024-01】数据已经申报，不能修改明细数据。")))
      << again.Answers.join(u'\n');

  // 4000.00 is January's 2000.00 and the same amount once more, while the payment and the
  // insurance amounts stay as they were. John Smith is in this file too, hence exit code 2 again.
  const TDriverRun next = Driver({QStringLiteral("sync"), Payroll("2024-02", "4000.00")});
  EXPECT_EQ(next.ExitCode, 2) << next.Answers.join(u'\n') << next.Errors;
  EnterMonth(QStringLiteral("202402"));
  Compute();
  // Send does not close the connection as Driver does, and Compute has just used it.
  GetDBMechanism()->GetConnection()->SetConnected(false);
  const TDriverRun read = Send(
      {Request(QStringLiteral("{\"khdId\":7,\"nsrsbh\":\"%1\",\"sdyf\":\"2024-02\",\"sdxm\":\"0101\"}").arg(kNumber))},
      keyFile);
  const TJsonValue readAnswer = read.Answer(0);
  const TJsonValue* items = readAnswer.FindPath(QStringLiteral("data.taxList"));
  ASSERT_TRUE(items) << read.Answers.join(u'\n');
  ASSERT_EQ(items->Count(), 2);
  // Both persons have the same amounts, so one value fits both. The taxable part is 18500 and 3%
  // of it is 555.00, found in February's item as the tax already withheld.
  for (int32_t i = 0; i < items->Count(); ++i)
    EXPECT_EQ(items->At(i).TextAt(QStringLiteral("taxWithholding")), QStringLiteral("555.00"))
        << "January's tax: (30000 - 5000 - 4500 - 2000) x 3%";
}

}  // namespace
