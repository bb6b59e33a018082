/*
 * Gives the records behind the tax-payment interfaces plain fields with getters and setters, and
 * gives their lists typed access on top of the untyped TItems. A batch owns its list of tax lines
 * from construction on; agreements, tax lines and batches each sit in a list built on one shared
 * template. That template turns TItems cells back into the wanted interface, and the keyed
 * searches go through its IndexWhere, a linear scan that yields the first match or -1. Setters
 * store what they are given unchecked, except that the query condition normalizes its months on
 * the way in. Lists hand out the stored record itself, so changing a fetched record changes what
 * the list holds.
 */
#pragma once

// The records and lists of the tax-payment service (TaxPayIntf.h): data
// only; a batch's agreement is the one stored record that reads anything.

#include "TaxPayIntf.h"

// A tax line as a batch holds it in its ZSPMItems. It has no link back to the batch: changing an
// amount here leaves the batch's own amounts as they were, so code that fills or edits lines must
// set the batch's totals too.
class TTaxPayG3ZSPMItem final : public TInterfaced<TBusinessObject, ITaxPayG3ZSPMItem> {
  BREVIK_PUBLISHED(TTaxPayG3ZSPMItem, TBusinessObject)

 public:
  TDateTime GetJKQX() override { return FJKQX; }
  Currency GetSJSE() override { return FSJSE; }
  QString GetSKGKDM() override { return FSKGKDM; }
  TDateTime GetSKSSQ_Q() override { return FSKSSQ_Q; }
  TDateTime GetSKSSQ_Z() override { return FSKSSQ_Z; }
  Currency GetSL() override { return FSL; }
  QString GetWYSBH() override { return FWYSBH; }
  Currency GetYBTSE() override { return FYBTSE; }
  int32_t GetYZPZMXXH() override { return FYZPZMXXH; }
  QString GetYZPZXH() override { return FYZPZXH; }
  QString GetZSPMDM() override { return FZSPMDM; }
  QString GetZSPMMC() override { return FZSPMMC; }
  QString GetZSSWJGDM() override { return FZSSWJGDM; }
  QString GetZSXMDM() override { return FZSXMDM; }
  QString GetZSXMMC() override { return FZSXMMC; }
  void SetJKQX(TDateTime value) override { FJKQX = value; }
  void SetSJSE(Currency value) override { FSJSE = value; }
  void SetSKGKDM(const QString& value) override { FSKGKDM = value; }
  void SetSKSSQ_Q(TDateTime value) override { FSKSSQ_Q = value; }
  void SetSKSSQ_Z(TDateTime value) override { FSKSSQ_Z = value; }
  void SetSL(Currency value) override { FSL = value; }
  void SetWYSBH(const QString& value) override { FWYSBH = value; }
  void SetYBTSE(Currency value) override { FYBTSE = value; }
  void SetYZPZMXXH(int32_t value) override { FYZPZMXXH = value; }
  void SetYZPZXH(const QString& value) override { FYZPZXH = value; }
  void SetZSPMDM(const QString& value) override { FZSPMDM = value; }
  void SetZSPMMC(const QString& value) override { FZSPMMC = value; }
  void SetZSSWJGDM(const QString& value) override { FZSSWJGDM = value; }
  void SetZSXMDM(const QString& value) override { FZSXMDM = value; }
  void SetZSXMMC(const QString& value) override { FZSXMMC = value; }
  QString GetSKSSSWJGDM() override { return FSKSSSWJGDM; }
  QString GetSKSSSWJGMC() override { return FSKSSSWJGMC; }
  void SetSKSSSWJGDM(const QString& value) override { FSKSSSWJGDM = value; }
  void SetSKSSSWJGMC(const QString& value) override { FSKSSSWJGMC = value; }

