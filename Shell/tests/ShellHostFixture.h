#pragma once

// The client as the host program starts it, for tests of whole roads: the
// eight libraries loaded by the host's services, the tax office on a free
// port, the host's frame with its menus, view centre and channel exports,
// and the shell's start-up exports bound. The shell's forms live in its
// library, so a test knows them by their components only.

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Frame/FrameMenus.h"
#include "Host/Frame/LibraryViewCenter.h"
#include "Host/Frame/MainFrame.h"
#include "Host/Loader/ClientEntry.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <functional>
#include <memory>

class ShellHostTest : public HostTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    UIApplication().ResetTerminated();
    HostTest::SetUp();
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    UseTaxOfficePort(office->Start(0));
    ASSERT_TRUE(host.LoadAll()) << host.LastError().toStdString();
    frame = CreateForm<Tfrm_MainFrame>(nullptr);
    frame->SetBounds(0, 0, 1280, 800);
    frameMenus = RegisterFrameMenus(frame);
    SetLibraryViewCenter(frame, host);
    SetLibraryExports(frame, host);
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

  // What the user-interface service showed, and forgetting it.
  static QStringList Shown() {
    const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
    const QStringList shown = ui->Shown();
    ui->ClearShown();
    return shown;
  }
  // The application's latest shown form holding a component of that name.
  static TCustomForm* FormWith(const QString& component) {
    TComponent* owner = UIApplication().Owner();
    for (int i = owner->ComponentCount() - 1; i >= 0; --i) {
      auto* form = dynamic_cast<TCustomForm*>(owner->Components(i));
      if (form && form->Visible() && form->FindComponent(component)) return form;
    }
    return nullptr;
  }
  // Runs the script once, when a shown form holds the component.
  static void WhenShown(const QString& component, std::function<void(TCustomForm*)> script) {
    auto* poll = new TTimer(UIApplication().Owner());
    poll->SetInterval(50);
    poll->OnTimer = [poll, component, script](TObject*) {
      TCustomForm* form = FormWith(component);
      if (!form) return;
      poll->SetEnabled(false);
      script(form);
    };
    poll->SetEnabled(true);
  }

  std::unique_ptr<TTaxOfficeServer> office;
  Tfrm_MainFrame* frame = nullptr;
  IntfPtr<TFrameMenus> frameMenus;
  std::unique_ptr<TClientEntry> client;
};
