/*
 * Lets a host look up service classes by name, lend the module an application handle, and run the
 * init and final procedures. Each entry point that does work catches every exception, so none
 * crosses the C boundary; GetServiceClass_50F165E61988 alone passes the message on, with a null
 * result.
 */
#include "PluginEntryPoints.h"

#include "ServiceRegistry.h"

#include "Platform/Application.h"
#include "Platform/Exceptions.h"

namespace {

HWND gSavedAppHandle = 0;

// Runs when the module is unloaded: the framework's finalization.
struct TModuleFinalization {
  ~TModuleFinalization() {
    framework_detail::FinalizeRegistry();
    // A library's own handle is 0: the host's handle then stays in place.
    if (gSavedAppHandle != 0) Application().SetHandle(gSavedAppHandle);
  }
} gModuleFinalization;

}  // namespace

const TClassRef* GetServiceClass_50F165E61988(const QString& name, QString& errorText) {
  errorText.clear();
  try {
    IntfPtr<INamedClassList> list;
    GetNamedClassList(list);
    if (!list) throw Exception(QStringLiteral("服务工厂不存在，无法取得服务类列表！"));
    const int index = list->IndexOf(name);
    if (index < 0) {
      errorText = QStringLiteral("%1服务不存在或尚未注册！").arg(name);
      return nullptr;
    }
    return list->GetClass(index);
  } catch (...) {
    errorText = ExceptionMessage(std::current_exception());
    return nullptr;
  }
}

void SetAppHandle_50F165E61988(HWND handle) {
  try {
    // The current handle must be read before it is replaced, as the unload puts this value back.
    gSavedAppHandle = Application().Handle();
    Application().SetHandle(handle);
  } catch (...) {
  }
}

void SetServiceFactory_50F165E61988(void*) {}

void ServicesInit_50F165E61988(const QString& params) {
  try {
    // The library path is in place before the init procedures run.
    framework_detail::SetServiceLibraryPath(GetParamValue(params, QStringLiteral("SERVICEDLL")));
    framework_detail::RunInitProcs();
  } catch (...) {
  }
}

void ServicesFinal_50F165E61988() {
  try {
    framework_detail::RunFinalProcs();
  } catch (...) {
  }
}
