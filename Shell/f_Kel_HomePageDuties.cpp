// The home page's duties after it was shown: the named event that tells
// outside programs the client runs, the department number of a company
// that declares by department, the notice program of the social-
// insurance module, the process record, the forced certificate check and
// the regional reset of the persons' report state; and, when an outside
// program started the client for it, the hand-off of the certificate
// session token, after which the client ends.

#include "f_Kel_HomePage.h"

#include "f_FrmSetBMBH.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/f_Base64.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Platform/IniFile.h"
#include "Platform/NamedEvents.h"
#include "Platform/UI/UIApplication.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

const QString kRunEvent = QStringLiteral("VORN30_DKDJ_RUN");
const QString kTokenEvent = QStringLiteral("TIVRA_TOKEN");
// The exit code of a client that handed its token over (0xFFFFFFFF).
constexpr int kTokenExitCode = 255;

// The version switch's ticket: a start with it skips the forced verification.
QString VersionSwitchTicket() {
  return GetSubAppInfo()->ReadConfigText(QStringLiteral("Login"), QStringLiteral("SwitchTicket"),
                                         QStringLiteral("{3A7D1F24-9C6B-4E58-A0D2-71F9B3C8E6A4}"));
}

IntfPtr<IKjywrInfo> CurrentCompany() { return GlobalVars()->GetCurrentKjywr(); }

QString UserSetting(const QString& key, const QString& defaultValue = QString()) {
  const IntfPtr<IKjywrInfo> company = CurrentCompany();
  return company ? GetSubAppInfo()->ReadUserConfigText(company->GetNSRSBH(), key, defaultValue) : defaultValue;
}

void StoreUserSetting(const QString& key, const QString& value) {
  if (const IntfPtr<IKjywrInfo> company = CurrentCompany())
    GetSubAppInfo()->WriteConfigText(company->GetNSRSBH(), key, value);
}

// An ini value in a file that only its owner may read.
void WriteOwnerOnlyIniValue(const QString& file, const QString& section, const QString& key, const QString& value) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  {
    QFile created(file);
    if (!created.exists() && created.open(QIODevice::WriteOnly)) created.close();
  }
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  GetBaseFuncs()->WriteIniValue(file, section, key, value);
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Runs one duty in its own guard, logged under its name.
template <class Duty>
void RunDuty(const char* name, Duty&& duty) {
  const TLogScope scope{QString::fromLatin1(name)};
  Guarded(scope, nullptr, duty);
}

void SignalEvent(const QString& name) {
  const HANDLE event = CreateEvent(nullptr, true, false, name);
  if (!event) return;
  SetEvent(event);
  CloseHandle(event);
}

// A company that filed for declaring by department and has no department
// number yet is asked for it, at every start until it has one.
void AskDepartmentNumber() {
  const IntfPtr<IKjywrInfo> company = CurrentCompany();
  if (!company || company->GetValue(QStringLiteral("FBMSBBABZ")).trimmed() != QLatin1String("1")) return;
  if (!company->GetValue(QStringLiteral("BMBH")).trimmed().isEmpty()) return;
  ShowSetBMBH();
}

void ShowSBFNotice() {
  const IntfPtr<IKjywrInfo> company = CurrentCompany();
  if (!company || UserSetting(QStringLiteral("IsShowSBFNotice")) == QLatin1String("1")) return;
  const QString program = QDir(GetSubAppInfo()->GetModulePath()).filePath(QStringLiteral("Startup/SBFSB/SBFNotice"));
  // The notice program is not part of this installation; only where it is there it runs.
  if (QFile::exists(program)) {
    const QString tail = QStringLiteral(" Areacode=%1;Action=notice;nsrsbh=%2")
                             .arg(PlatformManager()->GetCurrentXZQHDM().left(4), company->GetNSRSBH());
    GetBaseFuncs()->ExecuteCommand(QLatin1Char('"') + program + QLatin1Char('"') + tail, 1);
  }
  StoreUserSetting(QStringLiteral("IsShowSBFNotice"), QStringLiteral("1"));
}

