#pragma once

// The request processors of the identity manager, one per business code:
// "J069" verifies a login account and password, "J071" fetches a QR code,
// "J072" polls it. Each builds its request, sends it through the host's JSON
// channel and reads the answer into the manager.

#include <optional>

#include "Platform/InterfacedObject.h"
#include "Platform/Json.h"
#include "f_IdentityVerificationIntf.h"

class TIdentityManager;

class TNetCommunicationBase : public TInterfaced<TInterfacedObject, INetCommunication> {
 public:
  // The manager is not counted: it owns its processors.
  TNetCommunicationBase(TIdentityManager& manager, QString id);

  QString GetID() override { return FID; }
  IntfPtr<IErrorInfo> GetLastError() override { return FErrorInfo; }
  int32_t Post(const QString& businessCode, IIdentityParam* params, IProgressView* progress) override;
  void SetID(const QString& id) override { FID = id; }

 protected:
  // The request, or none when the parameters cannot be sent (with the reason
  // in the error list).
  virtual std::optional<TJsonValue> BuildRequest(IIdentityParam* params) = 0;
  // The result of the answer of a successful send.
  virtual int32_t ParseReponse(const QString& response) = 0;
  // Runs once the request went out, whatever came back.
  virtual void RequestSent(IIdentityParam*) {}

  // The parameters' own check; false with its message in the error list.
  bool VerifyParams(IIdentityParam* params);
  // The answer's data object, or none with "报文格式非法" in the error list.
  std::optional<TJsonValue> AnswerData(const QString& response);
  // Takes the verified person of an answer's data: record number, name and
  // authorised companies. -1 when the company list cannot be read.
  int32_t TakePerson(const TJsonValue& data);
  bool ParseCompanyList(const TJsonValue& list);
  void AddMessage(const QString& text);

  TIdentityManager& FManager;
  IntfPtr<IErrorInfo> FErrorInfo;

 private:
  QString FID;
};

class TNetVerifyStaticCode final : public TNetCommunicationBase {
 public:
  explicit TNetVerifyStaticCode(TIdentityManager& manager);

 protected:
  std::optional<TJsonValue> BuildRequest(IIdentityParam* params) override;
  int32_t ParseReponse(const QString& response) override;
  // The password is kept no longer than its request needs it.
  void RequestSent(IIdentityParam* params) override;
};

class TNetAcquireQRCode : public TNetCommunicationBase {
 public:
  explicit TNetAcquireQRCode(TIdentityManager& manager);

 protected:
  std::optional<TJsonValue> BuildRequest(IIdentityParam* params) override;
  int32_t ParseReponse(const QString& response) override;
};

class TNetQRCodeQuery final : public TNetCommunicationBase {
 public:
  explicit TNetQRCodeQuery(TIdentityManager& manager);

 protected:
  std::optional<TJsonValue> BuildRequest(IIdentityParam* params) override;
  int32_t ParseReponse(const QString& response) override;
};
