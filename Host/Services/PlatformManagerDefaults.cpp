// The platform operations the host does not build. They answer what a
// platform without a portal, companies or report printing answers: nothing
// done, false, 0 or an empty text, out values left as they are; the fixed
// texts are the platform's own.

#include "PlatformManager.h"

// The pointer stays as the caller set it, so only a caller that starts from null can tell that
// nothing was given.
void TPlatformManager::Slot01Interface(IntfPtr<IInterface>&) {}

// The kind of platform the installation is set to, not a fixed answer.
bool TPlatformManager::IsTVR() { return GetPlatformType() == QLatin1String("TVR"); }

// Whole texts are compared, with regard to case: "TVR2" is not also "TVR", and under the default
// "M9" both tests are false.
bool TPlatformManager::IsTVR2() { return GetPlatformType() == QLatin1String("TVR2"); }

QString TPlatformManager::Slot09AgentCode() { return QString(); }

QString TPlatformManager::GetCurrentCompanyCode() { return QString(); }

QString TPlatformManager::GetStartParamText() { return QString(); }

// True although nothing is filled in: the address, action, port and time-out the caller passed
// stay in force.
bool TPlatformManager::GetHttpServerInfo(QString&, QString&, int32_t&, int32_t&, const QString&) { return true; }

bool TPlatformManager::Slot14Interface(IntfPtr<IInterface>&) { return false; }

void TPlatformManager::Slot15Interface(const QString&, IntfPtr<IInterface>&) {}

void TPlatformManager::Slot16Interface(IntfPtr<IInterface>&) {}

int32_t TPlatformManager::Slot17TwoTexts(const QString&, const QString&) { return 0; }

int32_t TPlatformManager::Slot18NumberAndTwoTexts(int32_t, const QString&, const QString&) { return 0; }

// Not tied to GetCryptType, which reads the current company's setting; this one stays empty
// whatever is set there.
QString TPlatformManager::GetCurrentCryptType() { return QString(); }

QString TPlatformManager::GetAppTitle() { return QStringLiteral("Yarrowin"); }

QString TPlatformManager::GetModulePath(const QString&) { return QString(); }

QString TPlatformManager::GetSubAppPath() { return QString(); }

// Kept as a text, since a number would lose the leading zero.
QString TPlatformManager::GetProductCode() { return QStringLiteral("03210100020000"); }

QString TPlatformManager::GetSubAppVersion() { return QString(); }

// Empty, unlike GetSubAppDBFile, which does name a file.
QString TPlatformManager::GetSysConfigFile() { return QString(); }

QString TPlatformManager::GetUserConfigFile() { return QString(); }

void TPlatformManager::Slot33TextOut(const QString&, QString&) {}

void TPlatformManager::Slot34ModuleCode(IInterface*) {}

// The plain text is not copied over: encoded keeps what the caller put in it.
void TPlatformManager::EncodePassword(const QString&, QString&) {}

bool TPlatformManager::NotifyLoginFailed(QString&) { return false; }

int32_t TPlatformManager::SwitchCompanyContext(const QString&) { return 0; }

void TPlatformManager::GetCompanyIDByCode(const QString&, QString&) {}

// True with nothing added, so a list passed in empty reads as a platform that has no companies,
// not as a failed query.
bool TPlatformManager::GetCompanyList(IStringList*) { return true; }

void TPlatformManager::SelectCompany(const QString&, int32_t) {}

void TPlatformManager::GetSubAppList(IStringList*) {}

bool TPlatformManager::ChangeCompanyCode(const QString&, const QString&, QString&) { return false; }

int32_t TPlatformManager::AddBsyUser(const QString&, const QString&, const QString&, const QString&, int32_t,
                                     const QString&, QString& userId, QString&) {
  // Unlike most out values here, the id is set, to the text "0"; params stays as it came.
  userId = QStringLiteral("0");
  return 0;
}

int32_t TPlatformManager::AddCompany(int32_t, const QString&, const QString&, const QString&, const QString&,
                                     QString& result, QString&) {
  // As in AddBsyUser, "0" goes out and 0 is returned, with no company stored.
  result = QStringLiteral("0");
  return 0;
}

int32_t TPlatformManager::DeleteCompany(const QString&, int32_t, QString&, const QString&) { return 0; }

void TPlatformManager::SetCompanyRegion(const QString&, const QString&, const QString&, QString&, int32_t) {}

int32_t TPlatformManager::Slot55Number() { return 0; }

int32_t TPlatformManager::Slot56Number() { return 0; }

void TPlatformManager::Slot57TwoArguments(const QString&, const QString&) {}

void TPlatformManager::Slot58ThreeArguments(const QString&, const QString&, const QString&) {}

// Answers -1 where the other number slots in these defaults answer 0, so it cannot be merged with
// them.
int32_t TPlatformManager::Slot59Number() { return -1; }

int32_t TPlatformManager::Slot60Number() { return 0; }

// True, like Slot74Flag, while Slot14Interface answers false: the flags have no common default.
bool TPlatformManager::Slot63Flag() { return true; }

void TPlatformManager::Slot64Notify() {}

void TPlatformManager::Slot65FiveArguments(const QString&, const QString&, const QString&, const QString&,
                                           const QString&) {}

void TPlatformManager::Slot66TextOut(const QString&, QString&) {}

int32_t TPlatformManager::Slot67Number() { return 0; }

void TPlatformManager::Slot68Notify() {}

void TPlatformManager::OnDialogShow() {}

void TPlatformManager::Slot70Notify() {}

bool TPlatformManager::Slot74Flag() { return true; }

int32_t TPlatformManager::Slot78Number() { return 0; }

int32_t TPlatformManager::Slot79Number() { return 0; }

void TPlatformManager::Slot80Notify() {}

int32_t TPlatformManager::Slot81Number() { return 0; }

void TPlatformManager::Slot82Notify() {}

// base64 is untouched, so the result must be tested before the text is used.
bool TPlatformManager::RSAStringEncrypt(const QString&, QString&) { return false; }
