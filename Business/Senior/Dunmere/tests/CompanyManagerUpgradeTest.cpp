// The database upgrade at start-up, through the company manager of the real
// Dunmere loaded by the host, on a fresh data root.

#include "Host/Services/tests/HostTestSupport.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"

#include <QDate>
#include <QDir>

namespace {

// A complete upgrade creates all six, so TableCount gives 6 after it and 0 when no step ran or
// everything was undone.
const QString kTables[] = {QStringLiteral("KJYWRXXB"), QStringLiteral("KJYWRXXBMFB"), QStringLiteral("PZB_NEW"),
                           QStringLiteral("PZB"),      QStringLiteral("CSB"),         QStringLiteral("CZYXXB")};

// The manager comes out of the loaded deliverable, so the reference to it must be gone before
// HostTest takes the host down.
class CompanyManagerUpgrade : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // A failed load ends SetUp here, leaving manager null.
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError().toStdString();
    manager = DKDJCompanyManager();
    ASSERT_TRUE(manager);
  }
  void TearDown() override {
    manager = nullptr;
    HostTest::TearDown();
  }

  // Returns each row as its fields joined with a bar. A query that cannot be opened gives an empty
  // list too, so a missing table and an empty one look the same. VersionRows relies on this when
  // CSB does not exist.
  QStringList Rows(const QString& sql) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    QStringList rows;
    if (!query->OpenSQL(sql)) return rows;
    for (query->First(); !query->Eof(); query->Next()) {
      QStringList values;
      for (int i = 0; i < query->FieldCount(); ++i) values << query->Fields(i)->AsString();
      rows << values.join(QLatin1Char('|'));
    }
    return rows;
  }
  int TableCount() {
    int count = 0;
    for (const QString& table : kTables) count += GetDBMechanism()->TableExists(table) ? 1 : 0;
    return count;
  }
  QStringList VersionRows() { return Rows(QStringLiteral("SELECT CSLX, CSM, CSMC, CSZ FROM CSB")); }
  // The upgrade may unpack XML into the temporary folder; the tests expect none to remain, after
  // success or failure.
  QStringList TemporaryXml() {
    return QDir(GetSubAppInfo()->GetTempPath()).entryList({QStringLiteral("*.xml")}, QDir::Files);
  }
  // Back to a database that was never upgraded.
  void DropEverything() {
    // The names are read completely before the first table is dropped, so no query is open on the
    // schema meanwhile. SQLite's own tables are left out because most of them cannot be dropped.
    // The record of steps in DBUPGRADESTEP goes as well, otherwise the next upgrade would count
    // them as done.
    for (const QString& table : Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                                    "NOT LIKE 'sqlite_%'")))
      GetDBMechanism()->NewCommand()->ExecuteSQL(QStringLiteral("DROP TABLE %1").arg(table));
  }
  void SetVersion(const QString& version) {
    GetSubAppInfo()->WriteConfigText(QStringLiteral("SubApp"), QStringLiteral("Version"), version);
  }
  // Without an entry this gives 0, the same text the first case of the statistics test writes.
  QString LastAnalyze() {
    return GetUserConfig()->ReadValue(QStringLiteral("SysConfig"), QStringLiteral("LastFXTime"), QStringLiteral("0"));
  }

  IntfPtr<IDKDJCompanyManager> manager;
};

TEST_F(CompanyManagerUpgrade, AFreshDatabaseIsUpgradedOnceAndItsVersionRecorded) {
  const QString version = GetSubAppInfo()->GetVersion();
  ASSERT_TRUE(manager->ExecuteDBUpgrade()) << manager->GetLastError()->GetText().toStdString();
  EXPECT_EQ(manager->GetLastError()->GetCount(), 0) << manager->GetLastError()->GetText().toStdString();
  EXPECT_EQ(TableCount(), 6);
  // The row ends in the installed version, read before the upgrade so that the comparison does not
  // depend on a later change.
  EXPECT_EQ(VersionRows(), QStringList{QStringLiteral("VERSION|22660100010000|[扣缴客户端]版本号|") + version});
  EXPECT_TRUE(TemporaryXml().isEmpty()) << TemporaryXml().join(QLatin1Char(' ')).toStdString();

  // The next start runs no step and keeps one version row.
  const QStringList steps = Rows(QStringLiteral("SELECT * FROM DBUPGRADESTEP"));
  ASSERT_TRUE(manager->ExecuteDBUpgrade()) << manager->GetLastError()->GetText().toStdString();
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM DBUPGRADESTEP")), steps);
  EXPECT_EQ(VersionRows().size(), 1);
  EXPECT_EQ(manager->GetLastError()->GetCount(), 0) << manager->GetLastError()->GetText().toStdString();
}

