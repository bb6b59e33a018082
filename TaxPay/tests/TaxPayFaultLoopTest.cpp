// The payments with the database failing at their first write statement or
// commit, then at the second, and so on until they succeed: after every
// failure the database's integrity check answers ok, each batch row and its
// declaration agree (both before or both after), the office never deducts a
// line twice, and the run that gets through ends as a clean run would.

#include "TaxPayPaymentFixture.h"

#include "Host/Services/tests/DatabaseFault.h"

#include <functional>

namespace {

constexpr int kMaxSteps = 100;

class TaxPayFaultLoop : public TaxPayPaymentTest {
 protected:
  void SetUp() override {
    TaxPayPaymentTest::SetUp();
    office->Office().SetBankAnswerDelay(0);
  }
  void TearDown() override {
    ArmDatabaseFault(0);
    own = nullptr;
    TaxPayPaymentTest::TearDown();
  }

  // The payment state the stored batch row stands for; 0 without a row.
  int32_t RowState() {
    const QString code = Scalar(QStringLiteral("SELECT KKFHDM FROM JKZB WHERE WYSBH = '%1'").arg(wysbh));
    if (code == QLatin1String("000")) return KKFKBZ_Deducted;
    if (code == QLatin1String("002")) return KKFKBZ_Failed;
    if (code == QLatin1String("003")) return KKFKBZ_Processing;
    return KKFKBZ_NotDeducted;
  }
  int32_t DeclarationState() {
    return Scalar(QStringLiteral("SELECT KKFKBZ FROM Kel_FJM_SBZB WHERE WYSBH = '%1' ORDER BY SBCS DESC").arg(wysbh))
        .toInt();
  }

  // Runs the payment step failing at step 1, 2, 3 ... until it gets through,
  // then expects the state it ends in.
  void RunUntilItSucceeds(const char* name, const std::function<int32_t()>& run, int32_t endState) {
    SCOPED_TRACE(name);
    const qint64 before = Balance();
    for (int step = 1; step <= kMaxSteps; ++step) {
      SCOPED_TRACE(step);
      ArmDatabaseFault(step);
      const int32_t result = run();
      const bool failedThere = DatabaseFaultSteps() >= step;
      ArmDatabaseFault(0);
      EXPECT_EQ(Scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
      EXPECT_EQ(RowState(), DeclarationState()) << "the batch row and its declaration disagree";
      // 1030.00 is the month's tax: never more than that is taken.
      EXPECT_GE(Balance(), before - 103000);
      if (!failedThere) {
        EXPECT_GT(step, 1) << "the step wrote nothing the countdown could fail";
        EXPECT_EQ(result, 0) << ErrorText();
        EXPECT_EQ(DeclarationState(), endState);
        return;
      }
      EXPECT_NE(result, 0) << "a failed step was reported as success";
      if (::testing::Test::HasFailure()) return;
    }
    ADD_FAILURE() << "still failing after " << kMaxSteps << " steps";
  }

  IntfPtr<ITaxPayG3Manager> own;
};

TEST_F(TaxPayFaultLoop, APaymentInOneExchangeIsStoredWholeAtEveryFailure) {
  Prepare();
  RunUntilItSucceeds(
      "PayTax", [&] { return Manager()->PayTax(agreement.get(), batches, nullptr); }, KKFKBZ_Deducted);
  EXPECT_EQ(Balance(), office->Office().Balance(kAgentDjxh, kAgreement));
}

TEST_F(TaxPayFaultLoop, AnAsynchronousPaymentAndItsFeedbackAreStoredWholeAtEveryFailure) {
  Prepare();
  RunUntilItSucceeds(
      "PayTax_YB", [&] { return Manager()->PayTax_YB(agreement.get(), batches, nullptr); }, KKFKBZ_Processing);
  RunUntilItSucceeds(
      "FeedBack_YB", [&] { return Manager()->FeedBack_YB(nullptr, batches.get(), nullptr); }, KKFKBZ_Deducted);
}

TEST_F(TaxPayFaultLoop, ABatchMarkedFailedIsStoredWholeAtEveryFailure) {
  Prepare();
  ASSERT_EQ(Manager()->PayTax_YB(agreement.get(), batches, nullptr), 0) << ErrorText();
  auto* steps = new TTaxPayG3Manager();
  own = steps;
  const IntfPtr<ITaxPayG3PCItem> batch = batches->GetItem(0);
  RunUntilItSucceeds(
      "MarkFeedBackFailed",
      [&] {
        steps->MarkFeedBackFailed(*batch);
        return RowState() == KKFKBZ_Failed ? 0 : -1;
      },
      KKFKBZ_Failed);
  EXPECT_EQ(batch->GetKKFHDM(), QStringLiteral("002"));
}

}  // namespace
