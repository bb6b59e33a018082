// The migration of the previous generation's database into a fresh client
// database: a fixture client root with the previous module's marker files,
// its enciphered connection and a plain SQLite source, through the real
// database-component library.

#include "MigrationFixture.h"

#include "Shell/DataBaseTransfer.h"
#include "Shell/Logger.h"
#include "Shell/VyxExtInterface.h"

#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/RecordingUIService.h"
#include "Platform/DataRoot.h"
#include "Platform/IniFile.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Before anything loaded the platform's library (the tests below load one).
TEST(VyxBinding, WithoutTheLibraryEveryMethodAnswersItsFallback) {
  TVyxExtInterface& vyx = TVyxExtInterface::Instance();
  // Gives the calls a valid, zeroed place to write to, although without the library nothing should
  // be written.
  char buffer[64] = {};
// The export list applies this macro once to each entry, so an export added to the list is checked
// here without further work. The method name is printed on failure, because all the checks share
// one source line.
#define BREVIK_VYX_EXPECT(exportName, method, fallback) EXPECT_EQ(vyx.method(nullptr, buffer), fallback) << #method;
  BREVIK_VYX_EXPORTS(BREVIK_VYX_EXPECT)
#undef BREVIK_VYX_EXPECT
  EXPECT_FALSE(vyx.Loaded());
}

// The previous module's tables as the fixture fills them: two companies, the
// second one's department row invalid (YXBZ 0).
const QByteArray kSourceTables =
    "CREATE TABLE KJYWRXXB (KJYWRID INTEGER, KJYWRBM TEXT, KJYWRMC TEXT, NSRSBH TEXT, YXBZ INTEGER);"
    "INSERT INTO KJYWRXXB VALUES (1, '91310000MA1K000001', '申城贸易有限公司', '91310000MA1K000001', 1),"
    " (2, '91310000MA1K000002', '旧公司', '91310000MA1K000002', 1);"
    "CREATE TABLE KJYWRXXBMFB (KJYWRID INTEGER, KJYWRBM TEXT, YXBZ INTEGER, BMMC TEXT, OLDONLY TEXT);"
    "INSERT INTO KJYWRXXBMFB VALUES (1, '91310000MA1K000001', 1, '', 'x'), (2, '91310000MA1K000002', 0, '', 'y');"
    "CREATE TABLE PZB_NEW (GZXX TEXT, MD5BM TEXT, KJYWRID INTEGER, LXID TEXT);"
    "INSERT INTO PZB_NEW VALUES ('<r/>', 'A1', 1, 'L1'), ('<r/>', 'A2', 2, 'L1');"
    "CREATE TABLE NSRJCXXZB (KJYWRID INTEGER, NSRID TEXT, XM TEXT, ZZLX INTEGER, ZZHM TEXT, SFJWRY INTEGER,"
    " NSRSBH TEXT, ZZRDJXH TEXT, SBZT INTEGER, RZZT INTEGER, SRE REAL,"
    " LXDZ_SHENG TEXT, LXDZ_SHI TEXT, LXDZ_QX TEXT, LXDZ_JD TEXT);"
    "INSERT INTO NSRJCXXZB VALUES"
    " (1, 'A', 'O''Neil; DROP TABLE KJYWRXXB; --', 10, '310101199001011234', 0, 'S1', 'D1', 2, 1, 1234.5,"
    "  '上海', '上海', '黄浦', '南京东路'),"
    " (1, 'B', '外籍一', 227, 'P100', 0, '', '', 0, 0, 0, '上海', '上海', '黄浦', ''),"
    " (1, 'C', '外籍二', 227, 'P200', 1, '', '', 0, 0, 0, '', '', '', ''),"
    " (1, 'D', '其他证件', 999, 'X1', 0, '', '', 0, 0, 0, '', '', '', ''),"
    " (2, 'E', '旧公司人员', 10, '310101199001015678', 0, '', '', 0, 0, 0, '', '', '', '');"
    "CREATE TABLE NSRJCXXFB (KJYWRID INTEGER, NSRID TEXT, WJRLXDZ_SHENG TEXT, WJRLXDZ_SHI TEXT, WJRLXDZ_QX TEXT,"
    " WJRLXDZ_JD TEXT);"
    "INSERT INTO NSRJCXXFB VALUES (1, 'B', '上海', '上海', '黄浦', '一号');"
    "CREATE TABLE NSRJCXXBDB (KJYWRID INTEGER, NSRID TEXT, BDYF TEXT, NSRZT INTEGER, SFGY INTEGER);"
    "INSERT INTO NSRJCXXBDB VALUES (1, 'A', '999999', 0, 1), (1, 'B', '999999', 0, 0), (1, 'C', '999999', 0, 1),"
    " (1, 'D', '999999', 0, 1), (2, 'E', '999999', 0, 1);"
    "CREATE TABLE CZYXXB (XM TEXT, SJ TEXT, MM TEXT);"
    "CREATE TABLE SHCAXXB (KJYWRID INTEGER, ZSBM TEXT);"
    "INSERT INTO SHCAXXB VALUES (1, 'Z1'), (2, 'Z2');"
    "CREATE TABLE USERPZB (KJYWRID INTEGER, PZXM TEXT, PZZ BLOB);"
    "INSERT INTO USERPZB VALUES (1, 'P', x'00FF01'), (2, 'P', x'0202');";

