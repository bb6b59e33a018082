// Until the save cycle is in place, a save reports that it cannot run.

#include "TaxItemManager.h"

int32_t TKel_FJM_TaxItemManager::SaveObjects(IKel_FJM_TaxItems*, QString&, IProgressView*) {
  FErrorInfo->Add(kMessageErrorCode, QStringLiteral("保存数据出错。"));
  return -1;
}
