/*
 * Drives the online help manager in an installation folder laid out under the fixture's root.
 * Start writes the help file, links the program when asked and takes a manager from the service
 * factory, so a case calls it before anything else. The results are read from outside the manager:
 * program starts from classroom.log, portal help from operation.log, and warnings from the
 * counting factory's log and the shown dialogs.
 */
#include "Business/Senior/Dunmere/OnlineHelpMgrIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "ServiceTestSupport.h"

#include "Platform/UI/TestDriver/FormDriver.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace {

// The code M9300-09-01-00-00 stands twice in OLYWZYList, so that the order of the items decides,
// and once more in OLCJWTLIst with another address. A | in an address stands for &:
// help/home?a=1|b=2 is expected as help/home?a=1&b=2.
const QByteArray kHelps = R"(<?xml version="1.0" encoding="UTF-8"?>
<OnLineHelps>
  <OLHelpList>
    <Item><Display>首页</Display><Key>M9100-01-00-00-00</Key><Value>help/home?a=1|b=2</Value></Item>
  </OLHelpList>
  <OLYWZYList>
    <Item><Display>指引</Display><Key>M9300-09-01-00-00</Key><Value>guide/first|x=1</Value></Item>
    <Item><Display>重复</Display><Key>M9300-09-01-00-00</Key><Value>guide/second</Value></Item>
  </OLYWZYList>
  <OLCJWTLIst>
    <Item><Key>M9300-09-01-00-00</Key><Value>questions/one</Value></Item>
  </OLCJWTLIst>
  <KeyValueList>
    <Item><Key>video1</Key><Value>video/one</Value><Remark>视频</Remark></Item>
    <Item><Key>empty</Key><Value></Value></Item>
  </KeyValueList>
</OnLineHelps>
)";

