#pragma once

// A month of the non-resident business in the host's database: the tax
// tables, their back-ups, the monthly sums, the declaration records and the
// host's taxpayers, emptied for each test, with agent 7 current in 201901.

#include "HostedTest.h"

#include "Common/Framework/DBMechanismIntf.h"

#include <QVariant>

#include <optional>

inline constexpr int32_t kAgent = 7;
inline constexpr int32_t kOtherAgent = 8;
inline constexpr const char16_t* kAgentNSRSBH = u"91310000MA1FL1234X";
inline constexpr const char16_t* kMonth = u"201901";
inline constexpr const char16_t* kOtherMonth = u"201812";

class DeclareFixture : public HostedTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Exec(const QString& sql);
  // The first column of the first row; an invalid value without rows.
  QVariant Scalar(const QString& sql);
  int Count(const QString& table, const QString& where = QStringLiteral("1=1"));

  // One tax item: income, tax payable and tax withheld in yuan.
  void AddItem(const QString& table, int32_t agent, const QString& month, int32_t nsrid, double sre, double ynse = 0,
               double ykjse = 0);
  void AddSummary(int32_t agent, const QString& month, const QString& sdxm, double sre);
  // A taxpayer of the host; no registration number stores NULL.
  void AddPerson(int32_t nsrid, const std::optional<QString>& zzrdjxh);

  IntfPtr<IDBMechanism> db;
};
