#include "DeclareFixture.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"

namespace {

// A back-up table has the same columns, without the key.
const char* const kItemColumns =
    "(ID INTEGER PRIMARY KEY, KJYWRID INTEGER, SDYF TEXT, NSRID INTEGER, SDXM TEXT, SRE REAL, YNSE REAL, "
    "YINGKJSE REAL, YKJSE REAL, YBTSE REAL)";
const char* const kBackupItemColumns =
    "(ID INTEGER, KJYWRID INTEGER, SDYF TEXT, NSRID INTEGER, SDXM TEXT, SRE REAL, YNSE REAL, "
    "YINGKJSE REAL, YKJSE REAL, YBTSE REAL)";
const char* const kSummaryColumns = "(KJYWRID INTEGER, SDYF TEXT, SDXM TEXT, SRE REAL)";

const char* const kSchema[] = {
    "NSRJCXXZB (NSRID INTEGER PRIMARY KEY, XM TEXT, zzrdjxh TEXT)",
    "Kel_FJM_SBZB (KJYWRID INTEGER, SDYF TEXT, KJYF TEXT, WYSBH TEXT, SBRS INTEGER, SBRC INTEGER, SBCS INTEGER, "
    "SRE REAL, YNSE REAL, YINGKJSE REAL, YKJSE REAL, YBTSE REAL, SBLX INTEGER, SBBZ INTEGER, SBSJ TEXT, "
    "SBFKBZ INTEGER, FKSJ TEXT, SBFKXX TEXT, ZFBZ INTEGER, ZFPCH TEXT, KKFKBZ INTEGER, KKFKXX TEXT, YZPZXH TEXT, "
    "YHDZSPHM TEXT, MD5BM TEXT, SCSJ TEXT, ZFSJ TEXT, MARK INTEGER, UNIQUE (KJYWRID, SDYF, SBCS))",
};
const char* const kItemTables[] = {"Kel_FJM_LDSDB", "Kel_FJM_LDSDBBG", "Kel_FJM_FLDSDB", "Kel_FJM_FLDSDBBG"};
const char* const kSummaryTables[] = {"Kel_FJM_SBCB", "Kel_FJM_SBCBBG"};

QString Create(const QString& table, const char* columns) {
  return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 %2").arg(table, QLatin1String(columns));
}

}  // namespace

void DeclareFixture::SetUp() {
  HostedTest::SetUp();
  db = GetDBMechanism();
  ASSERT_TRUE(db);
  for (const char* table : kSchema) {
    const QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + QLatin1String(table);
    Exec(sql);
    Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table).section(QLatin1Char(' '), 0, 0));
  }
  for (const char* table : kItemTables) {
    Exec(Create(QLatin1String(table), QLatin1String(table).endsWith(QLatin1String("BG")) ? kBackupItemColumns : kItemColumns));
    Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
  }
  for (const char* table : kSummaryTables) {
    Exec(Create(QLatin1String(table), kSummaryColumns));
    Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
  }
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(kAgent);
  agent->SetNSRSBH(QString::fromUtf16(kAgentNSRSBH));
  agent->SetKJYWRBM(QString::fromUtf16(kAgentNSRSBH));
  agent->SetDJXH(QStringLiteral("10113100000012345678"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QString::fromUtf16(kMonth), 0, nullptr));
}

void DeclareFixture::TearDown() {
  db = nullptr;
  HostedTest::TearDown();
}

void DeclareFixture::Exec(const QString& sql) {
  const IntfPtr<IDBCommand> command = db->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(sql)) << sql.toStdString() << ": " << command->GetLastError().toStdString();
}

QVariant DeclareFixture::Scalar(const QString& sql) {
  const IntfPtr<IDBQuery> query = db->NewQuery();
  EXPECT_TRUE(query->OpenSQL(sql)) << sql.toStdString() << ": " << query->GetLastError().toStdString();
  if (!query->IsOpen() || query->Eof()) return {};
  const IntfPtr<IDBValue> value = query->Fields(0);
  return value->IsNull() ? QVariant() : QVariant(value->AsString());
}

int DeclareFixture::Count(const QString& table, const QString& where) {
  return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

void DeclareFixture::AddItem(const QString& table, int32_t agent, const QString& month, int32_t nsrid, double sre,
                             double ynse, double ykjse) {
  const IntfPtr<IDBCommand> command = db->NewCommand();
  command->SetSQL(QStringLiteral("INSERT INTO %1 (KJYWRID, SDYF, NSRID, SDXM, SRE, YNSE, YINGKJSE, YKJSE, YBTSE) "
                                 "VALUES (:A, :M, :N, '0101', :S, :Y, :Y, :K, :Y - :K)")
                      .arg(table));
  const IntfPtr<IDBParams> params = command->GetParams();
  params->SetParam(QStringLiteral("A"), agent);
  params->SetParam(QStringLiteral("M"), month);
  params->SetParam(QStringLiteral("N"), nsrid);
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
  command->SetSQL(QStringLiteral("INSERT INTO NSRJCXXZB (NSRID, XM, zzrdjxh) VALUES (:N, 'X', :D)"));
  command->GetParams()->SetParam(QStringLiteral("N"), nsrid);
  command->GetParams()->SetParam(QStringLiteral("D"), zzrdjxh ? QVariant(*zzrdjxh) : QVariant());
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
}
