/*
 * Puts a view form into container panels by window messages and checks what the containers hear
 * back. A WM_VIEW_ADOPT sent to the view carries the container's handle in LParam and an optional
 * size in WParam; the view answers with WM_VIEW_HANDLECHANGED or WM_VIEW_CLOSING, which the panels
 * record. Take runs pending messages and empties that record, so a test takes the adoption's
 * notice away before it looks at closing. The view has no owner, and the fixture must free it
 * itself, ahead of the host form.
 */
#include "CONTROLS/vxControls/f_frmCustomedView.h"

#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/WinUser.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A container of a host: a panel that records what the view tells it.
class TRecordingContainer : public TPanel {
 public:
  using TPanel::TPanel;
  QList<TMessage> Received;

 protected:
  // The message is copied before the panel handles it, so the record holds the parameters as sent.
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_VIEW_HANDLECHANGED || m.Msg == WM_VIEW_CLOSING) Received.append(m);
    TPanel::WndProc(m);
  }
};

class ViewBase : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    host = NewForm(700, 500);
    host->SetBounds(0, 0, 700, 500);
    for (auto** c : {&container, &other}) {
      *c = new TRecordingContainer(host);
      (*c)->SetParent(host);
    }
    container->SetBounds(10, 10, 400, 300);
    other->SetBounds(420, 10, 250, 200);
    TFormDriver::Show(host);
    view = CreateForm<Tfrm_CustomedViewer>(nullptr);
  }
  void TearDown() override {
    FreeObject(view);  // before its host
    UITest::TearDown();
  }
  // SendMessage returns after the view has handled the message, so the size array may live on the
  // caller's stack. The view's handle is read afresh on each call because the first adoption
  // replaces it.
  LRESULT Adopt(TRecordingContainer* into, int32_t* size = nullptr) {
    return SendMessage(view->Handle(), WM_VIEW_ADOPT, reinterpret_cast<WPARAM>(size),
                       static_cast<LPARAM>(into->Handle()));
  }
  QList<TMessage> Take(TRecordingContainer* c) {
    TFormDriver::ProcessMessages();
    return std::exchange(c->Received, {});
  }
  TForm* host = nullptr;
  TRecordingContainer* container = nullptr;
  TRecordingContainer* other = nullptr;
  Tfrm_CustomedViewer* view = nullptr;
};

}  // namespace

TEST_F(ViewBase, SettingsOfTheViewForms) {
  EXPECT_EQ(view->HostWindow(), Tfrm_ViewBase::NoHostWindow);
  EXPECT_EQ(view->BorderStyle(), bsNone);
  EXPECT_EQ(view->Width(), 657);
  EXPECT_EQ(view->Height(), 540);
  EXPECT_EQ(view->Caption(), QStringLiteral("frm_CustomedViewer"));
  EXPECT_EQ(view->Font()->Name(), QStringLiteral("微软雅黑"));
  EXPECT_EQ(view->Color(), clBtnFace);
}

TEST_F(ViewBase, FirstAdoptionMakesANewHandleLaterOnesKeepIt) {
  const HWND before = view->Handle();
  EXPECT_EQ(Adopt(container), 0);
  const HWND adopted = view->Handle();
  EXPECT_NE(adopted, before);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_EQ(GetParent(adopted), container->Handle());
  EXPECT_TRUE(IsWindowVisible(adopted));
  EXPECT_EQ(view->BoundsRect(), Bounds(0, 0, 400, 300)) << "sized to the container's window";
  const QList<TMessage> notices = Take(container);
  // The notice carries the new handle in LParam; the container needs it, since the handle it may
  // have known is no longer a window.
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0].Msg, WM_VIEW_HANDLECHANGED);
  EXPECT_EQ(notices[0].WParam, 0u);
  EXPECT_EQ(static_cast<HWND>(notices[0].LParam), adopted);

  int32_t size[2] = {100, 80};
  Adopt(container, size);
  EXPECT_EQ(view->Handle(), adopted);
  EXPECT_EQ(view->Width(), 400) << "the container's size wins over the one asked for";
  EXPECT_TRUE(Take(container).isEmpty()) << "no new handle, no notice";

  Adopt(other);
  EXPECT_EQ(view->Handle(), adopted) << "moved into another container, same window";
  EXPECT_EQ(GetParent(adopted), other->Handle());
  // Bounds are relative to the new parent: 0, 0 here, although the panel itself stands at 420, 10.
  EXPECT_EQ(view->BoundsRect(), Bounds(0, 0, 250, 200));
  EXPECT_TRUE(Take(other).isEmpty());
}

TEST_F(ViewBase, ClosingTellsTheContainer) {
  view->Close();
  EXPECT_TRUE(Take(container).isEmpty()) << "before any adoption there is no one to tell";

  Adopt(container);
  Take(container);
  view->Close();
  QList<TMessage> notices = Take(container);
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0].Msg, WM_VIEW_CLOSING);
  // WParam is the close action as a number, 1 for hide and 2 for free.
  EXPECT_EQ(notices[0].WParam, 1u) << "the default action of a form: hide";
  EXPECT_FALSE(view->Visible());

  // A view that frees itself after telling the container, as the resident views do.
  view->OnClose = [](TObject* sender, TCloseAction& action) {
    // Assigning OnClose replaces the form's own handler, so FormClose is called by hand. It
    // reports the action as it stands at that moment, still hide; the change to caFree comes too
    // late for the container.
    static_cast<Tfrm_ViewBase*>(sender)->FormClose(sender, action);
    action = caFree;
  };
  Adopt(container);
  Take(container);
  // The form frees itself on closing, so view gets a fresh one first. Otherwise TearDown would
  // free the closed form a second time.
  Tfrm_CustomedViewer* closing = std::exchange(view, CreateForm<Tfrm_CustomedViewer>(nullptr));
  closing->Close();
  notices = Take(container);
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0].WParam, 1u) << "the host saw the action current when the base handler ran";
}

TEST_F(ViewBase, ACloseActionOfFreeIsWhatTheContainerHears) {
  view->OnClose = [](TObject* sender, TCloseAction& action) {
    // Set before FormClose runs, so the container is told 2. The same two steps in the other order
    // give 1.
    action = caFree;
    static_cast<Tfrm_ViewBase*>(sender)->FormClose(sender, action);
  };
  Adopt(container);
  Take(container);
  Tfrm_CustomedViewer* closing = std::exchange(view, CreateForm<Tfrm_CustomedViewer>(nullptr));
  closing->Close();
  const QList<TMessage> notices = Take(container);
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0].WParam, 2u);
}

TEST_F(ViewBase, AGoneContainerIsToldNothing) {
  Adopt(container);
  Take(container);
  FreeObject(container);
  // Later code must not reach the freed panel through the fixture.
  container = nullptr;
  view->Close();  // the host window is no window any more: nothing is sent
  TFormDriver::ProcessMessages();
  SUCCEED();
}
