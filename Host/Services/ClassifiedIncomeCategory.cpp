// The classified-income category manager of this host: the client keeps no
// classified-income report, so there is nothing to return to its state before
// loading, and a new company's login finds the category ready.

#include "ClassifiedIncomeCategory.h"
#include "HostClasses.h"

#include "Common/Framework/BusinessServiceIntfs.h"

class TKel_FLSD_CategoryManager final : public TInterfaced<TBusinessObject, IKel_FLSD_CategoryManager> {
  BREVIK_PUBLISHED(TKel_FLSD_CategoryManager, TBusinessObject)

 public:
  int32_t ReSet() override { return 0; }
};

BREVIK_PROPERTIES(TKel_FLSD_CategoryManager) {}

void RegisterClassifiedIncomeClasses() {
  RegisterHostClass(IKel_FLSD_CategoryManager::IID, BREVIK_CLASS_REF(TKel_FLSD_CategoryManager));
}
