#pragma once

// The binding of the portable platform's function library. Linux has no
// portable platform: the library is looked for in one place only, the
// setting [Migration] PlatformLibrary (default "Ombrel/VyxFunction.so"),
// relative to the folder of the shell's own library and never outside it.
// The platform's functions take an input text and an output buffer and
// answer an integer; without the library or the export a method answers -1
// (GetVyxExistApp and GetVyxIsInsert: 0). A failed load is tried again on
// the next call.

#include "Platform/Object.h"
#include "Platform/Windows.h"

#include <QString>

#include <cstdint>

using TVyxFunction = int32_t (*)(const char* input, char* buffer);

// clang-format off
// The bound exports in binding order, with the method that forwards to each
// and what the method answers without it.
#define BREVIK_VYX_EXPORTS(X)                                        \
  X(VyxSetAppRun, GetVyxSetAppRun, -1)                               \
  X(VyxAppsInfo, GetVyxAppsInfo, -1)                                 \
  X(VyxAppsDBList, GetVyxAppsDBList, -1)                             \
  X(VyxAppInitToLocal, GetVyxAppInitToLocal, -1)                     \
  X(VyxAppRuning, GetVyxAppRuning, -1)                               \
  X(VyxAppReset, GetVyxAppReset, -1)                                 \
  X(VyxAppDataBack, GetVyxAppDataBack, -1)                           \
  X(VyxAppDataRecover, GetVyxAppDataRecover, -1)                     \
  X(VyxPullOut, GetVyxPullOut, -1)                                   \
  X(VyxAppCABack, GetVyxAppCABack, -1)                               \
  X(VyxAppCARecover, GetVyxAppCARecover, -1)                         \
  X(VyxAppWireless, GetVyxAppWireless, -1)                           \
  X(VyxAppWIFI, GetVyxAppWIFI, -1)                                   \
  X(VyxControlShow, GetVyxControlShow, -1)                           \
  X(VyxSpecBaseSynLoaclMirror, GetVyxSpecBaseSynLoaclMirror, -1)     \
  X(VyxNeedBaseSync, GetVyxNeedBaseSync, -1)                         \
  X(VyxSTARZipUpdate, GetVyxSTARZipUpdate, -1)                       \
  X(VyxRunBsSoft, GetVyxRunBsSoft, -1)                               \
  X(VyxUDiskMonit, GetVyxUDiskMonit, -1)                             \
  X(GetVyx5Sign, GetVyx5Sign, -1)                                    \
  X(GetVyxVersion, GetVyxVersion, -1)                                \
  X(GetVyxUserDataPath, GetVyxUserDataPath, -1)                      \
  X(GetVyxLocalAppPath, GetVyxLocalAppPath, -1)                      \
  X(GetVyxLocalMirrorPath, GetVyxLocalMirrorPath, -1)                \
  X(ChangVyxCompanyInfo, ChangVyxCompanyInfo, -1)                    \
  X(GetVyxCBSDevice, GetVyxCBSDevice, -1)                            \
  X(VyxSyncLocalDataToPub, GetVyxDataSyncToPub, -1)                  \
  X(VyxAddLocalDBFileIndex, GetVyxLocalDBFileIndexAdd, -1)           \
  X(VyxDataBaseRunMode, GetVyxDBRunMode, -1)                         \
  X(VyxRunRepairTool, GetVyxRunRepairTool, -1)                       \
  X(VyxRemovableDisk, GetVyxRemovableDisk, -1)                       \
  X(VyxIsInsert, GetVyxIsInsert, 0)                                  \
  X(VyxStartup, GetVyxStartup, -1)                                   \
  X(VyxInsertUpdateEvent, GetVyxInsertUpdateEvent, -1)               \
  X(VyxExistApp, GetVyxExistApp, 0)                                  \
  X(VyxAddApp, GetVyxAddApp, -1)                                     \
  X(VyxInstallApp, GetVyxInstallApp, -1)                             \
  X(VyxAppMirrorPath, GetVyxAppMirrorPath, -1)                       \
  X(VyxAddTaxpayer, GetVyxAddTaxpayer, -1)                           \
  X(VyxDelTaxpayer, GetVyxDelTaxpayer, -1)                           \
  X(VyxGetTaxpayer, GetVyxGetTaxpayer, -1)                           \
  X(VyxModifyTaxpayer, GetVyxModifyTaxpayer, -1)                     \
  X(VyxControlShowNew, GetVyxControlShowNew, -1)                     \
  X(VyxExistUpdate, GetVyxExistUpdate, -1)
// clang-format on

class TVyxExtInterface : public TObject {
 public:
  // The one instance, made on first use.
  static TVyxExtInterface& Instance();
  ~TVyxExtInterface() override;

  // Loads the library when it is not loaded yet; true when it is.
  bool Load();
  bool Loaded() const { return FModule != nullptr; }
  // The library file the setting names; empty when the setting leaves the folder.
  static QString LibraryFile();

#define BREVIK_VYX_METHOD(exportName, method, fallback) int32_t method(const char* input, char* buffer);
  BREVIK_VYX_EXPORTS(BREVIK_VYX_METHOD)
#undef BREVIK_VYX_METHOD

 private:
  TVyxExtInterface() = default;
  int32_t Call(int index, int32_t fallback, const char* input, char* buffer);

  HMODULE FModule = nullptr;
};

// The two functions the migration asks, with a zeroed buffer of 1 MiB:
// "Version=V6.1.0" and "UserDataPath=<folder>" written to it; 0 on success.
int32_t GetVyxVersion(char* buffer);
int32_t GetVyxUserDataPath(const char* appNo, char* buffer);
