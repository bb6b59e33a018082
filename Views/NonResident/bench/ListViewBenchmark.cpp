// How long the non-resident wage list takes to open on 100,000 rows of a
// month through the view entry until its first page is painted, against the
// manager's plain load of the same rows into a fresh list, at page sizes
// 1,000 and 100,000; then moving from the first to the last row of the
// 100,000-row page. Prints the times, the ratios and the peak resident
// memory; not a test.

#include "Views/NonResident/FJMListKinds.h"
#include "Views/NonResident/FJMViewCenter.h"

#include "BenchSupport/BenchSupport.h"
#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

// Seeds persons and wage rows by SQL, then runs one round per page size: a plain load as the
// yardstick, then opening the list form. Order matters in the set-up: the current agent and income
// month come first and match the seeded rows, and the person manager is reset before anything is
// counted. Each round frees its form, so the next one starts with a new list. Row counts and the
// focused row are checked, while the times are printed without any limit.
constexpr int kRows = 100000;

// Adds nothing to HostTest, but gives the benchmark its own suite name to be selected by.
class NonResidentListViewBenchmark : public HostTest {};

// A failed ASSERT leaves this helper but not the test that called it; the row counts checked later
// show whether the inserts arrived.
void Execute(const QString& sql) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString();
}

// Runs the insert once over a counter i from 1 to kRows. The recursion stops adding when i reaches
// kRows, so the last row is 100000. The two texts are set in by a single arg call, so neither is
// searched for place markers.
QString ForEachRow(const QString& insert, const QString& select) {
  return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) %2 %3 FROM n")
      .arg(kRows)
      .arg(insert, select);
}

// Opens the wage list, waits for its first load and paints it; the list stays open.
TfrmFJMListKind* OpenAndPaint() {
  EXPECT_GT(FJMViewCenter(QStringLiteral("09-02-01-00"), QString()), 0);
  TfrmFJMListKind* list = nullptr;
  TComponent* owner = UIApplication().Owner();
  // The view entry returns just a number, so the form is looked up among the application's
  // components. The last list that is not yet visible is taken.
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (auto* view = dynamic_cast<TfrmFJMListKind*>(owner->Components(i)); view && !view->Visible()) list = view;
  if (!list) return nullptr;
  list->SetBounds(0, 0, 1200, 800);
  TFormDriver::Show(list);
  // A filled month label together with an enabled form marks the end of the load; painting earlier
  // would time an unfinished list.
  TFormDriver::WaitFor([&] { return !list->lblSDYF->Caption().isEmpty() && list->Enabled(); }, 600000);
  TFormDriver::Grab(list);
  return list;
}

TEST_F(NonResidentListViewBenchmark, HundredThousandWageRows) {
  TFormDriver::EnsureApplication();
  for (const char* name : {"Dunmere", "Quarrin"})
    ASSERT_TRUE(host.LoadDeliverable(QString::fromLatin1(name))) << host.LastError().toStdString();
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  // The same id 7 is written into both seeded tables, which ties their rows to this agent.
  agent->SetKJYWRID(7);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL1234X"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202401"), 0, nullptr));
  ASSERT_TRUE(GetDBMechanism()->BeginTransaction());
  Execute(ForEachRow(
      QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, GJ, SBZT, NSRZT, ZZRDJXH, SFWJR, "
                     "SFGY, RZSGCYLX, RZSGRQ)"),
      QStringLiteral("SELECT 7, 'N' || i, 'N' || i, '人员' || i, '208', 'EN' || i, '840', '1', 0, 'RN' || i, 1, 1, "
                     "10, '2019-01-01'")));
  // Reuses the ids 'N1', 'N2' and so on, giving each wage row a seeded person. Income varies with
  // i: row 20001 gets 10001, and 5001 after the 5000 deduction. The tax figures are constants and
  // do not follow from it.
  Execute(ForEachRow(
      QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, SRE, MSSD, YXKCSF, QT, SQKCXMHJ, JCFY, "
                     "ZYKCDJZE, YNSSDE, SL, YNSE, JMSE, YKJSE, YBTSE)"),
      QStringLiteral("SELECT 7, 'N' || i, '202401', '0102', 10000 + i % 20000, 0, 0, 0, 0, 5000, 0, 5000 + i % 20000, "
                     "3, 150, 0, 0, 150")));
  ASSERT_TRUE(GetDBMechanism()->Commit());
  // The persons were inserted past the manager, so it is reset before its count is compared.
  TaxNsrManager()->Reset();
  ASSERT_EQ(TaxNsrManager()->GetKeyedNsrItems()->GetCount(), kRows);
  const IntfPtr<IKel_FJM_TaxItemManager> wages = Kel_FJM_TaxItemManagerWJRZCGZXJ().As<IKel_FJM_TaxItemManager>();
  ASSERT_EQ(Kel_FJM_TaxItemManagerWJRZCGZXJ()->UpdateSBCB(), 0);

  // Each call loads into a new, empty pointer. The time is taken before that list is released, so
  // freeing the rows is not counted.
  const auto baseline = [&] {
    IntfPtr<IKel_FJM_TaxItems> items;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(wages->LoadObjects(items, true, false, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(items ? items->GetCount() : 0, kRows);
    return Seconds(timer);
  };
  for (const int pageSize : {1000, kRows}) {
    // Written before the form is opened, so that the list opens under this round's page size.
    GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"),
                                     QString::number(pageSize));
    const double load = baseline();
    QElapsedTimer timer;
    timer.start();
    TfrmFJMListKind* list = OpenAndPaint();
    ASSERT_TRUE(list);
    const double open = Seconds(timer);
    std::printf("page size %6d: list open and painted %.3f s, plain load %.3f s, ratio %.2f\n", pageSize, open, load,
                Ratio(open, load));
    // Just the large page holds all rows at once, so moving from first to last is measured there.
    if (pageSize == kRows) {
      TVirtualStringTree* tree = list->Grid->MainTree();
      EXPECT_EQ(tree->RootNodeCount(), static_cast<unsigned>(kRows));
      // Starts from the first row so that Ctrl+End has to cross the whole page.
      tree->SetFocusedNode(tree->GetFirst());
      if (tree->CanFocus()) tree->SetFocus();
      timer.restart();
      TFormDriver::KeyPress(VK_END, ssCtrl);
      TFormDriver::Grab(list);
      const double scroll = Seconds(timer);
      // Index counts from 0, so the last row has index 99999.
      EXPECT_TRUE(tree->FocusedNode() && tree->FocusedNode()->Index + 1 == static_cast<unsigned>(kRows));
      std::printf("first to last of %d rows on one page: %.3f s, ratio %.2f to the plain load\n", kRows, scroll,
                  Ratio(scroll, load));
    }
    // The form goes, and pending messages are handled, before the next round starts its timing.
    FreeObject(list);
    TFormDriver::ProcessMessages();
  }
  PrintPeakResidentMemory();
  UIApplication().DestroyComponents();
}

}  // namespace