 private:
  QString FYZPZXH;
  QString FWYSBH;
  // Starts at 0, while reading an owed-tax answer stores -1 for a line number that is no number.
  // Neither value identifies a real line.
  int32_t FYZPZMXXH = 0;
  Currency FYBTSE;
  QString FSKGKDM;
  QString FZSSWJGDM;
  QString FZSXMDM;
  QString FZSXMMC;
  QString FZSPMDM;
  QString FZSPMMC;
  // Held as a percentage, not a fraction: an answer's sl1 of 0.03 is stored as 3.
  Currency FSL;
  TDateTime FSKSSQ_Q;
  TDateTime FSKSSQ_Z;
  TDateTime FJKQX;
  Currency FSJSE;
  QString FSKSSSWJGDM;
  QString FSKSSSWJGMC;
};

class TTaxPayG3XYItem final : public TInterfaced<TBusinessObject, ITaxPayG3XYItem> {
  BREVIK_PUBLISHED(TTaxPayG3XYItem, TBusinessObject)

 public:
  QString GetDJXH() override { return FDJXH; }
  QString GetJKZH() override { return FJKZH; }
  QString GetJKZHMC() override { return FJKZHMC; }
  QString GetKHYHHH() override { return FKHYHHH; }
  QString GetPKBZ() override { return FPKBZ; }
  QString GetQSYHHH() override { return FQSYHHH; }
  QString GetSFXYDJUUID() override { return FSFXYDJUUID; }
  QString GetSFXYH() override { return FSFXYH; }
  QString GetSFXYYZTGRQ() override { return FSFXYYZTGRQ; }
  QString GetSFXYYZXX() override { return FSFXYYZXX; }
  QString GetSFXYZTDM() override { return FSFXYZTDM; }
  QString GetSJTBSJ() override { return FSJTBSJ; }
  QString GetXZQHSZDM() override { return FXZQHSZDM; }
  QString GetYHHBDM() override { return FYHHBDM; }
  QString GetYHHBMC() override { return FYHHBMC; }
  QString GetYHYYWDDM() override { return FYHYYWDDM; }
  QString GetSKSSSWJGDM() override { return FSKSSSWJGDM; }
  TDateTime GetGXSJ() override { return FGXSJ; }
  // Worked out from the status code on each call, so there is no field to keep in step with
  // SetSFXYZTDM. The comparison is exact text: "02" gives true, while "2", "01" and an empty
  // status give false.
  bool GetSFYX() override { return FSFXYZTDM == QLatin1String("02"); }
  void SetDJXH(const QString& value) override { FDJXH = value; }
  void SetJKZH(const QString& value) override { FJKZH = value; }
  void SetJKZHMC(const QString& value) override { FJKZHMC = value; }
  void SetKHYHHH(const QString& value) override { FKHYHHH = value; }
  void SetPKBZ(const QString& value) override { FPKBZ = value; }
  void SetQSYHHH(const QString& value) override { FQSYHHH = value; }
  void SetSFXYDJUUID(const QString& value) override { FSFXYDJUUID = value; }
  void SetSFXYH(const QString& value) override { FSFXYH = value; }
  void SetSFXYYZTGRQ(const QString& value) override { FSFXYYZTGRQ = value; }
  void SetSFXYYZXX(const QString& value) override { FSFXYYZXX = value; }
  void SetSFXYZTDM(const QString& value) override { FSFXYZTDM = value; }
  void SetSJTBSJ(const QString& value) override { FSJTBSJ = value; }
  void SetSKSSSWJGDM(const QString& value) override { FSKSSSWJGDM = value; }
  void SetXZQHSZDM(const QString& value) override { FXZQHSZDM = value; }
  void SetYHHBDM(const QString& value) override { FYHHBDM = value; }
  void SetYHHBMC(const QString& value) override { FYHHBMC = value; }
  void SetYHYYWDDM(const QString& value) override { FYHYYWDDM = value; }
  void SetGXSJ(TDateTime value) override { FGXSJ = value; }
  QString GetSKSSSWJGMC() override { return FSKSSSWJGMC; }
  void SetSKSSSWJGMC(const QString& value) override { FSKSSSWJGMC = value; }

