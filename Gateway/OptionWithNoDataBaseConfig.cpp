/*
 * Finds the pass-through's configuration files for a region, reads the server and TLS settings
 * from them, and checks the form of request fields. FindConfigFiles yields two paths: the
 * communication file goes to ReadServerConfig, the settings file to ReadSSLVersion, which
 * deciphers it through LoadSysConfig and looks up one key with IniTextValue. An empty path stands
 * for a file that was not found. Unreadable files lead to false or a default, while a TLS version
 * that is no number raises. The functions keep no state between calls.
 */
#include "OptionWithNoDataBaseConfig.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"
#include "Platform/XmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kCommunicationFile = QStringLiteral("MainCommunication.ncc");
const QString kSysConfigFile = QStringLiteral("SysConfig.dat");
const QString kCommunicationName = QStringLiteral("TavolinFSJSCOMMUNICATION");

QString Existing(const QString& path) { return QFileInfo(path).isFile() ? path : QString(); }

// Takes a non-empty value over the one read before.
void Take(QString& into, const QString& value) {
  if (!value.trimmed().isEmpty()) into = value.trimmed();
}

}  // namespace

TPassThroughConfigFiles FindConfigFiles(const QString& differenceFolder, const QString& locationCode) {
  TPassThroughConfigFiles files;
  const QString code = locationCode.trimmed();
  // The longer prefix is tried first: "123456" looks for "1234/", then "12/". The first folder
  // that exists ends the search even if it lacks a file, and that file then comes from "default/",
  // not from the shorter prefix. A code under two characters goes straight to the default.
  for (const int length : {4, 2}) {
    if (code.size() < length) continue;
    const QString folder = differenceFolder + code.left(length) + QLatin1Char('/');
    if (!QFileInfo(folder).isDir()) continue;
    files.Communication = Existing(folder + QStringLiteral("ds_differ/") + kCommunicationFile);
    files.SysConfig = Existing(folder + QStringLiteral("ds_differ/") + kSysConfigFile);
    break;
  }
  const QString fallback = differenceFolder + QStringLiteral("default/");
  if (files.Communication.isEmpty()) files.Communication = Existing(fallback + kCommunicationFile);
  if (files.SysConfig.isEmpty()) files.SysConfig = Existing(fallback + kSysConfigFile);
  return files;
}

bool ReadServerConfig(const QString& file, TPassThroughServer& server) {
  // Cleared first, so a caller that goes on after false sees an empty address and zeros, not
  // values of an earlier read.
  server = {};
  try {
    TXmlDocument document;
    document.LoadFromFile(file);
    const TXmlNode communications = document.DocumentElement().ChildNode(QStringLiteral("COMMUNICATIONS"));
    if (!communications) return false;
    QString address, port, timeout, action;
    bool found = false;
    for (const TXmlNode& communication : communications.ChildNodes(QStringLiteral("COMMUNICATION"))) {
      if (communication.ChildNode(QStringLiteral("NAME")).Text() != kCommunicationName) continue;
      found = true;
      for (const TXmlNode& one :
           communication.ChildNode(QStringLiteral("SERVERS")).ChildNodes(QStringLiteral("SERVER"))) {
        // Each setting is taken on its own. If the first SERVER has port 8001 and the second a new
        // address but a blank port, the result is the second address with port 8001.
        Take(address, one.ChildNode(QStringLiteral("SERVERIP")).Text());
        Take(port, one.ChildNode(QStringLiteral("PORT")).Text());
        Take(action, one.ChildNode(QStringLiteral("SERVERACTION")).Text());
      }
      Take(timeout, communication.ChildNode(QStringLiteral("TIMEOUT")).Text());
    }
    if (!found) return false;
    server.Address = address;
    server.Action = action;
    int32_t number = 0;
    // A port or timeout that is missing or no number becomes 0 and does not make the read fail.
    server.Port = TryStrToInt(port, number) ? number : 0;
    server.Timeout = TryStrToInt(timeout, number) ? number : 0;
    return true;
  } catch (...) {
    return false;
  }
}

// The first matching key wins, and section and key names ignore case. Only the first "=" divides
// the line, so "Key = a=b" gives "a=b". A key with nothing after "=" gives an empty text, not the
// default.
QString IniTextValue(const QString& text, const QString& section, const QString& key, const QString& defaultValue) {
  bool inSection = false;
  for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (inSection && equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
      return line.mid(equals + 1).trimmed();
  }
  return defaultValue;
}

bool LoadSysConfig(const QString& file, QString& text) {
  QFile source(file);
  if (!source.open(QIODevice::ReadOnly)) return false;
  QByteArray plain;
  if (!DecryptTextDES(source.readAll(), GatewayCipherKey(), plain)) return false;
  text = QString::fromUtf8(plain);
  return true;
}

int32_t ReadSSLVersion(const QString& file) {
  QString settings;
  if (file.isEmpty() || !LoadSysConfig(file, settings)) return 2;
  // StrToInt raises for a value that is not a number, which fails the request.
  const int32_t version =
      StrToInt(IniTextValue(settings, QStringLiteral("SysConfig"), QStringLiteral("sSSLVersion"), QStringLiteral("2")));
  // A number outside the range falls back: both -1 and 4 give 2.
  return version >= 0 && version <= 3 ? version : 2;
}

bool IsPassThroughPath(const QString& url) {
  static const QRegularExpression kPath(QStringLiteral("^/[A-Za-z0-9._~/-]{0,255}$"));
  // The pattern alone would accept "/a/../b" and "/a//b", since dots and slashes are among its
  // characters; these two tests turn them away.
  return kPath.match(url).hasMatch() && !url.contains(QLatin1String("..")) && !url.contains(QLatin1String("//"));
}

bool IsIncomeMonthText(const QString& text) {
  static const QRegularExpression kMonth(QStringLiteral("^[12][0-9]{3}-?(0[1-9]|1[0-2])$"));
  return kMonth.match(text).hasMatch();
}

bool IsDigitsText(const QString& text) {
  // An empty text does not match, so a caller for whom the field is optional must test for empty
  // first, as CheckRequest does for "locationCode".
  static const QRegularExpression kDigits(QStringLiteral("^[0-9]{1,32}$"));
  return kDigits.match(text).hasMatch();
}
