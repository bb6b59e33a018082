/*
 * Exercises the database layer on a real SQLite file: commands and queries with named parameters,
 * typed field values, nested transactions, error results and schema questions. The fixture fetches
 * the mechanism once the base class is set up and creates the table Kel_Test, which the tests fill
 * through commands and read back through queries. SQL that fails gives false and leaves its text
 * in GetLastError, while a value that cannot be converted or a field that does not exist raises an
 * exception. The last test goes below the mechanism and watches two connections to one file of its
 * own.
 */
#include "HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KeyColumnName.h"
#include "Host/Services/HostPaths.h"
#include "Host/Services/SqliteDatabase.h"
#include "Platform/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>
#include <optional>

namespace {

class DBMechanism : public HostTest {
 protected:
  void SetUp() override {
    // The base class goes first, so its setup is in place before the mechanism is asked for. If an
    // ASSERT fails in here, gtest skips the test body but still calls TearDown.
    HostTest::SetUp();
    db = GetDBMechanism();
    ASSERT_TRUE(db);
    Exec("CREATE TABLE Kel_Test (NSRID INTEGER, XM TEXT, SRE REAL, BZ TEXT)");
  }
  void TearDown() override {
    // Releases the fixture's reference before the base class tears down, so it does not outlive
    // what that takes away.
    db = nullptr;
    HostTest::TearDown();
  }
  void Exec(const QString& sql) {
    const IntfPtr<IDBCommand> command = db->NewCommand();
    // A failed ASSERT leaves only Exec: the test is marked as failed, but its body runs on with
    // the next statement.
    ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString();
  }
  int Count(const QString& where = QStringLiteral("1=1")) {
    const IntfPtr<IDBQuery> query = db->NewQuery();
    // The condition is pasted in as SQL, and the default 1=1 keeps the WHERE clause valid when the
    // caller gives none. A count without GROUP BY yields one row even when nothing matches, so
    // Fields(0) has a row to read.
    EXPECT_TRUE(query->OpenSQL(QStringLiteral("SELECT count(*) FROM Kel_Test WHERE ") + where))
        << query->GetLastError().toStdString();
    return query->Fields(0)->AsInteger();
  }

  IntfPtr<IDBMechanism> db;
};

}  // namespace

TEST_F(DBMechanism, ValuesMakeTheRoundTripWithTheirTypes) {
  const IntfPtr<IDBCommand> insert = db->NewCommand();
  insert->SetSQL(QStringLiteral("INSERT INTO Kel_Test (NSRID, XM, SRE, BZ) VALUES (:NSRID, :XM, :SRE, :BZ)"));
  const IntfPtr<IDBParams> params = insert->GetParams();
  params->SetParam(QStringLiteral("NSRID"), 7);
  // The name may carry its colon and differ in case from the :XM of the statement. The text is
  // bound as a value, so its quote and semicolon must come back unchanged and must not end the
  // statement.
  params->SetTextParam(QStringLiteral(":xm"), QStringLiteral("O'Brien; DROP TABLE Kel_Test;--"));
  params->SetParam(QStringLiteral("SRE"), 1234.5);
  // An invalid QVariant is stored as NULL, which the IsNull check below relies on.
  params->SetParam(QStringLiteral("BZ"), QVariant());
  ASSERT_TRUE(insert->Execute()) << insert->GetLastError().toStdString();
  EXPECT_EQ(insert->RowsAffected(), 1);
  // A quote written inline, doubled, as the framework's SQL format writes it.
  Exec(QStringLiteral("INSERT INTO Kel_Test VALUES (8, '张''三', 0.07, '备注')"));

  const IntfPtr<IDBQuery> query = db->NewQuery();
  ASSERT_TRUE(query->OpenSQL(QStringLiteral("SELECT NSRID, XM, SRE, BZ FROM Kel_Test ORDER BY NSRID")));
  EXPECT_EQ(query->RecordCount(), 2);
  EXPECT_EQ(query->FieldCount(), 4);
  EXPECT_EQ(query->GetFields()->GetField(0)->GetDataType(), dftInteger);
  EXPECT_EQ(query->GetFields()->GetField(2)->GetDataType(), dftFloat);
  const IntfPtr<IDBRecord> row = query->GetRecord();
  EXPECT_EQ(row->GetValueByName(QStringLiteral("nsrid"))->AsInteger(), 7);
  EXPECT_EQ(row->GetValue(1)->AsString(), QStringLiteral("O'Brien; DROP TABLE Kel_Test;--"));
  EXPECT_DOUBLE_EQ(query->FieldByName(QStringLiteral("SRE"))->AsFloat(), 1234.5);
  EXPECT_EQ(query->FieldByName(QStringLiteral("SRE"))->AsString(), QStringLiteral("1234.5"));
  EXPECT_TRUE(query->FieldByName(QStringLiteral("BZ"))->IsNull());
  // NULL reads as an empty string, so only IsNull tells it from an empty text.
  EXPECT_EQ(query->FieldByName(QStringLiteral("BZ"))->AsString(), QString());
  // IndexOf answers -1 for an unknown name, whereas FieldByName raises for one.
  EXPECT_EQ(row->IndexOf(QStringLiteral("missing")), -1);
  EXPECT_EQ(query->FieldByName(QStringLiteral("SRE"))->AsCurrency(), Currency::Parse(u"1234.5"));

  // A value object follows the query to the next row.
  const IntfPtr<IDBValue> name = query->FieldByName(QStringLiteral("XM"));
  query->Next();
  EXPECT_FALSE(query->Eof());
  EXPECT_EQ(name->AsString(), QStringLiteral("张'三"));
  EXPECT_EQ(query->FieldByName(QStringLiteral("SRE"))->AsString(), QStringLiteral("0.07"));
  query->Next();
  EXPECT_TRUE(query->Eof());
  // First rewinds from past the end, and the value object taken on the first row reads that row
  // again; O'Brien is its first seven characters.
  query->First();
  EXPECT_EQ(name->AsString().left(7), QStringLiteral("O'Brien"));
}

