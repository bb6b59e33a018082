#pragma once

// A computed resident item: the amounts of its tax-item row, and for the
// kinds taxed cumulatively the year's through the income month. It keeps the
// row and the earlier months' sums, from which its detail is given.

#include "YKYJTaxRules.h"

#include "Common/Framework/Items.h"
#include "Common/Framework/YKYJCalcItemIntf.h"

class TKel_YKYJ_TaxItem;
class IKel_YKYJ_TaxItem;

class TYKYJCalcItem : public TInterfaced<TBusinessObject, IYKYJCalcItem> {
  BREVIK_PUBLISHED(TYKYJCalcItem, TBusinessObject)

 public:
  TYKYJCalcItem() = default;
  // The item of a computed row; earlier holds the person's earlier months of
  // the kind when the kind is taxed cumulatively, and deduction the expense
  // deduction the computation took (the year's where the row keeps the
  // period's).
  TYKYJCalcItem(IKel_YKYJ_TaxItem* row, const TYKYJEarlierMonths& earlier, bool cumulative, Currency deduction);

  int32_t GetKJYWRID() override { return FKJYWRID; }
  QString GetSDYF() override { return FSDYF; }
  QString GetSDXM() override { return FSDXM; }
  QString GetNSRID() override { return FNSRID; }
  IntfPtr<INsrItem> GetNsr() override;
  Currency GetSRE() override { return FSRE; }
  Currency GetLJSRE() override { return FLJSRE; }
  Currency GetMSSD() override { return FMSSD; }
  Currency GetFY() override { return FFY; }
  Currency GetJCFY() override { return FJCFY; }
  Currency GetZXKC() override { return FZXKC; }
  Currency GetQTKC() override { return FQTKC; }
  Currency GetZXFJKC() override { return FZXFJKC; }
  Currency GetQT() override { return FQT; }
  Currency GetZYKCDJZE() override { return FZYKCDJZE; }
  Currency GetYNSSDE() override { return FYNSSDE; }
  Currency GetSL() override { return FSL; }
  Currency GetSSKCS() override { return FSSKCS; }
  Currency GetYNSE() override { return FYNSE; }
  Currency GetJMSE() override { return FJMSE; }
  Currency GetYINGKJSE() override { return FYINGKJSE; }
  Currency GetYKJSE() override { return FYKJSE; }
  Currency GetYBTSE() override { return FYBTSE; }

  // The item's detail: the JSON array of the income items that took part.
  QString Detail() const;

 private:
  IntfPtr<IKel_YKYJ_TaxItem> FRow;
  TYKYJEarlierMonths FEarlier;
  int32_t FKJYWRID = 0;
  QString FNSRID;
  QString FGH;
  QString FXM;
  QString FZZLX;
  QString FZZHM;
  QString FSDYF;
  QString FSDXM;
  Currency FSRE;
  Currency FLJSRE;
  Currency FMSSD;
  Currency FFY;
  Currency FJCFY;
  Currency FZXKC;
  Currency FQTKC;
  Currency FZXFJKC;
  Currency FQT;
  Currency FZYKCDJZE;
  Currency FYNSSDE;
  Currency FSL;
  Currency FSSKCS;
  Currency FYNSE;
  Currency FJMSE;
  Currency FYINGKJSE;
  Currency FYKJSE;
  Currency FYBTSE;
};

class TYKYJCalcItems : public TInterfaced<TItems, IYKYJCalcItems> {
 public:
  void GetCalcItem(int index, IntfPtr<IYKYJCalcItem>& item) override { item = ItemAs<IYKYJCalcItem>(*this, index); }
  int AddCalcItem(IYKYJCalcItem* item) override { return TItems::Add(item); }
};
