#pragma once

// What the tests of the resident services share: the host with its service
// libraries started from the service configuration, agent 12 in the income
// month 2024-03, persons in the register, and short ways to the managers.

#include "Common/Framework/BusinessServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"

class ResidentTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The employment types of the register.
  static constexpr int kEmployee = 10;
  static constexpr int kSalesperson = 11;
  static constexpr int kBroker = 12;
  static constexpr int kOther = 99;

  // A person of agent 12 employed (of the type) since 2020; abnormal with a state other than 0.
  void AddPerson(const QString& nsrId, const QString& name, int type, int state = 0,
                 const QString& since = QStringLiteral("2020-01-01"));
  // The two employees most tests work with: "A" (甲) and "B" (乙).
  void AddTwoEmployees();
  // Runs a script; fails the test with the database's message.
  void Execute(const QString& script);
  // The first column of the first row of a query, as text.
  QString Scalar(const QString& sql);

  IntfPtr<IKel_YKYJ_CategoryManager> Categories();
  // A new item of the manager for the person, with income.
  IntfPtr<IKel_YKYJ_TaxItem> NewItem(IKel_YKYJ_TaxItemManager& manager, const QString& nsrId, const QString& sre,
                                     const QString& sdxm = {});
  // The manager's items of the current month, loaded anew.
  IntfPtr<IKel_YKYJ_TaxItems> Load(IKel_YKYJ_TaxItemManager& manager);
  // A list of the items.
  static IntfPtr<IKel_YKYJ_TaxItems> ListOf(IKel_YKYJ_TaxItemManager& manager,
                                            std::initializer_list<IKel_YKYJ_TaxItem*> items);
};

// The two employees in the register and the wage manager at hand.
class ResidentWagesTest : public ResidentTest {
 protected:
  void SetUp() override {
    ResidentTest::SetUp();
    AddTwoEmployees();
    wages = Categories()->GetGZXJManager();
  }
  void TearDown() override {
    wages = nullptr;
    ResidentTest::TearDown();
  }

  IntfPtr<IKel_YKYJ_TaxItemManager> wages;
};
