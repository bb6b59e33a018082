// How long the wage kind's fill view takes to open on 100,000 items of a
// month until its first page is painted, against the manager's plain load of
// the same items into a fresh list, at page sizes 1,000 and 100,000; then a
// header sort of all 100,000 rows. Prints the times, the ratios and the peak
// resident memory; not a test.

#include "Views/Resident/f_YKYJViewManager.h"
#include "Views/Resident/f_YKYJView_ReportFill.h"

#include "BenchSupport/BenchSupport.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

// It is also the second page size, which puts all rows on one page; the sort is timed only in that
// round.
constexpr int kPersons = 100000;

class ResidentFillListBenchmark : public HostTest {};

// A failed ASSERT leaves only this helper, not the test that called it, so the test goes on and
// has to notice missing rows by its own counts.
void Execute(const QString& sql) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString();
}

// Makes one statement in which the database itself counts i from 1 to kPersons and inserts a row
// for each. The select has to end before its FROM, which is added here. The texts are filled in
// one after another, so insert must not hold a mark such as %1 itself.
QString ForEachPerson(const QString& insert, const QString& select) {
  return QStringLiteral("%1 WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) %3 FROM n")
      .arg(insert)
      .arg(kPersons)
      .arg(select);
}

// Opens the view, waits for its load and paints it; the view stays open.
Wendle::TFrm_YKYJView_ReportFill* OpenAndPaint() {
  const intptr_t handle = Wendle::YKYJViewCenter(0, QStringLiteral("06-02-01-00"), QStringLiteral("SDXM=0101;"));
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // the view.
  EXPECT_GT(handle, 0);
  // The opening call gives only a handle, so the view is looked up by its component name under the
  // application's owner.
  auto* view = dynamic_cast<Wendle::TFrm_YKYJView_ReportFill*>(
      UIApplication().Owner()->FindComponent(QStringLiteral("Frm_YKYJView_ReportFill")));
  view->SetBounds(0, 0, 1200, 800);
  TFormDriver::Show(view);
  // The load counts as finished once its timer is off and the view is enabled again; testing both
  // keeps the picture below from being taken too early.
  TFormDriver::WaitFor([&] { return !view->tmrLoad->Enabled() && view->Enabled(); }, 600000);
  TFormDriver::Grab(view);
  return view;
}

TEST_F(ResidentFillListBenchmark, HundredThousandWageItems) {
  TFormDriver::EnsureApplication();
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere")));
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(12);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202403"), 0, nullptr));
  // Both inserts share one transaction, so the 200,000 rows are committed once.
  ASSERT_TRUE(GetDBMechanism()->BeginTransaction());
  Execute(ForEachPerson(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ)"),
                        QStringLiteral("SELECT 12, i, i, 'X' || i, '201', 'ID' || i, 10, '2020-01-01'")));
  // The amounts run from 10000 to 29999 and each occurs five times (i = 20000 and i = 40000 both
  // give 10000), so the later sort also meets equal keys.
  Execute(ForEachPerson(QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE, GXBZ)"),
                        QStringLiteral("SELECT 12, i, '202403', '0101', 10000 + i % 20000, 1")));
  ASSERT_TRUE(GetDBMechanism()->Commit());
  ASSERT_EQ(TaxNsrManager()->GetKeyedNsrItems()->GetCount(), kPersons);

  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Kel_YKYJ_CategoryManager()->GetGZXJManager();
  auto baseline = [&] {
    // The state check runs before the timer starts, so the baseline measures the load alone.
    EXPECT_EQ(wages->CheckDataState(), 0);
    IntfPtr<IKel_YKYJ_TaxItems> items;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(wages->LoadObjects(items, true, nullptr, nullptr, nullptr), 0);
    // Without this count a load that brought too few items would pass as a fast one and spoil the
    // ratio.
    EXPECT_EQ(items->GetCount(), kPersons);
    return Seconds(timer);
  };
  for (const int pageSize : {1000, kPersons}) {
    // The size is written before the view opens, so that the view can find it in the
    // configuration.
    GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"),
                                     QString::number(pageSize));
    const double load = baseline();
    QElapsedTimer timer;
    timer.start();
    Wendle::TFrm_YKYJView_ReportFill* view = OpenAndPaint();
    const double open = Seconds(timer);
    std::printf("page size %6d: view open and painted %.3f s, plain load %.3f s, ratio %.2f\n", pageSize, open, load,
                Ratio(open, load));
    if (pageSize == kPersons) {
      TVirtualStringTree* tree = view->Grid()->MainTree();
      // The column is found by its field name, so the sort does not depend on the column order.
      int column = -1;
      for (int i = 0; i < view->Grid()->Columns()->Count(); ++i)
        if (view->Grid()->Columns()->GetColumn(i)->FieldName() == QLatin1String("SRE")) column = i;
      timer.restart();
      // The header's handler is called directly in place of a mouse click; the grab after it
      // brings the repainting into the measured time.
      tree->OnHeaderClick(tree->Header(), column, mbLeft, {}, 0, 0);
      TFormDriver::Grab(view);
      const double sort = Seconds(timer);
      std::printf("header sort of %d rows on one page: %.3f s, ratio %.2f to the plain load\n", kPersons, sort,
                  Ratio(sort, load));
    }
    // The view has to go before the next round, which searches by the same component name and
    // could otherwise find this one.
    FreeObject(view);
    TFormDriver::ProcessMessages();
  }
  PrintPeakResidentMemory();
  UIApplication().DestroyComponents();
}

}  // namespace
