// The host started with a session token as its first argument, as a portal
// starts it: the libraries loaded, the system settings opened from the
// host's navigator. The program's arguments are the process's, so this test
// has a program of its own whose application object carries them.

#include "AppEntryFixture.h"

#include <QCoreApplication>

namespace {

const char kTokenArgument[] = "Token=0f3c9a7e51d2";
const QString kLoginPasswordPage = QStringLiteral("01003-01-02-00-00");

class TokenStart : public AppEntry {
 protected:
  void SetUp() override {
    AppEntry::SetUp();
    SetLibraryExports(frame, host);
  }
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
    open(params);
  };
  WhenShown(QStringLiteral("lstPages"), [&listed](TCustomForm* form) {
    for (const THostSettingsPage& page : dynamic_cast<THostSettingsWindow*>(form)->Listed())
      listed << page.FunctionCode;
    form->Close();
  });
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
  TFormDriver::EnsureApplication({QStringLiteral("brevik"), QLatin1String(kTokenArgument)});
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
