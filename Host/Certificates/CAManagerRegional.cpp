// The regional certificate check of the certificate manager: the inserted
// certificate opened through the certificate store, the remembered password,
// and the certificate code recorded for each company in SHCAXXB.

#include "CAManager.h"
#include "CertificateStore.h"
#include "RememberedPasswords.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Host/Services/GlobalVars.h"
#include "Host/Services/HostSingleton.h"
#include "Host/Services/SysConfig.h"
#include "Platform/Exceptions.h"

#include <QFile>

namespace {

// Opens the inserted certificate with a password, keeps its code and subject serial in the
// manager, and ties it to a company by comparing that serial with the company's code.
// CheckPassword must succeed before VerifyIdentity can; VerifyCompanyCA runs the two in order, and
// RegisterCompany first asks the key input view for the password. These checks share one error
// list and last error code, which StartCheck empties at the beginning of each. SignFile stands
// apart: it opens the store itself and reports only through its message.
const QString kSysConfig = QStringLiteral("SysConfig");
// Used when the configuration sets no limit of its own.
constexpr int32_t kDefaultMaxTries = 6;

IntfPtr<TGlobalVars> Globals() { return THostSingleton<TGlobalVars>::Instance(); }

// Gives -1 when no company is current or its code is empty. Callers must test for >= 0, not for
// non-zero: number 0 with a code is a valid company.
int32_t CurrentAgentId() {
  const IntfPtr<IKjywrInfo> agent = Globals()->GetCurrentKjywr();
  // The first company registered has the number 0: a company is known by its code.
  return agent && !agent->GetKJYWRBM().isEmpty() ? agent->GetKJYWRID() : -1;
}

// Company 0 gives "SHCARember0". The spelling is part of the stored key, so changing it would lose
// the flags already saved.
QString RememberKey(int32_t kjywrId) { return QStringLiteral("SHCARember") + QString::number(kjywrId); }

// The flag is kept per company in the user's configuration. Only "1" counts as set; a missing
// value reads as not set.
bool RememberFlag(int32_t kjywrId) {
  return Globals()->GetUserConfig()->ReadValue(kSysConfig, RememberKey(kjywrId), QString()).trimmed() ==
         QLatin1String("1");
}

// Builds a new store for each use and reads the limit of tries again each time.
TCertificateStore Store() {
  return TCertificateStore(
      TSysConfig().ReadInteger(QStringLiteral("SHCA"), QStringLiteral("MaxPasswordTries"), kDefaultMaxTries));
}

// The certificate code recorded for a company; empty when none.
QString RecordedCertCode(int32_t kjywrId) {
  const IntfPtr<IDBQuery> query = Globals()->GetDBMechanism()->NewQuery();
  query->SetSQL(QStringLiteral("SELECT ZSBM FROM SHCAXXB WHERE KJYWRID = :KJYWRID"));
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), kjywrId);
  // Thrown rather than returned as empty text, which would mean that the company has no code
  // recorded.
  if (!query->Open()) throw Exception(query->GetLastError());
  return query->Eof() ? QString() : query->Fields(0)->AsString().trimmed();
}

void RecordCertCode(int32_t kjywrId, const QString& code) {
  const IntfPtr<IDBCommand> command = Globals()->GetDBMechanism()->NewCommand();
  // REPLACE acts only on a clash with a unique key, so keeping one row per company depends on
  // KJYWRID being unique in the table.
  command->SetSQL(QStringLiteral("INSERT OR REPLACE INTO SHCAXXB (KJYWRID, ZSBM) VALUES (:KJYWRID, :ZSBM)"));
  command->GetParams()->SetParam(QStringLiteral("KJYWRID"), kjywrId);
  command->GetParams()->SetTextParam(QStringLiteral("ZSBM"), code);
  if (!command->Execute()) throw Exception(command->GetLastError());
}

}  // namespace

