/*
 * Does the file work of a CA object that needs no certificate: encryption runs the host's cipher
 * with the file key, while packing and decryption only copy, and each answers 0 or -1.
 */
#include "VessickCa.h"

#include "CAFileUtils.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"

#include "Platform/DebugOutput.h"
#include "Platform/Exceptions.h"

int32_t TVessick::Pack(const QString& encryptedFile, const QByteArray&, const QString& target, const QByteArray&) {
  return CopyFileOver(encryptedFile, target) ? 0 : -1;
}

int32_t TVessick::DoCaEncrypt(const QString& source, const QByteArray&, const QString& target) {
  try {
    const QString key = GlobalVars()->GetFileCryptKey();
    return GetBaseFuncs()->EncryptFile(source, target, 1, key) ? 0 : -1;
  } catch (...) {
    // The exception stops here, so callers see a throwing service as the same -1.
    OutputDebugString(QStringLiteral("[TVessick.DoCaEncrypt]") + ExceptionMessage(std::current_exception()));
    return -1;
  }
}

int32_t TVessick::DoCaDecrypt(const QString& source, const QByteArray&, const QString& target) {
  return CopyFileOver(source, target) ? 0 : -1;
}
