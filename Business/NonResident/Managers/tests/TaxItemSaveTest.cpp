// Saving tax items through Quarrin's own managers on the host's database:
// the kinds' statements, the save cycle's keys and transaction, month
// deletes in segments, and the regular wages with the annual bonus.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Host/Services/tests/HostTestSupport.h"

#include <functional>
#include <vector>

namespace {

constexpr int32_t kAgent = 7;
const QString kMonth = QStringLiteral("201901");
// Holds both kinds of quotes, so a statement that pasted the text in unescaped would break or
// store something else.
const QString kRemark = QStringLiteral("O'Brien's \"note\"");

// One row of the table that drives the tests over the kinds: how to get the manager, which extra
// columns to fill and where its rows must land.
struct TKindCase {
  const char* Kind;
  // A function rather than a manager, because the table is built at program start, before SetUp
  // has loaded Quarrin.
  std::function<IntfPtr<IKel_FJM_TaxItemManager>()> Manager;
  // The kind's own columns as "NAME=value;", stored and read back.
  const char* Own;
  const char* Table;
};

// The accessors return different interface types; this wraps each so that it yields the common
// manager interface when called.
template <class I>
std::function<IntfPtr<IKel_FJM_TaxItemManager>()> Of(IntfPtr<I> (*accessor)()) {
  return [accessor] { return IntfPtr<IKel_FJM_TaxItemManager>(accessor()); };
}

const char* const kLDSDB = "Kel_FJM_LDSDB";
const char* const kFLDSDB = "Kel_FJM_FLDSDB";

// Keep the order: TheSameKeyTwiceInOneSaveIsInsertedThenUpdated picks entries 4 (LWBC) and 7 (LGH)
// by index, one for each table.
const TKindCase kKinds[] = {
    {"WJRZCGZXJ", Of(&Kel_FJM_TaxItemManagerWJRZCGZXJ), "", kLDSDB},
    {"WJRYSYJJ", Of(&Kel_FJM_TaxItemManagerWJRYSYJJ), "YXKCSF=12.5;", kLDSDB},
    {"JCLDHTYCXBC", Of(&Kel_FJM_TaxItemManagerJCLDHTYCXBC), "SJGZNXS=7;", kLDSDB},
    {"GPQQXQSR", Of(&Kel_FJM_TaxItemManagerGPQQXQSR), "LJXQSR=100;GDYFS=6;BCYNSSDE=50;", kLDSDB},
    {"LWBC", Of(&Kel_FJM_TaxItemManagerLWBC), "YXKCSF=3;ZYCB=4;", kLDSDB},
    {"GCSD", Of(&Kel_FJM_TaxItemManagerGCSD), "FY=20;", kLDSDB},
    {"TXQSYFSD", Of(&Kel_FJM_TaxItemManagerTXQSYFSD), "XDSL=-1;FY=30;", kLDSDB},
    {"LGH", Of(&Kel_FJM_TaxItemManagerLGH), "XDSL=10;JJBL=50;", kFLDSDB},
    {"QTCCZL", Of(&Kel_FJM_TaxItemManagerQTCCZL), "", kFLDSDB},
    {"PMSD", Of(&Kel_FJM_TaxItemManagerPMSD), "YXKCSF=5;CCYZ=6;SFTGCCYZPZ=1;QT=7;", kFLDSDB},
    {"GQZR", Of(&Kel_FJM_TaxItemManagerGQZR), "YXKCSF=5;CCYZ=6;TZDK=8;QT=7;QTHJ=9;", kFLDSDB},
    {"CCZR", Of(&Kel_FJM_TaxItemManagerCCZR), "YXKCSF=5;CCYZ=6;QT=7;", kFLDSDB},
    {"ORSD", Of(&Kel_FJM_TaxItemManagerORSD), "", kFLDSDB},
    {"QNJ", Of(&Kel_FJM_TaxItemManagerQNJ), "DYGZ=1;DYGZJCFY=2;YGZXJSDYJCFYECE=3;YXKCSF=4;", kLDSDB},
};

// Remembers where a month delete put its progress.
class TPositions final : public TDefaultProgressView {
 public:
  // Keeps repeats and order, so a test can compare the whole course of the progress and not just
  // its end.
  std::vector<int> Positions;
  void SetPosition(int position) override { Positions.push_back(position); }
};

// Works on the host's real database as agent 7 in the month 201901. Tests write through the
// managers and check through direct SQL, so a manager's own view of its data is not the only
// witness.
class TaxItemSave : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Comes first, since the managers under test are in this library.
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();
    db = GetDBMechanism();
    // The tests compare absolute row counts, so both income tables, the summaries and the
    // declarations must start empty.
    for (const char* table : {"Kel_FJM_LDSDB", "Kel_FJM_FLDSDB", "Kel_FJM_SBCB", "Kel_FJM_SBZB"})
      Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
    agent->SetKJYWRID(kAgent);
    agent->SetNSRSBH(QStringLiteral("91310000MA1FL1234X"));
    agent->SetKJYWRBM(QStringLiteral("91310000MA1FL1234X"));
    GlobalVars()->SetCurrentKjywr(agent.get());
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(kMonth, 0, nullptr));
  }
  void TearDown() override {
    // The database reference is given up before the host that provides it goes down.
    db = nullptr;
    HostTest::TearDown();
  }

  // A failed ASSERT leaves only this function; the test is marked as failed but runs on.
  void Exec(const QString& sql) {
    const IntfPtr<IDBCommand> command = db->NewCommand();
    ASSERT_TRUE(command->ExecuteSQL(sql)) << sql.toStdString() << ": " << command->GetLastError().toStdString();
  }
  // Gives the first column of the first row as text. An empty result and a failed query both give
  // an empty string, but only the failure is reported.
  QString Scalar(const QString& sql) {
    const IntfPtr<IDBQuery> query = db->NewQuery();
    EXPECT_TRUE(query->OpenSQL(sql)) << sql.toStdString() << ": " << query->GetLastError().toStdString();
    return query->IsOpen() && !query->Eof() ? query->Fields(0)->AsString() : QString();
  }
  int Count(const char* table) {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
  }

  // Gives null when the manager makes no item, so a caller that wants to stop there has to check.
  static IntfPtr<IKel_FJM_TaxItem> NewItem(IKel_FJM_TaxItemManager& manager, const QString& nsrId, int sre,
                                           const QString& sdxm = {}) {
    IntfPtr<IKel_FJM_TaxItem> item;
    EXPECT_EQ(manager.NewTaxItem(item, sdxm), 0) << manager.GetErrorInfo()->GetText().toStdString();
    if (!item) return nullptr;
    item->SetNSRID(nsrId);
    item->SetXM(QStringLiteral("人员") + nsrId);
    item->SetSRE(Currency(sre));
    return item;
  }
  // The list refers to the same item objects, so the tags and keys a save sets can be read from
  // the caller's own pointers afterwards.
  static IntfPtr<IKel_FJM_TaxItems> ListOf(IKel_FJM_TaxItemManager& manager,
                                           std::initializer_list<IntfPtr<IKel_FJM_TaxItem>> items) {
    IntfPtr<IKel_FJM_TaxItems> list;
    manager.NewTaxItems(list);
    for (const IntfPtr<IKel_FJM_TaxItem>& item : items) list->AddTaxItem(item.get());
    return list;
  }
  static int Save(IKel_FJM_TaxItemManager& manager, IKel_FJM_TaxItems* items, const QString& type,
                  IProgressView* progress = nullptr) {
    QString option = QStringLiteral("SAVETYPE=%1;").arg(type);
    return manager.SaveObjects(items, option, progress);
  }
  static IntfPtr<IKel_FJM_TaxItems> Load(IKel_FJM_TaxItemManager& manager) {
    IntfPtr<IKel_FJM_TaxItems> items;
    EXPECT_EQ(manager.LoadObjects(items, true, false, nullptr, nullptr, nullptr), 0)
        << manager.GetErrorInfo()->GetText().toStdString();
    return items;
  }
  // Accepts a null list as well as an empty one and gives null for both, so a failed load ends in
  // a clear assertion instead of a crash.
  static IntfPtr<IKel_FJM_TaxItem> First(IKel_FJM_TaxItems* items) {
    IntfPtr<IKel_FJM_TaxItem> item;
    if (items && items->GetCount() > 0) items->GetTaxItem(0, item);
    return item;
  }
  // A tag that was never set leaves the value empty, and tests use that to tell an item that was
  // not saved.
  static QString Tag(IKel_FJM_TaxItem& item, const char* key) {
    QString value;
    item.GetTagValue(QLatin1String(key), value);
    return value;
  }
  // Splits "FY=20;" into the name FY and the value 20. Only the first "=" separates them, so a
  // value may contain another.
  static void SetValues(IBusinessObject& object, const QString& values) {
    for (const QString& pair : values.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      object.SetValue(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
  }
  static QString ErrorsOf(IKel_FJM_TaxItemManager& manager) { return manager.GetErrorInfo()->GetText(); }

  IntfPtr<IDBMechanism> db;
};

// Takes each kind through its whole life on a single row: insert, load, update, delete and a
// second delete. Each kind starts from an empty table because the one before it has removed its
// row.
TEST_F(TaxItemSave, EveryKindInsertsLoadsUpdatesAndDeletesItsRows) {
  for (const TKindCase& kind : kKinds) {
    SCOPED_TRACE(kind.Kind);
    const IntfPtr<IKel_FJM_TaxItemManager> manager = kind.Manager();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->Init(), 0) << ErrorsOf(*manager).toStdString();
    const IntfPtr<IKel_FJM_TaxItem> item = NewItem(*manager, QStringLiteral("N1"), 1000);
    ASSERT_TRUE(item);
    item->SetBZ(kRemark);
    SetValues(*item, QLatin1String(kind.Own));
    IntfPtr<IKel_FJM_TaxItems> list = ListOf(*manager, {item});
    ASSERT_EQ(Save(*manager, list.get(), QStringLiteral("INSERT")), 0) << ErrorsOf(*manager).toStdString();
    // SAVERESULT 1 and STATE 0 mark an item whose row is stored.
    EXPECT_EQ(Tag(*item, "SAVERESULT"), QStringLiteral("1"));
    EXPECT_EQ(Tag(*item, "STATE"), QStringLiteral("0"));
    EXPECT_EQ(Count(kind.Table), 1);
    // The manager's totals must follow the save without a new load.
    EXPECT_EQ(manager->GetSumSRE(), Currency(1000));
    EXPECT_EQ(manager->GetSumSBRC(), 1);

    // The temporary list lives to the end of this statement; after that the item is held by its
    // own pointer.
    IntfPtr<IKel_FJM_TaxItem> loaded = First(Load(*manager).get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetBZ(), kRemark);
    EXPECT_EQ(loaded->GetSRE(), Currency(1000));
    // Compared with the saved item and not with the text in the table, because a number may be
    // written differently when read back.
    for (const QString& pair : QString::fromLatin1(kind.Own).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      EXPECT_EQ(loaded->GetValue(pair.section(QLatin1Char('='), 0, 0)),
                item->GetValue(pair.section(QLatin1Char('='), 0, 0)))
          << pair.toStdString();

    loaded->SetSRE(Currency(2000));
    loaded->SetBZ(QStringLiteral("it's updated"));
    list = ListOf(*manager, {loaded});
    ASSERT_EQ(Save(*manager, list.get(), QStringLiteral("UPDATE")), 0) << ErrorsOf(*manager).toStdString();
    // Loaded again so that the checks see the stored row and not the object that was just changed.
    loaded = First(Load(*manager).get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetSRE(), Currency(2000));
    EXPECT_EQ(loaded->GetBZ(), QStringLiteral("it's updated"));
    EXPECT_EQ(manager->GetSumSRE(), Currency(2000));

    list = ListOf(*manager, {loaded});
    ASSERT_EQ(Save(*manager, list.get(), QStringLiteral("DELETE")), 0) << ErrorsOf(*manager).toStdString();
    EXPECT_EQ(Count(kind.Table), 0);
    EXPECT_EQ(manager->GetSumSBRC(), 0);
    // A row that is no longer there is not counted as deleted.
    EXPECT_EQ(Save(*manager, list.get(), QStringLiteral("DELETE")), -1);
  }
}

TEST_F(TaxItemSave, TheSameKeyTwiceInOneSaveIsInsertedThenUpdated) {
  // One kind from each of the two income tables, as their statements differ.
  for (const TKindCase& kind : {kKinds[4], kKinds[7]}) {
    SCOPED_TRACE(kind.Kind);
    const IntfPtr<IKel_FJM_TaxItemManager> manager = kind.Manager();
    const IntfPtr<IKel_FJM_TaxItem> first = NewItem(*manager, QStringLiteral("N1"), 100);
    // Same agent, month, kind and taxpayer as the first item: the two share one key.
    const IntfPtr<IKel_FJM_TaxItem> second = NewItem(*manager, QStringLiteral("N1"), 300);
    const IntfPtr<IKel_FJM_TaxItems> list = ListOf(*manager, {first, second});
    ASSERT_EQ(Save(*manager, list.get(), QStringLiteral("INSERT")), 0) << ErrorsOf(*manager).toStdString();
    EXPECT_EQ(Tag(*first, "SAVETYPE"), QStringLiteral("INSERT"));
    // The save changes the type of the second item alone, because its key was taken by the first a
    // moment before in the same list.
    EXPECT_EQ(Tag(*second, "SAVETYPE"), QStringLiteral("UPDATE"));
    EXPECT_EQ(Count(kind.Table), 1);
    // The later item wins: 300 replaces 100, and the two are not added up.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SRE FROM %1").arg(QLatin1String(kind.Table))).toDouble(), 300);

    // Saved again as new, the item takes the stored row's place, so that deleting it finds the row.
    const IntfPtr<IKel_FJM_TaxItem> again = NewItem(*manager, QStringLiteral("N1"), 500);
    const IntfPtr<IKel_FJM_TaxItems> single = ListOf(*manager, {again});
    ASSERT_EQ(Save(*manager, single.get(), QStringLiteral("INSERT")), 0) << ErrorsOf(*manager).toStdString();
    // The row comes from an earlier save this time, and the insert again becomes an update.
    EXPECT_EQ(Tag(*again, "SAVETYPE"), QStringLiteral("UPDATE"));
    EXPECT_EQ(Count(kind.Table), 1);
    ASSERT_EQ(Save(*manager, single.get(), QStringLiteral("DELETE")), 0) << ErrorsOf(*manager).toStdString();
    EXPECT_EQ(Count(kind.Table), 0);
  }
}

// Breaks the save at two points, in the middle of the rows and at the declaration totals, and
// expects the transaction to take back all that was written before.
TEST_F(TaxItemSave, AFailingStatementOrSummaryStoresNothing) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerGCSD();
  const IntfPtr<IKel_FJM_TaxItem> good = NewItem(*manager, QStringLiteral("N1"), 100);
  const IntfPtr<IKel_FJM_TaxItem> bad = NewItem(*manager, QStringLiteral("N2"), 200);
  // The trigger lets N1 in and stops N2, so there is already an inserted row to roll back when the
  // failure comes.
  Exec(
      QStringLiteral("CREATE TRIGGER RefuseN2 BEFORE INSERT ON Kel_FJM_LDSDB WHEN NEW.NSRID = 'N2' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  IntfPtr<IKel_FJM_TaxItems> list = ListOf(*manager, {good, bad});
  EXPECT_EQ(Save(*manager, list.get(), QStringLiteral("INSERT")), -1);
  EXPECT_EQ(Count("Kel_FJM_LDSDB"), 0);
  EXPECT_EQ(Count("Kel_FJM_SBCB"), 0);
  // Its statement succeeded, but the row was rolled back, so the item must not be marked as saved.
  EXPECT_TRUE(Tag(*good, "SAVERESULT").isEmpty());
  // The save report names the failed row with the database's reason.
  const IntfPtr<IErrorInfo> errors = manager->GetErrorInfo();
  QString report;
  for (int i = 0; i < errors->GetCount(); ++i)
    if (errors->GetErrorCode(i) == kReportFileErrorCode) report = errors->GetErrorText(i);
  ASSERT_FALSE(report.isEmpty());
  const QString text = QString::fromUtf8(ReadFile(report));
  EXPECT_TRUE(text.contains(QStringLiteral("纳税人[人员N2]：新增出错:refused"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("人员N1")));
  // Removed so that the next save gets past its rows and can fail at the totals only.
  Exec(QStringLiteral("DROP TRIGGER RefuseN2"));

  // The declaration totals cannot be saved: the rows and the summary go too.
  ASSERT_TRUE(Kel_FJM_CategoryManager()->GetDeclareManager()->GetDeclareInfo());
  Exec(QStringLiteral(
      "CREATE TRIGGER RefuseTotals BEFORE INSERT ON Kel_FJM_SBZB BEGIN SELECT RAISE(ABORT, 'locked'); END"));
  // The item can be used again as a new one, since the failed save left no row of it behind.
  list = ListOf(*manager, {good});
  EXPECT_EQ(Save(*manager, list.get(), QStringLiteral("INSERT")), -1);
  EXPECT_EQ(Count("Kel_FJM_LDSDB"), 0);
  EXPECT_EQ(Count("Kel_FJM_SBCB"), 0);
  // STATE is still 1, where a completed save leaves 0: the item counts as not stored.
  EXPECT_EQ(Tag(*good, "STATE"), QStringLiteral("1"));
}

TEST_F(TaxItemSave, AMonthIsDeletedInSegmentsOfItsKeyColumn) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerGCSD();
  ASSERT_EQ(manager->Init(), 0);
  // Sets the rowids 1 to 2500 explicitly, because the segment limits and progress steps expected
  // below follow from them.
  Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                      "INSERT INTO Kel_FJM_LDSDB (rowid, KJYWRID, NSRID, SDYF, SDXM, SRE) "
                      "SELECT i, %1, 'N' || i, '%2', '%3', 1 FROM n")
           .arg(kAgent)
           .arg(kMonth, manager->GetSDXM()));
  // A row of another month. SQLite numbers it after the largest rowid, 2501, which lies inside the
  // last segment, so only the month condition keeps it from being deleted.
  Exec(QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, SRE) VALUES (%1, 'X', '201812', '%2', 1)")
           .arg(kAgent)
           .arg(manager->GetSDXM()));
  // With 1000 keys to a segment, 2500 rows need three.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("DeleteSegmentSize"),
                                   QStringLiteral("1000"));
  // The preparation takes the progress to 10, and the remaining 90 are shared by the three
  // segments, 30 each: 40, 70, 100.
  const IntfPtr<TPositions> progress(new TPositions());
  QString option = QStringLiteral("SAVETYPE=DELFFYF;");
  ASSERT_EQ(manager->SaveObjects(nullptr, option, progress.get()), 0) << ErrorsOf(*manager).toStdString();
  // Three segments (0, 1001], (1001, 2001], (2001, 3001], each one statement.
  EXPECT_EQ(progress->Positions, (std::vector<int>{0, 10, 10, 40, 70, 100}));
  // The one row left is that of 201812.
  EXPECT_EQ(Count("Kel_FJM_LDSDB"), 1);

  // One bad entry in the list of sources refuses the whole delete, even though the other entry, 1,
  // is a number.
  option = QStringLiteral("SAVETYPE=DELETEBySJLY;DELSJLY=1,x;DELSDYF=201812;");
  EXPECT_EQ(manager->SaveObjects(nullptr, option, nullptr), -1);
  EXPECT_TRUE(ErrorsOf(*manager).contains(QStringLiteral("数据来源不是整数！")));
  EXPECT_EQ(Count("Kel_FJM_LDSDB"), 1);
  // A save type this manager does not carry out is refused with a code of its own.
  option = QStringLiteral("SAVETYPE=CANCELFFYF;");
  EXPECT_EQ(manager->SaveObjects(nullptr, option, nullptr), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetCode(), kSaveTypeErrorCode);
}

