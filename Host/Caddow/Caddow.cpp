// The module library's answers about the host: its frame, the
// sub-application and its records, the skin, module forms in the frame,
// the company context and the installation's edition.

#include "CaddowHost.h"

#include "Platform/DataRoot.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/GraphicsObjects.h"
#include "Platform/UI/WinControl.h"
#include "Platform/UI/WinUser.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>

#include <dlfcn.h>

#include <map>

namespace {

const QString kSubAppCode = QStringLiteral("M9");

// The one record behind the library's answers. Lock is not recursive, so a function that runs a
// frame callback copies it out under the lock and calls it only after the lock is released.
struct TCaddowState {
  QMutex Lock;
  TCaddowFrame Frame;
  bool HasFrame = false;
  // Map nodes keep their address as others are added, and nothing erases one, so a record pointer
  // handed out stays valid.
  std::map<QString, TCaddowModuleRec> Modules;  // by canonical path
  TCaddowSubAppInfo SubApp{kSubAppCode, 0};
  TCaddowUserInfo User{qEnvironmentVariable("USER")};
  TCaddowCompanyInfo Company;
  TCaddowParentForm ParentForm;
  QString FunctionCode;
};

// Built on first use, which spares callers any dependence on the order of static initialisation.
TCaddowState& State() {
  static TCaddowState state;
  return state;
}

// Symbolic links and ".." are resolved so that different spellings of a file share one key. The
// canonical path is empty for a file that does not exist; the absolute path then stands in.
QString CanonicalPath(const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// Walks the whole control tree, since a child's font is set separately from its parent's.
void ApplyCharset(TControl* control) {
  control->Font()->SetCharset(static_cast<TFontCharset>(giSysFontCharSet));
  if (auto* parent = dynamic_cast<TWinControl*>(control))
    for (int i = 0; i < parent->ControlCount(); ++i) ApplyCharset(parent->Controls(i));
}

}  // namespace

// The folder the library lies in is Common/ of the installation.
QString CaddowInstallFolder() {
  Dl_info info{};
  // dladdr finds the file that holds GetMainFrameHandle, which is this library and not the running
  // program. For /opt/app/Common/Caddow.so the folder is /opt/app/Common, one step up is /opt/app,
  // and the result is "/opt/app/".
  if (dladdr(reinterpret_cast<void*>(&GetMainFrameHandle), &info) == 0 || !info.dli_fname) return {};
  QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
  folder.cdUp();
  return folder.absolutePath() + QLatin1Char('/');
}

// --- the host's registrations

void CaddowRegisterFrame(const TCaddowFrame* frame) {
  TCaddowState& state = State();
  const QMutexLocker lock(&state.Lock);
  // A null frame resets the record, which also drops the callbacks and the container window.
  state.HasFrame = frame != nullptr;
  state.Frame = frame ? *frame : TCaddowFrame{};
  state.ParentForm.Window = state.Frame.Container;
}

void CaddowRegisterModule(const QString& path, const QString& subAppCode) {
  TCaddowState& state = State();
  const QMutexLocker lock(&state.Lock);
  // Registering a path again overwrites its record in place, so pointers already handed out show
  // the new values.
  state.Modules[CanonicalPath(path)] = TCaddowModuleRec{subAppCode, CanonicalPath(path)};
}

void CaddowSetCurrentFunction(const QString& code) {
  const QMutexLocker lock(&State().Lock);
  State().FunctionCode = code;
}

QString CaddowCurrentCompany() {
  const QMutexLocker lock(&State().Lock);
  return State().Company.Code;
}

// --- the host's window and the sub-application

HWND GetMainFrameHandle() {
  const QMutexLocker lock(&State().Lock);
  // The handle is checked as well as the flag, because the window can be gone while the frame is
  // still registered; the answer is then 0.
  return State().HasFrame && IsWindow(State().Frame.Frame) ? State().Frame.Frame : 0;
}

void GetSubAppPath(const QString& code, QString& folder) {
  folder = code == kSubAppCode ? CaddowInstallFolder() : QString();
}

void GetCurSubAppCode(QString& code) { code = kSubAppCode; }

const TCaddowModuleRec* GetSubAppMoudleByPath(const QString& path) {
  TCaddowState& state = State();
  const QMutexLocker lock(&state.Lock);
  const auto found = state.Modules.find(CanonicalPath(path));
  // The pointer leads into the map and is used after the lock is released, which relies on records
  // never being erased.
  return found == state.Modules.end() ? nullptr : &found->second;
}

const TCaddowSubAppInfo* GetpSubAppInfo(const QString& code) { return code == kSubAppCode ? &State().SubApp : nullptr; }

void GetCurFuncCode(QString& code) {
  const QMutexLocker lock(&State().Lock);
  code = State().FunctionCode;
}

const TCaddowUserInfo* GetUserInfoVO() { return &State().User; }
const TCaddowCompanyInfo* GetCompanyInfoVO() { return &State().Company; }
const TCaddowParentForm* GetCurParentForm() { return &State().ParentForm; }
const TCaddowParentForm* GetvxMainFrameParentForm() { return &State().ParentForm; }

// --- skin

int32_t giSysFontCharSet = GB2312_CHARSET;
int32_t giSysFontSize = 10;
uint32_t gclSysFontColor = 0x333333;
uint32_t gclModuleBackColor = 0xFFFFFF;
uint32_t gclModuleToolBarColor = 0xF9F6F4;
const char vxSysSkinScheme[] = "Default";

// The character set goes down to all children, but the font colour is set on the given control
// alone, and the background only if that control is a form.
void SetSkinSchemeCtrls(TControl* control) {
  if (!control) return;
  ApplyCharset(control);
  control->Font()->SetColor(gclSysFontColor);
  if (dynamic_cast<TCustomForm*>(control)) control->SetColor(gclModuleBackColor);
}

// --- module forms

bool ModuleFormShowProc(intptr_t, TCustomForm* form, const QString&, intptr_t, intptr_t, intptr_t, intptr_t) {
  // Taken as a copy so that the frame's code runs unlocked: a callback that asks, say, for
  // GetMainFrameHandle would otherwise block on the lock its own thread holds.
  std::function<void(TCustomForm*)> show;
  {
    const QMutexLocker lock(&State().Lock);
    if (State().HasFrame) show = State().Frame.ShowModuleForm;
  }
  if (!form || !show) return false;
  show(form);
  return true;
}

void CloseALLOtherForm(TCustomForm* caller) {
  std::function<void(TCustomForm*)> close;
  {
    const QMutexLocker lock(&State().Lock);
    if (State().HasFrame) close = State().Frame.CloseModuleForms;
  }
  if (close) close(caller);
}

void InfoMsgBox(const QString& text, intptr_t) {
  std::function<void(const QString&)> inform;
  {
    const QMutexLocker lock(&State().Lock);
    if (State().HasFrame) inform = State().Frame.Inform;
  }
  if (inform) inform(text);
}

// --- the company context and the edition

void SwitchCompanyContext(const QString& code, const QString&) {
  std::function<void(const QString&)> show;
  {
    const QMutexLocker lock(&State().Lock);
    // Stored before the frame is told, so a callback that reads CaddowCurrentCompany gets the new
    // code. Without a frame the code is still kept.
    State().Company.Code = code;
    if (State().HasFrame) show = State().Frame.ShowCompany;
  }
  if (show) show(code);
}

// Read as the host reads its settings: the user's SysConfig.ini under the
// data root wins over the installation's.
QString vxAppVerTypeCode() {
  // The order of the list is the precedence. A value that is missing or only blanks does not
  // count, so the next file is asked, and "01" is the answer when neither has one.
  for (const QString& file : {DataRootPath() + QStringLiteral("config/SysConfig.ini"),
                              CaddowInstallFolder() + QStringLiteral("Config/SysConfig.ini")}) {
    const QSettings ini(file, QSettings::IniFormat);
    const QString code = ini.value(QStringLiteral("SysConfig/AppVerTypeCode")).toString().trimmed();
    if (!code.isEmpty()) return code;
  }
  return QStringLiteral("01");
}

// The frame's question, for the database backup.
bool CaddowConfirm(const QString& question) {
  std::function<bool(const QString&)> confirm;
  {
    const QMutexLocker lock(&State().Lock);
    if (State().HasFrame) confirm = State().Frame.Confirm;
  }
  // With no frame to ask, the answer is yes, so an unattended backup goes ahead.
  return confirm ? confirm(question) : true;
}
