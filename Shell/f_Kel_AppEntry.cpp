// The shell's start-up exports.

#include "f_Kel_AppEntry.h"

#include "AddCompanyBMXX.h"
#include "CZYDataCollect.h"
#include "DataBaseTransfer.h"
#include "DkdjWelcome.h"
#include "HostGlue.h"
#include "LoginViewer.h"
#include "ParamTextWriters.h"
#include "SelectBM.h"
#include "SelectQYXX.h"
#include "ShellFormThreads.h"
#include "f_FrmRegisterCompany.h"
#include "f_Kel_HomePage.h"

#include "CONTROLS/vxControls/f_FrmSHCAPrivateKeyInput.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Host/Caddow/Caddow.h"
#include "Host/Hollin/Hollin.h"
#include "Platform/DebugOutput.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/UIApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstring>

// While true, FreeDLLProc skips the public-computer reminder. It lies outside the unnamed
// namespace and so has external linkage, unlike the variables below.
bool gCompanySwitching = false;

namespace {

// Given both to InitServiceFactory and to SetCurrentApp, so the two steps name the same
// application.
const QString kAppCode = QStringLiteral("KelKHD");
const QString kBackgroundProgram = QStringLiteral("secKel.exe");
// The switching tool of the host installation: its marker file in the
// module folder, its folder (with its configuration) and program under the root.
const QString kSwitchTool = QStringLiteral("ShiftTool");

void* gServiceLibrary = nullptr;  // Hollin, loaded once and never unloaded here
QList<TComponent*> gHandedOver;   // the views given to the company manager, while they live

// The folder of the shell library's own file.
QString OwnFolder() {
  // dladdr finds the file that contains InitSubApp, which gives this library's folder even when
  // the host program lies elsewhere.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&InitSubApp), &info) == 0 || !info.dli_fname) return {};
  return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

// An empty folder stays empty; adding a slash would turn it into the root directory. "/opt/a"
// becomes "/opt/a/".
QString WithSlash(const QString& folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Repeated calls are cheap: once the library is loaded they return at the first line. The handle
// is stored only after the initialisation succeeded, so a failed attempt can be repeated.
bool LoadServiceLibrary() {
  if (gServiceLibrary) return true;
  const QByteArray path = QFile::encodeName(QDir(OwnFolder()).filePath(QStringLiteral("Common/Hollin.so")));
  // RTLD_NOW resolves the library's functions at loading, so a missing one fails here and not at
  // some later call.
  void* library = dlopen(path.constData(), RTLD_NOW);
  if (!library) {
    OutputDebugString(QStringLiteral("[InitServiceLib]") + QString::fromLocal8Bit(dlerror()));
    return false;
  }
  const auto init = reinterpret_cast<TInitServiceFactoryProc>(dlsym(library, "InitServiceFactory"));
  if (!init) {
    // The error text is read before dlclose, which could replace it.
    OutputDebugString(QStringLiteral("[InitServiceLib]") + QString::fromLocal8Bit(dlerror()));
    dlclose(library);
    return false;
  }
  if (!init(kAppCode)) {
    dlclose(library);
    return false;
  }
  gServiceLibrary = library;
  return true;
}

// Either setting is enough. In this mode InitSubApp runs ExtraInit itself, and other calls of
// ExtraInit do no work.
bool InSpecialStartMode() { return GetSysConfig()->GetPortalMode() || GetSubAppInfo()->IsPortalStyle(); }

// The background process is stopped and, where its program is installed, started again hidden.
void RestartBackgroundProcess() {
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  // Stopped before the path is looked up, so an old process ends even where the program is no
  // longer installed.
  funcs->KillProcess(kBackgroundProgram);
  QString folder;
  GetSubAppPath(QStringLiteral("M9"), folder);
  const QString program = WithSlash(folder) + kBackgroundProgram;
  // Without the folder test an empty path would leave the bare program name, to be looked for in
  // the current directory.
  if (folder.isEmpty() || !QFile::exists(program)) return;
  // The quotes keep a path with spaces in one piece. A failed start is only logged and does not
  // stop the shell's start-up.
  if (!funcs->ExecuteCommand(QLatin1Char('"') + program + QLatin1Char('"'), 0))
    LogMessage(QStringLiteral("[InitSubApp]") + funcs->GetLastError());
}

// The upgrade-switch check: true when the switching tool was started.
bool StartSwitchTool() {
  const IntfPtr<ISubAppInfo> subApp = GetSubAppInfo();
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  const QString marker = WithSlash(subApp->GetModulePath()) + kSwitchTool + QStringLiteral(".ini");
  if (!QFile::exists(marker)) return false;
  TraceMsg(QStringLiteral("启动2.1升级切换工具"));
  const QString root = WithSlash(subApp->GetRootPath());
  const QString program = root + kSwitchTool;
  if (!QFile::exists(program)) return false;
  const QString argument = funcs->ReadIniValue(marker, QStringLiteral("Run"), QStringLiteral("app"),
                                               QStringLiteral("pelmoraswitch_dir=") + kSwitchTool);
  const QString config = root + kSwitchTool + QStringLiteral("/") + kSwitchTool + QStringLiteral(".cfg");
  // "0" is also the fallback handed to the read, so a missing entry does not hold the tool back,
  // while any other value does.
  if (funcs->ReadIniValue(config, QStringLiteral("Record"), QStringLiteral("ShiftFinishDKDJ"), QStringLiteral("0")) !=
      QLatin1String("0"))
    return false;
  funcs->ExecuteCommand(QLatin1Char('"') + program + QStringLiteral("\" ") + argument, 1);
  return true;
}

// Holds the certificate password dialog for the application: before the
// dialog goes, the regional certificate manager lets go of its provider,
// whose code leaves with this library.
class TKeyInputHolder : public TComponent {
 public:
  using TComponent::TComponent;
  // Owned components are freed by the base destructor, which runs after this body, so the dialog
  // still exists while the manager drops its provider. Exceptions are caught because one leaving a
  // destructor would end the program.
  ~TKeyInputHolder() override {
    try {
      SHCAManager()->SetKeyInputView(nullptr);
    } catch (...) {
      LogMessage(FailureText(QStringLiteral("TKeyInputHolder"), std::current_exception()));
    }
  }
};

// The views of the login road, each handed to the company manager.
void HandOverViews(IDKDJCompanyManager& manager) {
  // Views go into gHandedOver before the manager gets them, so ForgetLoginView can recognise each
  // one later and take it back.
  TComponent* owner = UIApplication().Owner();
  auto* registe = CreateForm<TFrmRegisteCompany>(owner);
  gHandedOver << registe;
  manager.SetRegisteView(registe);
  auto* login = CreateShellForm<Tfrm_LoginViewer>(owner);
  // The login form may be null; then nothing is recorded and the manager is given null.
  if (login) gHandedOver << login;
  manager.SetLoginView(login);
  auto* picker = CreateForm<TfrmSelectQYXX>(owner);
  gHandedOver << picker;
  manager.SetCompanyPicker(picker);
  auto* branches = CreateForm<TFrmAddCompanyBMXX>(owner);
  gHandedOver << branches;
  manager.SetBranchSetter(branches);
  auto* departments = CreateForm<Tfrm_SelectBM>(owner);
  gHandedOver << departments;
  manager.SetBranchSelector(departments);
  auto* welcome = CreateForm<TfrmDkdjWelcome>(owner);
  gHandedOver << welcome;
  manager.SetWelcomeView(welcome);
  auto* collector = CreateForm<Tfrm_CZYDataCollect>(owner);
  gHandedOver << collector;
  manager.SetOperatorCollector(collector);
  manager.SetOnLogined(&OnLoginedEvent);
  // Owned by the holder instead of the application and not listed in gHandedOver: the holder's
  // destructor does the taking back for this dialog.
  auto* keyInput = CreateForm<Tfrm_PrivateKeyInput>(new TKeyInputHolder(owner));
  SHCAManager()->SetKeyInputView(keyInput->Provider().get());
}

// The buffer's text, and the text written back in its place: cut at the
// buffer's size, on a whole character, with the closing zero.
QString ReadBuffer(char** buffer) {
  if (!buffer || !buffer[0]) return {};
  // strnlen bounds the search, so a text without a closing zero is not read past the buffer.
  return QString::fromUtf8(buffer[0], static_cast<qsizetype>(strnlen(buffer[0], kAppEntryBufferSize - 1)));
}

void WriteBuffer(char** buffer, const QString& text) {
  if (!buffer || !buffer[0]) return;
  QByteArray bytes = text.toUtf8();
  if (bytes.size() > kAppEntryBufferSize - 1) {
    // bytes.at(cut) is the first byte to be dropped. If it is a continuation byte (binary
    // 10xxxxxx), its character began earlier, and cut moves back to the lead byte so the whole
    // character goes. For E6 96 87 starting one byte before the limit, cut falls on 96 and moves
    // back one to E6.
    qsizetype cut = kAppEntryBufferSize - 1;
    while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80) --cut;
    bytes.truncate(cut);
  }
  std::memcpy(buffer[0], bytes.constData(), static_cast<size_t>(bytes.size()));
  buffer[0][bytes.size()] = '\0';
}

}  // namespace

void ForgetLoginView(TComponent* view) {
  // A view that was never handed over, or was already forgotten, ends here without a call to the
  // manager. The casts below need the view's full type, so the call must come no later than the
  // view's own destructor.
  if (gHandedOver.removeAll(view) == 0) return;
  try {
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    // Each slot is cleared only if it still holds this very view, so a newer one stays in place.
    // The tests are independent because one view may serve several interfaces.
    if (auto* registe = dynamic_cast<IDKDJRegisteView*>(view); registe && manager->GetRegisteView().get() == registe)
      manager->SetRegisteView(nullptr);
    if (auto* login = dynamic_cast<IDKDJLoginView*>(view); login && manager->GetLoginView().get() == login)
      manager->SetLoginView(nullptr);
    if (auto* picker = dynamic_cast<IDKDJCompanyPicker*>(view); picker && manager->GetCompanyPicker().get() == picker)
      manager->SetCompanyPicker(nullptr);
    if (auto* setter = dynamic_cast<IDKDJBranchSetter*>(view); setter && manager->GetBranchSetter().get() == setter)
      manager->SetBranchSetter(nullptr);
    if (auto* selector = dynamic_cast<IDKDJBranchSelector*>(view);
        selector && manager->GetBranchSelector().get() == selector)
      manager->SetBranchSelector(nullptr);
    if (auto* welcome = dynamic_cast<IDKDJWelcomeView*>(view); welcome && manager->GetWelcomeView().get() == welcome)
      manager->SetWelcomeView(nullptr);
    if (auto* collector = dynamic_cast<IDKDJOperatorCollector*>(view);
        collector && manager->GetOperatorCollector().get() == collector)
      manager->SetOperatorCollector(nullptr);
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("ForgetLoginView"), std::current_exception()));
  }
}

