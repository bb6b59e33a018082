// The shell's parameter writers and its glue to the host's main frame.

#include "Shell/HostGlue.h"
#include "Shell/ParamTextWriters.h"

#include "Host/Frame/MainFrame.h"

#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace {

// Each row names the writer it calls. The rows pin where the two differ: when a key matches
// regardless of case, SetParamText keeps the spelling already in the text, so "executeret" leaves
// "ExecuteRet", while SetParamTextEx writes the caller's, so "ID" replaces "id".
TEST(ParamTextWriters, WriteAsTheirCallersExpect) {
  const struct {
    const char* rule;
    QString (*writer)(const QString&, const QString&, const QString&);
    QString params, key, value, expected;
  } cases[] = {
      {"an empty text gets the pair", SetParamText, "", "ExecuteRet", "True", "ExecuteRet=True"},
      {"appended after a closing ;", SetParamText, "a=1;", "ExecuteRet", "True", "a=1;ExecuteRet=True"},
      {"appended with a ;", SetParamText, "a=1", "ExecuteRet", "True", "a=1;ExecuteRet=True"},
      {"a replaced key rebuilds with ; after every pair", SetParamText, "a=1;ExecuteRet=False;b=2", "executeret",
       "True", "a=1;ExecuteRet=True;b=2;"},
      {"values are escaped", SetParamText, "", "v", "x=y;z", "v=x&eq%y&lim%z"},
      {"Ex: replaced in place, neighbours kept", SetParamTextEx, "a=1;id=7;c=3", "id", "9", "a=1;id=9;c=3"},
      {"Ex: a key's tail is no match", SetParamTextEx, "bid=1", "id", "2", "bid=1;id=2"},
      {"Ex: the closing ; of a replaced last pair goes", SetParamTextEx, "a=1;id=7;", "ID", "8", "a=1;ID=8"},
      {"Ex: a bare key ending its pair matches", SetParamTextEx, "a=1;flag;c=3", "flag", "1", "a=1;flag=1;c=3"},
      {"Ex: trimmed, and an empty text gets the pair", SetParamTextEx, "  ", "k", "a;b", "k=a&lim%b"},
      {"Ex: an empty key changes nothing", SetParamTextEx, " a=1 ", "", "x", "a=1"},
      {"Ex: appended after a closing ; gives an empty pair", SetParamTextEx, "a=1;", "k", "v", "a=1;;k=v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(c.writer(c.params, c.key, c.value), c.expected);
  }
  // Only = and ; are escaped. The & passes through unchanged, so "=;&" becomes &eq%, then &lim%,
  // then the bare &.
  EXPECT_EQ(EscapeParamValue(QStringLiteral("=;&")), QStringLiteral("&eq%&lim%&"));
}

class HostGlue : public UITest {
 protected:
  void StartFrame() {
    frame = CreateForm<Tfrm_MainFrame>(nullptr);
    frame->OnNotice = [this](uintptr_t kind, const QByteArray& text) { notices.append({kind, text}); };
    original = frame->WindowProc;
    // The handler is wrapped because the notice's text does not show the closing zero. The sent
    // size is taken from the message itself before the frame's own handler runs.
    frame->WindowProc = [this](TMessage& m) {
      if (m.Msg == WM_COPYDATA) bytesSent = FromLParam<COPYDATASTRUCT>(m.LParam)->cbData;
      original(m);
    };
  }
  // A test that never called StartFrame has no frame to release. Otherwise the frame's own handler
  // goes back first, so that messages during its destruction no longer reach the lambda holding
  // this fixture.
  void TearDown() override {
    if (frame) {
      frame->WindowProc = original;
      FreeObject(frame);
    }
    UITest::TearDown();
  }
  Tfrm_MainFrame* frame = nullptr;
  TWndMethod original;
  QList<QPair<uintptr_t, QByteArray>> notices;
  uint32_t bytesSent = 0;
};

// The data pointer is the caller's bool, which must live until the routine has run. The 42 differs
// from both the -1 of a refused call and the 0 the thread test starts from.
intptr_t Answer(void* data) {
  *static_cast<bool*>(data) = IsUIThread();
  return 42;
}

// This test must not call StartFrame. The last two calls return nothing to compare, so they only
// have to come back.
TEST_F(HostGlue, WithoutAMainFrameNothingIsSentOrRun) {
  ASSERT_EQ(MainFrameWindow(), 0u);
  bool ran = false;
  EXPECT_EQ(SendToMainFrameEx(WM_HOST_HELP, 0, 0), -1);
  EXPECT_EQ(RunOnUIThread(&Answer, &ran), -1);
  EXPECT_FALSE(ran);
  SendToMainFrame(WM_HOST_HELP);
  NotifyMainFrame(NOTICE_BEFORESETTINGS, QString());
}

TEST_F(HostGlue, NoticesCarryTheTextAndItsClosingZero) {
  StartFrame();
  NotifyMainFrame(NOTICE_BEFORESETTINGS, QString());
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0].first, NOTICE_BEFORESETTINGS);
  EXPECT_TRUE(notices[0].second.isEmpty());
  EXPECT_EQ(bytesSent, 1u) << "one byte: the closing zero";
  NotifyMainFrame(NOTICE_PAGESTATE, QStringLiteral("max"));
  // Three characters and the closing zero make 4 bytes sent, while the notice hands on only the
  // three.
  EXPECT_EQ(bytesSent, 4u);
  EXPECT_EQ(notices.last().second, QByteArray("max"));
}

TEST_F(HostGlue, RoutinesRunOnTheUserInterfaceThread) {
  StartFrame();
  std::atomic<intptr_t> result = 0;
  bool onUIThread = false;
  std::thread worker([&] { result = RunOnUIThread(&Answer, &onUIThread); });
  // The routine needs this thread to run it, so the wait comes before the join; joining first
  // would block the thread the worker is waiting for. A -1 would also end the wait and then fail
  // the comparison with 42.
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return result.load() != 0; }));
  worker.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_TRUE(onUIThread);
}

TEST_F(HostGlue, TheSubApplicationAndTheNavigationStyle) {
  EXPECT_EQ(CurrentSubAppCode(), QStringLiteral("M9"));
  EXPECT_TRUE(CurrentSubAppFolder().endsWith(QLatin1Char('/')));
  ASSERT_NE(CurrentSubAppRecord(), nullptr);
  EXPECT_EQ(CurrentSubAppFlag(), 0);

  // This has to be asked before StartFrame, as the refusal depends on there being no frame yet.
  EXPECT_FALSE(SetNavMenuStyle(QStringLiteral("M9300-09-01-00-00"), QString())) << "no frame, no navigator";
  StartFrame();
  EXPECT_FALSE(SetNavMenuStyle(QStringLiteral("M9999-00-00-00-00"), QStringLiteral("NormalIcoImg=a.png")));
  ASSERT_TRUE(SetNavMenuStyle(QStringLiteral("M9300-09-01-00-00"),
                              QStringLiteral("NormalIcoImg=n.png;FocusIcoImg=f.png;SelectedIcoImg=s.png")));
  // The style names bare files, but the item holds paths: n.png is stored as a path ending in
  // Images/n.png.
  const THostMenuItem* item = frame->Menu().Find(QStringLiteral("M9300-09-01-00-00"));
  EXPECT_TRUE(item->NormalIcon.endsWith(QStringLiteral("Images/n.png")));
  EXPECT_TRUE(item->FocusIcon.endsWith(QStringLiteral("Images/f.png")));
  EXPECT_TRUE(item->SelectedIcon.endsWith(QStringLiteral("Images/s.png")));
}

}  // namespace
