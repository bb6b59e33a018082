/*
 * Prepares the host and the database for the reduction and treaty tests and builds the objects
 * they work with. SetUp brings up the host, agent and month before it takes the manager, and
 * TearDown lets go in the opposite order. The row helpers insert straight into the tables through
 * Execute, past the manager, so a test controls exactly what is stored. NewSummary instead fills
 * objects in memory and saves nothing.
 */
#include "JMXXTestSupport.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

// ASSERT_TRUE leaves only this function: the test is marked as failed, but the helper that called
// Execute and the test body carry on.
void Execute(const QString& script) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(script)) << command->GetLastError().toStdString();
}

// A failed assertion ends SetUp early. GoogleTest then skips the test body but still calls
// TearDown, which therefore has to cope with manager and errors never having been set.
void JMXXTest::SetUp() {
  HostTest::SetUp();
  UseCountingFactory();
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();
  // The host's period and the declaration manager's month are separate settings, so both receive
  // kMonth here. A test that moves one and wants them to agree has to move the other as well.
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(kMonth, 0, nullptr));
  UseAgent(kAgent);
  UseDeclareMonth(kMonth);
  manager = Kel_FJM_JMXXManager();
  ASSERT_TRUE(manager);
  manager->GetErrorInfo(errors);
}

void JMXXTest::TearDown() {
  errors = nullptr;
  manager = nullptr;
  HostTest::TearDown();
}

// Only the id is set on the new agent. Reset comes after the switch, so that what the register
// reads next is read for the new agent.
void JMXXTest::UseAgent(int32_t agentId) {
  const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
  company->SetKJYWRID(agentId);
  GlobalVars()->SetCurrentKjywr(company.get());
  TaxNsrManager()->Reset();
}

void JMXXTest::UseDeclareMonth(const QString& month) { Kel_FJM_CategoryManager()->GetDeclareManager()->SetSDYF(month); }

// The row belongs to kAgent whatever UseAgent chose last. GH is derived from the id, so P1 gets
// GP1. The insert goes past the register, hence the Reset, without which NewSummary might not find
// the person.
void JMXXTest::AddPerson(const QString& nsrid, const QString& xm, const QString& zzhm, const QString& gj) {
  Execute(FormatSQL(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, GJ, SFWJR) "
                                   "VALUES (%d, %q, %q, %q, '208', %q, %q, 1)"),
                    {kAgent, nsrid, QStringLiteral("G") + nsrid, xm, zzhm, gj}));
  TaxNsrManager()->Reset();
}

// The insert names no row id, so repeating a call with the same arguments adds a second, equal
// row; AddFixtureMonth uses this for P1.
void JMXXTest::AddLabourRow(const QString& nsrid, const QString& sdxm, double jmse, const QString& month) {
  Execute(FormatSQL(QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, JMSE) "
                                   "VALUES (%d, %q, %q, %q, %.2f)"),
                    {kAgent, nsrid, month, sdxm, jmse}));
}

// The caller picks wyid, so that AddStoredTreaty can point at this row by passing the same text as
// fldbid.
void JMXXTest::AddOtherRow(const QString& wyid, const QString& nsrid, const QString& sdxm, double jmse) {
  Execute(FormatSQL(QStringLiteral("INSERT INTO Kel_FJM_FLDSDB (WYID, KJYWRID, NSRID, SDYF, SDXM, JMSE) "
                                   "VALUES (%q, %d, %q, %q, %q, %.2f)"),
                    {wyid, kAgent, nsrid, kMonth, sdxm, jmse}));
}

// Nothing is compared with the income rows, so a matter can be stored that no income supports, or
// whose amount differs from theirs.
void JMXXTest::AddStoredMatter(const QString& nsrid, const QString& sdxm, const QString& jmsx, const QString& jmxz,
                               double jmje, int32_t jmfs) {
  Execute(FormatSQL(QStringLiteral("INSERT INTO Kel_FJM_JMMXB (KJYWRID, NSRID, SDYF, SDXM, JMSX, JMXZ, JMJE, JMFS, "
                                   "SJLY) VALUES (%d, %q, %q, %q, %q, %q, %.2f, %d, 0)"),
                    {kAgent, nsrid, kMonth, sdxm, jmsx, jmxz, jmje, jmfs}));
}

void JMXXTest::AddStoredTreaty(const QString& nsrid, const QString& sdxm, const QString& fldbid,
                               const QString& ssxdtk) {
  Execute(FormatSQL(QStringLiteral("INSERT INTO Kel_FJM_SSXDSXB (KJYWRID, NSRID, SDYF, SDXM, FLDBID, XDNRDM, "
                                   "SSXDMCJTK, SSXDDM, SSXDTK, SSXDJMSXDM, SSXDJMXZDM) VALUES (%d, %q, %q, %q, %q, "
                                   "'02', '', '840-10', %q, 'JMSX1', 'JMXZ1')"),
                    {kAgent, nsrid, kMonth, sdxm, fldbid, ssxdtk}));
}

