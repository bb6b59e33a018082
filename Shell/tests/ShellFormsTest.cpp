// The shell's form bases: made and shown from a worker thread, the title
// bar's maximising, the pages' notices to the host frame, and how they look.

#include "Shell/BalloonPopup.h"
#include "Shell/ShellFormThreads.h"
#include "Shell/f_CustomDlgNew.h"
#include "Shell/f_CustomFormEx.h"

#include "Host/Caddow/CaddowHost.h"
#include "Host/Frame/MainFrame.h"

#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <atomic>
#include <thread>

namespace {

// Exercises the dialog and page bases with real messages and clicks. Small dialog classes close
// themselves or allow maximising, and the fixture can put up a main frame whose notices and
// selected messages are recorded. Tests that need a host call StartFrame before they make a page;
// the others do without a frame, and one depends on its absence. Window procedures are wrapped to
// observe traffic and put back before the recorders they write to are gone.
constexpr UINT WM_TEST_DONE = WM_USER + 77;

// A dialog that ends itself with OK once it is shown, and tells where it was built.
class TSelfClosingDlg : public Tfrm_CustomDlgNew {
 public:
  // The thread is noted during construction, because that is the moment the worker test asks
  // about; a later look would only tell who is asking.
  explicit TSelfClosingDlg(TComponent* owner) : Tfrm_CustomDlgNew(owner), BuiltOnUIThread(IsUIThread()) {}
  bool BuiltOnUIThread;

 protected:
  // The message is posted, not handled on the spot, so the dialog ends from the message loop after
  // showing is complete. Setting the result here would cut into the show itself.
  void DoShow() override {
    Tfrm_CustomDlgNew::DoShow();
    PostMessage(Handle(), WM_TEST_DONE, 0, 0);
  }
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_TEST_DONE) {
      SetModalResult(mrOk);
      return;
    }
    Tfrm_CustomDlgNew::WndProc(message);
  }
};

// A dialog that allows maximising.
class TMaximizableDlg : public Tfrm_CustomDlgNew {
 public:
  // Showing this button is all it takes to allow maximising; the base dialog in the title bar test
  // leaves it hidden and stays at its size.
  explicit TMaximizableDlg(TComponent* owner) : Tfrm_CustomDlgNew(owner) { sbtn_Max->SetVisible(true); }
};

class ShellForms : public UITest {
 protected:
  // Not part of SetUp, because one test needs a worker to find no main frame.
  void StartFrame() {
    frame = CreateForm<Tfrm_MainFrame>(nullptr);
    frame->SetBounds(0, 0, 1000, 640);
    frame->OnNotice = [this](uintptr_t kind, const QByteArray& text) {
      notices << QString::number(kind) + QLatin1Char(':') + QString::fromLocal8Bit(text);
    };
    original = frame->WindowProc;
    // Notes two kinds of message and passes every message on to the original procedure, so the
    // frame behaves as usual while it is watched.
    frame->WindowProc = [this](TMessage& m) {
      if (m.Msg == WM_HOST_HELP || m.Msg == WM_NCACTIVATE) heard << m.Msg;
      original(m);
    };
    TFormDriver::Show(frame);
  }
  // The frame is null in tests that never called StartFrame. Otherwise its own procedure is put
  // back before it is freed, so that messages during destruction no longer pass through the
  // recorder.
  void TearDown() override {
    UITest::TearDown();
    if (frame) {
      frame->WindowProc = original;
      FreeObject(frame);
    }
    TFormDriver::ProcessMessages();
  }
  Tfrm_MainFrame* frame = nullptr;
  TWndMethod original;
  QStringList notices;
  QList<UINT> heard;
};

TEST_F(ShellForms, AWorkerThreadsDialogIsBuiltAndShownOnTheUserInterfaceThread) {
  StartFrame();
  // Only this flag is read while the worker runs. The two plain variables are written before it is
  // set and read after the join, so they need no locking.
  std::atomic<bool> done = false;
  TModalResult result = mrNone;
  bool builtThere = false;
  std::thread worker([&] {
    TSelfClosingDlg* dialog = CreateShellForm<TSelfClosingDlg>(nullptr);
    if (dialog) {
      builtThere = dialog->BuiltOnUIThread;
      result = dialog->ShowModal();
      FreeShellForm(dialog);
    }
    done = true;
  });
  // This thread has to keep handling messages here, since the worker's dialog is built and shown
  // on it. Joining straight away would leave both threads waiting for each other.
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return done.load(); }, 5000));
  worker.join();
  EXPECT_TRUE(builtThere);
  EXPECT_EQ(result, mrOk);
}

