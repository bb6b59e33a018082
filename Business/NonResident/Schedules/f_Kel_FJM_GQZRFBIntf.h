#pragma once

// The equity-transfer schedules of the non-resident declaration: one schedule
// per equity-transfer income row of a month, with the transfer terms of its
// contracts (the transferor's side) and the transferees of each contract, and
// the manager that keeps a month of them.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/Items.h"
#include "Common/Framework/NsrItemIntf.h"
#include "Common/Framework/ProgressView.h"
#include "Platform/Currency.h"
#include "Platform/DateTime.h"

// The checks take a parameter text: "CHECK=ALL" collects every message, any
// other value stops at the first failure. The error text is emptied first;
// the result is whether it stays empty.

// One transfer contract seen from the transferor.
class IFJM_GQZR_TRANSFEROR_Item : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{C506C214-30F6-4A61-80D3-6F0FF5C27578}")
  virtual int32_t GetKJYWRID() = 0;
  virtual QString GetSDYF() = 0;
  virtual QString GetNSRID() = 0;
  virtual QString GetGQZRWYID() = 0;
  virtual QString GetZRHTBH() = 0;
  virtual Currency GetGQZRFE() = 0;
  virtual Currency GetZRGQZQYZGFBZ() = 0;
  virtual Currency GetGQZRHTXYJG() = 0;
  virtual Currency GetGQYZ() = 0;
  virtual Currency GetXGHLSF() = 0;
  virtual Currency GetYHS() = 0;
  virtual bool GetSFFQDYNS() = 0;
  virtual QString GetBABH() = 0;
  virtual QString GetBZ() = 0;
  virtual bool Verify(const QString& params, QString& error) = 0;
  // The published properties compared exactly as text.
  virtual bool IsEqual(IFJM_GQZR_TRANSFEROR_Item* other) = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual void SetNSRID(const QString& value) = 0;
  virtual void SetGQZRWYID(const QString& value) = 0;
  virtual void SetZRHTBH(const QString& value) = 0;
  virtual void SetGQZRFE(Currency value) = 0;
  virtual void SetZRGQZQYZGFBZ(Currency value) = 0;
  virtual void SetGQZRHTXYJG(Currency value) = 0;
  virtual void SetGQYZ(Currency value) = 0;
  virtual void SetXGHLSF(Currency value) = 0;
  virtual void SetYHS(Currency value) = 0;
  virtual void SetSFFQDYNS(bool value) = 0;
  virtual void SetBABH(const QString& value) = 0;
  virtual void SetBZ(const QString& value) = 0;
};

// One transferee of a contract, linked to its transfer term by ZRHTBH.
class IFJM_GQZR_TRANSFEREE_Item : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{54642D0C-AEE0-4816-B98C-C27E54736287}")
  virtual int32_t GetKJYWRID() = 0;
  virtual QString GetSDYF() = 0;
  virtual QString GetNSRID() = 0;
  virtual QString GetGQZRWYID() = 0;
  virtual QString GetZRHTBH() = 0;
  // 1 natural person, 2 organisation.
  virtual int32_t GetSRFLX() = 0;
  virtual QString GetKJYWRBM() = 0;
  virtual QString GetKJYWRMC() = 0;
  virtual Currency GetYHS() = 0;
  // 1 immediate family, 2 not.
  virtual int32_t GetYGQCRFGX() = 0;
  virtual QString GetBZ() = 0;
  virtual bool Verify(const QString& params, QString& error) = 0;
  virtual bool IsEqual(IFJM_GQZR_TRANSFEREE_Item* other) = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual void SetNSRID(const QString& value) = 0;
  virtual void SetGQZRWYID(const QString& value) = 0;
  virtual void SetZRHTBH(const QString& value) = 0;
  virtual void SetSRFLX(int32_t value) = 0;
  virtual void SetKJYWRBM(const QString& value) = 0;
  virtual void SetKJYWRMC(const QString& value) = 0;
  virtual void SetYHS(Currency value) = 0;
  virtual void SetYGQCRFGX(int32_t value) = 0;
  virtual void SetBZ(const QString& value) = 0;
};

// The typed lists of terms and transferees; their entries are shared.
template <class I, class Self>
class IFJM_GQZR_RecordItems : public virtual IItems {
 public:
  using IItems::Add;
  using IItems::GetItem;
  using IItems::SetItem;
  // None outside the list.
  virtual IntfPtr<I> GetItem(int index) = 0;
  virtual int Add(I* item) = 0;
  // A new list of the entries of a schedule key (compared exactly).
  virtual void GetItemsByGQZRWYID(const QString& gqzrwyid, IntfPtr<Self>& items) = 0;
  // The same count and pairwise equal entries.
  virtual bool IsEqual(Self* other) = 0;
  // Replaces the entries by copies of the source's.
  virtual void AssignItems(Self* source) = 0;
  virtual void SetItem(int index, I* item) = 0;
};