 private:
  QString FSFXYDJUUID;
  QString FDJXH;
  QString FSKSSSWJGDM;
  QString FSFXYH;
  QString FYHHBDM;
  QString FYHHBMC;
  QString FYHYYWDDM;
  QString FXZQHSZDM;
  QString FQSYHHH;
  QString FKHYHHH;
  QString FJKZH;
  QString FJKZHMC;
  QString FSFXYZTDM;
  QString FSFXYYZXX;
  // Text rather than TDateTime, as FSJTBSJ is too, so no date format is enforced here; it stays
  // empty when the answer had no such element.
  QString FSFXYYZTGRQ;
  QString FPKBZ;
  QString FSJTBSJ;
  TDateTime FGXSJ;
  QString FSKSSSWJGMC;
};

// The list operations shared by the payment lists, over a record class.
template <class IList, class IItem, class TItem>
class TTaxPayItemsOf : public TInterfaced<TItems, IList> {
 public:
  using TItems::Add;
  using TItems::GetItem;

  // Looks for this very record, not for one with equal contents: two records with the same fields
  // are different items here. A null item gives -1 even if a cell yields null, because the test
  // also requires item to be set.
  int32_t IndexOf(IItem* item) override {
    IntfPtr<IInterface> cell;
    for (int i = 0; i < this->GetCount(); ++i) {
      TItems::GetItem(i, cell);
      // The cell is asked for IItem before comparing, since an object with several interfaces can
      // have a different address for each; comparing the raw IInterface pointer with item could
      // miss the record.
      if (IntfPtr<IItem>(cell.template As<IItem>()).get() == item && item) return i;
    }
    return -1;
  }
  // Removes the first cell that holds this record and returns the index it had. When the record is
  // not in the list, the result is -1 and nothing changes.
  int32_t Remove(IItem* item) override {
    const int32_t index = IndexOf(item);
    if (index >= 0) this->Delete(index);
    return index;
  }
  // Appends a record with default values and returns it, so the caller fills a record that is
  // already in the list. Use NewItem instead when the record may still be dropped before it is
  // added.
  IntfPtr<IItem> Add() override {
    // Held in a local first, so the new record has an owner while its raw pointer is passed to
    // TItems::Add.
    const IntfPtr<IItem> item = NewItem();
    TItems::Add(item.get());
    return item;
  }
  int32_t Add(IItem* item) override { return TItems::Add(item); }
  // The record is not part of the list until Add(item) is called with it.
  IntfPtr<IItem> NewItem() override { return IntfPtr<IItem>(new TItem()); }
  // Sits beside the base GetItem(index, cell); without the using declaration above, this overload
  // would hide the base one from users of the class.
  IntfPtr<IItem> GetItem(int32_t index) override { return ItemAs<IItem>(*this, index); }

 protected:
  // The index of the first record for which the test holds; -1 when none.
  template <class Test>
  int32_t IndexWhere(Test test) {
    // A cell that does not give an IItem is skipped, so the tests can take a reference and need no
    // null check of their own.
    for (int i = 0; i < this->GetCount(); ++i)
      if (const IntfPtr<IItem> item = GetItem(i); item && test(*item)) return i;
    return -1;
  }
};

class TTaxPayG3ZSPMItems final : public TTaxPayItemsOf<ITaxPayG3ZSPMItems, ITaxPayG3ZSPMItem, TTaxPayG3ZSPMItem> {
 public:
  // With repeated numbers the first line in list order wins: for lines numbered 1, -1, -1 a search
  // for -1 gives index 1 and the third line is not reachable this way.
  int32_t IndexOfYZPZMXXH(int32_t yzpzmxxh) override {
    return IndexWhere([&](ITaxPayG3ZSPMItem& item) { return item.GetYZPZMXXH() == yzpzmxxh; });
  }
};

