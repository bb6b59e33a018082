#pragma once

// What the shell's form bases read from the host when they are created:
// the host's windows, the folders and codes of the sub-application, the
// current function and the host's records.

#include "Host/Caddow/Caddow.h"

#include <QString>

struct TShellModuleInfo {
  HWND AppHandle = 0;
  HWND MainFrameHandle = 0;
  QString AppFolder;
  QString SubAppFolder;
  QString SubAppCode;
  QString CurFuncCode;
  const TCaddowSubAppInfo* SubAppRecord = nullptr;
  int32_t SubAppFlag = 0;
  const TCaddowUserInfo* UserInfo = nullptr;
  const TCaddowCompanyInfo* CompanyInfo = nullptr;
  const TCaddowParentForm* CurParentForm = nullptr;
  const TCaddowParentForm* MainFrameParentForm = nullptr;

  // Reads everything from the host now.
  static TShellModuleInfo Read();
};
