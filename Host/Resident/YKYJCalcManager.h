#pragma once

// The month's resident tax calculation over the ten kinds' managers.

#include "Common/Framework/YKYJCalcManagerIntf.h"

class TKel_YKYJ_TaxItemManager;

class TKel_YKYJ_CalcManager : public TInterfaced<TBusinessObject, IKel_YKYJ_CalcManager> {
  BREVIK_PUBLISHED(TKel_YKYJ_CalcManager, TBusinessObject)

 public:
  TKel_YKYJ_CalcManager();

  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  bool PrepareCalcData(IProgressView* progress) override;
  int32_t CheckBeforeCalc(IProgressView* progress) override;
  int32_t CalcTax(IProgressView* progress) override;
  int32_t GetUncalculatedItems(IntfPtr<IKel_YKYJ_TaxItems>& items) override;
  void NewCalcItems(IntfPtr<IYKYJCalcItems>& items) override;
  int32_t LoadCalcItems(const QString& sdxm, IYKYJCalcItems* items, const QString& option, IBusinessObject* reserved,
                        int32_t& count) override;
  bool ExportCalcItems(IYKYJCalcItems* items, const QString& fileName, IProgressView* progress,
                       const QString& reserved) override;

 private:
  // The manager of each kind, as the category manager hands them out.
  std::vector<TKel_YKYJ_TaxItemManager*> Managers();
  // Each item table's month copied into its calculation table.
  int32_t StoreComputedRows();

  IntfPtr<IErrorInfo> FErrorInfo;
  std::vector<IntfPtr<IKel_YKYJ_TaxItemManager>> FHeld;
};
