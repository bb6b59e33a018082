#pragma once

// The check before a non-resident declaration is sent: every person with
// income in the month must have been registered with the tax authority.

#include "Common/Framework/ErrorInfo.h"
#include "Platform/InterfacedObject.h"

#include <QString>

class IDeclareDataChecker : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{3F6C2A1E-8B4D-4E7A-9C05-7D1E2B6A4F93}")
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // True when the month may be declared; else the reason is in the error list.
  virtual bool DOcheckNSRDjxh() = 0;
};

class TFJMDeclareDataChecker final : public TInterfaced<TInterfacedObject, IDeclareDataChecker> {
 public:
  // The month is the declaration manager's current income month.
  explicit TFJMDeclareDataChecker(QString sdyf);

  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  bool DOcheckNSRDjxh() override;

 private:
  QString FSDYF;
  IntfPtr<IErrorInfo> FErrorInfo;
};
