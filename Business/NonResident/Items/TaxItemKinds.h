#pragma once

// The tax items of the fourteen income kinds. The labour kinds derive from
// TKel_FJM_TaxItem and are stored in Kel_FJM_LDSDB; the others derive from
// TKel_FJM_TaxItemFLDSD and are stored in Kel_FJM_FLDSDB. What the kinds
// differ in by data alone is in TaxKindTraits.cpp; each class adds its fields,
// presets, checks and computation.

#include "TaxItem.h"
#include "TaxItemKindIntfs.h"

class TKel_FJM_TaxItemWJRZCGZXJ final : public TInterfaced<TKel_FJM_TaxItem, IKel_FJM_TaxItemWJRZCGZXJ> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemWJRZCGZXJ, TKel_FJM_TaxItem)

 public:
  // JCFY is the from-abroad standard deduction.
  TKel_FJM_TaxItemWJRZCGZXJ();

 protected:
  TIncomeKind Kind() const override { return ikWJRZCGZXJ; }
  int32_t CalcTax_HS(const QString& params) override;
};

class TKel_FJM_TaxItemWJRYSYJJ final : public TInterfaced<TKel_FJM_TaxItem, IKel_FJM_TaxItemWJRYSYJJ> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemWJRYSYJJ, TKel_FJM_TaxItem)

 protected:
  TIncomeKind Kind() const override { return ikWJRYSYJJ; }
  int32_t CalcTax_HS(const QString& params) override;
  void VerifyKind(TVerifyRun& run) override;

 private:
  Currency FYXKCSF;
};

class TKel_FJM_TaxItemJCLDHTYCXBC final : public TInterfaced<TKel_FJM_TaxItem, IKel_FJM_TaxItemJCLDHTYCXBC> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemJCLDHTYCXBC, TKel_FJM_TaxItem)

 public:
  // XZQHDM is the installation's region, JCFY the general standard deduction.
  TKel_FJM_TaxItemJCLDHTYCXBC();

  Currency GetSJGZNXS() override { return FSJGZNXS; }
  void SetSJGZNXS(Currency value) override { FSJGZNXS = value; }
  int32_t GetSJGZNXSList(QString& list, int32_t& defaultIndex) override;

 protected:
  TIncomeKind Kind() const override { return ikJCLDHTYCXBC; }
  int32_t CalcTax_HS(const QString& params) override;
  void VerifyKind(TVerifyRun& run) override;

 private:
  Currency FSJGZNXS;
  QString FXZQHDM;
  Currency FTaxedPart;  // the part of the compensation that is taxed
};

class TKel_FJM_TaxItemGPQQXQSR final : public TInterfaced<TKel_FJM_TaxItem, IKel_FJM_TaxItemGPQQXQSR> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemGPQQXQSR, TKel_FJM_TaxItem)

 public:
  // The donation is taken as entered: Verify does not compare it with its deduction.
  TKel_FJM_TaxItemGPQQXQSR() { FCheckDonationLimit = false; }

  Currency GetLJXQSR() override { return FLJXQSR; }
  int32_t GetGDYFS() override { return FGDYFS; }
  Currency GetBCYNSSDE() override { return FBCYNSSDE; }
  void SetBCYNSSDE(Currency value) override { FBCYNSSDE = value; }
  void SetLJXQSR(Currency value) override { FLJXQSR = value; }
  void SetGDYFS(int32_t value) override { FGDYFS = value; }
  int32_t GetGDYFSList(QString& list, int32_t& defaultIndex) override;
  int32_t GDYFSFromText(const QString& text) override;
  void GDYFSToText(int32_t months, QString& text) override;

 protected:
  TIncomeKind Kind() const override { return ikGPQQXQSR; }
  int32_t CalcTax_HS(const QString& params) override;
  void VerifyKind(TVerifyRun& run) override;

 private:
  Currency FLJXQSR;
  int32_t FGDYFS = 0;
  Currency FBCYNSSDE;
};

