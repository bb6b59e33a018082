// The attachment schedules from end to end through the host as "make run"
// wires it: the real libraries loaded, the frame's menu opening Wendle's
// schedule views, each schedule filled through its dialog as a user fills
// it, the month sent from the declaration step, and the package the tax
// office kept read back.

#include "ResidentTestHelpers.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/YKYJCalcManagerIntf.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "Host/Frame/FrameMenus.h"
#include "Host/Frame/LibraryViewCenter.h"
#include "Host/Frame/MainFrame.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/Fennick/FennickComboBox.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QCryptographicHash>

#include <memory>

namespace {

// SetUp makes this the current period, and the test later looks up the declaration record whose
// SDYF equals it. The pension row types the same month as literal text, which does not follow this
// constant.
const QString kMonth = QStringLiteral("202403");

// A cell typed through its editor: a drop-down takes the entry at the index.
struct TCellInput {
  // Index of the grid column that Fill hands to EditNode.
  int Column;
  const char* Text;
  // Read only when the cell's editor is a TFennickComboBox, and Text is ignored then. A drop-down
  // cell must therefore give its index: {1, "", 1} picks the entry at index 1 in column 1.
  int Entry = -1;
};

// Prepares a month that is already computed, with three residents who each carry one deduction of
// a different kind. That is why every schedule view opens with a single row to fill. The helpers
// drive the grids and dialogs through their controls, found by component name, so renaming a
// control in a view breaks the lookups here.
class ScheduleRoad : public HostTest {
 protected:
  // A failed assertion here skips the test body, but TearDown still runs, so it may meet members
  // that were never set.
  void SetUp() override {
    TFormDriver::EnsureApplication();
    HostTest::SetUp();
    office = StartResidentOffice(root.Path() + QStringLiteral("/taxoffice"));
    for (const char* name : {"Dunmere", "Wendle"})
      ASSERT_TRUE(host.LoadDeliverable(QString::fromLatin1(name))) << host.LastError().toStdString();
    const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
    // The INSERT into NSRJCXXZB and the final query on Kel_YKYJ_SBZB both spell this 12 out, so
    // all three have to change together.
    agent->SetKJYWRID(12);
    agent->SetKJYWRBM(QStringLiteral("91310000MA1FL00001"));
    agent->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
    agent->SetNSRMC(QStringLiteral("申城贸易有限公司"));
    agent->SetDJXH(QStringLiteral("10113101000000012"));
    GlobalVars()->SetCurrentKjywr(agent.get());
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(kMonth, 0, nullptr));
    // The declaration password of the session passes the certificate check.
    GetSubAppInfo()->WriteConfigText(agent->GetKJYWRBM(), QStringLiteral("cryptType"), QStringLiteral("0006"));
    // The office's company is taken from the agent's own getters, so the two sides agree on the
    // identifiers the declaration is sent under.
    office->Office().AddCompany(agent->GetNSRSBH(), agent->GetDJXH(), agent->GetNSRMC());
    office->Office().SetDeclarePassword(agent->GetDJXH(), QStringLiteral("Sb-2024"));
    // The session holds the password as the hexadecimal text of its MD5 digest, while the office
    // is given the plain text. Both start from the same literal and must be changed as a pair.
    GetSessionInfo()->SetDeclarePassword(
        QString::fromLatin1(QCryptographicHash::hash(QByteArrayLiteral("Sb-2024"), QCryptographicHash::Md5).toHex()));
    // Three residents reported to the office: one with reduced tax, one with health, one with pension insurance.
    const struct {
      // Field names the wage item field that receives the deduction, and thereby the schedule the
      // person turns up in.
      const char *Nsrid, *Name, *Id, *Field;
    } persons[] = {{"A", "张三", "11010519880512123X", "JMSE"},
                   {"B", "李四", "310101199208174567", "BQQTKC.SYJKBX"},
                   {"C", "王五", "440305197911237896", "BQQTKC.SYYLBX"}};
    // %1 occurs three times in the statement, so person A gets NSRID A, GH A and ZRRDAH DAA.
    for (const auto& p : persons)
      Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT, SBZT, "
                          "RZZT, ZRRDAH) VALUES (12, '%1', '%1', '%2', '201', '%3', 10, '2020-01-01', 0, '1', '1', "
                          "'DA%1')")
               .arg(QLatin1String(p.Nsrid), QString::fromUtf8(p.Name), QLatin1String(p.Id)));
    // The rows above went straight into the table, past this manager, so it is reset before
    // FindNsrItem is asked for them.
    TaxNsrManager()->Reset();
    // The month's wages, saved through the wage manager as the report editor saves them, and computed.
    const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Kel_YKYJ_CategoryManager()->GetGZXJManager();
    IntfPtr<IKel_YKYJ_TaxItems> list;
    wages->NewTaxItems(list);
    for (const auto& p : persons) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      ASSERT_EQ(wages->NewTaxItem(item, QString()), 0);
      IntfPtr<INsrItem> person;
      TaxNsrManager()->FindNsrItem(QLatin1String(p.Nsrid), person);
      item->SetNsr(person.get());
      item->SetValue(QStringLiteral("SRE"), QStringLiteral("20000"));
      // Person A gets 100 in JMSE, the other two 200 in their insurance field. The same amounts
      // are typed into the schedules and expected in the office's files, so a change here has to
      // be carried through to both.
      item->SetValue(QLatin1String(p.Field),
                     QLatin1String(p.Field) == QLatin1String("JMSE") ? QStringLiteral("100") : QStringLiteral("200"));
      list->AddTaxItem(item.get());
    }
    // Until this call the three items exist only in the list. The calculation below comes after
    // it, so that it has saved wages to work on.
    ASSERT_EQ(wages->SaveObjects(list.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr), 0)
        << wages->GetErrorInfo()->GetText().toStdString();
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    ASSERT_EQ(calc->CalcTax(nullptr), 0) << calc->GetErrorInfo()->GetText().toStdString();

    // Created with a null owner, so TearDown frees the frame itself.
    frame = CreateForm<Tfrm_MainFrame>(nullptr);
    frame->SetBounds(0, 0, 1432, 800);
    frameMenus = RegisterFrameMenus(frame);
    SetLibraryViewCenter(frame, host);
    TFormDriver::Show(frame);
    // The recorder is the UI service seen through another interface. It keeps the messages shown
    // as text lines, which Infos reads and the later assertions print when they fail.
    recorder = GetUIService().As<IUIRecorder>();
  }
  // Takes things down roughly in reverse: the menus hear that the frame is going before it is
  // freed, and the office stops last, after the host. The null tests cover a SetUp that stopped
  // half way.
  void TearDown() override {
    recorder = nullptr;
    if (frameMenus) frameMenus->FrameGone();
    UIApplication().DestroyComponents();
    FreeObject(frame);
    // Handles what the destruction left in the message queue while the menus object is still held.
    TFormDriver::ProcessMessages();
    frameMenus = nullptr;
    if (const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager()) categories->Init();
    HostTest::TearDown();
    if (office) office->Stop();
  }

  // For statements that return no rows. The assertion is possible because the function returns
  // void; Text returns a value and so has to use EXPECT.
  static void Exec(const QString& sql) {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString();
  }
  // Gives the first column of the first row. No row at all also yields an empty string, which the
  // test uses to notice that no declaration was recorded.
  static QString Text(const QString& sql) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(sql)) << query->GetLastError().toStdString();
    return query->Eof() ? QString() : query->Fields(0)->AsString();
  }
  // The information texts shown since the last call.
  QStringList Infos() {
    QStringList texts;
    // A recorded line has its fields parted by '|', and the text begins at the third. Taking
    // everything from field 2 onwards keeps a '|' inside the text itself.
    for (const QString& line : recorder->Shown())
      if (line.startsWith(QLatin1String("ShowInfo|"))) texts << line.section(QLatin1Char('|'), 2);
    // Clears the whole record, including lines of other kinds that were not returned.
    recorder->ClearShown();
    return texts;
  }
  // The application's form of that name (the libraries' forms are known here by their names).
  static TCustomForm* Form(const QString& name) {
    // Returns the first match, or null while no such form exists; FillThroughDialog polls on that
    // null.
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (Screen().Forms(i)->Name() == name) return Screen().Forms(i);
    return nullptr;
  }
  template <class T>
  static T* Part(TComponent* owner, const char* name) {
    // A null owner, an unknown name and a component of another type all give null. Accepting a
    // null owner lets lookups be nested, as for the declaration page inside pnlClient.
    return owner ? dynamic_cast<T*>(owner->FindComponent(QLatin1String(name))) : nullptr;
  }
  // One string per node, its column texts joined by '|', so a test can count rows or search them
  // by a piece of text.
  static QStringList Rows(TVirtualStringTree* tree) {
    QStringList rows;
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
      QStringList texts;
      for (int c = 0; c < tree->Header()->Columns()->Count(); ++c) texts << tree->Text(node, c);
      rows << texts.join(QLatin1Char('|'));
    }
    return rows;
  }
  // Types each cell of the row through the cell's editor, as the dialogs open them.
  static void Fill(TVirtualStringTree* grid, int row, std::initializer_list<TCellInput> cells) {
    for (const TCellInput& cell : cells) {
      SCOPED_TRACE(cell.Column);
      ASSERT_TRUE(grid->EditNode(grid->RootNode(row), cell.Column));
      TWinControl* editor = nullptr;
      // The editor is a child control of the grid. The search runs from the last child backwards
      // and takes the first visible windowed control it meets.
      for (int i = grid->ControlCount() - 1; i >= 0 && !editor; --i)
        if (auto* control = dynamic_cast<TWinControl*>(grid->Controls(i)); control && control->Visible())
          editor = control;
      ASSERT_TRUE(editor);
      if (auto* combo = dynamic_cast<TFennickComboBox*>(editor))
        combo->SetItemIndex(cell.Entry);
      else
        editor->SetText(QString::fromUtf8(cell.Text));
      // Ends the edit of this cell before the next one is opened, so the value is handed to the
      // grid.
      grid->EndEditNode();
    }
  }
  // Opens the schedule's view from the host's menu, waiting for its load.
  TCustomForm* OpenView(const char* functionCode, const char* name) {
    // Returns null when no form of that name appeared, so callers assert on the result before
    // using it.
    EXPECT_TRUE(frame->RunFunction(QLatin1String(functionCode)));
    TCustomForm* view = Form(QLatin1String(name));
    if (!view) return nullptr;
    // The view's tmrLoad timer being disabled is taken as the sign that loading has finished. A
    // view opened through this helper needs a timer of that name.
    TFormDriver::WaitFor([&] { return !Part<TTimer>(view, "tmrLoad")->Enabled(); });
    TFormDriver::ProcessMessages();
    return view;
  }
  // The dialog of that name, once "修改" opened it for the first row: the row
  // filled, "保存", the picture, "取消".
  void FillThroughDialog(TCustomForm* view, const char* gridName, const char* dialogName,
                         std::initializer_list<TCellInput> cells, const QString& picture) {
    int shown = 0;
    auto* poll = new TTimer(UIApplication().Owner());
    poll->SetInterval(30);
    // Started before "btnModify" is clicked, so that it can work the dialog while that click is
    // still being handled. The lambda holds the locals and parameters by reference, hence the
    // timer must not outlive this call.
    poll->OnTimer = [&, poll](TObject*) {
      TCustomForm* dialog = Form(QLatin1String(dialogName));
      if (!dialog || !dialog->Visible()) return;
      // Switched off before anything is typed: the clicks below may let messages through, and
      // another tick would fill the dialog a second time.
      poll->SetEnabled(false);
      ++shown;
      auto* grid = Part<TVirtualStringTree>(dialog, "VSTEdit");
      ASSERT_TRUE(grid);
      EXPECT_EQ(grid->RootNodeCount(), 1u) << "one blank row";
      Fill(grid, 0, cells);
      TFormDriver::Click(Part<TControl>(dialog, "btnSave"));
      TFormDriver::SavePng(dialog, picture);
      // Saving leaves the dialog open, so it takes this click to close it and let the click on
      // "btnModify" return.
      TFormDriver::Click(Part<TControl>(dialog, "btnCancel"));
    };
    poll->SetEnabled(true);
    auto* grid = Part<TVirtualStringTree>(view, gridName);
    TVirtualNode* first = grid->GetFirst();
    // The dialog opens for the chosen row, so the first node is focused and selected before the
    // click.
    grid->SetFocusedNode(first);
    grid->SetSelected(first, true);
    TFormDriver::Click(Part<TControl>(view, "btnModify"));
    TFormDriver::ProcessMessages();
    FreeObject(poll);
    // Zero would mean that the dialog never became visible, and the assertions inside the timer
    // would have been passed over unnoticed.
    EXPECT_EQ(shown, 1);
  }

  std::unique_ptr<TTaxOfficeServer> office;
  Tfrm_MainFrame* frame = nullptr;
  IntfPtr<TFrameMenus> frameMenus;
  IntfPtr<IUIRecorder> recorder;
};

}  // namespace

