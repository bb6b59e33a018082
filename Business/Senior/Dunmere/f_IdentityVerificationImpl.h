#pragma once

// The identity manager service: verifies the person at the keyboard with the
// tax authority by login account or QR code, keeps the verified person and
// the companies that person may act for, and reads the QR-code login switch.
// Registered under its interface's GUID.

#include "f_IdentityVerificationIntf.h"

class TIdentityManager final : public TInterfaced<TBusinessObject, IIdentityManager> {
  BREVIK_PUBLISHED(TIdentityManager, TBusinessObject)

 public:
  TIdentityManager();

  IntfPtr<IErrorInfo> GetLastError() override { return FErrorInfo; }
  bool GetIdentified() override { return FIdentified; }
  int32_t GetIdenState() override { return FIdenState; }
  QString GetZRRDAH() override;
  IntfPtr<IStringList> GetAuthCompanies() override;
  IntfPtr<IIdentityParam> NewStaticIdentity() override;
  IntfPtr<IIdentityParam> NewRCodeParam() override;
  int32_t StaticIdentify(IIdentityParam* params, IProgressView* progress) override;
  int32_t CompanyAuthVerify(IKjywrInfo* company) override;
  bool AcquireQRCode(IntfPtr<IIdentityParam>& params, IProgressView* progress) override;
  int32_t QueryQRCode(IIdentityParam* params, IProgressView* progress) override;
  uint8_t GetLoginState() override;
  uint8_t GetNetIdentityFlag() override { return FNetIdentityFlag; }
  void SetNetIdentityFlag(uint8_t flag) override;
  QString GetXM() override { return FXM; }

  // What the processors read from an answer. TakePerson starts the person
  // afresh, with no authorised companies.
  void TakePerson(const QString& zrrdah, const QString& xm);
  void AddAuthCompany(const QString& djxh);
  void SetIdentified() { FIdentified = true; }
  void SetQRCode(const QString& wybs, const QByteArray& image);

 private:
  // The common path of the requests: the processor of the code posts them.
  int32_t DoBusiness(const QString& businessCode, IIdentityParam* params, IProgressView* progress);
  IntfPtr<INetCommunication> AcquireProcessor(const QString& businessCode);
  // Nobody is verified: a verification starts from here.
  void ForgetPerson();
  void DoInitLoginState();
  void AddMessage(const QString& text, const QString& logText);

  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<IStringList> FAuthCompanies;
  IntfPtr<INamedInterfaceList> FProcessors;
  bool FIdentified = false;
  int32_t FIdenState = -1;
  QString FZRRDAH;
  QString FXM;
  QString FQRCodeId;
  QByteArray FQRImage;
  uint8_t FLoginState = lsNotConfigured;
  uint8_t FNetIdentityFlag = nifNone;
  bool FLoginStateRead = false;
};