class OnlineHelp : public DunmereServiceTest {
 protected:
  // The company code and the region set here come back as sh and area in the expected start lines,
  // so change both together.
  void SetUp() override {
    DunmereServiceTest::SetUp();
    install = root.Path() + QStringLiteral("/install/");
    QDir().mkpath(install + QStringLiteral("Config"));
    GlobalVars()->GetCurrentKjywr()->SetKJYWRBM(QStringLiteral("91110108MA0000001X"));
    SetSetting(QStringLiteral("Platform"), QStringLiteral("Region"), QStringLiteral("310000"));
    UseCountingFactory();
  }
  void TearDown() override {
    manager = nullptr;
    UseInstallDir(QString());
    DunmereServiceTest::TearDown();
  }
  // A new manager over the installation folder, with the program and the help file when asked.
  void Start(bool program, const QByteArray& helps = kHelps) {
    if (program) {
      // The link fails when the name is already taken, so a case can place the program only once.
      ASSERT_TRUE(QFile::link(StageDir() + QStringLiteral("/TrevasseClassroom.exe"),
                              install + QStringLiteral("TrevasseClassroom.exe")));
    }
    // Empty bytes leave the file out altogether, which is not the same as writing an empty one.
    if (!helps.isEmpty()) WriteFile(install + QStringLiteral("Config/OnLineHelps.xml"), helps);
    UseInstallDir(install);
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    void* made = nullptr;
    ASSERT_TRUE(factory->CreateObject(GUIDToString(IOnlineHelpManager::IID), IOnlineHelpManager::IID, &made));
    manager = IntfPtr<IOnlineHelpManager>::Attach(static_cast<IOnlineHelpManager*>(made));
  }
  // The lines the learning centre was started with, waiting for as many as expected.
  QStringList Started(int expected) {
    // The log is read anew at each poll and the last reading is returned, even when fewer lines
    // came than expected; the caller's comparison then fails. Lines add up over a test, so the
    // second start is value(1).
    const QString log = root.Path() + QStringLiteral("/logs/classroom.log");
    QStringList lines;
    TFormDriver::WaitFor(
        [&] {
          lines = QString::fromUtf8(ReadFile(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
          return lines.size() >= expected;
        },
        5000);
    return lines;
  }
  QStringList NothingStarted() {
    // A start that must not happen cannot be waited for, so an unwanted program gets 300 ms to
    // write its line. Started(0) is then content with the first reading, which still holds the
    // earlier starts.
    QThread::msleep(300);
    return Started(0);
  }
  QString OperationLog() { return QString::fromUtf8(ReadFile(root.Path() + QStringLiteral("/logs/operation.log"))); }

  QString install;
  IntfPtr<IOnlineHelpManager> manager;
};

// The whole line is compared, so the order of the pairs counts. OpenTrevasseClassroom writes cp
// before sh and therefore spells out its own line.
const QString kBase = QStringLiteral("act=2;sh=91110108MA0000001X;cp=22660100010000;area=310000;");

TEST_F(OnlineHelp, OpensTheFirstItemOfACodeWithItsAddressTurnedToAmpersands) {
  Start(true);
  manager->ShowYWZY(QStringLiteral("M9300-09-01-00-00"));
  // From guide/first|x=1 the | becomes & and the = becomes &eq%1, so no bare = of the address
  // stands among the line's own pairs.
  ASSERT_EQ(Started(1), QStringList{kBase + QStringLiteral("type=content;bstInnerURL=guide/first&x&eq%1;")});
  manager->OpenClassroomVideo(QStringLiteral("video1"));
  EXPECT_EQ(Started(2).value(1), kBase + QStringLiteral("type=video;bstInnerURL=video/one;"));
  // The portal's help of the home page for an empty code.
  manager->ShowOnlineHelps(QString(), 3);
  // The address comes from the item M9100-01-00-00-00. On this way only the | is changed and the =
  // stays; the 3 is the second argument of the call.
  EXPECT_TRUE(OperationLog().contains(QStringLiteral("在线帮助(3)：help/home?a=1&b=2")));
  // Closing reaches no platform call, and an unknown code opens nothing.
  manager->CloseOnlineHelps(0);
  manager->ShowCJWT(QStringLiteral("M9999-00-00-00-00"));
  EXPECT_EQ(NothingStarted().size(), 2);
  // A key without an address.
  manager->OpenClassroomContent(QStringLiteral("empty"));
  EXPECT_TRUE(Counter().Logged().contains(QStringLiteral("[OpenCenterStudy] sValue 为空")));
}

TEST_F(OnlineHelp, StartsTheLearningCentreWithTheCallersParametersUpToFunCode) {
  Start(true);
  EXPECT_FALSE(manager->OpenTrevasseClassroom(QStringLiteral("a=1;b=2;")));
  EXPECT_TRUE(NothingStarted().isEmpty());
  EXPECT_TRUE(manager->OpenTrevasseClassroom(QStringLiteral("a=1;FunCode=x")));
  EXPECT_EQ(Started(1), QStringList{QStringLiteral("act=2;cp=22660100010000;sh=91110108MA0000001X;area=310000;a=1;")});
  // Without a current company: false, logged, nothing started.
  GlobalVars()->GetCurrentKjywr()->SetKJYWRBM(QString());
  EXPECT_FALSE(manager->OpenTrevasseClassroom(QStringLiteral("a=1;FunCode=x")));
  EXPECT_EQ(Counter().Logged().filter(QStringLiteral("[TOnlineHelpMgr.OpenTrevasseClassroom]")).size(), 1);
  EXPECT_EQ(NothingStarted().size(), 1);
}

TEST_F(OnlineHelp, WarnsWhenTheProgramIsMissingAndOpensNothingWithoutTheFile) {
  Start(false, QByteArray());
  manager->ShowYWZY(QStringLiteral("M9300-09-01-00-00"));
  manager->OpenClassroomVideo(QStringLiteral("video1"));
  manager->OpenClassroomContent(QStringLiteral("video1"));
  EXPECT_EQ(Counter().Logged().filter(QStringLiteral("[OpenCenterStudy] sValue 为空")).size(), 2);
  // No address was found, so the missing program is not reported yet. The warning comes with the
  // next call, which brings parameters to start with.
  EXPECT_TRUE(Shown().isEmpty());
  EXPECT_FALSE(manager->OpenTrevasseClassroom(QStringLiteral("a=1;FunCode=x")));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowWarning||学习中心浏览器组件文件不存在！")});
}

TEST_F(OnlineHelp, ReadsNoHelpFileThatDeclaresADocumentType) {
  // The program is in place, so an empty start log can only come from the help file being turned
  // down. Resolving the entity would put a local file's text into the address.
  Start(true,
        "<?xml version=\"1.0\"?><!DOCTYPE OnLineHelps [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<OnLineHelps><OLYWZYList><Item><Key>K</Key><Value>&x;</Value></Item></OLYWZYList></OnLineHelps>");
  manager->ShowYWZY(QStringLiteral("K"));
  EXPECT_TRUE(NothingStarted().isEmpty());
  EXPECT_EQ(Counter().Logged().filter(QStringLiteral("[TOnlineHelpMgr.LoadFile]")).size(), 1);
}

}  // namespace
