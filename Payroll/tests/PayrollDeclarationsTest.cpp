// The payroll program's requests on the month's declaration through the
// stand-in: the special additional deductions handed over, the declaration
// state of each report category, the declaration file and the company's
// registration number.

#include "PayrollDriverFixture.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/f_Kel_DeclareInfoIntf.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "TaxOffice/TaxOffice.h"

#include <QDirIterator>

namespace {

// Characters seven to fourteen read 19491231 and so agree with the dateOfBirth 1949-12-31 that
// WriteWages sends. The same number is later looked for in the declaration file and in the log.
const char* const kCard = "11010519491231002X";

class PayrollDeclarations : public PayrollDriverFixture {
 protected:
  // The members come without a leading comma, which is added here when there are some: Kind(6,
  // "\"bblb\":1") ends in "sdyf":"2024-01","bblb":1}. The last three values go in by one arg call,
  // so a percent sign inside the members is not taken for a placeholder.
  QString Kind(int kind, const QString& members, const char* month = "2024-01") {
    return Request(QStringLiteral("{\"khdId\":%1,\"nsrsbh\":\"%2\",\"sdyf\":\"%3\"%4}")
                       .arg(kind)
                       .arg(kNumber, QLatin1String(month), members.isEmpty() ? QString() : QLatin1Char(',') + members));
  }
  // Hides the fixture's Run, which takes raw driver arguments; this one takes request files and
  // goes through Send with the company's key. The files share one driver process, so a company
  // entered by the first is still entered for the later ones.
  TDriverRun Run(const QStringList& files) {
    // The driver opens the same database from its own process, so the test's connection has to be
    // closed before it starts.
    GetDBMechanism()->GetConnection()->SetConnected(false);
    TDriverRun run = Send(files, keyFile);
    EXPECT_EQ(run.Answers.size(), files.size()) << run.Errors;
    return run;
  }
  // The month's wages of one person, so that the month has its record.
  void WriteWages() {
    // The order matters: kind 3 hands over the person and kind 8 then writes a payment of 30000
    // for the same identification number. Both go in one run, and the success of the second is
    // what the helper insists on.
    const TDriverRun run =
        Run({Kind(3, QStringLiteral("\"employeeList\":[{\"name\":\"王芳\",\"identificationType\":\"居民身份证\","
                                    "\"identificationNo\":\"%1\",\"sex\":\"0\",\"dateOfBirth\":\"1949-12-31\","
                                    "\"nation\":\"156\",\"entranceTime\":\"2024-01-01\",\"hired\":\"1\"}]")
                         .arg(QLatin1String(kCard))),
             Kind(8, QStringLiteral("\"sdxm\":\"0101\",\"taxList\":[{\"name\":\"王芳\",\"identificationType\":"
                                    "\"居民身份证\",\"identificationNo\":\"%1\",\"payment\":30000}]")
                         .arg(QLatin1String(kCard)))});
    ASSERT_EQ(run.Answers.size(), 2);
    ASSERT_TRUE(run.Answer(1).Find(QStringLiteral("success"))->ToBool()) << run.Answers[1];
  }
  // Each comparison adds 0 or 1, so the sum is the number of JSON requests the office received
  // under this business code.
  int OfficeRequests(const char* code) {
    int count = 0;
    for (const TTaxRequest& r : office->Office().JsonRequests()) count += r.businessCode == QLatin1String(code);
    return count;
  }
};

// An answer without a "success" member counts as failed, since the pointer is tested before it is
// read.
bool Success(const TJsonValue& answer) {
  const TJsonValue* success = answer.Find(QStringLiteral("success"));
  return success && success->ToBool();
}

// CryptBytes works in place, hence the copy. The cipher bytes are turned into Base64 because they
// travel inside a JSON string.
QString Encoded(const QByteArray& plain) {
  QByteArray cipher = plain;
  TDes(GatewayCipherKey()).CryptBytes(cipher, false);
  return QString::fromLatin1(cipher.toBase64());
}

TEST_F(PayrollDeclarations, EachCategoryAnswersItsRecordOfTheEnteredMonth) {
  WriteWages();
  // Answers 0 to 3 belong to categories 1 to 4, answer 4 to February, answer 5 to January's file
  // and answer 6 to February's. The first request enters 2024-01, which is why both February
  // requests are refused with 10000003.
  const TDriverRun run =
      Run({Kind(6, QStringLiteral("\"bblb\":1")), Kind(6, QStringLiteral("\"bblb\":2")),
           Kind(6, QStringLiteral("\"bblb\":3")), Kind(6, QStringLiteral("\"bblb\":4")),
           Kind(6, QStringLiteral("\"bblb\":1"), "2024-02"),
           Kind(9, QStringLiteral("\"companyId\":\"C1\",\"operatorId\":\"O1\"")), Kind(9, {}, "2024-02")});
  // The table keeps the month as 202401, while requests and answers write 2024-01.
  const QString wysbh = Scalar(QStringLiteral("SELECT WYSBH FROM Kel_YKYJ_SBZB WHERE SDYF = '202401'"));
  ASSERT_FALSE(wysbh.isEmpty());
  const TJsonValue resident = run.Answer(0);
  ASSERT_TRUE(Success(resident)) << run.Answers[0];
  EXPECT_EQ(resident.TextAt(QStringLiteral("data.batchNumber")), wysbh);
  EXPECT_FALSE(resident.TextAt(QStringLiteral("data.declareStatus")).isEmpty()) << run.Answers[0];
  // Category 2 is a known one without a record here, so it answers 10000501 and quotes the month
  // in the request's own form. Category 4 below gets 10000004, which names the member as wrong.
  EXPECT_EQ(Code(run.Answer(1)), QStringLiteral("10000501"));
  EXPECT_EQ(run.Answer(1).TextAt(QStringLiteral("message")), QStringLiteral("未查询到当前月份[2024-01]的申报信息"));
  EXPECT_TRUE(Success(run.Answer(2))) << "the non-resident record; " << run.Answers[2];
  EXPECT_EQ(Code(run.Answer(3)), QStringLiteral("10000004"));
  EXPECT_TRUE(run.Answer(3).TextAt(QStringLiteral("message")).contains(QStringLiteral("【bblb】")));
  EXPECT_EQ(Code(run.Answer(4)), QStringLiteral("10000003")) << "another month than the entered one";

  const TJsonValue file = run.Answer(5);
  ASSERT_TRUE(Success(file)) << run.Answers[5];
  EXPECT_EQ(file.TextAt(QStringLiteral("data.companyId")), QStringLiteral("C1"));
  EXPECT_EQ(file.TextAt(QStringLiteral("data.operatorId")), QStringLiteral("O1"));
  EXPECT_EQ(file.TextAt(QStringLiteral("data.batchNumber")), wysbh);
  EXPECT_EQ(file.TextAt(QStringLiteral("data.declareMonth")), QStringLiteral("2024-01"));
  // The report comes as Base64 text; the identification number is searched for in the decoded
  // bytes.
  const QByteArray xml = QByteArray::fromBase64(file.TextAt(QStringLiteral("data.gt3Xml")).toLatin1());
  EXPECT_TRUE(xml.contains(kCard)) << "the month's main report";
  QStringList left;
  // The whole data root is searched by the name built from the batch number, so the check does not
  // depend on which folder the file was written to.
  QDirIterator it(root.Path(), {wysbh + QStringLiteral(".xml")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) left << it.next();
  EXPECT_TRUE(left.isEmpty()) << "the file leaves the query folder once encoded: " << left.join(u' ');
  EXPECT_EQ(Code(run.Answer(6)), QStringLiteral("10000003"));
}

// The record is saved through this process's own manager and then read by the driver's process.
// Category 2 without such a record answers 10000501, as the test above shows, so a success here
// comes from the saved row.
TEST_F(PayrollDeclarations, AClassifiedIncomeRecordOfTheMonthGivesItsBatchNumber) {
  const IntfPtr<IKel_DeclareManager> manager = Kel_FLSD_CategoryManager()->GetDeclareManager();
  ASSERT_TRUE(manager);
  const IntfPtr<IKel_DeclareInfo> info = manager->NewDeclareInfo();
  info->SetKJYWRID(kCompanyId);
  info->SetSDYF(QStringLiteral("202401"));
  info->SetSBCS(1);
  // A value that could come from nowhere else, so that finding it as batchNumber identifies this
  // record.
  info->SetWYSBH(QStringLiteral("FLSD202401"));
  info->SetSBBZ(SBBZ_Declared);
  info->SetSBFKBZ(SBFKBZ_Accepted);
  ASSERT_EQ(manager->SaveDeclareInfo(info.get()), 0) << manager->GetErrorInfo()->GetText().toStdString();
  GetDBMechanism()->GetConnection()->SetConnected(false);
  const TDriverRun run = Run({Kind(6, QStringLiteral("\"bblb\":2"))});
  ASSERT_TRUE(Success(run.Answer(0))) << run.Answers.join(u' ').toStdString();
  EXPECT_EQ(run.Answer(0).TextAt(QStringLiteral("data.batchNumber")), QStringLiteral("FLSD202401"));
  // The expected wording is taken from the same object that was saved, so the test follows the
  // text that SBBZ and SBFKBZ lead to and does not spell it out.
  EXPECT_EQ(run.Answer(0).TextAt(QStringLiteral("data.declareStatus")), info->GetSBZTText());
}

TEST_F(PayrollDeclarations, DeductionsAreHandedToTheDeductionService) {
  WriteWages();
  // This is the plain list; Encoded enciphers it before it is placed in the request as one string.
  const QByteArray list = QStringLiteral(
                              "[{\"zzlx\":\"201\",\"zzhm\":\"%1\",\"nd\":\"2024\",\"kclx\":\"ZNJY\",\"yje\":\"2000\","
                              "\"qsyf\":\"202401\",\"zzyf\":\"202412\"}]")
                              .arg(QLatin1String(kCard))
                              .toUtf8();
  // The second list is no Base64 at all, as an asterisk is outside its alphabet. It follows the
  // good one in the same run, so the count of 1 below also shows that the refused list stored
  // nothing.
  const TDriverRun run = Run({Kind(5, QStringLiteral("\"zxfjkcList\":\"%1\"").arg(Encoded(list))),
                              Kind(5, QStringLiteral("\"zxfjkcList\":\"***\""))});
  EXPECT_TRUE(Success(run.Answer(0))) << run.Answers[0];
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_ZXFJKC_XZB WHERE KCLX = 'ZNJY'")), QStringLiteral("1"));
  EXPECT_EQ(Code(run.Answer(1)), QStringLiteral("10000901"));
  EXPECT_EQ(run.Answer(1).TextAt(QStringLiteral("message")), QStringLiteral("专项附加扣除信息应为JSON数组。"));
  const QString log = QString::fromUtf8(ReadFile(root.Path() + QStringLiteral("/logs/operation.log")));
  EXPECT_FALSE(log.contains(QLatin1String(kCard))) << "no person's number reaches a log";
}

TEST_F(PayrollDeclarations, TheRegistrationNumberIsRefreshedForTheEnteredCompanyOnly) {
  // Set before the driver is started, because the requests are served in that process and not in
  // this one.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("UpdateDJXH"), QStringLiteral("1"));
  const QString refresh = Kind(10, {});
  // A different company in the middle of the run: it has to be refused with 10000002 without
  // displacing the company entered by the first request.
  const QString other = Request(
      QStringLiteral("{\"khdId\":10,\"nsrsbh\":\"%1\",\"sdyf\":\"2024-01\"}").arg(QStringLiteral("110108000000001")));
  const TDriverRun run = Run({refresh, other, Kind(1, {})});
  ASSERT_TRUE(Success(run.Answer(0))) << run.Answers[0];
  EXPECT_EQ(run.Answer(0).TextAt(QStringLiteral("data.djxh")), QStringLiteral("10111010800000002"));
  // Exactly one: the first request asked the office, and the refused one did not reach it.
  EXPECT_EQ(OfficeRequests("J116"), 1);
  EXPECT_EQ(Code(run.Answer(1)), QStringLiteral("10000002"));
  EXPECT_TRUE(Success(run.Answer(2))) << "the refreshed company stays current; " << run.Answers[2];
  // With DJXHGXBZ back at 0 and the office stopped, kind 10 has nobody to ask. It answers
  // 10000205, although the company's row still holds a number.
  Exec(QStringLiteral("UPDATE KJYWRXXB SET DJXHGXBZ = 0"));
  office->Stop();
  EXPECT_EQ(Code(Run({Kind(10, {})}).Answer(0)), QStringLiteral("10000205"));
}

}  // namespace
