#pragma once

// The equity-transfer schedule manager of the non-resident declaration.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/Items.h"
#include "Common/Framework/NsrItemIntf.h"
#include "Common/Framework/ProgressView.h"

// One equity-transfer schedule of a transferring person. Its values are read
// by name (XM, ZZLX, ZZHM, SBLX, BTZQYKJYWRBM, ...); the transferors
// (ZRHTBH, GQZRFE, ...) and transferees (ZRHTBH, SRFLX, KJYWRBM, ...) are
// business objects read the same way, both lists owned by the schedule.
class IFJM_GQZR_Item : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{6E0B7C3F-2A4D-4F19-8C55-1D9E7B3A6F20}")
  // The person of the schedule; always set.
  virtual IntfPtr<INsrItem> GetNsrItem() = 0;
  virtual IntfPtr<IItems> GetTransferors() = 0;
  virtual IntfPtr<IItems> GetTransferees() = 0;
};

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
