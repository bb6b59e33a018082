/*
 * Drives the host's main window with real window messages and checks how it embeds views, runs
 * menu functions and serves other threads. A function code goes to the frame, which derives a view
 * code from it and asks the callback installed by the fixture for a window handle; the container
 * then adopts that window, and a handle of 0 means there is no view. The fixture records the codes
 * requested, the texts reported and the view notices the container receives, and the tests compare
 * these with the state of the frame, container, navigator and menu.
 */
#include "CONTROLS/vxControls/f_frmCustomedView.h"
#include "Host/Frame/MainFrame.h"

#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The frame strips the leading "M9300-" before it asks for a view, so the callback sees this
// function as "09-01-00-00".
const QString kCentre = QStringLiteral("M9300-09-01-00-00");

class MainFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    // The frame has no owner and is freed by hand in TearDown, while the views are given the
    // application's owner.
    frame = CreateForm<Tfrm_MainFrame>(nullptr);
    frame->SetBounds(0, 0, 1000, 640);
    view = CreateForm<Tfrm_CustomedViewer>(UIApplication().Owner());
    auto* label = new TLabel(view);
    label->SetParent(view);
    label->SetBounds(24, 24, 0, 0);
    label->Font()->SetHeight(-20);
    label->SetCaption(QStringLiteral("非居民申报中心（测试视图）"));
    // The request is recorded before it is answered, so refused ones are seen too. The second view
    // exists only in the test that creates it; elsewhere front is null and "09-02-01-00" gets 0,
    // which means no view.
    frame->SetViewCenter([this](const QString& code, const QString&) -> HWND {
      requested << code;
      if (code == QStringLiteral("09-02-01-00") && front) return front->Handle();
      return code == QStringLiteral("09-01-00-00") ? view->Handle() : 0;
    });
    frame->OnInformation = [this](const QString& text) { informed << text; };
    // The container's messages from the view, seen through a chained window procedure.
    original = frame->Container()->WindowProc;
    // Only the two view notices are noted, but every message is passed on to the saved procedure;
    // without that the container would stop handling its own messages.
    frame->Container()->WindowProc = [this](TMessage& m) {
      if (m.Msg == HM_VIEW_HANDLECHANGED || m.Msg == HM_VIEW_CLOSING) containerHeard << m.Msg;
      original(m);
    };
    TFormDriver::Show(frame);
  }
  void TearDown() override {
    // The container gets its own procedure back first, so that messages sent while the windows are
    // destroyed no longer run through the recording lambda. The views go before the frame that may
    // hold them, and the queue is emptied last.
    frame->Container()->WindowProc = original;
    UIApplication().DestroyComponents();
    FreeObject(frame);
    TFormDriver::ProcessMessages();
  }
  Tfrm_MainFrame* frame = nullptr;
  Tfrm_CustomedViewer* view = nullptr;
  Tfrm_CustomedViewer* front = nullptr;
  TWndMethod original;
  QStringList requested, informed;
  QList<UINT> containerHeard;
};

}  // namespace

TEST_F(MainFrame, IsFoundByItsClassName) {
  EXPECT_EQ(FindWindow(QStringLiteral("Tfrm_MainFrame"), QString()), frame->Handle());
  EXPECT_EQ(frame->Caption(), QStringLiteral("Brevik 扣缴客户端"));
}