void WritePID() {
  const QString folder = SystemDriveRoot() + QStringLiteral("Trevasse/Common/");
  QDir().mkpath(folder);
  const QString file = folder + QStringLiteral("dkdjinfo.ini");
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  funcs->WriteIniValue(file, QStringLiteral("info"), QStringLiteral("pid"), QString::number(getpid()));
  funcs->WriteIniValue(file, QStringLiteral("info"), QStringLiteral("ver"), QStringLiteral("2019"));
}

void CheckForcedVerification() {
  if (UserSetting(QStringLiteral("qzaqyz"), QStringLiteral("0")) != QLatin1String("1")) return;
  const IntfPtr<IPlatformManager> platform = PlatformManager();
  if (platform->GetStartParam(QStringLiteral("ticket")) == VersionSwitchTicket()) return;
  platform->OnDialogShow();
  QString message;
  GlobalVars()->GetCAManager()->Verify(nullptr, message);
}

void RefreshRYXX() {
  const IntfPtr<IPlatformManager> platform = PlatformManager();
  const QString region = platform->GetCurrentXZQHDM();
  if (platform->GetInnerVerType() != 1) return;
  if (!region.startsWith(QLatin1String("4403")) && !region.startsWith(QLatin1String("64"))) return;
  if (UserSetting(QStringLiteral("IsShowCXBS")) == QLatin1String("1")) return;
  const IntfPtr<IKjywrInfo> company = CurrentCompany();
  if (!company) return;
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  command->SetSQL(QStringLiteral("UPDATE NSRJCXXZB SET ZZRDJXH = '', ZZRDZDAH = '', SBZT = 0, RZZT = 0 "
                                 "WHERE KJYWRID = %1")
                      .arg(company->GetKJYWRID()));
  if (!command->Execute()) throw std::runtime_error(command->GetLastError().toStdString());
  GetUIService()->ShowInfo(QStringLiteral("由于国地税机构的合并，【人员信息采集】中已报送过的员工需要重新报送，请尽快"
                                          "进行报送以免影响相关业务办理。"),
                           QString());
  StoreUserSetting(QStringLiteral("IsShowCXBS"), QStringLiteral("1"));
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  store->Reset();
  QString text;
  store->Reload(text, nullptr);
}

}  // namespace

// The token enciphered in memory with the file cipher under the host's file
// key, as the file cipher would have written it, then base64; empty when it
// cannot be. No copy of the token reaches the disk.
QString EncodeToken(const QString& token) {
  if (token.isEmpty()) return {};
  QByteArray bytes = token.toUtf8();
  TDes(GlobalVars()->GetFileCryptKey()).CryptBytes(bytes, false);
  return Base64EncodeStr(bytes);
}

void Tfrm_KelHomePage::RunStartupDuties() {
  SignalEvent(kRunEvent);
  RunDuty("Tfrm_KelHomePage.AskDepartmentNumber", AskDepartmentNumber);
  RunDuty("Tfrm_KelHomePage.ShowSBFNotice", ShowSBFNotice);
  RunDuty("Tfrm_KelHomePage.WritePID", WritePID);
  RunDuty("Tfrm_KelHomePage.CheckForcedVerification", CheckForcedVerification);
  RunDuty("Tfrm_KelHomePage.RefreshRYXX", RefreshRYXX);
}

void Tfrm_KelHomePage::HandOffToken() {
  const IntfPtr<IPlatformManager> platform = PlatformManager();
  if (platform->GetStartParam(QStringLiteral("funcId")) != QLatin1String("22")) return;
  RunDuty("Tfrm_KelHomePage.HandOffToken", [] {
    const QString file = QDir(GetSubAppInfo()->GetWorkPath())
                             .filePath(QStringLiteral("TOKEN_%1.ini").arg(QDate::currentDate().toString(u"yyyyMMdd")));
    const IntfPtr<ICAManager> certificates = GlobalVars()->GetCAManager();
    QString message;
    const QString value =
        certificates->Verify(nullptr, message) ? EncodeToken(certificates->GetSessionToken()) : QString();
    WriteOwnerOnlyIniValue(file, QStringLiteral("TOKEN"), QStringLiteral("VALUE"), value);
  });
  SignalEvent(kTokenEvent);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20) UIApplication().ProcessMessages();
  // The host ends the client in its own time: it unloads the libraries,
  // closes the database and exits with the code.
  UIApplication().Terminate(kTokenExitCode);
}