class TTaxPayG3XYItems final : public TTaxPayItemsOf<ITaxPayG3XYItems, ITaxPayG3XYItem, TTaxPayG3XYItem> {
 public:
  // Compares the whole text, letter case included, so "a" does not find agreement "A". An empty
  // key finds the first agreement whose number was not set.
  int32_t IndexOfSFXYH(const QString& sfxyh) override {
    return IndexWhere([&](ITaxPayG3XYItem& item) { return item.GetSFXYH() == sfxyh; });
  }
  // The key is not trimmed here. Agreements read from an answer hold their account trimmed (" 6222
  // " becomes "6222"), so a key with spaces around it finds nothing.
  int32_t IndexOfJKZH(const QString& jkzh) override {
    return IndexWhere([&](ITaxPayG3XYItem& item) { return item.GetJKZH() == jkzh; });
  }
  // When several agreements share an account name, the first one's number is returned. Empty text
  // means either that no agreement has the name or that the one found has no number.
  QString GetJKZHByJKZHMC(const QString& jkzhmc) override {
    const int32_t index = IndexWhere([&](ITaxPayG3XYItem& item) { return item.GetJKZHMC() == jkzhmc; });
    // The index must be tested first, as GetItem would otherwise be asked for record -1.
    return index < 0 ? QString() : GetItem(index)->GetJKZH();
  }
};

class TTaxPayG3PCItem final : public TInterfaced<TBusinessObject, ITaxPayG3PCItem> {
  BREVIK_PUBLISHED(TTaxPayG3PCItem, TBusinessObject)

 public:
  // The list of tax lines is made here and has no setter, so a batch always has one and callers
  // fill it through GetZSPMItems().
  TTaxPayG3PCItem() : FZSPMItems(new TTaxPayG3ZSPMItems()) {}

