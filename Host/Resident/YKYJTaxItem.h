#pragma once

// The resident tax item of every income kind, its three held deduction
// objects, the list of items and the query condition. The item publishes
// the deductions twice: as the held objects ("BQZXKC.ZFGJJ") the views
// address, and under their column names ("ZFGJJ"), which the table's
// statements bind.

#include "YKYJManagerKind.h"

#include "Common/Framework/YKYJTaxItemIntf.h"

#include "Platform/Currency.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

// The special deductions of the period.
class TKel_YKYJ_BQZXKC : public TBusinessObject {
  BREVIK_PUBLISHED(TKel_YKYJ_BQZXKC, TBusinessObject)

 public:
  Currency FJBYLAOBXF;  // basic pension insurance
  Currency FJBYLBXF;    // basic medical insurance
  Currency FSYBXF;      // unemployment insurance
  Currency FZFGJJ;      // housing fund
  Currency FBQZXKCHJ;   // their total
};

// The other deductions of the period.
class TKel_YKYJ_BQQTKC : public TBusinessObject {
  BREVIK_PUBLISHED(TKel_YKYJ_BQQTKC, TBusinessObject)

 public:
  Currency FNJ;        // annuity
  Currency FSYJKBX;    // commercial health insurance
  Currency FSYYLBX;    // tax-deferred pension insurance
  Currency FQT;        // other
  Currency FYXKCDSF;   // taxes allowed as deduction
  Currency FZYCB;      // business cost (cumulative labour)
  Currency FJCFY;      // expense deduction of the period
  Currency FBQQTKCHJ;  // total of the first five
};

// The cumulative special additional deductions.
class TKel_YKYJ_LJZXFJKC : public TBusinessObject {
  BREVIK_PUBLISHED(TKel_YKYJ_LJZXFJKC, TBusinessObject)

 public:
  Currency FZNJYZC;      // children's education
  Currency FYYEZHZC;     // infant care
  Currency FZFDKLXZC;    // housing loan interest
  Currency FZFZJZC;      // housing rent
  Currency FJXJYZC;      // continuing education
  Currency FSYLRZC;      // support of the elderly
  Currency FBQZXFJKCHJ;  // their total
};

class TKel_YKYJ_TaxItem : public TInterfaced<TBusinessObject, IKel_YKYJ_TaxItem> {
  BREVIK_PUBLISHED(TKel_YKYJ_TaxItem, TBusinessObject)

 public:
  explicit TKel_YKYJ_TaxItem(const TYKYJManagerKind& kind);

  const TYKYJManagerKind& Kind() const { return FKind; }

  QString GetKey() override;
  int32_t GetKJYWRID() override { return FKJYWRID; }
  QString GetNSRID() override { return FNSRID; }
  QString GetSDYF() override { return FSDYF; }
  QString GetSDXM() override { return FSDXM; }
  Currency GetSRE() override { return FSRE; }
  Currency GetMSSD() override { return FMSSD; }
  int32_t GetGXBZ() override { return FGXBZ; }
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  void SetNSRID(const QString& value) override;
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetSDXM(const QString& value) override { FSDXM = value; }
  void SetSRE(Currency value) override { FSRE = value; }
  void SetGXBZ(int32_t value) override { FGXBZ = value; }
  IntfPtr<INsrItem> GetNsr() override;
  void SetNsr(INsrItem* person) override;
  QString GetTag() override { return FTag; }
  void SetTag(const QString& value) override { FTag = value; }
  QString GetTagValue(const QString& name) override;
  void SetTagValue(const QString& name, const QString& value) override;
  int32_t Recalculate(int32_t flags) override;
  int32_t Verify(const QString& rowId) override;
  QString GetVerifyInfo() override { return FVerifyInfo; }
  void SetVerifyInfo(const QString& value) override { FVerifyInfo = value; }
  QString GetErrorText() override { return FVerifyInfo; }
  QString GetExcelContent() override { return FExcelContent; }
  void SetExcelContent(const QString& value) override { FExcelContent = value; }
  void AssignFrom(IBusinessObject* source) override;