TEST_F(DBMechanism, DatesAndMoneyAsTheTablesKeepThem) {
  const IntfPtr<IDBQuery> query = db->NewQuery();
  // These columns are plain expressions with no declared table type, so each conversion has to
  // work from the value itself: text for the dates and SRE, a REAL for SL, an INTEGER for RS.
  ASSERT_TRUE(
      query->OpenSQL(QStringLiteral("SELECT '2024-01-31' AS QSRQ, '2024-01-31 08:30:00' AS GXSJ, "
                                    "'1234.5678' AS SRE, 0.07 AS SL, 12 AS RS, NULL AS ZZRQ")));
  // A date without a time reads as midnight of that day.
  EXPECT_EQ(query->FieldByName(QStringLiteral("QSRQ"))->AsDateTime(), EncodeDate(2024, 1, 31));
  EXPECT_EQ(query->FieldByName(QStringLiteral("GXSJ"))->AsDateTime(), EncodeDateTime(2024, 1, 31, 8, 30, 0, 0));
  EXPECT_EQ(query->FieldByName(QStringLiteral("SRE"))->AsCurrency().ToString(), QStringLiteral("1234.5678"));
  // A double cannot hold 0.07 exactly, yet the Currency must come out as 0.07 with no stray
  // digits.
  EXPECT_EQ(query->FieldByName(QStringLiteral("SL"))->AsCurrency().ToString(), QStringLiteral("0.07"));
  EXPECT_EQ(query->FieldByName(QStringLiteral("RS"))->AsCurrency().ToString(), QStringLiteral("12"));
  // A NULL date reads as 0 and does not raise, so a caller that must tell the two apart asks
  // IsNull.
  EXPECT_EQ(query->FieldByName(QStringLiteral("ZZRQ"))->AsDateTime(), TDateTime(0));
}

TEST_F(DBMechanism, AnInnerRollbackUndoesTheEnclosingWork) {
  // The depth goes 1, 2, and back to 1 at the inner Rollback. That call undoes rows 1 and 2
  // together but leaves the transaction open, so row 3 still runs inside it and goes with it at
  // the end. The result of the outermost Commit is what tells a caller whether the work was kept.
  ASSERT_TRUE(db->BeginTransaction());
  Exec(QStringLiteral("INSERT INTO Kel_Test (NSRID) VALUES (1)"));
  ASSERT_TRUE(db->BeginTransaction());
  Exec(QStringLiteral("INSERT INTO Kel_Test (NSRID) VALUES (2)"));
  EXPECT_TRUE(db->Rollback());
  EXPECT_TRUE(db->InTransaction());
  EXPECT_EQ(Count(), 0) << "the outer row is undone at once";
  Exec(QStringLiteral("INSERT INTO Kel_Test (NSRID) VALUES (3)"));
  EXPECT_FALSE(db->Commit()) << "the outermost commit reports that the work was undone";
  EXPECT_FALSE(db->GetLastError().isEmpty());
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(Count(), 0) << "work after the inner rollback is undone as well";

  // Without a rollback, nested levels commit once, at the outermost end.
  ASSERT_TRUE(db->BeginTransaction());
  ASSERT_TRUE(db->BeginTransaction());
  Exec(QStringLiteral("INSERT INTO Kel_Test (NSRID) VALUES (4)"));
  // The inner Commit only brings the depth from 2 to 1; row 4 becomes permanent with the second
  // one.
  EXPECT_TRUE(db->Commit());
  EXPECT_TRUE(db->InTransaction());
  EXPECT_TRUE(db->Commit());
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(Count(), 1);
  EXPECT_FALSE(db->Commit()) << "nothing left to commit";
}