TEST_F(TaxItemSave, ADeclaredMonthRefusesChanges) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerGCSD();
  // SBBZ 2 marks the month as declared, which blocks inserts and the month delete alike.
  Exec(QStringLiteral("INSERT INTO Kel_FJM_SBZB (KJYWRID, SDYF, SBCS, SBBZ, SBLX) VALUES (%1, '%2', 1, 2, 0)")
           .arg(kAgent)
           .arg(kMonth));
  // The same list is saved again at the end, so the only thing that differs between refusal and
  // success is the declaration.
  const IntfPtr<IKel_FJM_TaxItems> list = ListOf(*manager, {NewItem(*manager, QStringLiteral("N1"), 100)});
  EXPECT_EQ(Save(*manager, list.get(), QStringLiteral("INSERT")), -1);
  EXPECT_TRUE(ErrorsOf(*manager).contains(QStringLiteral("已申报"))) << ErrorsOf(*manager).toStdString();
  QString option = QStringLiteral("SAVETYPE=DELFFYF;");
  EXPECT_EQ(manager->SaveObjects(nullptr, option, nullptr), -1);
  EXPECT_EQ(Count("Kel_FJM_LDSDB"), 0);
  // A correction opens the month again.
  Exec(QStringLiteral("INSERT INTO Kel_FJM_SBZB (KJYWRID, SDYF, SBCS, SBBZ, SBLX) VALUES (%1, '%2', 2, 0, 1)")
           .arg(kAgent)
           .arg(kMonth));
  // The first declaration still stands with SBBZ 2; the second, with SBCS 2 and SBBZ 0, now
  // decides.
  EXPECT_EQ(Save(*manager, list.get(), QStringLiteral("INSERT")), 0) << ErrorsOf(*manager).toStdString();
}

