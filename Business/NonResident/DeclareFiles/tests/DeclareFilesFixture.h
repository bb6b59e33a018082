#pragma once

// A small month of non-resident data: the host started on a fresh data root,
// the two tax tables seeded, a current agent, and the taxpayer store,
// dictionaries and schedules served by a fake source.

#include "HostTestSupport.h"

#include "Business/NonResident/DeclareFiles/f_Kel_FJM_GenerateDeclareFile.h"
#include "Common/Framework/GlobalVarsGetters.h"

#include <QHash>
#include <QMap>

class TFakeDeclareSource final : public IDeclareFileSource {
 public:
  QHash<QString, TDeclarePerson> Persons;
  TReductionSchedule Reductions;
  QList<TTreatyMatter> Treaties;
  QList<TEquitySchedule> Equity;
  QString Addresses;

  bool FindPerson(const QString& nsrid, TDeclarePerson& person) override;
  bool FindPersonByCode(const QString& code, TDeclarePerson& person) override;
  QStringList GroupTaxpayerIds() override;
  TIncomeItemCodes IncomeItemCodes() override;
  QString IncomeItemCode(const QString& sdxm) override { return sdxm; }
  QString IncomeItemCaption(const QString& sdxm) override;
  QString CountryCaption(const QString& code) override { return QStringLiteral("国家") + code; }
  QString ReductionMatterCaption(const QString& jmsx) override { return QStringLiteral("事项") + jmsx; }
  QString ReductionNatureCaption(int32_t, const QString&, const QString& jmxz, const QString&) override {
    return QStringLiteral("性质") + jmxz;
  }
  QString TreatyIncomeCaption(const QString& xdnr) override { return QStringLiteral("所得") + xdnr; }
  bool KeepsSeveralCompanies() override { return false; }
  QString NetworkAddressText() override { return Addresses; }
  bool LoadReductions(const QString&, TReductionSchedule& schedule, IErrorInfo*) override {
    schedule = Reductions;
    return true;
  }
  bool LoadTreaties(const QString&, QList<TTreatyMatter>& matters, IErrorInfo*) override {
    matters = Treaties;
    return true;
  }
  bool LoadEquityTransfers(QList<TEquitySchedule>& schedules, IErrorInfo*) override {
    schedules = Equity;
    return true;
  }
};

// One row of a tax table: the columns the files read.
struct TIncomeRow {
  QString NSRID;
  QString SDXM;
  double SRE = 0;
  double SL = 20;
  QVariant FY;
  QVariant XDSL;
  QVariant JJBL;
  QString BZ;
};

class DeclareFiles : public HostTest {
 public:
  void SetUp() override;
  void TearDown() override;

  void AddRows(bool labour, const QList<TIncomeRow>& rows);
  // The persons, rows and schedules of the small month.
  void SeedSmallMonth();
  QString WorkFolder() const { return GetSubAppInfo()->GetWorkPath(); }
  // The files the envelope carries, unpacked: file name and bytes.
  QMap<QString, QByteArray> UnpackEnvelope(const QString& envelopePath);
  // Compares with the golden file; BREVIK_UPDATE_GOLDEN=1 rewrites it.
  void ExpectGolden(const QString& name, const QByteArray& actual);

  TFakeDeclareSource source;
  TDeclareFileRecord record{QStringLiteral("SB0703_91310000X_20240205093011123_0_01"), QStringLiteral("202401"), 0};
};

QString ErrorTexts(TReportFileGenerator& generator);