// Builds a complete old installation in a temporary folder and runs the migration from it into the
// fresh database of the base fixture. Tests then alter one part of that installation and check the
// question, the log, the messages and the rows.
class Migration : public DunmereTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereTest::SetUp();
    ASSERT_TRUE(fixture.isValid());
    rootPath = fixture.path() + QLatin1Char('/');
    CopyShippedCodeDicts(fixture.path());
    UseInstallDir(fixture.path());
    MakeMigrationRoot(fixture.path());
    MakeSourceDatabase(SourceFolder(), kSourceTables);
    // A fixed random source makes each run give the same values.
    TDBTransfer::SetRandomSource([](int) { return 0; });
    // The log file outlasts a test, and several tests compare its whole content.
    QFile::remove(TLogger::LogFile());
    ui = GetUIService().As<IUIRecorder>();
    ASSERT_TRUE(ui);
  }
  // The recorder is released before the base fixture takes its services down. The random source
  // and the install folder are shared by the whole process, so they are put back for the tests
  // that follow.
  void TearDown() override {
    ui = nullptr;
    TDBTransfer::SetRandomSource(nullptr);
    UseInstallDir(QString());
    DunmereTest::TearDown();
  }

  // Ends with a slash because file names are appended to it directly.
  QString SourceFolder() const { return rootPath + QStringLiteral("AppModules/Tavolin/"); }

  // The name is that of the button to press in the question dialog; null means that no question is
  // expected. The tests expect 1 when the question came up and 0 when it did not.
  int Migrate(const char* button) { return MigrateAnswering(button, QStringLiteral("Shell-TransferTips.png")); }

  QStringList LogLines() const {
    QFile file(TLogger::LogFile());
    // No file means that nothing was logged, which some tests expect as an empty list.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    // Each line starts with a lead of 24 characters that changes from run to run; cutting it off
    // leaves the level and the text, such as "[Error] ...", which can be compared exactly.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      lines << line.mid(24);
    return lines;
  }
  bool Logged(const QString& part) const {
    for (const QString& line : LogLines())
      if (line.contains(part)) return true;
    return false;
  }
  // Takes everything after the second bar, so "ShowInfo||text" gives "text" and bars inside the
  // text survive. The record is not cleared here; a test that migrates twice clears it between the
  // runs.
  QStringList Infos() const {
    QStringList infos;
    for (const QString& shown : ui->Shown())
      if (shown.startsWith(QStringLiteral("ShowInfo|"))) infos << shown.section(QLatin1Char('|'), 2);
    return infos;
  }
  // The table name is pasted into the statement, since a name cannot be bound as a value; pass
  // fixed names only.
  int Rows(const char* table) {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
  }

  QTemporaryDir fixture;
  QString rootPath;
  IntfPtr<IUIRecorder> ui;
};

