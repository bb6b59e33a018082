/*
 * Boots the host with its two deliverables, makes the agent with id 7 current in month 202401, and
 * lets tests seed tables by SQL and drive edit dialogs. Seeded rows carry the same id and month,
 * so they belong to that agent. RunDialog puts its script into the shared ModalRunner, and the
 * dialog's Execute then runs it inside the modal loop. Messages are recorded and answers queued in
 * the UI service, so an answer has to be queued before the action that asks.
 */
#include "KindViewFixture.h"

#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Host/Services/RecordingUIService.h"
#include "Platform/UI/Classes.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

void KindViews::SetUp() {
  TFormDriver::EnsureApplication();
  HostTest::SetUp();
  for (const char* name : {"Dunmere", "Quarrin"})
    ASSERT_TRUE(host.LoadDeliverable(QString::fromLatin1(name))) << host.LastError().toStdString();
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  // AddPerson and AddRow write this 7 into KJYWRID as a literal; the three have to change
  // together.
  agent->SetKJYWRID(7);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL1234X"));
  agent->SetKJYWRBM(QStringLiteral("91310000MA1FL1234X"));
  agent->SetNSRMC(QStringLiteral("申城贸易有限公司"));
  agent->SetDJXH(QStringLiteral("10113100000012345678"));
  agent->SetZGSWJG(QStringLiteral("13101000000"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202401"), 0, nullptr));
}

void KindViews::TearDown() {
  // NewDialog creates the dialogs without an owner, so they are freed here, while the host is
  // still up.
  for (TCustomForm* dialog : FDialogs) FreeObject(dialog);
  FDialogs.clear();
  // RunDialog's runner refers to that call's own parameters, which are gone by now, so plain
  // ShowModal is put back.
  TfrmFJMEditBase::ModalRunner() = [](TCustomForm* form) { return form->ShowModal(); };
  UIApplication().DestroyComponents();
  TFormDriver::ProcessMessages();
  HostTest::TearDown();
}

void KindViews::Exec(const QString& sql, const QVariantList& values) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  command->SetSQL(sql);
  // Values bind by position: AddRow's nsrid, sdxm and sre become P0, P1 and P2.
  for (int i = 0; i < values.size(); ++i) command->GetParams()->SetParam(QStringLiteral("P%1").arg(i), values[i]);
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString() << " " << sql.toStdString();
}

void KindViews::AddPerson(const QString& nsrid, const QString& name, int type) {
  // P0 fills both NSRID and GH. Person P1 gets ZZHM EP1 and ZZRDJXH RP1, and SFGY is 1 for type 10
  // alone.
  Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, GJ, SBZT, NSRZT, ZZRDJXH, SFWJR, "
                      "SFGY, RZSGCYLX, RZSGRQ) VALUES (7, :P0, :P0, :P1, '208', :P2, '840', '1', 0, :P3, 1, :P4, :P5, "
                      "'2019-01-01')"),
       {nsrid, name, QStringLiteral("E") + nsrid, QStringLiteral("R") + nsrid, type == 10 ? 1 : 0, type});
  TaxNsrManager()->Reset();
}

IntfPtr<INsrItem> KindViews::Person(const QString& nsrid) {
  const IntfPtr<INsrItems> persons = TaxNsrManager()->GetNsrItems();
  const int32_t index = persons->IndexOfNSRID(nsrid);
  // An unknown id gives null, which Choose takes as nobody chosen.
  return index < 0 ? nullptr : persons->GetNsrItem(index);
}

void KindViews::AddRow(const QString& table, const QString& nsrid, const QString& sdxm, double sre) {
  // The labour table gets no WYID; other tables get K1, K2 and so on from a counter that runs on
  // across tests.
  const bool labour = table == QLatin1String("Kel_FJM_LDSDB");
  static int wyid = 0;
  Exec(QStringLiteral(
           "INSERT INTO %1 (%2KJYWRID, NSRID, SDYF, SDXM, SRE, MSSD, YXKCSF, QT, SQKCXMHJ, JCFY, ZYKCDJZE, "
           "YNSSDE, SL, YNSE, JMSE, YKJSE, YBTSE) VALUES (%3 7, :P0, '202401', :P1, :P2, 0, 0, 0, 0, 5000, 0, "
           ":P2, 20, 0, 0, 0, 0)")
           .arg(table, labour ? QString() : QStringLiteral("WYID, "),
                labour ? QString() : QStringLiteral("'K%1', ").arg(++wyid)),
       {nsrid, sdxm, sre});
}

QStringList KindViews::Shown() {
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  const QStringList shown = ui->Shown();
  // Emptying the record makes the next call return only what was shown since this one.
  ui->ClearShown();
  return shown;
}

void KindViews::Answer(const QString& answer) { GetUIService().As<IUIRecorder>()->QueueAnswer(answer); }

bool KindViews::RunDialog(TfrmFJMEditBase* dialog, int mode, const std::function<void()>& script) {
  TfrmFJMEditBase::ModalRunner() = [&](TCustomForm* form) {
    return TFormDriver::RunModal(form, [&] {
      script();
      // Closed without saving what the script left.
      if (!form->Visible() || form->ModalResult() != mrNone) return;
      // Queued only for a modified dialog; otherwise the unused answer would wait for some later
      // question.
      if (dialog->Modified()) Answer(QStringLiteral("2"));
      form->Close();
    });
  };
  return dialog->Execute(mode);
}

void KindViews::Choose(TfrmFJMEditBase* dialog, INsrItem* person) {
  // The box shows the chosen candidate's text first.
  if (person) dialog->edtGH->SetText(QStringLiteral("%1[%2]").arg(person->GetGH(), person->GetXM()));
  dialog->edtGHCompleteSelect(dialog->edtGH, person ? person->GetObject() : nullptr);
}

void KindViews::Type(TControl* control, const QString& text) {
  control->SetText(text);
  TFormDriver::ProcessMessages();
}
