// The home page of a registered company on the host: the tax office's
// notices, the month picker's rules and the duties after its showing.

#include "AppEntryFixture.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/NoticeManagerIntf.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Host/Services/PlatformManager.h"
#include "Platform/DateTimeText.h"
#include "Platform/IniFile.h"
#include "Platform/Json.h"
#include "Platform/NamedEvents.h"
#include "Platform/UI/MessageQueue.h"
#include "Shell/f_Kel_HomePage.h"
#include "TaxOffice/TaxOfficeProtocol.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>

#include <httplib.h>

namespace {

// Fixture for a registered company that can show the home page without being asked anything.
// ShowHomePage() comes first, since it starts the notice download; NoticesLoaded() then waits for
// the panel to be filled, and only after that are the labels and the menu count final.
class HomePage : public AppEntry {
 protected:
  void SetUp() override {
    AppEntry::SetUp();
    // Without a registered company the lines below would have nothing to work on, so a failure
    // there ends the set-up.
    ASSERT_NO_FATAL_FAILURE(StartRegistered());
    GetSubAppInfo()->WriteConfigText(GlobalVars()->GetCurrentKjywr()->GetNSRSBH(), QStringLiteral("cryptType"),
                                     QStringLiteral("0006"));
    // With its department number the company is asked nothing at the start.
    GlobalVars()->GetCurrentKjywr()->SetValue(QStringLiteral("BMBH"), QStringLiteral("1"));
    // Throws away the messages of the start, so a test sees only its own.
    Shown();
  }
  TCustomForm* ShowHomePage() {
    TFormDriver::Show(frame);
    EXPECT_TRUE(client->ShowFrmView(0, QString()));
    // The duties after the showing are queued messages; this pass runs them before the page is
    // returned.
    TFormDriver::ProcessMessages();
    return FormWith(QStringLiteral("grdViewers"));
  }
  template <class T = TLabel>
  static T* Part(TCustomForm* page, const QString& name) {
    // The tests use the result at once, so the name has to be that of a component on the page and
    // T has to fit it.
    return TFormDriver::Find<T>(page, name);
  }
  // Posts a notice through the office's administration request.
  void PostNotice(const QString& title, const QString& time, const QString& extension) {
    // The notice is addressed by tax number to the current company. The assertions below end this
    // helper only, not the test that calls it.
    TJsonValue notice = TJsonValue::Object();
    notice.Set(QStringLiteral("nsrsbh"), GlobalVars()->GetCurrentKjywr()->GetNSRSBH());
    notice.Set(QStringLiteral("xxlx"), QStringLiteral("ZYSS"));
    notice.Set(QStringLiteral("bt"), title);
    notice.Set(QStringLiteral("sj"), time);
    // The extension is itself JSON but travels as a text value, so its quotes are escaped once
    // more in the request.
    notice.Set(QStringLiteral("ywkzzd"), extension);
    httplib::Client http("127.0.0.1", office->Port());
    const auto answer = http.Post(kNoticeAdminPath, notice.ToJson().toStdString(), "application/json");
    // The result is empty when the connection fails, so it is tested before the status is read
    // from it.
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
  }
  // Waits until the poll has seen the download's flag and stopped.
  static bool NoticesLoaded(TCustomForm* page) {
    // Gives false when the page has no such timer or the poll still runs after ten seconds. A
    // timer that never started would also count as stopped, so this belongs after ShowHomePage().
    auto* poll = TFormDriver::Find<TTimer>(page, QStringLiteral("TimerDisMess"));
    return poll && TFormDriver::WaitFor([poll] { return !poll->Enabled(); }, 10000);
  }
};

TEST_F(HomePage, WithoutNoticesThePanelSaysThereIsNothingPending) {
  TCustomForm* page = ShowHomePage();
  ASSERT_TRUE(page);
  ASSERT_TRUE(NoticesLoaded(page));
  EXPECT_EQ(Part(page, QStringLiteral("labNum"))->Caption(), QStringLiteral("(0)"));
  EXPECT_EQ(Part<TPanel>(page, QStringLiteral("pnlNewCent"))->Caption(), QStringLiteral("暂无待处理事项"));
  EXPECT_FALSE(Part(page, QStringLiteral("labMess1"))->Visible());
  EXPECT_FALSE(Part(page, QStringLiteral("labMore"))->Visible());
  EXPECT_EQ(frame->Menu().Find(QStringLiteral("Kel-ERVNU-MESSAGE"))->Count, 0);
  // No flag file may remain once the poll has stopped, or a later showing could find a stale one.
  EXPECT_FALSE(QFile::exists(QDir(GetSubAppInfo()->GetWorkPath()).filePath(QStringLiteral("MessFalg.ini"))));
}

TEST_F(HomePage, TheTaxOfficesNoticesReachTheHomePageAndOpenInTheMessageCentre) {
  // Seven notices are two more than the panel's five lines, so the "more" link has to appear.
  // Notice i is dated the i-th of December, padded to two digits, which makes number 7 the newest.
  for (int i = 1; i <= 7; ++i)
    PostNotice(QStringLiteral("第%1号争议申诉待处理").arg(i),
               QStringLiteral("2026-12-%1 09:00:00").arg(i, 2, 10, QLatin1Char('0')),
               QStringLiteral("{\"nr\":\"请核实第%1号申诉\",\"sqid\":\"%1\"}").arg(i));
  TCustomForm* page = ShowHomePage();
  ASSERT_TRUE(page);
  // Until the download's flag is seen the panel shows nothing pending.
  EXPECT_EQ(Part(page, QStringLiteral("labNum"))->Caption(), QStringLiteral("(0)"));
  ASSERT_TRUE(NoticesLoaded(page));
  EXPECT_EQ(Part(page, QStringLiteral("labNum"))->Caption(), QStringLiteral("(7)"));
  EXPECT_FALSE(Part<TPanel>(page, QStringLiteral("pnlNewCent"))->Visible());
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(Part(page, QStringLiteral("labMess%1").arg(k + 1))->Visible());
    EXPECT_EQ(Part(page, QStringLiteral("labMess%1").arg(k + 1))->Caption(),
              QStringLiteral("【争议申诉】第%1号争议申诉待处理").arg(7 - k));
    EXPECT_EQ(Part(page, QStringLiteral("labdate%1").arg(k + 1))->Caption(),
              QStringLiteral("2026-12-%1 09:00:00").arg(7 - k, 2, 10, QLatin1Char('0')));
  }
  EXPECT_TRUE(Part(page, QStringLiteral("labMore"))->Visible());
  EXPECT_EQ(frame->Menu().Find(QStringLiteral("Kel-ERVNU-MESSAGE"))->Count, 7);
  // Tall enough for the navigator's last group, where the message centre's count shows.
  frame->SetHeight(960);
  TFormDriver::ProcessMessages();
  TFormDriver::SavePng(frame, QStringLiteral("Shell-KelHomePage-notices.png"));

