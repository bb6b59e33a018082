/*
 * Holds equity-transfer schedules in memory as a small tree: a month's list of schedules, each
 * with one list of terms and one of transferees. Setters store what they are given without
 * checking it; Verify judges the values when it is called, and a schedule's Verify also runs that
 * of its entries. Terms and transferees are tied together by equal ZRHTBH texts, not by pointers.
 * A schedule reads its person's values through a linked INsrItem, so these are empty until a
 * person is linked. Lists are handed out and taken in as shared objects, while CopyFrom and Clone
 * make new entries.
 */
#pragma once

// The records of the equity-transfer schedules: the schedule, its transfer
// terms and transferees, and their lists. They do no database work; the
// schedule manager creates, loads and stores them. Their parts:
// - GQZRRecords.cpp: properties, the person link, lists, copies and equality;
// - GQZRRecordChecks.cpp: the checks, one table of rules per kind.

#include "f_Kel_FJM_GQZRFBIntf.h"

// One transfer term. IsEqual compares its published values, so a new field also has to be
// registered in the BREVIK_PROPERTIES block to take part.
class TFJM_GQZR_TRANSFEROR_Item final : public TInterfaced<TBusinessObject, IFJM_GQZR_TRANSFEROR_Item> {
  BREVIK_PUBLISHED(TFJM_GQZR_TRANSFEROR_Item, TBusinessObject)

 public:
  int32_t GetKJYWRID() override { return FKJYWRID; }
  QString GetSDYF() override { return FSDYF; }
  QString GetNSRID() override { return FNSRID; }
  // The key by which GetItemsByGQZRWYID picks entries out of a list; letter case counts.
  QString GetGQZRWYID() override { return FGQZRWYID; }
  QString GetZRHTBH() override { return FZRHTBH; }
  Currency GetGQZRFE() override { return FGQZRFE; }
  Currency GetZRGQZQYZGFBZ() override { return FZRGQZQYZGFBZ; }
  Currency GetGQZRHTXYJG() override { return FGQZRHTXYJG; }
  Currency GetGQYZ() override { return FGQYZ; }
  Currency GetXGHLSF() override { return FXGHLSF; }
  Currency GetYHS() override { return FYHS; }
  bool GetSFFQDYNS() override { return FSFFQDYNS; }
  QString GetBABH() override { return FBABH; }
  QString GetBZ() override { return FBZ; }
  // Clears error first, then applies the term rules in order. It stops at the first failure unless
  // the CHECK parameter is ALL, in which case the messages of all failing rules are joined.
  bool Verify(const QString& params, QString& error) override;
  bool IsEqual(IFJM_GQZR_TRANSFEROR_Item* other) override;
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetNSRID(const QString& value) override { FNSRID = value; }
  void SetGQZRWYID(const QString& value) override { FGQZRWYID = value; }
  void SetZRHTBH(const QString& value) override { FZRHTBH = value; }
  void SetGQZRFE(Currency value) override { FGQZRFE = value; }
  void SetZRGQZQYZGFBZ(Currency value) override { FZRGQZQYZGFBZ = value; }
  void SetGQZRHTXYJG(Currency value) override { FGQZRHTXYJG = value; }
  void SetGQYZ(Currency value) override { FGQYZ = value; }
  void SetXGHLSF(Currency value) override { FXGHLSF = value; }
  void SetYHS(Currency value) override { FYHS = value; }
  void SetSFFQDYNS(bool value) override { FSFFQDYNS = value; }
  void SetBABH(const QString& value) override { FBABH = value; }
  void SetBZ(const QString& value) override { FBZ = value; }

 private:
  // Starts at 0, unlike the schedule's field of this name, which its constructor fills from the
  // current agent.
  int32_t FKJYWRID = 0;
  QString FSDYF;
  QString FNSRID;
  QString FGQZRWYID;
  // The schedule's Verify looks for a transferee with exactly this text. "HT-1" and "ht-1" do not
  // match, and an empty text is left out of that search.
  QString FZRHTBH;
  // A new term fails Verify until this is set, because an amount equal to Currency() is not above
  // 0.
  Currency FGQZRFE;
  // A percentage, not a fraction: Verify accepts values above 0 up to and including 100, so a
  // quarter is 25.
  Currency FZRGQZQYZGFBZ;
  Currency FGQZRHTXYJG;
  Currency FGQYZ;
  Currency FXGHLSF;
  Currency FYHS;
  // When on, Verify demands a text in FBABH. It starts off, so a new term passes that rule with
  // FBABH empty.
  bool FSFFQDYNS = false;
  QString FBABH;
  QString FBZ;
};

