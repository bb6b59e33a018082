#pragma once

// What the tests of the tax-item managers share: the host with Quarrin
// loaded, agent 12 in the income month 2019-02, persons in the taxpayer
// register and rows in the tax tables.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"

#include "Common/Framework/ManagerDispatch.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"

class ManagerTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The current agent, 12, a listed company (group flag) or not.
  void UseAgent(bool group);
  // An installation with the shipped code dictionaries and no column files;
  // its configuration folder.
  QString UseBareInstall();

  // A person of agent 12: "NSRID, GH, XM, ZZLX, ZZHM, GJ, XB, NSRZT, SFGY,
  // SFGDTZZ, SFCJLSGL, SFWJR, RZSGRQ" as SQL values.
  void AddPerson(const QString& values);
  // A row of the labour table for the taxpayer: "NSRID, SDYF, SDXM, SRE, YBTSE" as SQL values.
  void AddLabourRow(const QString& values);
  // Count rows of the regular-wage kind in the month, taxpayers P0..P<count-1>, in one transaction.
  void AddWageRows(int count, const QString& month);

  // The SQL of the last load, as logged.
  QString LastLoadSQL();
  // The NSRIDs of the items, in order.
  static QStringList NsrIds(IKel_FJM_TaxItems* items);

  TPluginLibrary* quarrin = nullptr;
};

// Runs a script of statements; fails the test with the database's message.
void Execute(const QString& script);