  // A line opens the host's notice with the company's tax authority in its extension.
  QString opened;
  frame->AddHostFunction(QStringLiteral("M9300-12-01-04-00"), [&opened](const QString& params, QString&) {
    opened = params;
    return true;
  });
  // Set after the page was filled, so the authority has to be read at the click and not when the
  // notices were loaded.
  GlobalVars()->GetCurrentKjywr()->SetZGSWJG(QStringLiteral("11101080000"));
  TFormDriver::Click(Part(page, QStringLiteral("labMess1")));
  const IntfPtr<IBaseFuncs> funcs = BaseFuncs();
  EXPECT_EQ(funcs->GetParamValue(opened, QStringLiteral("bt")), QStringLiteral("第7号争议申诉待处理"));
  EXPECT_EQ(funcs->GetParamValue(opened, QStringLiteral("sj")), QStringLiteral("2026-12-07 09:00:00"));
  const QString extension = funcs->GetParamValue(opened, QStringLiteral("ywkzzd"));
  EXPECT_TRUE(extension.contains(QStringLiteral("\"kjdswjgDm\":\"11101080000\""))) << extension.toStdString();
  EXPECT_TRUE(extension.contains(QStringLiteral("\\u"))) << extension.toStdString();
  EXPECT_FALSE(extension.contains(u'\n'));
  for (const QChar ch : extension) EXPECT_LT(ch.unicode(), 0x80);
  TJsonValue json;
  QString error;
  ASSERT_TRUE(TJsonValue::TryParse(extension, json, error)) << error.toStdString();
  EXPECT_EQ(json.TextAt(QStringLiteral("nr")), QStringLiteral("请核实第7号申诉"));
  const QString id = funcs->GetParamValue(opened, QStringLiteral("id"));