// One receiving party of a transfer. Several may carry the same ZRHTBH; the schedule's cross-check
// is content with the first that matches a term.
class TFJM_GQZR_TRANSFEREE_Item final : public TInterfaced<TBusinessObject, IFJM_GQZR_TRANSFEREE_Item> {
  BREVIK_PUBLISHED(TFJM_GQZR_TRANSFEREE_Item, TBusinessObject)

 public:
  int32_t GetKJYWRID() override { return FKJYWRID; }
  QString GetSDYF() override { return FSDYF; }
  QString GetNSRID() override { return FNSRID; }
  QString GetGQZRWYID() override { return FGQZRWYID; }
  QString GetZRHTBH() override { return FZRHTBH; }
  int32_t GetSRFLX() override { return FSRFLX; }
  QString GetKJYWRBM() override { return FKJYWRBM; }
  QString GetKJYWRMC() override { return FKJYWRMC; }
  Currency GetYHS() override { return FYHS; }
  int32_t GetYGQCRFGX() override { return FYGQCRFGX; }
  QString GetBZ() override { return FBZ; }
  // Wants ZRHTBH, KJYWRBM and KJYWRMC filled and YHS not below 0. The SRFLX and YGQCRFGX codes are
  // not looked at.
  bool Verify(const QString& params, QString& error) override;
  bool IsEqual(IFJM_GQZR_TRANSFEREE_Item* other) override;
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetNSRID(const QString& value) override { FNSRID = value; }
  void SetGQZRWYID(const QString& value) override { FGQZRWYID = value; }
  void SetZRHTBH(const QString& value) override { FZRHTBH = value; }
  void SetSRFLX(int32_t value) override { FSRFLX = value; }
  void SetKJYWRBM(const QString& value) override { FKJYWRBM = value; }
  void SetKJYWRMC(const QString& value) override { FKJYWRMC = value; }
  void SetYHS(Currency value) override { FYHS = value; }
  void SetYGQCRFGX(int32_t value) override { FYGQCRFGX = value; }
  void SetBZ(const QString& value) override { FBZ = value; }

 private:
  int32_t FKJYWRID = 0;
  QString FSDYF;
  QString FNSRID;
  QString FGQZRWYID;
  QString FZRHTBH;
  int32_t FSRFLX = 2;  // an organisation
  QString FKJYWRBM;
  QString FKJYWRMC;
  Currency FYHS;
  int32_t FYGQCRFGX = 1;  // immediate family
  QString FBZ;
};

// The typed lists of terms and transferees, on TItems.
template <class T, class I, class Intf>
class TFJM_GQZR_RecordItems final : public TInterfaced<TItems, Intf> {
 public:
  using TItems::Add;
  using TItems::GetItem;
  using TItems::SetItem;
  // The using lines above keep the overloads of TItems visible; the typed ones declared here would
  // otherwise hide them.
  IntfPtr<I> GetItem(int index) override { return ItemAs<I>(*this, index); }
  // The qualified name matters: a plain Add(item) would pick this very overload again and never
  // return.
  int Add(I* item) override { return TItems::Add(item); }
  void GetItemsByGQZRWYID(const QString& gqzrwyid, IntfPtr<Intf>& items) override;
  bool IsEqual(Intf* other) override;
  void AssignItems(Intf* source) override;
  void SetItem(int index, I* item) override { TItems::SetItem(index, item); }
};

using TFJM_GQZR_TRANSFEROR_Items =
    TFJM_GQZR_RecordItems<TFJM_GQZR_TRANSFEROR_Item, IFJM_GQZR_TRANSFEROR_Item, IFJM_GQZR_TRANSFEROR_Items>;
using TFJM_GQZR_TRANSFEREE_Items =
    TFJM_GQZR_RecordItems<TFJM_GQZR_TRANSFEREE_Item, IFJM_GQZR_TRANSFEREE_Item, IFJM_GQZR_TRANSFEREE_Items>;

