/*
 * Resets the registration information to a registration by code in network mode, and checks that
 * the texts needed by its kind are filled. The check looks only for empty texts and reports the
 * first one missing.
 */
#include "f_DKDJCompanyMgrIntf.h"

#include "Common/Framework/TraceHelpers.h"

void TDKDJRegisteInfo::Clear() {
  FKJYWRBM.clear();
  FKJYWRMC.clear();
  FPassword.clear();
  FAccount.clear();
  FSBMS = 1;
  FRegisteType = rtByCode;
}

bool TDKDJRegisteInfo::Verify(QString& message) {
  message.clear();
  return Guarded(QStringLiteral("TDKDJRegisteInfo.Verify"), nullptr, false, [&] {
    switch (FRegisteType) {
      case rtByCode:
        if (FKJYWRBM.isEmpty()) message = QStringLiteral("扣缴义务人编码不能为空。");
        break;
      case rtByStartParam:
        if (FAccount.isEmpty()) message = QStringLiteral("启动参数不能为空。");
        break;
      case rtByNetAccount:
        if (FAccount.isEmpty())
          message = QStringLiteral("网税系统用户名不能为空。");
        else if (FPassword.isEmpty())
          message = QStringLiteral("网税系统用户密码不能为空。");
        break;
      case rtByPassword:
        if (FKJYWRBM.isEmpty())
          message = QStringLiteral("扣缴义务人编码不能为空。");
        else if (FPassword.isEmpty())
          message = QStringLiteral("申报密码不能为空。");
        break;
      // The setter takes any byte, so a kind outside the enum can arrive here; it leaves the
      // message empty and passes.
      default:
        break;
    }
    return message.isEmpty();
  });
}
