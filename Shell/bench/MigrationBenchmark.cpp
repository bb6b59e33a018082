// How long the migration of the previous generation's database takes for
// one company with 100,000 persons and their change and extra rows, against
// a plain SQLite copy of the same rows (ATTACH and INSERT ... SELECT, in one
// transaction) into a copy of the same fresh client database, measured in
// the same run. Prints the times, the ratio and the peak resident memory;
// not a test.

#include "Shell/tests/MigrationFixture.h"

#include "Business/NonResident/Managers/bench/BenchBaselines.h"
#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

constexpr int kPersons = 100000;

// The numbers 0 to kPersons - 1 as a source of rows.
QByteArray ForEachPerson(const char* insert, const char* select) {
  // The recursion starts at 0 and adds 1 while i is below 99,999, which gives 100,000 rows. The
  // select is filled in last because its printf format contains %08, which a later arg could take
  // for a place marker.
  return QStringLiteral("%1 WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2) %3 FROM n;")
      .arg(QLatin1String(insert))
      .arg(kPersons - 1)
      .arg(QLatin1String(select))
      .toUtf8();
}

// The copied tables with the columns the source and the client share.
const char* const kCopies[] = {
    "INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, KJYWRMC, NSRSBH) SELECT KJYWRID, KJYWRBM, KJYWRMC, NSRSBH FROM "
    "src.KJYWRXXB",
    "INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, YXBZ) SELECT KJYWRID, KJYWRBM, YXBZ FROM src.KJYWRXXBMFB",
    "INSERT INTO NSRJCXXZB (KJYWRID, NSRID, XM, ZZLX, ZZHM, NSRSBH, SBZT, RZZT, LXDZ_SHENG, LXDZ_SHI, LXDZ_QX, "
    "LXDZ_JD) SELECT KJYWRID, NSRID, XM, 201, ZZHM, '', 0, 0, LXDZ_SHENG, LXDZ_SHI, LXDZ_QX, LXDZ_JD FROM "
    "src.NSRJCXXZB",
    "INSERT INTO NSRJCXXFB (KJYWRID, NSRID, WJRLXDZ_SHENG, WJRLXDZ_SHI, WJRLXDZ_QX, WJRLXDZ_JD) SELECT KJYWRID, "
    "NSRID, WJRLXDZ_SHENG, WJRLXDZ_SHI, WJRLXDZ_QX, WJRLXDZ_JD FROM src.NSRJCXXFB",
    "INSERT INTO NSRJCXXBDB (KJYWRID, NSRID, BDYF, NSRZT, SFGY) SELECT KJYWRID, NSRID, BDYF, NSRZT, SFGY FROM "
    "src.NSRJCXXBDB",
};

// Copies the rows with SQLite alone, as the yardstick for the migration. The statements in kCopies
// name the source as src, the alias given by the ATTACH below, and write the document type 201 and
// the reset columns as constants, so no value is mapped row by row here.
double PlainCopySeconds(const QString& target, const QString& source) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(QFile::encodeName(target).constData(), &db), SQLITE_OK);
  QElapsedTimer timer;
  timer.start();
  // BEGIN here and COMMIT after the loop put the five inserts in one transaction; otherwise SQLite
  // would commit after each statement.
  const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(source) + "' AS src; BEGIN;";
  EXPECT_EQ(sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
  // EXPECT reports a failing statement and goes on, so the database is still closed at the end.
  for (const char* copy : kCopies) EXPECT_EQ(sqlite3_exec(db, copy, nullptr, nullptr, nullptr), SQLITE_OK) << copy;
  EXPECT_EQ(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
  // Read after the COMMIT, so that the cost of writing the transaction out is counted.
  const double seconds = Seconds(timer);
  sqlite3_close(db);
  return seconds;
}

class MigrationBenchmark : public DunmereTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereTest::SetUp();
  }
  void TearDown() override {
    // The test's temporary folder is already deleted here, being local to the test body, so the
    // install folder must not go on pointing to it.
    UseInstallDir(QString());
    DunmereTest::TearDown();
  }
};

