#pragma once

// The tax-payment service and its records, as the host's payment views call
// them: the levy item, the payment batch, the tripartite agreement, the batch
// query condition and the bank payment voucher record, each with its list,
// and the manager. The operations of each interface are in the order the
// views call them by; the identities are fixed.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/Items.h"
#include "Common/Framework/ProgressView.h"
#include "Common/Framework/f_Kel_DeclareInfoIntf.h"
#include "Platform/Currency.h"
#include "Platform/DateTime.h"

#include <QString>

#include <cstdint>

// A levy item: one owed-tax line of a declaration's assessment voucher.
class ITaxPayG3ZSPMItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{B2E11249-96BC-4126-99C3-E6676F6E7633}")
  virtual TDateTime GetJKQX() = 0;
  virtual Currency GetSJSE() = 0;
  virtual QString GetSKGKDM() = 0;
  virtual TDateTime GetSKSSQ_Q() = 0;
  virtual TDateTime GetSKSSQ_Z() = 0;
  virtual Currency GetSL() = 0;
  virtual QString GetWYSBH() = 0;
  virtual Currency GetYBTSE() = 0;
  virtual int32_t GetYZPZMXXH() = 0;
  virtual QString GetYZPZXH() = 0;
  virtual QString GetZSPMDM() = 0;
  virtual QString GetZSPMMC() = 0;
  virtual QString GetZSSWJGDM() = 0;
  virtual QString GetZSXMDM() = 0;
  virtual QString GetZSXMMC() = 0;
  virtual void SetJKQX(TDateTime value) = 0;
  virtual void SetSJSE(Currency value) = 0;
  virtual void SetSKGKDM(const QString& value) = 0;
  virtual void SetSKSSQ_Q(TDateTime value) = 0;
  virtual void SetSKSSQ_Z(TDateTime value) = 0;
  virtual void SetSL(Currency value) = 0;
  virtual void SetWYSBH(const QString& value) = 0;
  virtual void SetYBTSE(Currency value) = 0;
  virtual void SetYZPZMXXH(int32_t value) = 0;
  virtual void SetYZPZXH(const QString& value) = 0;
  virtual void SetZSPMDM(const QString& value) = 0;
  virtual void SetZSPMMC(const QString& value) = 0;
  virtual void SetZSSWJGDM(const QString& value) = 0;
  virtual void SetZSXMDM(const QString& value) = 0;
  virtual void SetZSXMMC(const QString& value) = 0;
  virtual QString GetSKSSSWJGDM() = 0;
  virtual QString GetSKSSSWJGMC() = 0;
  virtual void SetSKSSSWJGDM(const QString& value) = 0;
  virtual void SetSKSSSWJGMC(const QString& value) = 0;
};

// The list operations every payment list offers besides those of IItems:
// IndexOf by identity, Remove (the index, or -1 and nothing changed), Add of
// a new record or of a given one, NewItem without appending, GetItem (none
// outside the list).
#define BREVIK_TAXPAY_LIST_OPERATIONS(Item) \
  using IItems::Add;                        \
  using IItems::GetItem;                    \
  virtual int32_t IndexOf(Item* item) = 0;  \
  virtual int32_t Remove(Item* item) = 0;   \
  virtual IntfPtr<Item> Add() = 0;          \
  virtual int32_t Add(Item* item) = 0;      \
  virtual IntfPtr<Item> NewItem() = 0;      \
  virtual IntfPtr<Item> GetItem(int32_t index) = 0;

class ITaxPayG3ZSPMItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{4948138C-505E-4EEC-BA8C-9180EA329B50}")
  BREVIK_TAXPAY_LIST_OPERATIONS(ITaxPayG3ZSPMItem)
  // The first item of the line number; -1 when none.
  virtual int32_t IndexOfYZPZMXXH(int32_t yzpzmxxh) = 0;
};

