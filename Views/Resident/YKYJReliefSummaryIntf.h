#pragma once

// What the relief schedule's error list reads of a relief summary: its
// person and why it is in error. The resident services do not offer the
// relief schedule yet; this stands for the part of its summary the views
// read until they do.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/NsrItemIntf.h"

namespace Wendle {

class IKel_YKYJ_JMSummary : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{6C1D9E52-7B3A-4F08-9E41-2A5D7C0B8F63}")
  virtual QString GetNSRID() = 0;
  // The person of the register; none when the summary holds none.
  virtual IntfPtr<INsrItem> GetNsr() = 0;
  // 0: a tax reduction without reduced income; 1: tax-free income missing.
  virtual int32_t GetErrorType() = 0;
};

}  // namespace Wendle
