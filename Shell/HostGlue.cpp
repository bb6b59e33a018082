/*
 * Ties the shell library to the program that loaded it. The library finds its own file, from that
 * its sub-application code, and from the code its folder, record and flag. Messages to the host go
 * through MainFrameWindow and SendMessage, so a call waits until the main frame has handled it.
 */
#include "HostGlue.h"

#include "Platform/Application.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <vector>

namespace {

// The shell library's own file.
QString OwnFile() {
  // The address of a function in this library leads dladdr to the file that contains it; on
  // failure the path is empty.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&CurrentSubAppCode), &info) == 0 || !info.dli_fname) return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath().left(260);
}

}  // namespace

bool SetNavMenuStyle(const QString& navKey, const QString& style) {
  using TSetCustomNavMenuStyle = bool (*)(const char*, const char*);
  // A null name opens the running program itself, so dlsym searches its exports; dlclose balances
  // this open.
  void* program = dlopen(nullptr, RTLD_NOW);
  if (!program) return false;
  const auto proc = reinterpret_cast<TSetCustomNavMenuStyle>(dlsym(program, "SetCustomNavMenuStyle"));
  const bool done = proc && proc(navKey.toLocal8Bit().constData(), style.toLocal8Bit().constData());
  dlclose(program);
  return done;
}

QString CurrentSubAppCode() {
  // The lookup by path comes first; the host's current code is asked for only when no module
  // record matches.
  if (const TCaddowModuleRec* module = GetSubAppMoudleByPath(OwnFile())) return module->SubAppCode;
  QString code;
  GetCurSubAppCode(code);
  return code;
}

QString CurrentSubAppFolder() {
  const QString code = CurrentSubAppCode();
  QString folder;
  if (!code.isEmpty()) GetSubAppPath(code, folder);
  return folder;
}

const TCaddowSubAppInfo* CurrentSubAppRecord() {
  const QString code = CurrentSubAppCode();
  return code.isEmpty() ? nullptr : GetpSubAppInfo(code);
}

int32_t CurrentSubAppFlag() {
  const TCaddowSubAppInfo* record = CurrentSubAppRecord();
  return record ? record->Flag : 0;
}

HWND MainFrameWindow() {
  const HWND frame = GetMainFrameHandle();
  return frame ? frame : FindWindow(QStringLiteral("Tfrm_MainFrame"), QString());
}

void SendToMainFrame(UINT message) {
  if (const HWND frame = MainFrameWindow()) SendMessage(frame, message, 0, 0);
}

intptr_t SendToMainFrameEx(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND frame = MainFrameWindow();
  return frame ? SendMessage(frame, message, wParam, lParam) : -1;
}

void NotifyMainFrame(uintptr_t kind, const QString& text) {
  const HWND frame = MainFrameWindow();
  if (!frame) return;
  const QByteArray bytes = text.toLocal8Bit();
  // One byte more than the text for the closing zero, which cbData counts too: "abc" sends 4
  // bytes. The buffer is local and lives through the blocking SendMessage.
  std::vector<char> copy(static_cast<size_t>(bytes.size()) + 1, '\0');
  std::copy(bytes.begin(), bytes.end(), copy.begin());
  COPYDATASTRUCT data;
  data.dwData = kind;
  data.cbData = static_cast<uint32_t>(copy.size());
  data.lpData = copy.data();
  SendMessage(frame, WM_COPYDATA, reinterpret_cast<WPARAM>(Application().Handle()), ToLParam(&data));
}

intptr_t RunOnUIThread(TUIThreadRoutine routine, void* data) {
  const HWND frame = MainFrameWindow();
  if (!frame) return -1;
  return SendMessage(frame, WM_HOST_RUNONUITHREAD, reinterpret_cast<WPARAM>(routine), ToLParam(data));
}
