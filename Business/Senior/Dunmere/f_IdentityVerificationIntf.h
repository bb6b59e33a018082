#pragma once

// Identity verification with the tax authority: the parameters of one
// verification (a login account and password, or a QR code), the request
// processors that carry one business code each, and the identity manager
// service that the login dialog and its QR-code poll thread drive.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ProgressView.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/IntfPtr.h"

// The kind of a verification's parameters.
enum TIdenType : uint8_t { itStatic = 0, itRCode = 1 };

// The net identity flag: how the person at the keyboard was verified.
enum TNetIdentityFlag : uint8_t { nifNone = 0, nifStaticCode = 1, nifQRCode = 2 };

// The QR-code login switch of the tax authority's rule set "xtcsGz".
enum TLoginState : uint8_t { lsNotConfigured = 0, lsQRCodeOn = 1, lsQRCodeOff = 2 };

// The parameters of one verification. Static code: the login account and
// its password, whose lengths count the bytes of their GBK form. QR code: the code's identifier as the account, and the
// code's picture (PNG bytes) once fetched.
class IIdentityParam : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{6F0C2B1A-8D43-4E57-9A61-2C7B5E9D3F08}")
  virtual QString GetAccount() = 0;
  virtual QString GetPassword() = 0;
  virtual TIdenType IdenType() = 0;
  virtual QByteArray GetImage() = 0;
  virtual void SetAccount(const QString& account) = 0;
  virtual void SetPassword(const QString& password) = 0;
  virtual void SetImage(const QByteArray& image) = 0;
  // 0 when the parameters may be sent; -1 with the reason in message.
  virtual int32_t Verify(QString& message) = 0;
};

// One request processor: builds the request of its business code, sends it
// through the host's JSON channel and reads the answer.
class INetCommunication : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{D24ADE6B-F656-447D-8AA4-95452502998C}")
  virtual QString GetID() = 0;
  // The processor's own failures, never cleared.
  virtual IntfPtr<IErrorInfo> GetLastError() = 0;
  // The result of the answer's reading (0 on success), or -1 with the reason
  // in the processor's error list.
  virtual int32_t Post(const QString& businessCode, IIdentityParam* params, IProgressView* progress) = 0;
  virtual void SetID(const QString& id) = 0;
};

class IIdentityManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{130938BC-8308-4043-84CE-E8C94D1CC504}")
  // The manager's error list; never cleared by the manager.
  virtual IntfPtr<IErrorInfo> GetLastError() = 0;
  // Whether the last verification succeeded.
  virtual bool GetIdentified() = 0;
  virtual int32_t GetIdenState() = 0;
  // The verified person's record number; empty unless identified.
  virtual QString GetZRRDAH() = 0;
  // The registration numbers of the companies the verified person may act
  // for; none unless identified.
  virtual IntfPtr<IStringList> GetAuthCompanies() = 0;
  virtual IntfPtr<IIdentityParam> NewStaticIdentity() = 0;
  virtual IntfPtr<IIdentityParam> NewRCodeParam() = 0;
  // Verifies a login account and password ("J069"): 0 verified, -1 failed.
  virtual int32_t StaticIdentify(IIdentityParam* params, IProgressView* progress) = 0;
  // 0 when the verified person may act for the company (anyone may after a
  // local login), -1 with the reason otherwise.
  virtual int32_t CompanyAuthVerify(IKjywrInfo* company) = 0;
  // Fetches a new QR code ("J071") into params, made when none is given.
  virtual bool AcquireQRCode(IntfPtr<IIdentityParam>& params, IProgressView* progress) = 0;
  // One poll of the code ("J072"): 0 confirmed, 1 waiting, 2 expired,
  // 3 cancelled, -1 failure.
  virtual int32_t QueryQRCode(IIdentityParam* params, IProgressView* progress) = 0;
  // The QR-code login switch, read from the rule sets on the first call.
  virtual uint8_t GetLoginState() = 0;
  virtual uint8_t GetNetIdentityFlag() = 0;
  // 0 (after a local login) also forgets the verified person.
  virtual void SetNetIdentityFlag(uint8_t flag) = 0;
  virtual QString GetXM() = 0;
};
