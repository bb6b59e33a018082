/*
 * Builds and takes down the environment in which the resident view tests run, and gives them
 * helpers for seeding and reading back. SetUp goes from the host to the agent and period, then the
 * category managers, then the main frame, whose view centre logs each request in `asked` before
 * passing it on. The seeding helpers write persons by SQL and items and declaration flags through
 * their managers, while Shown and Rows turn recorded messages and grid contents into plain strings
 * to compare. TearDown undoes the frame before the host services go.
 */
#include "ResidentViewFixture.h"
#include "ResidentTenKinds.h"

#include "Views/Resident/f_YKYJViewManager.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

void ResidentViewTest::SetUp() {
  TFormDriver::EnsureApplication();
  HostTest::SetUp();
  // The counting factory goes in before the deliverable is loaded, so Logged covers the loading as
  // well.
  UseCountingFactory();
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError().toStdString();
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(12);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
  agent->SetKJYWRBM(QStringLiteral("91310000MA1FL00001"));
  agent->SetNSRMC(QStringLiteral("申城贸易有限公司"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202403"), 0, nullptr));
  // Init comes after the agent and the month are set, so the managers start out on agent 12 and
  // March.
  ASSERT_EQ(Kel_YKYJ_CategoryManager()->Init(), 0);
  // The monthly special-deduction reminder of the wage view stays off unless a test asks for it.
  GetUserConfig()->WriteValue(QStringLiteral("ShowZxfjkcHintInZCGZXJ"), QStringLiteral("2024-03"), QStringLiteral("1"));

  frame = CreateForm<Tfrm_MainFrame>(nullptr);
  frame->SetBounds(0, 0, 1280, 800);
  frameMenus = RegisterFrameMenus(frame);
  // The request is logged before the view centre is called, so `asked` also holds codes that open
  // nothing. A result of zero or below becomes a null window handle.
  frame->SetViewCenter([this](const QString& code, const QString& params) -> HWND {
    asked.append({code, params});
    const intptr_t view = Wendle::YKYJViewCenter(static_cast<int32_t>(frame->Handle()), code, params);
    return view > 0 ? static_cast<HWND>(view) : 0;
  });
  TFormDriver::Show(frame);
}

// The menus are told that the frame is going while it still exists. Messages are pumped after the
// frame is freed, and the menus object is released after that.
void ResidentViewTest::TearDown() {
  frameMenus->FrameGone();
  UIApplication().DestroyComponents();
  FreeObject(frame);
  TFormDriver::ProcessMessages();
  frameMenus = nullptr;
  // The category managers are initialised again while the host still runs, as HostTest::TearDown
  // comes last.
  if (const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager()) categories->Init();
  HostTest::TearDown();
}

void ResidentViewTest::Exec(const QString& sql) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString() << " " << sql.toStdString();
}

int ResidentViewTest::Count(const QString& sql) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  EXPECT_TRUE(query->OpenSQL(sql)) << query->GetLastError().toStdString();
  // A query without rows gives -1, which keeps it apart from a COUNT(*) of 0.
  return query->Eof() ? -1 : query->Fields(0)->AsInteger();
}

void ResidentViewTest::AddPerson(const QString& nsrid, const QString& name, int type) {
  ResidentTenKinds::AddPerson(nsrid, name, type);
}

void ResidentViewTest::AddReported(const QString& nsrid, const QString& name, const QString& id) {
  // Beside the columns AddPerson fills, this sets SBZT and RZZT to '1' and derives ZRRDAH from the
  // id: A gives DAA. The identity number is passed in, not built from the id.
  Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT, SBZT, RZZT, "
                      "ZRRDAH, GJ) VALUES (12, '%1', '%1', '%2', '201', '%3', 10, '2020-01-01', 0, '1', '1', 'DA%1', "
                      "'156')")
           .arg(nsrid, name, id));
  TaxNsrManager()->Reset();
}

void ResidentViewTest::AddTwoReported() {
  AddReported(QStringLiteral("A"), QStringLiteral("张三"), QStringLiteral("110105199003071239"));
  AddReported(QStringLiteral("B"), QStringLiteral("李四"), QStringLiteral("310101198506123456"));
}

void ResidentViewTest::AddTwoPersons() {
  AddPerson(QStringLiteral("A"), QStringLiteral("张三"));
  AddPerson(QStringLiteral("B"), QStringLiteral("李四"));
}

// All items go into one list and are saved by a single SaveObjects call. An empty sdxm is handed
// to the manager as it is.
void ResidentViewTest::AddItems(IKel_YKYJ_TaxItemManager* manager, const QList<QPair<QString, QString>>& items,
                                const QString& sdxm) {
  ASSERT_EQ(manager->CheckDataState(), 0) << manager->GetErrorInfo()->GetText().toStdString();
  IntfPtr<IKel_YKYJ_TaxItems> list;
  manager->NewTaxItems(list);
  for (const auto& [nsrid, sre] : items) {
    const IntfPtr<IKel_YKYJ_TaxItem> item = ResidentTenKinds::NewItemFor(*manager, nsrid, sdxm);
    ASSERT_TRUE(item);
    item->SetValue(QStringLiteral("SRE"), sre);
    list->AddTaxItem(item.get());
  }
  ASSERT_EQ(manager->SaveObjects(list.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();
}

void ResidentViewTest::SetDeclareFlags(int32_t sbbz, int32_t sbfkbz, int32_t sblx) {
  const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
  IntfPtr<IKel_DeclareInfo> info = declare->GetDeclareInfo();
  // A month that has a record keeps it and gets its three flags overwritten; a new record is made
  // when there is none.
  if (!info) info = declare->NewDeclareInfo();
  info->SetSBBZ(sbbz);
  info->SetSBFKBZ(sbfkbz);
  info->SetSBLX(sblx);
  ASSERT_EQ(declare->SaveDeclareInfo(info.get()), 0) << declare->GetErrorInfo()->GetText().toStdString();
}

QStringList ResidentViewTest::Shown() {
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  if (!ui) return {};
  QStringList shown;
  // An information message is recorded as "ShowInfo|caption|text": its text is what the user reads.
  for (const QString& line : ui->Shown()) {
    // The progress views of loads are no messages.
    if (line.startsWith(QLatin1String("Progress."))) continue;
    // Everything from the third field on is kept, so a text that itself contains "|" stays whole:
    // "ShowInfo||a|b" gives "a|b". Lines of other kinds are returned unchanged.
    shown << (line.startsWith(QLatin1String("ShowInfo|")) ? line.section(QLatin1Char('|'), 2) : line);
  }
  // Clearing means that the next call returns just what was shown since this one.
  ui->ClearShown();
  return shown;
}

QStringList ResidentViewTest::Rows(TVirtualStringTree* tree) {
  QStringList rows;
  for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    QStringList texts;
    // Every header column contributes a cell, empty ones too, so a cell's position in the joined
    // row equals its column index.
    for (int c = 0; c < tree->Header()->Columns()->Count(); ++c) texts << tree->Text(node, c);
    rows << texts.join(QLatin1Char('|'));
  }
  return rows;
}
