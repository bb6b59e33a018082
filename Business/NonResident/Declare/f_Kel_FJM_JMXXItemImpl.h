/*
 * Declares objects that mostly store what they are given and compute the rest when asked. The
 * stored values are reached both through typed getters and setters and through properties
 * registered by name. Matters and summaries live in lists built on the general item list, treaty
 * matters in a separate vector-based one. A summary always owns a matter list, and its state
 * depends on comparing a stored amount with the sum of that list.
 */
#pragma once

// The business objects of the reduction and tax-treaty schedules. They hold
// no SQL and show nothing; the reduction manager creates, loads and saves them.

#include <vector>

#include "f_Kel_FJM_JMXXItemIntf.h"

// A plain record: no setter checks its value or touches a second field.
class TKel_FJM_JMItem final : public TInterfaced<TBusinessObject, IKel_FJM_JMItem> {
  BREVIK_PUBLISHED(TKel_FJM_JMItem, TBusinessObject)

 public:
  int32_t GetKJYWRID() override { return FKJYWRID; }
  IntfPtr<INsrItem> GetNsrItem() override { return FNsrItem; }
  QString GetNSRID() override { return FNSRID; }
  QString GetSDYF() override { return FSDYF; }
  QString GetSDXM() override { return FSDXM; }
  QString GetJMSX() override { return FJMSX; }
  QString GetJMXZ() override { return FJMXZ; }
  Currency GetJMJE() override { return FJMJE; }
  int32_t GetSJLY() override { return FSJLY; }
  int32_t GetJMFS() override { return FJMFS; }
  QString GetTag() override { return FTag; }
  void SetTag(const QString& value) override { FTag = value; }
  void SetSJLY(int32_t value) override { FSJLY = value; }
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  // Leaves FNSRID alone. Identifier and person object are set separately, and a caller who changes
  // one must see to the other.
  void SetNsrItem(INsrItem* value) override { FNsrItem = value; }
  void SetNSRID(const QString& value) override { FNSRID = value; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetSDXM(const QString& value) override { FSDXM = value; }
  void SetJMSX(const QString& value) override { FJMSX = value; }
  void SetJMXZ(const QString& value) override { FJMXZ = value; }
  void SetJMJE(Currency value) override { FJMJE = value; }
  void SetJMFS(int32_t value) override { FJMFS = value; }
  // Forwards to the general copy, so typed and untyped callers get the same result.
  void Assign(IKel_FJM_JMItem* source) override { AssignFrom(source); }
  // The properties, then the source's person.
  void AssignFrom(IBusinessObject* source) override;

 private:
  int32_t FKJYWRID = 0;
  QString FNSRID;
  QString FSDYF;
  QString FSDXM;
  QString FJMSX;
  QString FJMXZ;
  Currency FJMJE;
  int32_t FSJLY = 0;
  int32_t FJMFS = 0;
  QString FTag;
  // Copied by AssignFrom as a shared reference; the source and its copy then point to one person
  // object.
  IntfPtr<INsrItem> FNsrItem;
};

// Adds typed access to the general list. The using lines keep the inherited overloads visible,
// which the typed ones would otherwise hide.
class TKel_FJM_JMItems final : public TInterfaced<TItems, IKel_FJM_JMItems> {
 public:
  using TItems::GetItem;
  using TItems::SetItem;
  IntfPtr<IKel_FJM_JMItem> GetItem(int index) override;
  // The base class must be named here: an unqualified call would pick this same overload and
  // recurse without end.
  void SetItem(int index, IKel_FJM_JMItem* item) override { TItems::SetItem(index, item); }
  void AssignItems(IKel_FJM_JMItems* source) override;
};

// Holds two amounts that may differ: the stored one to be covered and the sum of the matters.
// Setting either side does not adjust the other; GetState only reports whether they agree.
class TKel_FJM_JMSummary final : public TInterfaced<TBusinessObject, IKel_FJM_JMSummary> {
  BREVIK_PUBLISHED(TKel_FJM_JMSummary, TBusinessObject)

 public:
  // Creates the empty matter list, so a new summary can be asked for its state or sum at once.
  TKel_FJM_JMSummary();