bool InitSubApp(HWND application, int32_t) {
  const TLogScope scope(QStringLiteral("InitSubApp"));
  try {
    // The order is fixed: library, configuration, current application, and only then the services.
    // Until those are set up, messages go through InfoMsgBox instead of the UI service.
    if (!LoadServiceLibrary()) {
      InfoMsgBox(QStringLiteral("初始化基础服务组件异常，请联系服务提供商。"), 0);
      return false;
    }
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    if (!factory->LoadConfig(QDir(OwnFolder()).filePath(QStringLiteral("ServiceConfig.app")), 0)) {
      InfoMsgBox(factory->GetLastError(), 0);
      return false;
    }
    if (!factory->SetCurrentApp(kAppCode)) {
      InfoMsgBox(factory->GetLastError(), 0);
      return false;
    }
    // The factory was needed for the set-up only; its reference is given back here and not held
    // through the login.
    factory = nullptr;
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    // The upgrade comes before the background process is started and before the login, and its
    // failure ends the start-up.
    if (!manager->ExecuteDBUpgrade()) {
      GetUIService()->ShowInfo(manager->GetLastError()->GetText(), QString());
      return false;
    }
    PlatformManager()->OnDialogShow();
    RestartBackgroundProcess();
    if (PlatformManager()->GetPlatformType() == QLatin1String("M9")) DataTransfe();
    // In the normal mode the login is left to a separate ExtraInit call.
    if (!InSpecialStartMode()) return true;
    QByteArray text(kAppEntryBufferSize, '\0');
    // ExtraInit skips its work in this mode unless ExecuteType is 1, so "ExecuteType=1;" is placed
    // in a zero-filled buffer. The answer comes back as ExecuteRet in the same memory.
    const QByteArray pair = QStringLiteral("%1=%2;").arg(QStringLiteral("ExecuteType")).arg(1).toUtf8();
    std::memcpy(text.data(), pair.constData(), static_cast<size_t>(pair.size()));
    char* buffer[] = {text.data()};
    ExtraInit(application, 0, buffer);
    return GetBaseFuncs()->GetParamValue(ReadBuffer(buffer), QStringLiteral("ExecuteRet")) == QLatin1String("True");
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("InitSubApp"), std::current_exception()));
    return false;
  }
}

