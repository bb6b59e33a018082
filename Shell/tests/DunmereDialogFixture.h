#pragma once

// The fixture of the shell's dialogs that run against the real Dunmere: the
// library loaded, the forms destroyed after each test, a script run once a
// modal form shows, and what the user-interface service showed.

#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <functional>

class DunmereDialogTest : public DunmereTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereTest::SetUp();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError();
  }
  void TearDown() override {
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    DunmereTest::TearDown();
  }
  // Runs the script once the form shows (its modal loop running).
  static void WhenShown(TCustomForm* form, std::function<void()> script) {
    auto* poll = new TTimer(UIApplication().Owner());
    poll->SetInterval(20);
    poll->OnTimer = [poll, form, script](TObject*) {
      if (!form->Visible()) return;
      poll->SetEnabled(false);
      script();
      if (form->ModalResult() == mrNone) form->SetModalResult(mrCancel);
    };
    poll->SetEnabled(true);
  }
  // What the user-interface service showed since the last call.
  QStringList Shown() {
    const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
    QStringList shown = ui->Shown();
    ui->ClearShown();
    return shown;
  }
};
