#pragma once

// The shell's glue to its host: the navigation style export of the host
// program, the sub-application this library belongs to, and the host's
// main frame (plain messages, copy-data notices, and routines run on the
// user-interface thread).

#include "Host/Caddow/Caddow.h"

#include <QString>

#include <cstdint>

// The messages and notices the shell exchanges with the host's main frame.
inline constexpr UINT WM_HOST_HELP = 1296;           // F1 in a shell form
inline constexpr UINT WM_HOST_RUNONUITHREAD = 1366;  // wParam the routine, lParam its data
inline constexpr uintptr_t NOTICE_FORMDESTROYED = 1302;
inline constexpr uintptr_t NOTICE_BEFORESETTINGS = 1316;
inline constexpr uintptr_t NOTICE_PAGESTATE = 1329;

// A routine run on the user-interface thread; its result is the message's.
using TUIThreadRoutine = intptr_t (*)(void* data);

// Calls the host program's SetCustomNavMenuStyle; False when the program has none or it refuses.
bool SetNavMenuStyle(const QString& navKey, const QString& style);

QString CurrentSubAppCode();
QString CurrentSubAppFolder();
const TCaddowSubAppInfo* CurrentSubAppRecord();
int32_t CurrentSubAppFlag();

// The host's main frame: the module library's handle, else the window of class "Tfrm_MainFrame"; 0 when none.
HWND MainFrameWindow();
void SendToMainFrame(UINT message);
// The message's result, or -1 without a main frame.
intptr_t SendToMainFrameEx(UINT message, WPARAM wParam, LPARAM lParam);
// A copy-data notice: the text's bytes and a closing zero.
void NotifyMainFrame(uintptr_t kind, const QString& text);
// Runs the routine on the user-interface thread and returns its result; -1 (not run) without a main frame.
intptr_t RunOnUIThread(TUIThreadRoutine routine, void* data);