// The list is created once and then reused, so a pointer handed out by GetLastError shows the
// entries of later checks too. Callers run this before they pass FErrorInfo to Guarded, which
// ensures that the list exists.
IErrorInfo& TCAManager::StartCheck() {
  if (!FErrorInfo) CreateErrorInfo(FErrorInfo);
  FErrorInfo->Clear();
  FLastErrorCode = 0;
  return *FErrorInfo;
}

// The specific code is available only from GetLastErrorCode; the list entry carries the general
// message code whatever the failure. The fixed result of -1 lets callers return this call
// directly.
int32_t TCAManager::Fail(int32_t code, const QString& text) {
  FLastErrorCode = code;
  if (!FErrorInfo) CreateErrorInfo(FErrorInfo);
  FErrorInfo->Add(kMessageErrorCode, text);
  return -1;
}

int32_t TCAManager::CheckPassword(const QString& password) {
  const TLogScope scope(QStringLiteral("TCAManager.CheckPassword"));
  StartCheck();
  // Cleared before the attempt, so that after a failure VerifyIdentity cannot work with the
  // certificate opened earlier.
  FCertCode.clear();
  FSubjectSerial.clear();
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    const TOpenedCertificate opened = Store().Open(password);
    const int32_t agentId = CurrentAgentId();
    // Only the three password and key failures may drop the remembered password, and only if it is
    // the one just tried. A mistyped password therefore leaves a different remembered one in
    // place.
    if (opened.Code != kCertOk) {
      // A remembered password that no longer opens the certificate is dropped.
      if (opened.Code == kCertWrongPassword || opened.Code == kCertLocked || opened.Code == kCertKeyUnreadable)
        if (agentId >= 0 && RememberedPassword(agentId) == password) ForgetPassword(agentId);
      return Fail(opened.Code, opened.Message);
    }
    FCertCode = opened.CertCode;
    FSubjectSerial = opened.SubjectSerial;
    // A successful check also brings the stored password into line with the flag: saved when set,
    // deleted when not. With no current company nothing is stored.
    if (agentId >= 0) {
      if (RememberFlag(agentId))
        RememberPassword(agentId, password);
      else
        ForgetPassword(agentId);
    }
    return int32_t{0};
  });
}

// Empty until CheckPassword has succeeded, and again after a failed check or ResetCA.
void TCAManager::GetCertCode(QString& code) { code = FCertCode; }

// The output is always assigned; without a company or with the flag off it becomes empty, even if
// a password is still stored.
void TCAManager::GetStoredPassword(QString& password) {
  const int32_t agentId = CurrentAgentId();
  password = agentId >= 0 && RememberFlag(agentId) ? RememberedPassword(agentId) : QString();
}

// Creates an empty list if no check has run yet, so the caller need not expect null.
IntfPtr<IErrorInfo> TCAManager::GetLastError() {
  if (!FErrorInfo) CreateErrorInfo(FErrorInfo);
  return FErrorInfo;
}

// Queries the database on each call; the answer is not cached.
bool TCAManager::HasCompanyCertCode() {
  QString code;
  GetCompanyCertCode(code);
  return !code.isEmpty();
}

bool TCAManager::GetRemember() {
  const int32_t agentId = CurrentAgentId();
  return agentId >= 0 && RememberFlag(agentId);
}

void TCAManager::GetCompanyCertCode(QString& code) {
  const TLogScope scope(QStringLiteral("TCAManager.GetCompanyCertCode"));
  code.clear();
  const int32_t agentId = CurrentAgentId();
  if (agentId < 0) return;
  // No error list is passed, so a failure here does not mix with the entries of the last
  // certificate check.
  code = Guarded(scope, nullptr, QString(), [&] { return RecordedCertCode(agentId); });
}

