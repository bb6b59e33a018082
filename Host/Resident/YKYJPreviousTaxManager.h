#pragma once

// The earlier months' cumulative wage values of the current agent, built
// locally into Kel_YKYJ_WYLJSJ for the current income month.

#include "Common/Framework/YKYJPreviousTaxManagerIntf.h"

#include "Platform/Currency.h"

// One person's values before the month.
class TYKYJPreviousTaxItem : public TBusinessObject {
  BREVIK_PUBLISHED(TYKYJPreviousTaxItem, TBusinessObject)

 public:
  QString FNSRID;
  QString FSDYF;         // the month the values are for
  Currency FLJSRE;       // income
  Currency FLJMSSD;      // tax-free income
  Currency FLJZXKC;      // special deductions
  Currency FLJQTKC;      // other deductions
  Currency FLJZYKCDJZE;  // donations
  Currency FLJYKJSE;     // tax withheld
  int32_t FLJYS = 0;     // months with wages
  int32_t FQNBZ = 0;     // 1: the whole year's deduction (the previous year's wages at most 60,000 in every month)
};

class TYKYJPreviousTaxManager : public TInterfaced<TBusinessObject, IYKYJPreviousTaxManager> {
  BREVIK_PUBLISHED(TYKYJPreviousTaxManager, TBusinessObject)

 public:
  TYKYJPreviousTaxManager();

  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  bool IsFromTaxBureau() override;
  int32_t SetFromTaxBureau(bool value) override;
  bool IsPreviousDataReady() override;
  int32_t DownloadPreviousData(IInterface* unused, IntfPtr<IItems>& list, IProgressView* progress) override;

 private:
  // The month's values kept anew from each source; 0 or -1 with the reasons
  // in the error list. From the tax office ("J101", YKYJPreviousTaxOffice.cpp),
  // a person the register lacks is named in the error list and left out.
  int32_t BuildLocally(int32_t agent, const QString& month);
  int32_t BuildFromOffice(int32_t agent, const QString& month, IProgressView* progress);

  IntfPtr<IErrorInfo> FErrorInfo;
};

// True when the current agent takes the earlier months from the tax office.
bool PreviousTaxFromTaxBureau();