  // The host's message centre shows it and marks it read.
  RegisterMessageCentre(frame);
  // Clears the record, so the dialog found next comes from the message centre.
  Shown();
  EXPECT_TRUE(PlatformManager()->RunFunction(0, QStringLiteral("M9300-12-01-04-00"), opened));
  EXPECT_TRUE(Shown().join(u'\n').contains(
      QStringLiteral("MessageDialog|第7号争议申诉待处理|2026-12-07 09:00:00\n\n请核实第7号申诉|关闭")));
  // One of the seven was opened, which leaves six, in the manager and in the menu alike.
  EXPECT_EQ(NoticeManager()->GetUnreadCount(), 6);
  EXPECT_EQ(frame->Menu().Find(QStringLiteral("Kel-ERVNU-MESSAGE"))->Count, 6);
  EXPECT_FALSE(id.isEmpty());

  // "更多>>>" lists the notices of the type in the frame.
  TFormDriver::Click(Part(page, QStringLiteral("labMore")));
  TFormDriver::ProcessMessages();
  // The cast gives null when the frame shows some other view under this name, which the next check
  // catches.
  auto* centre = dynamic_cast<Tfrm_MessageCentre*>(frame->HostView(QStringLiteral("Kel-ERVNU-MESSAGE")));
  ASSERT_TRUE(centre);
  EXPECT_TRUE(centre->Visible());
  EXPECT_EQ(centre->Type(), QStringLiteral("ZYSS"));
  // Reading a notice does not remove it: the list keeps all seven. The opened one begins with a
  // wide space, the unread ones after it with a dot.
  ASSERT_EQ(centre->List()->Count(), 7);
  EXPECT_TRUE(centre->List()->Items()->Strings(0).startsWith(QStringLiteral("　【争议申诉】第7号")));
  EXPECT_TRUE(centre->List()->Items()->Strings(1).startsWith(QStringLiteral("●【争议申诉】第6号")));
  TFormDriver::SavePng(frame, QStringLiteral("Host-MessageCentre.png"));
}

