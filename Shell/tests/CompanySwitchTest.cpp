// A company switch from end to end through the host's main window: the
// eight libraries loaded, the tax office on a free port, company A logged
// in through the first-run wizard with its home page shown, company B
// registered beside it; the multi-company channel opens the company manager
// dialog, which a user drives with the mouse.

#include "AppEntryFixture.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

#include "Platform/Fennick/FennickGridPanel.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QImage>

#include <algorithm>

namespace {

// A is registered under its old code and known by its credit code after that.
const QString kCompanyA = QStringLiteral("110108000000001");
const QString kNumberA = QStringLiteral("91110108MA0000001X");
const QString kCompanyB = QStringLiteral("110108000000002");

// The home page's refresh of its cells, posted at each login and activation.
constexpr UINT kHomeRefresh = 1044;

// The enter column of the company manager's grid.
constexpr int kEnterColumn = 8;

// A view of the frame with unsaved work: it does not let itself be closed.
class TStubbornView : public TForm {
 public:
  using TForm::TForm;

 protected:
  bool CloseQuery() override { return false; }
};

class CompanySwitch : public AppEntry {
 protected:
  void SetUp() override {
    AppEntry::SetUp();
    frame->SetBounds(0, 0, 1280, 800);
    SetLibraryExports(frame, host);
    GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Region"), QStringLiteral("110000"));
    ASSERT_TRUE(client->InitSubApp(UIApplication().Handle()));
    GetSubAppInfo()->SetMainHandle(frame->Handle());
    RegisterWhenAsked(kCompanyA);
    QString params;
    ASSERT_TRUE(client->ExtraInit(0, params)) << Shown().join(u'\n').toStdString();
    ASSERT_EQ(CurrentCode(), kNumberA);

    // Two persons of A not reported yet: the home page's persons cell counts them.
    for (const char* nsrid : {"P1", "P2"})
      Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT, SBZT) "
                          "VALUES (%1, '%2', '%2', '员工%2', '201', 'ID%2', 10, '2020-01-01', 0, '0')")
               .arg(GlobalVars()->GetCurrentKjywr()->GetKJYWRID())
               .arg(QLatin1String(nsrid)));
    TaxNsrManager()->Reset();

    // B is added beside A, as the new-company dialog adds it.
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    IntfPtr<IDKDJRegisteInfo> info;
    manager->NewRegisteInfo(info);
    info->SetKJYWRBM(kCompanyB);
    info->SetSBMS(1);
    IntfPtr<IKjywrInfo> added;
    manager->RegisteCompany(info.get(), nullptr, added);
    ASSERT_TRUE(added) << manager->GetLastError()->GetText().toStdString();

    // One notice for each company on the tax office's board.
    office->Office().PostNotice({kNumberA, QStringLiteral("ZYSS"), QStringLiteral("甲的申诉"), {}, {}});
    office->Office().PostNotice({kCompanyB, QStringLiteral("ZYSS"), QStringLiteral("乙的申诉"), {}, {}});

    // The home page, once the certificate type is chosen.
    WhenShown(QStringLiteral("cbxCertType"), [](TCustomForm* form) {
      TFormDriver::Click(TFormDriver::Find<TControl>(form, QStringLiteral("btnSave")));
    });
    // With its department number A is asked nothing at the start.
    GlobalVars()->GetCurrentKjywr()->SetValue(QStringLiteral("BMBH"), QStringLiteral("1"));
    TFormDriver::Show(frame);
    ASSERT_TRUE(client->ShowFrmView(0, QString()));
    TFormDriver::ProcessMessages();
    home = FormWith(QStringLiteral("grdViewers"));
    ASSERT_TRUE(home);
    Shown();
  }

  static QString CurrentCode() {
    const IntfPtr<IKjywrInfo> company = GlobalVars()->GetCurrentKjywr();
    return company ? company->GetNSRSBH() : QString();
  }
  static void Exec(const QString& sql) {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString();
  }
  // The company manager dialog, once shown: the mouse on the enter picture of the company's row.
  void ChooseWhenShown(const QString& code) {
    WhenShown(QStringLiteral("VSTMain"), [this, code](TCustomForm* dialog) {
      ++dialogs;
      auto* grid = TFormDriver::Find<TVirtualStringTree>(dialog, QStringLiteral("VSTMain"));
      TFormDriver::ProcessMessages();
      TFormDriver::SavePng(dialog, QStringLiteral("Shell-CompanySwitchDialog.png"));
      for (TVirtualNode* node = grid->GetFirst(); node; node = grid->GetNext(node)) {
        if (grid->Text(node, 2) != code) continue;
        grid->ClearSelection();
        grid->SetFocusedNode(node);
        const TRect cell = grid->GetDisplayRect(node, kEnterColumn, false);
        const TPoint at(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
        TFormDriver::MouseMove(grid, at);
        TFormDriver::ClickAt(grid, at);
        break;
      }
      if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
  }
  // The home page's timers of one second (the notices').
  QList<TTimer*> SecondTimers() {
    QList<TTimer*> timers;
    for (int i = 0; i < home->ComponentCount(); ++i)
      if (auto* timer = dynamic_cast<TTimer*>(home->Components(i)); timer && timer->Interval() == 1000) timers << timer;
    return timers;
  }
  // The first line of the home page's pending notices.
  QString FirstNotice() { return TFormDriver::Find<TLabel>(home, QStringLiteral("labMess1"))->Caption(); }
  TLabel* CompanyLabel() { return TFormDriver::Find<TLabel>(frame, QStringLiteral("lblCompany")); }
  // The persons cell of the home page as it is painted.
  QImage PersonsCell() {
    TFormDriver::ProcessMessages();
    return TFormDriver::Grab(TFormDriver::Find<TFennickGridPanel>(home, QStringLiteral("grdViewers"))->Controls(3));
  }

  TCustomForm* home = nullptr;
  int dialogs = 0;
};

}  // namespace

TEST_F(CompanySwitch, AViewThatStaysOpenRefusesTheSwitchAndNothingOpens) {
  auto* view = CreateForm<TStubbornView>(nullptr);
  view->SetBorderStyle(bsNone);
  frame->Container()->Embed(view->Handle(), QStringLiteral("M9300-09-01-00-00"));
  view->Show();
  ChooseWhenShown(kCompanyB);
  EXPECT_TRUE(frame->RunFunction(QStringLiteral("ERVNU-DQY")));
  EXPECT_FALSE(TFormDriver::WaitFor([&] { return dialogs > 0; }, 300));
  EXPECT_EQ(frame->Container()->CurrentView(), view->Handle());
  EXPECT_EQ(CurrentCode(), kNumberA);
  EXPECT_TRUE(Shown().filter(QStringLiteral("ShowInfo")).isEmpty());
}

TEST_F(CompanySwitch, ChoosingAnotherCompanyLogsItInAndTheFrameAndHomePageFollow) {
  // The page refreshes its cells as when it is activated: A's two persons are waiting.
  SendMessage(home->Handle(), kHomeRefresh, 0, 0);
  TFormDriver::SavePng(frame, QStringLiteral("Shell-CompanySwitchBefore.png"));
  const QString captionA = CompanyLabel()->Caption();
  EXPECT_TRUE(captionA.contains(kNumberA)) << captionA.toStdString();
  const QImage cellA = PersonsCell();
  EXPECT_EQ(TaxNsrManager()->GetUnsentCount(), 2);
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return FirstNotice() == QStringLiteral("【争议申诉】甲的申诉"); }, 10000))
      << FirstNotice().toStdString();

  ChooseWhenShown(kCompanyB);
  EXPECT_TRUE(frame->RunFunction(QStringLiteral("ERVNU-DQY")));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(CurrentCode(), kCompanyB) << Shown().join(u'\n').toStdString();
  // The switch was told to the home page: its notice timer runs and, a second later, has fetched.
  const QList<TTimer*> timers = SecondTimers();
  EXPECT_TRUE(std::any_of(timers.begin(), timers.end(), [](TTimer* t) { return t->Enabled(); }));
  EXPECT_TRUE(TFormDriver::WaitFor(
      [&] { return std::none_of(timers.begin(), timers.end(), [](TTimer* t) { return t->Enabled(); }); }, 4000));
  EXPECT_EQ(FirstNotice(), QStringLiteral("【争议申诉】乙的申诉"));
  EXPECT_EQ(TFormDriver::Find<TLabel>(home, QStringLiteral("labNum"))->Caption(), QStringLiteral("(1)"));

  // The frame names B; the home page counts B's persons, none of whom is waiting.
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return CompanyLabel()->Caption().contains(kCompanyB); }, 3000))
      << CompanyLabel()->Caption().toStdString();
  EXPECT_EQ(TaxNsrManager()->GetUnsentCount(), 0);
  EXPECT_TRUE(frame->ModuleForms().contains(home));
  EXPECT_NE(PersonsCell(), cellA);
  TFormDriver::SavePng(frame, QStringLiteral("Shell-CompanySwitchAfter.png"));
  EXPECT_TRUE(Shown().filter(QStringLiteral("ShowInfo")).isEmpty());
}