// The schedule owns no person data, just a link, and starts with both lists present but empty. The
// setters can replace the lists or set them to null, so code in this class tests them before use.
class TFJM_GQZR_Item final : public TInterfaced<TBusinessObject, IFJM_GQZR_Item> {
  BREVIK_PUBLISHED(TFJM_GQZR_Item, TBusinessObject)

 public:
  // KJYWRID of the current agent (0 without one), empty lists, no person.
  TFJM_GQZR_Item();

  int32_t GetKJYWRID() override { return FKJYWRID; }
  QString GetSDYF() override { return FSDYF; }
  // Comes from the linked person, so a text given to SetNSRID reads back only if that call found a
  // person.
  QString GetNSRID() override { return PersonValue(&INsrItem::GetNSRID); }
  QString GetGQZRWYID() override { return FGQZRWYID; }
  IntfPtr<INsrItem> GetNsrItem() override { return FNsrItem; }
  QString GetGH() override { return PersonValue(&INsrItem::GetGH); }
  QString GetXM() override { return PersonValue(&INsrItem::GetXM); }
  QString GetZZLX() override { return PersonValue(&INsrItem::GetZZLX); }
  QString GetZZHM() override { return PersonValue(&INsrItem::GetZZHM); }
  QString GetNSRSBH() override { return PersonValue(&INsrItem::GetNSRSBH); }
  int32_t GetGQZRGRSDSSBLX() override { return FGQZRGRSDSSBLX; }
  QString GetBTZQYKJYWRBM() override { return FBTZQYKJYWRBM; }
  QString GetBTZQYMC() override { return FBTZQYMC; }
  QString GetBTZQYDJXH() override { return FBTZQYDJXH; }
  Currency GetBTZQYZCZB() override { return FBTZQYZCZB; }
  TDateTime GetGQZRSJ() override { return FGQZRSJ; }
  Currency GetZRSQYZMJZCJE() override { return FZRSQYZMJZCJE; }
  Currency GetSSZB() override { return FSSZB; }
  Currency GetZBGJ() override { return FZBGJ; }
  Currency GetYYGJ() override { return FYYGJ; }
  Currency GetWFPLR() override { return FWFPLR; }
  Currency GetQTZCJE() override { return FQTZCJE; }
  Currency GetYYGDZCDQYZRSJZCGYJZ() override { return FYYGDZCDQYZRSJZCGYJZ; }
  int32_t GetTag() override { return FTag; }
  // Hands out the schedule's own list, not a copy: entries added through it belong to the schedule
  // at once. The pointer may be null after SetTransferorItems was given null.
  void GetTransferorItems(IntfPtr<IFJM_GQZR_TRANSFEROR_Items>& items) override { items = FTransferors; }
  void GetTransfereeItems(IntfPtr<IFJM_GQZR_TRANSFEREE_Items>& items) override { items = FTransferees; }
  // Checks the schedule's own values, then the terms, then the transferees, and last that each
  // filled contract number of a term occurs among the transferees. Unless CHECK is ALL, a failed
  // stage ends the run before the next one.
  bool Verify(const QString& params, QString& error) override;
  void Clone(IntfPtr<IFJM_GQZR_Item>& copy) override;
  bool IsEqual(IFJM_GQZR_Item* other) override;
  // A null source or the schedule itself changes nothing. Otherwise both lists are replaced by
  // copies, even when the source's are empty.
  void CopyFrom(IFJM_GQZR_Item* source) override;
  // From another schedule as CopyFrom: the views copy a saved schedule back
  // into the manager's entry and expect its lists to follow.
  void AssignFrom(IBusinessObject* source) override;
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetNSRID(const QString& value) override;
  void SetGQZRWYID(const QString& value) override { FGQZRWYID = value; }
  // Links the given person directly, without the lookup that SetNSRID does; null removes the link.
  void SetNsrItem(INsrItem* person) override { FNsrItem = person; }
  void SetGQZRGRSDSSBLX(int32_t value) override { FGQZRGRSDSSBLX = value; }
  void SetBTZQYKJYWRBM(const QString& value) override { FBTZQYKJYWRBM = value; }
  void SetBTZQYMC(const QString& value) override { FBTZQYMC = value; }
  void SetBTZQYDJXH(const QString& value) override { FBTZQYDJXH = value; }
  void SetBTZQYZCZB(Currency value) override { FBTZQYZCZB = value; }
  void SetGQZRSJ(TDateTime value) override { FGQZRSJ = value; }
  void SetZRSQYZMJZCJE(Currency value) override { FZRSQYZMJZCJE = value; }
  void SetSSZB(Currency value) override { FSSZB = value; }
  void SetZBGJ(Currency value) override { FZBGJ = value; }
  void SetYYGJ(Currency value) override { FYYGJ = value; }
  void SetWFPLR(Currency value) override { FWFPLR = value; }
  void SetQTZCJE(Currency value) override { FQTZCJE = value; }
  void SetYYGDZCDQYZRSJZCGYJZ(Currency value) override { FYYGDZCDQYZRSJZCGYJZ = value; }
  void SetTag(int32_t value) override { FTag = value; }
  // Keeps the given list itself, so the caller and the schedule then share it. With null, Verify
  // reports the section as not filled in, just as for an empty list.
  void SetTransferorItems(IFJM_GQZR_TRANSFEROR_Items* items) override { FTransferors = items; }
  void SetTransfereeItems(IFJM_GQZR_TRANSFEREE_Items* items) override { FTransferees = items; }