TEST_F(HomePage, TheMonthPickerFollowsTheMonthRules) {
  TCustomForm* page = ShowHomePage();
  ASSERT_TRUE(page);
  const QString current = GetCurrentPeriod()->GetIncomeMonth().remove(u'-');
  // Taken from today's date so that it stays inside the history warning's range. addMonths()
  // shortens the day where needed: 31 May gives the end of February, and only year and month are
  // used.
  const QString threeMonthsAgo = QDate::currentDate().addMonths(-3).toString(QStringLiteral("yyyyMM"));
  // The previous generation's mark comes and goes in an installation of the
  // test's own, whose files are links to the staged ones.
  const QString install = root.Path() + QStringLiteral("/install");
  // With -l the copy consists of hard links, so files may be added or removed here without
  // touching the staged ones, but writing into a linked file would change both. The target must
  // not exist yet, or cp would put the copy inside it.
  ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-al"), StageDir(), install}), 0);
  UseInstallDir(install);
  const QString previousGeneration = QDir(GetSubAppInfo()->GetRootPath()).filePath(QStringLiteral("AppComs/Main"));
  // Stops the test if the redirection had no effect; the mark would otherwise be created and
  // removed in the real stage folder.
  ASSERT_TRUE(previousGeneration.startsWith(install));
  const QString mark = previousGeneration + QStringLiteral("/TavolinAppComs.app");
  const IntfPtr<IKjywrInfo> company = GlobalVars()->GetCurrentKjywr();
  // One row is one choice in the picker: the settings before it, the text the user has to see and
  // whether the month moves.
  struct TCase {
    const char* rule;
    const char* month;
    bool previousInstalled;
    const char* region;
    int declareMode;
    const char* taxOffice;
    const char* minimum;
    bool historyWarning;
    const char* shown;  // what the user sees ("" nothing)
    bool changes;
  };
  // These two own the characters that the rows point to through constData(), so they have to
  // outlive the table and stay unchanged.
  const QByteArray ago = threeMonthsAgo.toLatin1();
  const QByteArray now = current.toLatin1();
  // clang-format off
  const TCase cases[] = {
      {"before 2019 without the previous generation", "201812", false, "110000", 1, "", "", false,
       "不支持2018年及之前的业务办理", false},
      {"before 2019 with it: asked to switch, no", "201812", true, "110000", 1, "", "", false,
       "Confirm||当前版面只用于办理2019年及之后的业务，是否需要切换版面？", false},
      // The first rule holds before the region's minimum: 2015-12 is refused either way.
      {"region 31, tax office 310229", "201512", false, "310000", 1, "13102290000", "", false,
       "不支持2018年及之前的业务办理", false},
      {"region 31, another tax office", "201512", false, "310000", 1, "13101010000", "", false,
       "不支持2018年及之前的业务办理", false},
      {"the configured minimum", "201912", false, "110000", 1, "", "202001", false,
       "您选择的所得月份[2019年12月]小于系统最小可用月份，请重新选择。", false},
      {"history warning of region 32", ago.constData(), false, "320000", 1, "", "", true,
       "近3个月每个月可发送3次", true},
      {"history warning elsewhere", ago.constData(), false, "110000", 1, "", "", true,
       "因税局要求，历史月份无法完成在线申报发送", true},
      {"no warning in media mode", ago.constData(), false, "110000", 0, "", "", true, "", true},
      {"the current month again", now.constData(), false, "110000", 1, "", "", true, "", false},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // Three of the rows change the month, so each row begins again from the current one.
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(current, 0, nullptr));
    // Removes what an earlier row left; only a row with the previous generation installed creates
    // the mark again.
    QFile::remove(mark);
    if (c.previousInstalled) {
      QDir().mkpath(previousGeneration);
      QFile file(mark);
      // Opening for writing is enough to create the file. It stays empty, since only its presence
      // counts.
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Region"),
                                     QString::fromLatin1(c.region));
    GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("MinIncomeMonth"),
                                     QString::fromLatin1(c.minimum));
    GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("HistoryMonthWarning"),
                                     c.historyWarning ? QStringLiteral("1") : QStringLiteral("0"));
    company->SetDeclareMode(c.declareMode);
    company->SetZGSWJG(QString::fromLatin1(c.taxOffice));
    // Discards anything the preparation may have shown, so the text read below belongs to the
    // picker.
    Shown();
    const QString month = QString::fromLatin1(c.month);
    auto* picker = Part<TFennickDTPicker>(page, QStringLiteral("dtSDYF"));
    // TDateTime counts days from 30 December 1899. For "201812" the first of the month is
    // 2018-12-01, which is day 43435.
    picker->SetDate(TDateTime(static_cast<double>(
        QDate(1899, 12, 30).daysTo(QDate::fromString(month + QStringLiteral("01"), QStringLiteral("yyyyMMdd"))))));
    // The rules run when the calendar closes, so its handler is called by hand after the date is
    // set.
    picker->OnCloseUp(picker);
    const QString shown = Shown().join(u'\n');
    // An empty expectation demands complete silence; the others look for a part of the text only,
    // compared as UTF-8.
    if (c.shown[0] == '\0')
      EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
    else
      EXPECT_TRUE(shown.contains(QString::fromUtf8(c.shown))) << shown.toStdString();
    // After a refusal both have to be back at the current month: the period in use and the date
    // the picker displays.
    EXPECT_EQ(GetCurrentPeriod()->GetIncomeMonth().remove(u'-'), c.changes ? month : current);
    EXPECT_EQ(FormatDateTime(u"yyyyMM", picker->Date()), c.changes ? month : current);
  }
  UseInstallDir(QString());
}

TEST_F(HomePage, TheDutiesAfterTheShowingSignalTheRunningEventAndWriteTheStartInfo) {
  // Another program holds the event: it sees the client up.
  const HANDLE running = CreateEvent(nullptr, true, false, QStringLiteral("VORN30_DKDJ_RUN"));
  // The event exists before the page is shown and is a manual-reset one, so a signal given during
  // the showing is still there when it is tested.
  ASSERT_NE(running, 0);
  const IntfPtr<IKjywrInfo> company = GlobalVars()->GetCurrentKjywr();
  ShowHomePage();
  // A wait of zero only looks at the state: the duty has to be done by the time ShowHomePage()
  // returns.
  EXPECT_EQ(WaitForSingleObject(running, 0), WAIT_OBJECT_0);
  CloseHandle(running);
  const QString info = SystemDriveRoot() + QStringLiteral("Trevasse/Common/dkdjinfo.ini");
  const IntfPtr<IBaseFuncs> funcs = BaseFuncs();
  // The client runs inside the test's own process, so the pid written has to be this one.
  EXPECT_EQ(funcs->ReadIniValue(info, QStringLiteral("info"), QStringLiteral("pid"), QString()),
            QString::number(QCoreApplication::applicationPid()));
  EXPECT_EQ(funcs->ReadIniValue(info, QStringLiteral("info"), QStringLiteral("ver"), QString()),
            QStringLiteral("2019"));
  // Stored under the tax number, so the mark counts for this company and not for the whole
  // installation.
  EXPECT_EQ(GetSubAppInfo()->ReadUserConfigText(company->GetNSRSBH(), QStringLiteral("IsShowSBFNotice"), QString()),
            QStringLiteral("1"));
}

