/*
 * Checks the host's settings and small services through the same accessors its modules use:
 * folders, configuration, period and agent, operation log, file key, user interface and platform
 * defaults. Values are mostly written through one interface and read through another, for example
 * stored by ISubAppInfo and read by ISysConfig, so the tests cover the shared store behind them.
 * Each test starts its own host on an empty data root, so a first read sees the defaults and
 * nothing carries over between tests. Within a test the order matters, as later checks build on
 * values set earlier.
 */
#include "HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/HostPaths.h"
#include "Host/Services/OperationLog.h"
#include "Host/Services/RecordingUIService.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A missing file gives an empty text, so a check on its contents fails instead of stopping the
// test.
QString ReadText(const QString& path) { return QString::fromUtf8(ReadFile(path)); }

}  // namespace

TEST_F(HostTest, FoldersEndWithASlashAndUserFoldersLieUnderTheDataRoot) {
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  EXPECT_EQ(app->GetAppCode(), QStringLiteral("M9"));
  EXPECT_TRUE(app->GetVersion().startsWith(QStringLiteral("V3.1.")));
  // The absolute path has no slash at its end, so one is added; without it a sibling folder whose
  // name merely begins the same would pass the prefix check.
  const QString install = QDir(StageDir()).absolutePath() + QLatin1Char('/');
  using TFolder = QString (ISubAppInfo::*)();
  // Pointers to member functions let one loop put every getter through the same checks. These
  // folders belong to the installation and are checked by text only, not for existence.
  for (const TFolder folder : {&ISubAppInfo::GetRootPath, &ISubAppInfo::GetModulePath, &ISubAppInfo::GetConfigPath,
                               &ISubAppInfo::GetTemplatePath, &ISubAppInfo::GetHelpPath, &ISubAppInfo::GetImagePath}) {
    const QString path = (app.get()->*folder)();
    EXPECT_TRUE(path.endsWith(QLatin1Char('/'))) << path.toStdString();
    EXPECT_TRUE(path.startsWith(install)) << path.toStdString();
  }
  for (const TFolder folder : {&ISubAppInfo::GetAppDataPath, &ISubAppInfo::GetUserDataPath, &ISubAppInfo::GetWorkPath,
                               &ISubAppInfo::GetQueryPath, &ISubAppInfo::GetTempPath}) {
    const QString path = (app.get()->*folder)();
    EXPECT_TRUE(path.endsWith(QLatin1Char('/'))) << path.toStdString();
    EXPECT_TRUE(path.startsWith(root.Path() + QLatin1Char('/'))) << path.toStdString();
    // The test creates none of these folders itself, so they have to exist by the time the getter
    // returns.
    EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
  }
  EXPECT_TRUE(app->GetAppDataPath().endsWith(QStringLiteral("KelKHD/")));
}

TEST_F(HostTest, ConfigurationValuesAndTheirDefaults) {
  const IntfPtr<ISysConfig> config = GetSysConfig();
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  EXPECT_EQ(config->GetPageSize(), 1000);
  // With nothing stored, both reads hand back the default the caller passed, here 1000 and 0.
  EXPECT_EQ(app->ReadConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QStringLiteral("1000")),
            QStringLiteral("1000"));
  EXPECT_EQ(app->ReadUserConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QStringLiteral("0")),
            QStringLiteral("0"));
  app->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QStringLiteral("200"));
  EXPECT_EQ(config->GetPageSize(), 200);
  // The default passed is 0, so 200 can only be the stored entry: the user read sees what
  // WriteConfigText wrote.
  EXPECT_EQ(app->ReadUserConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QStringLiteral("0")),
            QStringLiteral("200"));
  // A stored 0 is raised to 1.
  app->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("DeleteSegmentSize"), QStringLiteral("0"));
  EXPECT_EQ(config->GetDeleteSegmentSize(), 1) << "a segment is never empty";
  // A kind without an entry is enabled and a stored 0 disables it. The entry is written as LGH and
  // asked for as lgh, so the lookup must ignore case.
  EXPECT_TRUE(config->IsIncomeKindEnabled(QStringLiteral("LGH")));
  app->WriteConfigText(QStringLiteral("IncomeKinds"), QStringLiteral("LGH"), QStringLiteral("0"));
  EXPECT_FALSE(config->IsIncomeKindEnabled(QStringLiteral("lgh")));

  const IntfPtr<IUserConfig> user = GetUserConfig();
  EXPECT_EQ(user->ReadValue(QStringLiteral("91310000X"), QStringLiteral("Last"), QStringLiteral("none")),
            QStringLiteral("none"));
  // Characters outside ASCII and a comma have to come back unchanged, as one text.
  user->WriteValue(QStringLiteral("91310000X"), QStringLiteral("Last"), QStringLiteral("中文值,带逗号"));
  EXPECT_EQ(user->ReadValue(QStringLiteral("91310000X"), QStringLiteral("Last"), QString()),
            QStringLiteral("中文值,带逗号"));
}

