/*
 * Runs the calculation view inside a host form that counts refresh messages, and passes the test
 * data on to ResidentTenKinds. Open must follow SetUp, which creates the host, and come after the
 * data is prepared. It pumps the message queue so that posted refreshes are counted before a test
 * reads them.
 */
#include "CalcViewFixture.h"
#include "ResidentTenKinds.h"

#include "Views/Resident/f_YKYJView_Main.h"

#include "CONTROLS/vxControls/KelTabControl.h"
#include "Common/Framework/GlobalVarsGetters.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <algorithm>

using namespace Wendle;

void TRefreshCountingForm::WndProc(TMessage& message) {
  // Counted first, then passed on, so the form still handles the message normally.
  if (message.Msg == CONST_UI_MSG_RefreshMain) ++Refreshes;
  TForm::WndProc(message);
}

void CalcViewTest::SetUp() {
  ResidentViewTest::SetUp();
  host = CreateForm<TRefreshCountingForm>(nullptr);
  host->SetBounds(0, 0, 1280, 760);
  hostPanel = new TPanel(host);
  hostPanel->SetParent(host);
  hostPanel->SetAlign(alClient);
  TFormDriver::Show(host);
}

void CalcViewTest::TearDown() {
  // The host goes before the base teardown, and messages still queued are handled in between.
  FreeObject(host);
  TFormDriver::ProcessMessages();
  ResidentViewTest::TearDown();
}

void CalcViewTest::Save(TGetter getter, const QString& nsrid, const QString& month, const TValues& values,
                        const QString& sdxm) {
  ResidentTenKinds::Save(getter, nsrid, month, values, sdxm);
}

void CalcViewTest::Compute(const QString& month) { ResidentTenKinds::Compute(month); }

void CalcViewTest::AddTenKinds() { ResidentTenKinds::AddTenKinds(); }

Tfrm_YKYJCalcTax* CalcViewTest::Open() {
  // Drops earlier messages, so a later Shown holds those of this opening.
  Shown();
  EXPECT_GT(ShowCalcTaxInfo(0, hostPanel), 0);
  TFormDriver::ProcessMessages();
  return Tfrm_YKYJCalcTax::Current();
}

QString CalcViewTest::Text(TControl* label) { return dynamic_cast<TLabel*>(label)->Caption(); }

QStringList CalcViewTest::VisibleTabs(Tfrm_YKYJCalcTax* view) {
  std::vector<TKelTabControl*> tabs;
  for (int i = 0; i < ctCount; ++i)
    if (view->Tab(static_cast<TYKYJCalcTab>(i))->Visible()) tabs.push_back(view->Tab(static_cast<TYKYJCalcTab>(i)));
  // Top decides first, then left: a tab at (0, 300) precedes one at (40, 0).
  std::sort(tabs.begin(), tabs.end(), [](TKelTabControl* a, TKelTabControl* b) {
    return std::pair(a->Top(), a->Left()) < std::pair(b->Top(), b->Left());
  });
  QStringList captions;
  for (TKelTabControl* tab : tabs) captions << tab->Caption();
  return captions;
}

void CalcViewTest::Click(Tfrm_YKYJCalcTax* view, TYKYJCalcTab tab) {
  TFormDriver::Click(view->Tab(tab));
  TFormDriver::ProcessMessages();
}
