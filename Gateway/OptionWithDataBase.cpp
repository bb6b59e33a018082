// The database-request object's construction, request parsing, the start-up
// steps in the order they run (service library, basic frame, database
// upgrade) and the stop of the service library.

#include "OptionWithDataBase.h"

#include "KHDMessages.h"
#include "PlatformProxyManager.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/FormatSettings.h"
#include "Platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

const QString kSubAppFolder = QStringLiteral("AppModules/KelKHD/");
// Names the application both when the factory is started and when it is made current, so the two
// cannot drift apart. It must fit LoadHollin's 4096-byte buffer with a closing zero.
const QString kSubAppCode = QStringLiteral("KelKHD");

// Hollin's exports; the application code goes over as text (the buffer's content).
using THollinInitProc = bool (*)(const QString& appCode);
using THollinFinalProc = void (*)();

// Looks up the module that contains this very function, which gives the library's own folder even
// when another program has loaded it. The closing slash matters, as callers append relative paths
// directly.
QString OwnLibraryFolder() {
  const QString file = ModuleFileOfAddress(reinterpret_cast<const void*>(&OwnLibraryFolder));
  return QFileInfo(file).absolutePath() + QLatin1Char('/');
}

IntfPtr<IServiceFactory> Factory() {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  return factory;
}

}  // namespace

QString GatewayClientRoot(const QString& libraryFolder) {
  // An installation in one folder (ours) has no sub-application folder: the
  // root is then the library's folder, never the caller's current folder.
  const qsizetype at = libraryFolder.indexOf(kSubAppFolder);
  // Keeps the slash before the folder: "/opt/app/AppModules/KelKHD/" gives "/opt/app/".
  return at < 0 ? libraryFolder : libraryFolder.left(at);
}

QString PelmoraStaticFile(const QString& clientRoot) {
  return clientRoot + QStringLiteral("AppComs/Main/PelmoraStatic.cfg");
}

TOptionWithDataBase::TOptionWithDataBase() : TOptionWithDataBase(OwnLibraryFolder(), QString()) {}

TOptionWithDataBase::TOptionWithDataBase(QString libraryFolder, QString clientRoot)
    : FClientRoot(std::move(clientRoot)), FLibraryFolder(std::move(libraryFolder)) {
  // Done in the body, once both members are set, so it does not depend on the order in which they
  // are declared. A root passed in is kept as given.
  if (FClientRoot.isEmpty()) FClientRoot = GatewayClientRoot(FLibraryFolder);
}

// --- parsing and answers

bool TOptionWithDataBase::InitParams(const QString& request, QString& result) {
  // Parsed into a local value first, so a refused request leaves FRequest as it was. Valid JSON
  // that is not an object, such as an array, is refused as well.
  TJsonValue parsed;
  QString error;
  if (TJsonValue::TryParse(request, parsed, error) && parsed.IsObject()) {
    FRequest = std::move(parsed);
    return true;
  }
  TJsonValue answer = NewKHDAnswer();
  SetKHDFailure(answer, kmParameter);
  result = answer.ToJson();
  return false;
}

QString TOptionWithDataBase::ErrorText(IErrorInfo* errors) {
  if (!errors) return {};
  const QString text = errors->GetText();
  // With code 2 the text is the path of a file that holds the message. The file is deleted once
  // read, so the message can be fetched only once; a file that cannot be opened gives an empty
  // text.
  if (errors->GetCode() != 2) return text;
  QFile file(text);
  QString content;
  if (file.open(QIODevice::ReadOnly)) content = QString::fromUtf8(file.readAll());
  file.close();
  QFile::remove(text);
  return content;
}

// Gives the month as six digits, or empty when it is not one: "2024-03" becomes "202403", and
// "202413" fails on month 13. "2024-3" has six characters but fails on its hyphen.
QString TOptionWithDataBase::PeriodMonth(const QString& sdyf) {
  QString digits = sdyf.trimmed();
  if (digits.size() == 7 && digits[4] == QLatin1Char('-')) digits.remove(4, 1);
  if (digits.size() != 6) return {};
  for (const QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
  const int month = digits.mid(4).toInt();
  return month >= 1 && month <= 12 ? digits : QString();
}

// A failure is logged and goes no further, so callers need not guard this call.
void TOptionWithDataBase::DisconnectDatabase() {
  try {
    const IntfPtr<IDBMechanism> database = GlobalVars()->GetDBMechanism();
    if (database) database->GetConnection()->SetConnected(false);
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("TOptionWithDataBase.DisconnectDatabase"), std::current_exception()));
  }
}

// --- start-up

bool TOptionWithDataBase::InitDKDJEnvironment(const QString& request, QString& result) {
  const TLogScope scope(QStringLiteral("TOptionWithDataBase.InitDKDJEnvironment"));
  if (!InitParams(request, result)) return false;
  // Each step runs only when the one before succeeded, and the answer carries the reason left in
  // FLastError. When InitParams fails, it has already written its own answer.
  if (LoadHollin() && InitDKDJBasicFrame() && UpgradeDatabase()) return true;
  TJsonValue answer = NewKHDAnswer();
  SetKHDFailure(answer, kmStartUp, FLastError);
  result = answer.ToJson();
  return false;
}

