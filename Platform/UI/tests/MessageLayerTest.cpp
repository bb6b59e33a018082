/*
 * Checks how window messages reach a control: posted and sent, from this or another thread,
 * through a replaced WindowProc, from timers, and after the window is recreated. The fixture shows
 * a form with one TRecorder on it, which logs message numbers between From and To and answers the
 * WM_APP range with WParam + LParam. Tests that hook in assign a lambda to WindowProc and call the
 * saved original to let a message go on. Posted messages and sends from a worker need the test's
 * thread to run its queue, through ProcessMessages or WaitFor.
 */
#include "Platform/UI/ControlWidget.h"
#include "Platform/UI/TestDriver/Recorder.h"
#include "Platform/UI/TestDriver/UITest.h"

#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/WinUser.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

struct MessageLayer : UITest {
  void SetUp() override {
    UITest::SetUp();
    form = NewForm();
    recorder = new TRecorder(form);
    recorder->SetParent(form);
    TFormDriver::Show(form);
    // Copied before a test replaces it, as the lambdas pass messages on through this copy; calling
    // recorder->WindowProc from inside them would recurse.
    original = recorder->WindowProc;
  }
  void TearDown() override {
    recorder->WindowProc = original;  // the chains below capture the test's locals
    // The base class frees the form, so it has to run after the procedure is restored.
    UITest::TearDown();
  }
  TForm* form = nullptr;
  TWndMethod original;
  TRecorder* recorder = nullptr;
};

}  // namespace

TEST_F(MessageLayer, PostedMessagesKeepTheirOrderAndSentOnesRunAtOnce) {
  const HWND h = recorder->Handle();
  ASSERT_TRUE(PostMessage(h, WM_APP + 1, 0, 0));
  ASSERT_TRUE(PostMessage(h, WM_APP + 2, 0, 0));
  EXPECT_EQ(SendMessage(h, WM_APP + 3, 4, 5), 9) << "a sent message returns the procedure's result";
  ASSERT_TRUE(PostMessage(h, WM_APP + 4, 0, 0));
  EXPECT_EQ(recorder->Messages, (QList<UINT>{WM_APP + 3})) << "posted messages wait for the queue";
  TFormDriver::ProcessMessages();
  EXPECT_EQ(recorder->Messages, (QList<UINT>{WM_APP + 3, WM_APP + 1, WM_APP + 2, WM_APP + 4}));
}

TEST_F(MessageLayer, MessageSentFromAWorkerThreadRunsOnTheUserInterfaceThread) {
  const HWND h = recorder->Handle();
  QThread* handlerThread = nullptr;
  recorder->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_APP + 7) handlerThread = QThread::currentThread();
    original(m);
  };
  std::atomic<LRESULT> result{-1};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    PostMessage(h, WM_APP + 6, 0, 0);
    result = SendMessage(h, WM_APP + 7, 30, 12);
    done = true;
  });
  // WaitFor keeps the queue running while it polls; joining first would block this thread while
  // the worker waits in SendMessage for it to handle the message.
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(handlerThread, QThread::currentThread());
  // The sent message may overtake the one posted before it, so the queue is drained before WM_APP
  // + 6 is looked for.
  TFormDriver::ProcessMessages();
  EXPECT_TRUE(recorder->Messages.contains(WM_APP + 6));
  EXPECT_TRUE(recorder->Messages.contains(WM_APP + 7));
}

TEST_F(MessageLayer, CopyDataTravelsFromAnotherThread) {
  QByteArray received;
  recorder->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_COPYDATA) {
      const auto* cds = FromLParam<const COPYDATASTRUCT>(m.LParam);
      // The text belongs to the worker's lambda and is sure to live only until SendMessage
      // returns, so the bytes are copied here.
      received = QByteArray(static_cast<const char*>(cds->lpData), static_cast<int>(cds->cbData));
      // Echoing dwData gives the sender 1302, a nonzero answer that also ends the wait below.
      m.Result = static_cast<LRESULT>(cds->dwData);
      return;
    }
    original(m);
  };
  const HWND h = recorder->Handle();
  std::atomic<LRESULT> result{0};
  std::thread worker([&] {
    QByteArray text("1302|42");
    // The length counts the closing zero: 7 characters + 1 = 8 bytes, as in the array expected
    // below.
    COPYDATASTRUCT cds{1302, static_cast<uint32_t>(text.size() + 1), text.data()};
    result = SendMessage(h, WM_COPYDATA, 0, ToLParam(&cds));
  });
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return result.load() != 0; }));
  worker.join();
  EXPECT_EQ(result.load(), 1302);
  EXPECT_EQ(received, QByteArray("1302|42", 8));
}