// A start with "funcId=22": the declaration password typed when asked, then
// the home page shown; answers the token file's VALUE.
class TokenHandOff : public HomePage {
 protected:
  QString HandOff(const QString& typed) {
    // The office's password is fixed here, so the typed text alone decides whether the
    // verification passes.
    office->Office().SetDeclarePassword(GlobalVars()->GetCurrentKjywr()->GetDJXH(), QStringLiteral("Sb-3307"));
    // The answer is queued ahead, because the question comes up while the page is being shown.
    GetUIService().As<IUIRecorder>()->QueueAnswer(typed);
    IntfPtr<IVariables> variables;
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    factory->GetVariables(variables);
    // Set before the page is shown, since the showing acts on it, and emptied further down so that
    // nothing later starts with the same request.
    variables->SetValue(QString::fromUtf16(kStartParamsVariable), QStringLiteral("funcId=22;"));
    const HANDLE handed = CreateEvent(nullptr, true, false, QStringLiteral("TIVRA_TOKEN"));
    EXPECT_NE(handed, 0);
    // Shown without ShowHomePage() and its message pass: the hand-off has to be complete when
    // ShowFrmView() returns, as the next wait does not wait at all.
    TFormDriver::Show(frame);
    EXPECT_TRUE(client->ShowFrmView(0, QString()));
    EXPECT_EQ(WaitForSingleObject(handed, 0), WAIT_OBJECT_0);
    CloseHandle(handed);
    // The client asks to end; the host's main unloads it and exits with the code.
    EXPECT_TRUE(UIApplication().Terminated());
    EXPECT_EQ(UIApplication().ExitCode(), 255);
    variables->SetValue(QString::fromUtf16(kStartParamsVariable), QString());
    // Takes back the request to end, so the remaining work and the tear-down run in an application
    // that is not terminating.
    UIApplication().ResetTerminated();
    const QString file = QDir(GetSubAppInfo()->GetWorkPath())
                             .filePath(QStringLiteral("TOKEN_%1.ini").arg(QDate::currentDate().toString(u"yyyyMMdd")));
    EXPECT_TRUE(QFile::exists(file));
    // Masks out the owner's rights and demands that nothing is left: group and others may neither
    // read nor write the token file.
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // The default "x" tells a missing VALUE from one that was written empty, which the failed
    // verification relies on.
    return BaseFuncs()->ReadIniValue(file, QStringLiteral("TOKEN"), QStringLiteral("VALUE"), QStringLiteral("x"));
  }
};

TEST_F(TokenHandOff, APassedVerificationHandsOverTheOfficesTokenEnciphered) {
  const QString value = HandOff(QStringLiteral("Sb-3307"));
  const QString token = GlobalVars()->GetCAManager()->GetSessionToken();
  // An empty token would make the checks below meaningless, since any content contains an empty
  // text.
  ASSERT_FALSE(token.isEmpty());
  QByteArray bytes = QByteArray::fromBase64(value.toLatin1());
  // Deciphers in place, undoing the hand-off in reverse order: Base64 first, then DES with the
  // shared file key.
  TDes(GlobalVars()->GetFileCryptKey()).CryptBytes(bytes, true);
  EXPECT_EQ(QString::fromUtf8(bytes), token);
  // Nothing under the data root holds the token in the clear.
  QDirIterator files(root.Path(), QDir::Files, QDirIterator::Subdirectories);
  // Walks the subfolders too, logs and settings included. A file that cannot be opened is passed
  // over.
  while (files.hasNext()) {
    QFile f(files.next());
    EXPECT_TRUE(!f.open(QIODevice::ReadOnly) || !f.readAll().contains(token.toUtf8())) << f.fileName().toStdString();
  }
}

TEST_F(TokenHandOff, AFailedVerificationHandsOverAnEmptyValueAndStillEndsTheClient) {
  // HandOff() has already checked the event, the exit code, the file and its rights, so a wrong
  // password differs from a right one only in the empty value.
  EXPECT_EQ(HandOff(QStringLiteral("wrong")), QString());
}

}  // namespace
