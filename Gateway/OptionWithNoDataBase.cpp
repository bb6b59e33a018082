// The pass-through's construction, its one class operation, the service
// library's start and stop around the request, and its temporary file names.

#include "OptionWithNoDataBase.h"

#include "KHDMessages.h"
#include "KHDRequestKinds.h"
#include "OptionWithDataBase.h"
#include "PlatformProxyManager.h"
#include "f_publicfunc.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <vector>

namespace {

const QString kDefaultApp = QStringLiteral("Default");

// Hollin's exports; the application code goes over as text (the buffer's content).
using THollinInitProc = bool (*)(const QString& appCode);
using THollinFinalProc = void (*)();

TJsonValue ParsedRequest(const QString& request) {
  TJsonValue parsed;
  QString error;
  if (TJsonValue::TryParse(request, parsed, error) && parsed.IsObject()) return parsed;
  return TJsonValue::Object();
}

// A folder of the data root, owner-only.
QString PrivateFolder(const QString& path) {
  QDir().mkpath(path);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

// COM initialised around a call into the service library.
struct TCoInitScope {
  TCoInitScope() { CoInitialize(); }
  ~TCoInitScope() { CoUninitialize(); }
  TCoInitScope(const TCoInitScope&) = delete;
  TCoInitScope& operator=(const TCoInitScope&) = delete;
};

IntfPtr<IServiceFactory> Factory() {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  return factory;
}

}  // namespace

TOptionWithNoDataBase::TOptionWithNoDataBase(const QString& request)
    : TOptionWithNoDataBase(request, GetModuleFolder()) {}

TOptionWithNoDataBase::TOptionWithNoDataBase(const QString& request, QString modulePath)
    : FModulePath(std::move(modulePath)), FRequest(ParsedRequest(request)) {
  FRootPath = GatewayClientRoot(FModulePath);
  FCommonPath = FModulePath + QStringLiteral("Common/");
  // The answers hold the agent's data: they lie below the data root, owner-only.
  FTempPath = PrivateFolder(DataFolder(QStringLiteral("temp")) + QStringLiteral("gateway/"));
}

bool TOptionWithNoDataBase::HttpPost(const QString& request, QString& result) {
  const TLogScope scope(QStringLiteral("TOptionWithNoDataBase.HttpPost"));
  return Guarded(scope, nullptr, false, [&] {
    TOptionWithNoDataBase option(request);
    if (!option.InitDKDJEnvironment(result)) return false;
    bool posted = false;
    Guarded(scope, nullptr, [&] { posted = option.DoHttpPost(result); });
    option.FinalDKDJEnvironment();
    return posted;
  });
}

// --- the service library

bool TOptionWithNoDataBase::InitDKDJEnvironment(QString& result) {
  const TLogScope scope(QStringLiteral("TOptionWithNoDataBase.InitDKDJEnvironment"));
  const bool ready = Guarded(scope, nullptr, false, [&] {
    const QString path = FCommonPath + QStringLiteral("Hollin.so");
    if (QFileInfo(path).isFile()) FLibraryHandle = LoadLibrary(path);
    if (!FLibraryHandle) throw Exception(QStringLiteral("服务组件[%1]不存在。").arg(path));
    const auto init = reinterpret_cast<THollinInitProc>(GetProcAddress(FLibraryHandle, "InitServiceFactory"));
    if (!init) throw Exception(QStringLiteral("服务组件没有InitServiceFactory。"));
    // A factory already running (a company entered before, or the host) is
    // joined and left running: stopping it would take its application and
    // services from the one who started it.
    IntfPtr<IServiceFactory> factory = Factory();
    if (!factory) {
      const std::vector<char> buffer(1024, '\0');
      const TCoInitScope com;
      if (!init(QString::fromLatin1(buffer.data()))) throw Exception(QStringLiteral("服务组件启动失败。"));
      FStarted = true;
      factory = Factory();
    }
    if (!factory) throw Exception(QStringLiteral("服务工厂不存在。"));
    IntfPtr<IVariables> variables;
    factory->GetVariables(variables);
    // A company entered before keeps its application: it is put back after the request.
    FPreviousApp = variables ? variables->GetValue(QStringLiteral("CurrentApp")) : QString();
    // A factory that nobody configured reads the installation's configuration, as the start-up does.
    if (!factory->SetCurrentApp(kDefaultApp) &&
        (!factory->LoadConfig(FModulePath + QStringLiteral("ServiceConfig.app"), 0) ||
         !factory->SetCurrentApp(kDefaultApp)))
      throw Exception(factory->GetLastError());
    // A proxy registered by a company entered before stays in place.
    IntfPtr<IPlatformManager> registered;
    if (!factory->GetService(IPlatformManager::IID, registered.put_void())) {
      const IntfPtr<IPlatformManager> proxy(new TPlatformProxyManager(FRootPath));
      factory->RegisterService(IPlatformManager::IID, proxy.get());
    }
    return true;
  });
  if (ready) return true;
  TJsonValue answer = NewKHDAnswer();
  answer.Set(QStringLiteral("data"), TJsonValue::Object());
  answer.Set(QStringLiteral("success"), false);
  SetKHDFailure(answer, kmBusinessInfo);
  result = answer.ToAsciiJson();
  return false;
}

bool TOptionWithNoDataBase::FinalDKDJEnvironment() {
  const TLogScope scope(QStringLiteral("TOptionWithNoDataBase.FinalDKDJEnvironment"));
  return Guarded(scope, nullptr, false, [&] {
    if (!FLibraryHandle) return false;
    const IntfPtr<IServiceFactory> factory = Factory();
    if (factory && !FPreviousApp.isEmpty() && FPreviousApp != kDefaultApp) factory->SetCurrentApp(FPreviousApp);
    if (!FStarted) return true;
    FStarted = false;
    const auto final = reinterpret_cast<THollinFinalProc>(GetProcAddress(FLibraryHandle, "UnServiceFactory"));
    if (!final) return false;
    const TCoInitScope com;
    final();
    return true;
  });
}

// --- files

QString TOptionWithNoDataBase::AnalysisRequestParam(const QString& fieldName) const {
  return ::AnalysisRequestParam(FRequest, fieldName);
}

QString TOptionWithNoDataBase::MakeTempFileName(const QString& extension, const QString& subfolder) const {
  QString folder = FTempPath;
  if (!subfolder.isEmpty()) {
    folder += subfolder.endsWith(QLatin1Char('/')) ? subfolder : subfolder + QLatin1Char('/');
    PrivateFolder(folder);
  }
  return folder + QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + extension;
}