TEST_F(ShellForms, WithoutAMainFrameTheWorkerGetsNothing) {
  auto* dialog = CreateShellForm<TSelfClosingDlg>(nullptr);  // on this thread: made at once
  ASSERT_NE(dialog, nullptr);
  // Starts as a non-null marker that is never dereferenced, so the null found afterwards must have
  // been returned by the call in the worker.
  TSelfClosingDlg* fromWorker = reinterpret_cast<TSelfClosingDlg*>(1);
  TModalResult result = mrNone;
  std::thread worker([&] {
    fromWorker = CreateShellForm<TSelfClosingDlg>(nullptr);
    result = dialog->ShowModal();
  });
  worker.join();
  EXPECT_EQ(fromWorker, nullptr);
  // Without a frame the worker's ShowModal returns -1 at once, even for a dialog that already
  // exists, so a plain join is enough here.
  EXPECT_EQ(result, -1);
  FreeShellForm(dialog);
}

TEST_F(ShellForms, TheTitleBarMaximisesOnlyWhereAllowed) {
  auto* fixed = NewForm<Tfrm_CustomDlgNew>(843, 526);
  TFormDriver::Show(fixed);
  const TRect before = fixed->BoundsRect();
  TFormDriver::DoubleClick(fixed->pnl_Titile, {300, 20});
  EXPECT_EQ(fixed->BoundsRect(), before) << "no maximise or restore button: nothing happens";
  EXPECT_FALSE(fixed->Maximized());

  auto* sizable = NewForm<TMaximizableDlg>(843, 526);
  TFormDriver::Show(sizable);
  const TRect normal = sizable->BoundsRect();
  EXPECT_TRUE(sizable->CanMaximize());
  // The double click lands on the caption label this time, not the panel, so both parts of the
  // title bar are covered. Maximising fills the work area and swaps the two buttons; restoring
  // must bring back the exact earlier bounds.
  TFormDriver::DoubleClick(sizable->lblSysTitle, {4, 4});
  EXPECT_EQ(sizable->BoundsRect(), Screen().WorkAreaRect());
  EXPECT_TRUE(sizable->sbtn_restore->Visible());
  EXPECT_FALSE(sizable->sbtn_Max->Visible());
  TFormDriver::Click(sizable->sbtn_restore);
  EXPECT_EQ(sizable->BoundsRect(), normal);
  EXPECT_TRUE(sizable->sbtn_Max->Visible());
}

TEST_F(ShellForms, AnEmptyDialogLooksFinished) {
  auto* dialog = NewForm<Tfrm_CustomDlgNew>(843, 526);
  dialog->lblSysTitle->SetCaption(QStringLiteral("选择扣缴义务人"));
  TFormDriver::Show(dialog);
  EXPECT_EQ(dialog->pnl_Titile->Height(), 44);
  EXPECT_EQ(dialog->pnl_bottom->Height(), 50);
  EXPECT_TRUE(dialog->sbtn_Close->Visible());
  const QImage shot = TFormDriver::Grab(dialog);
  TFormDriver::SavePng(shot, QStringLiteral("shell-custom-dlg-new.png"));
  EXPECT_EQ(QColor(shot.pixel(400, 44)), QColor(0xE3, 0xE4, 0xE8)) << "the title bar's bottom line";
}

TEST_F(ShellForms, PagesTalkToTheFrame) {
  StartFrame();
  auto* page = CreateShellForm<Tfrm_CustomEx>(nullptr);
  ASSERT_TRUE(ModuleFormShowProc(0, page, QString(), 0, 0, 0, 1));
  auto* caption = new TLabel(page);
  caption->SetParent(page);
  caption->SetBounds(24, 60, 0, 0);
  caption->SetCaption(QStringLiteral("模块页面（测试）"));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(page->pnlToolResize->Left() + page->pnlToolResize->Width(), page->ClientWidth())
      << "the page buttons sit at the tool bar's right end";
  TFormDriver::SavePng(frame, QStringLiteral("shell-custom-page-in-frame.png"));

  SendMessage(page->Handle(), WM_KEYDOWN, VK_F1, 0);
  EXPECT_TRUE(heard.contains(WM_HOST_HELP)) << "F1 asks the host for help";

  // The page keeps the address of this local record, as the next check shows, so the page must be
  // closed before the test body ends.
  TCaddowFormRec record{page};
  SendMessage(page->Handle(), WM_HOST_RECORD, 0, ToLParam(&record));
  EXPECT_EQ(page->HostRecord(), &record);

  TFormDriver::Click(page->spToolPageMax);
  EXPECT_EQ(page->PageState(), 2);
  EXPECT_TRUE(frame->PageMaximized());
  TFormDriver::Click(page->spToolPageClose);
  TFormDriver::ProcessMessages();
  // The page has been closed by now, so only its address is used, as text, to match the end of the
  // last notice.
  const QString identity = QString::number(reinterpret_cast<quintptr>(page));
  // Closing a maximised page yields two notices after the one for maximising: the window is given
  // back, then the page is reported gone.
  ASSERT_EQ(notices.size(), 3);
  EXPECT_EQ(notices[0], QStringLiteral("1329:max"));
  EXPECT_EQ(notices[1], QStringLiteral("1329:reset")) << "a maximised page gives the window back first";
  EXPECT_TRUE(notices[2].startsWith(QStringLiteral("1302:"))) << "the page went";
  EXPECT_TRUE(notices[2].endsWith(QLatin1Char('|') + identity));
  EXPECT_EQ(record.Form, nullptr) << "the host's record no longer names the page";
  EXPECT_FALSE(frame->PageMaximized());
  EXPECT_TRUE(frame->ModuleForms().isEmpty());
}

