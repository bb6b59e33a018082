/*
 * Carries a month's insurance data between the database rows, the checks and the callers. Both
 * kinds of item share the keys and the three amounts of a base class and add text fields of their
 * own. A summary holds one person's items beside the total they must reach, and a summary list
 * gathers the summaries of a month. The manager works through the interfaces and treats both kinds
 * alike; the maker function given to a summary decides which class its item copies get.
 */
#pragma once

// The insurance schedules' objects: the two kinds of item, the summary of a
// person and their lists.

#include "YKYJScheduleBase.h"

#include "Common/Framework/YKYJSYBXManagerIntf.h"

// The setters take any value. Limits and formats are judged later by the manager's Check, so an
// item being edited may hold invalid data.
class TKel_YKYJ_BXItem : public TInterfaced<TBusinessObject, IKel_YKYJ_BXItem> {
  BREVIK_PUBLISHED(TKel_YKYJ_BXItem, TBusinessObject)

 public:
  int32_t GetKJYWRID() override { return FKJYWRID; }
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  QString GetSDYF() override { return FSDYF; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  QString GetNSRID() override { return FNSRID; }
  void SetNSRID(const QString& value) override;
  IntfPtr<INsrItem> GetNsr() override;
  void SetNsr(INsrItem* person) override;
  Currency GetNDBF() override { return FNDBF; }
  void SetNDBF(Currency value) override { FNDBF = value; }
  Currency GetYDBF() override { return FYDBF; }
  void SetYDBF(Currency value) override { FYDBF = value; }
  Currency GetBQKCJE() override { return FBQKCJE; }
  void SetBQKCJE(Currency value) override { FBQKCJE = value; }
  void Assign(IKel_YKYJ_BXItem* source) override;

 private:
  int32_t FKJYWRID = 0;
  QString FSDYF;
  QString FNSRID;
  Currency FNDBF;
  // Zero is allowed, and the manager then skips the comparison of FBQKCJE with it.
  Currency FYDBF;
  // The amount the summary adds up. Check wants it above zero and within the kind's cap.
  Currency FBQKCJE;
  TSchedulePerson FPerson;
};

class TKel_YKYJ_SYJKBXItem final : public TInterfaced<TKel_YKYJ_BXItem, IKel_YKYJ_SYJKBXItem> {
  BREVIK_PUBLISHED(TKel_YKYJ_SYJKBXItem, TKel_YKYJ_BXItem)

 public:
  QString GetSYSBM() override { return FSYSBM; }
  void SetSYSBM(const QString& value) override { FSYSBM = value; }
  QString GetBDSXRQ() override { return FBDSXRQ; }
  void SetBDSXRQ(const QString& value) override { FBDSXRQ = value; }
  QString GetSSQQ() override { return FSSQQ; }
  void SetSSQQ(const QString& value) override { FSSQQ = value; }
  QString GetSSQZ() override { return FSSQZ; }
  void SetSSQZ(const QString& value) override { FSSQZ = value; }

 private:
  QString FSYSBM;
  // A date as text, yyyy-MM-dd; it may not be empty when checked.
  QString FBDSXRQ;
  QString FSSQQ;
  QString FSSQZ;
};

class TKel_YKYJ_SYYLBXItem final : public TInterfaced<TKel_YKYJ_BXItem, IKel_YKYJ_SYYLBXItem> {
  BREVIK_PUBLISHED(TKel_YKYJ_SYYLBXItem, TKel_YKYJ_BXItem)

 public:
  QString GetSYYLZHBH() override { return FSYYLZHBH; }
  void SetSYYLZHBH(const QString& value) override { FSYYLZHBH = value; }
  QString GetSBKCYF_Q() override { return FSBKCYF_Q; }
  void SetSBKCYF_Q(const QString& value) override { FSBKCYF_Q = value; }
  QString GetSBKCYF_Z() override { return FSBKCYF_Z; }
  void SetSBKCYF_Z(const QString& value) override { FSBKCYF_Z = value; }
  QString GetBSJYM() override { return FBSJYM; }
  void SetBSJYM(const QString& value) override { FBSJYM = value; }

 private:
  QString FSYYLZHBH;
  // A month as six digits, such as 202401. CopyEnteredFields copies it to FSBKCYF_Z when that is
  // empty.
  QString FSBKCYF_Q;
  QString FSBKCYF_Z;
  QString FBSJYM;
};

class TKel_YKYJ_BXItems final : public TInterfaced<TItems, IKel_YKYJ_BXItems> {
 public:
  IntfPtr<IKel_YKYJ_BXItem> GetBXItem(int index) override { return ItemAs<IKel_YKYJ_BXItem>(*this, index); }
  int AddBXItem(IKel_YKYJ_BXItem* item) override { return TItems::Add(item); }
};

// The interface methods offer no setters for the keys and amounts: they come from the constructor,
// and later changes go through Assign or through SetValue by field name.
class TKel_YKYJ_BXSummary final : public TInterfaced<TBusinessObject, IKel_YKYJ_BXSummary> {
  BREVIK_PUBLISHED(TKel_YKYJ_BXSummary, TBusinessObject)

 public:
  // An empty summary whose item copies the kind's maker gives.
  explicit TKel_YKYJ_BXSummary(IKel_YKYJ_BXItem* (*newItem)());
  TKel_YKYJ_BXSummary(IKel_YKYJ_BXItem* (*newItem)(), int32_t agent, const QString& month, const QString& nsrId,
                      Currency total, Currency income);

  int32_t GetKJYWRID() override { return FKJYWRID; }
  QString GetSDYF() override { return FSDYF; }
  QString GetNSRID() override { return FNSRID; }
  IntfPtr<INsrItem> GetNsr() override;
  Currency GetTotal() override { return FTotal; }
  Currency GetIncome() override { return FIncome; }
  int32_t GetFillState() override;
  IntfPtr<IKel_YKYJ_BXItems> GetItems() override { return FItems; }
  void Assign(IKel_YKYJ_BXSummary* source) override;

  // The BQKCJE total of the items.
  Currency ItemTotal();

 private:
  // Must point to a maker, since Assign calls it for every item it copies.
  IKel_YKYJ_BXItem* (*FNewItem)();
  int32_t FKJYWRID = 0;
  QString FSDYF;
  QString FNSRID;
  // The deduction on the month's tax items, which the items have to add up to; it is not computed
  // from FItems.
  Currency FTotal;
  Currency FIncome;
  // Created by both constructors, so even an empty summary gives a list, and callers add items
  // straight to it.
  IntfPtr<IKel_YKYJ_BXItems> FItems;
  TSchedulePerson FPerson;
};

class TKel_YKYJ_BXSummarys final : public TInterfaced<TItems, IKel_YKYJ_BXSummarys> {
 public:
  IntfPtr<IKel_YKYJ_BXSummary> GetSummary(int index) override { return ItemAs<IKel_YKYJ_BXSummary>(*this, index); }
  int AddSummary(IKel_YKYJ_BXSummary* summary) override { return TItems::Add(summary); }
  int32_t GetPersonCount() override;
  Currency GetTotalAmount() override;
  int32_t GetFillState() override;
};
