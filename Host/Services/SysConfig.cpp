/*
 * Turns text from the configuration files into typed settings, each with a default for when the
 * text is missing or unusable. The named settings mostly go through ReadString, ReadInteger or
 * ReadBool, which share ReadConfigValue; the page size instead checks the user's file and then the
 * installation's by itself. TUserConfig works on a single separate file, UserConfig.ini, for both
 * reading and writing. Neither class keeps values of its own, so each call asks the configuration
 * helpers again.
 */
#include "SysConfig.h"

#include "HostConfig.h"
#include "HostPaths.h"

#include "Common/Framework/TraceHelpers.h"

#include <QSet>

namespace {

const QString kSysConfig = QStringLiteral("SysConfig");
const QString kRouting = QStringLiteral("Routing");

// The file name is appended directly, so HostDataPath has to return the folder with its trailing
// separator.
QString UserSettingsFile() { return HostDataPath(QStringLiteral("config")) + QStringLiteral("UserConfig.ini"); }

// A page size read from one configuration file; none, logged once per file
// and text, for a value that would turn paging off or load without bound.
std::optional<int32_t> PageSizeIn(const QString& fileName) {
  const QString text = ReadIniText(fileName, kSysConfig, QStringLiteral("PageSize"), QString());
  // Blank text counts as not set and is passed over without a log entry, so an empty PageSize line
  // is a valid way to leave the choice to the next file.
  if (text.trimmed().isEmpty()) return std::nullopt;
  const std::optional<int32_t> value = ValidPageSize(text);
  static QSet<QString> logged;
  // The line break keeps file and text apart in the key: without it, file "a" with text "12" and
  // file "a1" with text "2" would count as the same entry. Changing a bad value to another bad one
  // is logged again.
  if (!value && !logged.contains(fileName + QLatin1Char('\n') + text)) {
    logged.insert(fileName + QLatin1Char('\n') + text);
    LogMessage(QStringLiteral("每页行数设置PageSize=%1无效（应为%2至%3），已忽略：%4")
                   .arg(text)
                   .arg(kMinPageSize)
                   .arg(kMaxPageSize)
                   .arg(fileName));
  }
  return value;
}

}  // namespace

QString TSysConfig::ReadString(const QString& section, const QString& key, const QString& defaultValue) {
  return ReadConfigValue(section, key, defaultValue);
}

// The setting is read with an empty default, so a missing value fails the conversion just as bad
// text does, and both give defaultValue. " 500 " gives 500, while "12abc" and the too large
// "3000000000" give the default. A stored 0 is a real value and is returned.
int32_t TSysConfig::ReadInteger(const QString& section, const QString& key, int32_t defaultValue) {
  bool ok = false;
  const int32_t value = ReadConfigValue(section, key, QString()).trimmed().toInt(&ok);
  return ok ? value : defaultValue;
}

// Case and outer spaces do not matter: " yes " becomes "YES" and gives true. Other text, such as
// "on" or "2", is not taken as true or false but gives defaultValue, so a typing error leaves the
// setting at its default.
bool TSysConfig::ReadBool(const QString& section, const QString& key, bool defaultValue) {
  const QString text = ReadConfigValue(section, key, QString()).trimmed().toUpper();
  if (text == QLatin1String("1") || text == QLatin1String("TRUE") || text == QLatin1String("YES")) return true;
  if (text == QLatin1String("0") || text == QLatin1String("FALSE") || text == QLatin1String("NO")) return false;
  return defaultValue;
}

