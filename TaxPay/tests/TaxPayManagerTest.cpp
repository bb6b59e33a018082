// The tax-payment manager as the host finds it in Tessivar.

#include "TaxPayTestSupport.h"

namespace {

class TaxPayManager : public TaxPayTest {};

TEST_F(TaxPayManager, TheAccessorFindsOneInstanceWithOneErrorList) {
  const IntfPtr<ITaxPayG3Manager> manager = TaxPayG3Manager();
  ASSERT_TRUE(manager);
  // The accessor is asked a second time and must answer the same object, so callers share one
  // manager together with its error list.
  EXPECT_EQ(TaxPayG3Manager(), manager);
  EXPECT_EQ(manager->GetErrorInfo(), manager->GetErrorInfo());
  EXPECT_EQ(manager->NewPCQueryCondition()->GetJKZT(), 0) << "a new condition is not reset";
  EXPECT_EQ(manager->NewXYItems()->GetCount(), 0);
  // Unlike the manager itself, lists are made new on each call, so one caller can fill its list
  // without changing another's.
  EXPECT_NE(manager->NewPCItems(), manager->NewPCItems());
}

TEST_F(TaxPayManager, UnloadedTheLibraryLeavesNoService) {
  ASSERT_TRUE(TaxPayG3Manager());
  // The pointer checked in the line above was a temporary and is gone by now, so the test itself
  // holds no object of the library while it is unloaded.
  host.UnloadDeliverable(tessivar);
  EXPECT_EQ(TaxPayG3Manager(), nullptr);
}

TEST_F(TaxPayManager, ABatchWhoseAgreementIsNotStoredHasNoneAndNoError) {
  const IntfPtr<ITaxPayG3PCItem> batch = Manager()->NewPCItems()->Add();
  batch->SetSFXYH(QStringLiteral("NONE"));
  // An agreement number that finds nothing gives null as a plain answer; a caller has to check the
  // pointer, because the error list stays empty.
  EXPECT_EQ(batch->GetSFXY(), nullptr);
  EXPECT_EQ(Errors()->GetCount(), 0);
}

TEST_F(TaxPayManager, ThePaymentModeIsKeptPerCompanyAndOnlyItsTwoValues) {
  EXPECT_EQ(Manager()->GetPayTaxModel(), QStringLiteral("SFXY")) << "the default";
  Manager()->SetPayTaxModel(QStringLiteral("YHD"));
  EXPECT_EQ(Manager()->GetPayTaxModel(), QStringLiteral("YHD"));
  EXPECT_EQ(GetUserConfig()->ReadValue(kAgentCode, QStringLiteral("PayTaxModel"), {}), QStringLiteral("YHD"));
  Manager()->SetPayTaxModel(QStringLiteral("yhd"));
  // The lower-case spelling falls back to SFXY and does not leave the earlier YHD in force.
  EXPECT_EQ(Manager()->GetPayTaxModel(), QStringLiteral("SFXY")) << "compared exactly";

  // Without a current company nothing is stored and the default is answered.
  const IntfPtr<IKjywrInfo> none = GlobalVars()->NewKjywrInfo();
  GlobalVars()->SetCurrentKjywr(none.get());
  Manager()->SetPayTaxModel(QStringLiteral("YHD"));
  EXPECT_EQ(Manager()->GetPayTaxModel(), QStringLiteral("SFXY"));
}

}  // namespace
