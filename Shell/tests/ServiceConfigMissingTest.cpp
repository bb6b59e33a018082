// The client's start-up on an installation whose service configuration is
// gone once the host has started: the installation is laid out again under
// a folder of the test's own, so its file can go without touching the
// staged one. A program of its own, so that the libraries it loads come from
// that folder alone.

#include "InstallationCopy.h"

#include "Host/Frame/MainFrame.h"
#include "Host/Frame/MessageBoxForm.h"
#include "Host/Loader/ClientEntry.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

TEST(ServiceConfigMissing, TheStartUpShowsTheFactorysReasonAndAnswersFalse) {
  TFormDriver::EnsureApplication();
  const TFreshDataRoot root;
  QTemporaryDir install;
  ASSERT_TRUE(install.isValid());
  ASSERT_TRUE(LayOutInstallation(StageDir(), install.path()));
  TPluginHost host(install.path());
  ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString();
  ASSERT_TRUE(host.LoadAll()) << host.LastError().toStdString();
  auto* frame = CreateForm<Tfrm_MainFrame>(nullptr);
  {
    const TClientEntry client(host);
    ASSERT_TRUE(client.IsBound());
    const QString file = QDir(install.path()).filePath(QStringLiteral("ServiceConfig.app"));
    ASSERT_TRUE(QFile::remove(file));

    // The box the host's module library shows, read and closed as a user would.
    QStringList shown;
    auto* poll = new TTimer(UIApplication().Owner());
    poll->SetInterval(50);
    poll->OnTimer = [&shown](TObject*) {
      for (int i = Screen().FormCount() - 1; i >= 0; --i) {
        auto* box = dynamic_cast<TMessageBoxForm*>(Screen().Forms(i));
        if (!box || !box->Visible()) continue;
        shown << box->TextLabel()->Caption();
        box->SetModalResult(mrOk);
      }
    };
    poll->SetEnabled(true);
    EXPECT_FALSE(client.InitSubApp(UIApplication().Handle()));
    poll->SetEnabled(false);
    EXPECT_EQ(shown, QStringList{QStringLiteral("服务配置文件[%1]不存在。").arg(file)});
  }
  UIApplication().DestroyComponents();
  FreeObject(frame);
  TFormDriver::ProcessMessages();
  host.Shutdown();
}

}  // namespace