  int32_t GetKJYWRID() override { return FKJYWRID; }
  IntfPtr<INsrItem> GetNsrItem() override { return FNsrItem; }
  QString GetNSRID() override { return FNSRID; }
  QString GetSDYF() override { return FSDYF; }
  QString GetSDXM() override { return FSDXM; }
  // Hands out the live list. Adding a matter through it changes GetItemsJMJE and GetState on their
  // next call, with no notice to the summary.
  IntfPtr<IKel_FJM_JMItems> GetJMItems() override { return FJMItems; }
  Currency GetItemsJMJE() override;
  int32_t GetJMFS() override { return FJMFS; }
  int32_t GetState() override;
  // The stored amount, not the sum. With 500 stored and matters of 300 and 150, this returns 500,
  // GetItemsJMJE returns 450 and the state is Incomplete.
  Currency GetJMJE() override { return FJMJE; }
  void SetJMFS(int32_t value) override { FJMFS = value; }
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  void SetNsrItem(INsrItem* value) override { FNsrItem = value; }
  void SetNSRID(const QString& value) override { FNSRID = value; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetSDXM(const QString& value) override { FSDXM = value; }
  void SetJMJE(Currency value) override { FJMJE = value; }
  void SetJMItems(IKel_FJM_JMItems* items) override;
  void Assign(IKel_FJM_JMSummary* source) override { AssignFrom(source); }
  // The properties, the source's person, then copies of its matters.
  void AssignFrom(IBusinessObject* source) override;

 protected:
  // Empties the matter list it owns.
  ~TKel_FJM_JMSummary() override;

 private:
  int32_t FKJYWRID = 0;
  QString FNSRID;
  QString FSDYF;
  QString FSDXM;
  Currency FJMJE;
  int32_t FJMFS = 0;
  IntfPtr<INsrItem> FNsrItem;
  // Never null: the constructor and SetJMItems both see to it, and new code must keep it so.
  IntfPtr<IKel_FJM_JMItems> FJMItems;
};

// Every total is recomputed by walking the entries, so the cost grows with the summaries and their
// matters; callers in a loop should keep the result.
class TKel_FJM_JMSummarys final : public TInterfaced<TItems, IKel_FJM_JMSummarys> {
 public:
  using TItems::GetItem;
  using TItems::SetItem;
  IntfPtr<IKel_FJM_JMSummary> GetItem(int index) override;
  int32_t GetState() override;
  int32_t GetFilledCount() override;
  Currency GetItemsJMJE() override;
  void SetItem(int index, IKel_FJM_JMSummary* item) override { TItems::SetItem(index, item); }
  // Matches on the summary's own NSRID text, not on the person object, so a summary whose NSRID
  // was not set is not found by its person's identifier.
  void Find(const QString& nsrid, const QString& sdxm, int32_t jmfs, IntfPtr<IKel_FJM_JMSummary>& summary) override;
  void AssignItems(IKel_FJM_JMSummarys* source) override;
};

// Unlike a reduction matter, part of what it shows is derived. Changing the person changes the
// country code, and changing SSXDDM changes the treaty name, without a further call.
class TKel_FJM_SSXDItem final : public TInterfaced<TBusinessObject, IKel_FJM_SSXDItem> {
  BREVIK_PUBLISHED(TKel_FJM_SSXDItem, TBusinessObject)

