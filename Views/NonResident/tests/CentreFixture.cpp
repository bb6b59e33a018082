/*
 * Builds a working host around a small in-memory scene of one agent, two persons and two rows,
 * then lets tests act on it through simulated clicks and read back what the grids and the database
 * hold. Rows are inserted with SQL past the managers, so UpdateSums has to follow AddRow before
 * anything reads the month's sums. Components are looked up by name on every call, starting from
 * Centre, because the views come and go. A modal dialog holds up the click that opens it, so its
 * script is queued with WhenOpen or WhenFound before that click.
 */
#include "CentreFixture.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Frame/LibraryViewCenter.h"
#include "Host/Services/NetProtocol.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Edit.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTimer>

namespace {

// AddRow writes the same month as a literal in its SQL, so the two have to change together.
const QString kMonth = QStringLiteral("202401");

}  // namespace

void CentreTest::SetUp() {
  TFormDriver::EnsureApplication();
  HostTest::SetUp();
  for (const char* name : {"Dunmere", "Quarrin", "Tolvane"})
    ASSERT_TRUE(host.LoadDeliverable(QString::fromLatin1(name))) << host.LastError().toStdString();
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(7);
  // The inserts in AddPerson and AddRow write 7 as KJYWRID, so rows belong to this agent only
  // while the number stays the same.
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL1234X"));
  agent->SetKJYWRBM(QStringLiteral("91310000MA1FL1234X"));
  agent->SetNSRMC(QStringLiteral("申城贸易有限公司"));
  agent->SetDJXH(QStringLiteral("10113100000012345678"));
  agent->SetZGSWJG(QStringLiteral("13101000000"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(kMonth, 0, nullptr));
  AddPerson(QStringLiteral("P1"), QStringLiteral("张伟"));
  AddPerson(QStringLiteral("P2"), QStringLiteral("李娜"));
  // The tax is stored as passed, not worked out from the rate of 20 that AddRow writes: 160 is 20
  // percent of 800, but 3590 is not 20 percent of 30000.
  AddRow(QStringLiteral("Kel_FJM_LDSDB"), QStringLiteral("P1"), QStringLiteral("0102"), 30000, 3590);
  AddRow(QStringLiteral("Kel_FJM_FLDSDB"), QStringLiteral("P2"), QStringLiteral("1000"), 800, 160);
  UpdateSums();

  frame = CreateForm<Tfrm_MainFrame>(nullptr);
  frame->SetBounds(0, 0, 1240, 760);
  frameMenus = RegisterFrameMenus(frame);
  SetLibraryViewCenter(frame, host);
  // The libraries' view centre, with what the frame asks of it kept.
  frame->SetViewCenter([this](const QString& code, const QString& params) -> HWND {
    // The request is kept before any library is looked up, so a code that yields no view is
    // recorded too.
    asked.append({code, params});
    for (const auto& library : host.Deliverables()) {
      if (QFileInfo(library->Path()).completeBaseName() != QLatin1String("Tolvane")) continue;
      const auto center = reinterpret_cast<TInternalViewCenterProc>(library->Symbol("InternalViewCenter"));
      // A missing symbol gives -1, which becomes 0 below like every other answer that is not
      // positive, so the frame gets either a handle or 0.
      const intptr_t view = center ? center(0, code, params) : -1;
      return view > 0 ? static_cast<HWND>(view) : 0;
    }
    return 0;
  });
  TFormDriver::Show(frame);
}

void CentreTest::TearDown() {
  frameMenus->FrameGone();
  UIApplication().DestroyComponents();
  FreeObject(frame);
  // Messages left over from the destruction run here, while the menus object still exists and
  // before the host is taken down.
  TFormDriver::ProcessMessages();
  frameMenus = nullptr;
  HostTest::TearDown();
  // The office exists only in tests that called StartOffice.
  if (office) office->Stop();
}

// A failed assertion leaves only this function; the caller carries on with its next statement.
void CentreTest::Exec(const QString& sql, const QVariantList& values) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  command->SetSQL(sql);
  // Values are bound by position as P0, P1 and so on, and a statement may use one name twice, as
  // AddRow does with :P2 and :P3.
  for (int i = 0; i < values.size(); ++i) command->GetParams()->SetParam(QStringLiteral("P%1").arg(i), values[i]);
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString() << " " << sql.toStdString();
}

