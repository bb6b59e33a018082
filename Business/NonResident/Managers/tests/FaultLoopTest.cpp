// Atomic operations run with the database failing at their first write
// statement or commit, then at the second, and so on until they succeed:
// after every failure nothing is half stored, what the caller holds is as
// before, and the database's integrity check answers ok.

#include "BulkTestSupport.h"

#include "Business/NonResident/Declare/f_Kel_FJM_DeclareIntf.h"
#include "Business/NonResident/Managers/TaxItemManagerKinds.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/YKYJCalcManagerIntf.h"
#include "Host/Services/NetProtocol.h"
#include "Host/Services/tests/DatabaseFault.h"
#include "TaxOffice/TaxOfficeServer.h"
#include "TaxPay/TaxPayG3Manager.h"

#include <functional>
#include <memory>

namespace {

// Ends the loop for an operation that never succeeds. The succeeding run comes one step after the
// last failing one, so an operation may have at most 199 steps that can fail.
constexpr int kMaxSteps = 200;

// The fixture's parts are public: the operations' table reaches them.
class FaultLoop : public BulkTest {
 public:
  using BulkTest::Exec;
  using BulkTest::host;
  using BulkTest::TempPath;

  // The base part comes first because the configuration and the persons need the started host. The
  // tax office must be running before its port is written, since Start returns the number that the
  // configuration gets.
  void SetUp() override {
    BulkTest::SetUp();
    office = std::make_unique<TTaxOfficeServer>(TempPath(QStringLiteral("taxoffice")));
    const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(office->Start(0)));
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
    // Persons from abroad with the registration numbers a declaration needs.
    AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N2|Bob|E002"), QStringLiteral("N3|Carol|E003"),
                QStringLiteral("N4|Dave|E004"), QStringLiteral("N5|Eve|E005"), QStringLiteral("N6|Frank|E006")});
    // Written past the taxpayer store, N1 getting the number RN1 for example; the Reset that
    // follows makes the store drop what it held from before the update.
    Exec(QStringLiteral("UPDATE NSRJCXXZB SET ZZRDJXH = 'R' || NSRID, GJ = '840'"));
    TaxNsrManager()->Reset();
    // What the tax office asks of the agent of a declaration.
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    agent->SetNSRMC(QStringLiteral("申城贸易有限公司"));
    agent->SetDJXH(QStringLiteral("10113100000012345678"));
    agent->SetZGSWJG(QStringLiteral("13101000000"));
    manager = new TKel_FJM_TaxItemManagerLWBC();
    ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
  }
  void TearDown() override {
    // The countdown is switched off before anything is released, so that no statement run while
    // closing down can be made to fail. The interface pointers are then let go while the host that
    // provides their services is still up.
    ArmDatabaseFault(0);
    batches = nullptr;
    payments = nullptr;
    reductions = nullptr;
    schedule = nullptr;
    record = nullptr;
    declare = nullptr;
    manager = nullptr;
    if (office) office->Stop();
    BulkTest::TearDown();
  }

  // Makes an item that is ready to save: the person is looked up in the store by NSRID, and the
  // tax is calculated after person and income are set, because it depends on them. The checks are
  // EXPECT, as a fatal assertion cannot stand in a function that returns a value. The person must
  // be among those added by SetUp.
  IntfPtr<IKel_FJM_TaxItem> NewItem(const char* nsrid, int income) {
    IntfPtr<IKel_FJM_TaxItem> item;
    EXPECT_EQ(manager->NewTaxItem(item, QString()), 0);
    const IntfPtr<INsrItems> persons = TaxNsrManager()->GetKeyedNsrItems();
    item->SetNsr(persons->GetNsrItem(persons->IndexOfNSRID(QLatin1String(nsrid))));
    item->SetSRE(Currency(income));
    EXPECT_EQ(item->CalcTax(QString()), 0);
    return item;
  }
  int32_t Save(IKel_FJM_TaxItems* items) {
    // A new string for every call, since SaveObjects takes the option by reference and could
    // change it; a repeated run thus starts with the same option as the first.
    QString option = QStringLiteral("SAVETYPE=INSERT;");
    return manager->SaveObjects(items, option, nullptr);
  }
  // The tags a save sets on its items.
  QString Tags() const {
    // Joins three values for each held item in a fixed order, so two items give six values and
    // five commas. A tag that is set, changed or dropped by a failed save makes the string differ.
    // Without a held list the result is empty.
    QStringList tags;
    for (int i = 0; held && i < held->GetCount(); ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      held->GetTaxItem(i, item);
      for (const char* key : {"STATE", "SAVERESULT", "SAVETYPE"}) {
        QString value;
        item->GetTagValue(QLatin1String(key), value);
        tags << value;
      }
    }
    return tags.join(QLatin1Char(','));
  }
  IntfPtr<IFJMDeclareManager> Declarations() {
    // Fetched on first use and then kept, so the manager that ran an operation is also the one
    // whose error list Errors reads.
    if (!declare) declare = Kel_FJM_CategoryManager()->GetDeclareManager();
    return declare;
  }
  // What the caller holds besides the database: the items' tags or the declaration record's flags.
  QString Held() {
    // Up to the declare operation no record is set and the tags are compared; from then on it is
    // the record's three flags.
    if (!record) return Tags();
    return QStringLiteral("%1,%2,%3").arg(record->GetSBBZ()).arg(record->GetSBFKBZ()).arg(record->GetZFBZ());
  }
  QString Errors() { return (declare ? declare->GetErrorInfo() : manager->GetErrorInfo())->GetText(); }

  // One operation of the table: made ready once, then run again after every failure.
  struct TOperation {
    const char* name;
    // Runs before the first comparison is taken, so what it stores or changes belongs to the state
    // that must survive a failure. It may use fatal assertions.
    std::function<void(FaultLoop&)> prepare;
    // Must return 0 for success and another value for failure, and must be able to run again from
    // the state that a failed run leaves.
    std::function<int32_t(FaultLoop&)> run;
  };

  // Runs the operation failing at step 1, 2, 3 ... until it succeeds.
  void RunUntilItSucceeds(const TOperation& operation) {
    SCOPED_TRACE(operation.name);
    operation.prepare(*this);
    // A fatal assertion inside prepare ends only that function, so the failure has to be looked
    // for here before the operation is run on half-made data.
    if (::testing::Test::HasFatalFailure()) return;
    // Both snapshots are taken once and not renewed in the loop: every failed run is compared with
    // the state before the first one, so small leftovers cannot add up unseen.
    const QString stored = DatabaseRows();
    const QString before = Held();
    for (int step = 1; step <= kMaxSteps; ++step) {
      SCOPED_TRACE(step);
      ArmDatabaseFault(step);
      const int32_t result = operation.run(*this);
      // Tells whether the run got as far as the step that was to fail. With three such steps, runs
      // 1 to 3 each reach theirs; run 4 counts only 3, which is less than 4, so nothing was made
      // to fail and the operation must have succeeded. The count is read before the countdown is
      // switched off.
      const bool failedThere = DatabaseFaultSteps() >= step;
      // Switched off before the checks, so that they work on a healthy database.
      ArmDatabaseFault(0);
      EXPECT_EQ(Scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
      if (!failedThere) {
        // A first run that never reaches step 1 would otherwise pass without a single failure
        // having been tried.
        EXPECT_GT(step, 1) << "the operation wrote nothing the countdown could fail";
        EXPECT_EQ(result, 0) << Errors().toStdString();
        // Returning 0 is not enough: an operation that skipped its work would also leave nothing
        // half stored.
        EXPECT_NE(RowChanges(stored, DatabaseRows()), QString()) << "the operation stored nothing";
        return;
      }
      // An operation that swallows the database's error would return 0 here although its write was
      // refused.
      EXPECT_NE(result, 0) << "a failed step was reported as success";
      EXPECT_EQ(RowChanges(stored, DatabaseRows()), QString()) << "something is half stored";
      EXPECT_EQ(Held(), before);
      // Stops at the first broken rule, as later steps would start from a changed state and only
      // repeat the failure. The question covers the whole test, so after a failure in one
      // operation those that follow end at their first failing step.
      if (::testing::Test::HasFailure()) return;
    }
    ADD_FAILURE() << "still failing after " << kMaxSteps << " steps";
  }

  // Stores a labour row directly, with one month for SDYF, KJYF, QSRQ and ZZRQ. The tax is a fifth
  // of the income, in line with the 20 in SL: 3000 gives 600. The order of the arg calls matters,
  // because each fills the lowest-numbered places still open.
  void AddLabourRow(const char* nsrid, const char* month, int income) {
    Exec(QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, KJYF, SDXM, SRE, YNSSDE, SL, YNSE, YBTSE, "
                        "QSRQ, ZZRQ) VALUES (%1, '%2', '%3', '%3', '0401', %4, %4, 20, %5, %5, '%3', '%3')")
             .arg(kTestAgent)
             .arg(QLatin1String(nsrid), QLatin1String(month))
             .arg(income)
             .arg(income / 5));
  }

  std::unique_ptr<TTaxOfficeServer> office;
  IntfPtr<TKel_FJM_TaxItemManagerLWBC> manager;
  IntfPtr<IKel_FJM_TaxItems> held;
  IntfPtr<IFJMDeclareManager> declare;
  IntfPtr<IKel_DeclareInfo> record;
  IntfPtr<IKel_FJM_JMSummarys> reductions;
  IntfPtr<IFJM_GQZR_Item> schedule;
  // The tax-payment manager's own steps, on an instance of the test's.
  IntfPtr<ITaxPayG3Manager> payments;
  // Points to the object that payments keeps alive; it is there because UpdateJKZB is called on
  // the class itself and not through the interface.
  TTaxPayG3Manager* paymentSteps = nullptr;
  IntfPtr<ITaxPayG3PCItems> batches;
};

