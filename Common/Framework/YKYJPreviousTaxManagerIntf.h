#pragma once

// The earlier months' cumulative resident values that the current month's
// calculation needs: from the local database or, later, from the tax
// office. Integer results are 0 for success and -1 for failure, with the
// reasons in the error list.

#include "ErrorInfo.h"
#include "Items.h"
#include "ProgressView.h"
#include "YKYJTaxItemIntf.h"

class IYKYJPreviousTaxManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{3B83108F-6F1A-40AA-857B-951B44250C2D}")
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // Where the current agent's earlier months come from: a setting of the
  // agent, the local database by default.
  virtual bool IsFromTaxBureau() = 0;
  virtual int32_t SetFromTaxBureau(bool value) = 0;
  // True while the values built for the current month still stand: built,
  // and no earlier month of the year changed since.
  virtual bool IsPreviousDataReady() = 0;
  // Builds the values of the current month from the stored earlier months
  // of the year, one entry per person with earlier months into list (made
  // when none).
  virtual int32_t DownloadPreviousData(IInterface* unused, IntfPtr<IItems>& list, IProgressView* progress) = 0;
};
