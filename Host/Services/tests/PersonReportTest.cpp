// The report of the register's persons to the tax office stand-in.

#include "HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <memory>

namespace {

// Enter uses Code as both KJYWRBM and NSRSBH. Djxh has to belong to the same company, or the
// office refuses the report.
struct TCompany {
  int32_t Id;
  const char* Code;
  const char* Djxh;
};
constexpr TCompany kFirst = {7, "110108000000001", "10111010800000001"};
constexpr TCompany kSecond = {8, "110108000000002", "10111010800000002"};

// Fixture with a tax office server and a store for one test. A person goes in through Add, is sent
// by ReportNsrItems, and is read back with Stored, so that checks do not rest on the object the
// test still holds.
class PersonReport : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    // Port 0 asks for any free port, and Start returns the one chosen. The client side has to know
    // it before the first report.
    UseTaxOfficePort(office->Start(0));
    Enter(kFirst);
  }
  void TearDown() override {
    store = nullptr;
    // office is null if SetUp ended early. One test has already stopped the office itself, so Stop
    // must bear a second call.
    if (office) office->Stop();
    HostTest::TearDown();
  }

  // Reset comes after the switch, so the store does not go on with the persons of the company
  // before.
  void Enter(const TCompany& company) {
    const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
    agent->SetKJYWRID(company.Id);
    agent->SetKJYWRBM(QString::fromLatin1(company.Code));
    agent->SetNSRSBH(QString::fromLatin1(company.Code));
    agent->SetDJXH(QString::fromLatin1(company.Djxh));
    GlobalVars()->SetCurrentKjywr(agent.get());
    store = TaxNsrManager();
    store->Reset();
  }

  IntfPtr<INsrItem> Add(const QString& name, const QString& zzlx, const QString& zzhm, const QString& gj) {
    const IntfPtr<INsrItem> person = store->NewNsrItem();
    person->SetXM(name);
    person->SetZZLX(zzlx);
    person->SetZZHM(zzhm);
    person->SetGJ(gj);
    const IntfPtr<INsrItems> list = store->NewNsrItems();
    list->Add(person.get());
    // EXPECT rather than ASSERT, because a fatal assertion works only in functions returning void;
    // the person is returned even if the save failed.
    EXPECT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=INSERT;"), 0, 0), 0);
    return person;
  }
  // The person as the database holds it now.
  IntfPtr<INsrItem> Stored(const QString& nsrid) {
    QString message;
    EXPECT_EQ(store->Reload(message, nullptr), 0) << message.toStdString();
    IntfPtr<INsrItem> person;
    store->FindNsrItem(nsrid, person);
    return person;
  }
  int Reports() {
    int count = 0;
    // The comparison adds 1 for a request with code J110 and 0 for another, so other traffic does
    // not count.
    for (const TTaxRequest& r : office->Office().JsonRequests()) count += r.businessCode == QLatin1String("J110");
    return count;
  }

  std::unique_ptr<TTaxOfficeServer> office;
  IntfPtr<ITaxNsrManager> store;
};

}  // namespace

TEST_F(PersonReport, AcceptedPersonsGetTheirRegistrationNumbers) {
  const QString resident =
      Add(QStringLiteral("张三"), QStringLiteral("201"), QStringLiteral("110101199003071233"), QStringLiteral("156"))
          ->GetNSRID();
  const QString foreigner =
      Add(QStringLiteral("John Smith"), QStringLiteral("208"), QStringLiteral("X12345678"), QStringLiteral("840"))
          ->GetNSRID();
  EXPECT_EQ(store->GetUnsentCount(), 2);
  // With nullptr the unsent persons are reported, and the result is the number accepted; -1 stands
  // for a report that failed as a whole.
  ASSERT_EQ(store->ReportNsrItems(nullptr), 2) << store->GetErrorInfo()->GetText().toStdString();

  for (const QString& nsrid : {resident, foreigner}) {
    const IntfPtr<INsrItem> person = Stored(nsrid);
    ASSERT_TRUE(person);
    SCOPED_TRACE(person->GetXM().toStdString());
    EXPECT_EQ(person->GetSBZT(), QStringLiteral("1"));
    EXPECT_EQ(person->GetZZRDJXH(), office->Office().PersonRegistrationNumber(person->GetZZLX(), person->GetZZHM()));
    // Also rules out that both sides of the comparison above are empty.
    EXPECT_EQ(person->GetZZRDJXH().size(), 20);
  }
  // The office checks resident identity cards only.
  EXPECT_EQ(Stored(resident)->GetRZZT(), QStringLiteral("1"));
  EXPECT_EQ(Stored(foreigner)->GetRZZT(), QStringLiteral("0"));
  EXPECT_EQ(store->GetUnsentCount(), 0);
  // Nothing left to report: no request.
  EXPECT_EQ(store->ReportNsrItems(nullptr), 0);
  // Still 1: both persons went out in a single request, and the second call sent none.
  EXPECT_EQ(Reports(), 1);
}

