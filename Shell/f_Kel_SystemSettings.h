#pragma once

// The export that opens the host's system settings (function
// "01010-01-09") with the menus the client hides in it.

#include "f_Kel_AppEntry.h"

KEL_APPENTRY_API void ShowSystemSetting(HWND window, int32_t reserved, char** buffer);

// The host function of the system settings.
inline constexpr char16_t kSystemSettingsFunction[] = u"01010-01-09";

// The codes hidden in the settings, each followed by "|".
QString SystemSettingHiddenMenus(const QStringList& hostArguments);