bool TOptionWithDataBase::LoadHollin() {
  try {
    const QString path = FLibraryFolder + QStringLiteral("Common/Hollin.so");
    // The handle is kept in the object, so a repeated start reuses the loaded library.
    if (!FServiceLibrary && QFileInfo(path).isFile()) FServiceLibrary = LoadLibrary(path);
    if (!FServiceLibrary) {
      FLastError = QStringLiteral("加载服务组件失败，请检查代扣代缴系统是否正确安装。");
      return false;
    }
    // A zeroed buffer that holds the application code, as the service library takes it.
    std::vector<char> buffer(4096, '\0');
    const QByteArray code = kSubAppCode.toLatin1();
    // The bytes after the code stay zero, and the conversion back to text stops at the first of
    // them, so the library receives "KelKHD" and not 4096 characters.
    std::copy(code.begin(), code.end(), buffer.begin());
    const auto init = reinterpret_cast<THollinInitProc>(GetProcAddress(FServiceLibrary, "InitServiceFactory"));
    if (!init) {
      FLastError = QStringLiteral("初始化服务组件失败，请检查代扣代缴系统是否正确安装。");
      return false;
    }
    // A start that failed later is retried on the factory it made: the
    // library counts its starts, and this object stops it once.
    if (!FFactoryStarted) FFactoryStarted = init(QString::fromLatin1(buffer.data()));
    const IntfPtr<IServiceFactory> factory = Factory();
    if (!factory) {
      FLastError = QStringLiteral("初始化服务组件失败，请检查代扣代缴系统是否正确安装。");
      return false;
    }
    if (!factory->LoadConfig(FLibraryFolder + QStringLiteral("ServiceConfig.app"), 0)) {
      FLastError = factory->GetLastError();
      TraceMsg(FLastError);
      return false;
    }
    // Without the host, the client's own managers come from the factory too.
    IntfPtr<IVariables> variables;
    factory->GetVariables(variables);
    if (variables) variables->SetValue(QStringLiteral("GatewayMode"), QStringLiteral("1"));
    factory->SetCurrentApp(QStringLiteral("Default"));
    // Registered while "Default" is current and before the switch to the sub-application below;
    // keep this order when adding services.
    const IntfPtr<IPlatformManager> proxy(new TPlatformProxyManager(FClientRoot));
    factory->RegisterService(IPlatformManager::IID, proxy.get());
    if (!factory->SetCurrentApp(kSubAppCode)) {
      FLastError = factory->GetLastError();
      TraceMsg(FLastError);
      return false;
    }
    return true;
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("TOptionWithDataBase.LoadHollin"), std::current_exception()));
    return false;
  }
}

bool TOptionWithDataBase::InitDKDJBasicFrame() {
  try {
    // These settings belong to the whole process, not to this object. They are set before
    // InitGlobalVars so that its work already sees them. In the time format "nn" stands for
    // minutes, and the empty AM and PM texts go with a 24-hour clock.
    TFormatSettings& settings = ProcessFormatSettings();
    settings.DateSeparator = u'-';
    settings.TimeSeparator = u':';
    settings.TimeAMString.clear();
    settings.TimePMString.clear();
    settings.LongDateFormat = QStringLiteral("yyyy-MM-dd");
    settings.ShortTimeFormat = QStringLiteral("hh:nn:ss");
    const IntfPtr<IGlobalVars> globals = GlobalVars();
    // 0 means success here; any other value leads to the error object, whose text becomes
    // FLastError.
    if (globals->InitGlobalVars(QStringLiteral("STARTTYPE=1")) == 0) return true;
    FLastError = ErrorText(globals->GetErrorInfo().get());
    LogMessage(QStringLiteral("TOptionWithDataBase.InitDKDJBasicFrame 初始化代扣代缴全局变量失败。"));
    return false;
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("TOptionWithDataBase.InitDKDJBasicFrame"), std::current_exception()));
    FLastError = QStringLiteral("初始化代扣代缴全局变量失败。");
    return false;
  }
}

bool TOptionWithDataBase::UpgradeDatabase() {
  try {
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    // A missing manager counts as a failed upgrade, with the same message as an upgrade that
    // reports failure.
    if (manager && manager->ExecuteDBUpgrade()) return true;
    FLastError = QStringLiteral("申报软件数据库升级失败，请联系软件服务商协助解决。");
    return false;
  } catch (...) {
    return false;
  }
}

// --- stop

bool TOptionWithDataBase::FinalDKDJEnvironment() {
  try {
    if (!FServiceLibrary || !FFactoryStarted) return false;
    // Cleared before the library is called, so a second stop returns false without calling it
    // again, even if the first one threw. The library itself stays loaded, and LoadHollin can
    // start the factory anew.
    FFactoryStarted = false;
    const auto final = reinterpret_cast<THollinFinalProc>(GetProcAddress(FServiceLibrary, "UnServiceFactory"));
    if (!final) return false;
    final();
    return true;
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("TOptionWithDataBase.FinalDKDJEnvironment"), std::current_exception()));
    return false;
  }
}

bool TOptionWithDataBase::ExecDeviceConfigured() const {
  const QString file = PelmoraStaticFile(FClientRoot);
  if (!QFileInfo(file).isFile()) return false;
  // Any non-empty value counts as configured; the value itself is not checked. A missing key reads
  // as empty and gives false, like a missing file.
  return !TIniFile(file).ReadString(QStringLiteral("StaticInfo"), QStringLiteral("EXECDEVICETYPE"), {}).isEmpty();
}
