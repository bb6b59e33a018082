/*
 * Prepares the host's database for the declaration tests and gives them short helpers to run SQL,
 * read single values and insert rows. SetUp starts the host, takes its database object, empties
 * the tables, and then makes agent 7 and month 201901 current; every helper works through that
 * shared db pointer, so none can be used before SetUp or after TearDown.
 */
#include "DeclareFixture.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"

namespace {

// The tables of the host's schema that the tests fill.
const char* const kTables[] = {"NSRJCXXZB",      "Kel_FJM_SBZB",     "Kel_FJM_LDSDB", "Kel_FJM_LDSDBBG",
                               "Kel_FJM_FLDSDB", "Kel_FJM_FLDSDBBG", "Kel_FJM_SBCB",  "Kel_FJM_SBCBBG"};

}  // namespace

void DeclareFixture::SetUp() {
  HostedTest::SetUp();
  db = GetDBMechanism();
  ASSERT_TRUE(db);
  // Emptied at the start and not at the end, so rows left by an aborted test cannot reach the next
  // one.
  for (const char* table : kTables) Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(kAgent);
  agent->SetNSRSBH(QString::fromUtf16(kAgentNSRSBH));
  agent->SetKJYWRBM(QString::fromUtf16(kAgentNSRSBH));
  agent->SetDJXH(QStringLiteral("10113100000012345678"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QString::fromUtf16(kMonth), 0, nullptr));
}

void DeclareFixture::TearDown() {
  // The database reference is released while the host is still up.
  db = nullptr;
  HostedTest::TearDown();
}

// A failing ASSERT returns from this helper alone: the test is marked failed, but its next
// statement still runs.
void DeclareFixture::Exec(const QString& sql) {
  const IntfPtr<IDBCommand> command = db->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(sql)) << sql.toStdString() << ": " << command->GetLastError().toStdString();
}

// A failed statement, an empty result and a NULL all give an invalid QVariant; only the first also
// fails the test. Other values come back as text, so a real 300 compares as 300.0.
QVariant DeclareFixture::Scalar(const QString& sql) {
  const IntfPtr<IDBQuery> query = db->NewQuery();
  EXPECT_TRUE(query->OpenSQL(sql)) << sql.toStdString() << ": " << query->GetLastError().toStdString();
  if (!query->IsOpen() || query->Eof()) return {};
  const IntfPtr<IDBValue> value = query->Fields(0);
  return value->IsNull() ? QVariant() : QVariant(value->AsString());
}

int DeclareFixture::Count(const QString& table, const QString& where) {
  // Both texts go in with one arg call, so a percent sign inside the condition is not taken for a
  // placeholder.
  return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

void DeclareFixture::AddItem(const QString& table, int32_t agent, const QString& month, int32_t nsrid, double sre,
                             double ynse, double ykjse) {
  const IntfPtr<IDBCommand> command = db->NewCommand();
  // The property kinds' table keys its rows by WYID.
  const bool keyed = db->FieldExists(table, QStringLiteral("WYID"));
  // The tax ynse fills YNSE and YINGKJSE alike, and YBTSE is what is left after withholding: 20
  // payable and 5 withheld store 15. Where WYID exists, a random key of 32 hex digits lets the
  // same person be added repeatedly.
  command->SetSQL(QStringLiteral("INSERT INTO %1 (%2KJYWRID, SDYF, NSRID, SDXM, SRE, YNSE, YINGKJSE, YKJSE, YBTSE) "
                                 "VALUES (%3:A, :M, :N, '0101', :S, :Y, :Y, :K, :Y - :K)")
                      .arg(table, keyed ? QStringLiteral("WYID, ") : QString(),
                           keyed ? QStringLiteral("lower(hex(randomblob(16))), ") : QString()));
  // Each name is set once although :Y and :K occur several times in the statement.
  const IntfPtr<IDBParams> params = command->GetParams();
  params->SetParam(QStringLiteral("A"), agent);
  params->SetParam(QStringLiteral("M"), month);
  params->SetParam(QStringLiteral("N"), QString::number(nsrid));
  params->SetParam(QStringLiteral("S"), sre);
  params->SetParam(QStringLiteral("Y"), ynse);
  params->SetParam(QStringLiteral("K"), ykjse);
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
}

void DeclareFixture::AddSummary(int32_t agent, const QString& month, const QString& sdxm, double sre) {
  const IntfPtr<IDBCommand> command = db->NewCommand();
  command->SetSQL(QStringLiteral("INSERT INTO Kel_FJM_SBCB (KJYWRID, SDYF, SDXM, SRE) VALUES (:A, :M, :X, :S)"));
  const IntfPtr<IDBParams> params = command->GetParams();
  params->SetParam(QStringLiteral("A"), agent);
  params->SetParam(QStringLiteral("M"), month);
  params->SetParam(QStringLiteral("X"), sdxm);
  params->SetParam(QStringLiteral("S"), sre);
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
}

void DeclareFixture::AddPerson(int32_t nsrid, const std::optional<QString>& zzrdjxh) {
  const IntfPtr<IDBCommand> command = db->NewCommand();
  command->SetSQL(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, XM, ZZRDJXH) VALUES (:A, :N, 'X', :D)"));
  command->GetParams()->SetParam(QStringLiteral("A"), kAgent);
  command->GetParams()->SetParam(QStringLiteral("N"), QString::number(nsrid));
  // The invalid QVariant stands for NULL, while an empty QString is passed on as a string value,
  // so callers can test both.
  command->GetParams()->SetParam(QStringLiteral("D"), zzrdjxh ? QVariant(*zzrdjxh) : QVariant());
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
}