class IFJM_GQZR_TRANSFEROR_Items : public IFJM_GQZR_RecordItems<IFJM_GQZR_TRANSFEROR_Item, IFJM_GQZR_TRANSFEROR_Items> {
 public:
  BREVIK_INTERFACE(IItems, "{FFC58063-375A-4D12-95D3-1FC9DB1C94EB}")
};

class IFJM_GQZR_TRANSFEREE_Items : public IFJM_GQZR_RecordItems<IFJM_GQZR_TRANSFEREE_Item, IFJM_GQZR_TRANSFEREE_Items> {
 public:
  BREVIK_INTERFACE(IItems, "{6B4A08E3-2FD0-4A0A-94D2-A505633C7D08}")
};

// One schedule: the invested enterprise and the transfer of one income row
// (GQZRWYID, the row's WYID) of a person.
class IFJM_GQZR_Item : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{CB213E66-3F26-4AD0-A074-F6DEDD217917}")
  virtual int32_t GetKJYWRID() = 0;
  virtual QString GetSDYF() = 0;
  // The linked person's; empty without one, as are GH, XM, ZZLX, ZZHM and NSRSBH.
  virtual QString GetNSRID() = 0;
  virtual QString GetGQZRWYID() = 0;
  // The linked person; none when there is no link.
  virtual IntfPtr<INsrItem> GetNsrItem() = 0;
  virtual QString GetGH() = 0;
  virtual QString GetXM() = 0;
  virtual QString GetZZLX() = 0;
  virtual QString GetZZHM() = 0;
  virtual QString GetNSRSBH() = 0;
  // 0 declared by the withholding agent, 1 by the invested enterprise.
  virtual int32_t GetGQZRGRSDSSBLX() = 0;
  virtual QString GetBTZQYKJYWRBM() = 0;
  virtual QString GetBTZQYMC() = 0;
  virtual QString GetBTZQYDJXH() = 0;
  virtual Currency GetBTZQYZCZB() = 0;
  virtual TDateTime GetGQZRSJ() = 0;
  virtual Currency GetZRSQYZMJZCJE() = 0;
  virtual Currency GetSSZB() = 0;
  virtual Currency GetZBGJ() = 0;
  virtual Currency GetYYGJ() = 0;
  virtual Currency GetWFPLR() = 0;
  virtual Currency GetQTZCJE() = 0;
  virtual Currency GetYYGDZCDQYZRSJZCGYJZ() = 0;
  // For a schedule read from the table, the position of its income row in
  // the manager's keys (-1 without one); 0 for a new one.
  virtual int32_t GetTag() = 0;
  // The schedule's own lists, not copies.
  virtual void GetTransferorItems(IntfPtr<IFJM_GQZR_TRANSFEROR_Items>& items) = 0;
  virtual void GetTransfereeItems(IntfPtr<IFJM_GQZR_TRANSFEREE_Items>& items) = 0;
  // The schedule's fields, its terms and transferees section by section, and
  // the terms without a transferee of their contract.
  virtual bool Verify(const QString& params, QString& error) = 0;
  virtual void Clone(IntfPtr<IFJM_GQZR_Item>& copy) = 0;
  // The published properties exactly as text, then both lists.
  virtual bool IsEqual(IFJM_GQZR_Item* other) = 0;
  // The source's properties (NSRID linking the person anew) and copies of its lists.
  virtual void CopyFrom(IFJM_GQZR_Item* source) = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual void SetSDYF(const QString& value) = 0;
  // Links the store's person of that identifier, or none when it is unknown.
  virtual void SetNSRID(const QString& value) = 0;
  virtual void SetGQZRWYID(const QString& value) = 0;
  virtual void SetNsrItem(INsrItem* person) = 0;
  virtual void SetGQZRGRSDSSBLX(int32_t value) = 0;
  virtual void SetBTZQYKJYWRBM(const QString& value) = 0;
  virtual void SetBTZQYMC(const QString& value) = 0;
  virtual void SetBTZQYDJXH(const QString& value) = 0;
  virtual void SetBTZQYZCZB(Currency value) = 0;
  virtual void SetGQZRSJ(TDateTime value) = 0;
  virtual void SetZRSQYZMJZCJE(Currency value) = 0;
  virtual void SetSSZB(Currency value) = 0;
  virtual void SetZBGJ(Currency value) = 0;
  virtual void SetYYGJ(Currency value) = 0;
  virtual void SetWFPLR(Currency value) = 0;
  virtual void SetQTZCJE(Currency value) = 0;
  virtual void SetYYGDZCDQYZRSJZCGYJZ(Currency value) = 0;
  virtual void SetTag(int32_t value) = 0;
  // The given list object is shared, not copied.
  virtual void SetTransferorItems(IFJM_GQZR_TRANSFEROR_Items* items) = 0;
  virtual void SetTransfereeItems(IFJM_GQZR_TRANSFEREE_Items* items) = 0;
};

