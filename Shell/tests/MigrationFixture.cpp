/*
 * Builds a client folder on disk for the migration and runs DataTransfe on it with its question
 * answered by a timer. MakeMigrationRoot lays out the files and ends with a connection that has no
 * key; WriteSourceConnection writes one that names a key. Neither makes the database itself, so
 * MakeSourceDatabase has to be run for the source's folder as well. MigrateAnswering comes last,
 * when the files are in place.
 */
#include "MigrationFixture.h"

#include "Shell/DataBaseTransfer.h"
#include "Shell/TransferTipsDlg.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

void MakeMigrationRoot(const QString& root) {
  WriteFile(root + QStringLiteral("/Modules/PelmoraModules.dll"), "marker");
  WriteFile(root + QStringLiteral("/AppComs/Main/PelmoraStatic.cfg"), "[StaticInfo]\nAppNo=03350100030000\n");
  // link() does not replace an existing entry, so the root must be a fresh folder. A failed
  // assertion leaves this function at once, without the two connections.
  ASSERT_TRUE(QFile::link(StageDir() + QStringLiteral("/Quessel.so"), root + QStringLiteral("/Quessel.so")));
  WriteFile(root + QStringLiteral("/AppComs/DB/KelKHDDB.dbc"),
            ReadFile(StageDir() + QStringLiteral("/AppComs/DB/KelKHDDB.dbc")));
  WriteSourceConnection(root, QByteArray());
}

void WriteSourceConnection(const QString& root, const QByteArray& key) {
  // An empty key leaves the Key attribute out altogether instead of writing an empty one.
  const QByteArray xml =
      "<Connections><Connection Name=\"TavolinMainCon\" Provider=\"wxsqlite3.dll\" Database=\"TavolinDB.db\"" +
      (key.isEmpty() ? QByteArray() : " Key=\"" + key + "\"") + "/></Connections>";
  WriteFile(root + QStringLiteral("/AppModules/Tavolin/AppComs/DB/TavolinDB.dbc"),
            EncryptCheckedText(xml, ConfigCipherKey()));
}

void MakeSourceDatabase(const QString& folder, const QByteArray& sql) {
  QDir().mkpath(folder);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + QStringLiteral("/TavolinDB.db")).constData(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free, and the database closed before the assertion can
  // return.
  const QByteArray reason = error ? QByteArray(error) : QByteArray();
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << reason.constData();
}

int MigrateAnswering(const char* button, const QString& pngName) {
  int asked = 0;
  TTimer timer(nullptr);
  timer.SetInterval(30);
  timer.OnTimer = [&](TObject*) {
    Tfrm_TransferTips* tips = nullptr;
    for (int i = 0; i < Screen().FormCount() && !tips; ++i) tips = dynamic_cast<Tfrm_TransferTips*>(Screen().Forms(i));
    // A tick between the answer and the closing of the form must not count the same question
    // twice.
    if (!tips || !tips->Visible() || tips->ModalResult() != mrNone) return;
    if (++asked == 1 && !pngName.isEmpty()) TFormDriver::SavePng(tips, pngName);
    if (!button) {
      tips->SetModalResult(mrAbort);
      return;
    }
    TFormDriver::Click(TFormDriver::Find<TControl>(tips, QString::fromLatin1(button)));
  };
  timer.SetEnabled(true);
  DataTransfe();
  timer.SetEnabled(false);
  return asked;
}