// A failed query gives -1, which cannot be mistaken for a count of 0. The first field is read
// without a look at Eof, so the statement must yield a row, as a plain count(*) does.
int JMXXTest::Count(const QString& sql) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  if (!query->OpenSQL(sql)) return -1;
  return query->Fields(0)->AsInteger();
}

// P1: two wage rows of 100.00 with two stored matters, and a royalties row;
// P2: two interest rows; P3: a wage row but no person in the store; P4: a
// stored matter without any reduction; a treaty detail of a row gone.
void JMXXTest::AddFixtureMonth() {
  AddPerson(QStringLiteral("P1"), QStringLiteral("张一"), QStringLiteral("E1001"));
  AddPerson(QStringLiteral("P2"), QStringLiteral("李二"), QStringLiteral("E1002"));
  AddPerson(QStringLiteral("P4"), QStringLiteral("赵四"), QStringLiteral("E1004"));
  AddLabourRow(QStringLiteral("P1"), QStringLiteral("0102"), 100);
  AddLabourRow(QStringLiteral("P1"), QStringLiteral("0102"), 100);
  AddLabourRow(QStringLiteral("P1"), QStringLiteral("0600"), 30);
  // Lies in another month and carries 0, so a reading limited to kMonth has to leave it out.
  AddLabourRow(QStringLiteral("P1"), QStringLiteral("0102"), 0, QStringLiteral("202402"));
  AddOtherRow(QStringLiteral("W1"), QStringLiteral("P2"), QStringLiteral("0700"), 40);
  AddOtherRow(QStringLiteral("W2"), QStringLiteral("P2"), QStringLiteral("0700"), 50);
  AddLabourRow(QStringLiteral("P3"), QStringLiteral("0102"), 10);
  // The two matters, 120 and 80, add up to the 200 of P1's two wage rows.
  AddStoredMatter(QStringLiteral("P1"), QStringLiteral("0102"), QStringLiteral("SX1"), QStringLiteral("XZ1"), 120);
  AddStoredMatter(QStringLiteral("P1"), QStringLiteral("0102"), QStringLiteral("SX2"), QStringLiteral("XZ2"), 80);
  AddStoredMatter(QStringLiteral("P4"), QStringLiteral("0102"), QStringLiteral("SX1"), QStringLiteral("XZ1"), 10);
  AddStoredTreaty(QStringLiteral("P2"), QStringLiteral("0700"), QStringLiteral("W1"), QStringLiteral("第十条"));
  // No income row has the id W9, whereas W1 was added above; the pair shows a treaty detail with
  // its row and one without.
  AddStoredTreaty(QStringLiteral("P2"), QStringLiteral("0700"), QStringLiteral("W9"), QStringLiteral("第十条"));
}

IntfPtr<IKel_FJM_JMSummary> FindSummary(IKel_FJM_JMSummarys& list, const QString& nsrid, const QString& sdxm) {
  IntfPtr<IKel_FJM_JMSummary> found;
  list.Find(nsrid, sdxm, 0, found);
  return found;
}

// The amounts are taken as given: jmje is not derived from the matters, so a test can build a
// summary of 100 whose matters add up to 90. The summary's jmfs and each matter's JMFS are
// independent too.
IntfPtr<IKel_FJM_JMSummary> NewSummary(IKel_FJM_JMXXManager& manager, const QString& nsrid, const QString& sdxm,
                                       double jmje, std::initializer_list<TMatter> matters, int32_t jmfs) {
  IntfPtr<INsrItem> person;
  TaxNsrManager()->FindNsrItem(nsrid, person);
  IntfPtr<IKel_FJM_JMSummary> summary;
  manager.NewJMSummary(summary);
  summary->SetKJYWRID(kAgent);
  summary->SetNSRID(nsrid);
  summary->SetNsrItem(person.get());
  summary->SetSDYF(kMonth);
  summary->SetSDXM(sdxm);
  summary->SetJMJE(Currency(jmje));
  summary->SetJMFS(jmfs);
  for (const TMatter& m : matters) {
    IntfPtr<IKel_FJM_JMItem> item;
    manager.NewJMItem(item);
    // Each item repeats the summary's agent, person, month and income item, so both levels carry
    // the same key.
    item->SetKJYWRID(kAgent);
    item->SetNSRID(nsrid);
    item->SetNsrItem(person.get());
    item->SetSDYF(kMonth);
    item->SetSDXM(sdxm);
    item->SetJMSX(QString::fromUtf8(m.JMSX));
    item->SetJMXZ(QString::fromUtf8(m.JMXZ));
    item->SetJMJE(Currency(m.JMJE));
    item->SetJMFS(m.JMFS);
    summary->GetJMItems()->Add(item.get());
  }
  return summary;
}
