#pragma once

// The month's reduction schedule and tax-treaty schedule of non-resident
// income: reduction matters, the reduction summary of one person, income item
// and reduction way with its matters, the treaty matter of one income row,
// their lists and the query condition of the reduction lists.

#include <QString>
#include <cstdint>

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/Items.h"
#include "Common/Framework/NsrItemIntf.h"
#include "Common/Framework/QueryCondition.h"
#include "Platform/Currency.h"
#include "Platform/IntfPtr.h"

// The fill states of summaries, treaty matters and their lists.
inline constexpr int32_t JMState_Empty = 1;       // nothing filled in
inline constexpr int32_t JMState_Filled = 2;      // complete
inline constexpr int32_t JMState_Incomplete = 3;  // partly filled, or amounts that disagree
inline constexpr int32_t JMState_NoEntries = 4;   // an empty list

// The reduction matter of author's remuneration that cannot stand alone.
inline constexpr const char16_t* kJMSXAuthorOther = u"SXA031999999";

// One reduction matter.
class IKel_FJM_JMItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{F5DA008D-1019-4C53-BCA9-E8EE72955447}")
  virtual int32_t GetKJYWRID() = 0;
  virtual IntfPtr<INsrItem> GetNsrItem() = 0;
  virtual QString GetNSRID() = 0;
  virtual QString GetSDYF() = 0;
  virtual QString GetSDXM() = 0;
  virtual QString GetJMSX() = 0;
  virtual QString GetJMXZ() = 0;
  virtual Currency GetJMJE() = 0;
  virtual int32_t GetSJLY() = 0;
  virtual int32_t GetJMFS() = 0;
  virtual QString GetTag() = 0;
  virtual void SetTag(const QString& value) = 0;
  virtual void SetSJLY(int32_t value) = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual void SetNsrItem(INsrItem* value) = 0;
  virtual void SetNSRID(const QString& value) = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual void SetSDXM(const QString& value) = 0;
  virtual void SetJMSX(const QString& value) = 0;
  virtual void SetJMXZ(const QString& value) = 0;
  virtual void SetJMJE(Currency value) = 0;
  virtual void SetJMFS(int32_t value) = 0;
  // Takes the other matter's properties and person.
  virtual void Assign(IKel_FJM_JMItem* source) = 0;
};

class IKel_FJM_JMItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{590DA4E7-2BD1-416F-BFA2-470151EBD57A}")
  using IItems::GetItem;
  using IItems::SetItem;
  // The matter at index; none outside the list.
  virtual IntfPtr<IKel_FJM_JMItem> GetItem(int index) = 0;
  virtual void SetItem(int index, IKel_FJM_JMItem* item) = 0;
  // Replaces the entries by copies of the other list's matters.
  virtual void AssignItems(IKel_FJM_JMItems* source) = 0;
};

// The reductions of one person, income item and reduction way.
class IKel_FJM_JMSummary : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{5676702C-C3BB-4A34-B798-81E3258C8E8B}")
  virtual int32_t GetKJYWRID() = 0;
  virtual IntfPtr<INsrItem> GetNsrItem() = 0;
  virtual QString GetNSRID() = 0;
  virtual QString GetSDYF() = 0;
  virtual QString GetSDXM() = 0;
  // The summary's own list of matters; there always is one.
  virtual IntfPtr<IKel_FJM_JMItems> GetJMItems() = 0;
  // The sum of the matters' amounts.
  virtual Currency GetItemsJMJE() = 0;
  virtual int32_t GetJMFS() = 0;
  // JMState_Empty without matters, JMState_Incomplete when the matters do not
  // cover the amount, else JMState_Filled.
  virtual int32_t GetState() = 0;
  // The amount the matters must cover.
  virtual Currency GetJMJE() = 0;
  virtual void SetJMFS(int32_t value) = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual void SetNsrItem(INsrItem* value) = 0;
  virtual void SetNSRID(const QString& value) = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual void SetSDXM(const QString& value) = 0;
  virtual void SetJMJE(Currency value) = 0;
  // Setting none gives the summary a new empty list.
  virtual void SetJMItems(IKel_FJM_JMItems* items) = 0;
  // Takes the other summary's properties and person, and copies of its matters.
  virtual void Assign(IKel_FJM_JMSummary* source) = 0;
};

class IKel_FJM_JMSummarys : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{24BDEAFD-BC6E-4A53-8A50-FAA481657FAE}")
  using IItems::GetItem;
  using IItems::SetItem;
  // The summary at index; none outside the list.
  virtual IntfPtr<IKel_FJM_JMSummary> GetItem(int index) = 0;
  // JMState_NoEntries when empty, JMState_Empty or JMState_Filled when every
  // summary is in that state, else JMState_Incomplete.
  virtual int32_t GetState() = 0;
  // The number of summaries with at least one matter, and the sum of their matters' amounts.
  virtual int32_t GetFilledCount() = 0;
  virtual Currency GetItemsJMJE() = 0;
  virtual void SetItem(int index, IKel_FJM_JMSummary* item) = 0;
  // The first summary of the person, income item and way (texts compared exactly), or none.
  virtual void Find(const QString& nsrid, const QString& sdxm, int32_t jmfs, IntfPtr<IKel_FJM_JMSummary>& summary) = 0;
  // Replaces the entries by copies of the other list's summaries.
  virtual void AssignItems(IKel_FJM_JMSummarys* source) = 0;
};

