// The client started through the shell's exports by the host's side of
// them: the eight libraries loaded, the host's frame, the tax office on a
// free port and a fresh data root.

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Host/Caddow/Caddow.h"
#include "Host/Frame/FrameMenus.h"
#include "Host/Frame/LibraryViewCenter.h"
#include "Host/Frame/MainFrame.h"
#include "Host/Loader/ClientEntry.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/Fennick/FennickDTPicker.h"
#include "Platform/Fennick/FennickGridPanel.h"
#include "Platform/UI/Edit.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QDate>
#include <QFile>

#include <cstring>
#include <functional>
#include <memory>

namespace {

const QString kCode = QStringLiteral("110108000000001");

class AppEntry : public HostTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    UIApplication().ResetTerminated();
    HostTest::SetUp();
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    UseTaxOfficePort(office->Start(0));
    ASSERT_TRUE(host.LoadAll()) << host.LastError().toStdString();
    frame = CreateForm<Tfrm_MainFrame>(nullptr);
    frameMenus = RegisterFrameMenus(frame);
    SetLibraryViewCenter(frame, host);
    client = std::make_unique<TClientEntry>(host);
    ASSERT_TRUE(client->IsBound());
  }
  void TearDown() override {
    UIApplication().DestroyComponents();
    if (frameMenus) frameMenus->FrameGone();
    frameMenus = nullptr;
    FreeObject(frame);
    TFormDriver::ProcessMessages();
    if (office) office->Stop();
    HostTest::TearDown();
  }
  QStringList Shown() {
    const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
    const QStringList shown = ui->Shown();
    ui->ClearShown();
    return shown;
  }
  // The application's form holding a component of that name (the shell's
  // forms are known here by their components only).
  static TCustomForm* FormWith(const QString& component) {
    TComponent* owner = UIApplication().Owner();
    for (int i = owner->ComponentCount() - 1; i >= 0; --i) {  // the latest first
      auto* form = dynamic_cast<TCustomForm*>(owner->Components(i));
      if (form && form->FindComponent(component)) return form;
    }
    return nullptr;
  }
  // Runs the script once a shown modal form holds the component.
  static void WhenShown(const QString& component, std::function<void(TCustomForm*)> script) {
    auto* poll = new TTimer(UIApplication().Owner());
    poll->SetInterval(50);
    poll->OnTimer = [poll, component, script](TObject*) {
      TCustomForm* form = FormWith(component);
      if (!form || !form->Visible()) return;
      poll->SetEnabled(false);
      script(form);
    };
    poll->SetEnabled(true);
  }
  // The first-run wizard: the code typed twice on the standard page, then
  // each set-up page passed (the tax officer given, no login password).
  static void RegisterWhenAsked(const QString& code) {
    WhenShown(QStringLiteral("edtQRNSRSBH"), [code](TCustomForm* form) {
      const auto edit = [form](const char* name) { return TFormDriver::Find<TControl>(form, QLatin1String(name)); };
      edit("edtNSRSBH")->SetText(code);
      edit("edtQRNSRSBH")->SetText(code);
      TControl* next = edit("btnNext");
      TFormDriver::Click(next);
      // A refused registration keeps the first page: the test goes on to report it.
      if (edit("TFrameBaseInfo_STD")->Visible()) {
        form->SetModalResult(mrCancel);
        return;
      }
      TFormDriver::Click(next);
      edit("edt_XM")->SetText(QStringLiteral("张三"));
      edit("edt_SJ")->SetText(QStringLiteral("13800138000"));
      TFormDriver::Click(next);
      TFormDriver::Click(edit("chkQDDLMM"));
      for (int page = 0; page < 2 && form->ModalResult() == mrNone; ++page) TFormDriver::Click(next);
      if (form->ModalResult() == mrNone) form->SetModalResult(mrCancel);
    });
  }

  std::unique_ptr<TTaxOfficeServer> office;
  Tfrm_MainFrame* frame = nullptr;
  IntfPtr<TFrameMenus> frameMenus;
  std::unique_ptr<TClientEntry> client;
};

