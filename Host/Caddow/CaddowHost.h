#pragma once

// The host program's side of its module library: the main frame registers
// what the library does with it, the loader names the plug-ins it loaded,
// and the program tells the library when the client closes.

#include "Caddow.h"

#include <functional>

// What the main frame does for the library; registered when the frame is created.
struct TCaddowFrame {
  HWND Frame = 0;
  HWND Container = 0;
  std::function<void(TCustomForm* form)> ShowModuleForm;
  std::function<void(TCustomForm* keep)> CloseModuleForms;
  std::function<void(const QString& company)> ShowCompany;
  std::function<void(const QString& text)> Inform;
  // Asks the user a yes/no question (the backup's hint); no frame answers yes.
  std::function<bool(const QString& question)> Confirm;
};

extern "C" {
// The frame registers itself; nothing unregisters it.
CADDOW_API void CaddowRegisterFrame(const TCaddowFrame* frame);
// The loader names each plug-in file it loaded, with its sub-application code.
CADDOW_API void CaddowRegisterModule(const QString& path, const QString& subAppCode);
// The function the frame runs now.
CADDOW_API void CaddowSetCurrentFunction(const QString& code);
// The host's current company code (empty before a switch).
CADDOW_API QString CaddowCurrentCompany();
// The client closes: the database backup runs when it is enabled. False when a backup failed.
CADDOW_API bool CaddowClientClosing();
// Whether the splash or the balloon is shown, and their texts (for the host's tests).
CADDOW_API bool CaddowSplashText(QString& text);
CADDOW_API bool CaddowBalloonText(QString& title, QString& text);
}