  // The held deduction objects.
  IntfPtr<IBusinessObject> BQZXKC() const { return IntfPtr<IBusinessObject>(FBQZXKC.get()); }
  IntfPtr<IBusinessObject> BQQTKC() const { return IntfPtr<IBusinessObject>(FBQQTKC.get()); }
  IntfPtr<IBusinessObject> LJZXFJKC() const { return IntfPtr<IBusinessObject>(FLJZXFJKC.get()); }

  // The income period: the first and the last day of the income month.
  TDate SDQJQ() const;
  TDate SDQJZ() const;

  // --- what the kinds' own interfaces read and write (TKel_YKYJ_TaxItemOf)
  Currency KindCalcMSSD();
  Currency NJJCFY() const { return FNJJCFY; }
  void SetNJJCFY(Currency value) { FNJJCFY = value; }
  int32_t YEARNUM() const { return FYEARNUM; }
  Currency JCFY() const { return FBQQTKC->FJCFY; }
  void SetJCFY(Currency value) { FBQQTKC->FJCFY = value; }
  Currency BQQTKCHJ() const { return FBQQTKC->FBQQTKCHJ; }
  // A fresh equity item starts its year at nothing: the computation takes the earlier months.
  void ClearYearData() { FLJSRE = FYKJSE = Currency(); }

 private:
  friend struct TYKYJTaxRules;
  friend class TYKYJCalcItem;

  // Adds a verification record on a property path.
  using TRecordAdder = std::function<void(const QString& prop, const QString& message)>;
  // The deductions above what the published standards allow for the period.
  void CheckDeductionCaps(INsrItem* person, const TRecordAdder& error, const TRecordAdder& hint);

  const TYKYJManagerKind& FKind;
  int32_t FKJYWRID = 0;
  QString FNSRID;
  QString FGH;
  QString FXM;
  QString FZZLX;
  QString FZZHM;
  QString FSDYF;
  QString FKJYF;
  QString FSDXM;
  int32_t FSJLY = 0;
  Currency FSRE;
  Currency FMSSD;  // tax-free income
  Currency FFY;    // expense of a labour item
  IntfPtr<TKel_YKYJ_BQZXKC> FBQZXKC;
  IntfPtr<TKel_YKYJ_BQQTKC> FBQQTKC;
  IntfPtr<TKel_YKYJ_LJZXFJKC> FLJZXFJKC;
  Currency FKCJJCHJ;  // all deductions of the period
  Currency FZYKCDJZE;
  Currency FJMSE;
  Currency FYNSSDE;
  Currency FSL;
  Currency FSSKCS;
  Currency FYNSE;
  Currency FYINGKJSE;
  Currency FYKJSE;
  Currency FYBTSE;
  Currency FLJSRE;
  // Annuity: the part paid from taxed contributions, the whole paid in, the
  // months it is spread over and whether it is taken at once ("是"/"否").
  Currency FYWSJFE;
  Currency FQBJFE;
  int32_t FFTYFS = 0;
  QString FSFYCXLQ;
  // Early retirement: the years up to the legal age and the yearly expense deduction.
  int32_t FYEARNUM = 0;
  Currency FNJJCFY;
  QString FBZ;
  int32_t FGXBZ = 1;
  QString FTag;
  QString FVerifyInfo;
  QString FExcelContent;
  IntfPtr<INsrItem> FNsr;
  bool FNsrLooked = false;
};

// The item of a kind that views tell apart by an interface of its own.
template <class IKind>
class TKel_YKYJ_TaxItemOf final : public TInterfaced<TKel_YKYJ_TaxItem, IKind> {
 public:
  explicit TKel_YKYJ_TaxItemOf(const TYKYJManagerKind& kind) : TInterfaced<TKel_YKYJ_TaxItem, IKind>(kind) {}
};