// The named settings: section, key and default of each.
int32_t TSysConfig::GetPageSize() {
  // Each file is checked separately so that a bad value in the user's file falls through to the
  // installation's instead of hiding it. The installation's file is read, and a bad value in it
  // logged, just when the user's file gives no usable size.
  if (const std::optional<int32_t> own = PageSizeIn(UserConfigFile())) return *own;
  return PageSizeIn(InstallConfigFile()).value_or(kDefaultPageSize);
}
int32_t TSysConfig::GetDeleteSegmentSize() {
  // At least 1, so that work split by this size always moves forward: 0 or -5 gives 1, while
  // missing or unreadable text gives 10000.
  return std::max(1, ReadInteger(kSysConfig, QStringLiteral("DeleteSegmentSize"), 10000));
}
bool TSysConfig::IsIncomeKindEnabled(const QString& kindCode) {
  // A kind without an entry is enabled; switching one off takes 0, FALSE or NO under its code. The
  // code is upper-cased first, so "ab" and "AB" ask for the same key.
  return ReadBool(QStringLiteral("IncomeKinds"), kindCode.toUpper(), true);
}
QString TSysConfig::GetDeclareChannelCode() {
  // Declaring and voiding have keys of their own, so one can be routed elsewhere without the
  // other. Their channels share the default SBQD; their transaction codes differ by default.
  return ReadString(kRouting, QStringLiteral("DeclareChannel"), QStringLiteral("SBQD"));
}
QString TSysConfig::GetDeclareTransCode() {
  return ReadString(kRouting, QStringLiteral("DeclareTrans"), QStringLiteral("SWZJ.GSGL.SB.SBXXBC"));
}
QString TSysConfig::GetVoidChannelCode() {
  return ReadString(kRouting, QStringLiteral("VoidChannel"), QStringLiteral("SBQD"));
}
QString TSysConfig::GetVoidTransCode() {
  return ReadString(kRouting, QStringLiteral("VoidTrans"), QStringLiteral("SWZJ.GSGL.SB.SBZF"));
}
// A number, not a switch: the text "true" does not convert and gives 0.
int32_t TSysConfig::GetDeclareOnlyMode() { return ReadInteger(kSysConfig, QStringLiteral("DeclareOnly"), 0); }
bool TSysConfig::GetPortalMode() { return ReadBool(kSysConfig, QStringLiteral("PortalMode"), false); }
bool TSysConfig::GetMultiCompanyLogin() { return ReadBool(kSysConfig, QStringLiteral("MultiCompanyLogin"), false); }
// With a default of true, a missing or misspelt value leaves the setting on.
bool TSysConfig::GetCertCheckShowsProgress() { return ReadBool(kSysConfig, QStringLiteral("CertCheckProgress"), true); }
bool TSysConfig::GetCheckDeclarePassword() {
  return ReadBool(kSysConfig, QStringLiteral("CheckDeclarePassword"), false);
}
bool TSysConfig::GetUpdateDJXH() { return ReadBool(kSysConfig, QStringLiteral("UpdateDJXH"), false); }
QString TSysConfig::GetMinIncomeMonth() { return ReadString(kSysConfig, QStringLiteral("MinIncomeMonth"), QString()); }
bool TSysConfig::GetHistoryMonthWarning() { return ReadBool(kSysConfig, QStringLiteral("HistoryMonthWarning"), true); }
bool TSysConfig::GetKeepMenu300_07_03() { return ReadBool(kSysConfig, QStringLiteral("KeepMenu300_07_03"), true); }
int32_t TSysConfig::GetPayMenuMode() { return ReadInteger(kSysConfig, QStringLiteral("PayMenuMode"), 0); }
bool TSysConfig::GetAskOnlineTaxAccount() { return ReadBool(kSysConfig, QStringLiteral("AskOnlineTaxAccount"), false); }
bool TSysConfig::GetCheckPasswordRule() { return ReadBool(kSysConfig, QStringLiteral("CheckPasswordRule"), false); }
QString TSysConfig::GetWebSiteURL() { return ReadString(kSysConfig, QStringLiteral("WebSiteURL"), QString()); }
bool TSysConfig::GetShowHousingFundCap() { return ReadBool(kSysConfig, QStringLiteral("ShowHousingFundCap"), false); }
int32_t TSysConfig::GetRegisterModeScope() { return ReadInteger(kSysConfig, QStringLiteral("RegisterModeScope"), 0); }
bool TSysConfig::GetUseDeclarePassword() { return ReadBool(kSysConfig, QStringLiteral("UseDeclarePassword"), false); }
bool TSysConfig::GetCompanyLimitOn() { return ReadBool(kSysConfig, QStringLiteral("CompanyLimitOn"), false); }
// Returned whatever GetCompanyLimitOn says and without a lower bound; the caller has to combine
// the two.
int32_t TSysConfig::GetMaxCompanyCount() { return ReadInteger(kSysConfig, QStringLiteral("MaxCompanyCount"), 0); }
bool TSysConfig::GetDBBackupStep() { return ReadBool(kSysConfig, QStringLiteral("DBBackupStep"), true); }
bool TSysConfig::GetTaxDeferredPension() { return ReadBool(kSysConfig, QStringLiteral("TaxDeferredPension"), false); }
int32_t TSysConfig::GetDynamicPasswordSeconds() {
  return ReadInteger(kSysConfig, QStringLiteral("DynamicPasswordSeconds"), 60);
}
bool TSysConfig::GetNCXYSHalfTax() {
  return ReadBool(QStringLiteral("NonResident"), QStringLiteral("NCXYSHalfTax"), false);
}
bool TSysConfig::GetCheckLWBCYKJSE() {
  return ReadBool(QStringLiteral("NonResident"), QStringLiteral("CheckLWBCYKJSE"), false);
}
bool TSysConfig::GetCJLSGLCheck() {
  return ReadBool(QStringLiteral("NonResident"), QStringLiteral("CJLSGLCheck"), false);
}
Currency TSysConfig::GetCJLSGLQuota() {
  Currency quota;
  // Text that does not parse as an amount gives a default-constructed Currency and no error, so
  // the caller cannot tell a bad entry from one that holds that same amount.
  if (!Currency::TryParse(ReadString(QStringLiteral("NonResident"), QStringLiteral("CJLSGLQuota"), {}).trimmed(),
                          quota))
    return Currency();
  return quota;
}
QString TSysConfig::GetCJLSGLJMSX() {
  return ReadString(QStringLiteral("NonResident"), QStringLiteral("CJLSGLJMSX"), {}).trimmed();
}
QString TSysConfig::GetCJLSGLJMXZ() {
  return ReadString(QStringLiteral("NonResident"), QStringLiteral("CJLSGLJMXZ"), {}).trimmed();
}

// Reads UserConfig.ini alone: a value missing there gives defaultValue, without a look at the
// installation's settings.
QString TUserConfig::ReadValue(const QString& section, const QString& key, const QString& defaultValue) {
  return ReadIniText(UserSettingsFile(), section, key, defaultValue);
}

void TUserConfig::WriteValue(const QString& section, const QString& key, const QString& value) {
  WriteIniText(UserSettingsFile(), section, key, value);
}

// Shares the "Texts" section with WriteText, so the two must change together; a key never written
// gives an empty string.
QString TUserConfig::ReadText(const QString& key) { return ReadValue(QStringLiteral("Texts"), key, QString()); }

void TUserConfig::WriteText(const QString& key, const QString& text) { WriteValue(QStringLiteral("Texts"), key, text); }

// The stored text as it stands; splitting it into menus is left to the caller.
QString TUserConfig::GetHiddenMenus() { return ReadValue(QStringLiteral("Menu"), QStringLiteral("Hidden"), QString()); }
