#include "FileCryptKey.h"

#include "HostPaths.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

constexpr int kKeyLength = 8;  // the file cipher keys with 8 characters

QString NewRandomKey() {
  static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  QString key;
  for (int i = 0; i < kKeyLength; ++i)
    key += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kAlphabet - 1))]);
  return key;
}

}  // namespace

QString HostFileCryptKey() {
  const QString setting = qEnvironmentVariable("BREVIK_FILE_CRYPT_KEY");
  if (!setting.isEmpty()) return setting;
  const QString path = HostDataFolder(QStringLiteral("config")) + QStringLiteral("FileCrypt.key");
  QFile stored(path);
  if (stored.open(QIODevice::ReadOnly)) {
    const QString key = QString::fromUtf8(stored.readAll()).trimmed();
    if (!key.isEmpty()) return key;
  }
  stored.close();
  QFile::remove(path);  // an empty key file is made anew
  const QString key = NewRandomKey();
  QFile file(path);
  // NewOnly: made with owner-only rights before the key goes in.
  if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(key.toUtf8());
  }
  return key;
}
