// The equity-transfer schedule manager service. Until the month's schedules
// are read from the database its list stays empty.

#include "f_Kel_FJM_GQZRFBIntf.h"

#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"

namespace {

class TFJM_GQZRFB_Manager final : public TInterfaced<TBusinessObject, IFJM_GQZRFB_Manager> {
  BREVIK_PUBLISHED(TFJM_GQZRFB_Manager, TBusinessObject)

 public:
  TFJM_GQZRFB_Manager() { CreateErrorInfo(FErrorInfo); }

  void GetErrorInfo(IntfPtr<IErrorInfo>& errorInfo) override { errorInfo = FErrorInfo; }
  void GetItems(IntfPtr<IItems>& items) override { items = FItems; }

  bool Init(const QString&, IProgressView*) override {
    const TLogScope scope(QStringLiteral("TFJM_GQZRFB_Manager.Init"));
    FItems->Clear();
    if (FErrorInfo) FErrorInfo->Clear();
    return true;
  }

  void ClearItems() override { FItems->Clear(); }

 private:
  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<IItems> FItems{new TItems()};
};

void RegisterGQZRFBManager() { RegisterServiceClass(IFJM_GQZRFB_Manager::IID, BREVIK_CLASS_REF(TFJM_GQZRFB_Manager)); }

void UnregisterGQZRFBManager() { UnregisterServiceClass(IFJM_GQZRFB_Manager::IID); }

const TUnitRegistration gRegistration(&RegisterGQZRFBManager, &UnregisterGQZRFBManager);

}  // namespace

BREVIK_PROPERTIES(TFJM_GQZRFB_Manager) {}
