#pragma once

// The pairing keys through which a payroll program may drive the client for
// one company. Only a salted SHA-256 digest of each key is kept (table
// GatewayAccessKey); a key is shown once, when it is made.

#include "Platform/Interface.h"

#include <QDateTime>
#include <QString>

class IGatewayAccess : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{6E1B2C47-93A8-4F0D-B5E2-8C41D7A9F362}")
  // A new key for the company (agent id), replacing any earlier one: 32
  // random bytes as 52 base32 characters in groups of four. Empty when it
  // could not be stored, with the reason in GetLastError.
  virtual QString CreateKey(int32_t kjywrId) = 0;
  // Withdraws the company's key; true when one was withdrawn.
  virtual bool RevokeKey(int32_t kjywrId) = 0;
  // Whether the company has a key, when it was made and last used (null when never).
  virtual bool GetKeyState(int32_t kjywrId, QDateTime& created, QDateTime& lastUsed) = 0;
  // Whether the key is the one of the company with the taxpayer number; a
  // match records its use. Compared in constant time.
  virtual bool CheckKey(const QString& nsrsbh, const QString& key) = 0;
  virtual QString GetLastError() = 0;
};
