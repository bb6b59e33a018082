#pragma once

// The host's pairing keys for payroll programs (IGatewayAccess): one key per
// company, kept only as SHA-256 of a random salt and the key, in the table
// GatewayAccessKey.

#include "Common/Framework/GatewayAccessIntf.h"
#include "Platform/ClassRef.h"
#include "Platform/InterfacedObject.h"

#include <QByteArray>

class TGatewayAccess final : public TInterfaced<TInterfacedObject, IGatewayAccess> {
 public:
  QString CreateKey(int32_t kjywrId) override;
  bool RevokeKey(int32_t kjywrId) override;
  bool GetKeyState(int32_t kjywrId, QDateTime& created, QDateTime& lastUsed) override;
  bool CheckKey(const QString& nsrsbh, const QString& key) override;
  QString GetLastError() override { return FLastError; }

  static const TClassRef* ClassRef();

 private:
  QString FLastError;
};

// The key's letters without separators, in upper case.
QString NormalisedGatewayKey(const QString& key);
// 52 characters of the base32 alphabet for 32 bytes, in groups of four.
QString GatewayKeyText(const QByteArray& bytes);

// Enters the service into the host class table.
void RegisterGatewayAccessClasses();
