/*
 * Declares the manager that gives one item's detail as text and keeps the messages of its last
 * call in an error list.
 */
#pragma once

// The detail of a computed resident item.

#include "Common/Framework/YKYJCalcItemIntf.h"

class TYKYJCalcItemManager : public TInterfaced<TBusinessObject, IYKYJCalcItemManager> {
  BREVIK_PUBLISHED(TYKYJCalcItemManager, TBusinessObject)

 public:
  TYKYJCalcItemManager();

  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  int32_t LoadCalcDetail(IYKYJCalcItem* item, QString& detail, IBusinessObject* reserved) override;

 private:
  IntfPtr<IErrorInfo> FErrorInfo;
};
