// The proxy's answers that read files or the current company: region, agent,
// server, folders, version, certificate types and report printing.

#include "PlatformProxyManager.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ReportPrintCall.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"
#include "Platform/IniFile.h"
#include "Platform/TextCodec.h"
#include "Platform/Windows.h"
#include "Platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace {

// Forms the name of the version file in GetSubAppVersion; ModuleFolder spells the same text out in
// its own path, so the two must change together.
const QString kSubAppCode = QStringLiteral("KelKHD");
const QString kCryptSection = QStringLiteral("Crypt");
const QString kCryptKey = QStringLiteral("cryptType");

// An empty path stays empty instead of becoming "/", which would turn relative file names into
// absolute ones.
QString WithSlash(QString path) {
  if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

// A missing agent and one whose id is zero or negative both come back as null, so callers need a
// single test.
IntfPtr<IKjywrInfo> CurrentAgent() {
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->GetCurrentKjywr();
  return agent && agent->GetKJYWRID() > 0 ? agent : nullptr;
}

// A missing file, a missing key and an empty value all give an empty text; callers cannot tell
// them apart.
QString ReadIni(const QString& file, const QString& section, const QString& key) {
  if (!QFileInfo(file).isFile()) return {};
  return TIniFile(file).ReadString(section, key, {});
}

}  // namespace

TPlatformProxyManager::TPlatformProxyManager(const QString& rootPath) : FRootPath(WithSlash(rootPath)) {}

QString TPlatformProxyManager::ModuleFolder() const {
  // An installation of one folder: the sub-application's files are the root's.
  const QString nested = FRootPath + QStringLiteral("AppModules/KelKHD/");
  // The folder is looked for on each call and not remembered, so the answer follows the disk. Both
  // results end with a slash, unless the root itself is empty, and callers append file names
  // directly.
  return QFileInfo(nested).isDir() ? nested : FRootPath;
}

// Short codes are filled with zeros on the right up to four characters: "11" becomes "1100", and a
// missing file or key gives "0000". Longer codes such as "110105" pass unchanged.
QString TPlatformProxyManager::GetCurrentXZQHDM() {
  QString code = ReadIni(FRootPath + QStringLiteral("AppComs/Main/PelmoraStatic.cfg"), QStringLiteral("StaticInfo"),
                         QStringLiteral("areaCode"));
  while (code.size() < 4) code += QLatin1Char('0');
  return code;
}

int32_t TPlatformProxyManager::GetInnerVerType() {
  const QString text = ReadIni(FRootPath + QStringLiteral("AppComs/Main/PelmoraStatic.cfg"),
                               QStringLiteral("StaticInfo"), QStringLiteral("InnerVerType"));
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // Missing or non-numeric text gives 0, the same answer as a stored 0.
  return ok ? value : 0;
}

QString TPlatformProxyManager::GetCurrentCompanyID() {
  const IntfPtr<IKjywrInfo> agent = CurrentAgent();
  return agent ? QString::number(agent->GetKJYWRID()) : QString();
}

// Besides being an answer of its own, this code is the section name under which
// GetCurrentCryptType and SetCryptType keep the agent's certificate type.
QString TPlatformProxyManager::Slot09AgentCode() {
  const IntfPtr<IKjywrInfo> agent = CurrentAgent();
  return agent ? agent->GetKJYWRBM() : QString();
}

QString TPlatformProxyManager::GetModulePath(const QString& moduleId) {
  // Only module "57" lives in the root; other ids, unknown ones included, get the
  // sub-application's folder.
  return moduleId == QLatin1String("57") ? FRootPath : ModuleFolder();
}

QString TPlatformProxyManager::GetSubAppDBFile() { return DataRootPath() + QStringLiteral("database/brevik.db"); }

QString TPlatformProxyManager::GetSysConfigFile() { return DataRootPath() + QStringLiteral("config/SysConfig.ini"); }

QString TPlatformProxyManager::GetUserConfigFile() { return DataRootPath() + QStringLiteral("config/UserConfig.ini"); }

// --- server