TEST_F(Migration, TheUsersAnswerMovesActiveCompaniesAndNormalPersons) {
  // Settings of the previous module, which must arrive unchanged in the config folder, as checked
  // near the end of the copy.
  WriteFile(DataRootPath() + QStringLiteral("Tavolin/UserConfig.ini"), "[View]\nPageSize=77\n");
  EXPECT_EQ(Migrate("btn_Add"), 1);
  EXPECT_EQ(Infos(), QStringList{QStringLiteral(
                         "迁移成功，本次共迁移1家单位信息，共2位人员，请通过【人员采集信息】菜单进行重新报送。")});
  EXPECT_TRUE(Logged(QStringLiteral("数据库迁移执行成功。"))) << LogLines().join(QLatin1Char('\n')).toStdString();

  // One code in the joined text means one row. Both source companies are valid in KJYWRXXB, so it
  // is the second one's invalid department row that keeps it out.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT group_concat(KJYWRBM) FROM KJYWRXXB")), QStringLiteral("91310000MA1K000001"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT group_concat(KJYWRID) FROM KJYWRXXBMFB")), QStringLiteral("1"));
  // Person A: the identity card's code of this client, its text intact, the office's identifiers and states reset.
  const IntfPtr<IDBQuery> a = Select(QStringLiteral("SELECT * FROM NSRJCXXZB WHERE NSRID = 'A'"));
  ASSERT_FALSE(a->IsEmpty());
  // The source holds 10 for this person, which becomes 201 here.
  EXPECT_EQ(a->FieldByName(QStringLiteral("ZZLX"))->AsString(), QStringLiteral("201"));
  // The name holds an apostrophe, semicolons and a comment mark, so it arrives whole only if its
  // text is never run as SQL.
  EXPECT_EQ(a->FieldByName(QStringLiteral("XM"))->AsString(), QStringLiteral("O'Neil; DROP TABLE KJYWRXXB; --"));
  EXPECT_EQ(a->FieldByName(QStringLiteral("NSRSBH"))->AsString(), QString());
  EXPECT_EQ(a->FieldByName(QStringLiteral("ZZRDJXH"))->AsString(), QString());
  EXPECT_EQ(a->FieldByName(QStringLiteral("SBZT"))->AsString(), QStringLiteral("0"));
  // All four parts of this address are filled in the source, so it is kept.
  EXPECT_EQ(a->FieldByName(QStringLiteral("LXDZ_JD"))->AsString(), QStringLiteral("南京东路"));
  // Person B: an address missing a part loses all four.
  EXPECT_EQ(
      Scalar(QStringLiteral("SELECT LXDZ_SHENG || LXDZ_SHI || LXDZ_QX || LXDZ_JD FROM NSRJCXXZB WHERE NSRID = 'B'")),
      QString());
  // Of five source persons two arrive. E belongs to the inactive company, C has SFJWRY 1 where B
  // has 0, and D has the certificate type 999. The inner query sorts first so that the joined text
  // has a fixed order.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT group_concat(NSRID) FROM (SELECT NSRID FROM NSRJCXXZB ORDER BY NSRID)")),
            QStringLiteral("A,B"));
  // This second address of B is complete, so it stays although the first one was emptied.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT WJRLXDZ_JD FROM NSRJCXXFB WHERE NSRID = 'B'")), QStringLiteral("一号"));
  const IntfPtr<IRZSGCYLXCodeDict> types = GetRZSGCYLXCodeDict();
  ASSERT_TRUE(types);
  // The source's 1 becomes the code for rmGY and its 0 the code for rmQT. The expected codes come
  // from the dictionary, so the test does not depend on their values.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SFGY FROM NSRJCXXBDB WHERE NSRID = 'A'")), types->GetMemberCode(rmGY));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SFGY FROM NSRJCXXBDB WHERE NSRID = 'B'")), types->GetMemberCode(rmQT));
  // No row of the inactive company in a table filtered by company, the binary one included.
  for (const char* table : {"PZB_NEW", "NSRJCXXZB", "NSRJCXXBDB", "SHCAXXB", "USERPZB"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KJYWRID = 2").arg(QString::fromLatin1(table))),
              QStringLiteral("0"));
  }
  // The value begins with a zero byte, which a copy made as text would lose or cut off.
  EXPECT_EQ(Select(QStringLiteral("SELECT PZZ FROM USERPZB WHERE KJYWRID = 1"))->Fields(0)->AsBlob(),
            QByteArray::fromHex("00FF01"));
  EXPECT_EQ(ReadFile(DataRootPath() + QStringLiteral("config/UserConfig.ini")), QByteArray("[View]\nPageSize=77\n"));

  // Once the client holds a company, nothing is asked or copied again.
  ui->ClearShown();
  // Removed so that the exact comparison below sees the second run alone.
  QFile::remove(TLogger::LogFile());
  EXPECT_EQ(Migrate(nullptr), 0);
  EXPECT_TRUE(Infos().isEmpty());
  // Success is logged even when there was nothing left to copy, so this line alone does not prove
  // that rows were moved.
  EXPECT_EQ(LogLines(), QStringList{QStringLiteral("[Information] 数据库迁移执行成功。")});
  EXPECT_EQ(Rows("NSRJCXXZB"), 2);
}