TEST_F(ShellForms, TheHostsCloseMessageClosesAPage) {
  StartFrame();
  auto* page = CreateShellForm<Tfrm_Custom>(nullptr);
  ModuleFormShowProc(0, page, QString(), 0, 0, 0, 1);
  SendMessage(page->Handle(), WM_HOST_CLOSEPAGE, 0, 0);
  TFormDriver::ProcessMessages();
  EXPECT_TRUE(frame->ModuleForms().isEmpty());
  // This page was never maximised, so its closing sends a single notice with no reset before it.
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].startsWith(QStringLiteral("1302:")));
}

TEST_F(ShellForms, PagesFollowTheHostsSkinAndActivation) {
  StartFrame();
  auto* page = CreateShellForm<Tfrm_Custom>(nullptr);
  ModuleFormShowProc(0, page, QString(), 0, 0, 0, 1);
  EXPECT_EQ(page->ModuleToolbar->Color(), static_cast<TColor>(gclModuleToolBarColor));
  // The colour is a global shared by all pages, so it is kept and put back after the check;
  // otherwise later tests would start with the changed one.
  const uint32_t before = gclModuleToolBarColor;
  gclModuleToolBarColor = 0xEEDDCC;
  SendMessage(page->Handle(), WM_HOST_APPLYSKIN, 0, 0);
  EXPECT_EQ(page->ModuleToolbar->Color(), static_cast<TColor>(0xEEDDCC)) << "1303 applies the skin again";
  gclModuleToolBarColor = before;
  // Showing the frame and the page may already have recorded activation messages, and the check
  // below expects exactly one.
  heard.clear();
  SendMessage(page->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(heard, QList<UINT>{WM_NCACTIVATE}) << "the frame keeps its active caption";
  page->Close();
  TFormDriver::ProcessMessages();
}

TEST_F(ShellForms, TheTitleBarStartsTheSystemMove) {
  auto* dialog = NewForm<TMaximizableDlg>(843, 526);
  TFormDriver::Show(dialog);
  QList<WPARAM> commands;
  const TWndMethod inner = dialog->WindowProc;
  // The move itself is the window system's; here it is only seen.
  dialog->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_SYSCOMMAND) {
      commands << m.WParam;
      return;
    }
    inner(m);
  };
  TFormDriver::MouseDown(dialog->pnl_Titile, {300, 20});
  TFormDriver::MouseUp(dialog->pnl_Titile, {300, 20});
  EXPECT_EQ(commands, QList<WPARAM>{61463});
  dialog->ToggleMaximized();
  TFormDriver::MouseDown(dialog->lblSysTitle, {4, 4});
  TFormDriver::MouseUp(dialog->lblSysTitle, {4, 4});
  // Still 1 from the first press: the press on the maximised dialog added no command.
  EXPECT_EQ(commands.size(), 1) << "a maximised dialog does not move";
  // The replacement refers to local variables, and the dialog is not freed in this test, so it
  // must be taken off before they go out of scope.
  dialog->WindowProc = inner;
}

TEST_F(ShellForms, BalloonAndForeground) {
  TBalloonPopup balloon;
  balloon.Popup(QStringLiteral("请输入密码"), QStringLiteral("提示"), 200, 200);
  QString title, text;
  EXPECT_TRUE(CaddowBalloonText(title, text));
  EXPECT_EQ(title, QStringLiteral("提示"));
  balloon.Close();
  EXPECT_FALSE(CaddowBalloonText(title, text));
  balloon.PopupTip(QStringLiteral("只有文字"), 10, 10);
  EXPECT_EQ(balloon.Kind, 2);
  EXPECT_TRUE(CaddowBalloonText(title, text));
  // The title variable still held the first balloon's text, so an empty one shows that the second
  // call overwrote it.
  EXPECT_TRUE(title.isEmpty());
  balloon.Close();

  auto* form = NewForm();
  TFormDriver::Show(form);
  // Minimised first, so the test also shows that bringing a form to the front restores it.
  form->SetWindowState(wsMinimized);
  EXPECT_TRUE(ForceForeground(form));
  EXPECT_EQ(form->WindowState(), wsNormal);
}

}  // namespace