class TKel_FJM_TaxItemLWBC final : public TInterfaced<TKel_FJM_TaxItem, IKel_FJM_TaxItemLWBC> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemLWBC, TKel_FJM_TaxItem)

 public:
  Currency GetFY() override { return ExpenseOf(FSRE); }
  void SetFY(Currency value) override { FFY = value; }
  Currency GetYXKCSF() override { return FYXKCSF; }
  Currency GetZYCB() override { return FZYCB; }
  void SetYXKCSF(Currency value) override { FYXKCSF = value; }
  void SetZYCB(Currency value) override { FZYCB = value; }

 protected:
  TIncomeKind Kind() const override { return ikLWBC; }
  int32_t CalcTax_HS(const QString& params) override;
  void VerifyKind(TVerifyRun& run) override;
  Currency DonationBaseDeduction() const override { return FJCFY + FFY; }

 private:
  // The employment type the sub-item of SDXM requires.
  void CheckEmploymentType(TVerifyRun& run);

  Currency FFY;
  Currency FYXKCSF;
  Currency FZYCB;
};

class TKel_FJM_TaxItemGCSD final : public TInterfaced<TKel_FJM_TaxItem, IKel_FJM_TaxItemGCSD> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemGCSD, TKel_FJM_TaxItem)

 public:
  Currency GetFY() override { return FFY; }
  void SetFY(Currency value) override { FFY = value; }

 protected:
  TIncomeKind Kind() const override { return ikGCSD; }
  int32_t CalcTax_HS(const QString& params) override;
  void VerifyKind(TVerifyRun& run) override;

 private:
  Currency FFY;
};

class TKel_FJM_TaxItemTXQSYFSD final : public TInterfaced<TKel_FJM_TaxItem, IKel_FJM_TaxItemTXQSYFSD> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemTXQSYFSD, TKel_FJM_TaxItem)

 public:
  TKel_FJM_TaxItemTXQSYFSD() { FSL = 20; }

  Currency GetXDSL() override { return FXDSL; }
  void SetXDSL(Currency value) override { FXDSL = value; }
  Currency GetFY() override { return FFY; }
  void SetFY(Currency value) override { FFY = value; }

 protected:
  TIncomeKind Kind() const override { return ikTXQSYFSD; }
  int32_t CalcTax_HS(const QString& params) override;
  void VerifyKind(TVerifyRun& run) override;

 private:
  Currency FXDSL = -1;  // "不享受" until a treaty rate is chosen
  Currency FFY;
};

class TKel_FJM_TaxItemQNJ final : public TInterfaced<TKel_FJM_TaxItem, IKel_FJM_TaxItemQNJ> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemQNJ, TKel_FJM_TaxItem)

 public:
  Currency GetDYGZ() override { return FDYGZ; }
  Currency GetDYGZJCFY() override { return FDYGZJCFY; }
  Currency GetYGZXJSDYJCFYECE() override { return FYGZXJSDYJCFYECE; }
  Currency GetYXKCSF() override { return FYXKCSF; }
  void SetYXKCSF(Currency value) override { FYXKCSF = value; }
  void SetDYGZ(Currency value) override { FDYGZ = value; }
  void SetDYGZJCFY(Currency value) override { FDYGZJCFY = value; }
  void SetYGZXJSDYJCFYECE(Currency value) override { FYGZXJSDYJCFYECE = value; }
  int32_t CheckGzxjExist(QString& message) override;

  // Without a regular-wage row of the month only that is reported; the
  // records of an earlier run stay.
  int32_t Verify(const QString& rowId) override;

 protected:
  TIncomeKind Kind() const override { return ikQNJ; }
  int32_t CalcTax_HS(const QString& params) override;
  Currency DonationBaseDeduction() const override { return FYGZXJSDYJCFYECE; }

 private:
  // Takes this month's wage of the person and its deduction; 0 or -1.
  int32_t CalcJCFY();

  Currency FYXKCSF;
  Currency FDYGZ;
  Currency FDYGZJCFY;
  Currency FYGZXJSDYJCFYECE;
};

class TKel_FJM_TaxItemLGH final : public TInterfaced<TKel_FJM_TaxItemFLDSD, IKel_FJM_TaxItemLGH> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemLGH, TKel_FJM_TaxItemFLDSD)

 public:
  TKel_FJM_TaxItemLGH() { FSL = 20; }

  // A new income item brings the reduction ratio back to 100.
  void SetSDXM(const QString& value) override;
  void ClearTaxData() override;
  Currency GetXDSL() override { return FXDSL; }
  void SetXDSL(Currency value) override { FXDSL = value; }
  int32_t GetJJBLList(QString& list, int32_t& defaultIndex) override;
  Currency GetJJBL() override { return FJJBL; }
  bool GetNCXYS() override { return IsSpecialPayee(); }
  void SetJJBL(Currency value) override { FJJBL = value; }
  void SetNCXYS(bool value) override { FNCXYS = value; }

 protected:
  TIncomeKind Kind() const override { return ikLGH; }
  int32_t CalcTax_HS(const QString& params) override;
  void VerifyKind(TVerifyRun& run) override;

 private:
  // The flag, or a person who is the special interest payee.
  bool IsSpecialPayee() const;

  Currency FXDSL = -1;
  bool FNCXYS = false;
  Currency FJJBL;
};

