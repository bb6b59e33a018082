#pragma once

// The tool-set exports behind the host's navigation channels: whether the
// multi-company and version-switch channels show, the switch to the
// previous-generation module, the user manual and the multi-company manager
// with its company switch. Each takes the three-argument shape of the
// channel exports (f_Kel_AppEntry.h); the visibility exports answer
// "ChannelCanVisible" in the buffer.

#include "f_Kel_AppEntry.h"

#include "Platform/UI/Messages.h"

KEL_APPENTRY_API void IsShowMutiCompany(HWND window, int32_t reserved, char** buffer);
KEL_APPENTRY_API void CanSwitchVersionVisible(HWND window, int32_t reserved, char** buffer);
KEL_APPENTRY_API void SwitchVersion(HWND window, int32_t reserved, char** buffer);
KEL_APPENTRY_API void OperationClick(HWND window, int32_t reserved, char** buffer);
KEL_APPENTRY_API void ShowMutilCompanyViewer(HWND window, int32_t reserved, char** buffer);

// The host's answer to message 1330 when it refuses to let the client switch company.
inline constexpr UINT WM_HOST_BEFORESWITCH = 1330;
inline constexpr intptr_t kHostRefuses = 999;

// The user manual's address: "[SysConfig] ManualDownloadURL", else the web
// site's, followed by the manual's path.
QString UserManualURL();