  QString GetBBLB() override { return FBBLB; }
  QString GetDZSPHM() override { return FDZSPHM; }
  TDateTime GetJKQX() override { return FJKQX; }
  QString GetKKFHDM() override { return FKKFHDM; }
  QString GetKKFHMC() override { return FKKFHMC; }
  QString GetSDYF() override { return FSDYF; }
  Currency GetSJSE() override { return FSJSE; }
  TDateTime GetSKSSQ_Q() override { return FSKSSQ_Q; }
  TDateTime GetSKSSQ_Z() override { return FSKSSQ_Z; }
  // Gives the batch's own list, not a copy: lines added to the result are added to the batch.
  IntfPtr<ITaxPayG3ZSPMItems> GetZSPMItems() override { return FZSPMItems; }
  QString GetWYSBH() override { return FWYSBH; }
  Currency GetYBTSE() override { return FYBTSE; }
  TDateTime GetJKRQ() override { return FJKRQ; }
  int32_t GetJKZT() override { return FJKZT; }
  QString GetJKXX() override { return FJKXX; }
  QString GetYZPZXH() override { return FYZPZXH; }
  Currency GetSJSEHZ() override { return FSJSEHZ; }
  Currency GetYBTSEHZ() override { return FYBTSEHZ; }
  int32_t GetKKFKTBBZ() override { return FKKFKTBBZ; }
  QString GetSFXYH() override { return FSFXYH; }
  // No field stands behind this getter. The batch keeps just the agreement's number in FSFXYH, so
  // the agreement found depends on SetSFXYH having been called with the right number.
  IntfPtr<ITaxPayG3XYItem> GetSFXY() override;
  void SetBBLB(const QString& value) override { FBBLB = value; }
  void SetDZSPHM(const QString& value) override { FDZSPHM = value; }
  void SetJKQX(TDateTime value) override { FJKQX = value; }
  void SetKKFHDM(const QString& value) override { FKKFHDM = value; }
  void SetKKFHMC(const QString& value) override { FKKFHMC = value; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetSJSE(Currency value) override { FSJSE = value; }
  void SetSKSSQ_Q(TDateTime value) override { FSKSSQ_Q = value; }
  void SetSKSSQ_Z(TDateTime value) override { FSKSSQ_Z = value; }
  void SetWYSBH(const QString& value) override { FWYSBH = value; }
  void SetYBTSE(Currency value) override { FYBTSE = value; }
  void SetJKRQ(TDateTime value) override { FJKRQ = value; }
  void SetJKZT(int32_t value) override { FJKZT = value; }
  void SetJKXX(const QString& value) override { FJKXX = value; }
  void SetYZPZXH(const QString& value) override { FYZPZXH = value; }
  void SetSJSEHZ(Currency value) override { FSJSEHZ = value; }
  void SetYBTSEHZ(Currency value) override { FYBTSEHZ = value; }
  void SetKKFKTBBZ(int32_t value) override { FKKFKTBBZ = value; }
  void SetSFXYH(const QString& value) override { FSFXYH = value; }
  // Describes the state passed in, not the batch's own; pass GetJKZT() to describe this batch. The
  // previous content of text is replaced.
  void GetJKZTText(int32_t state, QString& text) override { text = PaymentStateText(state); }
  QString GetYBLSH() override { return FYBLSH; }
  void SetYBLSH(const QString& value) override { FYBLSH = value; }

  // "未缴款" … "已缴款未反馈" for the states 0 to 5; empty text for any other.
  static QString PaymentStateText(int32_t state);

 private:
  QString FYZPZXH;
  QString FWYSBH;
  QString FDZSPHM;
  QString FKKFHDM;
  QString FKKFHMC;
  QString FSDYF;
  QString FBBLB;
  TDateTime FSKSSQ_Q;
  TDateTime FSKSSQ_Z;
  // Not a synonym of FSJSEHZ. After an owed-tax answer is read, this holds the tax withheld on the
  // declaration, while FSJSEHZ holds the sum of the lines' yjse: 4 against 10 in the tests.
  Currency FSJSE;
  Currency FSJSEHZ;
  Currency FYBTSE;
  Currency FYBTSEHZ;
  // One date for the whole batch although each line has its own: the last line read decides, so
  // lines due 15 and then 16 April give 16 April.
  TDateTime FJKQX;
  TDateTime FJKRQ;
  // Takes the same KKFKBZ_ values as the declaration's payment mark, and the two are moved
  // together when a payment is sent or answered. The starting 0 reads as "未缴款".
  int32_t FJKZT = 0;
  QString FJKXX;
  int32_t FKKFKTBBZ = 0;
  QString FSFXYH;
  // The serial an asynchronous payment was sent under, and the key for asking about its result. It
  // is emptied when the office turns out not to have it, so the batch no longer points at a
  // payment that does not exist.
  QString FYBLSH;
  IntfPtr<ITaxPayG3ZSPMItems> FZSPMItems;
};

class TTaxPayG3PCItems final : public TTaxPayItemsOf<ITaxPayG3PCItems, ITaxPayG3PCItem, TTaxPayG3PCItem> {
 public:
  // Finds a batch by its declaration's identifier; an empty key finds the first batch without one.
  int32_t IndexOfWYSBH(const QString& wysbh) override {
    return IndexWhere([&](ITaxPayG3PCItem& item) { return item.GetWYSBH() == wysbh; });
  }
  // Not interchangeable with IndexOfWYSBH: one batch can have WYSBH "W1" and YZPZXH "V1", and each
  // search compares just its own field.
  int32_t IndexOfYZPZXH(const QString& yzpzxh) override {
    return IndexWhere([&](ITaxPayG3PCItem& item) { return item.GetYZPZXH() == yzpzxh; });
  }
};

// Also written to by its users: after FeedBack_YB has been given a condition, its JKZT is the
// processing state. Set the state again before using the same object for another query.
class TTaxPayG3PCQueryCondition final : public TInterfaced<TBusinessObject, ITaxPayG3PCQueryCondition> {
  BREVIK_PUBLISHED(TTaxPayG3PCQueryCondition, TBusinessObject)