TEST_F(HostTest, AConfigurationFileChangedByAnotherProgramIsReadAgain) {
  const IntfPtr<ISysConfig> config = GetSysConfig();
  const QString file = root.Path() + QStringLiteral("/config/SysConfig.ini");
  // Writes the file directly, past the host's own interface, so the host has to notice the change
  // itself. The file closes when the lambda returns, so the next read finds the full text. The
  // ASSERT inside leaves only the lambda, not the test.
  const auto rewrite = [&](const QByteArray& text) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
  };
  rewrite("[NonResident]\nCheckLWBCYKJSE=1\n");
  EXPECT_TRUE(config->GetCheckLWBCYKJSE());
  EXPECT_TRUE(config->GetCheckLWBCYKJSE()) << "read again from the parsed file";
  // Both values must follow the new text: the flag turns off, and PageSize, absent from the first
  // text, goes from its default to 300.
  rewrite("[NonResident]\nCheckLWBCYKJSE=0\n[SysConfig]\nPageSize=300\n");
  EXPECT_FALSE(config->GetCheckLWBCYKJSE());
  EXPECT_EQ(config->GetPageSize(), 300);
  QFile::remove(file);
  EXPECT_EQ(config->GetPageSize(), 1000) << "a removed file gives the defaults again";
}

// One page size for every list: a value that would turn paging off or load
// without bound is ignored.
TEST_F(HostTest, APageSizeOutsideOneToOneHundredThousandGivesTheDefault) {
  const IntfPtr<ISysConfig> config = GetSysConfig();
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  // The cases sit on both sides of each limit: 0 and 1, 100000 and 100001. 99999999999 does not
  // fit 32 bits and must not wrap into a valid size, and the blanks around 500 are dropped.
  const struct {
    const char* text;
    int32_t pageSize;
  } cases[] = {
      {"0", 1000}, {"-20", 1000},      {"all", 1000},  {"100001", 1000}, {"99999999999", 1000},  // ignored
      {"1", 1},    {"100000", 100000}, {" 500 ", 500},                                           // taken
  };
  for (const auto& c : cases) {
    app->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QString::fromLatin1(c.text));
    EXPECT_EQ(config->GetPageSize(), c.pageSize) << c.text;
    // The parser is checked beside the configuration. It returns no value for a text it ignores,
    // which value_or turns into the same 1000.
    EXPECT_EQ(ValidPageSize(QString::fromLatin1(c.text)).value_or(1000), c.pageSize) << c.text;
  }
}

TEST_F(HostTest, TheCurrentPeriodAndAgent) {
  const IntfPtr<ICurrentPeriod> period = GetCurrentPeriod();
  // The income month starts as the month before today. Qt moves a day the target month lacks to
  // that month's last day, so 31 March gives a date in February and not one in March.
  const QDate month = QDate::currentDate().addMonths(-1);
  EXPECT_EQ(period->GetIncomeMonth(), month.toString(QStringLiteral("yyyyMM")));
  EXPECT_TRUE(period->ChangeIncomeMonth(QStringLiteral("202312"), 0, nullptr));
  EXPECT_EQ(period->GetIncomeMonth(), QStringLiteral("202312"));
  // The withholding month is the one after the income month, here across the end of the year:
  // 202312 gives 202401.
  EXPECT_EQ(period->GetWithholdingMonth(), QStringLiteral("202401"));
  for (const char* bad : {"2023-12", "202313", "", "20231"})
    EXPECT_FALSE(period->ChangeIncomeMonth(QLatin1String(bad), 0, nullptr)) << bad;
  // The error text holds the last refused value, so this check depends on 20231 being last in the
  // list above. The refusals leave the month at 202312.
  EXPECT_EQ(period->GetErrorInfo()->GetText(), QStringLiteral("所得月份[20231]无效，应为六位的年月。"));
  EXPECT_EQ(period->GetIncomeMonth(), QStringLiteral("202312"));

  // A current agent exists before one is chosen, with the identifier 0, so callers get an object
  // and not null.
  const IntfPtr<IKjywrInfo> current = GetCurrentKjywr();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->GetKJYWRID(), 0);
  const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
  company->SetKJYWRID(12);
  company->SetKJYWRBM(QStringLiteral("91310000MA1FL0XX2B"));
  company->SetNSRMC(QStringLiteral("示例公司"));
  // The values are taken over into the existing object instead of replacing it, so a reference
  // fetched earlier, such as current, shows the new agent.
  GlobalVars()->SetCurrentKjywr(company.get());
  EXPECT_EQ(GetCurrentKjywr(), current) << "the current agent stays the same object";
  EXPECT_EQ(current->GetKJYWRID(), 12);
  // The number set as KJYWRBM is also read as NSRSBH, and the name set by SetNSRMC is found under
  // kjywrmc, in lower case.
  EXPECT_EQ(current->GetNSRSBH(), QStringLiteral("91310000MA1FL0XX2B"));
  EXPECT_EQ(current->GetValue(QStringLiteral("kjywrmc")), QStringLiteral("示例公司"));

  const IntfPtr<IKjywrInfos> companies = GlobalVars()->GetKjywrInfos();
  // A blank agent goes in first, so the company is found at index 1 and not at 0, which a wrong
  // default could also give. An unknown identifier gives -1, and index 2, just past the end, gives
  // null.
  companies->Add(GlobalVars()->NewKjywrInfo().get());
  companies->Add(company.get());
  EXPECT_EQ(companies->IndexOfKJYWRBM(QStringLiteral("91310000MA1FL0XX2B")), 1);
  EXPECT_EQ(companies->IndexOfKJYWRID(99), -1);
  EXPECT_EQ(companies->GetKjywrInfo(1), company);
  EXPECT_FALSE(companies->GetKjywrInfo(2));
}

