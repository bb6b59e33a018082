#pragma once

// What the HTTP pass-through reads before it posts: the regional
// configuration files under the difference folder, the server of the
// communication file, the TLS version of the enciphered system settings
// (deciphered in memory only), and the checks of the request's fields that
// name addresses and folders.

#include <QString>

#include <cstdint>

struct TPassThroughConfigFiles {
  QString Communication;  // "MainCommunication.ncc", empty when none exists
  QString SysConfig;      // "SysConfig.dat", empty when none exists
};

// The files of the region: the folder of the first four characters of the
// location code, else of its first two, each file from "ds_differ\" of it;
// what is still missing from "default\".
TPassThroughConfigFiles FindConfigFiles(const QString& differenceFolder, const QString& locationCode);

struct TPassThroughServer {
  QString Address;  // SERVERIP, trimmed
  int32_t Port = 0;
  int32_t Timeout = 0;
  QString Action;
};

// The COMMUNICATION elements named "TavolinFSJSCOMMUNICATION", in document
// order, the last non-empty value of each setting winning; false when there
// is none or the file cannot be read.
bool ReadServerConfig(const QString& file, TPassThroughServer& server);

// The value of a key in an ini text; the default when the section or key is missing.
QString IniTextValue(const QString& text, const QString& section, const QString& key, const QString& defaultValue);
// The system settings deciphered in memory under the gateway's key; false
// when the file cannot be read.
bool LoadSysConfig(const QString& file, QString& text);
// "sSSLVersion" of the settings: 0 to 3 as they are, any other number 2 (also
// without a file); raises EConvertError for a value that is not a number.
int32_t ReadSSLVersion(const QString& file);

// "url" of a request: a path beginning with "/", of letters, digits and
// "-._~/", without ".." or "//", at most 256 characters.
bool IsPassThroughPath(const QString& url);
// "sdyf": a month "yyyyMM" (or "yyyy-MM"); "djxh" and "locationCode": digits only.
bool IsIncomeMonthText(const QString& text);
bool IsDigitsText(const QString& text);