// Makes the source, saves a copy of the still fresh client database, times the migration into the
// client and then the plain copy into the saved one.
TEST_F(MigrationBenchmark, AHundredThousandPersons) {
  QTemporaryDir fixture;
  ASSERT_TRUE(fixture.isValid());
  CopyShippedCodeDicts(fixture.path());
  UseInstallDir(fixture.path());
  MakeMigrationRoot(fixture.path());
  const QString sourceFolder = fixture.path() + QStringLiteral("/AppModules/Tavolin");
  // Company 1 has YXBZ 1. Persons have type 10, which maps to 201, and distinct numbers: i = 7
  // gives 310101199000000007. SFGY is i % 2, so half the change rows take each employment type.
  // PZB_NEW, CZYXXB and SHCAXXB stay empty but must exist, as their entries are required; the two
  // optional tables are left out.
  MakeSourceDatabase(
      sourceFolder,
      QByteArray("BEGIN;"
                 "CREATE TABLE KJYWRXXB (KJYWRID INTEGER, KJYWRBM TEXT, KJYWRMC TEXT, NSRSBH TEXT);"
                 "INSERT INTO KJYWRXXB VALUES (1, '91310000MA1K000001', '申城贸易有限公司', '91310000MA1K000001');"
                 "CREATE TABLE KJYWRXXBMFB (KJYWRID INTEGER, KJYWRBM TEXT, YXBZ INTEGER);"
                 "INSERT INTO KJYWRXXBMFB VALUES (1, '91310000MA1K000001', 1);"
                 "CREATE TABLE PZB_NEW (GZXX TEXT, MD5BM TEXT, KJYWRID INTEGER, LXID TEXT);"
                 "CREATE TABLE NSRJCXXZB (KJYWRID INTEGER, NSRID TEXT, XM TEXT, ZZLX INTEGER, ZZHM TEXT,"
                 " SFJWRY INTEGER, NSRSBH TEXT, SBZT INTEGER, RZZT INTEGER,"
                 " LXDZ_SHENG TEXT, LXDZ_SHI TEXT, LXDZ_QX TEXT, LXDZ_JD TEXT);"
                 "CREATE TABLE NSRJCXXFB (KJYWRID INTEGER, NSRID TEXT, WJRLXDZ_SHENG TEXT, WJRLXDZ_SHI TEXT,"
                 " WJRLXDZ_QX TEXT, WJRLXDZ_JD TEXT);"
                 "CREATE TABLE NSRJCXXBDB (KJYWRID INTEGER, NSRID TEXT, BDYF TEXT, NSRZT INTEGER, SFGY INTEGER);"
                 "CREATE TABLE CZYXXB (XM TEXT, SJ TEXT, MM TEXT);"
                 "CREATE TABLE SHCAXXB (KJYWRID INTEGER, ZSBM TEXT);") +
          ForEachPerson("INSERT INTO NSRJCXXZB",
                        "SELECT 1, 'N' || i, '人员' || i, 10, printf('3101011990%08d', i), 0, '', 0, 0,"
                        " '上海', '上海', '黄浦', '南京东路' || i") +
          ForEachPerson("INSERT INTO NSRJCXXFB", "SELECT 1, 'N' || i, '上海', '上海', '黄浦', '一号' || i") +
          ForEachPerson("INSERT INTO NSRJCXXBDB", "SELECT 1, 'N' || i, '999999', 0, i % 2") + "COMMIT;");

  const QString baseline = QDir::cleanPath(root.Path() + QStringLiteral("/baseline.db"));
  // Must run before the migration, so that both copies start from the same content. VACUUM INTO
  // fails when the target file already exists with content.
  Exec(QStringLiteral("VACUUM INTO '%1'").arg(baseline));

  QElapsedTimer timer;
  timer.start();
  ASSERT_EQ(MigrateAnswering("btn_Add"), 1);
  const double migration = Seconds(timer);
  // An incomplete migration ends the test here, before any time is printed for it.
  ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM NSRJCXXZB")).toInt(), kPersons);
  ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM NSRJCXXBDB")).toInt(), kPersons);

  const double plain = PlainCopySeconds(baseline, sourceFolder + QStringLiteral("/TavolinDB.db"));
  PrintAgainstBaseline(QStringLiteral("migration of %1 persons with their change and extra rows").arg(kPersons),
                       migration, QStringLiteral("plain copy"), plain);
  // Called last, so the peak also covers the making of the source and the plain copy.
  PrintPeakResidentMemory();
}

}  // namespace
