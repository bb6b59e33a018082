#pragma once

// The resident query manager: downloads the insurance records the tax
// office holds for the agent's persons into the downloaded lists. Integer
// results are 0 for success and -1 for failure, with the reasons in the
// error list.

#include "BusinessObject.h"
#include "ErrorInfo.h"

class IKel_YKYJ_QueryManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{601B88A1-4FB2-4797-9A9F-4B4749681360}")
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // Downloads the records of the kind (0 commercial health insurance
  // policies, 1 tax-deferred pension vouchers) with the declaration
  // password's MD5 text, which is neither kept nor logged, in place of the
  // kind's earlier download; the error list then holds the count.
  virtual int32_t DownloadInsuranceInfo(const QString& passwordDigest, int32_t kind, int32_t reserved) = 0;
};
