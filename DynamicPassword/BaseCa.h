#pragma once

// The certificate ("CA") object: the identity it works for, the user and
// server certificates it obtained, a temporary folder beside the plug-in,
// and the fixed run of encrypting, then packing, that turns a declaration
// file into the file the host sends. The virtual operations are where a
// certificate kind plugs in; TVessick (VessickCa.h) is the dynamic-password
// kind.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class TBaseCa {
 public:
  // Keeps both values and makes the temporary folder ("Temp" beside this
  // plug-in's module file) when it is missing.
  TBaseCa(uint8_t caMode, uint8_t isMulti);
  virtual ~TBaseCa() = default;
  TBaseCa(const TBaseCa&) = delete;
  TBaseCa& operator=(const TBaseCa&) = delete;

  // Runs the logout step (the kind's own Logout), then frees the object.
  void Destroy();

  // Encrypts the source for the identity and packs it into the target (a
  // fresh temporary name when empty). The intermediate file never outlives
  // the call.
  bool EncryptAndPack(const QString& identity, const QString& source, const QString& target);
  // Logs in for a new identity; false for an empty one or a failed login.
  bool SetIdentity(const QString& identity);
  bool EnsureUserCert();
  bool EnsureServerCert();
  // A fresh name in the temporary folder: kind 0 a package, 1 an encrypted
  // file, any other a source copy.
  QString NewTempFileName(int32_t kind);

  const QString& Identity() const { return FIdentity; }
  const QString& TempPath() const { return FTempPath; }
  uint8_t CAMode() const { return FCAMode; }
  uint8_t IsMulti() const { return FIsMulti; }

  // --- the kind's operations: 0 is success, anything else a failure
  virtual int32_t Pack(const QString& encryptedFile, const QByteArray& userCert, const QString& target,
                       const QByteArray& serverCert);
  virtual int32_t Unpack(const QString& package, QString& payload, QByteArray& userCert, QByteArray& serverCert);
  virtual int32_t Login() { return 0; }
  virtual int32_t Logout() { return 0; }
  virtual int32_t GetUserCert(QByteArray& cert) = 0;
  virtual int32_t GetServerCert(QByteArray&) { return 0; }
  virtual int32_t DoCaEncrypt(const QString& source, const QByteArray& cert, const QString& target) = 0;
  virtual int32_t DoCaDecrypt(const QString& source, const QByteArray& cert, const QString& target) = 0;
  // A slot the kinds may fill; nothing calls it.
  virtual int32_t Reserved() { return 0; }

 private:
  void LogoutStep();

  QString FIdentity;
  QString FTempPath;
  QByteArray FUserCert;
  bool FLoggedIn = false;
  uint8_t FCAMode = 0;
  uint8_t FIsMulti = 0;
  QByteArray FServerCert;
};

// Frees a CA object through its Destroy.
struct TBaseCaDeleter {
  void operator()(TBaseCa* ca) const { ca->Destroy(); }
};
using TBaseCaPtr = std::unique_ptr<TBaseCa, TBaseCaDeleter>;
