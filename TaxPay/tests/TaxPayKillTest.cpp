// A payment whose program is killed: this test executable runs again as the
// paying child, on the same data root, and ends itself before its Nth
// database write or commit. After every point the database's integrity
// check passes, no declaration is marked paid that the office did not
// deduct, the office deducted nothing twice, and once the feedback has been
// asked for the client agrees with the office.

#include "TaxPayPaymentFixture.h"

#include "Host/Services/tests/DatabaseFault.h"

#include <QFileInfo>
#include <QProcess>

#include <functional>

namespace {

constexpr int kPoints = 20;
const char* const kChildMode = "BREVIK_PAYING_CHILD";
const char* const kChildKillAt = "BREVIK_PAYING_CHILD_KILL_AT";

class TaxPayKill : public TaxPayPaymentTest {
 protected:
  // The child's end: false when it was killed, true when it paid through.
  bool RunChild(const char* mode, int point) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BREVIK_DATA_ROOT"), root.Path());
    environment.insert(QLatin1String(kChildMode), QLatin1String(mode));
    environment.insert(QLatin1String(kChildKillAt), QString::number(point));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=TaxPayKillChild.DISABLED_Pays")});
    EXPECT_TRUE(child.waitForFinished(120000));
    if (child.exitStatus() == QProcess::NormalExit) {
      EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
      return true;
    }
    return false;
  }

  // Kills the child at each point and checks what is left.
  void KillAtEveryPoint(const char* mode, const std::function<void()>& feedBack) {
    Prepare();
    const qint64 initial = Balance();
    const std::vector<TLevyLine> owed = office->Office().Levies(wysbh);
    bool paidThrough = false;
    for (int point = 1; point <= kPoints && !paidThrough; ++point) {
      SCOPED_TRACE(point);
      // Every point starts from the month unpaid, at the office and here.
      office->Office().SetLevies(wysbh, owed);
      office->Office().SetBalance(kAgentDjxh, kAgreement, initial);
      Exec(QStringLiteral("DELETE FROM JKZB"));
      Exec(QStringLiteral("DELETE FROM JKMX"));
      Exec(QStringLiteral("UPDATE Kel_FJM_SBZB SET KKFKBZ = 0, YKJSE = 0, KKFKXX = '' WHERE WYSBH = '%1'").arg(wysbh));
      paidThrough = RunChild(mode, point);
      EXPECT_EQ(Scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
      qint64 deducted = 0;
      bool all = true;
      for (const TLevyLine& line : office->Office().Levies(wysbh)) {
        deducted += line.yjse;
        all = all && line.yjse == line.ybtse;
      }
      EXPECT_EQ(Balance(), initial - deducted) << "a line was deducted twice";
      if (Record()->GetKKFKBZ() == KKFKBZ_Deducted) {
        EXPECT_TRUE(all) << "marked paid, not deducted";
      }
      feedBack();
      EXPECT_EQ(Record()->GetKKFKBZ() == KKFKBZ_Deducted, all) << ErrorText();
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_TRUE(paidThrough) << "the payment never got through";
  }
};

TEST_F(TaxPayKill, ASynchronousPaymentKilledAnywhereLeavesTheClientAgreeingWithTheOffice) {
  KillAtEveryPoint("sync", [&] { Manager()->FeedBack(Months(kMonth, kMonth).get(), nullptr); });
}

TEST_F(TaxPayKill, AnAsynchronousPaymentKilledAnywhereLeavesTheClientAgreeingWithTheOffice) {
  office->Office().SetBankAnswerDelay(0);
  KillAtEveryPoint("async", [&] { Manager()->FeedBack_YB(Months(kMonth, kMonth).get(), nullptr, nullptr); });
}

// The paying child of the tests above, run by them only: downloads the
// month's owed tax and pays it in the data root they name, its end armed.
TEST(TaxPayKillChild, DISABLED_Pays) {
  const QByteArray mode = qgetenv(kChildMode);
  ASSERT_FALSE(mode.isEmpty());
  TPluginHost host{StageDir()};
  ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString();
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Tessivar"))) << host.LastError().toStdString();
  EnterTestAgent();
  {
    const IntfPtr<ITaxPayG3Manager> manager = TaxPayG3Manager();
    IntfPtr<ITaxPayG3XYItems> agreements;
    ASSERT_EQ(manager->DownLoadXY(agreements, nullptr), 0);
    const IntfPtr<ITaxPayG3XYItem> agreement =
        agreements->GetItem(agreements->IndexOfSFXYH(QStringLiteral("3201000000000001")));
    ASSERT_TRUE(agreement);
    IntfPtr<ITaxPayG3PCItems> batches;
    const IntfPtr<ITaxPayG3PCQueryCondition> months = manager->NewPCQueryCondition();
    months->SetSDYF_Q(kMonth);
    months->SetSDYF_Z(kMonth);
    // Nothing owed any more is a month paid before.
    if (manager->DownLoadMX(batches, months.get(), nullptr) == 0 && batches->GetCount() > 0) {
      ArmDatabaseKill(qEnvironmentVariableIntValue(kChildKillAt));
      if (mode == "sync") {
        manager->PayTax(agreement.get(), batches, nullptr);
      } else {
        manager->PayTax_YB(agreement.get(), batches, nullptr);
        manager->FeedBack_YB(nullptr, batches.get(), nullptr);
      }
      ArmDatabaseKill(0);
    }
  }
  host.Shutdown();
}

}  // namespace