// The two kinds depend on each other: saving wages recomputes the person's bonus, and wages cannot
// be deleted while that bonus exists.
TEST_F(TaxItemSave, WageRowsKeepTheAnnualBonusInStep) {
  const IntfPtr<IKel_FJM_TaxItemManager> wages = Kel_FJM_TaxItemManagerWJRZCGZXJ();
  const IntfPtr<IKel_FJM_TaxItemManager> bonus = Kel_FJM_TaxItemManagerQNJ();
  // The bonus is stored before there are any wages, so the wage save finds a row to bring up to
  // date.
  const IntfPtr<IKel_FJM_TaxItem> bonusRow = NewItem(*bonus, QStringLiteral("N1"), 36000);
  IntfPtr<IKel_FJM_TaxItems> list = ListOf(*bonus, {bonusRow});
  ASSERT_EQ(Save(*bonus, list.get(), QStringLiteral("INSERT")), 0) << ErrorsOf(*bonus).toStdString();
  // Plants a tax that the computation would not give. If the wage save left the bonus row alone,
  // this number would still be there.
  Exec(QStringLiteral("UPDATE Kel_FJM_LDSDB SET YNSE = 999999 WHERE SDXM = '%1'").arg(bonus->GetSDXM()));

  const IntfPtr<IKel_FJM_TaxItem> withBonus = NewItem(*wages, QStringLiteral("N1"), 20000);
  // N2 has no bonus and serves as the control in the delete below.
  const IntfPtr<IKel_FJM_TaxItem> without = NewItem(*wages, QStringLiteral("N2"), 20000);
  list = ListOf(*wages, {withBonus, without});
  ASSERT_EQ(Save(*wages, list.get(), QStringLiteral("INSERT")), 0) << ErrorsOf(*wages).toStdString();
  // The bonus row was computed and stored anew.
  EXPECT_NE(Scalar(QStringLiteral("SELECT YNSE FROM Kel_FJM_LDSDB WHERE SDXM = '%1'").arg(bonus->GetSDXM())),
            QStringLiteral("999999"));

  // N1's bonus stops the whole delete: the message names N1 alone, yet N2's wage row stays too, so
  // two rows remain.
  EXPECT_EQ(Save(*wages, list.get(), QStringLiteral("DELETE")), -1);
  EXPECT_TRUE(ErrorsOf(*wages).contains(QStringLiteral("存在全年一次性奖金数据，请先删除。")));
  EXPECT_TRUE(ErrorsOf(*wages).contains(QStringLiteral("人员N1")));
  EXPECT_FALSE(ErrorsOf(*wages).contains(QStringLiteral("人员N2")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_LDSDB WHERE SDXM = '%1'").arg(wages->GetSDXM())),
            QStringLiteral("2"));
}

}  // namespace