TEST_F(PersonReport, ARefusedPersonKeepsItsStateWithTheOfficesReason) {
  const QString zzhm = QStringLiteral("110101199003071233");
  Add(QStringLiteral("张三"), QStringLiteral("201"), zzhm, QStringLiteral("156"));
  ASSERT_EQ(store->ReportNsrItems(nullptr), 1);
  // Another company reports the same document under another name.
  Enter(kSecond);
  const QString other = Add(QStringLiteral("张叁"), QStringLiteral("201"), zzhm, QStringLiteral("156"))->GetNSRID();
  const QString fine =
      Add(QStringLiteral("Anna Berg"), QStringLiteral("208"), QStringLiteral("P998877"), QStringLiteral("752"))
          ->GetNSRID();
  // Only the passport holder is accepted. A refused person does not fail the whole report, so the
  // result is 1 and not -1, and the error text still names the one refused.
  ASSERT_EQ(store->ReportNsrItems(nullptr), 1);
  EXPECT_TRUE(store->GetErrorInfo()->GetText().contains(QStringLiteral("张叁")))
      << store->GetErrorInfo()->GetText().toStdString();
  const IntfPtr<INsrItem> refused = Stored(other);
  EXPECT_EQ(refused->GetSBZT(), QStringLiteral("0"));
  EXPECT_TRUE(refused->GetZZRDJXH().isEmpty());
  EXPECT_TRUE(refused->GetSBYY().contains(QStringLiteral("姓名不一致"))) << refused->GetSBYY().toStdString();
  EXPECT_EQ(Stored(fine)->GetSBZT(), QStringLiteral("1"));
  // Corrected, it is accepted and under the number the office gave the document.
  refused->SetXM(QStringLiteral("张三"));
  const IntfPtr<INsrItems> list = store->NewNsrItems();
  list->Add(refused.get());
  ASSERT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=UPDATE;"), 0, 0), 0);
  ASSERT_EQ(store->ReportNsrItems(nullptr), 1) << store->GetErrorInfo()->GetText().toStdString();
  // The office keeps one number per document type and number, so the second company gets the one
  // already given to the first.
  EXPECT_EQ(Stored(other)->GetZZRDJXH(), office->Office().PersonRegistrationNumber(QStringLiteral("201"), zzhm));
  EXPECT_TRUE(Stored(other)->GetSBYY().isEmpty());
}

TEST_F(PersonReport, WithTheOfficeStoppedNothingChanges) {
  const QString nsrid =
      Add(QStringLiteral("John Smith"), QStringLiteral("208"), QStringLiteral("X12345678"), QStringLiteral("840"))
          ->GetNSRID();
  office->Stop();
  EXPECT_EQ(store->ReportNsrItems(nullptr), -1);
  const QString message = store->GetErrorInfo()->GetText();
  EXPECT_TRUE(message.startsWith(QStringLiteral("人员信息报送失败："))) << message.toStdString();
  EXPECT_GT(message.size(), QStringLiteral("人员信息报送失败：").size());
  // State, number and reason stay as before: with no answer from the office there is nothing to
  // record.
  const IntfPtr<INsrItem> person = Stored(nsrid);
  EXPECT_EQ(person->GetSBZT(), QStringLiteral("0"));
  EXPECT_TRUE(person->GetZZRDJXH().isEmpty());
  EXPECT_TRUE(person->GetSBYY().isEmpty());
}

TEST_F(PersonReport, TheOfficeRefusesAReportForAnotherCompany) {
  Add(QStringLiteral("John Smith"), QStringLiteral("208"), QStringLiteral("X12345678"), QStringLiteral("840"));
  // DJXH becomes 10111010800000002 while the company code stays 110108000000001, and the office
  // compares the two.
  GetCurrentKjywr()->SetDJXH(QString::fromLatin1(kSecond.Djxh));  // the head still names the first company
  EXPECT_EQ(store->ReportNsrItems(nullptr), -1);
  EXPECT_TRUE(store->GetErrorInfo()->GetText().contains(QStringLiteral("请求企业与登记序号不符")))
      << store->GetErrorInfo()->GetText().toStdString();
  // The refusal concerns the whole report, so the person still counts as unsent.
  EXPECT_EQ(store->GetUnsentCount(), 1);
}