// The document and registration numbers derive from the id, so P1 gets EP1 and RP1 and distinct
// ids never share them. The insert bypasses the register's manager, which is why it is reset
// afterwards.
void CentreTest::AddPerson(const QString& nsrid, const QString& name, const QString& sbzt) {
  // A foreign employee since 2019.
  Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, XM, ZZLX, ZZHM, GJ, SBZT, NSRZT, ZZRDJXH, SFWJR, SFGY, "
                      "RZSGCYLX, RZSGRQ) VALUES (7, :P0, :P1, '208', :P2, '840', :P3, 0, :P4, 1, 1, 10, '2019-01-01')"),
       {nsrid, name, QStringLiteral("E") + nsrid, sbzt, QStringLiteral("R") + nsrid});
  TaxNsrManager()->Reset();
}

void CentreTest::AddRow(const QString& table, const QString& nsrid, const QString& sdxm, double sre, double tax) {
  const bool labour = table == QLatin1String("Kel_FJM_LDSDB");
  // The counter is static and keeps counting across the tests of one process. It advances only for
  // tables other than Kel_FJM_LDSDB, whose insert has no WYID column.
  static int wyid = 0;
  // All deductions are 0, so :P2 fills both SRE and YNSSDE, and :P3 both YNSE and YBTSE. The wage
  // row thus holds 30000 twice and 3590 twice.
  Exec(QStringLiteral("INSERT INTO %1 (%2KJYWRID, NSRID, SDYF, SDXM, SRE, MSSD, YXKCSF, QT, SQKCXMHJ, JCFY, ZYKCDJZE, "
                      "YNSSDE, SL, YNSE, JMSE, YKJSE, YBTSE) VALUES (%3 7, :P0, '202401', :P1, :P2, 0, 0, 0, 0, 0, 0, "
                      ":P2, 20, :P3, 0, 0, :P3)")
           .arg(table, labour ? QString() : QStringLiteral("WYID, "),
                labour ? QString() : QStringLiteral("'W%1', ").arg(++wyid)),
       {nsrid, sdxm, sre, tax});
}

void CentreTest::UpdateSums() {
  // The month's summary rows, as the managers write them after their saves.
  ASSERT_EQ(Kel_FJM_TaxItemManagerWJRZCGZXJ()->UpdateSBCB(), 0);
  ASSERT_EQ(Kel_FJM_TaxItemManagerORSD()->UpdateSBCB(), 0);
  // A save of a kind without rows sums the month's record as every save does.
  const IntfPtr<IKel_FJM_TaxItemManager> bonus = Kel_FJM_TaxItemManagerWJRYSYJJ();
  IntfPtr<IKel_FJM_TaxItems> none;
  bonus->NewTaxItems(none);
  QString option = QStringLiteral("SAVETYPE=DELFFYF;");
  ASSERT_EQ(bonus->SaveObjects(none.get(), option, nullptr), 0) << bonus->GetErrorInfo()->GetText().toStdString();
}

// Only 2 sets the feedback flag and text; any other value clears both, so DeclareMonth(0) undoes
// an earlier DeclareMonth(2).
void CentreTest::DeclareMonth(int32_t sbbz) {
  const IntfPtr<IFJMDeclareManager> declare = Kel_FJM_CategoryManager()->GetDeclareManager();
  const IntfPtr<IKel_DeclareInfo> info = declare->GetDeclareInfo();
  info->SetSBBZ(sbbz);
  info->SetSBFKBZ(sbbz == 2 ? 3 : 0);
  info->SetSBFKXX(sbbz == 2 ? QStringLiteral("申报成功") : QString());
  ASSERT_EQ(declare->SaveDeclareInfo(info.get()), 0) << declare->GetErrorInfo()->GetText().toStdString();
}

// A result without rows gives -1, which keeps it apart from a counted 0. The check is an EXPECT
// because a fatal assertion cannot be used in a function that returns a value.
int CentreTest::Count(const QString& sql) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  EXPECT_TRUE(query->OpenSQL(sql)) << query->GetLastError().toStdString();
  return query->Eof() ? -1 : query->Fields(0)->AsInteger();
}

