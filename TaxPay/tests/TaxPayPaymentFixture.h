#pragma once

// A non-resident month declared at the tax office on a free port, with the
// company's agreements and the month's owed tax downloaded: what a payment
// starts from.

#include "TaxPayOfficeTest.h"

class TaxPayPaymentTest : public TaxPayOfficeTest {
 protected:
  // The lists were made by Tessivar: released before it is unloaded.
  void TearDown() override {
    batches = nullptr;
    agreement = nullptr;
    agreements = nullptr;
    TaxPayOfficeTest::TearDown();
  }
  // The month declared (non-resident, or resident), the agreements and the owed tax downloaded.
  void Prepare(bool residentMonth = false) {
    resident = residentMonth;
    wysbh = resident ? DeclareResident() : DeclareNonResident();
    ASSERT_EQ(Manager()->DownLoadXY(agreements, nullptr), 0) << ErrorText();
    agreement = agreements->GetItem(agreements->IndexOfSFXYH(kAgreement));
    ASSERT_TRUE(agreement);
    ASSERT_EQ(Manager()->DownLoadMX(batches, Months(kMonth, kMonth).get(), nullptr), 0) << ErrorText();
    ASSERT_EQ(batches->GetCount(), 1);
  }
  IntfPtr<IKel_DeclareInfo> Record() {
    IntfPtr<IKel_DeclareInfo> info;
    const IntfPtr<IKel_DeclareManager> manager =
        resident ? ManagerOf(Kel_YKYJ_CategoryManager()) : ManagerOf(Kel_FJM_CategoryManager());
    manager->LoadData(kMonth, info);
    return info;
  }
  qint64 Balance() { return office->Office().Balance(kAgentDjxh, kAgreement); }

  const QString kAgreement = QStringLiteral("3201000000000001");
  QString wysbh;
  bool resident = false;
  IntfPtr<ITaxPayG3XYItems> agreements;
  IntfPtr<ITaxPayG3XYItem> agreement;
  IntfPtr<ITaxPayG3PCItems> batches;
};
