#pragma once

// The client started through the shell's exports by the host's side of
// them: the eight libraries loaded, the host's frame with its message
// centre, the tax office on a free port and a fresh data root.

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Host/Caddow/Caddow.h"
#include "Host/Frame/FrameMenus.h"
#include "Host/Frame/LibraryViewCenter.h"
#include "Host/Frame/MainFrame.h"
#include "Host/Frame/MessageCentre.h"
#include "Host/Frame/SystemSettingsWindow.h"
#include "Host/Loader/ClientEntry.h"
#include "Host/Loader/PluginLibrary.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/Fennick/FennickDTPicker.h"
#include "Platform/Fennick/FennickGridPanel.h"
#include "Platform/UI/Edit.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <cstring>
#include <functional>
#include <memory>

inline const QString kCode = QStringLiteral("110108000000001");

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
    RegisterMessageCentre(frame);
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
  // The latest form holding a component of that name, a shown one before a
  // hidden one. Every form is on the screen's list, so this also finds the
  // shell's forms, known here by their components only, and the dialogs a
  // library makes for itself with no owner the test knows.
  static TCustomForm* FormWith(const QString& component) {
    TCustomForm* hidden = nullptr;
    for (int i = Screen().FormCount() - 1; i >= 0; --i) {  // the latest first
      TCustomForm* form = Screen().Forms(i);
      if (!form || !form->FindComponent(component)) continue;
      if (form->Visible()) return form;
      if (!hidden) hidden = form;
    }
    return hidden;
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
  // The client started as at the first run in region 110000: the company
  // registered through the wizard and logged in.
  void StartRegistered() {
    GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Region"), QStringLiteral("110000"));
    ASSERT_TRUE(client->InitSubApp(UIApplication().Handle()));
    GetSubAppInfo()->SetMainHandle(frame->Handle());
    RegisterWhenAsked(kCode);
    QString params;
    ASSERT_TRUE(client->ExtraInit(0, params));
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
