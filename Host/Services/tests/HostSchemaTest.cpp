/*
 * Checks the tables the host creates when its database opens, by running real SQL and watching
 * which statements succeed. The fixture's tests work through the running host's database
 * mechanism. The last two start no host: they build an older file in the temporary folder and open
 * it with CreateHostSchema as the open hook. The constraint tests insert fixed keys, so they need
 * tables that start empty, which the data root of each test provides.
 */
#include "HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Host/Services/HostSchema.h"
#include "Host/Services/SqliteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

class HostSchema : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    db = GetDBMechanism();
    ASSERT_TRUE(db);
  }
  void TearDown() override {
    // The mechanism comes from the service library, so this reference has to go before the base
    // class shuts the host down.
    db = nullptr;
    HostTest::TearDown();
  }
  // False when the database refuses the statement, which is how the tests see a broken unique key.
  bool Exec(const QString& sql) {
    const IntfPtr<IDBCommand> command = db->NewCommand();
    return command->ExecuteSQL(sql);
  }
  // The condition 1=0 matches no row, so the query yields the column list alone, in table order,
  // whatever the table holds.
  QStringList Columns(const QString& table) {
    const IntfPtr<IDBQuery> query = db->NewQuery();
    EXPECT_TRUE(query->OpenSQL(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table))) << table.toStdString();
    QStringList names;
    for (int i = 0; i < query->FieldCount(); ++i) names << query->GetFields()->GetField(i)->GetName();
    return names;
  }

  IntfPtr<IDBMechanism> db;
};

}  // namespace

TEST_F(HostSchema, TheTablesAreThereWhenTheDatabaseOpens) {
  for (const char* table : {"NSRJCXXZB", "Kel_FJM_LDSDB", "Kel_FJM_FLDSDB", "Kel_FJM_SBCB", "Kel_FJM_SBZB"})
    EXPECT_TRUE(db->TableExists(QString::fromLatin1(table))) << table;
  // Each back-up has its table's columns, in its order, as the correction copies them by name.
  for (const char* table : {"Kel_FJM_LDSDB", "Kel_FJM_FLDSDB", "Kel_FJM_SBCB"})
    EXPECT_EQ(Columns(QString::fromLatin1(table) + QStringLiteral("BG")), Columns(QString::fromLatin1(table))) << table;
  for (const char* field : {"ZYCB", "GZNX", "LJXQSR", "XDSL", "DYGZ", "YGZXJSDYJCFYECE"})
    EXPECT_TRUE(db->FieldExists(QStringLiteral("Kel_FJM_LDSDB"), QString::fromLatin1(field))) << field;
  for (const char* field : {"WYID", "SFTGCCYZPZ", "TZDK", "JJBL", "QTHJ"})
    EXPECT_TRUE(db->FieldExists(QStringLiteral("Kel_FJM_FLDSDB"), QString::fromLatin1(field))) << field;
  // The position counts here, not just the presence: MARK has to stay the last column when others
  // are added.
  EXPECT_EQ(Columns(QStringLiteral("Kel_FJM_SBZB")).last(), QStringLiteral("MARK"));
}