TEST_F(MainFrame, EmbedsAViewThroughTheViewMessages) {
  // Kept for comparison: being adopted by the container gives the view another handle, so one read
  // before that no longer names its window.
  const HWND created = view->Handle();
  ASSERT_TRUE(frame->RunFunction(kCentre));
  EXPECT_EQ(requested, QStringList{QStringLiteral("09-01-00-00")});
  TFormDriver::ProcessMessages();
  EXPECT_EQ(containerHeard, (QList<UINT>{HM_VIEW_HANDLECHANGED})) << "the first adoption gives the view a new handle";
  const HWND embedded = frame->Container()->CurrentView();
  EXPECT_NE(embedded, created);
  EXPECT_EQ(embedded, view->Handle());
  EXPECT_EQ(GetParent(embedded), frame->Container()->Handle());
  EXPECT_EQ(view->Width(), frame->Container()->ClientWidth());
  EXPECT_EQ(view->Height(), frame->Container()->ClientHeight());
  EXPECT_EQ(frame->Navigator()->SelectedCode(), kCentre);
  TFormDriver::SavePng(frame, QStringLiteral("host-main-frame-with-view.png"));

  // The view already sits in the container, so running the same function again must neither
  // recreate its window nor send another notice.
  ASSERT_TRUE(frame->RunFunction(kCentre));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(containerHeard.size(), 1) << "a second adoption keeps the handle: no notice";
  EXPECT_EQ(frame->Container()->CurrentView(), embedded);

  frame->SetBounds(0, 0, 1100, 700);
  TFormDriver::ProcessMessages();
  EXPECT_EQ(view->Width(), frame->Container()->ClientWidth()) << "the view follows its container's size";
  EXPECT_EQ(view->Handle(), embedded);

  // No messages are processed between Close and the checks after it, so the notice, the container
  // letting go of the view and the return of the home page all have to happen before Close
  // returns.
  view->Close();
  EXPECT_EQ(containerHeard.last(), HM_VIEW_CLOSING) << "closing sends the closing notice";
  EXPECT_EQ(frame->Container()->CurrentView(), 0u);
  const auto* home = TFormDriver::Find<TPanel>(frame, QStringLiteral("pnlHome"));
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->Visible()) << "the home page is back";
}

TEST_F(MainFrame, FunctionsWithoutAViewAreReported) {
  // The menu knows this function, but the callback answers 0 for it, so the frame reports it under
  // its menu title.
  EXPECT_FALSE(frame->RunFunction(QStringLiteral("M9300-09-02-01-00")));
  EXPECT_EQ(informed, QStringList{QStringLiteral("【非居民正常工资薪金所得】暂不可用。")});
  EXPECT_FALSE(frame->RunFunction(QStringLiteral("M9100-01-00-00-00"))) << "the home page opens no module's view";
  // The home page's code has not reached the callback: the only request recorded is that of the
  // first call.
  EXPECT_EQ(requested, QStringList{QStringLiteral("09-02-01-00")});
}

TEST_F(MainFrame, MenuCodesAndVisibility) {
  // Having the form of a function code is not enough for a view code: "M9300-07-01-00-00" gives an
  // empty one, as do the home page and a code that lacks the leading group.
  const struct {
    const char* code;
    const char* view;
  } codes[] = {{"M9300-09-01-00-00", "09-01-00-00"},
               {"M9300-06-03-01-00", "06-03-01-00"},
               {"M9100-01-00-00-00", ""},
               {"M9300-07-01-00-00", ""},
               {"09-01-00-00", ""}};
  for (const auto& c : codes)
    EXPECT_EQ(THostMenu::ViewCodeOf(QString::fromLatin1(c.code)), QString::fromLatin1(c.view)) << c.code;

  THostMenu& menu = frame->Menu();
  EXPECT_TRUE(menu.Codes().contains(kCentre));
  // The channels' navigation keys are no function codes a client's menu state could hide.
  EXPECT_TRUE(menu.Find(QStringLiteral("ERVNU-XTSZ")));
  EXPECT_FALSE(menu.Codes().contains(QStringLiteral("ERVNU-XTSZ")));
  EXPECT_FALSE(menu.Codes().contains(QStringLiteral("Kel-ERVNU-MESSAGE")));
  // The codes come as one comma-separated text in which a blank after the comma does no harm; the
  // result 2 counts both entries.
  EXPECT_EQ(menu.SetMenuVisible(kCentre + QStringLiteral(", M9300-06-01-00-00"), 0), 2);
  // SetMenuVisible changes the menu's data; MenuChanged tells the frame, so that the navigator is
  // brought in line before its rows are read.
  frame->MenuChanged();
  EXPECT_FALSE(menu.Find(kCentre)->Visible);
  // The hidden entry is no row of the navigation any more.
  bool listed = false;
  // Steps down the navigator one row height at a time and asks for the code at each row's top, so
  // every row in view is probed once.
  for (int y = 0; y < frame->Navigator()->Height(); y += THostNavigator::RowHeight)
    listed = listed || frame->Navigator()->CodeAt(10, y) == kCentre;
  EXPECT_FALSE(listed);
  EXPECT_EQ(menu.SetMenuVisible(kCentre, 1), 1);
}

