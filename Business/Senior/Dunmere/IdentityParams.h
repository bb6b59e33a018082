#pragma once

// The parameters of a verification: the login account with its password,
// checked before anything is sent, and the QR code.

#include "Platform/InterfacedObject.h"
#include "f_IdentityVerificationIntf.h"

class TIdentityParamBase : public TInterfaced<TInterfacedObject, IIdentityParam> {
 public:
  explicit TIdentityParamBase(TIdenType kind) : FKind(kind) {}

  QString GetAccount() override { return FAccount; }
  QString GetPassword() override { return FPassword; }
  TIdenType IdenType() override { return FKind; }
  QByteArray GetImage() override { return FImage; }
  void SetAccount(const QString& account) override { FAccount = account; }
  void SetPassword(const QString& password) override { FPassword = password; }
  void SetImage(const QByteArray& image) override { FImage = image; }
  int32_t Verify(QString& message) override;

 private:
  TIdenType FKind;
  QString FAccount;
  QString FPassword;
  QByteArray FImage;
};

// The login account (at most 60 bytes) and its password (at most 15 bytes),
// both in their GBK form.
class TStaticIdentity final : public TIdentityParamBase {
 public:
  TStaticIdentity() : TIdentityParamBase(itStatic) {}
  int32_t Verify(QString& message) override;
};

class TParamRCode final : public TIdentityParamBase {
 public:
  TParamRCode() : TIdentityParamBase(itRCode) {}
};