// Has no return value: the outcome travels back in the buffer. The work and the reply have
// separate try blocks, so a failure in the first is still reported as False.
void ExtraInit(HWND, int32_t, char** buffer) {
  const TLogScope scope(QStringLiteral("ExtraInit"));
  bool outcome = false;
  try {
    SplashStatus(QStringLiteral("正在初始化，请稍后..."));
    const QString text = ReadBuffer(buffer);
    TraceMsg(QStringLiteral("ExtraInit 参数：") + text);
    const QString executeType = GetBaseFuncs()->GetParamValue(text, QStringLiteral("ExecuteType"));
    // A call without the flag is answered with True and no login, since InitSubApp makes the
    // flagged call itself.
    if (InSpecialStartMode() && executeType != QLatin1String("1")) {
      TraceMsg(QStringLiteral("未获取标志位，取消ExtraInit业务逻辑的执行。"));
      outcome = true;
    } else if (StartSwitchTool()) {
      outcome = true;
    } else {
      const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
      // The login may need these views, so they are handed over before SystemLogin.
      HandOverViews(*manager);
      outcome = manager->SystemLogin(GetUIService()->NewProgressView().get());
      if (!outcome) {
        GetUIService()->ShowInfo(manager->GetLastError()->GetText(), QString());
        // A failed login still counts as success when both portal settings hold; here one alone is
        // not enough, unlike in InSpecialStartMode.
        outcome = GetSysConfig()->GetPortalMode() && GetSubAppInfo()->IsPortalStyle();
      }
    }
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("ExtraInit"), std::current_exception()));
    outcome = false;
  }
  try {
    // The reply is added to the incoming parameters, which stay in the text. A failure sets
    // ExecuteRet to False and also returncode to 1.
    QString text = SetParamText(ReadBuffer(buffer), QStringLiteral("ExecuteRet"),
                                outcome ? QStringLiteral("True") : QStringLiteral("False"));
    if (!outcome) text = SetParamText(text, QStringLiteral("returncode"), QStringLiteral("1"));
    WriteBuffer(buffer, text);
    CloseSplash();
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("ExtraInit"), std::current_exception()));
  }
}

