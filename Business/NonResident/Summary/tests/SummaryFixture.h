#pragma once

// The host's service library and Quarrin loaded, agent 7 current in 201903,
// and the tax and summary tables emptied.

#include <gtest/gtest.h>

#include "Business/NonResident/Summary/f_Kel_FJM_SBCBIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Host/Loader/PluginHost.h"

#include <QString>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline constexpr int32_t kAgent = 7;
inline constexpr const char16_t* kMonth = u"201903";

class SummaryFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Exec(const QString& sql);
  // The first column of the first row as text; an invalid value without rows.
  QVariant Scalar(const QString& sql);
  int SummaryRows(const QString& where = QStringLiteral("1=1"));
  // One labour-kind tax item of the current agent and month, amounts in yuan.
  void AddTaxItem(const QString& nsrid, const QString& sdxm, double sre, double ynse = 0, double ykjse = 0);
  // The error texts of the manager, one a line.
  QString ManagerErrors();

  TPluginHost host{qEnvironmentVariable("BREVIK_STAGE_DIR")};
  IntfPtr<IDBMechanism> db;
  IntfPtr<IKel_FJM_SBCBManager> manager;
};