TEST_F(AppEntry, ANewUserRegistersAndTheHomePageOpensTheMonthsDeclarationCentre) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Region"), QStringLiteral("110000"));
  ASSERT_TRUE(client->InitSubApp(UIApplication().Handle()));
  GetSubAppInfo()->SetMainHandle(frame->Handle());
  RegisterWhenAsked(kCode);
  QString params;
  EXPECT_TRUE(client->ExtraInit(0, params)) << Shown().join(u'\n').toStdString();
  EXPECT_EQ(params, QStringLiteral("ExecuteRet=True"));
  EXPECT_EQ(GlobalVars()->GetCurrentKjywr()->GetDJXH(), QStringLiteral("10111010800000001"));

  // The first showing asks for the certificate type: the installation offers several.
  bool askedForType = false;
  WhenShown(QStringLiteral("cbxCertType"), [&askedForType](TCustomForm* form) {
    askedForType = true;
    TFormDriver::Click(TFormDriver::Find<TControl>(form, QStringLiteral("btnSave")));
  });
  TFormDriver::Show(frame);
  ASSERT_TRUE(client->ShowFrmView(0, QString()));
  TFormDriver::ProcessMessages();
  EXPECT_TRUE(askedForType);
  EXPECT_EQ(GetSubAppInfo()->ReadUserConfigText(GlobalVars()->GetCurrentKjywr()->GetNSRSBH(),
                                                QStringLiteral("cryptType"), QString()),
            QStringLiteral("0006"));
  TCustomForm* page = FormWith(QStringLiteral("grdViewers"));
  ASSERT_TRUE(page);
  EXPECT_TRUE(frame->ModuleForms().contains(page));
  auto* grid = TFormDriver::Find<TFennickGridPanel>(page, QStringLiteral("grdViewers"));
  ASSERT_EQ(grid->ControlCount(), 9);
  EXPECT_EQ(TFormDriver::Find<TLabel>(page, QStringLiteral("labNum"))->Caption(), QStringLiteral("(0)"));
  TFormDriver::SavePng(frame, QStringLiteral("Shell-KelHomePage.png"));

  // The month picker: the month before the current one.
  auto* picker = TFormDriver::Find<TFennickDTPicker>(page, QStringLiteral("dtSDYF"));
  ASSERT_TRUE(picker->Visible());
  const QString current = GetCurrentPeriod()->GetIncomeMonth().remove(u'-');
  const QDate previous = QDate::fromString(current + QStringLiteral("01"), QStringLiteral("yyyyMMdd")).addMonths(-1);
  TFormDriver::Click(picker);
  TComponent* months = page->FindComponent(QStringLiteral("FrmRQ"));
  ASSERT_TRUE(months);
  auto* year = TFormDriver::Find<TLabel>(months, QStringLiteral("lblNF"));
  ASSERT_TRUE(year->Parent()->Parent()->Visible());
  while (year->Caption().toInt() > previous.year())
    TFormDriver::Click(TFormDriver::Find<TLabel>(months, QStringLiteral("btnPagePre")));
  TFormDriver::Click(TFormDriver::Find<TLabel>(months, QStringLiteral("lblMonth%1").arg(previous.month())));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(GetCurrentPeriod()->GetIncomeMonth().remove(u'-'), previous.toString(QStringLiteral("yyyyMM")));
  EXPECT_EQ(picker->Text(), previous.toString(QStringLiteral("yyyy年MM月")));
  EXPECT_FALSE(year->Parent()->Parent()->Visible());

  // The non-resident cell runs the month's declaration centre.
  TFormDriver::Click(grid->Controls(7));
  TFormDriver::ProcessMessages();
  QString function;
  GetCurFuncCode(function);
  EXPECT_EQ(function, QStringLiteral("M9300-09-01-00-00"));
  EXPECT_TRUE(client->FreeDLLProc());
  Shown();
}

TEST_F(AppEntry, ASpecialStartModeLeavesTheCallersPairsAndCreatesNothing) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PortalMode"), QStringLiteral("1"));
  const int before = UIApplication().Owner()->ComponentCount();
  QString params = QStringLiteral("a=1;");
  EXPECT_TRUE(client->ExtraInit(0, params));
  EXPECT_EQ(params, QStringLiteral("a=1;ExecuteRet=True"));
  EXPECT_EQ(UIApplication().Owner()->ComponentCount(), before);
}

TEST_F(AppEntry, AFailedLoginWritesItsPairsAfterTheCallersAndCutsTheTextAtTheBuffer) {
  ASSERT_TRUE(client->InitSubApp(UIApplication().Handle()));
  // The registration is cancelled: the login fails.
  WhenShown(QStringLiteral("edtNSRSBH"), [](TCustomForm* form) { form->SetModalResult(mrCancel); });
  QString params = QStringLiteral("a=1;");
  EXPECT_FALSE(client->ExtraInit(0, params));
  EXPECT_EQ(params, QStringLiteral("a=1;ExecuteRet=False;returncode=1"));
  WhenShown(QStringLiteral("edtNSRSBH"), [](TCustomForm* form) { form->SetModalResult(mrCancel); });
  params.clear();
  EXPECT_FALSE(client->ExtraInit(0, params));
  EXPECT_EQ(params, QStringLiteral("ExecuteRet=False;returncode=1"));

  // A text longer than the buffer comes back cut at 4096 bytes with its zero.
  WhenShown(QStringLiteral("edtNSRSBH"), [](TCustomForm* form) { form->SetModalResult(mrCancel); });
  QByteArray buffer(5000, 'x');
  buffer.replace(0, 2, "a=");
  buffer[4999] = '\0';
  char* pointers[] = {buffer.data()};
  client->ExtraInitRaw(0, pointers);
  EXPECT_EQ(std::strlen(buffer.constData()), size_t{TClientEntry::kBufferSize - 1});
}

TEST_F(AppEntry, APublicComputerIsRemindedOnClose) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PublicComputer"), QStringLiteral("1"));
  Shown();
  EXPECT_TRUE(client->FreeDLLProc());
  EXPECT_TRUE(Shown().join(u'\n').contains(QStringLiteral("ShowReminder|提醒|为了保证数据的安全")));
}

}  // namespace
