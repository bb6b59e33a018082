#pragma once

// The interfaces of the fourteen income kinds' tax items: each adds the
// accessors of its kind's own fields to the tax item's.

#include "TaxItemIntf.h"

// Foreign nationals' regular wages and salaries.
class IKel_FJM_TaxItemWJRZCGZXJ : public virtual IKel_FJM_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItem, "{A9C17327-9AA9-4711-8FA8-4FFC7D40B48F}")
};

// Foreign nationals' bonus covering several months.
class IKel_FJM_TaxItemWJRYSYJJ : public virtual IKel_FJM_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItem, "{8F9421F7-0334-4ACB-98C9-4BAE53816D7F}")
};

// One-off compensation for ending a labour contract.
class IKel_FJM_TaxItemJCLDHTYCXBC : public virtual IKel_FJM_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItem, "{22E5ABC6-A17F-4C6F-8BA2-511FE0864CD5}")
  virtual Currency GetSJGZNXS() = 0;
  virtual void SetSJGZNXS(Currency value) = 0;
  // The years of service offered, comma-separated, after "－请选择－".
  virtual int32_t GetSJGZNXSList(QString& list, int32_t& defaultIndex) = 0;
};

// Equity-incentive (stock option) income.
class IKel_FJM_TaxItemGPQQXQSR : public virtual IKel_FJM_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItem, "{E14FAAF9-A463-4F91-8D5E-47E221DD1D8A}")
  virtual Currency GetLJXQSR() = 0;
  virtual int32_t GetGDYFS() = 0;
  virtual Currency GetBCYNSSDE() = 0;
  virtual void SetBCYNSSDE(Currency value) = 0;
  virtual void SetLJXQSR(Currency value) = 0;
  virtual void SetGDYFS(int32_t value) = 0;
  // "－请选择－", "1个月" to "12个月" and "12个月以上", one a line.
  virtual int32_t GetGDYFSList(QString& list, int32_t& defaultIndex) = 0;
  virtual int32_t GDYFSFromText(const QString& text) = 0;
  virtual void GDYFSToText(int32_t months, QString& text) = 0;
};

// Labour remuneration.
class IKel_FJM_TaxItemLWBC : public virtual IKel_FJM_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItem, "{65D372F4-2476-4E0B-9383-17805D3B3E43}")
  // Always 20 % of the income, rounded to cents.
  virtual Currency GetFY() = 0;
  virtual void SetFY(Currency value) = 0;
  virtual Currency GetYXKCSF() = 0;
  virtual Currency GetZYCB() = 0;
  virtual void SetYXKCSF(Currency value) = 0;
  virtual void SetZYCB(Currency value) = 0;
};

// Author's remuneration.
class IKel_FJM_TaxItemGCSD : public virtual IKel_FJM_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItem, "{DD0622EC-8346-4230-9105-3ADFC228DF96}")
  virtual Currency GetFY() = 0;
  virtual void SetFY(Currency value) = 0;
};

// Royalties.
class IKel_FJM_TaxItemTXQSYFSD : public virtual IKel_FJM_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItem, "{390D2CE5-6180-4692-A587-77931F9573CC}")
  // The treaty rate in percent; -1 when no treaty is applied ("不享受").
  virtual Currency GetXDSL() = 0;
  virtual void SetXDSL(Currency value) = 0;
  virtual Currency GetFY() = 0;
  virtual void SetFY(Currency value) = 0;
};

// Annual one-off bonus.
class IKel_FJM_TaxItemQNJ : public virtual IKel_FJM_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItem, "{7C4FBE71-876F-4083-A00D-98CC95EB3897}")
  virtual Currency GetDYGZ() = 0;
  virtual Currency GetDYGZJCFY() = 0;
  virtual Currency GetYGZXJSDYJCFYECE() = 0;
  virtual Currency GetYXKCSF() = 0;
  virtual void SetYXKCSF(Currency value) = 0;
  virtual void SetDYGZ(Currency value) = 0;
  virtual void SetDYGZJCFY(Currency value) = 0;
  virtual void SetYGZXJSDYJCFYECE(Currency value) = 0;
  // 0 when the person has a regular-wage row of the month, else -1 with the reason.
  virtual int32_t CheckGzxjExist(QString& message) = 0;
};

// Interest, dividends and bonuses.
class IKel_FJM_TaxItemLGH : public virtual IKel_FJM_TaxItemFLDSD {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItemFLDSD, "{3082448D-F43C-483B-8F86-3495258D85F9}")
  virtual Currency GetXDSL() = 0;
  virtual void SetXDSL(Currency value) = 0;
  // "0", "50" and "100", one a line; the default is "100".
  virtual int32_t GetJJBLList(QString& list, int32_t& defaultIndex) = 0;
  virtual Currency GetJJBL() = 0;
  // Set, or the person is the special interest payee.
  virtual bool GetNCXYS() = 0;
  virtual void SetJJBL(Currency value) = 0;
  virtual void SetNCXYS(bool value) = 0;
};

// Lease of other property.
class IKel_FJM_TaxItemCCZL : public virtual IKel_FJM_TaxItemFLDSD {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItemFLDSD, "{96AA6F82-3C48-414C-BCA8-A694D67ECE61}")
};

// The property transfers: the acquisition value and the allowable taxes.
class IKel_FJM_TaxItemCCZRBase : public virtual IKel_FJM_TaxItemFLDSD {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItemFLDSD, "{51106276-4CDE-45E7-B6BE-249B17806E0E}")
  virtual Currency GetYXKCSF() = 0;
  virtual Currency GetCCYZ() = 0;
  virtual void SetYXKCSF(Currency value) = 0;
  virtual void SetCCYZ(Currency value) = 0;
};

// Auction income.
class IKel_FJM_TaxItemPMSD : public virtual IKel_FJM_TaxItemCCZRBase {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItemCCZRBase, "{97C60FA7-1918-44E0-8A93-5E1E7425272F}")
  // 1 when the voucher of the acquisition value is provided, 0 when not.
  virtual int32_t GetSFTGCCYZPZ() = 0;
  virtual void SetSFTGCCYZPZ(int32_t value) = 0;
};

// Equity transfer.
class IKel_FJM_TaxItemGQZR : public virtual IKel_FJM_TaxItemCCZRBase {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItemCCZRBase, "{C741ECF2-E5E0-47AF-9456-4CCDF07A810B}")
  virtual Currency GetTZDK() = 0;
  virtual void SetTZDK(Currency value) = 0;
  virtual Currency GetQTHJ() = 0;
  virtual void SetQTHJ(Currency value) = 0;
};

// Transfer of other property.
class IKel_FJM_TaxItemCCZR : public virtual IKel_FJM_TaxItemCCZRBase {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItemCCZRBase, "{35D3609F-3C1A-4D7C-A0A4-38FE9CEB5FE9}")
};

// Incidental income.
class IKel_FJM_TaxItemORSD : public virtual IKel_FJM_TaxItemFLDSD {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItemFLDSD, "{82EB2EF1-D7A2-442B-93D0-E88B8B22F0CB}")
};