bool ShowFrmView(HWND, intptr_t value, char** buffer) {
  const TLogScope scope(QStringLiteral("ShowFrmView"));
  try {
    // An existing home page is reused, and one is created only when there is none.
    Tfrm_KelHomePage* page = Tfrm_KelHomePage::Instance();
    if (!page) page = Tfrm_KelHomePage::Create(UIApplication().Owner());
    if (!page) return false;
    ModuleFormShowProc(value, page, ReadBuffer(buffer), 0, 0, 0, 1);
    return true;
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("ShowFrmView"), std::current_exception()));
    return false;
  }
}

bool FreeDLLProc(int32_t, int32_t) {
  const TLogScope scope(QStringLiteral("FreeDLLProc"));
  try {
    if (GlobalVars()->IsPublicComputer() && !gCompanySwitching) ShowPublicComputerReminder();
    // Ends the process that RestartBackgroundProcess started, after the reminder has been dealt
    // with.
    GetBaseFuncs()->KillProcess(kBackgroundProgram);
    return true;
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("FreeDLLProc"), std::current_exception()));
    return false;
  }
}

void AirInit(int32_t, int32_t, int32_t) {}

int32_t OnLoginedEvent(QString&) {
  const TLogScope scope(QStringLiteral("OnLoginedEvent"));
  try {
    // Posted and not sent, so the login can return before the main window handles the message.
    PostMessage(GetSubAppInfo()->GetMainHandle(), WM_HOME_LOGINED, 0, 0);
    return 0;
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("OnLoginedEvent"), std::current_exception()));
    return -1;
  }
}