// A tripartite deduction agreement between the agent, its bank and the tax authority.
class ITaxPayG3XYItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{1A28C272-4E6C-4AA1-8136-2B29EE55321B}")
  virtual QString GetDJXH() = 0;
  virtual QString GetJKZH() = 0;
  virtual QString GetJKZHMC() = 0;
  virtual QString GetKHYHHH() = 0;
  virtual QString GetPKBZ() = 0;
  virtual QString GetQSYHHH() = 0;
  virtual QString GetSFXYDJUUID() = 0;
  virtual QString GetSFXYH() = 0;
  virtual QString GetSFXYYZTGRQ() = 0;
  virtual QString GetSFXYYZXX() = 0;
  virtual QString GetSFXYZTDM() = 0;
  virtual QString GetSJTBSJ() = 0;
  virtual QString GetXZQHSZDM() = 0;
  virtual QString GetYHHBDM() = 0;
  virtual QString GetYHHBMC() = 0;
  virtual QString GetYHYYWDDM() = 0;
  virtual QString GetSKSSSWJGDM() = 0;
  virtual TDateTime GetGXSJ() = 0;
  // True exactly when the state code is "02".
  virtual bool GetSFYX() = 0;
  virtual void SetDJXH(const QString& value) = 0;
  virtual void SetJKZH(const QString& value) = 0;
  virtual void SetJKZHMC(const QString& value) = 0;
  virtual void SetKHYHHH(const QString& value) = 0;
  virtual void SetPKBZ(const QString& value) = 0;
  virtual void SetQSYHHH(const QString& value) = 0;
  virtual void SetSFXYDJUUID(const QString& value) = 0;
  virtual void SetSFXYH(const QString& value) = 0;
  virtual void SetSFXYYZTGRQ(const QString& value) = 0;
  virtual void SetSFXYYZXX(const QString& value) = 0;
  virtual void SetSFXYZTDM(const QString& value) = 0;
  virtual void SetSJTBSJ(const QString& value) = 0;
  virtual void SetSKSSSWJGDM(const QString& value) = 0;
  virtual void SetXZQHSZDM(const QString& value) = 0;
  virtual void SetYHHBDM(const QString& value) = 0;
  virtual void SetYHHBMC(const QString& value) = 0;
  virtual void SetYHYYWDDM(const QString& value) = 0;
  virtual void SetGXSJ(TDateTime value) = 0;
  virtual QString GetSKSSSWJGMC() = 0;
  virtual void SetSKSSSWJGMC(const QString& value) = 0;
};

class ITaxPayG3XYItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{1AD91836-2BE1-4E82-A59D-C83AE4054084}")
  BREVIK_TAXPAY_LIST_OPERATIONS(ITaxPayG3XYItem)
  virtual int32_t IndexOfSFXYH(const QString& sfxyh) = 0;
  virtual int32_t IndexOfJKZH(const QString& jkzh) = 0;
  // The account of the first agreement of the account name; empty when none.
  virtual QString GetJKZHByJKZHMC(const QString& jkzhmc) = 0;
};

// A payment batch: one declaration to be paid, with its levy items.
class ITaxPayG3PCItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{0AF6943D-EA6D-4AD3-AAEF-3CDA04433F25}")
  virtual QString GetBBLB() = 0;
  virtual QString GetDZSPHM() = 0;
  virtual TDateTime GetJKQX() = 0;
  virtual QString GetKKFHDM() = 0;
  virtual QString GetKKFHMC() = 0;
  virtual QString GetSDYF() = 0;
  virtual Currency GetSJSE() = 0;
  virtual TDateTime GetSKSSQ_Q() = 0;
  virtual TDateTime GetSKSSQ_Z() = 0;
  // The batch's own list, the same on every call.
  virtual IntfPtr<ITaxPayG3ZSPMItems> GetZSPMItems() = 0;
  virtual QString GetWYSBH() = 0;
  virtual Currency GetYBTSE() = 0;
  virtual TDateTime GetJKRQ() = 0;
  virtual int32_t GetJKZT() = 0;
  virtual QString GetJKXX() = 0;
  virtual QString GetYZPZXH() = 0;
  virtual Currency GetSJSEHZ() = 0;
  virtual Currency GetYBTSEHZ() = 0;
  virtual int32_t GetKKFKTBBZ() = 0;
  virtual QString GetSFXYH() = 0;
  // The stored agreement of the batch's number, read afresh; none when there is none.
  virtual IntfPtr<ITaxPayG3XYItem> GetSFXY() = 0;
  virtual void SetBBLB(const QString& value) = 0;
  virtual void SetDZSPHM(const QString& value) = 0;
  virtual void SetJKQX(TDateTime value) = 0;
  virtual void SetKKFHDM(const QString& value) = 0;
  virtual void SetKKFHMC(const QString& value) = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual void SetSJSE(Currency value) = 0;
  virtual void SetSKSSQ_Q(TDateTime value) = 0;
  virtual void SetSKSSQ_Z(TDateTime value) = 0;
  virtual void SetWYSBH(const QString& value) = 0;
  virtual void SetYBTSE(Currency value) = 0;
  virtual void SetJKRQ(TDateTime value) = 0;
  virtual void SetJKZT(int32_t value) = 0;
  virtual void SetJKXX(const QString& value) = 0;
  virtual void SetYZPZXH(const QString& value) = 0;
  virtual void SetSJSEHZ(Currency value) = 0;
  virtual void SetYBTSEHZ(Currency value) = 0;
  virtual void SetKKFKTBBZ(int32_t value) = 0;
  virtual void SetSFXYH(const QString& value) = 0;
  // The text of a payment state 0 to 5; empty text for any other.
  virtual void GetJKZTText(int32_t state, QString& text) = 0;
  virtual QString GetYBLSH() = 0;
  virtual void SetYBLSH(const QString& value) = 0;
};