 public:
  int32_t GetJKZT() override { return FJKZT; }
  QString GetSDYF_Q() override { return FSDYF_Q; }
  QString GetSDYF_Z() override { return FSDYF_Z; }
  TDateTime GetRQ_Q() override { return FRQ_Q; }
  TDateTime GetRQ_Z() override { return FRQ_Z; }
  void SetJKZT(int32_t value) override { FJKZT = value; }
  void SetRQ_Q(TDateTime value) override { FRQ_Q = value; }
  void SetRQ_Z(TDateTime value) override { FRQ_Z = value; }
  // The months are kept as the declaration records keep them, "yyyyMM"; "yyyy-MM" is taken as well.
  void SetSDYF_Q(const QString& value) override { FSDYF_Q = RecordMonth(value); }
  // The getter may return other text than was set: "2024-03" comes back as "202403". Nothing
  // checks that the text is a month at all.
  void SetSDYF_Z(const QString& value) override { FSDYF_Z = RecordMonth(value); }
  void Reset() override;

  // "yyyy-MM" as "yyyyMM"; any other text as it stands.
  static QString RecordMonth(const QString& month);

 private:
  int32_t FJKZT = 0;
  QString FSDYF_Q;
  QString FSDYF_Z;
  TDateTime FRQ_Q;
  TDateTime FRQ_Z;
};

class TTaxPayYHDJKPZItem final : public TInterfaced<TBusinessObject, ITaxPayYHDJKPZItem> {
  BREVIK_PUBLISHED(TTaxPayYHDJKPZItem, TBusinessObject)

 public:
  IntfPtr<IKel_DeclareInfo> GetDeclareInfo() override { return FDeclareInfo; }
  int32_t GetDYCS() override { return FDYCS; }
  TDateTime GetDYSJ() override { return FDYSJ; }
  Currency GetSJJE() override { return FSJJE; }
  QString GetWYSBH() override { return FWYSBH; }
  QString GetYHDZSPHM() override { return FYHDZSPHM; }
  // The declaration is shared, not copied: the record keeps a counted reference, so later changes
  // to the declaration show through GetDeclareInfo().
  void SetDeclareInfo(IKel_DeclareInfo* value) override { FDeclareInfo = value; }
  void SetDYCS(int32_t value) override { FDYCS = value; }
  void SetDYSJ(TDateTime value) override { FDYSJ = value; }
  void SetSJJE(Currency value) override { FSJJE = value; }
  void SetWYSBH(const QString& value) override { FWYSBH = value; }
  void SetYHDZSPHM(const QString& value) override { FYHDZSPHM = value; }

 private:
  IntfPtr<IKel_DeclareInfo> FDeclareInfo;
  QString FWYSBH;
  QString FYHDZSPHM;
  int32_t FDYCS = 0;
  TDateTime FDYSJ;
  Currency FSJJE;
};

// Built straight on TItems rather than on the shared template, so it has no typed IndexOf, Remove
// or argument-free Add. A new record takes two steps here: NewItem, then Add.
class TTaxPayYHDJKPZItems final : public TInterfaced<TItems, ITaxPayYHDJKPZItems> {
 public:
  using TItems::Add;
  using TItems::GetItem;
  IntfPtr<ITaxPayYHDJKPZItem> GetItem(int32_t index) override { return ItemAs<ITaxPayYHDJKPZItem>(*this, index); }
  int32_t Add(ITaxPayYHDJKPZItem* item) override { return TItems::Add(item); }
  IntfPtr<ITaxPayYHDJKPZItem> NewItem() override { return IntfPtr<ITaxPayYHDJKPZItem>(new TTaxPayYHDJKPZItem()); }
};