// All menu codes are made visible first, so the entry is found whatever the menus showed before.
// The scan covers the navigator's own height without scrolling, and a missing entry is recorded as
// a failure that does not stop the test.
void CentreTest::ClickEntry(const QString& code) {
  frame->Menu().SetMenuVisible(frame->Menu().Codes().join(QLatin1Char(',')), 1);
  frame->MenuChanged();
  for (int y = 0; y < frame->Navigator()->Height(); y += THostNavigator::RowHeight) {
    if (frame->Navigator()->CodeAt(10, y) != code) continue;
    TFormDriver::ClickAt(frame->Navigator(), {40, y + 10});
    TFormDriver::ProcessMessages();
    return;
  }
  ADD_FAILURE() << "no entry " << code.toStdString();
}

// Null means the centre is not open or the application has no owner; Part passes that on as null.
TComponent* CentreTest::Centre() {
  TComponent* owner = UIApplication().Owner();
  return owner ? owner->FindComponent(QStringLiteral("FrmFJMMgr")) : nullptr;
}

QStringList CentreTest::RowTexts(TVirtualStringTree* tree, TVirtualNode* node) {
  QStringList texts;
  for (int c = 0; c < tree->Header()->Columns()->Count(); ++c) texts << tree->Text(node, c);
  return texts;
}

QStringList CentreTest::Rows(TVirtualStringTree* tree) {
  QStringList rows;
  // Two spaces per level tell parents from children: a kind below a category starts with two
  // spaces, a top-level row with none.
  for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
    rows << QString(tree->GetNodeLevel(node) * 2, QLatin1Char(' ')) + RowTexts(tree, node).join(QLatin1Char('|'));
  return rows;
}

// Reading empties the record, so each call returns only what was shown since the last one. Tests
// call it without using the result to drop earlier messages.
QStringList CentreTest::Shown() {
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  if (!ui) return {};
  const QStringList shown = ui->Shown();
  ui->ClearShown();
  return shown;
}

// The answer has to be queued before the click that raises the question.
void CentreTest::Answer(const QString& answer) {
  if (const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>()) ui->QueueAnswer(answer);
}

void CentreTest::StartOffice() {
  office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
  // Start returns the port it really got, and the configuration needs that number, so the server
  // starts before the settings are written.
  const int port = office->Start(0);
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
  app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
  // The declaration password of the session passes the certificate check.
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  // The company is taken from the current agent, so SetUp must have made one current.
  office->Office().AddCompany(agent->GetNSRSBH(), agent->GetDJXH(), agent->GetNSRMC());
  office->Office().SetDeclarePassword(agent->GetDJXH(), QStringLiteral("Sb-2024"));
  // The office is given the plain password and the session its MD5 as lowercase hex; both have to
  // come from the same text.
  GetSessionInfo()->SetDeclarePassword(
      QString::fromLatin1(QCryptographicHash::hash(QByteArrayLiteral("Sb-2024"), QCryptographicHash::Md5).toHex()));
}

void CentreTest::ClickFill(const QString& kind) {
  auto* grid = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDGrid"));
  ASSERT_TRUE(grid);
  TVirtualNode* node = NodeNamed(grid, kind);
  ASSERT_TRUE(node);
  int left = 0, right = 0;
  ASSERT_TRUE(grid->Header()->Columns()->GetColumnBounds(6, left, right));
  TCanvas* canvas = grid->Canvas();
  // Widths depend on the font, so the canvas takes the grid's font before anything is measured.
  canvas->Font()->Assign(grid->Font());
  const QString text = grid->Text(node, 6);
  // The cell text is centred, so it starts at half the spare width, and the click lands in the
  // middle of its first word. With bounds 600 to 800, a text 120 wide and a word 30 wide, x is 600
  // + 40 + 15 = 655.
  const int x = left + (right - left - canvas->TextWidth(text)) / 2 + canvas->TextWidth(QStringLiteral("填写")) / 2;
  const TRect r = grid->GetDisplayRect(node, 0, false);
  TFormDriver::ClickAt(grid, {x, (r.Top + r.Bottom) / 2});
  TFormDriver::ProcessMessages();
}

TCustomForm* CentreTest::OpenList(const QString& name) {
  TCustomForm* list = nullptr;
  EXPECT_TRUE(TFormDriver::WaitFor([&] {
    list = dynamic_cast<TCustomForm*>(UIApplication().Owner()->FindComponent(name));
    // Finding the form is not enough: it counts as ready once its month label has text and it is
    // enabled. After a timeout the failure is recorded and the last form found, or null, is
    // returned.
    return list && PartOf<TControl>(list, QStringLiteral("lblSDYF"))->Caption() != QString() && list->Enabled();
  }));
  return list;
}