TEST_F(HostTest, OperationLogAndFileKey) {
  // The line break inside the message becomes one space, so each entry stays a single line of the
  // log.
  GlobalVars()->WriteOperLog(QStringLiteral("所得月份[202401]：删除整月数据。\r\n第二行"));
  const QString log = ReadText(OperationLogFile());
  EXPECT_TRUE(log.contains(QStringLiteral("\t所得月份[202401]：删除整月数据。 第二行\n")));
  EXPECT_TRUE(OperationLogFile().startsWith(root.Path()));

  // Without the variable the key comes from a file under the data root. The first call makes it
  // and the second must return the same one, as data encrypted with it could not be read
  // otherwise.
  qunsetenv("BREVIK_FILE_CRYPT_KEY");
  const QString key = GlobalVars()->GetFileCryptKey();
  EXPECT_EQ(key.size(), 8);
  EXPECT_EQ(GlobalVars()->GetFileCryptKey(), key) << "the kept key stays";
  const QString keyFile = HostDataFolder(QStringLiteral("config")) + QStringLiteral("FileCrypt.key");
  // Neither the group nor others may read the key file.
  EXPECT_EQ(QFileInfo(keyFile).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
  // The variable takes precedence over the kept key. It is removed again at the end because the
  // environment is shared by all tests of the process.
  qputenv("BREVIK_FILE_CRYPT_KEY", "Setting1");
  EXPECT_EQ(GlobalVars()->GetFileCryptKey(), QStringLiteral("Setting1"));
  qunsetenv("BREVIK_FILE_CRYPT_KEY");
}

TEST_F(HostTest, StartParameters) {
  EXPECT_EQ(GlobalVars()->GetStartFlag(), QStringLiteral("0"));
  // The start text is a list of name=value pairs ended by semicolons. A result of 0 goes with the
  // flag changing from 0 to 1.
  EXPECT_EQ(GlobalVars()->InitGlobalVars(QStringLiteral("STARTTYPE=1;")), 0);
  EXPECT_EQ(GlobalVars()->GetStartFlag(), QStringLiteral("1"));
}

TEST_F(HostTest, TheRecordingUserInterfaceKeepsWhatItShowsAndTakesQueuedAnswers) {
  const IntfPtr<IUIService> ui = GetUIService();
  ASSERT_TRUE(ui);
  EXPECT_EQ(UIService(), ui) << "the factory's named instance is the global-access service's";
  // The same object offers the recorder as a second interface. Answers queued there are used up in
  // order, one for each question, so each must be queued before the call that takes it.
  const IntfPtr<IUIRecorder> recorder = ui.As<IUIRecorder>();
  ASSERT_TRUE(recorder);

  ui->ShowInfo(QStringLiteral("模板下载成功"), QString());
  EXPECT_FALSE(ui->Confirm(QStringLiteral("是否继续？"), QString())) << "no answer is no";
  recorder->QueueAnswer(QStringLiteral("1"));
  EXPECT_TRUE(ui->Confirm(QStringLiteral("是否继续？"), QString()));
  recorder->QueueAnswer(QStringLiteral("2"));
  EXPECT_EQ(ui->AskButtons(QStringLiteral("提示"), QStringLiteral("请选择"), QStringLiteral("是;否;取消")), 2);
  QString file = QStringLiteral("非居民劳务报酬所得.xls");
  // With no answer queued the dialog counts as cancelled: it returns false and must not touch the
  // name passed by reference.
  EXPECT_FALSE(ui->SaveFileDialog(file, QStringLiteral("保存"), QStringLiteral("导出EXCEL文件（*.xls）|*.xls")));
  EXPECT_EQ(file, QStringLiteral("非居民劳务报酬所得.xls")) << "a cancelled dialog leaves the name";
  recorder->QueueAnswer(QStringLiteral("/tmp/out.xls"));
  EXPECT_TRUE(ui->SaveFileDialog(file, QStringLiteral("保存"), QString()));
  EXPECT_EQ(file, QStringLiteral("/tmp/out.xls"));

  const IntfPtr<IProgressView> progress = ui->NewProgressView();
  EXPECT_EQ(ui->NewProgressView(), progress) << "one visible view";
  progress->Start(QStringLiteral("正在清除[202401]月份数据"), 100, QStringLiteral("进度"));
  // Setting a range moves the position to its start, 40, and the single step that follows carries
  // it to the end, 95.
  progress->SetRange(40, 95);
  EXPECT_EQ(progress->GetPosition(), 40);
  progress->StepIt();
  EXPECT_EQ(progress->GetPosition(), 95);
  progress->Finish();
  EXPECT_FALSE(progress->IsShowing());

  // The dialog is given a file path, and the recorder keeps the text of that file, not its name.
  const QString report = WriteFile(root.Path() + QStringLiteral("/report.~tmp"), QByteArrayLiteral("第1行错误"));
  recorder->QueueAnswer(QStringLiteral("1"));
  EXPECT_EQ(ui->NewMessageDialog()->Execute(report, QStringLiteral("确定"), QStringLiteral("结果")), 1);

  // One line per display, in call order, with the parts split by bars; an empty caption leaves two
  // bars together. Each SaveFileDialog line holds the name offered, not the one answered. SetRange
  // and StepIt leave no line.
  EXPECT_EQ(recorder->Shown(),
            (QStringList{QStringLiteral("ShowInfo||模板下载成功"), QStringLiteral("Confirm||是否继续？"),
                         QStringLiteral("Confirm||是否继续？"), QStringLiteral("AskButtons|提示|请选择|是;否;取消"),
                         QStringLiteral("SaveFileDialog|保存|非居民劳务报酬所得.xls"),
                         QStringLiteral("SaveFileDialog|保存|非居民劳务报酬所得.xls"),
                         QStringLiteral("Progress.Start|正在清除[202401]月份数据|100|进度"),
                         QStringLiteral("Progress.Finish|正在清除[202401]月份数据|"),
                         QStringLiteral("MessageDialog|结果|第1行错误|确定")}));
}

// Operations the host does not build answer the defaults of a platform
// without a portal: a flag, a number, a text, and out values left alone.
TEST_F(HostTest, PlatformOperationsWithoutAPortalAnswerTheirDefaults) {
  const IntfPtr<IPlatformManager> platform = GetPlatform();
  ASSERT_TRUE(platform);
  EXPECT_FALSE(platform->CheckOption(QStringLiteral("22")));
  EXPECT_FALSE(platform->IsTVR());
  EXPECT_FALSE(platform->IsTVR2()) << "the installation's platform is \"M9\" by default";
  EXPECT_EQ(platform->GetInnerVerType(), 0);
  EXPECT_EQ(platform->Slot59Number(), -1);
  EXPECT_EQ(platform->GetStartParam(QStringLiteral("nsrsbh")), QString());
  EXPECT_EQ(platform->GetPlatformVersion(), QStringLiteral("V3.0.000"));
  QString address = QStringLiteral("host");
  QString action = QStringLiteral("action");
  int32_t port = 8080;
  int32_t timeOut = 30;
  // The call reports success yet leaves the address and port as the caller set them, so values
  // filled in beforehand act as defaults.
  EXPECT_TRUE(platform->GetHttpServerInfo(address, action, port, timeOut, QStringLiteral("M9")));
  EXPECT_EQ(address, QStringLiteral("host"));
  EXPECT_EQ(port, 8080);
  // The report library refuses a report it does not find, and says so.
  QString message = QStringLiteral("unchanged");
  // The message is filled in beforehand to show that the refusal overwrites it. The brackets are
  // empty because the report path passed is empty.
  EXPECT_FALSE(
      platform->PrintReport(QString(), QString(), QString(), false, false, 0, nullptr, nullptr, message, nullptr));
  EXPECT_EQ(message, QStringLiteral("报表模板文件[]不存在。"));
}