class TKel_FJM_TaxItemCCZL final : public TInterfaced<TKel_FJM_TaxItemFLDSD, IKel_FJM_TaxItemCCZL> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemCCZL, TKel_FJM_TaxItemFLDSD)

 public:
  TKel_FJM_TaxItemCCZL() { FJCFY = 800; }

  void ClearTaxData() override;

 protected:
  TIncomeKind Kind() const override { return ikQTCCZL; }
  int32_t CalcTax_HS(const QString& params) override;
  void VerifyKind(TVerifyRun& run) override;
};

// The property transfers; no manager makes items of this class itself.
class TKel_FJM_TaxItemCCZRBase : public TInterfaced<TKel_FJM_TaxItemFLDSD, IKel_FJM_TaxItemCCZRBase> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemCCZRBase, TKel_FJM_TaxItemFLDSD)

 public:
  void ClearTaxData() override;
  Currency GetYXKCSF() override { return FYXKCSF; }
  Currency GetCCYZ() override { return FCCYZ; }
  void SetYXKCSF(Currency value) override { FYXKCSF = value; }
  void SetCCYZ(Currency value) override { FCCYZ = value; }

 protected:
  TIncomeKind Kind() const override { return ikCCZRBase; }
  int32_t CalcTax_HS(const QString& params) override;
  void VerifyKind(TVerifyRun& run) override;
  // The checks of the allowable taxes and the acquisition value.
  void CheckTaxesAndValue(TVerifyRun& run);

  Currency FYXKCSF;
  Currency FCCYZ;
};

class TKel_FJM_TaxItemPMSD final : public TInterfaced<TKel_FJM_TaxItemCCZRBase, IKel_FJM_TaxItemPMSD> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemPMSD, TKel_FJM_TaxItemCCZRBase)

 public:
  int32_t GetSFTGCCYZPZ() override { return FSFTGCCYZPZ; }
  void SetSFTGCCYZPZ(int32_t value) override { FSFTGCCYZPZ = value; }
  // Without a voucher no acquisition value nor taxes count and 20 % becomes
  // 3 %; with one the rate is 20 %.
  int32_t DoAdjustData() override;

 protected:
  TIncomeKind Kind() const override { return ikPMSD; }
  int32_t CalcTax_HS(const QString& params) override;
  void VerifyKind(TVerifyRun& run) override;

 private:
  int32_t FSFTGCCYZPZ = 0;
};

class TKel_FJM_TaxItemGQZR final : public TInterfaced<TKel_FJM_TaxItemCCZRBase, IKel_FJM_TaxItemGQZR> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemGQZR, TKel_FJM_TaxItemCCZRBase)

 public:
  Currency GetTZDK() override { return FTZDK; }
  void SetTZDK(Currency value) override { FTZDK = value; }
  Currency GetQTHJ() override { return FQTHJ; }
  void SetQTHJ(Currency value) override { FQTHJ = value; }

 protected:
  TIncomeKind Kind() const override { return ikGQZR; }
  int32_t CalcTax_HS(const QString& params) override;
  void VerifyKind(TVerifyRun& run) override;

 private:
  Currency FTZDK;
  Currency FQTHJ;
};

class TKel_FJM_TaxItemCCZR final : public TInterfaced<TKel_FJM_TaxItemCCZRBase, IKel_FJM_TaxItemCCZR> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemCCZR, TKel_FJM_TaxItemCCZRBase)

 protected:
  TIncomeKind Kind() const override { return ikCCZR; }
  int32_t CalcTax_HS(const QString& params) override;
};

class TKel_FJM_TaxItemORSD final : public TInterfaced<TKel_FJM_TaxItemFLDSD, IKel_FJM_TaxItemORSD> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemORSD, TKel_FJM_TaxItemFLDSD)

 protected:
  TIncomeKind Kind() const override { return ikORSD; }
  int32_t CalcTax_HS(const QString& params) override;
};
