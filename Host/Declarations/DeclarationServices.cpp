// The classified-income category manager and the restricted-share-transfer
// declaration service of this host. The client fills neither report: their
// records are kept and read for payment, every declaration action is refused.

#include "DeclarationServices.h"
#include "OutsideDeclareManager.h"

#include "Common/Framework/BusinessServiceIntfs.h"
#include "Host/Services/HostClasses.h"

namespace {

class TFLSDDeclareManager final : public TOutsideDeclareManager<TBusinessObject, IKel_DeclareManager> {
 public:
  TFLSDDeclareManager() : TOutsideDeclareManager(kFLSDReport) {}
};

}  // namespace

// The category's one declaration manager lives as long as the category
// manager; the reset before a new company's login forgets its month.
class TKel_FLSD_CategoryManager final : public TInterfaced<TBusinessObject, IKel_FLSD_CategoryManager> {
  BREVIK_PUBLISHED(TKel_FLSD_CategoryManager, TBusinessObject)

 public:
  int32_t ReSet() override {
    if (FDeclareManager) FDeclareManager->ReSet();
    return 0;
  }
  IntfPtr<IKel_DeclareManager> GetDeclareManager() override {
    if (!FDeclareManager) FDeclareManager = new TFLSDDeclareManager();
    return FDeclareManager;
  }

 private:
  IntfPtr<IKel_DeclareManager> FDeclareManager;
};

BREVIK_PROPERTIES(TKel_FLSD_CategoryManager) {}

class TKel_XSGZR_DeclareManager final : public TOutsideDeclareManager<TBusinessObject, IKel_XSGZR_DeclareManager> {
  BREVIK_PUBLISHED(TKel_XSGZR_DeclareManager, TBusinessObject)

 public:
  TKel_XSGZR_DeclareManager() : TOutsideDeclareManager(kXSGZRReport) {}
};

BREVIK_PROPERTIES(TKel_XSGZR_DeclareManager) {}

void RegisterDeclarationClasses() {
  RegisterHostClass(IKel_FLSD_CategoryManager::IID, BREVIK_CLASS_REF(TKel_FLSD_CategoryManager));
  RegisterHostClass(IKel_XSGZR_DeclareManager::IID, BREVIK_CLASS_REF(TKel_XSGZR_DeclareManager));
}
