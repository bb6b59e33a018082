#pragma once

// The equity-transfer schedule manager of the non-resident declaration.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/Items.h"
#include "Common/Framework/ProgressView.h"

class IFJM_GQZRFB_Manager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{F8B20374-0CC2-450D-8B65-AC6D7A8DC306}")
  virtual void GetErrorInfo(IntfPtr<IErrorInfo>& errorInfo) = 0;
  // The month's schedules, one per transferor person: the manager's own list.
  virtual void GetItems(IntfPtr<IItems>& items) = 0;
  // Loads the month's schedules; the parameter text is not consulted and the
  // progress view may be none. False with the reason in the error list.
  virtual bool Init(const QString& params, IProgressView* progress) = 0;
  // Empties the schedules with their transferors and transferees; never fails.
  virtual void ClearItems() = 0;
};
