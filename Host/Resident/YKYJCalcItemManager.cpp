/*
 * Gives the JSON detail of one computed item, or a message when there is none to give.
 */
#include "YKYJCalcItemManager.h"
#include "YKYJCalcItem.h"

#include "Common/Framework/HostObjects.h"
#include "Common/Framework/TraceHelpers.h"

BREVIK_PROPERTIES(TYKYJCalcItemManager) {}

TYKYJCalcItemManager::TYKYJCalcItemManager() { CreateErrorInfo(FErrorInfo); }

int32_t TYKYJCalcItemManager::LoadCalcDetail(IYKYJCalcItem* item, QString& detail, IBusinessObject*) {
  const TLogScope scope(QStringLiteral("TYKYJCalcItemManager.LoadCalcDetail"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    detail.clear();
    // Detail is not called through the interface, so the item must be this library's own class;
    // null and any other class end in the message below.
    auto* own = item ? dynamic_cast<TYKYJCalcItem*>(item->GetObject()) : nullptr;
    if (!own) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有可查看明细的计算数据。"));
      return -1;
    }
    detail = own->Detail();
    return 0;
  });
}