TEST_F(Migration, DecliningChangesNothingAndAsksAgainNextTime) {
  EXPECT_EQ(Migrate("btnCancle"), 1);
  // The question comes up again, so a refusal is not remembered.
  EXPECT_EQ(Migrate("btnCancle"), 1);
  for (const char* table : {"KJYWRXXB", "KJYWRXXBMFB", "NSRJCXXZB", "USERPZB"}) EXPECT_EQ(Rows(table), 0) << table;
  EXPECT_TRUE(Infos().isEmpty());
}

TEST_F(Migration, AFailingTableLeavesNoRowOfAnyTable) {
  // The trigger makes the target refuse each row of one table in the middle of the copy, with a
  // text that can be found in the log.
  Exec(QStringLiteral("CREATE TRIGGER NoRules BEFORE INSERT ON PZB_NEW BEGIN SELECT RAISE(ABORT, '不收'); END"));
  EXPECT_EQ(Migrate("btn_Add"), 1);
  // The company tables are empty as well, so the copy is all or nothing: one failing table undoes
  // the rest.
  for (const char* table : {"KJYWRXXB", "KJYWRXXBMFB", "PZB_NEW", "NSRJCXXZB"}) EXPECT_EQ(Rows(table), 0) << table;
  // The log must name the failing statement, and the next check looks for the database's own
  // reason.
  EXPECT_TRUE(Logged(QStringLiteral("DoTotalTransfe-->插入目标数据时执行SQL【INSERT INTO PZB_NEW(")));
  EXPECT_TRUE(Logged(QStringLiteral("不收")));
  EXPECT_TRUE(Infos().isEmpty());
  EXPECT_FALSE(Logged(QStringLiteral("数据库迁移执行成功。")));
}

TEST_F(Migration, AClientWithACompanyIsNotAsked) {
  // This company is not one of the source's: any company in the client is enough to stop the
  // question.
  Exec(QStringLiteral("INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM) VALUES (5, '91310000MA1K000005')"));
  EXPECT_EQ(Migrate(nullptr), 0);
  EXPECT_EQ(Rows("KJYWRXXB"), 1);
  EXPECT_TRUE(Logged(QStringLiteral("数据库迁移执行成功。")));
}

TEST_F(Migration, PagesOfFiftyRowsAndTablesTheSourceLacks) {
  QString rows;
  // Fifty rows fill one page exactly, the edge where a paged copy could lose a row or read the
  // page twice.
  for (int i = 0; i < 50; ++i) rows += QStringLiteral("INSERT INTO CZYXXB VALUES ('操作员%1', '', '');").arg(i);
  // Adds to the source made in SetUp, where CZYXXB was created empty; the other tables keep their
  // rows.
  MakeSourceDatabase(SourceFolder(), rows.toUtf8());
  EXPECT_EQ(Migrate("btn_Add"), 1);
  EXPECT_EQ(Rows("CZYXXB"), 50);
  EXPECT_EQ(Rows("NSRJCXXSBB"), 0) << "a table the source lacks and need not have is skipped";
  EXPECT_EQ(Infos().size(), 1);
}

TEST_F(Migration, AnEncipheredSourceIsRefusedAndLogged) {
  // Rewrites the connection with a password, which makes the source count as enciphered.
  WriteSourceConnection(fixture.path(), "geheim");
  EXPECT_EQ(Migrate(nullptr), 0);
  EXPECT_TRUE(Logged(QStringLiteral("已加密，当前数据库组件不能打开加密的数据库。")));
  EXPECT_TRUE(Logged(QStringLiteral("连接源代扣代缴数据库【")));
  // The failure is logged in detail, but the password must not appear in it.
  EXPECT_FALSE(Logged(QStringLiteral("geheim")));
  EXPECT_TRUE(Infos().isEmpty());
  // The deciphered definitions are gone from the host's temporary folder.
  EXPECT_TRUE(QDir(GetSubAppInfo()->GetTempPath()).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());
}

