#pragma once

// The reduction and tax-treaty manager of the non-resident declaration.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/Items.h"

class IKel_FJM_JMXXManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{AB13F46D-58A5-46F5-877C-AC30164CC0C3}")
  virtual void GetErrorInfo(IntfPtr<IErrorInfo>& errorInfo) = 0;
  // The loaded month's tax-reduction and tax-free summaries and its treaty
  // matters: the manager's own lists, not copies.
  virtual void GetJMSESummarys(IntfPtr<IItems>& summarys) = 0;
  virtual void GetMSSDSummarys(IntfPtr<IItems>& summarys) = 0;
  virtual void GetSSXDItems(IntfPtr<IItems>& items) = 0;
  // Loads the month's matters; with an option other than "FORCEUPDATE" a
  // month already loaded for the current agent is kept. 0, or -1 on failure.
  virtual int32_t Init(const QString& month, const QString& option) = 0;
};