bool TPlatformProxyManager::GetHttpServerInfo(QString& address, QString& action, int32_t& port, int32_t& timeOut,
                                              const QString&) {
  const TLogScope scope(QStringLiteral("TPlatformManager.GetHttpServerInfo"));
  try {
    const QString file = ModuleFolder() + QStringLiteral("AppComs/Net/MainCommunication.ncc");
    // True is returned even when nothing was found, and the arguments then keep what the caller
    // put in them, so defaults must be set before the call.
    if (!QFileInfo(file).isFile()) return true;
    TXmlDocument document;
    document.LoadFromFile(file);
    const TXmlNode communication = document.DocumentElement()
                                       .ChildNode(QStringLiteral("COMMUNICATIONS"))
                                       .ChildNode(QStringLiteral("COMMUNICATION"));
    if (!communication) return true;
    // Each value is replaced only when its node exists, but a node whose text is not a number sets
    // 0 over the caller's default.
    if (const TXmlNode node = communication.ChildNode(QStringLiteral("TIMEOUT"))) timeOut = node.Text().toInt();
    const TXmlNode server = communication.ChildNode(QStringLiteral("SERVERS")).ChildNode(QStringLiteral("SERVER"));
    if (const TXmlNode node = server.ChildNode(QStringLiteral("SERVERIP"))) address = node.Text();
    if (const TXmlNode node = server.ChildNode(QStringLiteral("SERVERACTION"))) action = node.Text();
    if (const TXmlNode node = server.ChildNode(QStringLiteral("PORT"))) port = node.Text().toInt();
  } catch (...) {
    // A failure is only logged; values assigned before it stay, and the result is still true.
    LogMessage(FailureText(QStringLiteral("TPlatformManager.GetHttpServerInfo"), std::current_exception()));
  }
  return true;
}

// --- version

QString TPlatformProxyManager::GetSubAppVersion() {
  // Only a non-empty version is remembered. After an empty result the next call reads and
  // deciphers the file again.
  if (!FSubAppVersion.isEmpty()) return FSubAppVersion;
  const QString file = FRootPath + QStringLiteral("AppComs/Main/") + kSubAppCode + QStringLiteral("AppComs.app");
  QByteArray text;
  if (!QFileInfo(file).isFile() || !ReadFileToStringEx(file, text))
    throw Exception(QStringLiteral("子应用版本文件[%1]无法读取。").arg(file));
  QByteArray plain;
  // The two failures differ: an unreadable file raises above, while a text that does not decipher
  // gives an empty version.
  if (DecryptCheckedText(text, ConfigCipherKey(), plain) != crSuccess) return {};
  TXmlDocument document;
  document.LoadFromBuffer(plain);
  FSubAppVersion =
      document.DocumentElement().ChildNode(QStringLiteral("SUBAPP")).ChildNode(QStringLiteral("VERSION")).Text();
  return FSubAppVersion;
}

// --- certificate types

QString TPlatformProxyManager::GetCurrentCryptType() {
  const IntfPtr<IUserConfig> config = GlobalVars()->GetUserConfig();
  // The agent's own section wins; the shared "Crypt" section is asked only when the agent has no
  // value there.
  const QString type = config->ReadValue(Slot09AgentCode(), kCryptKey, {});
  return type.isEmpty() ? config->ReadValue(kCryptSection, kCryptKey, {}) : type;
}

// The user key only decides whether there is an answer; it selects no section. The value is the
// shared one, without the agent's own setting that GetCurrentCryptType prefers.
QString TPlatformProxyManager::GetCryptType(const QString& userKey) {
  if (userKey.isEmpty()) return {};
  return ReadIni(GetUserConfigFile(), kCryptSection, kCryptKey);
}

void TPlatformProxyManager::SetCryptType(const QString& userKey, const QString& cryptType) {
  if (userKey.isEmpty()) return;
  TIniFile file(GetUserConfigFile());
  // The folder is created first, so that the writes below also work in a data root that has no
  // config folder yet.
  QDir().mkpath(QFileInfo(file.FileName()).absolutePath());
  // The shared value is updated only where one already exists. With cryptType=1 under "Crypt" and
  // an agent "A01", setting 2 changes "Crypt" and "A01"; without the shared entry only "A01" is
  // written, and with no agent either, nothing is.
  if (!ReadIni(file.FileName(), kCryptSection, kCryptKey).isEmpty())
    file.WriteString(kCryptSection, kCryptKey, cryptType);
  const QString agent = Slot09AgentCode();
  if (!agent.isEmpty()) file.WriteString(agent, kCryptKey, cryptType);
}

// --- printing

bool TPlatformProxyManager::PrintReport(const QString& templatePath, const QString& dataPath,
                                        const QString& printerPath, bool firstFlag, bool secondFlag,
                                        intptr_t windowHandle, IInterface* dataSet, IStringList* params,
                                        QString& message, IStringList* pictures) {
  // "M9" is not "57", so the report library is taken from the sub-application's folder.
  return CallReportLibrary(GetModulePath(QStringLiteral("M9")) + QLatin1String(kReportLibraryPath), templatePath,
                           dataPath, printerPath, firstFlag, secondFlag, windowHandle, dataSet, params, message,
                           pictures);
}
