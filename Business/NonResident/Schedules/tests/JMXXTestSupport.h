#pragma once

// What the tests of the reduction and treaty manager share: the host with
// Quarrin loaded, agent 7 in the income month 2024-01, persons in the
// taxpayer register, and helpers for income rows and stored matters.

#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"

inline constexpr int32_t kAgent = 7;
inline const QString kMonth = QStringLiteral("202401");

class JMXXTest : public HostTest {
 protected:
  void SetUp() override;
  // Releases the manager's objects before the host stops.
  void TearDown() override;

  // The current agent and the declaration manager's month.
  void UseAgent(int32_t agentId);
  void UseDeclareMonth(const QString& month);
  // A person of agent 7 with a foreign passport.
  void AddPerson(const QString& nsrid, const QString& xm, const QString& zzhm,
                 const QString& gj = QStringLiteral("840"));
  // Income rows of agent 7 in the month: labour (no WYID) or non-labour.
  void AddLabourRow(const QString& nsrid, const QString& sdxm, double jmse, const QString& month = kMonth);
  void AddOtherRow(const QString& wyid, const QString& nsrid, const QString& sdxm, double jmse);
  // Stored rows of the manager's tables.
  void AddStoredMatter(const QString& nsrid, const QString& sdxm, const QString& jmsx, const QString& jmxz, double jmje,
                       int32_t jmfs = 0);
  void AddStoredTreaty(const QString& nsrid, const QString& sdxm, const QString& fldbid, const QString& ssxdtk);
  // The number of rows a query counts.
  static int Count(const QString& sql);

  // The fixture month: see JMXXTestSupport.cpp.
  void AddFixtureMonth();

  IntfPtr<IKel_FJM_JMXXManager> manager;
  IntfPtr<IErrorInfo> errors;
};

// Runs a script of statements; fails the test with the database's message.
void Execute(const QString& script);

// The summary of a person and income item in a list; none when absent.
IntfPtr<IKel_FJM_JMSummary> FindSummary(IKel_FJM_JMSummarys& list, const QString& nsrid, const QString& sdxm);

// A new summary of agent 7 in the month for a person of the store, with matters (JMSX, JMXZ, JMJE).
struct TMatter {
  const char* JMSX;
  const char* JMXZ;
  double JMJE;
  int32_t JMFS = 0;
};
IntfPtr<IKel_FJM_JMSummary> NewSummary(IKel_FJM_JMXXManager& manager, const QString& nsrid, const QString& sdxm,
                                       double jmje, std::initializer_list<TMatter> matters, int32_t jmfs = 0);
