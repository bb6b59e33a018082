/*
 * Makes the resident report's managers on first request and keeps them as long as this object
 * lives, so that repeated requests share one instance and its state. The kinds' managers sit in an
 * array indexed by kind and come through one guarded path, while the others have a field and a
 * getter each. Init readies the declaration manager and then checks the kinds' managers made so
 * far.
 */
#include "YKYJCategoryManager.h"
#include "CalcColumnFiles.h"
#include "YKYJCalcItemManager.h"
#include "YKYJDeclareManager.h"
#include "YKYJJMXXManager.h"
#include "YKYJSYBXManager.h"
#include "YKYJTaxItemManager.h"

#include "Common/Framework/HostObjects.h"
#include "Common/Framework/TraceHelpers.h"

BREVIK_PROPERTIES(TKel_YKYJ_CategoryManager) {}

namespace {

const QString kClassName = QStringLiteral("TKel_YKYJ_CategoryManager.");

// A new manager of the kind, offering the kind's interface.
IKel_YKYJ_TaxItemManager* NewManager(TYKYJKind kind) {
  const TYKYJManagerKind& row = YKYJKind(kind);
  // GZXJ and LWBCAccumulate have classes of their own. The other kinds share one template and
  // differ by the interface it offers and by the kind's row passed to it.
  switch (kind) {
    case ykGZXJ:
      return new TKel_YKYJ_TaxItemManagerGZXJ();
    case ykQNJ:
      return new TKel_YKYJ_TaxItemManagerOf<IKel_YKYJ_TaxItemManagerQNJ>(row);
    case ykNJLQ:
      return new TKel_YKYJ_TaxItemManagerOf<IKel_YKYJ_TaxItemManagerNJLQ>(row);
    case ykJCHT:
      return new TKel_YKYJ_TaxItemManagerOf<IKel_YKYJ_TaxItemManagerJCHT>(row);
    case ykTQTX:
      return new TKel_YKYJ_TaxItemManagerOf<IKel_YKYJ_TaxItemManagerTQTX>(row);
    case ykGQJL:
      return new TKel_YKYJ_TaxItemManagerOf<IKel_YKYJ_TaxItemManagerGQJL>(row);
    case ykLWBC:
      return new TKel_YKYJ_TaxItemManagerOf<IKel_YKYJ_TaxItemManagerLWBC>(row);
    case ykLWBCAccumulate:
      return new TKel_YKYJ_TaxItemManagerLWBCAccumulate();
    case ykGCSD:
      return new TKel_YKYJ_TaxItemManagerOf<IKel_YKYJ_TaxItemManagerGCSD>(row);
    case ykTXQSD:
      return new TKel_YKYJ_TaxItemManagerOf<IKel_YKYJ_TaxItemManagerTXQSD>(row);
    // ykCount is the number of kinds and not a kind itself, so it falls through to null.
    case ykCount:
      break;
  }
  return nullptr;
}

}  // namespace

TKel_YKYJ_CategoryManager::TKel_YKYJ_CategoryManager() {
  CreateErrorInfo(FErrorInfo);
  // The resident views are reached through this manager: their column files are in place before any opens.
  CopyCalcColumnFiles();
}

IntfPtr<IKel_YKYJ_TaxItemManager> TKel_YKYJ_CategoryManager::Manager(TYKYJKind kind) {
  const TLogScope scope(kClassName + QLatin1String("GetManager"));
  return Guarded(scope, FErrorInfo.get(), nullptr, [&] {
    // This is a reference into the array, so the new manager lands in its slot. If making it
    // throws, the slot stays null, the caller gets null and the next request tries again.
    IntfPtr<IKel_YKYJ_TaxItemManager>& manager = FManagers[kind];
    if (!manager) manager = IntfPtr<IKel_YKYJ_TaxItemManager>(NewManager(kind));
    return manager;
  });
}

IntfPtr<IKel_DeclareManager> TKel_YKYJ_CategoryManager::GetDeclareManager() {
  if (!FDeclareManager) FDeclareManager = IntfPtr<IKel_DeclareManager>(new TYKYJDeclareManager());
  return FDeclareManager;
}

IntfPtr<IBusinessObject> TKel_YKYJ_CategoryManager::GetJMXXManager() {
  if (!FJMXXManager) FJMXXManager = IntfPtr<IBusinessObject>(new TKel_YKYJ_JMXXManager());
  return FJMXXManager;
}

IntfPtr<IBusinessObject> TKel_YKYJ_CategoryManager::GetSYJKBXManager() {
  if (!FSYJKBXManager) FSYJKBXManager = IntfPtr<IBusinessObject>(new TKel_YKYJ_SYJKBXManager());
  return FSYJKBXManager;
}

IntfPtr<IBusinessObject> TKel_YKYJ_CategoryManager::GetSYYLBXManager() {
  if (!FSYYLBXManager) FSYYLBXManager = IntfPtr<IBusinessObject>(new TKel_YKYJ_SYYLBXManager());
  return FSYYLBXManager;
}

IntfPtr<IBusinessObject> TKel_YKYJ_CategoryManager::GetCalcItemManager() {
  if (!FCalcItemManager) FCalcItemManager = IntfPtr<IBusinessObject>(new TYKYJCalcItemManager());
  return FCalcItemManager;
}

int32_t TKel_YKYJ_CategoryManager::Init() {
  const TLogScope scope(kClassName + QLatin1String("Init"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    // The getter makes the declaration manager if nobody has asked for it yet, so FDeclareManager
    // can be used directly below.
    if (GetDeclareManager()->Init() != 0) {
      FErrorInfo->AddErrors(FDeclareManager->GetErrorInfo().get());
      return -1;
    }
    FDeclareManager->ReSet();
    for (const IntfPtr<IKel_YKYJ_TaxItemManager>& manager : FManagers) {
      // An empty slot is a kind nobody has asked for: Init neither makes nor checks it. The first
      // manager that fails its check ends the loop.
      if (!manager || manager->CheckDataState() == 0) continue;
      FErrorInfo->AddErrors(manager->GetErrorInfo().get());
      return -1;
    }
    return 0;
  });
}
