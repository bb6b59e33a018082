#pragma once

// The filter with which a tax-item manager selects the rows of a list: the
// taxpayer filter of every query plus the income item, the income period,
// the income months, one taxpayer and amount ranges. Empty texts, the date
// 0100-01-01 and the amount -1 set no filter.

#include "Common/Framework/QueryCondition.h"

#include "Platform/Currency.h"
#include "Platform/DateTime.h"

class IKel_FJM_TaxQueryCondition : public virtual IQueryCondition {
 public:
  BREVIK_INTERFACE(IQueryCondition, "{DF20205C-3EF5-4E6A-BE42-7BCBE40678A0}")
  virtual QString GetSDXM() = 0;
  virtual TDateTime GetQSRQ() = 0;
  virtual TDateTime GetZZRQ() = 0;
  virtual QString GetNSRID() = 0;
  virtual QString GetSDYF_Q() = 0;
  virtual QString GetSDYF_Z() = 0;
  virtual Currency GetSRE_Q() = 0;
  virtual Currency GetSRE_Z() = 0;
  virtual Currency GetSE_Q() = 0;
  virtual Currency GetSE_Z() = 0;
  virtual void SetSDXM(const QString& value) = 0;
  virtual void SetQSRQ(TDateTime value) = 0;
  virtual void SetZZRQ(TDateTime value) = 0;
  virtual void SetNSRID(const QString& value) = 0;
  virtual void SetSDYF_Q(const QString& value) = 0;
  virtual void SetSDYF_Z(const QString& value) = 0;
  virtual void SetSRE_Q(Currency value) = 0;
  virtual void SetSRE_Z(Currency value) = 0;
  virtual void SetSE_Q(Currency value) = 0;
  virtual void SetSE_Z(Currency value) = 0;
  // Every filter back to none, both months to the current income month; the
  // income item only when asked.
  virtual void ResetValues(bool clearSDXM) = 0;
};

class TKel_FJM_TaxQueryCondition : public TInterfaced<TQueryCondition, IKel_FJM_TaxQueryCondition> {
  BREVIK_PUBLISHED(TKel_FJM_TaxQueryCondition, TQueryCondition)

 public:
  TKel_FJM_TaxQueryCondition();

  QString GetSDXM() override { return FSDXM; }
  TDateTime GetQSRQ() override { return FQSRQ; }
  TDateTime GetZZRQ() override { return FZZRQ; }
  QString GetNSRID() override { return FNSRID; }
  QString GetSDYF_Q() override { return FSDYF_Q; }
  QString GetSDYF_Z() override { return FSDYF_Z; }
  Currency GetSRE_Q() override { return FSRE_Q; }
  Currency GetSRE_Z() override { return FSRE_Z; }
  Currency GetSE_Q() override { return FSE_Q; }
  Currency GetSE_Z() override { return FSE_Z; }
  void SetSDXM(const QString& value) override { FSDXM = value; }
  void SetQSRQ(TDateTime value) override { FQSRQ = value; }
  void SetZZRQ(TDateTime value) override { FZZRQ = value; }
  void SetNSRID(const QString& value) override { FNSRID = value; }
  void SetSDYF_Q(const QString& value) override { FSDYF_Q = value; }
  void SetSDYF_Z(const QString& value) override { FSDYF_Z = value; }
  void SetSRE_Q(Currency value) override { FSRE_Q = value; }
  void SetSRE_Z(Currency value) override { FSRE_Z = value; }
  void SetSE_Q(Currency value) override { FSE_Q = value; }
  void SetSE_Z(Currency value) override { FSE_Z = value; }
  void Reset() override;
  void ResetValues(bool clearSDXM) override;

 private:
  QString FSDXM;
  TDateTime FQSRQ = MinDateTime;
  TDateTime FZZRQ = MinDateTime;
  QString FSDYF_Q;
  QString FSDYF_Z;
  QString FNSRID;
  Currency FSRE_Q = -1;
  Currency FSRE_Z = -1;
  Currency FSE_Q = -1;
  Currency FSE_Z = -1;
};