TEST_F(DBMechanism, FailuresComeBackAsResultsWithTheirText) {
  const IntfPtr<IDBQuery> query = db->NewQuery();
  EXPECT_FALSE(query->OpenSQL(QStringLiteral("SELECT * FROM NoSuchTable")));
  EXPECT_TRUE(query->GetLastError().contains(QStringLiteral("NoSuchTable")));
  // A query takes a single statement and refuses text with a second one, unlike ExecuteSQL, which
  // runs a script.
  EXPECT_FALSE(query->OpenSQL(QStringLiteral("SELECT 1; DELETE FROM Kel_Test")));
  const IntfPtr<IDBCommand> command = db->NewCommand();
  command->SetSQL(QStringLiteral("INSERT INTO Kel_Test (NOPE) VALUES (1)"));
  EXPECT_FALSE(command->Execute());
  EXPECT_TRUE(command->GetLastError().contains(QStringLiteral("NOPE")));
  // A script stops at its first failing statement.
  EXPECT_FALSE(
      command->ExecuteSQL(QStringLiteral("INSERT INTO Kel_Test (NSRID) VALUES (1); BAD SQL; "
                                         "INSERT INTO Kel_Test (NSRID) VALUES (2);")));
  // The insert before the bad statement stays and the one after it never runs, because the script
  // gets no transaction of its own.
  EXPECT_EQ(Count(), 1);
  ASSERT_TRUE(query->OpenSQL(QStringLiteral("SELECT 'abc' AS T")));
  // Opening succeeds, as the text is a valid result; the error comes only when it is read as
  // another type.
  EXPECT_THROW(query->Fields(0)->AsInteger(), EConvertError);
  EXPECT_THROW(query->Fields(0)->AsDateTime(), EConvertError);
  EXPECT_THROW(query->Fields(0)->AsCurrency(), EConvertError);
  EXPECT_THROW(query->FieldByName(QStringLiteral("NOPE")), Exception);
}