class ITaxPayG3PCItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{EC7235D5-90A7-49B4-A032-A64B940DD21D}")
  BREVIK_TAXPAY_LIST_OPERATIONS(ITaxPayG3PCItem)
  virtual int32_t IndexOfWYSBH(const QString& wysbh) = 0;
  virtual int32_t IndexOfYZPZXH(const QString& yzpzxh) = 0;
};

#undef BREVIK_TAXPAY_LIST_OPERATIONS

// The condition of a batch query: a payment state (0 or below: every state)
// and a range of income months (empty: open).
class ITaxPayG3PCQueryCondition : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{C0E072C3-43C8-482E-8EC3-1A8604CFC881}")
  virtual int32_t GetJKZT() = 0;
  virtual QString GetSDYF_Q() = 0;
  virtual QString GetSDYF_Z() = 0;
  virtual TDateTime GetRQ_Q() = 0;
  virtual TDateTime GetRQ_Z() = 0;
  virtual void SetJKZT(int32_t value) = 0;
  virtual void SetRQ_Q(TDateTime value) = 0;
  virtual void SetRQ_Z(TDateTime value) = 0;
  virtual void SetSDYF_Q(const QString& value) = 0;
  virtual void SetSDYF_Z(const QString& value) = 0;
  // State -1, both dates the smallest date-time, both months empty.
  virtual void Reset() = 0;
};

// The printing history of the bank payment vouchers of one declaration.
class ITaxPayYHDJKPZItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{E75E477A-3F8C-4803-BA5D-2807E19C58A3}")
  virtual IntfPtr<IKel_DeclareInfo> GetDeclareInfo() = 0;
  virtual int32_t GetDYCS() = 0;
  virtual TDateTime GetDYSJ() = 0;
  virtual Currency GetSJJE() = 0;
  virtual QString GetWYSBH() = 0;
  virtual QString GetYHDZSPHM() = 0;
  virtual void SetDeclareInfo(IKel_DeclareInfo* value) = 0;
  virtual void SetDYCS(int32_t value) = 0;
  virtual void SetDYSJ(TDateTime value) = 0;
  virtual void SetSJJE(Currency value) = 0;
  virtual void SetWYSBH(const QString& value) = 0;
  virtual void SetYHDZSPHM(const QString& value) = 0;
};

class ITaxPayYHDJKPZItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{8244EF26-0958-4BC8-BC5D-B696601BB0A6}")
  using IItems::Add;
  using IItems::GetItem;
  virtual IntfPtr<ITaxPayYHDJKPZItem> GetItem(int32_t index) = 0;
  virtual int32_t Add(ITaxPayYHDJKPZItem* item) = 0;
  virtual IntfPtr<ITaxPayYHDJKPZItem> NewItem() = 0;
};

// The export description of a payment list.
class IExportInfo;