// Relies on the code and serial left by CheckPassword, which StartCheck does not touch. The second
// parameter is ignored.
bool TCAManager::VerifyIdentity(IKjywrInfo* company, int32_t) {
  const TLogScope scope(QStringLiteral("TCAManager.VerifyIdentity"));
  StartCheck();
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    QString refusal;
    // The order matters: the last test dereferences the company. An empty serial is refused on its
    // own, as it would otherwise match a company whose code is empty.
    if (!company)
      refusal = QStringLiteral("没有要验证的扣缴义务人。");
    else if (FCertCode.isEmpty())
      refusal = TCertificateStore::MessageOf(kCertNone);
    else if (FSubjectSerial.isEmpty() || FSubjectSerial != company->GetKJYWRBM().trimmed())
      refusal = QStringLiteral("当前CA证书不属于扣缴义务人[%1]。").arg(company->GetNSRMC());
    if (!refusal.isEmpty()) {
      // The code depends on the certificate, not on the text: a null company gives kCertNone with
      // no certificate open and kMessageErrorCode with one.
      Fail(FCertCode.isEmpty() ? kCertNone : kMessageErrorCode, refusal);
      return false;
    }
    // Reached only after the serial matched. A failed write throws, so true is not returned
    // without a record.
    RecordCertCode(company->GetKJYWRID(), FCertCode);
    return true;
  });
}

int32_t TCAManager::VerifyCompanyCA(IKjywrInfo* company, const QString& password, IProgressView*) {
  // Returning here keeps the error of the password check; VerifyIdentity would begin by clearing
  // it.
  if (CheckPassword(password) != 0) return -1;
  return VerifyIdentity(company, 0) ? 0 : -1;
}

int32_t TCAManager::RegisterCompany(IKjywrInfo* company, IProgressView* progress) {
  StartCheck();
  // Checked before the view is shown, so the user is not asked for a password in vain.
  if (!company) return Fail(kCertNone, QStringLiteral("没有要验证的扣缴义务人。"));
  QString password;
  // A missing view is treated like a cancelled entry; only 0 from ShowViewer goes on.
  if (!FKeyInputView || FKeyInputView->ShowViewer(company, password) != 0)
    return Fail(kMessageErrorCode, QStringLiteral("因取消输入密码，CA校验失败。"));
  return VerifyCompanyCA(company, password, progress);
}

// Forgets the opened certificate and the errors only. The remembered password, the recorded code
// and the key input view stay.
void TCAManager::ResetCA() {
  FCertCode.clear();
  FSubjectSerial.clear();
  FLastErrorCode = 0;
  if (FErrorInfo) FErrorInfo->Clear();
}

bool TCAManager::SignFile(const QString& source, const QString& target, QString& message) {
  const TLogScope scope(QStringLiteral("TCAManager.SignFile"));
  message.clear();
  return Guarded(scope, nullptr, false, [&] {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
      message = QStringLiteral("待签名文件%1无法读取。").arg(source);
      return false;
    }
    const QByteArray content = input.readAll();
    const IntfPtr<IKjywrInfo> agent = Globals()->GetCurrentKjywr();
    QString password;
    GetStoredPassword(password);
    // The view is asked only when no password is remembered and both a company and a view exist;
    // lacking either, the store is called with the empty password.
    if (password.isEmpty() && agent && FKeyInputView && FKeyInputView->ShowViewer(agent.get(), password) != 0) {
      message = QStringLiteral("因取消输入密码，CA签名失败。");
      return false;
    }
    QByteArray signature;
    const TOpenedCertificate opened = Store().Sign(password, content, signature);
    if (opened.Code != kCertOk) {
      message = opened.Message;
      return false;
    }
    // Opened only after signing succeeded, so a refused password or missing certificate leaves an
    // existing target file as it was.
    QFile output(target);
    // A partial write counts as a failure too, not only a file that cannot be opened.
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(signature) != signature.size()) {
      message = QStringLiteral("签名文件%1无法写入。").arg(target);
      return false;
    }
    return true;
  });
}
