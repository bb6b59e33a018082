#pragma once

// The business services that the accessors reach, declared with their
// identities. Each is a business object; its operations are declared with
// the part of the system that builds the service.

#include "BusinessObject.h"
#include "NoticeManagerIntf.h"
#include "TaxNsrManagerIntf.h"
#include "YKYJCalcManagerIntf.h"
#include "YKYJPreviousTaxManagerIntf.h"
#include "YKYJTaxItemManagerIntf.h"
#include "ZXFJKCCategoryManagerIntf.h"
#include "f_ColumnSetMgrIntf.h"
#include "f_Kel_DeclareInfoIntf.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "Business/NonResident/Summary/f_Kel_FJM_SBCBIntf.h"
#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Business/Senior/Dunmere/f_IdentityVerificationIntf.h"
#include "TaxPay/TaxPayIntf.h"

#define BREVIK_BUSINESS_SERVICE(Name, guid)     \
  class Name : public virtual IBusinessObject { \
   public:                                      \
    BREVIK_INTERFACE(IBusinessObject, guid)     \
  };

#undef BREVIK_BUSINESS_SERVICE

// The classified-income category manager.
class IKel_FLSD_CategoryManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{C08742A4-FBF6-4C21-909F-2BF5A2AAF5A4}")
  // Returns the category's report managers to their state before loading for
  // a new company; 0, or -1 after a logged failure.
  virtual int32_t ReSet() = 0;
  // The declaration manager of the classified-income report ("SB0702").
  virtual IntfPtr<IKel_DeclareManager> GetDeclareManager() = 0;
};

// The restricted-share-transfer declaration service: itself the declaration
// manager of its report ("SB0636").
class IKel_XSGZR_DeclareManager : public virtual IKel_DeclareManager, public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IKel_DeclareManager, "{41D260D2-8DB8-4EE0-A282-1BB7B621013A}")
};
