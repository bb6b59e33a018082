#include "CentreFixture.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Frame/LibraryViewCenter.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QFileInfo>

namespace {

const QString kMonth = QStringLiteral("202401");

}  // namespace

void CentreTest::SetUp() {
  TFormDriver::EnsureApplication();
  HostTest::SetUp();
  for (const char* name : {"Dunmere", "Quarrin", "Tolvane"})
    ASSERT_TRUE(host.LoadDeliverable(QString::fromLatin1(name))) << host.LastError().toStdString();
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(7);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL1234X"));
  agent->SetKJYWRBM(QStringLiteral("91310000MA1FL1234X"));
  agent->SetNSRMC(QStringLiteral("申城贸易有限公司"));
  agent->SetDJXH(QStringLiteral("10113100000012345678"));
  agent->SetZGSWJG(QStringLiteral("13101000000"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(kMonth, 0, nullptr));
  AddPerson(QStringLiteral("P1"), QStringLiteral("张伟"));
  AddPerson(QStringLiteral("P2"), QStringLiteral("李娜"));
  AddRow(QStringLiteral("Kel_FJM_LDSDB"), QStringLiteral("P1"), QStringLiteral("0102"), 30000, 3590);
  AddRow(QStringLiteral("Kel_FJM_FLDSDB"), QStringLiteral("P2"), QStringLiteral("1000"), 800, 160);
  UpdateSums();

  frame = CreateForm<Tfrm_MainFrame>(nullptr);
  frame->SetBounds(0, 0, 1240, 760);
  frameMenus = RegisterFrameMenus(frame);
  SetLibraryViewCenter(frame, host);
  // The libraries' view centre, with what the frame asks of it kept.
  frame->SetViewCenter([this](const QString& code, const QString& params) -> HWND {
    asked.append({code, params});
    for (const auto& library : host.Deliverables()) {
      if (QFileInfo(library->Path()).completeBaseName() != QLatin1String("Tolvane")) continue;
      const auto center = reinterpret_cast<TInternalViewCenterProc>(library->Symbol("InternalViewCenter"));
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
  TFormDriver::ProcessMessages();
  frameMenus = nullptr;
  HostTest::TearDown();
}

void CentreTest::Exec(const QString& sql, const QVariantList& values) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  command->SetSQL(sql);
  for (int i = 0; i < values.size(); ++i) command->GetParams()->SetParam(QStringLiteral("P%1").arg(i), values[i]);
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString() << " " << sql.toStdString();
}

void CentreTest::AddPerson(const QString& nsrid, const QString& name, const QString& sbzt) {
  // A foreign employee since 2019.
  Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, XM, ZZLX, ZZHM, GJ, SBZT, NSRZT, ZZRDJXH, SFWJR, SFGY, "
                      "RZSGCYLX, RZSGRQ) VALUES (7, :P0, :P1, '208', :P2, '840', :P3, 0, :P4, 1, 1, 10, '2019-01-01')"),
       {nsrid, name, QStringLiteral("E") + nsrid, sbzt, QStringLiteral("R") + nsrid});
  TaxNsrManager()->Reset();
}

void CentreTest::AddRow(const QString& table, const QString& nsrid, const QString& sdxm, double sre, double tax) {
  const bool labour = table == QLatin1String("Kel_FJM_LDSDB");
  static int wyid = 0;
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

void CentreTest::DeclareMonth(int32_t sbbz) {
  const IntfPtr<IFJMDeclareManager> declare = Kel_FJM_CategoryManager()->GetDeclareManager();
  const IntfPtr<IKel_DeclareInfo> info = declare->GetDeclareInfo();
  info->SetSBBZ(sbbz);
  info->SetSBFKBZ(sbbz == 2 ? 3 : 0);
  info->SetSBFKXX(sbbz == 2 ? QStringLiteral("申报成功") : QString());
  ASSERT_EQ(declare->SaveDeclareInfo(info.get()), 0) << declare->GetErrorInfo()->GetText().toStdString();
}

int CentreTest::Count(const QString& sql) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  EXPECT_TRUE(query->OpenSQL(sql)) << query->GetLastError().toStdString();
  return query->Eof() ? -1 : query->Fields(0)->AsInteger();
}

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
  for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
    rows << QString(tree->GetNodeLevel(node) * 2, QLatin1Char(' ')) + RowTexts(tree, node).join(QLatin1Char('|'));
  return rows;
}

QStringList CentreTest::Shown() {
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  if (!ui) return {};
  const QStringList shown = ui->Shown();
  ui->ClearShown();
  return shown;
}

void CentreTest::Answer(const QString& answer) {
  if (const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>()) ui->QueueAnswer(answer);
}