QStringList CentreTest::Buttons() {
  QStringList captions;
  auto* panel = Part<TWinControl>(QStringLiteral("pnlOperaterRight"));
  // Captions follow the panel's child order and include hidden buttons; a missing panel gives an
  // empty list.
  for (int i = 0; panel && i < panel->ControlCount(); ++i) captions << panel->Controls(i)->Caption();
  return captions;
}

TControl* CentreTest::Button(const QString& caption) {
  auto* panel = Part<TWinControl>(QStringLiteral("pnlOperaterRight"));
  for (int i = 0; panel && i < panel->ControlCount(); ++i)
    if (panel->Controls(i)->Caption() == caption) return panel->Controls(i);
  return nullptr;
}

void CentreTest::Press(const QString& caption) {
  TControl* button = Button(caption);
  ASSERT_TRUE(button) << caption.toStdString();
  TFormDriver::Click(button);
  TFormDriver::ProcessMessages();
}

// The first exact match in column 0 wins. A node is valid only until the grid is rebuilt, so it
// has to be looked up again after an action that reloads the rows.
TVirtualNode* CentreTest::NodeNamed(TVirtualStringTree* tree, const QString& name) {
  for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
    if (tree->Text(node, 0) == name) return node;
  return nullptr;
}

TCustomForm* CentreTest::FormNamed(const QString& name) {
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (TCustomForm* form = Screen().Forms(i); form && form->Name() == name) return form;
  return nullptr;
}

TControl* CentreTest::Captioned(TWinControl* parent, const QString& caption) {
  for (int i = 0; parent && i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    // A hidden control is skipped together with everything inside it, so a caption on a page not
    // on show is not found.
    if (!control->Visible()) continue;
    if (control->Caption() == caption) return control;
    // A control without children of its own casts to null, which ends the descent there.
    if (TControl* inner = Captioned(dynamic_cast<TWinControl*>(control), caption)) return inner;
  }
  return nullptr;
}

void CentreTest::ChoosePerson(TControl* box, const QString& typed) {
  TFormDriver::Click(box);
  // The box's drop-down: the visible form with the search edit and the candidates.
  TCustomForm* pop = nullptr;
  ASSERT_TRUE(TFormDriver::WaitFor([&] {
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (TCustomForm* f = Screen().Forms(i); f->Visible() && f->FindComponent(QStringLiteral("lstListView"))) pop = f;
    return pop != nullptr;
  }));
  PartOf<TEdit>(pop, QStringLiteral("Edit"))->SetText(typed);
  // The messages run between typing and clicking so that the candidates can follow the text before
  // the first one is chosen.
  TFormDriver::ProcessMessages();
  TFormDriver::ClickAt(PartOf<TControl>(pop, QStringLiteral("lstListView")), {10, 8});
  TFormDriver::ProcessMessages();
}

void CentreTest::WhenOpen(const QString& name, const std::function<void(TCustomForm*)>& script) {
  WhenFound([name] { return FormNamed(name); }, script);
}

// The call returns at once and the script runs later from the message loop, so whatever it
// captures by reference must still exist then. If the form never appears, the script is silently
// not run; a test that depends on it should check something the script sets.
void CentreTest::WhenFound(const std::function<TCustomForm*()>& find, const std::function<void(TCustomForm*)>& script,
                           int tries) {
  // The first look comes without delay and later ones 20 ms apart, so the default of 200 gives 201
  // looks over about four seconds.
  QTimer::singleShot(tries == 200 ? 0 : 20, [find, script, tries] {
    TCustomForm* form = find();
    if (!form || !form->Visible()) {
      if (tries > 0) WhenFound(find, script, tries - 1);
      return;
    }
    TFormDriver::ProcessMessages();
    script(form);
    // An open form without a result is cancelled so that its modal loop ends and the test can go
    // on; a result the script set is kept. The form is read after the script, so the script must
    // not free it.
    if (form->Visible() && form->ModalResult() == mrNone) form->SetModalResult(mrCancel);
  });
}

// Serves as a finder for WhenFound when a dialog is better known by one of its components than by
// its name.
TCustomForm* CentreTest::FormWith(const QString& component) {
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (TCustomForm* form = Screen().Forms(i); form && form->Visible() && form->FindComponent(component)) return form;
  return nullptr;
}