TEST_F(HostSchema, KeysAndDefaultsAreThoseTheReadersRelyOn) {
  ASSERT_TRUE(Exec(
      QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, QT) VALUES (1, 'N', '201902', 'X', 5)")));
  const IntfPtr<IDBQuery> query = db->NewQuery();
  // In SQL a null operand makes the whole sum null, so 5 + ZYCB gives 5 only if the column that
  // was left out of the insert defaulted to 0.
  ASSERT_TRUE(query->OpenSQL(QStringLiteral("SELECT QT + ZYCB AS S, LJXQSR FROM Kel_FJM_LDSDB")));
  EXPECT_EQ(query->Fields(0)->AsFloat(), 5.0);
  EXPECT_EQ(query->Fields(1)->AsFloat(), 0.0);

  struct Case {
    const char* name;
    const char* first;
    const char* second;
  };
  // The second statement of each pair repeats the key of the first. In the row identifier case
  // NSRID changes from N to M while WYID stays W, so the refusal comes from WYID alone and not
  // from a wider key.
  const Case refused[] = {
      {"declaration count twice", "INSERT INTO Kel_FJM_SBZB (KJYWRID, SDYF, SBCS) VALUES (1, '201902', 1)",
       "INSERT INTO Kel_FJM_SBZB (KJYWRID, SDYF, SBCS) VALUES (1, '201902', 1)"},
      {"row identifier twice",
       "INSERT INTO Kel_FJM_FLDSDB (WYID, KJYWRID, NSRID, SDYF, SDXM) VALUES ('W', 1, 'N', '201902', 'A')",
       "INSERT INTO Kel_FJM_FLDSDB (WYID, KJYWRID, NSRID, SDYF, SDXM) VALUES ('W', 1, 'M', '201902', 'A')"},
      {"monthly sum twice", "INSERT INTO Kel_FJM_SBCB (KJYWRID, SDYF, SDXM) VALUES (1, '201902', 'A')",
       "INSERT INTO Kel_FJM_SBCB (KJYWRID, SDYF, SDXM) VALUES (1, '201902', 'A')"},
      {"person twice", "INSERT INTO NSRJCXXZB (KJYWRID, NSRID) VALUES (1, 'N')",
       "INSERT INTO NSRJCXXZB (KJYWRID, NSRID) VALUES (1, 'N')"},
  };
  // All pairs run against the same database and the accepted rows stay. The two inserts after the
  // loop rely on that: each differs from a stored row in one key column, SBCS 2 instead of 1 and
  // KJYWRID 2 instead of 1.
  for (const Case& c : refused) {
    EXPECT_TRUE(Exec(QString::fromLatin1(c.first))) << c.name;
    EXPECT_FALSE(Exec(QString::fromLatin1(c.second))) << c.name;
  }
  // The next count of the month and another agent's person are separate rows.
  EXPECT_TRUE(Exec(QStringLiteral("INSERT INTO Kel_FJM_SBZB (KJYWRID, SDYF, SBCS) VALUES (1, '201902', 2)")));
  EXPECT_TRUE(Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID) VALUES (2, 'N')")));
}

TEST_F(HostSchema, CreatingItAgainKeepsTablesAndRows) {
  ASSERT_TRUE(
      Exec(QStringLiteral("INSERT INTO Kel_FJM_SBCB (KJYWRID, SDYF, SDXM, SRE) VALUES (1, '201902', 'A', 12.5)")));
  // Closing and opening again takes the mechanism through its opening with a file that already
  // holds the row.
  db->GetConnection()->SetConnected(false);
  db->GetConnection()->SetConnected(true);

  // Takes what follows the last equals sign of the connection text as the file path, so a second,
  // independent object opens the same file.
  TSqliteDatabase second(db->GetConnectionText().section(QLatin1Char('='), -1));
  QString error;
  ASSERT_TRUE(second.Open(error)) << error.toStdString();
  // Called twice directly, as creation has to succeed over tables that exist, not only in an empty
  // file.
  EXPECT_TRUE(CreateHostSchema(second, error)) << error.toStdString();
  EXPECT_TRUE(CreateHostSchema(second, error)) << error.toStdString();
  second.Close();

  const IntfPtr<IDBQuery> query = db->NewQuery();
  ASSERT_TRUE(query->OpenSQL(QStringLiteral("SELECT SRE FROM Kel_FJM_SBCB")));
  EXPECT_EQ(query->RecordCount(), 1);
  EXPECT_EQ(query->Fields(0)->AsFloat(), 12.5);
}

TEST(HostSchemaFile, AFileWhoseTableCannotTakeTheKeysDoesNotOpen) {
  // The process number keeps test programs running at the same time off each other's file. The
  // inner block closes the plain database before the file is opened with the hook.
  const QString path =
      QDir::tempPath() + QStringLiteral("/brevik-schema-%1.db").arg(QCoreApplication::applicationPid());
  QFile::remove(path);
  {
    TSqliteDatabase plain(path);
    QString error;
    ASSERT_TRUE(plain.Open(error));
    // An older file whose declaration table lacks the declaration count.
    ASSERT_TRUE(plain.Exec("CREATE TABLE Kel_FJM_SBZB (KJYWRID INTEGER, SDYF TEXT)", error));
  }
  TSqliteDatabase db(path);
  db.SetOpenHook(&CreateHostSchema);
  QString error;
  // The hook's failure has to fail Open as a whole, name the missing column in the error and leave
  // the database closed.
  EXPECT_FALSE(db.Open(error));
  EXPECT_TRUE(error.contains(QStringLiteral("SBCS"))) << error.toStdString();
  EXPECT_FALSE(db.IsOpen());
  QFile::remove(path);
}

TEST(HostSchemaFile, AnOlderRegisterGetsTheColumnsAddedSinceAndKeepsItsRows) {
  const QString path =
      QDir::tempPath() + QStringLiteral("/brevik-upgrade-%1.db").arg(QCoreApplication::applicationPid());
  QFile::remove(path);
  {
    TSqliteDatabase plain(path);
    QString error;
    ASSERT_TRUE(plain.Open(error));
    ASSERT_TRUE(
        plain.Exec("CREATE TABLE NSRJCXXZB (KJYWRID INTEGER, NSRID TEXT, XM TEXT, ZZLX TEXT, ZZHM TEXT, "
                   "UNIQUE (KJYWRID, NSRID))",
                   error));
    ASSERT_TRUE(plain.Exec("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, XM) VALUES (1, 'P1', 'O''Brien')", error));
  }
  // The database object lives for one turn, so each turn is a real opening. SQLite refuses to add
  // a column that exists, so the second turn fails unless creation looks first.
  for (int open = 0; open < 2; ++open) {  // the second open finds the column there
    TSqliteDatabase db(path);
    db.SetOpenHook(&CreateHostSchema);
    QString error;
    ASSERT_TRUE(db.Open(error)) << error.toStdString();
    // SQLite rejects an update that names an unknown column, so success shows that ZZRDJXH was
    // added.
    EXPECT_TRUE(db.Exec("UPDATE NSRJCXXZB SET ZZRDJXH = 'R1' WHERE NSRID = 'P1' AND XM = 'O''Brien'", error))
        << error.toStdString();
  }
  QFile::remove(path);
}
