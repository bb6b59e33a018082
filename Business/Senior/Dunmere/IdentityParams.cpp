// The parameters of a verification and the checks made before they are sent.

#include "IdentityParams.h"

#include "GbkText.h"

namespace {

constexpr int kMaxAccountBytes = 60;
constexpr int kMaxPasswordBytes = 15;

}  // namespace

int32_t TIdentityParamBase::Verify(QString& message) {
  message.clear();
  return 0;
}

int32_t TStaticIdentity::Verify(QString& message) {
  message.clear();
  if (GetAccount().isEmpty())
    message = QStringLiteral("请输入登录账号。");
  else if (GetPassword().isEmpty())
    message = QStringLiteral("请输入密码。");
  else if (GbkBytes(GetAccount()).size() > kMaxAccountBytes)
    message = QStringLiteral("登录账号过长。");
  else if (GbkBytes(GetPassword()).size() > kMaxPasswordBytes)
    message = QStringLiteral("密码过长。");
  return message.isEmpty() ? 0 : -1;
}
