// The login's certificate check before a declaration action: the type in
// force, the declaration password checked by the tax office (which answers
// the session token) and the regional certificate's check.
//
// The declaration password is held by the login session as its MD5 text
// only, enciphered in memory (Host/Services/DeclarePasswordForm.h), until
// another company is logged in; it never reaches a log.

#include "CAManager.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/NetManagerIntf.h"
#include "Common/Framework/ProgressView.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Host/Services/DeclarePasswordForm.h"
#include "Host/Services/GlobalVars.h"
#include "Host/Services/HostSingleton.h"
#include "Host/Services/SubAppInfo.h"
#include "Host/Services/SysConfig.h"
#include "Platform/Json.h"

namespace {

const QString kNoAgentMessage = QStringLiteral("没有当前扣缴义务人，请先选择扣缴单位。");
const QString kPasswordCode = QStringLiteral("J117");

// The types the host's certificate layer takes: the declaration password, the
// regional certificate, the payment proofs and the dynamic password.
const char* const kTakenTypes[] = {"0006", "0013", "0016", "0017", "0019", "0020", "0021"};

bool IsTakenType(const QString& type) {
  for (const char* taken : kTakenTypes)
    if (type == QLatin1String(taken)) return true;
  return false;
}

// The current withholding agent, or none when it has no taxpayer number.
IntfPtr<IKjywrInfo> CurrentAgent() {
  IntfPtr<IKjywrInfo> agent = THostSingleton<TGlobalVars>::Instance()->GetCurrentKjywr();
  if (!agent || agent->GetNSRSBH().trimmed().isEmpty()) return nullptr;
  return agent;
}

}  // namespace

QString TCAManager::GetCAType() {
  // The type the shell keeps for the company (section: its taxpayer number),
  // else the installation's; empty when the certificate layer does not take it.
  QString type;
  if (const IntfPtr<IKjywrInfo> agent = CurrentAgent())
    type = TSubAppInfo().ReadUserConfigText(agent->GetNSRSBH(), QStringLiteral("cryptType"), QString()).trimmed();
  if (type.isEmpty())
    type = TSysConfig().ReadString(QStringLiteral("CA"), QStringLiteral("CAType"), QStringLiteral("0006")).trimmed();
  return IsTakenType(type) ? type : QString();
}

bool TCAManager::CheckDeclarePasswordDigest(IKjywrInfo& agent, const QString& digest, QString& message) {
  const IntfPtr<INetManager> net = GetJsonNetManager();
  const IntfPtr<INetRequest> request = net->NewRequest(kPasswordCode);
  request->GetHead()->SetValue(QStringLiteral("mm"), digest);
  TJsonValue text = TJsonValue::Object();
  text.Set(QStringLiteral("djxh"), agent.GetDJXH());
  request->SetRequestText(text.ToJson());
  FSessionToken.clear();
  FVerifiedDjxh.clear();
  if (net->Send(request.get()) != nrSuccess) {
    message = net->GetLastError();
    if (message.isEmpty()) message = QStringLiteral("申报密码校验失败。");
    return false;
  }
  TJsonValue answer;
  QString error;
  const QString token = TJsonValue::TryParse(request->GetResponseText(), answer, error)
                            ? answer.TextAt(QStringLiteral("data.token"))
                            : QString();
  if (token.isEmpty()) {
    message = QStringLiteral("申报密码校验失败：税务机关的反馈无法识别。");
    return false;
  }
  FSessionToken = token;
  FVerifiedDjxh = agent.GetDJXH();
  return true;
}

int32_t TCAManager::CheckDeclarePassword(const QString& password, QString& message) {
  const TLogScope scope(QStringLiteral("TCAManager.CheckDeclarePassword"));
  message.clear();
  return Guarded(scope, nullptr, -1, [&] {
    const IntfPtr<IKjywrInfo> agent = CurrentAgent();
    if (!agent) {
      message = kNoAgentMessage;
      return -1;
    }
    if (password.isEmpty()) {
      message = QStringLiteral("请输入申报密码。");
      return -1;
    }
    const QString digest = DeclarePasswordDigest(password);
    if (!CheckDeclarePasswordDigest(*agent, digest, message)) return -1;
    GetSessionInfo()->SetDeclarePassword(EncodeDeclarePasswordDigest(digest));
    return 0;
  });
}

void TCAManager::TaxNsrLoaded() {
  // A company was logged in: what was checked for another one no longer holds.
  const IntfPtr<IKjywrInfo> agent = CurrentAgent();
  if (agent && agent->GetDJXH() == FVerifiedDjxh) return;
  FSessionToken.clear();
  FVerifiedDjxh.clear();
  FDeclarePasswordPassed = false;
  GetSessionInfo()->SetDeclarePassword(QString());
}

bool TCAManager::Verify(IInterface* ownerOrProgress, QString& message) {
  const TLogScope scope(QStringLiteral("TCAManager.Verify"));
  message.clear();
  return Guarded(scope, nullptr, false, [&] {
    const IntfPtr<IKjywrInfo> agent = CurrentAgent();
    if (!agent) {
      message = kNoAgentMessage;
      return false;
    }
    const IntfPtr<IProgressView> progress = Supports<IProgressView>(ownerOrProgress);
    const QString type = GetCAType();
    if (type == QLatin1String("0013")) {
      if (RegisterCompany(agent.get(), progress.get()) == 0) return true;
      message = FErrorInfo ? FErrorInfo->GetText() : QString();
      return false;
    }
    if (type != QLatin1String("0006")) {
      message = type.isEmpty() ? QStringLiteral("未设置申报安全类型，请先选择申报认证方式。")
                               : QStringLiteral("申报安全类型【%1】不支持校验。").arg(type);
      return false;
    }
    const IntfPtr<ISessionInfo> session = GetSessionInfo();
    QString digest = DecodeDeclarePasswordDigest(session->GetDeclarePassword());
    if (digest.isEmpty()) {
      QString password;
      if (!GetUIService()->InputPassword(QStringLiteral("请输入申报密码："), password) || password.isEmpty()) {
        message = QStringLiteral("请输入申报密码。");
        return false;
      }
      digest = DeclarePasswordDigest(password);
    }
    if (progress) progress->SetHint(QStringLiteral("正在进行申报密码校验，请稍候..."));
    if (!CheckDeclarePasswordDigest(*agent, digest, message)) {
      session->SetDeclarePassword(QString());
      return false;
    }
    session->SetDeclarePassword(EncodeDeclarePasswordDigest(digest));
    return true;
  });
}
