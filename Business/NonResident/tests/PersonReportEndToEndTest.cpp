// Persons entered in the register are reported to the tax office before
// their month is declared: the declaration is refused until then, and goes
// through from end to end afterwards.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <memory>

namespace {

// Used for both the current period and the SDYF of the wage row, so the row falls in the month
// being declared.
const QString kMonth = QStringLiteral("202401");

// Each test starts with a tax office server of its own, a loaded host and agent 7 as the current
// one; the helpers then add persons and wage rows.
class PersonReportThenDeclare : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    // The port is whatever Start returns, so the test fixes no number that could already be taken.
    UseTaxOfficePort(office->Start(0));
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();
    // A company of the office's register.
    const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
    // Must equal the literal KJYWRID in AddWageRow, or the wage row would belong to another agent.
    agent->SetKJYWRID(7);
    agent->SetNSRSBH(QStringLiteral("110108000000001"));
    agent->SetKJYWRBM(QStringLiteral("110108000000001"));
    agent->SetNSRMC(QStringLiteral("北京甲科技有限公司"));
    agent->SetDJXH(QStringLiteral("10111010800000001"));
    agent->SetZGSWJG(QStringLiteral("11101080000"));
    GlobalVars()->SetCurrentKjywr(agent.get());
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(kMonth, 0, nullptr));
  }
  void TearDown() override {
    // Drops the cached interface before HostTest::TearDown takes the host down.
    manager = nullptr;
    if (office) office->Stop();
    HostTest::TearDown();
  }

  // A foreigner of the register, as the person dialog stores one.
  QString AddPerson(const QString& name, const QString& passport) {
    const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
    const IntfPtr<INsrItem> person = store->NewNsrItem();
    person->SetXM(name);
    person->SetZZLX(QStringLiteral("208"));
    person->SetZZHM(passport);
    person->SetGJ(QStringLiteral("840"));
    person->SetXB(1);
    person->SetCSNY(EncodeDate(1980, 1, 1));
    person->SetSFWJR(true);
    person->SetRZSGCYLX(10);
    person->SetSFGY(1);
    person->SetRZSGRQ(QStringLiteral("2023-01-01"));
    QString message;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this helper returns a
    // QString.
    EXPECT_EQ(store->VerifyNsrItem(person.get(), message, {}), 0) << message.toStdString();
    const IntfPtr<INsrItems> list = store->NewNsrItems();
    list->Add(person.get());
    EXPECT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=INSERT;"), 0, 0), 0);
    return person->GetNSRID();
  }

  // One wage row of the person in the month, at 20 percent, nothing withheld yet.
  void AddWageRow(const QString& nsrid) {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    // The figures agree with each other: 12000 at 20 percent is 2400, and with nothing to deduct
    // the last column is 2400 too.
    command->SetSQL(QStringLiteral(
        "INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, SRE, MSSD, YXKCSF, QT, SQKCXMHJ, JCFY, ZYKCDJZE, "
        "YNSSDE, SL, YNSE, JMSE, YKJSE, YBTSE) VALUES (7, :NSRID, :SDYF, '0102', 12000, 0, 0, 0, 0, 0, 0, 12000, 20, "
        "2400, 0, 0, 2400)"));
    command->GetParams()->SetParam(QStringLiteral("NSRID"), nsrid);
    command->GetParams()->SetParam(QStringLiteral("SDYF"), kMonth);
    ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
  }

  IntfPtr<IFJMDeclareManager> Manager() {
    // Fetched on first use, after SetUp, and then kept, so GetErrorInfo asks the same object that
    // ran the failed call.
    if (!manager) manager = Kel_FJM_CategoryManager()->GetDeclareManager();
    return manager;
  }

  std::unique_ptr<TTaxOfficeServer> office;
  IntfPtr<IFJMDeclareManager> manager;
};

}  // namespace

TEST_F(PersonReportThenDeclare, AMonthOfReportedPersonsIsDeclared) {
  const QString first = AddPerson(QStringLiteral("John Smith"), QStringLiteral("X12345678"));
  // Has no wage row, so two persons are reported below but one row is declared.
  AddPerson(QStringLiteral("Anna Berg"), QStringLiteral("P998877"));
  AddWageRow(first);

  // Not reported yet: the check before the declaration stops it.
  const IntfPtr<IKel_DeclareInfo> info = Manager()->GetDeclareInfo();
  ASSERT_TRUE(info);
  // Any nonzero result counts as a refusal; the message text shows that the unreported persons
  // were the cause.
  EXPECT_NE(Manager()->Declare(info.get(), nullptr), 0);
  EXPECT_TRUE(Manager()->GetErrorInfo()->GetText().contains(QStringLiteral("从未报送成功过的人员")))
      << Manager()->GetErrorInfo()->GetText().toStdString();
  // The refusal has to come before anything is stored at the office.
  EXPECT_FALSE(office->Office().Declaration(info->GetWYSBH()));

  ASSERT_EQ(TaxNsrManager()->ReportNsrItems(nullptr), 2) << TaxNsrManager()->GetErrorInfo()->GetText().toStdString();
  // Reuses the info of the refused attempt, so a refusal must leave it fit for another try.
  ASSERT_EQ(Manager()->Declare(info.get(), nullptr), 0) << Manager()->GetErrorInfo()->GetText().toStdString();
  const std::optional<TStoredDeclaration> received = office->Office().Declaration(info->GetWYSBH());
  ASSERT_TRUE(received);
  EXPECT_EQ(received->rowCount, 1);
  // Sending and acceptance are separate steps: after Declare returns 0, FeedBack has to run before
  // the info is checked for the office's verdict.
  ASSERT_EQ(Manager()->FeedBack(info.get(), nullptr), 0) << Manager()->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(info->GetSBFKBZ(), SBFKBZ_Accepted) << Manager()->GetErrorInfo()->GetText().toStdString();
}
