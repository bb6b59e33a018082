#pragma once

// The base of the fourteen income kinds' tax items (TaxItemKinds.h), and the
// base of the non-labour kinds, whose rows carry an identifier of their own.

#include "TaxItemIntf.h"
#include "TaxKindTraits.h"

#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/ExactAmount.h"

#include <optional>

class TVerifyRun;

class TKel_FJM_TaxItem : public TInterfaced<TBusinessObject, IKel_FJM_TaxItem> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItem, TBusinessObject)

 public:
  TKel_FJM_TaxItem() = default;

  void AssignFrom(IBusinessObject* source) override;

  void GetUniqueKey(QString& key) override;
  QString GetErrorMsg() override { return FErrorMsg; }
  IntfPtr<INsrItem> GetNsr() override { return LoadedNsr(); }
  QString GetGH() override { return PersonField(&INsrItem::GetGH, FGH); }
  QString GetXM() override { return PersonField(&INsrItem::GetXM, FXM); }
  QString GetZZLX() override { return PersonField(&INsrItem::GetZZLX, FZZLX); }
  QString GetZZHM() override { return PersonField(&INsrItem::GetZZHM, FZZHM); }
  QString GetGJ() override { return PersonField(&INsrItem::GetGJ, FGJ); }
  QString GetNSRID() override { return PersonField(&INsrItem::GetNSRID, FNSRID); }
  QString GetTag() override { return FTag; }
  QString GetSDYF() override { return FSDYF; }
  QString GetKJYF() override { return FKJYF; }
  TDate GetQSRQ() override { return FQSRQ; }
  QString GetSDXM() override { return FSDXM; }
  TDate GetZZRQ() override { return FZZRQ; }
  Currency GetSRE() override { return FSRE; }
  Currency GetSREHS() override { return FSREHS; }
  int32_t GetSJLY() override { return FSJLY; }
  Currency GetSL() override { return FSL; }
  Currency GetYBTSE() override { return FYBTSE; }
  Currency GetSJJZE() override { return FSJJZE; }
  Currency GetYKJSE() override { return FYKJSE; }
  Currency GetZYKCDJZE() override { return FZYKCDJZE; }
  Currency GetZYKCJZE_SX() override { return FZYKCJZE_SX; }
  Currency GetYNSSDE() override { return FYNSSDE; }
  Currency GetYNSE() override { return FYNSE; }
  Currency GetJMSE() override { return FJMSE; }
  TNsrLoader GetNsrLoader() override { return FNsrLoader; }
  int32_t GetKJYWRID() override { return FKJYWRID; }
  bool IsLDSD() override { return true; }
  Currency GetMSSD() override { return FMSSD; }
  QString GetBZ() override { return FBZ; }
  Currency GetKCJJCXMHJ() override { return FKCJJCXMHJ; }
  Currency GetSQKCXMHJ() override { return FSQKCXMHJ; }
  int32_t GetJZLX() override { return FJZLX; }
  Currency GetMSXMHJ() override { return FMSXMHJ; }
  Currency GetSSKCS() override { return FSSKCS; }
  Currency GetJCFY() override { return FJCFY; }
  Currency GetQT() override { return FQT; }
  Currency GetYINGKJSE() override { return FYINGKJSE; }
  QString GetExcelContent() override { return FExcelContent; }

  void SetYINGKJSE(Currency value) override { FYINGKJSE = value; }
  void SetExcelContent(const QString& value) override { FExcelContent = value; }
  void SetErrorMsg(const QString& value) override { FErrorMsg = value; }
  void SetQT(Currency value) override { FQT = value; }
  void SetJCFY(Currency value) override { FJCFY = value; }
  void SetSSKCS(Currency value) override { FSSKCS = value; }
  void SetMSXMHJ(Currency value) override { FMSXMHJ = value; }
  void SetJZLX(int32_t value) override { FJZLX = value; }
  void SetSQKCXMHJ(Currency value) override { FSQKCXMHJ = value; }
  void SetKCJJCXMHJ(Currency value) override { FKCJJCXMHJ = value; }
  void SetBZ(const QString& value) override { FBZ = value; }
  void SetNsr(const IntfPtr<INsrItem>& value) override;
  void SetGH(const QString& value) override { FGH = value; }
  void SetXM(const QString& value) override { FXM = value; }
  void SetZZLX(const QString& value) override { FZZLX = value; }
  void SetZZHM(const QString& value) override { FZZHM = value; }
  void SetNSRID(const QString& value) override { FNSRID = value; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetKJYF(const QString& value) override { FKJYF = value; }
  void SetSDXM(const QString& value) override { FSDXM = value; }
  void SetQSRQ(TDate value) override { FQSRQ = value; }
  void SetZZRQ(TDate value) override { FZZRQ = value; }
  void SetTag(const QString& value) override { FTag = value; }
  void SetSRE(Currency value) override { FSRE = value; }
  void SetSREHS(Currency value) override { FSREHS = value; }
  void SetSJLY(int32_t value) override { FSJLY = value; }
  void SetSL(Currency value) override { FSL = value; }
  void SetYBTSE(Currency value) override { FYBTSE = value; }
  void SetSJJZE(Currency value) override { FSJJZE = value; }
  void SetYKJSE(Currency value) override { FYKJSE = value; }
  void SetZYKCDJZE(Currency value) override { FZYKCDJZE = value; }
  void SetZYKCJZE_SX(Currency value) override { FZYKCJZE_SX = value; }
  void SetYNSSDE(Currency value) override { FYNSSDE = value; }
  void SetYNSE(Currency value) override { FYNSE = value; }
  void SetJMSE(Currency value) override { FJMSE = value; }
  void SetNsrLoader(TNsrLoader loader) override { FNsrLoader = loader; }
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  void SetMSSD(Currency value) override { FMSSD = value; }

  int32_t Verify(const QString& rowId) override;
  int32_t CalcTax(const QString& params) override;
  int32_t GetSLList(QString& list, int32_t& defaultIndex) override;
  void ClearTaxData() override;
  void ClearVerifyInfo() override { FTag.clear(); }
  void SetTagValue(const QString& name, const QString& value) override;
  void GetTagValue(const QString& name, QString& value) override;
  bool HasTagValue(const QString& name) override;
  void DeleteTagValue(const QString& name) override;
  int32_t DoAdjustData() override { return 0; }
  void AddErrorInfo(const QString& propName, const QString& message, const QString& rowId, int32_t isHint) override;
  void GetErrorText(QString& text) override;

  // The caption of SRE in messages ("收入", "本月行权收入", ...).
  virtual void GetSRECaption(QString& caption);
  // The allowable donation deduction ZYKCDJZE from the donation and its kind.
  virtual void CalcZYKCJZE();

 protected:
  // The kind the item is of; its data decides caption, rate list and tail.
  virtual TIncomeKind Kind() const { return ikTaxItem; }
  const TTaxKindTraits& KindTraits() const { return TaxKindTraits(Kind()); }
  QString ClassName() const { return ClassInfo().ClassName(); }

  // The kind's tax computation; 0, or -1 when it stopped. The base computes
  // nothing. A failure is logged by CalcTax.
  virtual int32_t CalcTax_HS(const QString& params);
  // The kind's own checks, after the base checks; a failure is logged by Verify.
  virtual void VerifyKind(TVerifyRun& run);
  // What the donation limit's income is reduced by besides SQKCXMHJ and MSSD.
  virtual Currency DonationBaseDeduction() const { return FJCFY; }
  // The rates of the kind's rate-list rule, not yet caught.
  virtual void RateList(QString& list, int32_t& defaultIndex);

  // The checks of JCFY against the standard deductions; 0 or -1.
  int32_t CheckJCFYBZ(TVerifyRun& run);

  // The host's rounding to two decimals.
  static Currency R2(const TExactAmount& value);
  // The kind's tail (TaxKindTraits.h), then KCJJCXMHJ = MSXMHJ - MSSD; 0.
  int32_t FinishTax();
  // The outcome of a failed table look-up: the item's default rate, no
  // quick deduction and no tax.
  void TakeDefaultRate(const QString& sdxm, Currency& tax);
  // The rate table of an income item and month, each rate written "0.00".
  static QString NormalisedRates(const QString& sdxm, const QString& month);
  static QString MemberCode(TSDXMMember member);

  // Steps that several kinds share.
  // 20 % of the income, rounded to cents: the expense of the labour kinds.
  static Currency ExpenseOf(Currency income);
  // SL and SSKCS from the table of kind 3, then YNSE = YNSSDE x SL / 100 - SSKCS.
  void TaxByLabourTable(bool roundToCents);
  // The tax reduced by a treaty rate (-1: none): what the tax payable exceeds
  // the treaty rate's tax by.
  Currency TreatyReduction(Currency treatyRate) const;
  // The property transfers and incidental income: SQKCXMHJ (when given),
  // the donation, MSXMHJ = MSSD + ZYKCDJZE + otherDeductions, YNSSDE, and the
  // tax by the table "1" of lookUpCode.
  int32_t CalcTransfer(const std::optional<Currency>& preTaxDeductions, Currency otherDeductions,
                       const QString& lookUpCode);

  // The person record held, loading it once through the loader.
  IntfPtr<INsrItem> LoadedNsr() const;
  // The person record held, never loading.
  const IntfPtr<INsrItem>& HeldNsr() const { return FNsr; }
  QString PersonField(QString (INsrItem::*field)(), const QString& stored) const;

  int32_t FKJYWRID = 0;
  QString FGH;
  QString FXM;
  QString FZZLX;
  QString FZZHM;
  QString FGJ;
  QString FNSRID;
  QString FSDXM;
  TDate FQSRQ;
  TDate FZZRQ;
  QString FSDYF;
  QString FKJYF;
  Currency FSRE;
  Currency FMSSD;
  Currency FSREHS;
  Currency FSJJZE;
  int32_t FJZLX = 0;
  Currency FZYKCDJZE;
  Currency FZYKCJZE_SX;
  Currency FKCJJCXMHJ;
  Currency FYNSSDE;
  Currency FJCFY;
  Currency FQT;
  Currency FSQKCXMHJ;
  Currency FMSXMHJ;
  Currency FSL;
  Currency FSSKCS;
  Currency FYNSE;
  Currency FJMSE;
  Currency FYINGKJSE;
  Currency FYKJSE;
  Currency FYBTSE;
  QString FBZ;
  int32_t FSJLY = 0;
  QString FTag;
  QString FExcelContent;
  QString FErrorMsg;

  // Verify compares the donation with its allowable deduction.
  bool FCheckDonationLimit = true;

 private:
  // The base checks of Verify, steps that may raise.
  void VerifyBase(TVerifyRun& run);

  mutable IntfPtr<INsrItem> FNsr;
  mutable bool FNsrLoaded = false;
  TNsrLoader FNsrLoader = nullptr;
};

class TKel_FJM_TaxItemFLDSD : public TInterfaced<TKel_FJM_TaxItem, IKel_FJM_TaxItemFLDSD> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemFLDSD, TKel_FJM_TaxItem)

 public:
  // Takes a new identifier from the host's base functions.
  TKel_FJM_TaxItemFLDSD();

  bool IsLDSD() override { return false; }
  QString GetWYID() override { return FWYID; }
  void SetWYID(const QString& value) override { FWYID = value; }

 private:
  QString FWYID;
};
