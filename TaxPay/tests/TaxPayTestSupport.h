#pragma once

// The host with Tessivar and Quarrin loaded for one company, the declaration
// records of a month put straight into the report tables, and the manager.

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "TaxPay/TaxPayG3Manager.h"

inline constexpr int32_t kAgent = 7;
// The first company of the tax office's register.
inline const QString kAgentCode = QStringLiteral("110108000000001");

// A declaration record as a row of its report's table.
struct TDeclarationRow {
  const char* table;  // "Kel_FJM_SBZB"
  const char* month;  // "202403"
  const char* wysbh;
  int sbbz = SBBZ_Declared;
  int sbfkbz = SBFKBZ_Accepted;
  int kkfkbz = KKFKBZ_NotDeducted;
  double ybtse = 0;
  double ykjse = 0;
  int sbcs = 1;
  int32_t agent = kAgent;
};

// The test's company made the current agent, in the month 202403.
void EnterTestAgent();

class TaxPayTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  IntfPtr<ITaxPayG3Manager> Manager() { return TaxPayG3Manager(); }
  IntfPtr<IErrorInfo> Errors() { return Manager()->GetErrorInfo(); }
  std::string ErrorText() { return Errors()->GetText().toStdString(); }
  void Exec(const QString& sql);
  int Count(const QString& sql);
  // The first column of the first row; empty without a row.
  QString Scalar(const QString& sql);
  void AddDeclaration(const TDeclarationRow& row);
  IntfPtr<ITaxPayG3PCQueryCondition> Months(const QString& from, const QString& to);

  TPluginLibrary* tessivar = nullptr;
};

// With a manager of the test's own, whose inner steps the test calls; its
// error list is its own.
class TaxPayStepsTest : public TaxPayTest {
 protected:
  void SetUp() override {
    TaxPayTest::SetUp();
    manager = new TTaxPayG3Manager();
    own = manager;
  }
  void TearDown() override {
    own = nullptr;
    TaxPayTest::TearDown();
  }

  IntfPtr<ITaxPayG3Manager> own;
  TTaxPayG3Manager* manager = nullptr;
};
