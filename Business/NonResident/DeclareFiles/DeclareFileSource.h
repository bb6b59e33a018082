#pragma once

// The inputs of the declaration files as the running client has them: the
// host's taxpayer store, code dictionaries and platform, and the reduction
// and equity-transfer schedule managers.

#include "DeclareFileInputs.h"

#include "Common/Framework/NsrItemIntf.h"

class TDeclareFileSource final : public IDeclareFileSource {
 public:
  bool FindPerson(const QString& nsrid, TDeclarePerson& person) override;
  bool FindPersonByCode(const QString& code, TDeclarePerson& person) override;
  QStringList GroupTaxpayerIds() override;

  TIncomeItemCodes IncomeItemCodes() override;
  QString IncomeItemCode(const QString& sdxm) override;
  QString IncomeItemCaption(const QString& sdxm) override;
  QString CountryCaption(const QString& code) override;
  QString ReductionMatterCaption(const QString& jmsx) override;
  QString ReductionNatureCaption(int32_t jmfs, const QString& sdxm, const QString& jmxz, const QString& jmsx) override;
  QString TreatyIncomeCaption(const QString& xdnr) override;

  bool KeepsSeveralCompanies() override;
  QString NetworkAddressText() override;

  bool LoadReductions(const QString& month, TReductionSchedule& schedule, IErrorInfo* errors) override;
  bool LoadTreaties(const QString& month, QList<TTreatyMatter>& matters, IErrorInfo* errors) override;
  bool LoadEquityTransfers(QList<TEquitySchedule>& schedules, IErrorInfo* errors) override;

  // A person of the taxpayer store as the files write it.
  TDeclarePerson Person(INsrItem* item);

 private:
  // The store's person list, asked for once per generator.
  IntfPtr<INsrItems> Persons();

  IntfPtr<INsrItems> FPersons;
};
