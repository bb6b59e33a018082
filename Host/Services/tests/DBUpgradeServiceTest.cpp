/*
 * Runs the database upgrade service on the upgrade file of the stage folder and on altered copies
 * of it. Shipped reads and deciphers the file, Run writes the bytes it is given below the test's
 * root and passes that path to the service, and StepsRecorded counts the steps noted in the
 * database. Upgrade returns 0 on success, also when no step was left to run, and -1 when it
 * refuses the file or a step fails.
 */
#include "HostTestSupport.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/f_VandleDESCryptFile.h"

namespace {

const char* const kApplicationTables[] = {"KJYWRXXB", "KJYWRXXBMFB", "PZB_NEW", "PZB", "CSB", "CZYXXB"};

class UpgradeService : public HostTest {
 protected:
  // The shipped upgrade file, deciphered as the company manager hands it over.
  QByteArray Shipped() {
    QByteArray data = ReadFile(StageDir() + QStringLiteral("/Update/DKDJUpgrade.dat"));
    TDes(UpgradeFileCipherKey()).CryptBytes(data, true);
    return data;
  }
  int32_t Run(const QByteArray& file) {
    const QString path = WriteFile(root.Path() + QStringLiteral("/upgrade.xml"), file);
    return DBUpgradeService()->Upgrade(path, GetDBMechanism().get(), nullptr);
  }
  int StepsRecorded() {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    // -1 stands for a step table that cannot be read, which keeps it apart from a readable table
    // with no steps.
    if (!query->OpenSQL(QStringLiteral("SELECT RUNTIME FROM DBUPGRADESTEP"))) return -1;
    return query->RecordCount();
  }
};

TEST_F(UpgradeService, TheShippedFileBringsUpTheApplicationTablesOnce) {
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  for (const char* table : kApplicationTables) EXPECT_FALSE(db->TableExists(QString::fromLatin1(table))) << table;
  ASSERT_EQ(Run(Shipped()), 0) << DBUpgradeService()->GetLastError().toStdString();
  for (const char* table : kApplicationTables) EXPECT_TRUE(db->TableExists(QString::fromLatin1(table))) << table;
  const int steps = StepsRecorded();
  EXPECT_GT(steps, 0);

  // Again: every step is recorded, so nothing runs (a rerun of a CREATE
  // without IF NOT EXISTS would fail here).
  const IntfPtr<IDBCommand> command = db->NewCommand();
  // A step with IF NOT EXISTS could run again unnoticed; the dropped table would then be back, so
  // its absence shows that the step was skipped.
  ASSERT_TRUE(command->ExecuteSQL(QStringLiteral("DROP TABLE CZYXXB")));
  EXPECT_EQ(Run(Shipped()), 0) << DBUpgradeService()->GetLastError().toStdString();
  EXPECT_FALSE(db->TableExists(QStringLiteral("CZYXXB")));
  EXPECT_EQ(StepsRecorded(), steps);
}

TEST_F(UpgradeService, AFileWhoseStepsWereChangedRunsNothing) {
  QByteArray changed = Shipped();
  const qsizetype at = changed.indexOf("CREATE TABLE IF NOT EXISTS CSB");
  ASSERT_GT(at, 0);
  // "CREATE TABLE IF NOT EXISTS " is 27 characters long, so this is the C of CSB. The statement
  // stays valid SQL of the same length, and only the signature can give the change away.
  changed[at + 27] = 'D';  // CSB becomes DSB
  EXPECT_EQ(Run(changed), -1);
  EXPECT_TRUE(DBUpgradeService()->GetLastError().contains(QStringLiteral("签名无效")));

  QByteArray unsigned_ = Shipped();
  unsigned_.remove(unsigned_.indexOf("<Signature>"),
                   unsigned_.indexOf("</Signature>") - unsigned_.indexOf("<Signature>"));
  EXPECT_EQ(Run(unsigned_), -1);

  for (const char* table : kApplicationTables)
    EXPECT_FALSE(GetDBMechanism()->TableExists(QString::fromLatin1(table))) << table;
  EXPECT_FALSE(GetDBMechanism()->TableExists(QStringLiteral("DSB")));
}

TEST_F(UpgradeService, AFailingStepIsRolledBackWithTheDatabasesReason) {
  // A step that cannot run (its table is already there in another shape) leaves
  // the database as it was and reports why.
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  // The view takes a name that the steps need for a table.
  ASSERT_TRUE(command->ExecuteSQL(QStringLiteral("CREATE VIEW KJYWRXXBMFB AS SELECT 1 AS KJYWRID")));
  EXPECT_EQ(Run(Shipped()), -1);
  EXPECT_FALSE(DBUpgradeService()->GetLastError().isEmpty());
  EXPECT_FALSE(GetDBMechanism()->TableExists(QStringLiteral("KJYWRXXB")));
  // 0, not -1: the step table itself is there, but the failed step is not noted in it, so a later
  // run would try it again.
  EXPECT_EQ(StepsRecorded(), 0);
}

}  // namespace
