// How long the calculation view takes on 50,000 wage persons of March, the
// two earlier months computed: opening on the month marked declared to its
// first page with totals and footers, against the manager's load of the same
// kind into a list; and the whole opening run on the undeclared month,
// against preparing, checking, computing and loading called directly. A name
// search over the 50,000 and a tab switch are timed too. Prints the times,
// the ratios and the peak resident memory; not a test.

#include "Views/Resident/f_FrmYKYJCalcTax.h"

#include "BenchSupport/BenchSupport.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kPersons = 50000;

class ResidentCalcViewBenchmark : public HostTest {};

void Execute(const QString& sql) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString();
}

QString ForEachPerson(const QString& insert, const QString& select) {
  return QStringLiteral("%1 WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) %3 FROM n")
      .arg(insert)
      .arg(kPersons)
      .arg(select);
}

void Month(const char* month) { ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QLatin1String(month), 0, nullptr)); }

// The view on the panel, its opening run done and its first page painted.
double OpenAndPaint(TPanel* parent) {
  QElapsedTimer timer;
  timer.start();
  EXPECT_GT(Wendle::ShowCalcTaxInfo(0, parent), 0);
  TFormDriver::Grab(Wendle::Tfrm_YKYJCalcTax::Current());
  return Seconds(timer);
}

// The manager's load of the wage kind's computed items into a list of their own.
double LoadDirectly() {
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  IntfPtr<IYKYJCalcItems> items;
  calc->NewCalcItems(items);
  int32_t count = 0;
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(calc->LoadCalcItems(QStringLiteral("0101"), items.get(), QString(), nullptr, count), 0);
  EXPECT_EQ(count, kPersons);
  return Seconds(timer);
}

TEST_F(ResidentCalcViewBenchmark, FiftyThousandWagePersons) {
  TFormDriver::EnsureApplication();
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere")));
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(12);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetDBMechanism()->BeginTransaction());
  Execute(ForEachPerson(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ)"),
                        QStringLiteral("SELECT 12, i, i, 'X' || i, '201', 'ID' || i, 10, '2020-01-01'")));
  for (const char* month : {"202401", "202402", "202403"})
    Execute(
        ForEachPerson(QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE, GXBZ)"),
                      QStringLiteral("SELECT 12, i, '%1', '0101', 10000 + i % 20000, 1").arg(QLatin1String(month))));
  ASSERT_TRUE(GetDBMechanism()->Commit());
  ASSERT_EQ(TaxNsrManager()->GetKeyedNsrItems()->GetCount(), kPersons);
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  for (const char* month : {"202401", "202402"}) {
    Month(month);
    ASSERT_EQ(calc->CalcTax(nullptr), 0);
  }
  Month("202403");
  ASSERT_EQ(Kel_YKYJ_CategoryManager()->Init(), 0);

  auto* form = CreateForm<TForm>(nullptr);
  form->SetBounds(0, 0, 1280, 800);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetAlign(alClient);
  TFormDriver::Show(form);

  // The undeclared month: the whole opening run against its steps called directly.
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(calc->PrepareCalcData(nullptr));
  ASSERT_EQ(calc->CheckBeforeCalc(nullptr), 0);
  ASSERT_EQ(calc->CalcTax(nullptr), 0);
  const double steps = Seconds(timer) + LoadDirectly();
  const double run = OpenAndPaint(panel);
  std::printf("opening run on %d persons: %.3f s, its steps called directly %.3f s, ratio %.2f\n", kPersons, run, steps,
              Ratio(run, steps));

  Wendle::Tfrm_YKYJCalcTax* view = Wendle::Tfrm_YKYJCalcTax::Current();
  view->edtEdtXM->SetText(QStringLiteral("X4999"));
  timer.restart();
  view->btnSearchClick(view);
  std::printf("name search over %d items: %.3f s (%d found)\n", kPersons, Seconds(timer),
              view->FilteredItems()->GetCount());
  view->edtEdtXM->SetText(QString());
  timer.restart();
  view->TabClick(Wendle::ctGJXJ);
  TFormDriver::Grab(view);
  std::printf("tab switch to %d items: %.3f s\n", kPersons, Seconds(timer));

  // The declared month: opening to the first page against the load alone.
  const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
  declare->ReSet();
  IntfPtr<IKel_DeclareInfo> info = declare->GetDeclareInfo();
  ASSERT_TRUE(info);
  info->SetSBBZ(2);
  ASSERT_EQ(declare->SaveDeclareInfo(info.get()), 0);
  const double load = LoadDirectly();
  const double open = OpenAndPaint(panel);
  std::printf("declared month opened to its first page: %.3f s, plain load %.3f s, ratio %.2f\n", open, load,
              Ratio(open, load));

  PrintPeakResidentMemory();
  FreeObject(form);
  TFormDriver::ProcessMessages();
  UIApplication().DestroyComponents();
}

}  // namespace