// The tax-treaty matter of one income row.
class IKel_FJM_SSXDItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{50FEAEDB-2957-4B26-A3FF-F08974B2FEAF}")
  virtual int32_t GetKJYWRID() = 0;
  virtual IntfPtr<INsrItem> GetNsrItem() = 0;
  virtual QString GetNSRID() = 0;
  // The income row the matter belongs to.
  virtual QString GetFLDBID() = 0;
  virtual QString GetSDXM() = 0;
  virtual QString GetSDYF() = 0;
  // The income type under the treaty.
  virtual QString GetXDNR() = 0;
  // The person's country or region code; empty without a person.
  virtual QString GetXDGJDM() = 0;
  // The treaty's name and article as the reduction dictionary gives them for SSXDDM.
  virtual QString GetSSXDMCJTK() = 0;
  virtual Currency GetJMSE() = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual void SetNsrItem(INsrItem* value) = 0;
  virtual void SetNSRID(const QString& value) = 0;
  virtual void SetFLDBID(const QString& value) = 0;
  virtual void SetSDXM(const QString& value) = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual void SetXDNR(const QString& value) = 0;
  // Accepted and without effect: the text follows SSXDDM.
  virtual void SetSSXDMCJTK(const QString& value) = 0;
  virtual void SetJMSE(Currency value) = 0;
  virtual QString GetSSXDDM() = 0;
  virtual QString GetSSXDTK() = 0;
  virtual QString GetSSXDJMSXDM() = 0;
  virtual QString GetSSXDJMXZDM() = 0;
  virtual void SetSSXDDM(const QString& value) = 0;
  virtual void SetSSXDTK(const QString& value) = 0;
  virtual void SetSSXDJMSXDM(const QString& value) = 0;
  virtual void SetSSXDJMXZDM(const QString& value) = 0;
  // JMState_Filled when the income type and the four treaty fields are all
  // filled in, else JMState_Empty.
  virtual int32_t GetTXZT() = 0;
};

// A list of treaty matters. Indexes outside the list raise EListError "List
// index out of bounds (index)" and leave the list unchanged.
class IKel_FJM_SSXDItems : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{BA743104-1BF6-49F6-AACD-BAAE917748F3}")
  // The matter at index; none for an empty entry.
  virtual IntfPtr<IKel_FJM_SSXDItem> GetItem(int index) = 0;
  virtual void SetItem(int index, IKel_FJM_SSXDItem* item) = 0;
  // Appends the matter; returns its index.
  virtual int Add(IKel_FJM_SSXDItem* item) = 0;
  // Appends every matter of the other list after the present ones.
  virtual void AddItems(IKel_FJM_SSXDItems* source) = 0;
  // Index runs from 0 to Count.
  virtual void Insert(IKel_FJM_SSXDItem* item, int index) = 0;
  // The first matter of the same person (by the person's identifier), agent,
  // income item, month and income row; -1 when none.
  virtual int IndexOf(IKel_FJM_SSXDItem* item) = 0;
  virtual void Delete(int index) = 0;
  // Deletes the entry IndexOf finds, when there is one.
  virtual void Remove(IKel_FJM_SSXDItem* item) = 0;
  virtual void Clear() = 0;
  virtual int Count() = 0;
  // The number and the reduced tax of the matters whose income type, person's
  // country code and treaty name and article equal the filters; an empty
  // filter matches every value.
  virtual void SumByTreatyName(const QString& xdnr, const QString& countryCode, const QString& ssxdmcjtk, int& count,
                               Currency& total) = 0;
  // The same over the income type and the four treaty fields.
  virtual void SumByTreatyCodes(const QString& xdnr, const QString& ssxddm, const QString& ssxdtk,
                                const QString& ssxdjmsxdm, const QString& ssxdjmxzdm, int& count, Currency& total) = 0;
  // JMState_NoEntries when empty, JMState_Empty or JMState_Filled when every
  // matter's TXZT is that, else JMState_Incomplete.
  virtual int32_t GetState() = 0;
};

// The filter of the reduction lists.
class IKel_FJM_JMQueryCondition : public virtual IQueryCondition {
 public:
  BREVIK_INTERFACE(IQueryCondition, "{27DFD4BE-A0D0-428C-AAC9-F1109BD49F22}")
  virtual QString GetJMDM() = 0;
  virtual QString GetSDYF() = 0;
  virtual int32_t GetKJYWRID() = 0;
  virtual int32_t GetJMFS() = 0;
  virtual int32_t GetTXZT() = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual void SetJMDM(const QString& value) = 0;
  virtual void SetJMFS(int32_t value) = 0;
  virtual void SetTXZT(int32_t value) = 0;
};
