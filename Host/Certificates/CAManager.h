#pragma once

// The host's certificate manager: one object answers both the login's
// certificate interface and the regional certificate interface, so that the
// certificate type, the session and the opened certificate are kept once.
// CAManager.cpp holds the login's side, CAManagerRegional.cpp the regional
// certificate check, CAManagerDynamicPassword.cpp the dynamic-password
// type's encryption through the Vessick plug-in.

#include "Common/Framework/HostServiceIntfs.h"
#include "Platform/InterfacedObject.h"

class TCAManager final : public TInterfaced<TInterfacedObject, ICAManager, ISHCAManager> {
 public:
  TCAManager();
  ~TCAManager() override;

  // --- the login's certificates (ICAManager)
  QString GetCAType() override;
  void SetDeclarePasswordPassed(bool passed) override { FDeclarePasswordPassed = passed; }
  int32_t CheckDeclarePassword(const QString& password, QString& message) override;
  void TaxNsrLoaded() override;
  void SetSessionState(int32_t state) override { FSessionState = state; }
  void SetSessionToken(const QString& token) override { FSessionToken = token; }
  QString GetSessionToken() override { return FSessionToken; }
  bool Verify(IInterface* ownerOrProgress, QString& message) override;
  int32_t CheckPasswordRule(const QString& password, QString& message) override;
  bool PickMediaFile(QString& path, QString& displayName, QString& message) override;
  bool EncryptFile(const QString& source, const QString& target, QString& message) override;
  int32_t IsReady() override;
  void SetWorkFlag(int32_t flag) override { FWorkFlag = flag; }
  int32_t GetEncryptMode() override;
  void SetWorkMode(int32_t mode) override { FWorkMode = mode; }
  TCANotice GetAfterEncryptNotice() override;
  TCANotice GetBeforeEncryptNotice() override;
  QString GetAccessToken() override;
  bool UsesAccessToken() override;
  void SetAccessToken(const QString& token) override;
  void SetDynamicPassword(const QString& password) override;

  // --- the regional certificate (ISHCAManager)
  int32_t CheckPassword(const QString& password) override;
  void AfterPasswordCheck() override {}
  void GetCertCode(QString& code) override;
  void GetStoredPassword(QString& password) override;
  int32_t GetLastErrorCode() override { return FLastErrorCode; }
  IntfPtr<IErrorInfo> GetLastError() override;
  bool HasCompanyCertCode() override;
  bool GetRemember() override;
  void GetCompanyCertCode(QString& code) override;
  int32_t RegisterCompany(IKjywrInfo* company, IProgressView* progress) override;
  void SetKeyInputView(ISHCAKeyInputView* view) override { FKeyInputView = IntfPtr<ISHCAKeyInputView>(view); }
  bool VerifyIdentity(IKjywrInfo* company, int32_t flag) override;
  int32_t VerifyCompanyCA(IKjywrInfo* company, const QString& password, IProgressView* progress) override;
  void ResetCA() override;

 private:
  // The error list, emptied, with the code of the failure to come.
  IErrorInfo& StartCheck();
  int32_t Fail(int32_t code, const QString& text);
  // --- the dynamic-password type (CAManagerDynamicPassword.cpp)
  bool IsDynamicPasswordType();
  bool DynamicPasswordEncryptFile(const QString& source, const QString& target, QString& message);
  // The file signed by the inserted certificate (a CMS structure holding it)
  // into target; its password the remembered one, else the key input view's.
  bool SignFile(const QString& source, const QString& target, QString& message);
  // The declaration password's check at the tax office; the token it answers becomes the session's.
  bool CheckDeclarePasswordDigest(IKjywrInfo& agent, const QString& digest, QString& message);

  // --- the login's state
  QString FSessionToken;
  // The company the session token and the session's declaration password were checked for.
  QString FVerifiedDjxh;
  bool FDeclarePasswordPassed = false;
  int32_t FSessionState = 0;
  int32_t FWorkFlag = 0;
  int32_t FWorkMode = 0;

  // --- the regional certificate's state
  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<ISHCAKeyInputView> FKeyInputView;
  int32_t FLastErrorCode = 0;
  // The opened certificate: its code and its subject's serial number.
  QString FCertCode;
  QString FSubjectSerial;
};

// Enters the certificate manager into the host class table under both of
// its interfaces; the global-access service hands out the same object.
void RegisterCAManagerClasses();
IntfPtr<ICAManager> HostCAManager();
// The handlers the manager hands out around an encryption; the host sets
// none, tests set recorders.
void SetEncryptNotices(TCANotice before, TCANotice after);