TEST_F(MainFrame, NavigatorClickRunsTheFunction) {
  // Makes every function visible first, so that finding the row does not depend on how the menu
  // starts out.
  frame->Menu().SetMenuVisible(frame->Menu().Codes().join(QLatin1Char(',')), 1);
  frame->MenuChanged();
  // Holds the top of the row found, or -1 while there is none; the loop ends at the first hit. The
  // click then lands 10 below that top, inside the row.
  int row = -1;
  for (int y = 0; y < frame->Navigator()->Height() && row < 0; y += THostNavigator::RowHeight)
    if (frame->Navigator()->CodeAt(10, y) == kCentre) row = y;
  ASSERT_GE(row, 0);
  TFormDriver::ClickAt(frame->Navigator(), {40, row + 10});
  EXPECT_EQ(frame->Container()->CurrentView(), view->Handle());
}

TEST_F(MainFrame, RunsRoutinesOnTheUserInterfaceThreadForOtherThreads) {
  struct TJob {
    QThread* ranOn = nullptr;
    TForm* dialog = nullptr;
  } job;
  // The lambda captures nothing, so it converts to a plain function pointer that fits into a
  // message parameter; what it needs and produces travels through the data pointer.
  const TUIThreadRoutine routine = [](void* data) -> intptr_t {
    auto* j = static_cast<TJob*>(data);
    j->ranOn = QThread::currentThread();
    j->dialog = CreateForm<TForm>(nullptr);  // a dialog made for a worker thread
    j->dialog->SetCaption(QStringLiteral("线程对话框"));
    return 42;
  };
  // These two are written by the worker while this thread polls, hence the atomics.
  std::atomic<LRESULT> result{0};
  std::atomic<bool> done{false};
  const HWND mainFrame = FindWindow(QStringLiteral("Tfrm_MainFrame"), QString());
  std::thread worker([&] {
    result = SendMessage(mainFrame, HM_RUNONUITHREAD, reinterpret_cast<WPARAM>(routine), ToLParam(&job));
    done = true;
  });
  // The worker is blocked in SendMessage until this thread handles the message, so messages have
  // to be processed here first; joining straight away would leave both waiting for each other.
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(job.ranOn, QThread::currentThread());
  ASSERT_NE(job.dialog, nullptr);
  EXPECT_TRUE(IsWindow(job.dialog->Handle()));
  FreeObject(job.dialog);
  EXPECT_EQ(SendMessage(mainFrame, HM_RUNONUITHREAD, 0, 0), -1) << "no routine, no run";
}

TEST_F(MainFrame, CopyDataNoticesReachTheHost) {
  QList<std::pair<uintptr_t, QByteArray>> notices;
  frame->OnNotice = [&](uintptr_t kind, const QByteArray& text) { notices.append({kind, text}); };
  QByteArray text("09-01-00-00|7");
  // The length includes the terminating zero: 13 characters and 1 make 14. The host takes that
  // zero off again, so the notice equals the text without it.
  COPYDATASTRUCT data{1302, static_cast<uint32_t>(text.size() + 1), text.data()};
  EXPECT_EQ(SendMessage(frame->Handle(), WM_COPYDATA, 0, ToLParam(&data)), 1);
  // A text of just the terminator arrives as an empty byte array.
  char empty = 0;
  COPYDATASTRUCT none{1316, 1, &empty};
  SendMessage(frame->Handle(), WM_COPYDATA, 0, ToLParam(&none));
  ASSERT_EQ(notices.size(), 2);
  EXPECT_EQ(notices[0], (std::pair<uintptr_t, QByteArray>{1302, text}));
  EXPECT_EQ(notices[1], (std::pair<uintptr_t, QByteArray>{1316, QByteArray()}));
}