// The tax-payment manager, the one service of its library. Integer results
// are 0 for success and -1 for failure, the reasons in the error list, unless
// an operation says otherwise; every progress view may be none.
class ITaxPayG3Manager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{AC8AA490-78C3-457F-AE75-09C647DC0062}")
  // The manager's one error list.
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // The stored batches of the condition's months whose declarations exist.
  virtual int32_t LoadObjects(ITaxPayG3PCQueryCondition* condition, IntfPtr<ITaxPayG3PCItems>& items,
                              IProgressView* progress) = 0;
  // Replaces the stored agreements by those the tax office holds.
  virtual int32_t DownLoadXY(IntfPtr<ITaxPayG3XYItems>& items, IProgressView* progress) = 0;
  virtual int32_t LoadXYObjects(IntfPtr<ITaxPayG3XYItems>& items, IInterface* condition, IProgressView* progress) = 0;
  // The owed tax of the condition's accepted, unpaid declarations as batches.
  virtual int32_t DownLoadMX(IntfPtr<ITaxPayG3PCItems>& items, ITaxPayG3PCQueryCondition* condition,
                             IProgressView* progress) = 0;
  // 0 all paid, 2 partly paid, -1.
  virtual int32_t PayTax(ITaxPayG3XYItem* agreement, IntfPtr<ITaxPayG3PCItems>& items, IProgressView* progress) = 0;
  virtual int32_t FeedBack(ITaxPayG3PCQueryCondition* condition, IProgressView* progress) = 0;
  // True when some declaration waits for its payment's result.
  virtual bool CanFeedBack() = 0;
  virtual int32_t ExprotObjects(IExportInfo* info, IProgressView* progress) = 0;
  virtual IntfPtr<ITaxPayG3PCQueryCondition> NewPCQueryCondition() = 0;
  virtual IntfPtr<ITaxPayG3XYItems> NewXYItems() = 0;
  virtual IntfPtr<ITaxPayG3PCItems> NewPCItems() = 0;
  virtual int32_t PrintYHJKPZ(ITaxPayYHDJKPZItems* items, IProgressView* progress) = 0;
  virtual IntfPtr<ITaxPayYHDJKPZItems> NewYHDJKPZItems() = 0;
  virtual int32_t LoadTaxPayYHDJKPZObject(ITaxPayYHDJKPZItems* items) = 0;
  // -1 with a warning when a printed voucher's amount exceeds its corrected declaration's tax.
  virtual int32_t CompareYkjseWithHisDeclareInfo(ITaxPayYHDJKPZItems* items) = 0;
  // Whether payment is due for the condition's months, fetching pending
  // declaration feedback on the way; the reasons when not are in the list.
  virtual int32_t AutoFeedBack(ITaxPayG3PCQueryCondition* condition, bool& needPay, IProgressView* progress) = 0;
  virtual int32_t ExportYHJKPZ(ITaxPayYHDJKPZItems* items, const QString& fileName, IProgressView* progress) = 0;
  virtual int32_t CancelYHJKPZ(ITaxPayYHDJKPZItems* items, IProgressView* progress) = 0;
  virtual int32_t PayTax_YB(ITaxPayG3XYItem* agreement, IntfPtr<ITaxPayG3PCItems>& items, IProgressView* progress) = 0;
  virtual int32_t FeedBack_YB(ITaxPayG3PCQueryCondition* condition, ITaxPayG3PCItems* items,
                              IProgressView* progress) = 0;
  // The agreements of the agent of the numeric identifier, updated since the
  // condition's lower bound when one is given.
  virtual int32_t LoadXYObjectsEx(const QString& kjywrid, IntfPtr<ITaxPayG3XYItems>& items, IInterface* condition,
                                  IProgressView* progress) = 0;
  // "SFXY" (by tripartite agreement, the default) or "YHD" (at the bank).
  virtual QString GetPayTaxModel() = 0;
  virtual void SetPayTaxModel(const QString& model) = 0;
};

// The agreement query condition a caller of LoadXYObjectsEx may pass: its
// first own operation is the lower bound of the agreements' update time.
class ITaxPayG3XYQueryCondition : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{5D2B7A61-3C0E-4F1A-9B8E-7A41C2D9E0F3}")
  virtual TDateTime GetGXSJ_Q() = 0;
};
