#pragma once

// The tax-item manager of an income kind, as far as its callers use it yet:
// the annual bonus looks up the person's regular wages of the month through
// the regular-wage kind's manager, and the report categories name and reset
// the kinds' managers.

#include "TaxItemsIntf.h"
#include "TaxQueryCondition.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/ProgressView.h"

class IKel_FJM_TaxItemManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{BE2AF7EB-FE96-48B6-8389-CEB59D06D245}")
  // The income-item code the manager works on.
  virtual QString GetSDXM() = 0;
  // The short display name of the income kind.
  virtual QString GetSDXMName() = 0;
  // The messages of the last operation.
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  virtual void NewTaxItems(IntfPtr<IKel_FJM_TaxItems>& items) = 0;
  // A new condition for the current income month.
  virtual void NewQueryCondition(IntfPtr<IKel_FJM_TaxQueryCondition>& condition) = 0;
  // Forgets the loaded state: the monthly summary turns stale, the query
  // condition and the lists are cleared.
  virtual void DoReSet() = 0;
  // Loads the rows the condition selects into the list (made when missing);
  // 0, or -1 with the reason in the error list.
  virtual int32_t LoadObjects(IntfPtr<IKel_FJM_TaxItems>& items, bool clear, bool filterNsr,
                              IKel_FJM_TaxQueryCondition* condition, IProgressView* progress,
                              IKel_FJM_TaxItems* invalidItems) = 0;
};
