#pragma once

// What the tests of the equity-transfer schedule manager share: the
// reduction manager's host and month (JMXXTestSupport.h), the manager with
// its lists, and a seeded month of equity-transfer rows and stored schedules.

#include "JMXXTestSupport.h"

#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

inline const QString kEquity = QStringLiteral("0901");
inline const QString kDatabaseFailure = QStringLiteral("执行数据库操作失败，请联系服务商。");

class GQZRFBTest : public JMXXTest {
 protected:
  void SetUp() override {
    JMXXTest::SetUp();
    transfers = FJM_GQZRFB_Manager();
    ASSERT_TRUE(transfers);
    transfers->ClearItems();
    transfers->GetErrorInfo(transferErrors);
    transfers->GetItems(items);
    transfers->GetInvalidItems(invalid);
  }
  void TearDown() override {
    invalid = nullptr;
    items = nullptr;
    transferErrors = nullptr;
    if (transfers) transfers->ClearItems();
    transfers = nullptr;
    JMXXTest::TearDown();
  }

  void AddStoredSchedule(const QString& wyid, const QString& nsrid) {
    Execute(FormatSQL(QStringLiteral("INSERT INTO Kel_FJM_GQZRFB (KJYWRID, SDYF, NSRID, GQZRWYID, GQZRGRSDSSBLX, "
                                     "BTZQYKJYWRBM, BTZQYMC, BTZQYZCZB, GQZRSJ, SSZB) VALUES (%d, %q, %q, %q, 1, "
                                     "'91310000MA1FL5678Y', '被投资企业', 1000.5, '2024-01-15', 800)"),
                      {kAgent, kMonth, nsrid, wyid}));
  }
  void AddStoredTerm(const QString& wyid, const QString& contract) {
    Execute(FormatSQL(QStringLiteral("INSERT INTO Kel_FJM_GQZR_CRFMXB (KJYWRID, SDYF, GQZRWYID, ZRHTBH, GQZRFE, "
                                     "ZRGQZQYZGFBZ, SFFQDYNS, BABH) VALUES (%d, %q, %q, %q, 12.5, 40, 1, 'BA-1')"),
                      {kAgent, kMonth, wyid, contract}));
  }
  void AddStoredTransferee(const QString& wyid, const QString& contract) {
    Execute(FormatSQL(QStringLiteral("INSERT INTO Kel_FJM_GQZR_SRFMXB (KJYWRID, SDYF, GQZRWYID, ZRHTBH, SRFLX, "
                                     "KJYWRBM, KJYWRMC) VALUES (%d, %q, %q, %q, 1, '91310000MA1FL1234X', '受让人')"),
                      {kAgent, kMonth, wyid, contract}));
  }
  // The stored rows of a schedule in one of the three tables.
  static int Rows(const char* table, const QString& wyid) {
    return Count(FormatSQL(QStringLiteral("SELECT COUNT(*) FROM %s WHERE KJYWRID = %d AND SDYF = %q AND GQZRWYID = %q"),
                           {QString::fromLatin1(table), kAgent, kMonth, wyid}));
  }

  // P1 with the equity rows W1 and W2, W3 of a person missing from the store,
  // W4 of an abnormal person; stored schedules for W1 (two terms, one
  // transferee), W3 (a term) and W9, whose row is gone.
  void AddSeededMonth() {
    AddPerson(QStringLiteral("P1"), QStringLiteral("张一"), QStringLiteral("E1001"));
    AddPerson(QStringLiteral("P4"), QStringLiteral("赵四"), QStringLiteral("E1004"));
    Execute(QStringLiteral("UPDATE NSRJCXXZB SET NSRZT = 1 WHERE NSRID = 'P4'"));
    TaxNsrManager()->Reset();
    AddOtherRow(QStringLiteral("W1"), QStringLiteral("P1"), kEquity, 0);
    AddOtherRow(QStringLiteral("W2"), QStringLiteral("P1"), kEquity, 0);
    AddOtherRow(QStringLiteral("W3"), QStringLiteral("P3"), kEquity, 0);
    AddOtherRow(QStringLiteral("W4"), QStringLiteral("P4"), kEquity, 0);
    AddOtherRow(QStringLiteral("W5"), QStringLiteral("P1"), QStringLiteral("0700"), 0);
    AddStoredSchedule(QStringLiteral("W1"), QStringLiteral("P1"));
    AddStoredTerm(QStringLiteral("W1"), QStringLiteral("HT-01"));
    AddStoredTerm(QStringLiteral("W1"), QStringLiteral("HT-02"));
    AddStoredTransferee(QStringLiteral("W1"), QStringLiteral("HT-01"));
    AddStoredSchedule(QStringLiteral("W3"), QStringLiteral("P3"));
    AddStoredTerm(QStringLiteral("W3"), QStringLiteral("HT-03"));
    AddStoredSchedule(QStringLiteral("W9"), QStringLiteral("P1"));
  }

  static IntfPtr<IFJM_GQZR_TRANSFEROR_Items> Terms(IFJM_GQZR_Item& schedule) {
    IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
    schedule.GetTransferorItems(terms);
    return terms;
  }
  static IntfPtr<IFJM_GQZR_TRANSFEREE_Items> Transferees(IFJM_GQZR_Item& schedule) {
    IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
    schedule.GetTransfereeItems(transferees);
    return transferees;
  }
  // A term and a transferee of a contract that pass their checks, appended to the schedule's lists.
  IntfPtr<IFJM_GQZR_TRANSFEROR_Item> AddTerm(IFJM_GQZR_Item& schedule, const QString& contract) {
    IntfPtr<IFJM_GQZR_TRANSFEROR_Item> term;
    transfers->NewTransferorItem(term);
    term->SetZRHTBH(contract);
    term->SetGQZRFE(Currency(10));
    term->SetZRGQZQYZGFBZ(Currency(50));
    Terms(schedule)->Add(term.get());
    return term;
  }
  IntfPtr<IFJM_GQZR_TRANSFEREE_Item> AddTransferee(IFJM_GQZR_Item& schedule, const QString& contract,
                                                   const QString& name = QStringLiteral("受让人")) {
    IntfPtr<IFJM_GQZR_TRANSFEREE_Item> transferee;
    transfers->NewTransfereeItem(transferee);
    transferee->SetZRHTBH(contract);
    transferee->SetKJYWRBM(QStringLiteral("91310000MA1FL1234X"));
    transferee->SetKJYWRMC(name);
    Transferees(schedule)->Add(transferee.get());
    return transferee;
  }
  // Fills a schedule so that it passes its check: a term and a transferee of one contract.
  void Fill(IFJM_GQZR_Item& schedule, const QString& contract) {
    schedule.SetBTZQYKJYWRBM(QStringLiteral("91310000MA1FL5678Y"));
    schedule.SetGQZRSJ(TDateTime(45300.0));
    AddTerm(schedule, contract);
    AddTransferee(schedule, contract);
  }
  QStringList ErrorTexts() const {
    QStringList texts;
    for (int i = 0; i < transferErrors->GetCount(); ++i) texts << transferErrors->GetErrorText(i);
    return texts;
  }

  IntfPtr<IFJM_GQZRFB_Manager> transfers;
  IntfPtr<IErrorInfo> transferErrors;
  IntfPtr<IFJM_GQZR_Items> items;
  IntfPtr<IFJM_GQZR_Items> invalid;
};