TEST_F(ScheduleRoad, TheSchedulesFilledThroughTheViewsReachTheTaxOfficeWithTheMonth) {
  // Relief: the first matter and nature the dictionary allows for the wage, 100.
  TCustomForm* relief = OpenView("M9300-06-03-01-00", "frm_YKYJFuBFill_JMSE");
  ASSERT_TRUE(relief);
  auto* reliefGrid = Part<TVirtualStringTree>(relief, "VSTJMSE");
  // Only one of the three residents has a JMSE amount, so the other two must not be listed.
  ASSERT_EQ(Rows(reliefGrid).size(), 1);
  EXPECT_EQ(reliefGrid->Text(reliefGrid->GetFirst(), 6), QStringLiteral("未填写"));
  // Drops messages left from opening the view, so that the comparison after the dialog sees those
  // of the save alone.
  Infos();
  FillThroughDialog(relief, "VSTJMSE", "frm_YKYJJMSEEdit", {{1, "", 1}, {2, "", 1}, {3, "100"}},
                    QStringLiteral("resident-road-relief-edit.png"));
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("保存成功。")});
  EXPECT_EQ(reliefGrid->Text(reliefGrid->GetFirst(), 6), QStringLiteral("已填写"));
  EXPECT_EQ(Part<TLabel>(relief, "lblRS")->Caption(), QStringLiteral("1 人"));
  // The footer follows the saved row: one person, and the typed 100 shown with two decimals.
  EXPECT_EQ(Part<TLabel>(relief, "lblTotal")->Caption(), QStringLiteral("100.00 元"));
  TFormDriver::SavePng(frame, QStringLiteral("resident-road-relief.png"));

  // Health: a policy of 2,400 a year, 200 this month.
  TCustomForm* health = OpenView("M9300-06-03-02-00", "frm_YKYJFuBFill_SYJKBX");
  ASSERT_TRUE(health);
  // 2400 over twelve months is 200, the amount the wage item of this resident carries.
  FillThroughDialog(health, "VSTMain", "frm_YKYJSYJKBXEdit",
                    {{1, "Y31000020240000123"}, {2, "2024-01-01"}, {3, "2400"}, {4, "200"}, {5, "200"}},
                    QStringLiteral("resident-road-health-edit.png"));
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("保存成功。")});
  auto* healthGrid = Part<TVirtualStringTree>(health, "VSTMain");
  // The fill state stands in column 5 here and in the pension grid, but in column 6 of the relief
  // grid.
  EXPECT_EQ(healthGrid->Text(healthGrid->GetFirst(), 5), QStringLiteral("已填写"));
  EXPECT_EQ(Part<TLabel>(health, "lblTotal")->Caption(), QStringLiteral("200.00 元"));
  TFormDriver::SavePng(frame, QStringLiteral("resident-road-health.png"));

  // Pension: an account deducting 200 in the month.
  TCustomForm* pension = OpenView("M9300-06-03-03-00", "frm_YKYJFuBFill_SYYLBX");
  ASSERT_TRUE(pension);
  FillThroughDialog(pension, "VSTMain", "frm_YKYJSYYLBXEdit",
                    {{1, "ZH2024001"}, {2, "202403"}, {3, "JY2024001"}, {4, "2400"}, {5, "200"}, {6, "200"}},
                    QStringLiteral("resident-road-pension-edit.png"));
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("保存成功。")});
  auto* pensionGrid = Part<TVirtualStringTree>(pension, "VSTMain");
  EXPECT_EQ(pensionGrid->Text(pensionGrid->GetFirst(), 5), QStringLiteral("已填写"));
  TFormDriver::SavePng(frame, QStringLiteral("resident-road-pension.png"));

  // The declaration step lists the three schedules as ready and sends the month.
  ASSERT_TRUE(frame->RunFunction(QStringLiteral("M9300-06-01-00-00")));
  TFormDriver::ProcessMessages();
  TCustomForm* workspace = Form(QStringLiteral("frm_YKYJView_Main"));
  ASSERT_TRUE(workspace);
  TFormDriver::Click(Part<TControl>(workspace, "btnSBBBS"));
  TFormDriver::ProcessMessages();
  // The page is looked up as a component of the workspace's pnlClient, in two steps, and not
  // through Form. It is expected only after the click on "btnSBBBS".
  TComponent* declaration = Part<TComponent>(Part<TComponent>(workspace, "pnlClient"), "frm_YKYJReportDeclare");
  ASSERT_TRUE(declaration);
  const QStringList rows = Rows(Part<TVirtualStringTree>(declaration, "VSTMain"));
  for (const char* schedule : {"减免事项附表", "商业健康保险附表", "税延养老保险附表"})
    EXPECT_EQ(rows.filter(QString::fromUtf8(schedule)).size(), 1) << schedule << "\n" << rows.join(u'\n').toStdString();
  TFormDriver::SavePng(frame, QStringLiteral("resident-road-declare.png"));
  TControl* send = nullptr;
  // Either button may carry the send action, so it is chosen by caption and visibility and not by
  // its name.
  for (const char* name : {"btnOne", "btnTwo"})
    if (auto* button = Part<TControl>(declaration, name);
        button && button->Visible() && button->Caption() == "发送申报")
      send = button;
  ASSERT_TRUE(send);
  // From here on the record holds only what the sending shows, which the assertions below print as
  // the reason for a failure.
  recorder->ClearShown();
  TFormDriver::Click(send);
  TFormDriver::ProcessMessages();

  // The office kept the month's package with the three schedules and their rows.
  const QString wysbh =
      Text(QStringLiteral("SELECT WYSBH FROM Kel_YKYJ_SBZB WHERE KJYWRID = 12 AND SDYF = '%1'").arg(kMonth));
  // WYSBH is the key under which the office is asked for the package, so without it nothing
  // further can be checked.
  ASSERT_FALSE(wysbh.isEmpty()) << recorder->Shown().join(u'\n').toStdString();
  ASSERT_TRUE(office->Office().ResidentSchedules(wysbh).size() > 0) << recorder->Shown().join(u'\n').toStdString();
  // Keyed by file name so the order within the package does not matter. A missing file reads as
  // empty text, which the loop below reports together with the names that did arrive.
  QHash<QString, QString> kept;
  for (const TZipEntry& file : office->Office().ResidentSchedules(wysbh))
    kept.insert(file.name, QString::fromUtf8(file.data));
  // Person and Amount repeat the ZZHM values and deductions set up in the fixture, one resident
  // per file.
  const struct {
    const char *File, *Person, *Amount;
  } expected[] = {{"JMSXFB.xml", "11010519880512123X", "100"},
                  {"SYJKBXFB.xml", "310101199208174567", "200"},
                  {"SYYLBXFB.xml", "440305197911237896", "200"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.File);
    const QString xml = kept.value(QLatin1String(e.File));
    ASSERT_FALSE(xml.isEmpty()) << QStringList(kept.keys()).join(u',').toStdString();
    // The blank after ROW limits the count to elements of exactly that name with something
    // following it. One row shows that the other two residents stayed out of this schedule.
    EXPECT_EQ(xml.count(QStringLiteral("<ROW ")), 1) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("ZZHM=\"%1\"").arg(QLatin1String(e.Person)))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QLatin1String(e.Amount))) << xml.toStdString();
  }
}
