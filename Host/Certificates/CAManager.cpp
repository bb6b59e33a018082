// The login's side of the certificate manager: the certificate type in
// force, the session and the declaration-password road. What no login road
// sets up yet answers as a manager without a session would.

#include "CAManager.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/PasswordRule.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Host/Services/GlobalVars.h"
#include "Host/Services/HostClasses.h"
#include "Host/Services/HostSingleton.h"
#include "Host/Services/SubAppInfo.h"
#include "Host/Services/SysConfig.h"

#include <QFileInfo>

namespace {

using TCAManagerClass = THostSingleton<TCAManager>;

}  // namespace

namespace {

// The encryption notices of every certificate manager of the library.
TCANotice gBeforeEncryptNotice;
TCANotice gAfterEncryptNotice;

}  // namespace

TCAManager::TCAManager() = default;

TCAManager::~TCAManager() { TCAManagerClass::Detach(this); }

int32_t TCAManager::CheckPasswordRule(const QString& password, QString& message) {
  message.clear();
  if (FollowsPasswordRule(password)) return 0;
  message = PasswordRuleMessage();
  return -1;
}

bool TCAManager::PickMediaFile(QString& path, QString& displayName, QString& message) {
  path.clear();
  displayName.clear();
  message.clear();
  // The host's file dialog for the tax office's media packages; a cancel is no message.
  QString fileName;
  if (!GetUIService()->OpenFileDialog(fileName, QStringLiteral("选择介质文件"),
                                      QStringLiteral("介质文件（*.zip）|*.zip")))
    return false;
  path = QFileInfo(fileName).absoluteFilePath();
  displayName = QFileInfo(fileName).fileName();
  return true;
}

bool TCAManager::EncryptFile(const QString& source, const QString& target, QString& message) {
  if (IsDynamicPasswordType()) return DynamicPasswordEncryptFile(source, target, message);
  // Payments (work mode 1) have their proof signed by the inserted certificate.
  if (FWorkMode == 1) return SignFile(source, target, message);
  message = QStringLiteral("文件加密服务不可用。");
  return false;
}

TCANotice TCAManager::GetAfterEncryptNotice() { return gAfterEncryptNotice; }
TCANotice TCAManager::GetBeforeEncryptNotice() { return gBeforeEncryptNotice; }

void SetEncryptNotices(TCANotice before, TCANotice after) {
  gBeforeEncryptNotice = std::move(before);
  gAfterEncryptNotice = std::move(after);
}

IntfPtr<ICAManager> HostCAManager() { return TCAManagerClass::Instance(); }

void RegisterCAManagerClasses() {
  static const TCAManagerClass caManager("TCAManager");
  RegisterHostClass(ICAManager::IID, &caManager);
  RegisterHostClass(ISHCAManager::IID, &caManager);
}
