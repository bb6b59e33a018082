#pragma once

// The computed resident items as the calculation views read them: one item
// per computed tax-item row with the amounts that explain its tax, and the
// manager that gives the detail of an item's computation.

#include "ErrorInfo.h"
#include "Items.h"
#include "NsrItemIntf.h"

#include "Platform/Currency.h"

#include <cstdint>

// Whose and which income a computed item is.
class IYKYJCalcBase : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{E66B851C-CAD9-4D43-AFA9-C35426A7DA28}")
  virtual int32_t GetKJYWRID() = 0;
  virtual QString GetSDYF() = 0;
  // The income item stored with the item's row.
  virtual QString GetSDXM() = 0;
  virtual QString GetNSRID() = 0;
  // The person of the register; none when it is not there.
  virtual IntfPtr<INsrItem> GetNsr() = 0;
};

// The amounts of a computed item. For the cumulative kinds (wages,
// cumulative labour) SRE, MSSD, FY, ZXKC, QTKC, ZYKCDJZE and JCFY are the
// year's through the income month, LJSRE and YKJSE the earlier months', and
// YBTSE the month's.
class IYKYJCalcItem : public virtual IYKYJCalcBase {
 public:
  BREVIK_INTERFACE(IYKYJCalcBase, "{42FEBCFA-2708-4B4D-AF35-93FB6664C597}")
  virtual Currency GetSRE() = 0;
  virtual Currency GetLJSRE() = 0;
  virtual Currency GetMSSD() = 0;
  virtual Currency GetFY() = 0;
  virtual Currency GetJCFY() = 0;
  virtual Currency GetZXKC() = 0;
  virtual Currency GetQTKC() = 0;
  virtual Currency GetZXFJKC() = 0;
  virtual Currency GetQT() = 0;
  virtual Currency GetZYKCDJZE() = 0;
  virtual Currency GetYNSSDE() = 0;
  // The rate in percent.
  virtual Currency GetSL() = 0;
  virtual Currency GetSSKCS() = 0;
  virtual Currency GetYNSE() = 0;
  virtual Currency GetJMSE() = 0;
  virtual Currency GetYINGKJSE() = 0;
  virtual Currency GetYKJSE() = 0;
  virtual Currency GetYBTSE() = 0;
};

class IYKYJCalcItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{6B0F3C2E-94D1-4A7B-8E25-C1D7A94F3B60}")
  using IItems::Add;
  // The item at index; none outside the list.
  virtual void GetCalcItem(int index, IntfPtr<IYKYJCalcItem>& item) = 0;
  virtual int AddCalcItem(IYKYJCalcItem* item) = 0;
};

// The detail of a computed item: a JSON array with one object per income
// item that took part in its tax, with the period's amounts and the income
// (LJSRE) and tax-free income (LSMSSR) of the year before the period. 0, or
// -1 with the reason in the error list.
class IYKYJCalcItemManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{D2A6E0B4-3F71-4C89-A5E2-7B19C04D8E35}")
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  virtual int32_t LoadCalcDetail(IYKYJCalcItem* item, QString& detail, IBusinessObject* reserved) = 0;
};
