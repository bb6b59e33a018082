// The reduction and tax-treaty manager service. Until the month's matters
// are read from the database its lists stay empty.

#include "f_Kel_FJM_JMXXMgrIntf.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"

namespace {

// Init clears the three lists in place and never replaces them, so a caller that fetched one
// through a getter earlier sees it emptied by the next load.
class TKel_FJM_JMXXManager final : public TInterfaced<TBusinessObject, IKel_FJM_JMXXManager> {
  BREVIK_PUBLISHED(TKel_FJM_JMXXManager, TBusinessObject)

 public:
  TKel_FJM_JMXXManager() { CreateErrorInfo(FErrorInfo); }

  void GetErrorInfo(IntfPtr<IErrorInfo>& errorInfo) override { errorInfo = FErrorInfo; }
  void GetJMSESummarys(IntfPtr<IItems>& summarys) override { summarys = FJMSESummarys; }
  void GetMSSDSummarys(IntfPtr<IItems>& summarys) override { summarys = FMSSDSummarys; }
  void GetSSXDItems(IntfPtr<IItems>& items) override { items = FSSXDItems; }

  int32_t Init(const QString& month, const QString& option) override {
    const TLogScope scope(QStringLiteral("TKel_FJM_JMXXManager.Init"));
    return Guarded(scope, FErrorInfo.get(), -1, [&] {
      const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
      const int32_t agentId = agent ? agent->GetKJYWRID() : 0;
      // The lists are kept when both month and agent match the last load: after Init("202312", "")
      // for agent 12 the same call returns here, while agent 13 or "FORCEUPDATE" goes on to clear
      // them. Having no current agent counts as agent 0.
      if (option != QLatin1String("FORCEUPDATE") && FLoaded && month == FMonth && agentId == FAgentId) return 0;
      FJMSESummarys->Clear();
      FMSSDSummarys->Clear();
      FSSXDItems->Clear();
      FMonth = month;
      FAgentId = agentId;
      FLoaded = true;
      return 0;
    });
  }

 private:
  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<IItems> FJMSESummarys{new TItems()};
  IntfPtr<IItems> FMSSDSummarys{new TItems()};
  IntfPtr<IItems> FSSXDItems{new TItems()};
  // Tells the first call from a repeat. Without it, a first Init with an empty month and no agent
  // would match the initial FMonth and FAgentId and pass for loaded.
  bool FLoaded = false;
  QString FMonth;
  int32_t FAgentId = 0;
};

void RegisterJMXXManager() { RegisterServiceClass(IKel_FJM_JMXXManager::IID, BREVIK_CLASS_REF(TKel_FJM_JMXXManager)); }

void UnregisterJMXXManager() { UnregisterServiceClass(IKel_FJM_JMXXManager::IID); }

const TUnitRegistration gRegistration(&RegisterJMXXManager, &UnregisterJMXXManager);

}  // namespace

BREVIK_PROPERTIES(TKel_FJM_JMXXManager) {}
