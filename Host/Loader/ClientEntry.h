#pragma once

// The host's side of the client's start-up exports (the shell library
// Ostrel): start-up, login, the home page and the close, each answering
// false when the export is missing.

#include "PluginHost.h"

#include <QString>

class TClientEntry {
 public:
  // Finds the exports in the loaded deliverable of that name.
  explicit TClientEntry(const TPluginHost& host, const QString& name = QStringLiteral("Ostrel"));

  bool IsBound() const { return FInitSubApp && FExtraInit && FShowFrmView && FFreeDLLProc; }
  bool InitSubApp(HWND application) const;
  // Runs the login with a 4096-byte buffer holding the parameter text; the
  // text comes back as the client wrote it. True when "ExecuteRet" is "True".
  bool ExtraInit(HWND window, QString& params) const;
  bool ShowFrmView(intptr_t value, const QString& params) const;
  bool FreeDLLProc() const;

  // The buffer's size and the client's export with a buffer of the caller's, for tests.
  static constexpr int kBufferSize = 4096;
  void ExtraInitRaw(HWND window, char** buffer) const;

 private:
  using TInitSubApp = bool (*)(HWND, int32_t);
  using TExtraInit = void (*)(HWND, int32_t, char**);
  using TShowFrmView = bool (*)(HWND, intptr_t, char**);
  using TFreeDLL = bool (*)(int32_t, int32_t);

  TInitSubApp FInitSubApp = nullptr;
  TExtraInit FExtraInit = nullptr;
  TShowFrmView FShowFrmView = nullptr;
  TFreeDLL FFreeDLLProc = nullptr;
};
