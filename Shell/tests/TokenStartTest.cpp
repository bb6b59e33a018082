// The host started with a session token as its first argument, as a portal
// starts it: the libraries loaded, the system settings opened from the
// host's navigator. The program's arguments are the process's, so this test
// has a program of its own whose application object carries them.

#include "Host/Frame/FrameMenus.h"
#include "Host/Frame/LibraryViewCenter.h"
#include "Host/Frame/MainFrame.h"
#include "Host/Frame/SystemSettingsWindow.h"
#include "Host/Loader/ClientEntry.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QApplication>

#include <algorithm>
#include <memory>

namespace {

const char kTokenArgument[] = "Token=0f3c9a7e51d2";
const QString kLoginPasswordPage = QStringLiteral("01003-01-02-00-00");

class TokenStart : public HostTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    HostTest::SetUp();
    ASSERT_TRUE(host.LoadAll()) << host.LastError().toStdString();
    frame = CreateForm<Tfrm_MainFrame>(nullptr);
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
    HostTest::TearDown();
  }

  Tfrm_MainFrame* frame = nullptr;
  IntfPtr<TFrameMenus> frameMenus;
  std::unique_ptr<TClientEntry> client;
};

}  // namespace

TEST_F(TokenStart, TheSystemSettingsLeaveOutTheLoginPasswordPage) {
  ASSERT_EQ(QCoreApplication::arguments().value(1), QLatin1String(kTokenArgument));
  // The host's window as the export opens it, and the parameter text it was given.
  QString given;
  QStringList listed;
  const auto open = frame->OnSystemSettings;
  frame->OnSystemSettings = [&](const QString& params) {
    given = params;
    auto* poll = new TTimer(UIApplication().Owner());
    poll->SetInterval(50);
    poll->OnTimer = [&listed, poll](TObject*) {
      TComponent* owner = UIApplication().Owner();
      for (int i = 0; i < owner->ComponentCount(); ++i) {
        auto* window = dynamic_cast<THostSettingsWindow*>(owner->Components(i));
        if (!window || !window->Visible()) continue;
        poll->SetEnabled(false);
        for (const THostSettingsPage& page : window->Listed()) listed << page.FunctionCode;
        window->Close();
        return;
      }
    };
    poll->SetEnabled(true);
    open(params);
  };
  TFormDriver::Show(frame);
  EXPECT_TRUE(frame->RunFunction(QStringLiteral("ERVNU-XTSZ")));
  EXPECT_TRUE(ParamTextValue(given, QStringLiteral("NoVisibleMenus")).split(u'|').contains(kLoginPasswordPage))
      << given.toStdString();
  EXPECT_EQ(ParamTextValue(given, QStringLiteral("FunTitle")), QStringLiteral("系统设置"));
  EXPECT_FALSE(listed.isEmpty());
  EXPECT_FALSE(listed.contains(kLoginPasswordPage));

  // With every page's export there, the host's window still leaves that page out.
  const THostSettingsWindow all(
      nullptr,
      [](const QString&) -> TSettingsPageProc {
        return [](HWND, HWND, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {};
      },
      given);
  ASSERT_FALSE(all.Listed().isEmpty());
  for (const THostSettingsPage& page : all.Listed()) EXPECT_NE(page.FunctionCode, kLoginPasswordPage);
}

// The program's own start: the token is its first argument.
int main(int argc, char** argv) {
  static char program[] = "brevik";
  static char token[sizeof kTokenArgument];
  std::copy(std::begin(kTokenArgument), std::end(kTokenArgument), token);
  int appArgc = 2;
  char* appArgv[] = {program, token, nullptr};
  QApplication app(appArgc, appArgv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
