#pragma once

// What the declaration files are written from, besides the tax tables and
// the host's services: the declaration record, the persons of the taxpayer
// store with their dictionary codes, the other dictionary captions, the
// platform's values and the three schedules. The generator's owner fills
// them from the taxpayer store, the code dictionaries and the reduction and
// equity-transfer managers.

#include "Common/Framework/ErrorInfo.h"
#include "Platform/Currency.h"
#include "Platform/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The fields of the declaration record that the files read.
struct TDeclareFileRecord {
  QString WYSBH;
  QString SDYF;
  int32_t SBLX = 0;
};

// A person of the taxpayer store as the files write it: the document type as
// the authority's code with its caption, the country with its caption.
struct TDeclarePerson {
  QString NSRID;
  QString XM;
  QString ZZLXDM;
  QString ZZLXMC;
  QString ZZHM;
  QString GJDM;
  QString GJMC;
  QString DJXH;
  QString ZRRDAH;
};

// The income-item codes that decide which optional amounts a detail row carries.
struct TIncomeItemCodes {
  QString LabourRemuneration;
  QString AuthorRemuneration;
  QString Royalties;
  QString InterestDividends;
  // The second code written with the bonus share of interest and dividends.
  QString InterestDividendsSecond;
};

// One reduction matter of a person's reduction summary.
struct TReductionMatter {
  TDeclarePerson Person;
  QString SDXM;
  QString JMSX;
  QString JMXZ;
  int32_t JMFS = 0;
  Currency JMJE;
};

// The month's reduction matters: of tax-reduction summaries, then of tax-free
// summaries, each in the order of its summaries and their matters.
struct TReductionSchedule {
  QList<TReductionMatter> TaxReductions;
  QList<TReductionMatter> TaxFree;
};

// One tax-treaty matter.
struct TTreatyMatter {
  TDeclarePerson Person;
  QString SDXM;
  QString XDNR;
  QString XDGJDM;
  QString SSXDDM;
  // Treaty name and article, looked up from SSXDDM.
  QString SSXDMCJTK;
  QString SSXDTK;
  Currency JMSE;
};

struct TEquityTransferor {
  QString ZRHTBH;
  Currency GQZRFE;
  Currency ZRGQZQYZGFBZ;
  Currency GQZRHTXYJG;
  Currency GQYZ;
  Currency XGHLSF;
  bool SFFQDYNS = false;
  QString BABH;
  QString BZ;
};

struct TEquityTransferee {
  QString ZRHTBH;
  // 1: a person of the taxpayer store, found by KJYWRBM.
  int32_t SRFLX = 0;
  QString KJYWRBM;
  QString KJYWRMC;
  int32_t YGQCRFGX = 0;
  QString BZ;
};

// One equity-transfer schedule of a transferring person.
struct TEquitySchedule {
  TDeclarePerson Person;
  QString XM;
  // The document type as the client's code and as the authority's, with its caption.
  QString ZZLX;
  QString ZZLXDM;
  QString ZZLXMC;
  QString ZZHM;
  int32_t SBLX = 0;
  QString BTZQYKJYWRBM;
  QString BTZQYMC;
  QString BTZQYDJXH;
  Currency BTZQYZCZB;
  TDateTime GQZRSJ;
  Currency ZRSQYZMJZCJE;
  Currency SSZB;
  Currency ZBGJ;
  Currency YYGJ;
  Currency WFPLR;
  Currency QTZCJE;
  Currency YYGDZCDQYZRSJZCGYJZ;
  QList<TEquityTransferor> Transferors;
  QList<TEquityTransferee> Transferees;
};

class IDeclareFileSource {
 public:
  virtual ~IDeclareFileSource() = default;

  // The person of a taxpayer identifier; false when the store has none.
  virtual bool FindPerson(const QString& nsrid, TDeclarePerson& person) = 0;
  // The first person, in the store's order, whose identification text equals
  // the code without regard to case; false when none does.
  virtual bool FindPersonByCode(const QString& code, TDeclarePerson& person) = 0;
  // The reserved identifiers of the group taxpayers A, B and C.
  virtual QStringList GroupTaxpayerIds() = 0;

  virtual TIncomeItemCodes IncomeItemCodes() = 0;
  // The authority's code and the caption of an income item.
  virtual QString IncomeItemCode(const QString& sdxm) = 0;
  virtual QString IncomeItemCaption(const QString& sdxm) = 0;
  virtual QString CountryCaption(const QString& code) = 0;
  virtual QString ReductionMatterCaption(const QString& jmsx) = 0;
  virtual QString ReductionNatureCaption(int32_t jmfs, const QString& sdxm, const QString& jmxz,
                                         const QString& jmsx) = 0;
  virtual QString TreatyIncomeCaption(const QString& xdnr) = 0;

  // The hosting platform: whether it keeps several companies, and its
  // network addresses, one a line.
  virtual bool KeepsSeveralCompanies() = 0;
  virtual QString NetworkAddressText() = 0;

  // Load the month's schedules; false with the managers' own reasons added to errors.
  virtual bool LoadReductions(const QString& month, TReductionSchedule& schedule, IErrorInfo* errors) = 0;
  virtual bool LoadTreaties(const QString& month, QList<TTreatyMatter>& matters, IErrorInfo* errors) = 0;
  virtual bool LoadEquityTransfers(QList<TEquitySchedule>& schedules, IErrorInfo* errors) = 0;
};