// The schedules of a month.
class IFJM_GQZR_Items : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{154D8065-5AEE-4139-9642-B002CBF4244C}")
  using IItems::Add;
  using IItems::GetItem;
  using IItems::SetItem;
  virtual IntfPtr<IFJM_GQZR_Item> GetItem(int index) = 0;
  // 4 empty; 1 when no schedule has a transfer term, 2 when every one has, else 3.
  virtual int32_t GetFillState() = 0;
  virtual int Add(IFJM_GQZR_Item* item) = 0;
  // The first schedule of the key (compared exactly), or none.
  virtual void FindByGQZRWYID(const QString& gqzrwyid, IntfPtr<IFJM_GQZR_Item>& item) = 0;
  virtual int IndexOfGQZRWYID(const QString& gqzrwyid) = 0;
  // The number of distinct persons (NSRID without regard to letter case).
  virtual int GetPersonCount() = 0;
  virtual void SetItem(int index, IFJM_GQZR_Item* item) = 0;
};

// The equity-transfer schedule manager: the schedules of the current agent
// and the declaration manager's income month. Each operation starts with an
// empty error list.
class IFJM_GQZRFB_Manager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{F8B20374-0CC2-450D-8B65-AC6D7A8DC306}")
  virtual void GetErrorInfo(IntfPtr<IErrorInfo>& errorInfo) = 0;
  // The month's schedules, one per usable equity-transfer income row: the
  // manager's own list, not a copy.
  virtual void GetItems(IntfPtr<IFJM_GQZR_Items>& items) = 0;
  // The stored schedules of the month that belong to no usable income row,
  // with empty lists; the manager's own list.
  virtual void GetInvalidItems(IntfPtr<IFJM_GQZR_Items>& items) = 0;
  // Whether the schedules allow the month to be declared: loads the month
  // when it is not the loaded one, then checks every schedule in full. False
  // with the reasons in the error list, one line per schedule.
  virtual bool GetCanDeclare() = 0;
  // Loads the month's schedules; the parameter text is not consulted and the
  // progress view may be none. False with the reason in the error list.
  virtual bool Init(const QString& params, IProgressView* progress) = 0;
  // New records, not added to any list.
  virtual void NewItem(IntfPtr<IFJM_GQZR_Item>& item) = 0;
  virtual void NewItems(IntfPtr<IFJM_GQZR_Items>& items) = 0;
  virtual void NewTransferorItem(IntfPtr<IFJM_GQZR_TRANSFEROR_Item>& item) = 0;
  virtual void NewTransfereeItem(IntfPtr<IFJM_GQZR_TRANSFEREE_Item>& item) = 0;
  // Stores a schedule with its terms and transferees in place of its stored
  // rows, or deletes them all; 0, or -1 with nothing changed.
  virtual int32_t SaveObject(IFJM_GQZR_Item* item, bool deleted) = 0;
  // SaveObject for each schedule of a list, each taking effect whole or not
  // at all; 0 all saved, 1 some failed, -1 none saved.
  virtual int32_t SaveObjects(IFJM_GQZR_Items* items, bool deleted, IProgressView* progress) = 0;
  // Writes one workbook per schedule of the manager's own list (the list
  // given and the integer are not consulted) that has terms with transferees
  // of their contracts, from the export template, into the folder (made when
  // missing): "<name>_<document type>_<number>_<month>_个人股东股权转让信息表.xls",
  // an earlier file of that name moved aside. An empty list loads the month
  // first. 0, or -1 with the reason.
  virtual int32_t ExportObjects(IFJM_GQZR_Items* items, const QString& folder, int32_t flags,
                                IProgressView* progress) = 0;
  // Empties the schedules, the invalid schedules, the keys and the error list.
  virtual void ClearItems() = 0;
};
