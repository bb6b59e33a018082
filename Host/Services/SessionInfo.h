#pragma once

#include "Common/Framework/GlobalVarsIntf.h"
#include "Platform/InterfacedObject.h"

// The login session; its secrets stay in memory.
class TSessionInfo final : public TInterfaced<TInterfacedObject, ISessionInfo> {
 public:
  void SetDeclarePassword(const QString& encoded) override { FDeclarePassword = encoded; }
  QString GetDeclarePassword() override { return FDeclarePassword; }

 private:
  QString FDeclarePassword;
};

// The values the declaration envelopes carry from one request to the next.
class TDeclareConfig final : public TInterfaced<TInterfacedObject, IDeclareConfig> {
 public:
  QString GetSequenceValue() override { return FSequence; }
  void SetSequenceValue(const QString& value) override { FSequence = value; }

 private:
  QString FSequence;
};
