// The login's side of the certificate manager: the certificate type in
// force, the session and the declaration-password road. What no login road
// sets up yet answers as a manager without a session would.

#include "CAManager.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Host/Services/GlobalVars.h"
#include "Host/Services/HostClasses.h"
#include "Host/Services/HostSingleton.h"
#include "Host/Services/SubAppInfo.h"
#include "Host/Services/SysConfig.h"

namespace {

using TCAManagerClass = THostSingleton<TCAManager>;

const QString kNoAgentMessage = QStringLiteral("没有当前扣缴义务人，请先选择扣缴单位。");

// The current withholding agent, or none when it has no taxpayer number.
IntfPtr<IKjywrInfo> CurrentAgent() {
  IntfPtr<IKjywrInfo> agent = THostSingleton<TGlobalVars>::Instance()->GetCurrentKjywr();
  if (!agent || agent->GetNSRSBH().trimmed().isEmpty()) return nullptr;
  return agent;
}

}  // namespace

TCAManager::TCAManager() = default;

TCAManager::~TCAManager() { TCAManagerClass::Detach(this); }

QString TCAManager::GetCAType() {
  // The type the shell keeps for the company (section: its taxpayer number),
  // else the installation's.
  if (const IntfPtr<IKjywrInfo> agent = CurrentAgent()) {
    const QString own = TSubAppInfo().ReadUserConfigText(agent->GetNSRSBH(), QStringLiteral("cryptType"), QString());
    if (!own.trimmed().isEmpty()) return own.trimmed();
  }
  return TSysConfig().ReadString(QStringLiteral("CA"), QStringLiteral("CAType"), QStringLiteral("0006")).trimmed();
}

int32_t TCAManager::CheckDeclarePassword(const QString&, QString& message) {
  message = QStringLiteral("申报密码校验服务不可用。");
  return -1;
}

bool TCAManager::Verify(IInterface*, QString& message) {
  message.clear();
  if (!CurrentAgent()) {
    message = kNoAgentMessage;
    return false;
  }
  return true;
}

int32_t TCAManager::CheckPasswordRule(const QString&, QString& message) {
  message.clear();
  return 0;
}

bool TCAManager::PickMediaFile(QString& path, QString& displayName, QString& message) {
  path.clear();
  displayName.clear();
  message.clear();
  return false;
}

bool TCAManager::EncryptFile(const QString& source, const QString& target, QString& message) {
  if (IsDynamicPasswordType()) return DynamicPasswordEncryptFile(source, target, message);
  message = QStringLiteral("文件加密服务不可用。");
  return false;
}

IntfPtr<ICAManager> HostCAManager() { return TCAManagerClass::Instance(); }

void RegisterCAManagerClasses() {
  static const TCAManagerClass caManager("TCAManager");
  RegisterHostClass(ICAManager::IID, &caManager);
  RegisterHostClass(ISHCAManager::IID, &caManager);
}