// A function a view runs opens in front of it; the view behind stays alive
// and comes back, with its entry selected, when the front one closes. A
// function run from the menu replaces both.
TEST_F(MainFrame, AViewRunFromAViewStandsInFrontOfIt) {
  // With this form in place the callback has a window to offer for "09-02-01-00".
  front = CreateForm<Tfrm_CustomedViewer>(UIApplication().Owner());
  ASSERT_TRUE(frame->RunFunction(kCentre));
  TFormDriver::ProcessMessages();
  const HWND centre = frame->Container()->CurrentView();
  QString refusal;
  ASSERT_TRUE(frame->RunFunctionFromView(QStringLiteral("M9300-09-02-01-00"), QString(), refusal));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(frame->Container()->CurrentView(), front->Handle());
  EXPECT_EQ(frame->Container()->BehindCount(), 1);
  EXPECT_TRUE(IsWindow(centre)) << "the centre stays alive behind";
  EXPECT_FALSE(IsWindowVisible(centre));
  EXPECT_EQ(frame->Navigator()->SelectedCode(), QStringLiteral("M9300-09-02-01-00"));

  front->Close();
  TFormDriver::ProcessMessages();
  EXPECT_EQ(frame->Container()->CurrentView(), view->Handle()) << "the centre is back";
  EXPECT_TRUE(IsWindowVisible(view->Handle()));
  EXPECT_EQ(frame->Navigator()->SelectedCode(), kCentre);
  EXPECT_FALSE(TFormDriver::Find<TPanel>(frame, QStringLiteral("pnlHome"))->Visible());

  // Closing did not destroy the front form, so the callback can offer the same one again.
  ASSERT_TRUE(frame->RunFunctionFromView(QStringLiteral("M9300-09-02-01-00"), QString(), refusal));
  TFormDriver::ProcessMessages();
  // The centre is at this moment the view behind. Running it from the menu brings it forward and
  // clears the stack, where RunFunctionFromView would have kept a view behind.
  EXPECT_TRUE(frame->RunFunction(kCentre)) << "the menu's road";
  TFormDriver::ProcessMessages();
  EXPECT_EQ(frame->Container()->BehindCount(), 0);
  EXPECT_EQ(frame->Container()->CurrentView(), view->Handle());
}

TEST_F(MainFrame, ARefusedFunctionOfAViewIsHandedBackNotShown) {
  QString refusal;
  EXPECT_FALSE(frame->RunFunctionFromView(QStringLiteral("M9300-09-02-05-00"), QString(), refusal));
  EXPECT_EQ(refusal, QStringLiteral("【非居民劳务报酬所得】暂不可用。"));
  // The refusal goes to the caller through the last parameter, so nothing may appear through
  // OnInformation as well.
  EXPECT_TRUE(informed.isEmpty());
  EXPECT_FALSE(frame->RunFunctionFromView(QStringLiteral("M9100-01-00-00-00"), QString(), refusal));
  EXPECT_EQ(refusal, QStringLiteral("【首页】暂不可用。"));

  EXPECT_TRUE(frame->HasFunction(kCentre));
  EXPECT_FALSE(frame->HasFunction(QStringLiteral("22"))) << "the shipped menu has no function 22";
  // HasFunction reads the menu directly, so hiding an entry counts at once, without MenuChanged.
  frame->Menu().SetMenuVisible(kCentre, 0);
  EXPECT_FALSE(frame->HasFunction(kCentre)) << "a hidden entry is not offered";
}