 private:
  // The one place that tests for a missing person. The getter is passed as a member pointer, so
  // each reader of a person's value gives an empty text instead of calling through null.
  QString PersonValue(QString (INsrItem::*get)()) const { return FNsrItem ? ((*FNsrItem).*get)() : QString(); }
  // The published readers of the person's values.
  QString NSRIDText() const { return PersonValue(&INsrItem::GetNSRID); }
  QString GHText() const { return PersonValue(&INsrItem::GetGH); }
  QString XMText() const { return PersonValue(&INsrItem::GetXM); }
  QString ZZLXText() const { return PersonValue(&INsrItem::GetZZLX); }
  QString ZZHMText() const { return PersonValue(&INsrItem::GetZZHM); }
  QString NSRSBHText() const { return PersonValue(&INsrItem::GetNSRSBH); }

  QString FGQZRWYID;
  // The constructor overrides this 0 with CurrentAgentId().
  int32_t FKJYWRID = 0;
  QString FSDYF;
  int32_t FGQZRGRSDSSBLX = 0;
  QString FBTZQYKJYWRBM;
  QString FBTZQYMC;
  QString FBTZQYDJXH;
  Currency FBTZQYZCZB;
  // A date never set equals TDateTime(), which Verify reports as missing, the same as MinDateTime.
  TDateTime FGQZRSJ;
  Currency FZRSQYZMJZCJE;
  Currency FSSZB;
  Currency FZBGJ;
  Currency FYYGJ;
  Currency FWFPLR;
  Currency FQTZCJE;
  Currency FYYGDZCDQYZRSJZCGYJZ;
  int32_t FTag = 0;
  // Shared with whoever supplied it: a change to that person shows in the schedule's person values
  // straight away.
  IntfPtr<INsrItem> FNsrItem;
  IntfPtr<IFJM_GQZR_TRANSFEROR_Items> FTransferors;
  IntfPtr<IFJM_GQZR_TRANSFEREE_Items> FTransferees;
};

// A list of schedules that remembers how many different persons they cover. Its overrides of the
// changing methods mark that number stale before passing the call to TItems.
class TFJM_GQZR_Items final : public TInterfaced<TItems, IFJM_GQZR_Items> {
 public:
  using TItems::Add;
  using TItems::GetItem;
  using TItems::SetItem;
  IntfPtr<IFJM_GQZR_Item> GetItem(int index) override { return ItemAs<IFJM_GQZR_Item>(*this, index); }
  int32_t GetFillState() override;
  int Add(IFJM_GQZR_Item* item) override;
  void FindByGQZRWYID(const QString& gqzrwyid, IntfPtr<IFJM_GQZR_Item>& item) override;
  int IndexOfGQZRWYID(const QString& gqzrwyid) override;
  // Recounts only after a change of the list; calls in between return the kept number.
  int GetPersonCount() override;
  // Replacing a schedule may replace its person: the count is made anew.
  void SetItem(int index, IFJM_GQZR_Item* item) override;
  void Clear() override;
  void Delete(int index) override;

 private:
  // Meaningful only while FPersonCountStale is false.
  int FPersonCount = 0;
  // Starts true so that the first GetPersonCount counts. Any further method that changes the list
  // has to set it as well, or an outdated number is returned.
  bool FPersonCountStale = true;
};
