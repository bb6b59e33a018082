// The special additional deductions through the real library, host and tax
// office: the download from the office's sample fixture, the prefill check
// and rule, the fill of the wage items and deductions handed over.

#include "ResidentTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/YKYJQueryManagerIntf.h"
#include "Host/Services/NetProtocol.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <QFile>

#include <memory>

namespace {

// The tests run the deduction manager against a tax office server started in the same process,
// which answers from a JSON fixture. Deductions travel from the office into Kel_ZXFJKC_XZB,
// through the prefill, and from there into the month's wage rows; other tests hand them over as
// JSON text or download insurance policies. This agent code ties the sides together: it is set on
// the current company and expected in the stored records. The company, the server's port and the
// fixture therefore have to be in place before a download.
const QString kAgentCode = QStringLiteral("91310000MA1FL00001");

// Starts each test with a running office and two registered persons, A and B. The office is owned
// by the fixture and lives as long as one test.
class ResidentDeductionTest : public ResidentTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the lines below use what it provides, such as the root
    // directory under which the office keeps its data.
    ResidentTest::SetUp();
    const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
    // The same 12 is written into the rows inserted by SQL in these tests; with another number the
    // managers would be working for a company that has none of them.
    company->SetKJYWRID(12);
    company->SetNSRSBH(kAgentCode);
    company->SetKJYWRBM(kAgentCode);
    GlobalVars()->SetCurrentKjywr(company.get());
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    // Port 0 lets the system choose a free port, so the number is known only after the start and
    // is then written to the configuration, where the client side looks it up.
    const int port = office->Start(0);
    GetSubAppInfo()->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
    QFile fixture(QStringLiteral(BREVIK_SOURCE_DIR "/TaxOffice/fixtures/deductions.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    office->Office().SetDeductionFixture(QString::fromUtf8(fixture.readAll()));
    AddResident(QStringLiteral("A"), QStringLiteral("张三"), QStringLiteral("110105199003071239"));
    AddResident(QStringLiteral("B"), QStringLiteral("李四"), QStringLiteral("310101198506123456"));
  }
  void TearDown() override {
    // The pointer is still null if the set-up failed before creating the office. Stopping comes
    // before the base tear-down, while the directory the office was given still belongs to this
    // test.
    if (office) office->Stop();
    ResidentTest::TearDown();
  }

  // The person is written straight into the table, behind the register's back, so the register is
  // reset afterwards to take notice of the new row. The id also serves as the staff number.
  void AddResident(const QString& nsrId, const QString& name, const QString& id) {
    Execute(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT, SBZT, "
                           "RZZT) VALUES (12, '%1', '%1', '%2', '201', '%3', 10, '2020-01-01', 0, '1', '1')")
                .arg(nsrId, name, id));
    TaxNsrManager()->Reset();
  }

  IntfPtr<IKel_ZXFJKC_CategoryManager> Deductions() { return Kel_ZXFJKC_CategoryManager(); }
  // Joins the manager's messages into one text. An entry with kReportFileErrorCode holds the path
  // of a report file instead of a message, so the file's content takes its place; if the file
  // cannot be opened, the path itself stays in the text.
  QString Errors() {
    const IntfPtr<IErrorInfo> errors = Deductions()->GetErrorInfo();
    QString text;
    for (int i = 0; i < errors->GetCount(); ++i) {
      QString entry = errors->GetErrorText(i);
      if (errors->GetErrorCode(i) == kReportFileErrorCode) {
        QFile file(entry);
        if (file.open(QIODevice::ReadOnly)) entry = QString::fromUtf8(file.readAll());
      }
      text += entry;
    }
    return text;
  }
  // Reads one March wage amount and formats it with two decimals, so the comparison does not
  // depend on how the database renders the number: 12000 and 12000.0 both become 12000.00.
  QString Value(const QString& nsrId, const QString& column) {
    return Currency::Parse(Scalar(QStringLiteral("SELECT %1 FROM Kel_YKYJ_GZXJB WHERE NSRID = '%2' AND SDYF = '202403'")
                                      .arg(column, nsrId)))
        .ToFixed(2);
  }

  std::unique_ptr<TTaxOfficeServer> office;
};