TEST_F(FaultLoop, EachAtomicOperationStoresAllOrNothing) {
  // The operations run from top to bottom on one database and one fixture, and some build on those
  // before: the declaration needs the saved items, and the voiding needs the declaration. The
  // first three use different persons, N1 and N2, N3 and N4, N5 and N6. Moving an entry changes
  // what the later ones find.
  const TOperation operations[] = {
      {"save",
       [](FaultLoop& t) {
         // The list is built once and the same item objects are saved on every run, which is what
         // makes a tag left behind by a failed save visible.
         t.manager->NewTaxItems(t.held);
         t.held->AddTaxItem(t.NewItem("N1", 1000).get());
         t.held->AddTaxItem(t.NewItem("N2", 2000).get());
       },
       [](FaultLoop& t) { return t.Save(t.held.get()); }},
      {"take-over",
       [](FaultLoop& t) {
         // The take-over makes its own items, so the list of the save before is dropped and Held
         // has no tags to compare. The two rows lie in the month before the current one, where the
         // run looks for them.
         t.held = nullptr;
         t.AddLabourRow("N3", "201902", 3000);
         t.AddLabourRow("N4", "201902", 4000);
       },
       [](FaultLoop& t) { return t.manager->ImportFromPreMonth(QStringLiteral("201902"), 0, nullptr, nullptr); }},
      {"import",
       [](FaultLoop& t) {
         // The sheet is written once and read again on each run; only the saving of its rows meets
         // the failing database writes.
         WriteSheet(t.TempPath(QStringLiteral("labour.xlsx")),
                    {Utf8("*姓名|*证照类型|*证照号码|所得项目|*收入"), Utf8("Eve|外国护照|E005|一般劳务报酬所得|500"),
                     Utf8("Frank|外国护照|E006|一般劳务报酬所得|600")});
       },
       [](FaultLoop& t) {
         const TExcelColumnInfoRecs map{MapEntry("XM", "姓名", 0), MapEntry("ZZLX", "证照类型", 1),
                                        MapEntry("ZZHM", "证照号码", 2), MapEntry("SDXM", "所得项目", 3),
                                        MapEntry("SRE", "收入", 4)};
         IntfPtr<IKel_FJM_TaxItems> items;
         IntfPtr<IKel_FJM_TaxItems> errors;
         // New lists for every run, so rows read before a failed save are not saved a second time
         // with those of the next run.
         t.manager->NewTaxItems(items);
         t.manager->NewTaxItems(errors);
         const int32_t read = t.manager->ImportExcelObjects(t.TempPath(QStringLiteral("labour.xlsx")), items.get(),
                                                            errors.get(), false, map, nullptr);
         EXPECT_EQ(errors->GetCount(), 0) << t.Errors().toStdString();
         // A failed read is passed on as it is and nothing is saved. After a successful one the
         // result is that of the save, whose writes the countdown makes fail.
         return read != 0 ? read : t.Save(items.get());
       }},
      {"declare",
       [](FaultLoop& t) {
         // The record is fetched once and given to every run. Setting it also turns Held over to
         // its flags, which a failed declaration must leave as they were.
         t.record = t.Declarations()->GetDeclareInfo();
         ASSERT_TRUE(t.record) << t.Errors().toStdString();
       },
       [](FaultLoop& t) { return t.Declarations()->Declare(t.record.get(), nullptr); }},
      {"void",
       [](FaultLoop& t) {
         // Only an accepted declaration is of use to the voiding, so the answer of the tax office
         // is fetched first. That changes the record's flags, and therefore belongs in prepare,
         // before Held is taken.
         ASSERT_EQ(t.Declarations()->FeedBack(t.record.get(), nullptr), 0) << t.Errors().toStdString();
         ASSERT_EQ(t.record->GetSBFKBZ(), SBFKBZ_Accepted) << t.record->GetSBFKXX().toStdString();
       },
       [](FaultLoop& t) { return t.Declarations()->InvalidDeclare(t.record.get(), nullptr); }},
      {"reduction batch",
       [](FaultLoop& t) {
         const IntfPtr<IKel_FJM_JMXXManager> jmxx = Kel_FJM_JMXXManager();
         ASSERT_TRUE(jmxx);
         // Two persons with two matters each make two summaries and four items in one batch. A
         // failure at a later row must therefore also take back the summaries and items already
         // written.
         jmxx->NewJMSummarys(t.reductions);
         const IntfPtr<INsrItems> persons = TaxNsrManager()->GetKeyedNsrItems();
         for (const char* nsrid : {"N1", "N2"}) {
           const IntfPtr<INsrItem> person = persons->GetNsrItem(persons->IndexOfNSRID(QLatin1String(nsrid)));
           IntfPtr<IKel_FJM_JMSummary> summary;
           jmxx->NewJMSummary(summary);
           summary->SetKJYWRID(kTestAgent);
           summary->SetNSRID(person->GetNSRID());
           // The summary carries both the person's NSRID and the person object, and its key fields
           // are repeated in each item below it.
           summary->SetNsrItem(person.get());
           summary->SetSDYF(QStringLiteral("201903"));
           summary->SetSDXM(QStringLiteral("0401"));
           for (const char* matter : {"SX1", "SX2"}) {
             IntfPtr<IKel_FJM_JMItem> item;
             jmxx->NewJMItem(item);
             item->SetKJYWRID(kTestAgent);
             item->SetNsrItem(person.get());
             item->SetSDYF(QStringLiteral("201903"));
             item->SetSDXM(QStringLiteral("0401"));
             item->SetJMSX(QLatin1String(matter));
             item->SetJMXZ(QStringLiteral("XZ1"));
             item->SetJMJE(Currency(10));
             summary->GetJMItems()->Add(item.get());
           }
           t.reductions->Add(summary.get());
         }
       },
       [](FaultLoop& t) { return Kel_FJM_JMXXManager()->SaveObjects(t.reductions.get(), QString(), nullptr); }},
      {"person report",
       [](FaultLoop& t) {
         // Two persons never reported, of a company the tax office knows.
         t.Exec(QStringLiteral("UPDATE NSRJCXXZB SET SBZT = '1'"));
         // With everyone else just marked '1', only N5 and N6 are left to report: no registration
         // number and state '0'. The Reset that follows makes the store see this.
         t.Exec(QStringLiteral("UPDATE NSRJCXXZB SET ZZRDJXH = '', SBZT = '0' WHERE NSRID IN ('N5', 'N6')"));
         TaxNsrManager()->Reset();
         GetCurrentKjywr()->SetDJXH(QStringLiteral("10111010800000001"));
         GetCurrentKjywr()->SetKJYWRBM(QStringLiteral("110108000000001"));
       },
       [](FaultLoop&) {
         const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
         // Success here is the number of persons, so exactly 2 is turned into the 0 that the loop
         // expects; any other result counts as a failure.
         if (store->ReportNsrItems(nullptr) == 2) return 0;
         // The register read keeps the persons unreported.
         IntfPtr<INsrItem> person;
         // Looks at the store as well as the database: a number that stays on the person in memory
         // after a failed write would make it seem registered.
         store->FindNsrItem(QStringLiteral("N5"), person);
         EXPECT_TRUE(person && person->GetZZRDJXH().isEmpty());
         return -1;
       }},
      {"equity-transfer schedule",
       [](FaultLoop& t) {
         const IntfPtr<IFJM_GQZRFB_Manager> gqzr = FJM_GQZRFB_Manager();
         ASSERT_TRUE(gqzr);
         gqzr->NewItem(t.schedule);
         t.schedule->SetSDYF(QStringLiteral("201903"));
         t.schedule->SetGQZRWYID(QStringLiteral("W1"));
         t.schedule->SetNSRID(QStringLiteral("N1"));
         IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
         IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
         // Both lists belong to the schedule, so adding to them fills it. They carry the same two
         // contract numbers, giving each contract one transferor and one transferee row, which
         // must be stored together with the schedule.
         t.schedule->GetTransferorItems(terms);
         t.schedule->GetTransfereeItems(transferees);
         for (const char* contract : {"HT-01", "HT-02"}) {
           IntfPtr<IFJM_GQZR_TRANSFEROR_Item> term;
           gqzr->NewTransferorItem(term);
           term->SetZRHTBH(QLatin1String(contract));
           terms->Add(term.get());
           IntfPtr<IFJM_GQZR_TRANSFEREE_Item> transferee;
           gqzr->NewTransfereeItem(transferee);
           transferee->SetZRHTBH(QLatin1String(contract));
           transferees->Add(transferee.get());
         }
       },
       [](FaultLoop& t) { return FJM_GQZRFB_Manager()->SaveObject(t.schedule.get(), false); }},
      {"resident tax calculation",
       [](FaultLoop& t) {
         // Two resident labour items not yet computed, on a root that earlier runs may have left rows in.
         for (const char* table : {"Kel_YKYJ_FGZXJB", "Kel_YKYJ_FGZXJJSB"})
           t.Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
         // The number %1 stands twice in the statement and one arg call fills both places. The
         // rows go in directly because the calculation reads its items from the database.
         t.Exec(QStringLiteral("INSERT INTO Kel_YKYJ_FGZXJB (KJYWRID, NSRID, SDYF, KJYF, SDXM, SRE, GXBZ) VALUES "
                               "(%1, 'N5', '201903', '201903', '0401', 5000, 1), "
                               "(%1, 'N6', '201903', '201903', '0401', 6000, 1)")
                    .arg(kTestAgent));
       },
       [](FaultLoop&) { return Kel_YKYJ_CalcManager()->CalcTax(nullptr); }},
      {"agreement download",
       [](FaultLoop& t) {
         // The fixture loads only Quarrin; the agreement download also needs Tessivar.
         ASSERT_TRUE(t.host.LoadDeliverable(QStringLiteral("Tessivar"))) << t.host.LastError().toStdString();
         GetCurrentKjywr()->SetKJYWRBM(QStringLiteral("110108000000001"));
         // An agreement stored beforehand gives a failing download something to lose: the OLD row
         // is part of the first snapshot and must still be there unchanged after each failure.
         t.Exec(QStringLiteral("INSERT INTO SFXY (KJYWRID, SFXYDJUUID, SFXYH, GXSJ) VALUES (%1, 'OLD', 'X', "
                               "'2020-01-01 00:00:00')")
                    .arg(kTestAgent));
       },
       [](FaultLoop&) {
         IntfPtr<ITaxPayG3XYItems> agreements;
         return TaxPayG3Manager()->DownLoadXY(agreements, nullptr);
       }},
      {"payment batches in the caller's transaction",
       [](FaultLoop& t) {
         t.paymentSteps = new TTaxPayG3Manager();
         t.payments = t.paymentSteps;
         t.batches = t.payments->NewPCItems();
         // One batch stored before, one new: an update and an insert, each with its lines replaced, on
         // a root that earlier runs may have left rows in.
         for (const char* table : {"JKZB", "JKMX"}) t.Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
         t.Exec(QStringLiteral("INSERT INTO JKZB (KJYWRID, WYSBH, SDYF) VALUES (%1, 'B1', '201903')").arg(kTestAgent));
         t.Exec(QStringLiteral("INSERT INTO JKMX (KJYWRID, WYSBH, YZPZMXXH, YBTSE) VALUES (%1, 'B1', 9, 1)")
                    .arg(kTestAgent));
         for (const char* wysbh : {"B1", "B2"}) {
           const IntfPtr<ITaxPayG3PCItem> batch = t.batches->Add();
           batch->SetWYSBH(QLatin1String(wysbh));
           batch->SetSDYF(QStringLiteral("201903"));
           batch->SetJKXX(QStringLiteral("缴款成功"));
           for (int line = 1; line <= 2; ++line) {
             const IntfPtr<ITaxPayG3ZSPMItem> item = batch->GetZSPMItems()->Add();
             item->SetYZPZMXXH(line);
             item->SetYBTSE(Currency(10 * line));
           }
         }
       },
       [](FaultLoop& t) {
         const IntfPtr<IDBMechanism> db = GetDBMechanism();
         // The transaction is opened and ended here and not by UpdateJKZB. If it cannot be opened,
         // there is nothing to roll back.
         if (!db->BeginTransaction()) return -1;
         const int32_t result = t.paymentSteps->UpdateJKZB(*t.batches, nullptr);
         // The commit is itself a step that can fail. Then, as after a failed update, the rollback
         // below has to undo the statements that did succeed.
         if (result == 0 && db->Commit()) return 0;
         db->Rollback();
         return -1;
       }},
  };
  for (const TOperation& operation : operations) RunUntilItSucceeds(operation);
}

}  // namespace