 public:
  int32_t GetKJYWRID() override { return FKJYWRID; }
  IntfPtr<INsrItem> GetNsrItem() override { return FNsrItem; }
  QString GetNSRID() override { return FNSRID; }
  QString GetFLDBID() override { return FFLDBID; }
  QString GetSDXM() override { return FSDXM; }
  QString GetSDYF() override { return FSDYF; }
  QString GetXDNR() override { return FXDNR; }
  // The interface getter and the registered property share one const helper, so both give the same
  // answer; TreatyName and FillState serve in the same way.
  QString GetXDGJDM() override { return CountryCode(); }
  QString GetSSXDMCJTK() override { return TreatyName(); }
  Currency GetJMSE() override { return FJMSE; }
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  void SetNsrItem(INsrItem* value) override { FNsrItem = value; }
  void SetNSRID(const QString& value) override { FNSRID = value; }
  void SetFLDBID(const QString& value) override { FFLDBID = value; }
  void SetSDXM(const QString& value) override { FSDXM = value; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetXDNR(const QString& value) override { FXDNR = value; }
  // Ignoring the value lets the property be written by name without the text ever departing from
  // the code in FSSXDDM.
  void SetSSXDMCJTK(const QString&) override {}
  // The direct way to change this amount, since AssignFrom deliberately restores it after copying.
  void SetJMSE(Currency value) override { FJMSE = value; }
  QString GetSSXDDM() override { return FSSXDDM; }
  QString GetSSXDTK() override { return FSSXDTK; }
  QString GetSSXDJMSXDM() override { return FSSXDJMSXDM; }
  QString GetSSXDJMXZDM() override { return FSSXDJMXZDM; }
  void SetSSXDDM(const QString& value) override { FSSXDDM = value; }
  void SetSSXDTK(const QString& value) override { FSSXDTK = value; }
  void SetSSXDJMSXDM(const QString& value) override { FSSXDJMSXDM = value; }
  void SetSSXDJMXZDM(const QString& value) override { FSSXDJMXZDM = value; }
  int32_t GetTXZT() override { return FillState(); }
  // Everything of the source but its reduced tax: the target keeps its own
  // JMSE, and its own person when that is the source's person.
  void AssignFrom(IBusinessObject* source) override;

 private:
  QString CountryCode() const;
  // Asks the dictionary on every call and gives empty text when none is loaded, so the result can
  // change once it is.
  QString TreatyName() const;
  int32_t FillState() const;

  int32_t FKJYWRID = 0;
  QString FNSRID;
  QString FFLDBID;
  QString FSDXM;
  QString FSDYF;
  QString FXDNR;
  Currency FJMSE;
  QString FSSXDDM;
  QString FSSXDTK;
  QString FSSXDJMSXDM;
  QString FSSXDJMXZDM;
  IntfPtr<INsrItem> FNsrItem;
};

// Keeps its own vector instead of deriving from the general list, so its index rules are its own:
// a bad index raises here, while the typed reduction lists return none.
class TKel_FJM_SSXDItems final : public TInterfaced<TInterfacedObject, IKel_FJM_SSXDItems> {
 public:
  IntfPtr<IKel_FJM_SSXDItem> GetItem(int index) override;
  void SetItem(int index, IKel_FJM_SSXDItem* item) override;
  int Add(IKel_FJM_SSXDItem* item) override;
  void AddItems(IKel_FJM_SSXDItems* source) override;
  // Takes the item first and the index second, the reverse of SetItem. An index equal to Count
  // appends.
  void Insert(IKel_FJM_SSXDItem* item, int index) override;
  int IndexOf(IKel_FJM_SSXDItem* item) override;
  void Delete(int index) override;
  void Remove(IKel_FJM_SSXDItem* item) override;
  void Clear() override;
  // Includes empty entries, so it can exceed the count that the two summing methods return for
  // empty filters.
  int Count() override { return static_cast<int>(FItems.size()); }
  void SumByTreatyName(const QString& xdnr, const QString& countryCode, const QString& ssxdmcjtk, int& count,
                       Currency& total) override;
  void SumByTreatyCodes(const QString& xdnr, const QString& ssxddm, const QString& ssxdtk, const QString& ssxdjmsxdm,
                        const QString& ssxdjmxzdm, int& count, Currency& total) override;
  int32_t GetState() override;

 private:
  // The count is an exclusive upper limit; on an empty list every index is refused except 0 for
  // Insert.
  void CheckIndex(int index, int count) const;

  // Entries may be null, because Add, Insert and SetItem accept null; each loop that reads a
  // matter has to test for it.
  std::vector<IntfPtr<IKel_FJM_SSXDItem>> FItems;
};

// Only carries the filter values and applies none of them itself.
class TKel_FJM_JMQueryCondition final : public TInterfaced<TQueryCondition, IKel_FJM_JMQueryCondition> {
  BREVIK_PUBLISHED(TKel_FJM_JMQueryCondition, TQueryCondition)

 public:
  QString GetJMDM() override { return FJMDM; }
  QString GetSDYF() override { return FSDYF; }
  int32_t GetKJYWRID() override { return FKJYWRID; }
  int32_t GetJMFS() override { return FJMFS; }
  int32_t GetTXZT() override { return FTXZT; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  void SetJMDM(const QString& value) override { FJMDM = value; }
  void SetJMFS(int32_t value) override { FJMFS = value; }
  void SetTXZT(int32_t value) override { FTXZT = value; }

 private:
  // A new condition starts with zeros and empty texts. The 0 in FTXZT is none of the JMState
  // values, which run from 1 to 4.
  int32_t FKJYWRID = 0;
  QString FSDYF;
  QString FJMDM;
  int32_t FJMFS = 0;
  int32_t FTXZT = 0;
};