TEST_F(ResidentDeductionTest, DownloadedDeductionsArePrefilledByTheRuleAndFilledIntoTheMonth) {
  // The wage items have to exist before the fill, which puts the deductions into rows of the month
  // already stored.
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  for (const char* person : {"A", "B"})
    ASSERT_EQ(wages->SaveTaxItem(NewItem(*wages, QLatin1String(person), QStringLiteral("20000")).get(),
                                 QStringLiteral("SAVETYPE=INSERT;")),
              0);
  EXPECT_EQ(Deductions()->GetNsrReportState(), 0);
  IntfPtr<INsrItems> ready;
  EXPECT_EQ(Deductions()->CheckUnreportedNsrs(QString(), ready, nullptr), 6);

  ASSERT_EQ(Deductions()->DownloadZXFJKC(QStringLiteral("QL=1;ZD=1;"), nullptr), 0) << Errors().toStdString();
  EXPECT_TRUE(Errors().contains(QStringLiteral("2位"))) << Errors().toStdString();
  // The office answers this agent's persons only.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_ZXFJKC_XZB")), QStringLiteral("4"));

  // The check answers true and yet leaves a message that names B and not A, so the message is a
  // notice about a person and does not stop the prefill.
  EXPECT_TRUE(Deductions()->CheckCanPrefill(12, QStringLiteral("2024")));
  EXPECT_TRUE(Errors().contains(QStringLiteral("李四"))) << Errors().toStdString();
  EXPECT_FALSE(Errors().contains(QStringLiteral("张三"))) << Errors().toStdString();
  ASSERT_EQ(Deductions()->PrefillZXFJKC(nullptr, nullptr), 0) << Errors().toStdString();

  // The fill is offered by the wage manager's own interface, not by the general item manager,
  // hence the conversion.
  const IntfPtr<IKel_YKYJ_TaxItemManagerGZXJ> salary = wages.As<IKel_YKYJ_TaxItemManagerGZXJ>();
  ASSERT_EQ(salary->FillZXFJKC(nullptr, QStringLiteral("FW=1;FG=1;"), nullptr), 0)
      << salary->GetErrorInfo()->GetText().toStdString();
  // The two kinds have to add up to the total column: 12000 + 4500 = 16500.
  EXPECT_EQ(Value(QStringLiteral("A"), QStringLiteral("ZNJYZC")), QStringLiteral("12000.00"));
  EXPECT_EQ(Value(QStringLiteral("A"), QStringLiteral("ZFZJZC")), QStringLiteral("4500.00"));
  EXPECT_EQ(Value(QStringLiteral("A"), QStringLiteral("BQZXFJKCHJ")), QStringLiteral("16500.00"));
  // B has a wage row like A, but the fill leaves both housing amounts at zero, in line with the
  // notice given by the check.
  EXPECT_EQ(Value(QStringLiteral("B"), QStringLiteral("ZFDKLXZC")), QStringLiteral("0.00"));
  EXPECT_EQ(Value(QStringLiteral("B"), QStringLiteral("ZFZJZC")), QStringLiteral("0.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB WHERE GXBZ = 1")), QStringLiteral("0"))
      << "the month is computed with the deductions";
}

// "QL" = "1" takes the office's records of the year in place of every stored
// one; without it a person the office has nothing for keeps what was stored.
TEST_F(ResidentDeductionTest, TheFullDownloadReplacesEveryStoredRecordOfTheYear) {
  // C is registered here but gets no records from the office, so what happens to C's stored row
  // depends on the option alone.
  AddResident(QStringLiteral("C"), QStringLiteral("赵六"), QStringLiteral("320102198801011234"));
  const struct {
    const char* Option;
    const char* Kept;  // of C's record, withdrawn at the office
  } cases[] = {{"QL=1;", "0"}, {"QL=1;ZD=1;", "0"}, {"", "1"}, {"QL=0;", "1"}};
  // An empty option has to behave like "QL=0;", and adding "ZD=1;" to "QL=1;" must not change the
  // outcome.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Option);
    // Each case starts again from one stored row for A and one for C, so no case sees what an
    // earlier one left. The kind JXJY is not among those the office returns for A, which makes a
    // leftover row of A's visible in the list of kinds below.
    Execute(QStringLiteral("DELETE FROM Kel_ZXFJKC_XZB"));
    for (const char* person : {"A", "C"})
      Execute(QStringLiteral("INSERT INTO Kel_ZXFJKC_XZB (KJYWRID, ND, NSRID, KCLX, YKCJE, SL, QSYF, ZZYF, CJLY, "
                             "KCYWR, XZSJ, YXBZ) VALUES (12, '2024', '%1', 'JXJY', 400, '1', '202401', '202412', "
                             "'1', '%2', '2024-01-05 10:00:00', 1)")
                  .arg(QLatin1String(person), kAgentCode));
    ASSERT_EQ(Deductions()->DownloadZXFJKC(QString::fromLatin1(c.Option), nullptr), 0) << Errors().toStdString();
    // The whole text is compared, so the message has to be the same for all four options and the
    // count of two must not include C.
    EXPECT_EQ(Errors(), QStringLiteral("系统已下载到2位纳税人的专项附加扣除信息。"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_ZXFJKC_XZB WHERE NSRID = 'C'")), QLatin1String(c.Kept));
    // A person the office answers for has the office's records only.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(KCLX) FROM (SELECT KCLX FROM Kel_ZXFJKC_XZB WHERE "
                                    "NSRID = 'A' ORDER BY KCLX)")),
              QStringLiteral("ZFZJ,ZNJY"));
  }
}