template <>
class TKel_YKYJ_TaxItemOf<IKel_YKYJ_TaxItemGCSD> final : public TInterfaced<TKel_YKYJ_TaxItem, IKel_YKYJ_TaxItemGCSD> {
 public:
  explicit TKel_YKYJ_TaxItemOf(const TYKYJManagerKind& kind) : TInterfaced(kind) {}
  Currency CalcMSSD() override { return KindCalcMSSD(); }
};

template <>
class TKel_YKYJ_TaxItemOf<IKel_YKYJ_TaxItemJCHT> final : public TInterfaced<TKel_YKYJ_TaxItem, IKel_YKYJ_TaxItemJCHT> {
 public:
  explicit TKel_YKYJ_TaxItemOf(const TYKYJManagerKind& kind) : TInterfaced(kind) {}
  Currency CalcMSSD() override { return KindCalcMSSD(); }
};

// The yearly expense deduction is the law's, known before any computation.
template <>
class TKel_YKYJ_TaxItemOf<IKel_YKYJ_TaxItemTQTX> final : public TInterfaced<TKel_YKYJ_TaxItem, IKel_YKYJ_TaxItemTQTX> {
 public:
  explicit TKel_YKYJ_TaxItemOf(const TYKYJManagerKind& kind);
  Currency GetNJJCFY() override { return NJJCFY(); }
  int32_t GetYEARNUM() override { return YEARNUM(); }
  Currency GetJCFY() override { return JCFY(); }
  void SetJCFY(Currency value) override { TKel_YKYJ_TaxItem::SetJCFY(value); }
  Currency GetBQQTKCHJ() override { return BQQTKCHJ(); }
};

template <>
class TKel_YKYJ_TaxItemOf<IKel_YKYJ_TaxItemGQJL> final : public TInterfaced<TKel_YKYJ_TaxItem, IKel_YKYJ_TaxItemGQJL> {
 public:
  explicit TKel_YKYJ_TaxItemOf(const TYKYJManagerKind& kind) : TInterfaced(kind) {}
  int32_t InitGQJLData() override {
    ClearYearData();
    return 0;
  }
};

class TKel_YKYJ_TaxItems : public TInterfaced<TItems, IKel_YKYJ_TaxItems> {
 public:
  TKel_YKYJ_TaxItems();

  void GetTaxItem(int index, IntfPtr<IKel_YKYJ_TaxItem>& item) override;
  int AddTaxItem(IKel_YKYJ_TaxItem* item) override { return TItems::Add(item); }
  int IndexOfKey(const QString& key) override;
  void SortBy(const QString& path, bool ascending) override;

 private:
  // Upper-cased key -> position, built by the first look-up after a change.
  QHash<QString, int> FKeyIndex;
  bool FStale = true;
};

class TKel_YKYJ_TaxQueryCondition : public TInterfaced<TBusinessObject, IKel_YKYJ_TaxQueryCondition> {
  BREVIK_PUBLISHED(TKel_YKYJ_TaxQueryCondition, TBusinessObject)

 public:
  QString GetGH() override { return FGH; }
  QString GetXM() override { return FXM; }
  QString GetZZHM() override { return FZZHM; }
  QString GetSDXM() override { return FSDXM; }
  QString GetSDYFQ() override { return FSDYFQ; }
  QString GetSDYFZ() override { return FSDYFZ; }
  void SetGH(const QString& value) override { FGH = value; }
  void SetXM(const QString& value) override { FXM = value; }
  void SetZZHM(const QString& value) override { FZZHM = value; }
  void SetSDXM(const QString& value) override { FSDXM = value; }
  void SetSDYFQ(const QString& value) override { FSDYFQ = value; }
  void SetSDYFZ(const QString& value) override { FSDYFZ = value; }

 private:
  QString FGH;
  QString FXM;
  QString FZZHM;
  QString FSDXM;
  QString FSDYFQ;
  QString FSDYFZ;
};
