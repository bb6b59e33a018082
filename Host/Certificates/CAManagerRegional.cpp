// The regional certificate check of the certificate manager.

#include "CAManager.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/HostObjects.h"

namespace {

// No certificate is inserted.
constexpr int32_t kNoCertificate = static_cast<int32_t>(0x82040053u);

}  // namespace

IErrorInfo& TCAManager::StartCheck() {
  if (!FErrorInfo) CreateErrorInfo(FErrorInfo);
  FErrorInfo->Clear();
  FLastErrorCode = 0;
  return *FErrorInfo;
}

int32_t TCAManager::Fail(int32_t code, const QString& text) {
  FLastErrorCode = code;
  if (!FErrorInfo) CreateErrorInfo(FErrorInfo);
  FErrorInfo->Add(kMessageErrorCode, text);
  return -1;
}

int32_t TCAManager::CheckPassword(const QString&) {
  StartCheck();
  FCertCode.clear();
  return Fail(kNoCertificate, QStringLiteral("未检测到CA证书。"));
}

void TCAManager::GetCertCode(QString& code) { code = FCertCode; }

void TCAManager::GetStoredPassword(QString& password) { password.clear(); }

IntfPtr<IErrorInfo> TCAManager::GetLastError() {
  if (!FErrorInfo) CreateErrorInfo(FErrorInfo);
  return FErrorInfo;
}

bool TCAManager::HasCompanyCertCode() { return false; }

bool TCAManager::GetRemember() { return false; }

void TCAManager::GetCompanyCertCode(QString& code) { code.clear(); }

int32_t TCAManager::RegisterCompany(IKjywrInfo*, IProgressView*) {
  StartCheck();
  return Fail(kNoCertificate, QStringLiteral("未检测到CA证书。"));
}

bool TCAManager::VerifyIdentity(IKjywrInfo*, int32_t) {
  StartCheck();
  Fail(kNoCertificate, QStringLiteral("未检测到CA证书。"));
  return false;
}

int32_t TCAManager::VerifyCompanyCA(IKjywrInfo*, const QString&, IProgressView*) {
  StartCheck();
  return Fail(kNoCertificate, QStringLiteral("未检测到CA证书。"));
}

void TCAManager::ResetCA() {
  FCertCode.clear();
  FLastErrorCode = 0;
  if (FErrorInfo) FErrorInfo->Clear();
}
