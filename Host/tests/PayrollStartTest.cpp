// A program without the host program, as a payroll program runs: it loads the
// service library itself, starts the factory, has it load the service
// configuration and select the application, loads Quarrin, and then works
// through the accessors alone against a fresh data root.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Business/NonResident/Summary/f_Kel_FJM_SBCBIntf.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Hollin/Hollin.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"

namespace {

// Builds on FactoryTest, whose SetUp has to run first because the factory and hollin are used
// right after it. Quarrin is initialised with the path of hollin, and its class lookup is then
// handed to hollin.
class WithoutTheHostProgram : public FactoryTest {
 protected:
  void SetUp() override {
    FactoryTest::SetUp();
    // A bare name lies in the installation folder of the service library.
    ASSERT_TRUE(factory->LoadConfig(QStringLiteral("ServiceConfig.app"), 0)) << factory->GetLastError().toStdString();
    ASSERT_TRUE(factory->SetCurrentApp(QStringLiteral("KelKHD"))) << factory->GetLastError().toStdString();
    ASSERT_TRUE(quarrin.Load(StageDir() + QStringLiteral("/Quarrin.so"))) << quarrin.LastError().toStdString();
    quarrin.ServicesInit(hollin.Path());
    hollin.Proc<THollinServiceLibraryProc>("HollinAddServiceLibrary")(quarrin.GetServiceClass());
  }

  // The factory reference is dropped first. GoogleTest also calls TearDown when an assertion
  // stopped SetUp half way, so Quarrin is taken down only if it was loaded. Its class lookup is
  // code inside Quarrin and must be removed from hollin before the library is unloaded.
  void TearDown() override {
    factory = nullptr;
    if (quarrin.IsLoaded()) {
      quarrin.ServicesFinal();
      hollin.Proc<THollinServiceLibraryProc>("HollinRemoveServiceLibrary")(quarrin.GetServiceClass());
      quarrin.Unload();
    }
    FactoryTest::TearDown();
  }

  TPluginLibrary quarrin;
};

TEST_F(WithoutTheHostProgram, AWageItemIsSavedLoadedBackAndSummedThroughTheAccessors) {
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  // The same number stands in the person row inserted below, which ties that person to this agent.
  agent->SetKJYWRID(21);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL5678Y"));
  agent->SetKJYWRBM(QStringLiteral("91310000MA1FL5678Y"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202403"), 0, nullptr));
  const IntfPtr<IDBCommand> person = GetDBMechanism()->NewCommand();
  ASSERT_TRUE(
      person->ExecuteSQL(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, XM, ZZLX, ZZHM, GJ) "
                                        "VALUES (21, 'P1', 'Payroll Person', '208', 'E2001', '840')")))
      << person->GetLastError().toStdString();
  // The person was inserted with plain SQL, past the manager, so it is reset before its persons
  // are read.
  TaxNsrManager()->Reset();

  const IntfPtr<IKel_FJM_TaxItemManager> wages = Kel_FJM_TaxItemManagerWJRZCGZXJ();
  ASSERT_TRUE(wages);
  ASSERT_EQ(wages->Init(), 0) << wages->GetErrorInfo()->GetText().toStdString();
  IntfPtr<IKel_FJM_TaxItem> item;
  ASSERT_EQ(wages->NewTaxItem(item, QString()), 0) << wages->GetErrorInfo()->GetText().toStdString();
  const IntfPtr<INsrItems> persons = TaxNsrManager()->GetKeyedNsrItems();
  item->SetNsr(persons->GetNsrItem(persons->IndexOfNSRID(QStringLiteral("P1"))));
  item->SetSRE(Currency(30000));
  // The tax is calculated before saving, since the amount in YNSE is compared again after the item
  // has been loaded back.
  ASSERT_EQ(item->CalcTax(QString()), 0);
  IntfPtr<IKel_FJM_TaxItems> list;
  wages->NewTaxItems(list);
  list->AddTaxItem(item.get());
  QString option = QStringLiteral("SAVETYPE=INSERT;");
  ASSERT_EQ(wages->SaveObjects(list.get(), option, nullptr), 0) << wages->GetErrorInfo()->GetText().toStdString();

  IntfPtr<IKel_FJM_TaxItems> loaded = wages->GetTaxItems();
  ASSERT_EQ(wages->LoadObjects(loaded, true, false, nullptr, nullptr, nullptr), 0)
      << wages->GetErrorInfo()->GetText().toStdString();
  // The data root is new, so the one row that comes back is the one just saved.
  ASSERT_EQ(loaded->GetCount(), 1);
  IntfPtr<IKel_FJM_TaxItem> back;
  loaded->GetTaxItem(0, back);
  EXPECT_EQ(back->GetNSRID(), QStringLiteral("P1"));
  EXPECT_EQ(back->GetSRE(), Currency(30000));
  // Compared with the calculated amount and not with a number, so the test shows the round trip
  // through the database without fixing a tax rate.
  EXPECT_EQ(back->GetYNSE(), item->GetYNSE());

  IntfPtr<IKel_FJM_SBCBItem> row;
  // The summary row is looked up by the month set above and by the item's own SDXM. The amount
  // comes back as text with two decimals: 30000 reads "30000.00".
  ASSERT_EQ(Kel_FJM_SBCBManager()->GetSBCBItem(row, QStringLiteral("202403"), item->GetSDXM()), 0);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->GetValue(QStringLiteral("SRE")), QStringLiteral("30000.00"))
      << row->GetValue(QStringLiteral("SRE")).toStdString();
  // Shows that the database in use lies under this test's own root.
  EXPECT_TRUE(GetDBMechanism()->GetConnectionText().contains(root.Path()));
}

// A program with windows registers its own user-interface service with the
// factory; the host's services then hand out that one, not their recording one.
TEST_F(WithoutTheHostProgram, AUserInterfaceServiceTheProgramRegistersIsTheOneHandedOut) {
  const IntfPtr<IUIService> own(new TRecordingUIService());
  factory->RegisterService(IUIService::IID, own.get());
  const IntfPtr<IUIService> handedOut = GlobalVars()->GetUIService();
  // Both sides are reduced to IInterface before comparing, because pointers to different
  // interfaces of one object can differ while this one identifies the object.
  EXPECT_EQ(Supports<IInterface>(handedOut.get()).get(), Supports<IInterface>(own.get()).get());
  EXPECT_EQ(UIService().get(), handedOut.get());
}

}  // namespace
