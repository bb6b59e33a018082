// The resident prepayment services as a service library
// (Common/BrevikResident.so): the factory loads it from the service
// configuration after the host's services, and its unit registers the
// category manager, through which every resident manager is reached, and
// the calculation and previous-months managers.

#include "YKYJCalcManager.h"
#include "YKYJCategoryManager.h"
#include "YKYJPreviousTaxManager.h"
#include "ZXFJKCCategoryManager.h"

#include "Common/Framework/ServiceRegistry.h"

namespace {

void RegisterResidentServices() {
  RegisterServiceClass(IKel_YKYJ_CategoryManager::IID, BREVIK_CLASS_REF(TKel_YKYJ_CategoryManager));
  RegisterServiceClass(IKel_YKYJ_CalcManager::IID, BREVIK_CLASS_REF(TKel_YKYJ_CalcManager));
  RegisterServiceClass(IYKYJPreviousTaxManager::IID, BREVIK_CLASS_REF(TYKYJPreviousTaxManager));
  RegisterServiceClass(IKel_ZXFJKC_CategoryManager::IID, BREVIK_CLASS_REF(TKel_ZXFJKC_CategoryManager));
}

void UnregisterResidentServices() {
  UnregisterServiceClass(IKel_ZXFJKC_CategoryManager::IID);
  UnregisterServiceClass(IYKYJPreviousTaxManager::IID);
  UnregisterServiceClass(IKel_YKYJ_CalcManager::IID);
  UnregisterServiceClass(IKel_YKYJ_CategoryManager::IID);
}

const TUnitRegistration gResidentServices(&RegisterResidentServices, &UnregisterResidentServices);

}  // namespace