// Each case stops the migration for a different reason. The log is removed or known to be empty
// before each exact comparison, and a setting that would hide the next case is taken back.
TEST_F(Migration, EnvironmentsThatStartNothing) {
  // The portable edition while the platform's library is not there.
  TIniFile(rootPath + QStringLiteral("AppComs/Main/PelmoraStatic.cfg"))
      .WriteString(QStringLiteral("StaticInfo"), QStringLiteral("EXECDEVICETYPE"), QStringLiteral("1"));
  EXPECT_EQ(Migrate(nullptr), 0);
  EXPECT_TRUE(Logged(QStringLiteral("获取Ombrel版本信息失败：")));
  TIniFile(rootPath + QStringLiteral("AppComs/Main/PelmoraStatic.cfg"))
      .WriteString(QStringLiteral("StaticInfo"), QStringLiteral("EXECDEVICETYPE"), QString());

  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  IntfPtr<IVariables> variables;
  factory->GetVariables(variables);
  // With this variable set the migration ends silently: no question and no log line, unlike the
  // other cases.
  variables->SetValue(QStringLiteral("DATA_TRANSFER_KEL_TAG"), QStringLiteral("1"));
  QFile::remove(TLogger::LogFile());
  EXPECT_EQ(Migrate(nullptr), 0);
  EXPECT_TRUE(LogLines().isEmpty());
  variables->Remove(QStringLiteral("DATA_TRANSFER_KEL_TAG"));

  QFile::remove(rootPath + QStringLiteral("Modules/PelmoraModules.dll"));
  EXPECT_EQ(Migrate(nullptr), 0);
  EXPECT_EQ(LogLines(), QStringList{QStringLiteral("[Error] 当前运行环境非门户3.1。")});

  QFile::remove(TLogger::LogFile());
  // The module file removed above is still missing, yet the log names the folder alone, so the
  // folder is checked before the portal.
  QDir(SourceFolder()).removeRecursively();
  EXPECT_EQ(Migrate(nullptr), 0);
  EXPECT_EQ(LogLines(),
            QStringList{QStringLiteral("[Error] 旧版本环境：【%1AppModules/Tavolin】不存在。").arg(rootPath)});
  EXPECT_EQ(Rows("KJYWRXXB"), 0);
}

// The portable platform's library answers the version and its user-data folder.
class PortableMigration : public Migration {
 protected:
  // Runs after the base set-up because it writes into the root made there. The library takes its
  // answers from environment variables; the folder is set here and the version in the test.
  void SetUp() override {
    Migration::SetUp();
    WriteFile(DataRootPath() + QStringLiteral("config/SysConfig.ini"),
              "[Migration]\nPlatformLibrary=vyx/Ombrel/VyxFunction.so\n");
    TIniFile(rootPath + QStringLiteral("AppComs/Main/PelmoraStatic.cfg"))
        .WriteString(QStringLiteral("StaticInfo"), QStringLiteral("EXECDEVICETYPE"), QStringLiteral("1"));
    ASSERT_TRUE(userData.isValid());
    qputenv("BREVIK_TEST_VYX_USERDATA", userData.path().toUtf8());
  }
  // Environment variables last for the whole process, so both are removed, including the version
  // set by the test itself.
  void TearDown() override {
    qunsetenv("BREVIK_TEST_VYX_VERSION");
    qunsetenv("BREVIK_TEST_VYX_USERDATA");
    Migration::TearDown();
  }
  // Kept apart from the installation's folder, so a test can tell which of the two was read.
  QTemporaryDir userData;
};

TEST_F(PortableMigration, TheSourceIsReadFromThePlatformsUserDataFolder) {
  // The version is asked again on each run, so one test can be refused with 6.2 and then go
  // through with 6.1.
  qputenv("BREVIK_TEST_VYX_VERSION", "V6.2.0");
  EXPECT_EQ(Migrate(nullptr), 0);
  EXPECT_TRUE(Logged(QStringLiteral("Ombrel版本【Version=V6.2.0】非6.1。")));

  qputenv("BREVIK_TEST_VYX_VERSION", "V6.1.0");
  // The installation's copy is not the one read: only the user-data folder's.
  QDir(SourceFolder()).remove(QStringLiteral("TavolinDB.db"));
  MakeSourceDatabase(userData.path() + QStringLiteral("/AppModules/Tavolin/"), kSourceTables);
  EXPECT_EQ(Migrate("btn_Add"), 1);
  // The same two persons as in the ordinary migration, now read from the other folder.
  EXPECT_EQ(Rows("NSRJCXXZB"), 2);
}

}  // namespace
