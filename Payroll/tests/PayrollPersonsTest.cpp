// The payroll program's person requests through the stand-in: listing,
// changing, adding and verifying the register's persons.

#include "PayrollDriverFixture.h"

#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "TaxOffice/TaxOffice.h"

#include <optional>

namespace {

// Valid resident identity cards: a woman born 1949-12-31, a man born
// 1985-06-15, a woman born 1992-02-20.
const char* const kCardA = "11010519491231002X";
// Digits 7 to 14 of a card number hold the birth date, and an odd 17th digit means a man: here
// 19850615 and 3. The last digit is a checksum: the weighted sum is 210, 210 mod 11 is 1, and
// remainder 1 maps to 0. A changed number must keep all of this in step with the sex and birth
// date passed to Person.
const char* const kCardB = "110101198506151230";
const char* const kCardC = "110101199202200042";

// The extra text goes in right after "hired", so it must bring its own leading comma; left empty,
// the object stays valid JSON. All five values go into one arg() call, so a percent sign inside a
// value is not taken for a placeholder.
QString Person(const char* name, const char* number, const char* sex, const char* birth, const QString& extra = {}) {
  return QStringLiteral(
             "{\"name\":\"%1\",\"identificationType\":\"居民身份证\",\"identificationNo\":\"%2\",\"sex\":\"%3\","
             "\"dateOfBirth\":\"%4\",\"nation\":\"156\",\"entranceTime\":\"2024-01-01\",\"hired\":\"1\"%5}")
      .arg(QString::fromUtf8(name), QLatin1String(number), QLatin1String(sex), QLatin1String(birth), extra);
}

const QString kFirst = Person("王芳", kCardA, "0", "1949-12-31", QStringLiteral(",\"employeeNo\":\"001\""));
const QString kSecond = Person("李强", kCardB, "1", "1985-06-15", QStringLiteral(",\"employeeNo\":\"002\""));
// replace() changes the string in place, so it works on a copy of kSecond. Only the entrance date
// matches; the birth date stays readable. kSecond must be defined above this line, because the
// constants are initialised in order.
const QString kBadDate = QString(kSecond).replace(QStringLiteral("\"2024-01-01\""), QStringLiteral("\"2024/13/01\""));
// Unlike the entries from Person, this one has neither "hired" nor "employeeNo".
const QString kForeign = QStringLiteral(
    "{\"name\":\"John Smith\",\"identificationType\":\"外国护照\",\"identificationNo\":\"E12345678\","
    "\"sex\":\"1\",\"dateOfBirth\":\"1980-01-01\",\"nation\":\"840\",\"entranceTime\":\"2024-01-01\"}");
const QString kOverseasText = QStringLiteral(
    "外籍人员无法申报正常工资薪金，请从工资表中删除后在个税申报软件中直接填写【外籍人员正常工资薪金】。");

// Tests build request files with Kind and List, send them with Run, and then check both the
// answers and the stored rows, which Column and Persons read straight from the table NSRJCXXZB.
class PayrollPersons : public PayrollDriverFixture {
 protected:
  // A request of a kind for the entered company and month.
  QString Kind(int kind, const QString& members) {
    // The comma is added only when there are members, so Kind(1, {}) still ends in valid JSON. The
    // kind is filled in first and the members last, so their text is never searched for
    // placeholders.
    return Request(QStringLiteral("{\"khdId\":%1,\"nsrsbh\":\"%2\",\"sdyf\":\"2024-01\"%3}")
                       .arg(kind)
                       .arg(kNumber, members.isEmpty() ? QString() : QLatin1Char(',') + members));
  }
  // The tests below use kind 2 to update, 3 to add and 4 to verify. As in Person, extra starts
  // with its own comma, for example ,"skipVerify":true.
  QString List(int kind, const QStringList& persons, const QString& extra = {}) {
    return Kind(kind, QStringLiteral("\"employeeList\":[%1]%2").arg(persons.join(QLatin1Char(',')), extra));
  }
  TDriverRun Run(const QStringList& files) {
    // The test's own database connection is closed before the requests go out. Requests in one
    // call are answered in order, so Answer(i) belongs to files[i].
    GetDBMechanism()->GetConnection()->SetConnected(false);
    TDriverRun run = Send(files, keyFile);
    // This check does not stop the test; it prints the run's error output when an answer is
    // missing.
    EXPECT_EQ(run.Answers.size(), files.size()) << run.Errors;
    return run;
  }
  // The column name and card number are pasted into the SQL text, so pass only fixed names and the
  // card constants. The search is limited to the entered company.
  QString Column(const char* column, const char* number) {
    return Scalar(QStringLiteral("SELECT %1 FROM NSRJCXXZB WHERE KJYWRID = %2 AND ZZHM = '%3'")
                      .arg(QLatin1String(column))
                      .arg(kCompanyId)
                      .arg(QLatin1String(number)));
  }
  // Counts the rows of all companies, so the exact numbers in the tests rely on a register that
  // starts empty.
  int Persons() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM NSRJCXXZB")).toInt(); }
  // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, not
  // the test that called it.
  void AddTwo() {
    const TDriverRun run = Run({List(3, {kFirst, kSecond})});
    ASSERT_EQ(run.Answers.size(), 1);
    ASSERT_TRUE(run.Answer(0).Find(QStringLiteral("success"))->ToBool()) << run.Answers[0];
    ASSERT_EQ(Persons(), 2);
  }
};

// The rejected entries of an answer: "name|error" each.
QStringList Rejected(const TJsonValue& answer) {
  QStringList listed;
  // Without a "data.employeeList" the pointer is null and the loop ends at once, so an answer with
  // no rejections gives an empty list.
  const TJsonValue* list = answer.FindPath(QStringLiteral("data.employeeList"));
  for (int32_t i = 0; list && i < list->Count(); ++i)
    listed << list->At(i).TextAt(QStringLiteral("name")) + QLatin1Char('|') +
                  list->At(i).TextAt(QStringLiteral("error"));
  return listed;
}

// The answer's list of persons, or none.
std::optional<TJsonValue> Employees(const TJsonValue& answer) {
  const TJsonValue* list = answer.FindPath(QStringLiteral("data.employeeList"));
  // Returns a value instead of a pointer into the answer, so callers can keep the result. The
  // empty optional keeps "no list at all" apart from a list with no persons.
  return list ? std::optional<TJsonValue>(*list) : std::nullopt;
}

TEST_F(PayrollPersons, AnUnreadableDateOrAForeignPassportIsListedAndNothingIsSaved) {
  // One good entry and two bad ones go through both kinds, so verifying and adding have to reject
  // the same persons with the same texts.
  const QStringList three = {kFirst, kBadDate, kForeign};
  const TDriverRun run = Run({List(4, three), List(3, three)});
  // The accepted person is absent, and the rejected ones keep the order of the request, since the
  // lists are compared element by element.
  const QStringList expected = {QStringLiteral("李强|任职受雇日期[2024/13/01]转为日期失败，当前日期格式为yyyy-mm-dd"),
                                QStringLiteral("John Smith|") + kOverseasText};
  for (int i : {0, 1}) {
    SCOPED_TRACE(i == 0 ? "verify" : "add");
    const TJsonValue answer = run.Answer(i);
    // Rejected entries do not make the request fail: "success" stays true and the errors are found
    // only under "data".
    EXPECT_TRUE(answer.Find(QStringLiteral("success"))->ToBool()) << run.Answers[i];
    EXPECT_EQ(Rejected(answer), expected);
    // Index 1 is the foreigner, who was third in the request, because only the two rejected
    // entries are listed.
    const TJsonValue entry = Employees(answer).value_or(TJsonValue()).At(1);
    EXPECT_EQ(entry.TextAt(QStringLiteral("identificationType")), QStringLiteral("外国护照")) << "as given";
    EXPECT_EQ(entry.TextAt(QStringLiteral("identificationNo")), QStringLiteral("E12345678"));
  }
  EXPECT_EQ(Persons(), 0) << "one rejected entry keeps all out";
}

TEST_F(PayrollPersons, AddedPersonsAreListedAndAddingThemAgainSavesNothing) {
  // The order matters: the second add meets persons already stored, and both listings run after
  // the adds. The last one asks for the short form through "mode".
  const TDriverRun run = Run(
      {List(3, {kFirst, kSecond}), List(3, {kFirst, kSecond}), Kind(1, {}), Kind(1, QStringLiteral("\"mode\":\"1\""))});
  for (int i : {0, 1}) {
    EXPECT_TRUE(run.Answer(i).Find(QStringLiteral("success"))->ToBool()) << run.Answers[i];
    // With nothing rejected the answer has no "data" member at all, and this also holds for the
    // repeated add.
    EXPECT_FALSE(run.Answer(i).Find(QStringLiteral("data"))) << run.Answers[i];
  }
  EXPECT_EQ(Persons(), 2);
  EXPECT_EQ(Column("SBZT", kCardA), QStringLiteral("0")) << "never reported";
  EXPECT_EQ(Column("GH", kCardB), QStringLiteral("002"));

  const std::optional<TJsonValue> whole = Employees(run.Answer(2));
  ASSERT_TRUE(whole) << run.Answers[2];
  ASSERT_EQ(whole->Count(), 2);
  const TJsonValue& first = whole->At(0);
  // The names are collected in the order they stand in the answer and compared as a list, so a
  // member that is added, dropped or moved fails the test.
  QStringList members;
  for (const auto& member : first.Members()) members << member.first;
  EXPECT_EQ(members, (QStringList{"name",
                                  "identificationNo",
                                  "identificationType",
                                  "employStatus",
                                  "hired",
                                  "overseas",
                                  "sex",
                                  "employeeNo",
                                  "dateOfBirth",
                                  "nation",
                                  "mobile",
                                  "address",
                                  "entranceTime",
                                  "departureTime",
                                  "educationCode",
                                  "disabilityNo",
                                  "martyrNo",
                                  "disabilityFlag",
                                  "martyrFlag",
                                  "aloneFlag",
                                  "householdAddress",
                                  "connectAddress",
                                  "email",
                                  "bankName",
                                  "salaryAccount",
                                  "personalInvestment",
                                  "personalInvestmentRate",
                                  "deductDjxh",
                                  "deductRecordNum",
                                  "declareStatus",
                                  "professionCode"}))
      << "no address codes: no \"addressCode\" members";
  EXPECT_EQ(first.TextAt(QStringLiteral("name")), QStringLiteral("王芳"));
  EXPECT_EQ(first.TextAt(QStringLiteral("identificationType")), QStringLiteral("居民身份证"));
  EXPECT_EQ(first.TextAt(QStringLiteral("employStatus")), QStringLiteral("1"));
  // Not the value that was sent: "hired" goes in as "1" and is listed as "10".
  EXPECT_EQ(first.TextAt(QStringLiteral("hired")), QStringLiteral("10"));
  EXPECT_EQ(first.TextAt(QStringLiteral("overseas")), QStringLiteral("0"));
  EXPECT_EQ(first.TextAt(QStringLiteral("sex")), QStringLiteral("0"));
  EXPECT_EQ(first.TextAt(QStringLiteral("dateOfBirth")), QStringLiteral("1949-12-31"));
  EXPECT_EQ(first.TextAt(QStringLiteral("entranceTime")), QStringLiteral("2024-01-01"));
  EXPECT_EQ(first.TextAt(QStringLiteral("declareStatus")), QStringLiteral("0"));

  const std::optional<TJsonValue> brief = Employees(run.Answer(3));
  ASSERT_TRUE(brief) << run.Answers[3];
  // The short form gives six members for each person instead of the 31 checked above.
  for (int32_t i = 0; i < brief->Count(); ++i) EXPECT_EQ(brief->At(i).Members().size(), 6u);
}

TEST_F(PayrollPersons, TheFiltersFollowWhatTheEntryShows) {
  // Person always writes "hired":"1", so the extra text adds a second "hired" with "0" and the
  // replace removes the first. The entry then carries the member once.
  const QString other = Person("赵敏", kCardC, "0", "1992-02-20", QStringLiteral(",\"hired\":\"0\""))
                            .replace(QStringLiteral(",\"hired\":\"1\""), QString());
  ASSERT_EQ(Run({List(3, {kFirst, kSecond, other})}).Answers.size(), 1);
  ASSERT_EQ(Persons(), 3);
  // Leaves the three persons with states 0, 1 and 2, one each, so every filter below has something
  // to keep and something to drop.
  Exec(QStringLiteral("UPDATE NSRJCXXZB SET NSRZT = 1 WHERE ZZHM = '%1'; UPDATE NSRJCXXZB SET NSRZT = 2 WHERE ZZHM = "
                      "'%2'")
           .arg(QLatin1String(kCardB), QLatin1String(kCardC)));
  const TDriverRun run =
      Run({Kind(1, QStringLiteral("\"employStatus\":\"1\"")), Kind(1, QStringLiteral("\"employStatus\":\"2\"")),
           Kind(1, QStringLiteral("\"hired\":\"1\"")), Kind(1, QStringLiteral("\"hired\":\"99\""))});
  // Each person becomes "name:employStatus". Sorting makes the result independent of the listing
  // order; it goes by character code, which puts 李 before 王 before 赵, and the expected lists
  // follow that.
  const auto names = [&](int i) {
    QStringList listed;
    const std::optional<TJsonValue> list = Employees(run.Answer(i));
    for (int32_t k = 0; list && k < list->Count(); ++k)
      listed << list->At(k).TextAt(QStringLiteral("name")) + QLatin1Char(':') +
                    list->At(k).TextAt(QStringLiteral("employStatus"));
    listed.sort();
    return listed;
  };
  EXPECT_EQ(names(0), QStringList{"王芳:1"}) << "\"1\" keeps state 0 only";
  EXPECT_EQ(names(1), (QStringList{"李强:2", "赵敏:2"})) << "\"2\" keeps states 1 and 2";
  // The filter "1" keeps the two persons who were added with "hired":"1", although that is listed
  // as "10".
  EXPECT_EQ(names(2), (QStringList{"李强:2", "王芳:1"})) << "employees";
  // The person added with "hired":"0" is found under type 99.
  EXPECT_EQ(names(3), QStringList{"赵敏:2"}) << "one type";
}

TEST_F(PayrollPersons, AnUpdateAppliesTheRulesOfEachMember) {
  AddTwo();
  // Puts a deduction number in place first, so the update that sends "2" can show that a stored
  // number is not overwritten.
  Exec(QStringLiteral("UPDATE NSRJCXXZB SET KCYWRDJXH = '10000000000000001' WHERE ZZHM = '%1'")
           .arg(QLatin1String(kCardA)));
  // Holds just the members that identify the person, plus those under test. The remaining columns
  // are not mentioned in the request.
  const auto first = [](const QString& members) {
    return QStringLiteral("{\"name\":\"王芳\",\"identificationType\":\"居民身份证\",\"identificationNo\":\"%1\",%2}")
        .arg(QLatin1String(kCardA), members);
  };
  // Runs on its own because its answer is needed to build the next request.
  const TDriverRun listed = Run({Kind(1, {})});
  const TJsonValue stored = Employees(listed.Answer(0)).value_or(TJsonValue()).At(0);
  // The first request sends the listed person back unchanged, which proves that what a listing
  // gives out is accepted as an update. The second changes several members at once.
  const TDriverRun run = Run({
      Kind(2, QStringLiteral("\"employeeList\":[%1]").arg(stored.ToJson())),
      Kind(2, QStringLiteral("\"employeeList\":[%1]")
                  .arg(first(QStringLiteral("\"addressCode\":\"110105001001\",\"hired\":\"0\","
                                            "\"personalInvestment\":\"1000\",\"deductDjxh\":\"2\"")))),
  });
  EXPECT_TRUE(run.Answer(0).Find(QStringLiteral("success"))->ToBool()) << run.Answers[0];
  EXPECT_FALSE(run.Answer(0).Find(QStringLiteral("data"))) << "the stored person as listed changes nothing";
  EXPECT_TRUE(run.Answer(1).Find(QStringLiteral("success"))->ToBool()) << run.Answers[1];
  // A twelve-digit address code is stored whole in the street column.
  EXPECT_EQ(Column("LXDZ_JD", kCardA), QStringLiteral("110105001001"));
  // "hired" sent as "0" is stored as 99, just as when a person is added.
  EXPECT_EQ(Column("RZSGCYLX", kCardA), QStringLiteral("99"));
  EXPECT_EQ(Column("KCYWRDJXH", kCardA), QStringLiteral("10000000000000001")) << "kept while one is stored";

  // A second round against the values just stored: a shorter address code, a "hired" that is no
  // number and an amount made of asterisks.
  const TDriverRun next = Run({
      Kind(2, QStringLiteral("\"employeeList\":[%1]")
                  .arg(first(QStringLiteral("\"addressCode\":\"110105\",\"hired\":\"x\","
                                            "\"personalInvestment\":\"**********\"")))),
  });
  EXPECT_TRUE(next.Answer(0).Find(QStringLiteral("success"))->ToBool()) << next.Answers[0];
  // The six-digit code 110105 is split by padding its prefixes with zeros: 11 gives 110000, 1101
  // gives 110100, and the whole code is the district.
  EXPECT_EQ(Column("LXDZ_SHENG", kCardA), QStringLiteral("110000"));
  EXPECT_EQ(Column("LXDZ_SHI", kCardA), QStringLiteral("110100"));
  EXPECT_EQ(Column("LXDZ_QX", kCardA), QStringLiteral("110105"));
  EXPECT_EQ(Column("LXDZ_JD", kCardA), QString()) << "a six-digit code clears the street";
  EXPECT_EQ(Column("RZSGCYLX", kCardA), QStringLiteral("10")) << "no number";
  EXPECT_EQ(Column("GRGBZE", kCardA).toDouble(), 0.0) << "masked";
  const TDriverRun shown = Run({Kind(1, {})});
  // With the street cleared, the listing falls back to the district code. For a person without
  // address codes the member is left out entirely.
  EXPECT_EQ(Employees(shown.Answer(0)).value_or(TJsonValue()).At(0).TextAt(QStringLiteral("addressCode")),
            QStringLiteral("110105"));
}

TEST_F(PayrollPersons, AMissingPersonOrARefusedSaveSavesNothingAndTheCheckAlwaysRuns) {
  AddTwo();
  // Changes the employee number, not the name. It is a valid change, so its absence from the table
  // later shows that the whole request was dropped.
  const QString renamed = QString(kFirst).replace(QStringLiteral("\"001\""), QStringLiteral("\"009\""));
  const QString unknown = Person("孙丽", kCardC, "0", "1992-02-20");
  // Gives the second person a new name and the employee number that the first one holds, so both
  // columns can show that nothing was written.
  const QString takesNumber = QString(kSecond)
                                  .replace(QStringLiteral("\"002\""), QStringLiteral("\"001\""))
                                  .replace(QStringLiteral("李强"), QStringLiteral("李四"));
  // An unknown person fails the whole request with a code, while a clash of employee numbers is
  // reported per person under "data". The second request asks to skip the check, yet the clash is
  // still found.
  const TDriverRun run =
      Run({List(2, {renamed, unknown}), List(2, {takesNumber}, QStringLiteral(",\"skipVerify\":true"))});
  EXPECT_EQ(Code(run.Answer(0)), QStringLiteral("10000301")) << run.Answers[0];
  EXPECT_FALSE(run.Answer(0).Find(QStringLiteral("success"))->ToBool());
  EXPECT_EQ(Column("GH", kCardA), QStringLiteral("001")) << "nothing saved, also for the good element";
  EXPECT_TRUE(run.Answer(1).Find(QStringLiteral("success"))->ToBool()) << run.Answers[1];
  EXPECT_EQ(Rejected(run.Answer(1)), QStringList{QStringLiteral("李四|工号[001]已被[王芳]使用。")});
  EXPECT_EQ(Column("GH", kCardB), QStringLiteral("002"));
  EXPECT_EQ(Column("XM", kCardB), QStringLiteral("李强"));

  // From here on the database refuses every UPDATE of the table, which imitates a failing save. It
  // has to come after the checks above.
  Exec(QStringLiteral("CREATE TRIGGER NoChange BEFORE UPDATE ON NSRJCXXZB BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const QString mobile =
      QString(kSecond).replace(QStringLiteral("\"nation\""), QStringLiteral("\"mobile\":\"13900000000\",\"nation\""));
  // Both elements are valid on their own, so the trigger alone causes the failure.
  const TDriverRun refused = Run({List(2, {renamed, mobile})});
  EXPECT_EQ(Code(refused.Answer(0)), QStringLiteral("10000301")) << refused.Answers[0];
  EXPECT_EQ(Column("GH", kCardA), QStringLiteral("001")) << "rolled back";
  EXPECT_EQ(Column("LXDH", kCardB), QString());
}

TEST_F(PayrollPersons, ReportedPersonsAreShownSoAndAChangedMobileIsReportedAgain) {
  AddTwo();
  // The client reports the register, as its person view does.
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(kCompanyId);
  agent->SetKJYWRBM(kNumber);
  agent->SetNSRSBH(kNumber);
  agent->SetDJXH(QStringLiteral("10111010800000002"));
  // The current company must be set before report() runs.
  GlobalVars()->SetCurrentKjywr(agent.get());
  // Sends what is due to the tax office and returns the number of persons accepted; a negative
  // number means failure. The connection is closed again at the end, as before each Run.
  const auto report = [] {
    const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
    store->Reset();
    const int32_t accepted = store->ReportNsrItems(nullptr);
    EXPECT_GE(accepted, 0) << store->GetErrorInfo()->GetText();
    GetDBMechanism()->GetConnection()->SetConnected(false);
    return accepted;
  };
  ASSERT_EQ(report(), 2);
  const QString number = Column("ZZRDJXH", kCardB);
  // Without this check the later comparison with the same column would also pass if both were
  // empty.
  ASSERT_FALSE(number.isEmpty());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM NSRJCXXZB WHERE IFNULL(ZZRDJXH, '') = ''")),
            QStringLiteral("0"))
      << "no person left whom the non-resident declaration's check refuses";

  const QString mobile =
      QString(kSecond).replace(QStringLiteral("\"nation\""), QStringLiteral("\"mobile\":\"13900000000\",\"nation\""));
  // The listing comes before the update, so both persons still show as reported in it.
  const TDriverRun run = Run({Kind(1, {}), List(2, {mobile})});
  const std::optional<TJsonValue> listed = Employees(run.Answer(0));
  ASSERT_TRUE(listed) << run.Answers[0];
  for (int32_t i = 0; i < listed->Count(); ++i)
    EXPECT_EQ(listed->At(i).TextAt(QStringLiteral("declareStatus")), QStringLiteral("1"));
  EXPECT_TRUE(run.Answer(1).Find(QStringLiteral("success"))->ToBool()) << run.Answers[1];
  EXPECT_EQ(Column("LXDH", kCardB), QStringLiteral("13900000000"));
  EXPECT_EQ(Column("SBZT", kCardB), QStringLiteral("0")) << "changed reported data is to be reported again";
  EXPECT_EQ(Column("SBZT", kCardA), QStringLiteral("1"));

  // The update set the second person's SBZT back to 0, so one person is due this time instead of
  // two.
  ASSERT_EQ(report(), 1) << "only the changed person";
  EXPECT_EQ(Column("SBZT", kCardB), QStringLiteral("1"));
  EXPECT_EQ(Column("ZZRDJXH", kCardB), number) << "the office knows the person";
  const std::vector<TTaxRequest> sent = office->Office().JsonRequests();
  // back() on an empty vector is undefined, so the test must stop here if nothing was sent.
  ASSERT_FALSE(sent.empty());
  // The last request must carry the changed person's card number and not the other one's.
  EXPECT_TRUE(sent.back().requestText.contains(QLatin1String(kCardB)));
  EXPECT_FALSE(sent.back().requestText.contains(QLatin1String(kCardA)));
}

}  // namespace
