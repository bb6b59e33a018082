/*
 * Turns a source file into an encrypted package for one identity, and takes packages apart again.
 * EncryptAndPack drives the work: it logs in, fetches the certificates, encrypts into an
 * intermediate file and packs that with both certificates. The identity and certificates are kept
 * between calls, so a second file for the same identity needs no new login. Login, certificates
 * and encryption come from virtual operations, where 0 means success.
 */
#include "BaseCa.h"

#include "CAFileUtils.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"

#include "Platform/Windows.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Local time to the millisecond: 17 digits.
QString Timestamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")); }

// The folder of the module that holds this code, with a separator.
QString ModuleFolder() {
  // The address of a function in this module finds the plug-in's own file, not the host program's.
  const QString file = ModuleFileOfAddress(reinterpret_cast<const void*>(&Timestamp));
  const qsizetype cut = file.lastIndexOf(QLatin1Char('/'));
  return cut < 0 ? QString() : file.left(cut + 1);
}

}  // namespace

TBaseCa::TBaseCa(uint8_t caMode, uint8_t isMulti)
    : FTempPath(ModuleFolder() + QStringLiteral("Temp/")), FCAMode(caMode), FIsMulti(isMulti) {
  if (!DirExists(FTempPath)) ForceDir(FTempPath);
}

// The logout must run before the delete: once the base destructor runs, a virtual call no longer
// reaches the derived class's Logout.
void TBaseCa::Destroy() {
  LogoutStep();
  delete this;
}

void TBaseCa::LogoutStep() {
  // A failed logout leaves the identity and certificates as they were.
  if (Logout() != 0) return;
  FUserCert.clear();
  FServerCert.clear();
  FIdentity.clear();
  FLoggedIn = false;
}

QString TBaseCa::NewTempFileName(int32_t kind) {
  // The folder may have been removed since the constructor made it.
  if (!DirExists(FTempPath)) ForceDir(FTempPath);
  const char* suffix = kind == 0 ? "caPacket.dat" : kind == 1 ? "caEncrypt.dat" : "caSourceFile.dat";
  return FTempPath + Timestamp() + QLatin1String(suffix);
}

bool TBaseCa::SetIdentity(const QString& identity) {
  if (identity.isEmpty()) return false;
  bool outcome = true;
  // The same identity again skips the login and keeps its certificates.
  if (identity != FIdentity || FIdentity.isEmpty()) {
    // The server certificate is dropped for a new identity only when FIsMulti is 1; otherwise the
    // one already fetched serves the next identity too.
    if (FIsMulti == 1) FServerCert.clear();
    FUserCert.clear();
    FLoggedIn = Login() == 0;
    outcome = FLoggedIn;
  }
  if (outcome) FIdentity = identity;
  return outcome;
}

bool TBaseCa::EnsureServerCert() {
  if (!FServerCert.isEmpty()) return true;
  QByteArray cert;
  // An empty certificate with result 0 counts as success, and the next call asks again.
  if (GetServerCert(cert) != 0) return false;
  FServerCert = cert;
  return true;
}

bool TBaseCa::EnsureUserCert() {
  if (!FUserCert.isEmpty()) return true;
  QByteArray cert;
  try {
    // A failure code stops the run, whereas an exception lets it go on with an empty certificate.
    if (GetUserCert(cert) != 0) return false;
    FUserCert = cert;
  } catch (...) {
    // A kind that cannot give a user certificate packs without one.
  }
  return true;
}

bool TBaseCa::EncryptAndPack(const QString& identity, const QString& source, const QString& target) {
  const QString packageTarget = target.isEmpty() ? NewTempFileName(0) : target;
  const QString intermediate = NewTempFileName(1);
  // The order matters: SetIdentity clears old certificates before they are fetched again, and sets
  // the FIdentity that Pack writes into the member's name. The first failure skips the remaining
  // steps.
  bool ok = SetIdentity(identity) && EnsureServerCert() && EnsureUserCert() &&
            DoCaEncrypt(source, FServerCert, intermediate) == 0 &&
            Pack(intermediate, FUserCert, packageTarget, FServerCert) == 0;
  DeleteIfExists(intermediate);
  return ok;
}

int32_t TBaseCa::Pack(const QString& encryptedFile, const QByteArray& userCert, const QString& target,
                      const QByteArray& serverCert) {
  // For identity "123" the name is SB06_123_, the 17 digits of the time, then _50.zip. Unpack
  // finds the payload by this extension.
  const QString member = FTempPath + QStringLiteral("SB06_%1_%2_50.zip").arg(FIdentity, Timestamp());
  const QString userFile = FTempPath + QStringLiteral("usercert.dat");
  const QString serverFile = FTempPath + QStringLiteral("servercert.cer");
  int32_t result = -1;
  if (CopyFileOver(encryptedFile, member) && SaveFileText(serverFile, serverCert) && SaveFileText(userFile, userCert)) {
    const QString list = QStringList{member, userFile, serverFile}.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    DeleteIfExists(target);
    result = GetBaseFuncs()->CompressFile(list, target) ? 0 : -1;
  }
  // Runs after a failure too, so no certificate or copy stays in the folder.
  for (const QString& file : {member, userFile, serverFile}) DeleteIfExists(file);
  return result;
}

int32_t TBaseCa::Unpack(const QString& package, QString& payload, QByteArray& userCert, QByteArray& serverCert) {
  QString list;
  list.reserve(1048576);
  if (!GetBaseFuncs()->DecompressFile(package, FTempPath, list)) return -1;
  for (const QString& line : list.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
    // The extensions are told apart as they are written: ".DAT" is none of them.
    if (line.endsWith(QLatin1String(".dat"))) {
      userCert = LoadFileText(line);
      DeleteIfExists(line);
    } else if (line.endsWith(QLatin1String(".zip"))) {
      // The payload stays on disk for the caller, unlike the certificate files, which are deleted
      // once read.
      payload = line;
    } else if (line.endsWith(QLatin1String(".cer"))) {
      serverCert = LoadFileText(line);
      DeleteIfExists(line);
    }
  }
  return 0;
}
