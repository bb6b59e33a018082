// The channel exports of the start-up unit: the business-income channel and
// the social-insurance-fee module. The module is installed apart from the
// client under the module folder's "Startup/SBFSB/": its status file names,
// per withholding agent, whether the channel is offered and the module's
// program; its notice program lies beside it. Without the module the
// channel is hidden.

#include "HostGlue.h"
#include "f_Kel_AppEntry.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/BusinessIncomeTypes.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"
#include "Platform/ProgramStart.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kNavKey = QStringLiteral("ERVNU-SBFSB");
const QString kNoticeProgram = QStringLiteral("SBFNotice");

QString ModuleFolder() { return QDir(GetSubAppInfo()->GetModulePath()).filePath(QStringLiteral("Startup/SBFSB")); }

QString AgentNumber() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  return agent ? agent->GetNSRSBH() : QString();
}

QString RegionPrefix() { return PlatformManager()->GetCurrentXZQHDM().left(4); }

QString StatusValue(const QString& key) {
  return GetBaseFuncs()->ReadIniValue(QDir(ModuleFolder()).filePath(QStringLiteral("status.ini")), AgentNumber(), key,
                                      QString());
}

QString Quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

// Starts the module's notice program with its command line; a module
// without one has nothing to tell.
void RunNotice(const QString& action) {
  const QString program = QDir(ModuleFolder()).filePath(kNoticeProgram);
  if (!QFileInfo::exists(program)) return;
  const QString line = Quoted(program) + QStringLiteral(" Areacode=") + RegionPrefix() + action +
                       QStringLiteral(";nsrsbh=") + AgentNumber();
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  if (!funcs->ExecuteCommand(line, 1)) throw Exception(funcs->GetLastError());
}

void InitSBFSB() {
  try {
    RunNotice(QString());
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("InitSBFSB"), std::current_exception()));
  }
}

void RefreshSBFSBIcon(bool installed) {
  try {
    const QString folder = installed ? QStringLiteral("\\Images\\Navbar\\SBFSBInstalled\\")
                                     : QStringLiteral("\\Images\\Navbar\\SBFSBNotInstall\\");
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    QString style;
    funcs->SetParamValue(style, QStringLiteral("AppCode"), GetSubAppInfo()->GetAppCode());
    funcs->SetParamValue(style, QStringLiteral("NormalIcoImg"), folder + QStringLiteral("btn_SBFSB1.png"));
    funcs->SetParamValue(style, QStringLiteral("FocusIcoImg"), folder + QStringLiteral("btn_SBFSB2.png"));
    funcs->SetParamValue(style, QStringLiteral("SelectedIcoImg"), folder + QStringLiteral("btn_SBFSB3.png"));
    SetNavMenuStyle(kNavKey, style);
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("RefreshSBFSBIcon"), std::current_exception()));
  }
}

// The module's program, only when it lies inside the module's folder: a
// status file that names anything else is not followed.
QString InstalledProgram(const QString& fileName) {
  const QString folder = QFileInfo(ModuleFolder()).canonicalFilePath();
  const QString program = QFileInfo(QDir(ModuleFolder()).filePath(fileName)).canonicalFilePath();
  if (folder.isEmpty() || program.isEmpty() || !program.startsWith(folder + QLatin1Char('/'))) return {};
  return program;
}

}  // namespace

void ShowSCJY_CL(HWND, int32_t, char** buffer) {
  const TLogScope scope(QStringLiteral("ShowSCYJ_CL"));
  try {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    AnswerChannelVisible(buffer, agent && HasBusinessIncome(agent->GetValue(QStringLiteral("JJLX"))));
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("ShowSCYJ_CL"), std::current_exception()));
  }
}

void IsShowSBFSB_CL(HWND, int32_t, char** buffer) {
  const TLogScope scope(QStringLiteral("IsShowSBFSB_CL"));
  try {
    InitSBFSB();
    const bool enabled = StatusValue(QStringLiteral("Enable")) == QLatin1String("1");
    const QString fileName = StatusValue(QStringLiteral("Filename"));
    AnswerChannelVisible(buffer, enabled);
    RefreshSBFSBIcon(!fileName.isEmpty());
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("IsShowSBFSB_CL"), std::current_exception()));
  }
}

void DoSBFSBClick(HWND, int32_t, char**) {
  const TLogScope scope(QStringLiteral("DoSBFSBClick"));
  try {
    InitSBFSB();
    const QString fileName = StatusValue(QStringLiteral("Filename"));
    if (fileName.isEmpty()) {
      RefreshSBFSBIcon(false);
      RunNotice(QStringLiteral(";Action=notice"));
      return;
    }
    RefreshSBFSBIcon(true);
    const QString program = InstalledProgram(fileName);
    if (program.isEmpty()) {
      LogMessage(QStringLiteral("[DoSBFSBClick]社保费模块程序【%1】不在模块目录内，不予启动。").arg(fileName));
      return;
    }
    QString error;
    if (!StartProgram(program, {(QStringLiteral("Areacode=") + RegionPrefix()).toUtf8()}, &error))
      LogMessage(QStringLiteral("[DoSBFSBClick]") + error);
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("DoSBFSBClick"), std::current_exception()));
  }
}
