// The host program started as a user starts it, in a process of its own:
// which window it shows first, read from the file its BREVIK_FRONT_WINDOW
// mode writes. The libraries cannot be loaded twice in one process, so each
// start is a child process on the test's data root.

#include "InstallationCopy.h"

#include "AppEntryFixture.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/ErrorInfo.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// What the program showed first, and how it ended.
struct TFrontWindow {
  int ExitCode = -1;
  QString Class;
  QString Caption;
  QStringList Texts;
};

// Runs the host program of the installation on the data root until it has
// told which window it shows first.
TFrontWindow StartProgram(const QString& install, const QString& dataRoot) {
  QTemporaryDir work;
  const QString report = work.filePath(QStringLiteral("front.txt"));
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("BREVIK_DATA_ROOT"), dataRoot);
  environment.insert(QStringLiteral("BREVIK_FRONT_WINDOW"), report);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.remove(QStringLiteral("BREVIK_SCREENSHOT"));
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(install + QStringLiteral("/brevik"), {});
  TFrontWindow front;
  if (!program.waitForStarted(10000)) return front;
  if (!program.waitForFinished(120000)) {
    program.kill();
    program.waitForFinished(5000);
    return front;
  }
  front.ExitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  QFile file(report);
  if (!file.open(QIODevice::ReadOnly)) return front;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    const QString value = line.section(u'=', 1);
    if (line.startsWith(QLatin1String("class="))) front.Class = value;
    if (line.startsWith(QLatin1String("caption="))) front.Caption = value;
    if (line.startsWith(QLatin1String("text="))) front.Texts << value;
  }
  return front;
}

using HostProgram = AppEntry;

TEST_F(HostProgram, WithoutItsServiceConfigurationTheProgramSaysSoAndEndsWithOne) {
  QTemporaryDir install;
  ASSERT_TRUE(install.isValid());
  ASSERT_TRUE(LayOutInstallation(StageDir(), install.path(), {QStringLiteral("ServiceConfig.app")}));
  const TFrontWindow front = StartProgram(install.path(), root.Path() + QStringLiteral("/other"));
  EXPECT_EQ(front.ExitCode, 1);
  EXPECT_EQ(front.Class, QStringLiteral("TMessageBoxForm"));
  const QString file = QDir(install.path()).filePath(QStringLiteral("ServiceConfig.app"));
  EXPECT_EQ(front.Texts, QStringList{QStringLiteral("服务配置文件[%1]不存在。").arg(file)});
}

TEST_F(HostProgram, ASecondStartWithALocalPasswordShowsTheLoginDialogFirst) {
  // The first start on the fresh data root: the registration wizard.
  const TFrontWindow first = StartProgram(StageDir(), root.Path());
  EXPECT_EQ(first.Class, QStringLiteral("TFrmRegisteCompany"));
  EXPECT_EQ(first.ExitCode, 1);  // the wizard closed unanswered: no login, no client

  // The company registered through the wizard and the operator's local password set.
  ASSERT_NO_FATAL_FAILURE(StartRegistered());
  ASSERT_TRUE(GlobalVars()->GetCurrentKjywr());
  // Nothing else in the way: the certificate type and the department number given.
  GetSubAppInfo()->WriteConfigText(GlobalVars()->GetCurrentKjywr()->GetNSRSBH(), QStringLiteral("cryptType"),
                                   QStringLiteral("0006"));
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  command->SetSQL(QStringLiteral("UPDATE KJYWRXXBMFB SET BMBH = '1' WHERE KJYWRID = %1")
                      .arg(GlobalVars()->GetCurrentKjywr()->GetKJYWRID()));
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
  // No real-name login in the office's rules: only a local password asks for a login.
  command->SetSQL(QStringLiteral("DELETE FROM PZB_NEW WHERE LXID = 'xtcsGz'"));
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
  // Without a local password the start asks for no login.
  const TFrontWindow open = StartProgram(StageDir(), root.Path());
  EXPECT_FALSE(open.Class.isEmpty());
  EXPECT_NE(open.Class, QStringLiteral("Tfrm_LoginViewer"));

  const IntfPtr<ICZYManager> operators = CZYManager();
  operators->SetXM(QStringLiteral("张三"));
  ASSERT_EQ(operators->SavePassword(QStringLiteral("abc12345!")), 0);
  operators->SetSFQY(true);
  ASSERT_EQ(operators->SaveUserInfo(), 0) << operators->GetLastError()->GetText().toStdString();

  // The start before fetched the office's rules again.
  command->SetSQL(QStringLiteral("DELETE FROM PZB_NEW WHERE LXID = 'xtcsGz'"));
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();

  // The second start asks for that password before anything else.
  const TFrontWindow second = StartProgram(StageDir(), root.Path());
  EXPECT_EQ(second.Class, QStringLiteral("Tfrm_LoginViewer"));
  // Its page for the operator's own password.
  EXPECT_TRUE(second.Texts.contains(QStringLiteral("密码登录"))) << second.Texts.join(u'|').toStdString();
  EXPECT_EQ(second.ExitCode, 1);  // the login cancelled
}

}  // namespace
