/*
 * Takes one snapshot of the host's state; the records are kept as the host's own pointers, not
 * copied.
 */
#include "ShellModuleInfo.h"

#include "HostGlue.h"

#include "Platform/Application.h"

#include <QCoreApplication>

TShellModuleInfo TShellModuleInfo::Read() {
  TShellModuleInfo info;
  info.AppHandle = Application().Handle();
  info.MainFrameHandle = MainFrameWindow();
  // The trailing slash belongs to the folder, so a file name can be appended directly.
  info.AppFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
  info.SubAppCode = CurrentSubAppCode();
  info.SubAppFolder = CurrentSubAppFolder();
  GetCurFuncCode(info.CurFuncCode);
  info.SubAppRecord = CurrentSubAppRecord();
  info.SubAppFlag = CurrentSubAppFlag();
  info.UserInfo = GetUserInfoVO();
  info.CompanyInfo = GetCompanyInfoVO();
  info.CurParentForm = GetCurParentForm();
  info.MainFrameParentForm = GetvxMainFrameParentForm();
  return info;
}
