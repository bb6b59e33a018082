#pragma once

// The resident prepayment tax item, its list and its query condition: one
// person's income of one income item in one income month for one withholding
// agent, with the deductions it carries in three held objects reached by
// dotted names ("BQZXKC.ZFGJJ", "BQQTKC.JCFY", "LJZXFJKC.ZNJYZC"). The views,
// the gateway and the tax payment reach the resident business only through
// these interfaces; the resident services (Common/BrevikResident.so)
// implement them.

#include "BusinessObject.h"
#include "Items.h"
#include "NsrItemIntf.h"

#include "Platform/Currency.h"

#include <QString>

#include <cstdint>

class IKel_YKYJ_TaxItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{935EA747-3DB5-4F45-B159-780CFAFF7D1F}")
  // "KJYWRID_NSRID_SDYF_SDXM".
  virtual QString GetKey() = 0;
  virtual int32_t GetKJYWRID() = 0;
  virtual QString GetNSRID() = 0;
  virtual QString GetSDYF() = 0;
  virtual QString GetSDXM() = 0;
  virtual Currency GetSRE() = 0;
  virtual Currency GetMSSD() = 0;
  virtual int32_t GetGXBZ() = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual void SetNSRID(const QString& value) = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual void SetSDXM(const QString& value) = 0;
  virtual void SetSRE(Currency value) = 0;
  virtual void SetGXBZ(int32_t value) = 0;
  // The person of NSRID; setting one takes its NSRID, GH, XM, ZZLX and ZZHM.
  virtual IntfPtr<INsrItem> GetNsr() = 0;
  virtual void SetNsr(INsrItem* person) = 0;
  // The options of a save as parameter text ("SAVETYPE=INSERT;SAVERESULT=1;").
  virtual QString GetTag() = 0;
  virtual void SetTag(const QString& value) = 0;
  virtual QString GetTagValue(const QString& name) = 0;
  virtual void SetTagValue(const QString& name, const QString& value) = 0;
  // Works the subtotals out again; 0.
  virtual int32_t Recalculate(int32_t flags) = 0;
  // Checks the item and keeps its messages; 0 when none of them is an error, else -1.
  virtual int32_t Verify(const QString& rowId) = 0;
  // The messages of the last check: a JSON array of {"PropName", "RowId",
  // "ErrorMsg", "Type"} with "Type" "Error" or "Hint"; empty when none.
  virtual QString GetVerifyInfo() = 0;
  virtual void SetVerifyInfo(const QString& value) = 0;
  // The same messages, as the import grids read them.
  virtual QString GetErrorText() = 0;
  // The cells of the item's Excel row: empty, or a JSON array of {"ColId", "Value"}.
  virtual QString GetExcelContent() = 0;
  virtual void SetExcelContent(const QString& value) = 0;
};

// The item kinds that views tell apart by asking for them.
#define BREVIK_YKYJ_ITEM_KIND(Name, guid)         \
  class Name : public virtual IKel_YKYJ_TaxItem { \
   public:                                        \
    BREVIK_INTERFACE(IKel_YKYJ_TaxItem, guid)     \
  };
BREVIK_YKYJ_ITEM_KIND(IKel_YKYJ_TaxItemGZXJ, "{574CF7D2-6403-4DA9-BC63-7CF21A47E825}")
BREVIK_YKYJ_ITEM_KIND(IKel_YKYJ_TaxItemQNJ, "{EF49FDDD-DE2D-4151-8101-A7560726573A}")
BREVIK_YKYJ_ITEM_KIND(IKel_YKYJ_TaxItemLWBC, "{3D475958-8D5F-4227-9D52-FC6FA9A47032}")
#undef BREVIK_YKYJ_ITEM_KIND

// Author's remuneration and contract termination: the tax-free income the
// item derives from its income.
class IKel_YKYJ_TaxItemGCSD : public virtual IKel_YKYJ_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_YKYJ_TaxItem, "{1C2E05CA-AD65-486D-AF48-4995E79065F8}")
  virtual Currency CalcMSSD() = 0;
};
class IKel_YKYJ_TaxItemJCHT : public virtual IKel_YKYJ_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_YKYJ_TaxItem, "{AA453642-FC13-4234-A896-9AADA5C962C1}")
  virtual Currency CalcMSSD() = 0;
};

// Early retirement: the yearly expense deduction, the years to the legal
// age and the deduction over them, kept in the other deductions.
class IKel_YKYJ_TaxItemTQTX : public virtual IKel_YKYJ_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_YKYJ_TaxItem, "{1598BDA3-2EFA-4DEE-85D1-5747EDB928D6}")
  virtual Currency GetNJJCFY() = 0;
  virtual int32_t GetYEARNUM() = 0;
  virtual Currency GetJCFY() = 0;
  virtual void SetJCFY(Currency value) = 0;
  // The other deductions' subtotal.
  virtual Currency GetBQQTKCHJ() = 0;
};

// Equity incentive: a fresh item of a person takes the year's earlier
// months (income, tax-free income, other deductions, donations, withheld tax).
class IKel_YKYJ_TaxItemGQJL : public virtual IKel_YKYJ_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_YKYJ_TaxItem, "{61B94478-39AD-4069-BE2B-A46D6EA7646B}")
  virtual int32_t InitGQJLData() = 0;
};

class IKel_YKYJ_TaxItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{C56E32FE-E601-4984-B9B7-F02C94A72FFD}")
  using IItems::Add;
  // The item at index; none outside the list.
  virtual void GetTaxItem(int index, IntfPtr<IKel_YKYJ_TaxItem>& item) = 0;
  virtual int AddTaxItem(IKel_YKYJ_TaxItem* item) = 0;
  // The index of the item of the key (GetKey, compared without regard to case); -1 when none.
  virtual int IndexOfKey(const QString& key) = 0;
  // Sorts by a property path; numbers (and texts that are numbers) by value, other texts as texts.
  virtual void SortBy(const QString& path, bool ascending) = 0;
};

// What a load selects beyond the current agent: texts matched as parts of
// GH, XM and ZZHM, an income item, and the income months from SDYFQ to SDYFZ
// ("yyyyMM"; both empty: the current income month).
class IKel_YKYJ_TaxQueryCondition : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{5D0B4F3E-8B67-4C0F-9D4A-3E9A1C27B6F1}")
  virtual QString GetGH() = 0;
  virtual QString GetXM() = 0;
  virtual QString GetZZHM() = 0;
  virtual QString GetSDXM() = 0;
  virtual QString GetSDYFQ() = 0;
  virtual QString GetSDYFZ() = 0;
  virtual void SetGH(const QString& value) = 0;
  virtual void SetXM(const QString& value) = 0;
  virtual void SetZZHM(const QString& value) = 0;
  virtual void SetSDXM(const QString& value) = 0;
  virtual void SetSDYFQ(const QString& value) = 0;
  virtual void SetSDYFZ(const QString& value) = 0;
};
