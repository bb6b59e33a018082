// The database-component library loaded from the installation folder: the
// connection definitions, the connection text the migration rewrites, plain
// SQLite files, and what it refuses.

#include "Common/Framework/DBLibraryBinding.h"
#include "Platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// Loads the staged library once per test and talks to it only through IDBService, with databases
// and definitions in a temporary folder.
class QuesselTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    CreateDBService(qEnvironmentVariable("BREVIK_STAGE_DIR") + QStringLiteral("/Quessel.so"), service);
    ASSERT_TRUE(service) << "Quessel.so is staged and exports NewDBService";
  }

  // A plain SQLite file with one table of two rows.
  void MakeDatabase(const QString& name) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.filePath(name)).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE T (A INTEGER, B TEXT); INSERT INTO T VALUES (1, 'x'), (2, 'y');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Closed here, so that the library is the only one holding the file afterwards.
    sqlite3_close(db);
  }

  // Overwrites the same config.xml on each call, so one test can load several texts in turn.
  QString WriteConfig(const QByteArray& xml) {
    const QString path = folder.filePath(QStringLiteral("config.xml"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    return path;
  }

  QTemporaryDir folder;
  // Declared after the folder and so released before it, which lets go of the service before its
  // files are removed.
  IntfPtr<IDBService> service;
};

// Both entries name the same file, so the key alone decides which of them may connect.
const QByteArray kTwoConnections =
    "<Connections>"
    "<Connection Name=\"TavolinMainCon\" Provider=\"wxsqlite3.dll\" Database=\"old.db\"/>"
    "<Connection Name=\"Locked\" Provider=\"wxsqlite3.dll\" Database=\"old.db\" Key=\"secret\"/>"
    "</Connections>";

TEST_F(QuesselTest, PlainDatabaseThroughTheRewrittenProvider) {
  MakeDatabase(QStringLiteral("old.db"));
  ASSERT_TRUE(service->LoadConfig(folder.path(), WriteConfig(kTwoConnections), nullptr, 1));
  IntfPtr<IDBMechanism> db;
  service->GetMechanism(QStringLiteral("TavolinMainCon"), db);
  ASSERT_TRUE(db);
  IntfPtr<IDBMechanism> again;
  service->GetMechanism(QStringLiteral("TavolinMainCon"), again);
  // Both calls must give the same object, or a connection text set through one would be missing in
  // the other.
  EXPECT_EQ(db.get(), again.get()) << "one database per connection";

  const QString file = QDir::cleanPath(folder.filePath(QStringLiteral("old.db")));
  EXPECT_EQ(db->GetConnectionText(), QStringLiteral("Provider=wxsqlite3.dll;Data Source=") + file);
  QString text = db->GetConnectionText();
  // Only the provider is changed. The text must come back exactly as it was set, although the
  // provider has no part in opening the file.
  text.replace(QStringLiteral("Provider=wxsqlite3.dll"), QStringLiteral("Provider=/opt/client/wxsqlite3.dll"));
  db->SetConnectionText(text);
  EXPECT_EQ(db->GetConnectionText(), text);

  // Disconnecting while not connected must pass without an error.
  db->GetConnection()->SetConnected(false);
  db->GetConnection()->SetConnected(true);
  EXPECT_TRUE(db->GetConnection()->GetConnected());
  EXPECT_TRUE(db->TableExists(QStringLiteral("T")));
  EXPECT_FALSE(db->TableExists(QStringLiteral("KJYWRXXB")));
  const IntfPtr<IDBQuery> query = db->NewQuery();
  ASSERT_TRUE(query->OpenSQL(QStringLiteral("SELECT COUNT(1) FROM T")));
  EXPECT_EQ(query->Fields(0)->AsInteger(), 2);
  // This same text was accepted above, so the open connection is the only reason to refuse it.
  EXPECT_THROW(db->SetConnectionText(text), Exception) << "not while connected";
}

TEST_F(QuesselTest, RefusalsAtConnectAndLoad) {
  // Loads although old.db does not exist yet, because the file is looked for only on connecting.
  ASSERT_TRUE(service->LoadConfig(folder.path(), WriteConfig(kTwoConnections), nullptr, 1));
  IntfPtr<IDBMechanism> missing;
  service->GetMechanism(QStringLiteral("TavolinMainCon"), missing);
  ASSERT_TRUE(missing);
  EXPECT_THROW(missing->GetConnection()->SetConnected(true), Exception);
  EXPECT_TRUE(missing->GetLastError().contains(QStringLiteral("不存在")));
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("old.db")))) << "a missing file is not created";

  // The file exists from here on, so the refusal of Locked below can come only from its key.
  MakeDatabase(QStringLiteral("old.db"));
  IntfPtr<IDBMechanism> locked;
  service->GetMechanism(QStringLiteral("Locked"), locked);
  ASSERT_TRUE(locked);
  EXPECT_FALSE(locked->GetConnectionText().contains(QStringLiteral("secret")));
  try {
    locked->GetConnection()->SetConnected(true);
    // Reached only when connecting did not throw.
    ADD_FAILURE() << "an enciphered database connects";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("数据库【%1】已加密，当前数据库组件不能打开加密的数据库。")
                                   .arg(QDir::cleanPath(folder.filePath(QStringLiteral("old.db")))));
  }

  IntfPtr<IDBMechanism> unknown;
  service->GetMechanism(QStringLiteral("KelKHDMainCon"), unknown);
  EXPECT_FALSE(unknown);
  // The first entry lacks its database, the second has another root and the third is no XML. An
  // empty Connections root alone would load as an empty list, so the last text is refused because
  // of its DOCTYPE.
  for (const QByteArray& bad :
       {QByteArray("<Connections><Connection Name=\"A\"/></Connections>"), QByteArray("<Other/>"),
        QByteArray("not xml"), QByteArray("<!DOCTYPE x [<!ENTITY e \"e\">]><Connections/>")}) {
    SCOPED_TRACE(bad.toStdString());
    EXPECT_FALSE(service->LoadConfig(folder.path(), WriteConfig(bad), nullptr, 1));
  }
  EXPECT_FALSE(service->LoadConfig(folder.path(), folder.filePath(QStringLiteral("none.xml")), nullptr, 1));
  // The pointer was empty after the unknown name above, so a database here can come only from the
  // definitions loaded at the start.
  service->GetMechanism(QStringLiteral("TavolinMainCon"), unknown);
  EXPECT_TRUE(unknown) << "a failed load keeps the definitions";
}

}  // namespace