TEST_F(MessageLayer, AChainedWindowProcedureSeesEveryMessage) {
  QList<UINT> seen;
  recorder->WindowProc = [&](TMessage& m) {
    seen.append(m.Msg);
    original(m);
  };
  int clicks = 0;
  recorder->OnClick = [&](TObject*) { ++clicks; };
  recorder->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) {};

  // The steps from here provoke the messages checked below. Focus is awaited before the key press,
  // which names no target, and the new bounds change both place and size so that WM_SIZE comes
  // too.
  SendMessage(recorder->Handle(), WM_APP + 1, 0, 0);
  PostMessage(recorder->Handle(), WM_APP + 2, 0, 0);
  TFormDriver::Click(recorder);
  recorder->SetFocus();
  TFormDriver::WaitFor([&] { return recorder->Focused(); });
  TFormDriver::KeyPress('A');
  recorder->SetBounds(5, 5, 60, 40);
  recorder->Repaint();
  TFormDriver::ProcessMessages();

  for (const UINT msg : {WM_APP + 1, WM_APP + 2, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SETFOCUS, WM_KEYDOWN, WM_CHAR,
                         WM_KEYUP, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_PAINT})
    EXPECT_TRUE(seen.contains(msg)) << "message 0x" << std::hex << msg << " missed the chained procedure";
  EXPECT_EQ(clicks, 1) << "the chain passes messages on to the control";

  // A procedure that keeps a message to itself stops it.
  recorder->WindowProc = [&](TMessage& m) {
    // Returning without calling original keeps the press and release from the control, so OnClick
    // is not raised and the count stays 1.
    if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONUP) return;
    original(m);
  };
  TFormDriver::Click(recorder);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MessageLayer, ARecreatedWindowGetsANewHandle) {
  const HWND first = recorder->Handle();
  // WM_CREATE and WM_DESTROY are neighbouring numbers, so this range logs these two alone and
  // shows that the old window goes before the new one comes.
  recorder->From = WM_CREATE;
  recorder->To = WM_DESTROY;
  recorder->RecreateWnd();
  const HWND second = recorder->Handle();
  EXPECT_NE(first, second);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(IsWindow(second));
  EXPECT_EQ(FindWindowTarget(second), static_cast<TWindowTarget*>(recorder));
  EXPECT_EQ(recorder->Messages, (QList<UINT>{WM_DESTROY, WM_CREATE}));
  EXPECT_FALSE(PostMessage(first, WM_APP, 0, 0)) << "the old handle is no window any more";
  EXPECT_TRUE(WidgetOf(recorder)->isVisible());
  EXPECT_EQ(GetParent(second), form->Handle());
}

TEST_F(MessageLayer, TimersDeliverUntilKilled) {
  const HWND h = recorder->Handle();
  recorder->From = WM_TIMER;
  recorder->To = WM_TIMER;
  ASSERT_EQ(SetTimer(h, 5, 10), 5u);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return recorder->Messages.size() >= 2; }));
  EXPECT_TRUE(KillTimer(h, 5));
  // Counted after KillTimer; the 50 ms wait has room for about five more ticks of 10 ms, so a
  // timer still running would show.
  const qsizetype count = recorder->Messages.size();
  QTest::qWait(50);
  EXPECT_EQ(recorder->Messages.size(), count);

  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(10);
  timer.OnTimer = [&](TObject*) { ++ticks; };
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return ticks >= 2; }));
  timer.SetEnabled(false);
  const int stopped = ticks;
  QTest::qWait(50);
  EXPECT_EQ(ticks, stopped);
}

TEST_F(MessageLayer, WindowFunctionsAnswerFromTheHandleTable) {
  form->SetCaption(QStringLiteral("消息测试"));
  recorder->SetName(QStringLiteral("rec"));
  EXPECT_EQ(FindWindow(QStringLiteral("TForm"), QStringLiteral("消息测试")), form->Handle());
  EXPECT_EQ(FindWindow(QStringLiteral("tform"), QString()), form->Handle()) << "class names ignore case";
  EXPECT_EQ(FindWindow(QStringLiteral("Shell_TrayWnd"), QString()), 0u);
  EXPECT_EQ(GetClassName(recorder->Handle()), QStringLiteral("TRecorder"));
  QList<HWND> children;
  EnumChildWindows(form->Handle(), [&](HWND h) {
    children.append(h);
    return true;
  });
  EXPECT_EQ(children, (QList<HWND>{recorder->Handle()}));

  // SWP_NOZORDER makes the 0 passed as the window to insert after irrelevant; 7 and 8 count from
  // the form's client area.
  ASSERT_TRUE(SetWindowPos(recorder->Handle(), 0, 7, 8, 70, 20, SWP_NOZORDER));
  EXPECT_EQ(recorder->BoundsRect(), Bounds(7, 8, 70, 20)) << "the control's bounds follow its window";
  TRect r;
  ASSERT_TRUE(GetWindowRect(recorder->Handle(), r));
  EXPECT_EQ(r.Width(), 70);
  // GetWindowRect answers in screen coordinates, so the client origin is taken off to get back to
  // 7.
  EXPECT_EQ(r.Left - form->ClientOrigin().X, 7);
  WINDOWINFO info;
  ASSERT_TRUE(GetWindowInfo(recorder->Handle(), info));
  EXPECT_EQ(info.rcWindow, r);
  EXPECT_FALSE(GetWindowInfo(0, info));
}