TEST_F(DBMechanism, SchemaQuestionsAndTheKeyColumn) {
  EXPECT_EQ(db->GetDBKind(), QStringLiteral("SQLITE"));
  EXPECT_TRUE(db->TableExists(QStringLiteral("kel_test")));
  // Pasted between quotes, this name would turn the condition into one that is true for every
  // table. It has to be compared as a plain value, and no table is called that.
  EXPECT_FALSE(db->TableExists(QStringLiteral("Kel_Test' OR '1'='1")));
  EXPECT_TRUE(db->FieldExists(QStringLiteral("Kel_Test"), QStringLiteral("sre")));
  EXPECT_FALSE(db->FieldExists(QStringLiteral("Kel_Test"), QStringLiteral("ID")));
  // The key column is SQLite's own ROWID for each of these names, including a table this fixture
  // does not create.
  for (const char* table : {"Kel_Test", "Kel_FJM_LDSDB", ""})
    EXPECT_EQ(GetKeyColumnName(QString::fromLatin1(table)), QStringLiteral("ROWID")) << table;
  // The file lies under the test's own data root, readable by its owner only.
  EXPECT_EQ(db->GetConnectionText(), QStringLiteral("Provider=SQLITE;Data Source=") + HostDatabaseFile());
  EXPECT_TRUE(HostDatabaseFile().startsWith(root.Path()));
  EXPECT_EQ(QFileInfo(HostDatabaseFile()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(DBMechanism, BulkWorkRunsOnePreparedStatementInOneTransaction) {
  constexpr int kRows = 20000;
  const IntfPtr<IDBCommand> insert = db->NewCommand();
  insert->SetSQL(QStringLiteral("INSERT INTO Kel_Test (NSRID, XM) VALUES (:ID, :XM)"));
  // Outside a transaction SQLite commits every insert by itself, which would mean 20000 commits
  // here.
  ASSERT_TRUE(db->BeginTransaction());
  for (int i = 0; i < kRows; ++i) {
    // The SQL text stays as it is and only the values are replaced, so one prepared statement can
    // serve all rows.
    insert->GetParams()->SetParam(QStringLiteral("ID"), i);
    insert->GetParams()->SetTextParam(QStringLiteral("XM"), QStringLiteral("人员%1").arg(i));
    ASSERT_TRUE(insert->Execute()) << insert->GetLastError().toStdString();
  }
  ASSERT_TRUE(db->Commit());

  // The rows read stay as they were while the table changes under the walk.
  const IntfPtr<IDBQuery> query = db->NewQuery();
  ASSERT_TRUE(query->OpenSQL(QStringLiteral("SELECT NSRID FROM Kel_Test ORDER BY NSRID")));
  Exec(QStringLiteral("DELETE FROM Kel_Test"));
  int seen = 0;
  // seen is both the NSRID expected next and the number of rows walked: the ids run from 0 to
  // 19999, so a gap shows here and an early end in the check after the loop.
  for (query->First(); !query->Eof(); query->Next()) EXPECT_EQ(query->Fields(0)->AsInteger(), seen++);
  EXPECT_EQ(seen, kRows);
}

// A prepared command matches its parameters once, and again whenever the
// names change: a name set later, one set in another case, a cleared list.
TEST_F(DBMechanism, APreparedCommandFollowsItsParameterNames) {
  const IntfPtr<IDBCommand> insert = db->NewCommand();
  insert->SetSQL(QStringLiteral("INSERT INTO Kel_Test (NSRID, XM, BZ) VALUES (:ID, :XM, :BZ)"));
  const IntfPtr<IDBParams> params = insert->GetParams();
  params->SetParam(QStringLiteral(":ID"), 1);
  // BZ is not set yet, and a parameter of the statement without a value goes in as NULL.
  params->SetTextParam(QStringLiteral("xm"), QStringLiteral("甲"));
  ASSERT_TRUE(insert->Execute()) << insert->GetLastError().toStdString();
  // "id" replaces the value set as ":ID" and adds no second entry. XM is not set again, so row 2
  // takes 甲 over from row 1.
  params->SetParam(QStringLiteral("id"), 2);
  params->SetTextParam(QStringLiteral("BZ"), QStringLiteral("later"));
  ASSERT_TRUE(insert->Execute()) << insert->GetLastError().toStdString();
  // SQLite keeps the bindings of a prepared statement from one run to the next. After Clear, XM
  // and BZ must therefore be unbound as well, or row 3 would store 甲 and "later" again.
  params->Clear();
  params->SetParam(QStringLiteral("ID"), 3);
  ASSERT_TRUE(insert->Execute()) << insert->GetLastError().toStdString();
  // Execute does not put the names missing from the list back into it.
  EXPECT_EQ(params->GetCount(), 1);

  EXPECT_EQ(Count(QStringLiteral("NSRID=1 AND XM='甲' AND BZ IS NULL")), 1);
  EXPECT_EQ(Count(QStringLiteral("NSRID=2 AND XM='甲' AND BZ='later'")), 1);
  EXPECT_EQ(Count(QStringLiteral("NSRID=3 AND XM IS NULL AND BZ IS NULL")), 1);
}

// Texts are read by the database from each parameter's own buffer: every
// row stores its own text, whatever the one before it held, and a text set
// once serves every row after it.
TEST_F(DBMechanism, EachRowStoresTheTextsItWasGiven) {
  // The order matters: 200 characters are followed by two, then by none, so a wrong length or
  // leftover characters from the row before would show.
  const QString texts[] = {QStringLiteral("甲"),
                           QString(200, QLatin1Char('x')),
                           QStringLiteral("N1"),
                           QString(),
                           QStringLiteral("张三 O'Neil"),
                           QStringLiteral("an ASCII text longer than the short ones, then a short one"),
                           QStringLiteral("b")};
  const IntfPtr<IDBCommand> insert = db->NewCommand();
  insert->SetSQL(QStringLiteral("INSERT INTO Kel_Test (NSRID, XM, BZ) VALUES (:ID, :XM, :BZ)"));
  // Set once before the loop and never again, yet expected in every row.
  insert->GetParams()->SetTextParam(QStringLiteral("BZ"), QStringLiteral("批次"));
  ASSERT_TRUE(db->BeginTransaction());
  for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
    insert->GetParams()->SetParam(QStringLiteral("ID"), i);
    insert->GetParams()->SetTextParam(QStringLiteral("XM"), texts[i]);
    ASSERT_TRUE(insert->Execute()) << insert->GetLastError().toStdString();
  }
  ASSERT_TRUE(db->Commit());

  const IntfPtr<IDBQuery> query = db->NewQuery();
  query->SetSQL(QStringLiteral("SELECT XM, BZ FROM Kel_Test WHERE NSRID = :ID"));
  for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
    SCOPED_TRACE(i);
    // Open runs the same query again with the new value, and Fields must then answer from the new
    // result.
    query->GetParams()->SetParam(QStringLiteral("ID"), i);
    ASSERT_TRUE(query->Open()) << query->GetLastError().toStdString();
    EXPECT_EQ(query->Fields(0)->AsString(), texts[i]);
    // Even the null QString at index 3 is stored as an empty text; SetParam with an invalid
    // QVariant is the way to store NULL.
    EXPECT_FALSE(query->Fields(0)->IsNull());
    EXPECT_EQ(query->Fields(1)->AsString(), QStringLiteral("批次"));
  }
  // Drops ID, which the next statement does not name.
  query->GetParams()->Clear();
  query->SetSQL(QStringLiteral("SELECT NSRID FROM Kel_Test WHERE XM = :XM"));
  // Index 4 holds Chinese characters, a space and a quote, so this also shows that a text
  // parameter compares equal to the stored text.
  query->GetParams()->SetTextParam(QStringLiteral("XM"), texts[4]);
  ASSERT_TRUE(query->Open()) << query->GetLastError().toStdString();
  EXPECT_EQ(query->Fields(0)->AsInteger(), 4);
}

TEST_F(DBMechanism, TheSharedQueryIsOneObject) {
  // Everyone who takes GetDBQuery works on the same result and position, so a walk that must not
  // be disturbed needs a query from NewQuery.
  EXPECT_EQ(GetDBQuery(), GetDBQuery());
  EXPECT_NE(db->NewQuery(), db->NewQuery());
}

TEST(SqliteDatabaseState, TheSettledStateMovesWithEveryCommittedWriteAndIsNoneInATransaction) {
  // The process id in the name keeps test processes that run at the same time apart, and the
  // remove clears what an earlier run may have left.
  const QString path =
      QDir::tempPath() + QStringLiteral("/brevik-settled-%1.db").arg(QCoreApplication::applicationPid());
  QFile::remove(path);
  {
    // Both connections live in the inner block, so they are closed before the files are removed
    // below.
    TSqliteDatabase own(path), other(path);
    QString error;
    ASSERT_TRUE(own.Open(error)) << error.toStdString();
    ASSERT_TRUE(other.Open(error)) << error.toStdString();
    ASSERT_TRUE(own.Exec("CREATE TABLE T (A INTEGER)", error)) << error.toStdString();
    const std::optional<TSqliteDatabase::TSettledState> start = own.Settled();
    ASSERT_TRUE(start);
    EXPECT_EQ(own.Settled(), start) << "asking changes nothing";
    ASSERT_TRUE(other.Exec("INSERT INTO T VALUES (1)", error)) << error.toStdString();
    // own has written nothing since start, so the change can only come from the commit of the
    // other connection.
    const std::optional<TSqliteDatabase::TSettledState> afterOther = own.Settled();
    EXPECT_NE(afterOther, start) << "another connection committed";
    ASSERT_TRUE(own.Exec("INSERT INTO T VALUES (2)", error)) << error.toStdString();
    EXPECT_NE(own.Settled(), afterOther) << "this connection wrote";
    ASSERT_TRUE(own.Begin(error)) << error.toStdString();
    // Begin alone is enough: there is no settled state even before the first write of the
    // transaction.
    EXPECT_FALSE(own.Settled()) << "what it writes now is not committed";
    ASSERT_TRUE(own.Rollback(error)) << error.toStdString();
  }
  // SQLite may keep -wal and -shm files beside the database; removing one that is not there does
  // no harm.
  for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}
