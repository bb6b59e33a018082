/*
 * Forwards calls to a library that is loaded on first need. The export names, the indices and the
 * methods are all expanded from one macro list, so a position means the same function in each.
 * Call loads the library if necessary, then uses the pointer at the method's index or answers the
 * fallback.
 */
#include "VyxExtInterface.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/f_ServiceIntf.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

namespace {

constexpr const char* kExportNames[] = {
#define BREVIK_VYX_NAME(exportName, method, fallback) #exportName,
    BREVIK_VYX_EXPORTS(BREVIK_VYX_NAME)
#undef BREVIK_VYX_NAME
};
constexpr int kExportCount = static_cast<int>(std::size(kExportNames));

TVyxFunction gFunctions[kExportCount] = {};

// Follows the order of kExportNames: viGetVyxAppsInfo is 1, the slot of VyxAppsInfo.
enum TVyxIndex {
#define BREVIK_VYX_INDEX(exportName, method, fallback) vi##method,
  BREVIK_VYX_EXPORTS(BREVIK_VYX_INDEX)
#undef BREVIK_VYX_INDEX
};

const QString kDefaultLibrary = QStringLiteral("Ombrel/VyxFunction.so");

}  // namespace

TVyxExtInterface& TVyxExtInterface::Instance() {
  static TVyxExtInterface instance;
  return instance;
}

TVyxExtInterface::~TVyxExtInterface() {
  if (FModule) FreeLibrary(FModule);
}

QString TVyxExtInterface::LibraryFile() {
  const IntfPtr<ISysConfig> config = HasServiceFactory() ? GetSysConfig() : nullptr;
  const QString setting =
      config ? config->ReadString(QStringLiteral("Migration"), QStringLiteral("PlatformLibrary"), kDefaultLibrary)
             : kDefaultLibrary;
  // The address of a function compiled into this library finds the library's own file rather than
  // the host program's.
  const QString folder = QFileInfo(ModuleFileOfAddress(reinterpret_cast<const void*>(&::GetVyxVersion))).absolutePath();
  if (folder.isEmpty() || QDir::isAbsolutePath(setting)) return {};
  const QString file = QDir::cleanPath(folder + QLatin1Char('/') + setting);
  // cleanPath has resolved any "..": from /a/b the setting ../x.so becomes /a/x.so and is refused.
  // The slash in the prefix keeps /a/bc from passing for /a/b.
  if (!file.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'))) return {};
  return file;
}

bool TVyxExtInterface::Load() {
  if (FModule) return true;
  const QString file = LibraryFile();
  if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
  FModule = LoadLibrary(file);
  if (!FModule) return false;
  // An export the library lacks leaves a null pointer, and only its own method falls back.
  for (int i = 0; i < kExportCount; ++i)
    gFunctions[i] = reinterpret_cast<TVyxFunction>(GetProcAddress(FModule, kExportNames[i]));
  return true;
}

int32_t TVyxExtInterface::Call(int index, int32_t fallback, const char* input, char* buffer) {
  // Load must come first, since it fills gFunctions.
  if (!Load() || !gFunctions[index]) return fallback;
  return gFunctions[index](input, buffer);
}

#define BREVIK_VYX_DEFINE(exportName, method, fallback)               \
  int32_t TVyxExtInterface::method(const char* input, char* buffer) { \
    return Call(vi##method, fallback, input, buffer);                 \
  }
BREVIK_VYX_EXPORTS(BREVIK_VYX_DEFINE)
#undef BREVIK_VYX_DEFINE

int32_t GetVyxVersion(char* buffer) { return TVyxExtInterface::Instance().GetVyxVersion(nullptr, buffer); }

int32_t GetVyxUserDataPath(const char* appNo, char* buffer) {
  return TVyxExtInterface::Instance().GetVyxUserDataPath(appNo, buffer);
}