TEST_F(CompanyManagerUpgrade, TheVersionIsComparedNumberByNumber) {
  // The threshold is 3.1.0. For V10.0.0 the first numbers decide, 10 against 3, while a text
  // comparison would stop at 1 before 3 and refuse it.
  struct TCase {
    const char* version;
    bool upgrades;
  };
  // clang-format off
  const TCase cases[] = {
      {"V3.0.999", false},
      {"V3.1.000", true},   // the threshold itself
      {"V3.1.001", true},
      {"V10.0.0",  true},   // above, though below as text
      {"V3.1",     true},   // a missing part is 0
      {"3.1.001",  false},  // not of the form: logged, not upgraded
  };
  // clang-format on
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.version);
    // Each version has to meet an empty database, or the tables of the case before would be
    // counted.
    DropEverything();
    SetVersion(QLatin1String(row.version));
    // A version that is too low or not readable is no error: the call succeeds and simply creates
    // nothing.
    EXPECT_TRUE(manager->ExecuteDBUpgrade()) << manager->GetLastError()->GetText().toStdString();
    EXPECT_EQ(TableCount(), row.upgrades ? 6 : 0);
    EXPECT_EQ(VersionRows().size(), row.upgrades ? 1 : 0);
  }
}

TEST_F(CompanyManagerUpgrade, AChangedUpgradeFileFailsWithItsReasonAndLeavesNothing) {
  const QString install = root.Path() + QStringLiteral("/install");
  // The changed file goes into a separate install folder with its own dictionaries, so the shipped
  // files stay as they are.
  CopyShippedCodeDicts(install);
  QByteArray shipped = ReadFile(StageDir() + QStringLiteral("/Update/DKDJUpgrade.dat"));
  // Makes sure the file was really read before its middle byte is changed.
  ASSERT_GT(shipped.size(), 100);
  // Flips one bit in the middle. The length stays the same, so the damage can be noticed only from
  // the content.
  shipped[shipped.size() / 2] = char(shipped[shipped.size() / 2] ^ 0x01);
  WriteFile(install + QStringLiteral("/Update/DKDJUpgrade.dat"), shipped);
  // The manager is pointed at the folder after the changed file is in place.
  UseInstallDir(install);
  EXPECT_FALSE(manager->ExecuteDBUpgrade());
  EXPECT_TRUE(manager->GetLastError()->GetText().contains(QStringLiteral("数据库升级失败：")))
      << manager->GetLastError()->GetText().toStdString();
  // No table is left over from a partly run upgrade.
  EXPECT_EQ(TableCount(), 0);
  EXPECT_TRUE(TemporaryXml().isEmpty()) << TemporaryXml().join(QLatin1Char(' ')).toStdString();
  UseInstallDir({});
}

TEST_F(CompanyManagerUpgrade, TheStatisticsAreRefreshedAfterMoreThanThirtyDays) {
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  struct TCase {
    QString last;
    bool runs;
  };
  // The limit is more than thirty days, so 31 days back runs and exactly 30 does not. Text that is
  // no date counts as never analysed and runs too.
  const TCase cases[] = {
      {QStringLiteral("0"), true},
      {QStringLiteral("abc"), true},
      {QDate::currentDate().addDays(-31).toString(QStringLiteral("yyyy-MM-dd")), true},
      {QDate::currentDate().addDays(-30).toString(QStringLiteral("yyyy-MM-dd")), false},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.last.toStdString());
    GetUserConfig()->WriteValue(QStringLiteral("SysConfig"), QStringLiteral("LastFXTime"), row.last);
    // A table left by an earlier case would look as if ANALYZE had run again.
    GetDBMechanism()->NewCommand()->ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
    ASSERT_TRUE(manager->ExecuteDBUpgrade()) << manager->GetLastError()->GetText().toStdString();
    // When nothing runs, the stored date must stay as it was; moving it forward would put off the
    // refresh at each start.
    EXPECT_EQ(LastAnalyze(), row.runs ? today : row.last);
    // The statistics of ANALYZE.
    EXPECT_EQ(GetDBMechanism()->TableExists(QStringLiteral("sqlite_stat1")), row.runs);
  }
}

}  // namespace