TEST_F(ResidentDeductionTest, HandedOverDeductionsAreStoredOnlyWhenEveryRecordHolds) {
  // Kept as a bare object without brackets, so the cases can alter one field and wrap it into an
  // array themselves.
  const QString valid =
      QStringLiteral(R"({"zzlx":"201","zzhm":"110105199003071239","nd":"2024","kclx":"SYLR","yje":"3000.00","sl":"1",)"
                     R"("qsyf":"202401","zzyf":"202412"})");
  // Refused is both the expected answer of the call and the key to the expected row count.
  struct TCase {
    const char* What;
    QString Text;
    bool Refused;
  };
  // The accepted case has to stay last: the table is not emptied between cases, so a row stored
  // earlier would spoil the count of 0 expected after each refusal. The mixed case puts an empty
  // object behind a good record, which shows that the good one is not kept on its own. For this
  // kind 3000.00 is accepted and 3500.00 is refused.
  const TCase cases[] = {
      {"not an array", QStringLiteral("{}"), true},
      {"a person not in the register",
       QStringLiteral(R"([{"zzlx":"201","zzhm":"440300199201014564","nd":"2024","kclx":"SYLR","yje":"3000.00",)"
                      R"("qsyf":"202401","zzyf":"202412"}])"),
       true},
      {"an unknown kind", QString(valid).replace(QStringLiteral("SYLR"), QStringLiteral("XXXX")).prepend(u'[') + u']',
       true},
      {"above the standard",
       QString(valid).replace(QStringLiteral("3000.00"), QStringLiteral("3500.00")).prepend(u'[') + u']', true},
      {"a valid one after a refused one", QStringLiteral("[") + valid + QStringLiteral(",{}]"), true},
      {"valid", QStringLiteral("[") + valid + QStringLiteral("]"), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // A true result means refused, the reverse of what a save might suggest, so it is compared
    // with Refused directly.
    EXPECT_EQ(Deductions()->SaveZXFJKCInfos(c.Text, nullptr), c.Refused) << Errors().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_ZXFJKC_XZB")),
              c.Refused ? QStringLiteral("0") : QStringLiteral("1"));
  }
  // Reads the row left by the last case. Handed-over records carry the source 2, unlike the 1 in
  // the rows the replacement test inserts, and the agent code is filled in although the JSON does
  // not contain it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CJLY || KCYWR FROM Kel_ZXFJKC_XZB")), QStringLiteral("2") + kAgentCode);
}

TEST_F(ResidentDeductionTest, TheInsuranceDownloadFillsTheKindsList) {
  const IntfPtr<IKel_YKYJ_QueryManager> query = Categories()->GetQueryManager().As<IKel_YKYJ_QueryManager>();
  ASSERT_TRUE(query);
  const QString digest = QStringLiteral("E10ADC3949BA59ABBE56E057F20F883E");
  // An empty digest is turned down with -1, and the next call with a digest succeeds, so the
  // refusal leaves nothing behind that blocks it.
  EXPECT_EQ(query->DownloadInsuranceInfo(QString(), 0, 0), -1) << "no password, no request";
  ASSERT_EQ(query->DownloadInsuranceInfo(digest, 0, 0), 0) << query->GetErrorInfo()->GetText().toStdString();
  // After a success the error text holds a plain "1", so a text that is not empty does not mean
  // failure here; the return value decides.
  EXPECT_EQ(query->GetErrorInfo()->GetText(), QStringLiteral("1"));
  // Joining with || yields NULL as soon as one part is NULL, so this single comparison also shows
  // that all four columns were filled.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NSRID || ':' || SYSBM || ':' || YDKDKBF || ':' || DKZT FROM "
                                  "Kel_YKYJ_ZBXSYJKBX")),
            QStringLiteral("A:Y31000020240000123:200.0:0"));
  // The second argument chooses the list: with 0 only the health table is filled, with 1 the
  // pension table, as the last download shows.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_ZBXSYYLBX")), QStringLiteral("0"));
  // Downloaded again, the list is replaced, not added to.
  ASSERT_EQ(query->DownloadInsuranceInfo(digest, 0, 0), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_ZBXSYJKBX")), QStringLiteral("1"));
  ASSERT_EQ(query->DownloadInsuranceInfo(digest, 1, 0), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SYSBM FROM Kel_YKYJ_ZBXSYYLBX")), QStringLiteral("P31000020240000456"));
  // The digest is kept nowhere on the office's side.
  for (const TTaxRequest& kept : office->Office().JsonRequests())
    EXPECT_FALSE(kept.head.values().contains(digest)) << kept.businessCode.toStdString();
}

}  // namespace
