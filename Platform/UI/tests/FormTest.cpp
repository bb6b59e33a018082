/*
 * Runs real forms through the test driver and checks what a user or another window would notice:
 * modal results, closing, focus, keys, layout, fonts, window order and moving. A typical test
 * builds a form, adds controls with Add, hooks events to local counters or lists, shows the form
 * and then acts on it. Focus and moves of the window may arrive later through the message loop, so
 * tests wait for them with WaitFor before they compare. Because the handlers refer to local
 * variables, they fit only the test that sets them.
 */
#include "Platform/UI/ControlWidget.h"
#include "Platform/UI/TestDriver/UITest.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Edit.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/WinUser.h"

#include <QTimer>

namespace {

// Creates a control whose owner and parent are the same, so the parent's destruction takes the
// control along. The callers build the rectangle with Bounds, which takes left, top, width and
// height, where Rect takes left, top, right and bottom.
template <class C>
C* Add(TWinControl* parent, const QString& name, const TRect& bounds) {
  auto* c = new C(parent);
  c->SetName(name);
  c->SetBoundsRect(bounds);
  c->SetParent(parent);
  return c;
}

}  // namespace

using Forms = UITest;

// RunModal runs the given action while the form is modal and returns the modal result. The same
// form is used three times: ended by a button, by Close, and by a result that is refused at first.
TEST_F(Forms, ShowModalEndsWithTheModalResultOfTheButton) {
  TForm* form = NewForm();
  auto* ok = Add<TButton>(form, QStringLiteral("btnOK"), Bounds(10, 10, 80, 30));
  ok->SetCaption(QStringLiteral("确定"));
  ok->SetModalResult(mrOk);
  EXPECT_EQ(TFormDriver::RunModal(form, [&] { TFormDriver::Click(ok); }), mrOk);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(WidgetOf(form)->isVisible());

  EXPECT_EQ(TFormDriver::RunModal(form, [&] { form->Close(); }), mrCancel) << "closing a modal form cancels it";

  bool mayClose = false;
  int asked = 0;
  form->OnCloseQuery = [&](TObject*, bool& canClose) {
    ++asked;
    canClose = mayClose;
  };
  EXPECT_EQ(TFormDriver::RunModal(form,
                                  [&] {
                                    // The first attempt finds mayClose false, so the modal loop
                                    // resets the result to mrNone and goes on.
                                    form->SetModalResult(mrYes);
                                    // The delay lets the modal loop ask and be refused before the
                                    // checks run. The second result, mrNo, is then allowed, which
                                    // makes two questions in all.
                                    QTimer::singleShot(10, [&] {
                                      EXPECT_TRUE(form->Visible()) << "a refused close keeps the dialog";
                                      EXPECT_EQ(form->ModalResult(), mrNone);
                                      mayClose = true;
                                      form->SetModalResult(mrNo);
                                    });
                                  }),
            mrNo);
  EXPECT_EQ(asked, 2);
  EXPECT_THROW(
      {
        form->Show();
        form->ShowModal();
      },
      EInvalidOperation)
      << "a visible form cannot be made modal";
}

TEST_F(Forms, CloseActionsHideOrFree) {
  TForm* form = NewForm();
  TFormDriver::Show(form);
  TCloseAction action = caHide;
  // The handler reads the variable at each close, so changing action below changes what the next
  // Close does.
  form->OnClose = [&](TObject*, TCloseAction& a) { a = action; };
  form->Close();
  EXPECT_FALSE(form->Visible());

  TFormDriver::Show(form);
  action = caNone;
  form->Close();
  EXPECT_TRUE(form->Visible());

  // Created without an owner, so it is caFree that destroys it.
  auto* freed = CreateForm<TForm>(nullptr);
  bool destroyed = false;
  freed->OnDestroy = [&](TObject*) { destroyed = true; };
  freed->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  TFormDriver::Show(freed);
  // Taken while the form still exists; after ProcessMessages the pointer must not be used, but the
  // number can still be asked about.
  const HWND handle = freed->Handle();
  freed->Close();
  EXPECT_FALSE(destroyed) << "a freed form goes once the waiting messages are handled";
  TFormDriver::ProcessMessages();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsWindow(handle));
}

// Walks the focus forward round the form and one step back, recording enter and exit events on the
// way.
TEST_F(Forms, TabMovesTheFocusInTabOrder) {
  TForm* form = NewForm();
  auto* first = Add<TEdit>(form, QStringLiteral("edtFirst"), Bounds(10, 10, 100, 24));
  auto* skipped = Add<TEdit>(form, QStringLiteral("edtDisabled"), Bounds(10, 40, 100, 24));
  auto* last = Add<TButton>(form, QStringLiteral("btnLast"), Bounds(10, 70, 100, 24));
  auto* panel = Add<TPanel>(form, QStringLiteral("pnl"), Bounds(120, 10, 100, 80));
  auto* inner = Add<TEdit>(panel, QStringLiteral("edtInner"), Bounds(5, 5, 80, 24));
  skipped->SetEnabled(false);
  // Moves the button to the front, so the order is button, first edit, disabled edit, then the
  // panel with its inner edit.
  last->SetTabOrder(0);
  QStringList events;
  for (TWinControl* c :
       {static_cast<TWinControl*>(first), static_cast<TWinControl*>(last), static_cast<TWinControl*>(inner)}) {
    // The control is captured by value because the loop variable is gone by the time the event
    // fires.
    c->OnEnter = [&events, c](TObject*) { events << QStringLiteral("enter ") + c->Name(); };
    c->OnExit = [&events, c](TObject*) { events << QStringLiteral("exit ") + c->Name(); };
  }
  TFormDriver::Show(form);
  // Focus is set once the form is shown, and the keys wait until it has arrived, since they go to
  // the focused control.
  last->SetFocus();
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return TFormDriver::Focused() == last; }));
  TFormDriver::KeyPress(VK_TAB);
  EXPECT_EQ(TFormDriver::Focused(), first);
  TFormDriver::KeyPress(VK_TAB);
  EXPECT_EQ(TFormDriver::Focused(), inner) << "the disabled edit and the panel (no tab stop) are passed over";
  TFormDriver::KeyPress(VK_TAB);
  EXPECT_EQ(TFormDriver::Focused(), last) << "after the last the first comes again";
  TFormDriver::KeyPress(VK_TAB, ssShift);
  EXPECT_EQ(TFormDriver::Focused(), inner);
  EXPECT_EQ(form->ActiveControl(), inner);
  // Leaving comes before entering at each step. Five controls in turn get the focus and four lose
  // it, which gives nine entries.
  EXPECT_EQ(
      events,
      (QStringList{QStringLiteral("enter btnLast"), QStringLiteral("exit btnLast"), QStringLiteral("enter edtFirst"),
                   QStringLiteral("exit edtFirst"), QStringLiteral("enter edtInner"), QStringLiteral("exit edtInner"),
                   QStringLiteral("enter btnLast"), QStringLiteral("exit btnLast"), QStringLiteral("enter edtInner")}));
  EXPECT_THROW(skipped->SetFocus(), EInvalidOperation);
}

// The focus is in the edit, so neither button gets the key directly; the form has to hand Enter to
// the default button and Escape to the cancel button.
TEST_F(Forms, EnterAndEscapePressTheDefaultAndCancelButtons) {
  TForm* form = NewForm();
  auto* edit = Add<TEdit>(form, QStringLiteral("edt"), Bounds(10, 10, 100, 24));
  auto* ok = Add<TButton>(form, QStringLiteral("btnOK"), Bounds(10, 40, 80, 30));
  auto* cancel = Add<TButton>(form, QStringLiteral("btnCancel"), Bounds(100, 40, 80, 30));
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  for (const auto& [key, result] : {std::pair{VK_RETURN, mrOk}, {VK_ESCAPE, mrCancel}}) {
    EXPECT_EQ(TFormDriver::RunModal(form,
                                    [&] {
                                      edit->SetFocus();
                                      TFormDriver::WaitFor([&] { return edit->Focused(); });
                                      TFormDriver::KeyPress(key);
                                    }),
              result);
  }
}

TEST_F(Forms, TypedTextReachesTheEditThroughItsWindowProcedure) {
  TForm* form = NewForm();
  auto* edit = Add<TEdit>(form, QStringLiteral("edt"), Bounds(10, 10, 150, 24));
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->OnKeyPress = [](TObject*, QChar& key) {
    // A null character swallows the key: "a1x2" arrives as "a12" and OnChange fires three times,
    // not four.
    if (key == QLatin1Char('x')) key = QChar();  // a filter of the form
  };
  TFormDriver::Show(form);
  edit->SetFocus();
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return edit->Focused(); }));
  TFormDriver::TypeText(QStringLiteral("a1x2"));
  EXPECT_EQ(edit->GetText(), QStringLiteral("a12"));
  EXPECT_EQ(changes, 3);
  TFormDriver::KeyPress(VK_BACK);
  EXPECT_EQ(edit->GetText(), QStringLiteral("a1"));
  // The caret now stands between "a" and "1", so the next text goes in the middle and not at the
  // end.
  TFormDriver::KeyPress(VK_LEFT);
  TFormDriver::TypeText(QStringLiteral("扣缴"));
  EXPECT_EQ(edit->GetText(), QStringLiteral("a扣缴1"));
  EXPECT_TRUE(edit->Modified());
  edit->SetText(QStringLiteral("新"));
  EXPECT_EQ(edit->GetText(), QStringLiteral("新"));
}

TEST_F(Forms, AlignAndAnchorsLayOutChildren) {
  TForm* form = NewForm(400, 300);
  // Of these bounds just the thickness counts once the panel is aligned: the height of 40 here,
  // the width of 50 for the left panel. The other side comes from the form.
  auto* top = Add<TPanel>(form, QStringLiteral("pnlTop"), Bounds(0, 0, 10, 40));
  auto* bottom = Add<TPanel>(form, QStringLiteral("pnlBottom"), Bounds(0, 0, 10, 30));
  auto* left = Add<TPanel>(form, QStringLiteral("pnlLeft"), Bounds(0, 0, 50, 10));
  auto* client = Add<TPanel>(form, QStringLiteral("pnlClient"), Bounds(0, 0, 10, 10));
  top->SetAlign(alTop);
  bottom->SetAlign(alBottom);
  left->SetAlign(alLeft);
  client->SetAlign(alClient);
  // Added after the client panel has its final width of 350, because anchors keep distances to the
  // parent's edges. The button ends at 260 + 80 = 340, 10 from the right.
  auto* pinned = Add<TButton>(client, QStringLiteral("btnPinned"), Bounds(260, 10, 80, 30));
  // Without akLeft the button moves with the right edge; with both it would stretch like the edit
  // below.
  pinned->SetAnchors(TAnchors(akTop) | akRight);
  auto* stretched = Add<TEdit>(client, QStringLiteral("edtStretched"), Bounds(10, 50, 300, 24));
  stretched->SetAnchors(TAnchors(akLeft) | akTop | akRight);

  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 400, 40));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 270, 400, 30));
  // The height left between top and bottom is 300 - 40 - 30 = 230, and the client panel gets the
  // width 400 - 50 = 350.
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 40, 50, 230));
  EXPECT_EQ(client->BoundsRect(), Bounds(50, 40, 350, 230));

  TFormDriver::Show(form);
  form->SetBounds(form->Left(), form->Top(), 500, 300);
  // The form grew by 100, so the client panel, the button's left and the edit's width each grow by
  // 100.
  EXPECT_EQ(client->Width(), 450);
  EXPECT_EQ(pinned->Left(), 360) << "a right anchor keeps the distance to the right edge";
  EXPECT_EQ(stretched->Width(), 400) << "left and right anchors stretch";
  bottom->SetVisible(false);
  // The 230 from before plus the 30 of the hidden panel.
  EXPECT_EQ(client->Height(), 260) << "a hidden control gives its room back";
}

TEST_F(Forms, AcceleratorsAndParentFontsReachTheirControls) {
  TForm* form = NewForm();
  form->Font()->SetName(QStringLiteral("微软雅黑"));
  form->Font()->SetHeight(-14);
  auto* save = Add<TButton>(form, QStringLiteral("btnSave"), Bounds(10, 10, 90, 30));
  // The ampersand marks S as the accelerator, which Alt+S presses further down.
  save->SetCaption(QStringLiteral("保存(&S)"));
  auto* label = Add<TLabel>(form, QStringLiteral("lbl"), Bounds(10, 50, 10, 10));
  label->SetCaption(QStringLiteral("纳税人名称"));
  EXPECT_EQ(save->Font()->Name(), QStringLiteral("微软雅黑")) << "a child takes its parent's font";
  EXPECT_GT(label->Width(), 50) << "an auto-sized label fits its caption";
  // Changing even the colour gives the label a font of its own, so ParentFont turns off and the
  // later height of -20 passes it by.
  label->Font()->SetColor(clRed);
  EXPECT_FALSE(label->ParentFont());
  form->Font()->SetHeight(-20);
  EXPECT_EQ(save->Font()->Height(), -20);
  EXPECT_EQ(label->Font()->Height(), -14) << "a control with a font of its own keeps it";

  int clicks = 0;
  save->OnClick = [&](TObject*) { ++clicks; };
  TFormDriver::Show(form);
  TFormDriver::KeyPress('S', ssAlt);
  EXPECT_EQ(clicks, 1);
  TFormDriver::SavePng(form, QStringLiteral("platform-form.png"));
}

TEST_F(Forms, ClosingTheMainFormEndsTheMainLoop) {
  TForm* main = NewForm();
  // Closing ends the main loop because this form is the main form, so it is set before Run.
  UIApplication().SetMainForm(main);
  TFormDriver::Show(main);
  // The window system's close button, as a user presses it.
  QTimer::singleShot(0, [main] { WidgetOf(main)->close(); });
  // Run returns once the loop has ended, so the close had to be queued beforehand; the timer fires
  // when the loop starts.
  UIApplication().Run();
  EXPECT_TRUE(UIApplication().Terminated());
  EXPECT_TRUE(main->Visible()) << "the main form stays until the application takes it down";
  // The application object outlives the test, so it must not keep pointing at this form.
  UIApplication().SetMainForm(nullptr);
}

TEST_F(Forms, AWindowMovedBySomeoneElseTakesItsNewBoundsThroughMessages) {
  TForm* form = NewForm(300, 200);
  TFormDriver::Show(form);
  QList<UINT> seen;
  // Kept so that the recording procedure can pass each message on; without that the form would not
  // handle its own messages.
  TWndMethod original = form->WindowProc;
  form->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_WINDOWPOSCHANGING || m.Msg == WM_WINDOWPOSCHANGED || m.Msg == WM_MOVE || m.Msg == WM_SIZE)
      seen.append(m.Msg);
    original(m);
  };
  int resized = 0;
  form->OnResize = [&](TObject*) { ++resized; };
  auto* client = new TPanel(form);
  client->SetParent(form);
  client->SetAlign(alClient);

  // The window system (here the toolkit directly) moves and sizes the window.
  WidgetOf(form)->move(40, 50);
  WidgetOf(form)->resize(360, 220);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return form->Width() == 360 && form->Left() == 40; }));
  // Put back before the test ends, because the replacement refers to local variables.
  form->WindowProc = original;
  EXPECT_EQ(form->BoundsRect(), Bounds(40, 50, 360, 220));
  EXPECT_TRUE(seen.contains(WM_MOVE));
  EXPECT_TRUE(seen.contains(WM_SIZE));
  // Stops the test here if the list is too short for the indexes below.
  ASSERT_GE(seen.size(), 3);
  EXPECT_EQ(seen[0], WM_WINDOWPOSCHANGING) << "the new place comes first, then what changed";
  EXPECT_EQ(seen[1], WM_WINDOWPOSCHANGED);
  // A lower bound, since the window system may report the change in more than one step.
  EXPECT_GE(resized, 1);
  EXPECT_EQ(client->Width(), form->ClientWidth()) << "the children are laid out for the new size";
}

// Follows the order from front to back. Raising other and placing behind after front gives other,
// front, behind; raising front gives front, other, behind; raising other again gives other, front,
// behind.
TEST_F(Forms, AWindowPlacedBehindAnotherIsNextInTheOrderOfWindows) {
  TForm* front = NewForm(200, 100);
  TForm* behind = NewForm(200, 100);
  TForm* other = NewForm(200, 100);
  TFormDriver::Show(front);
  TFormDriver::Show(behind);
  TFormDriver::Show(other);
  BringWindowToTop(other->Handle());
  // The zeros for place and size are ignored because of SWP_NOMOVE and SWP_NOSIZE, and
  // SWP_NOACTIVATE keeps the call from activating the window.
  ASSERT_TRUE(SetWindowPos(behind->Handle(), front->Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(GetWindow(front->Handle(), GW_HWNDNEXT), behind->Handle());
  EXPECT_EQ(GetWindow(behind->Handle(), GW_HWNDPREV), front->Handle());
  BringWindowToTop(front->Handle());
  EXPECT_EQ(GetWindow(front->Handle(), GW_HWNDPREV), 0u) << "the front window has none before it";
  EXPECT_EQ(GetWindow(front->Handle(), GW_HWNDNEXT), other->Handle()) << "the window raised leaves the others";
  BringWindowToTop(other->Handle());
  EXPECT_EQ(GetWindow(other->Handle(), GW_HWNDNEXT), front->Handle());
}

TEST_F(Forms, TheMoveByTheCaptionFollowsTheMouseWhereTheWindowSystemRunsNone) {
  TForm* form = NewForm(300, 200);
  form->SetBorderStyle(bsNone);
  TFormDriver::Show(form);
  const TPoint start{form->Left(), form->Top()};
  auto* bar = new TPanel(form);
  bar->SetParent(form);
  bar->SetBounds(0, 0, 300, 40);
  bar->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    // Lets go of any capture the press has set, so that the form can follow the mouse.
    ReleaseCapture();
    SendMessage(form->Handle(), WM_SYSCOMMAND, 0xF012, 0);
  };
  TFormDriver::MouseDown(bar, {20, 10});
  // From 20, 10 to 70, 50 the pointer goes 50 right and 40 down, and the form has to move by the
  // same.
  TFormDriver::MouseMove(bar, {70, 50});
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return form->Left() == start.X + 50; }));
  EXPECT_EQ(form->Top(), start.Y + 40);
  // These are coordinates of the bar, which has moved with the form, so 20, 10 is again the spot
  // under the pointer.
  TFormDriver::MouseUp(bar, {20, 10});
  const TPoint after{form->Left(), form->Top()};
  TFormDriver::MouseMove(bar, {120, 90});
  EXPECT_EQ((TPoint{form->Left(), form->Top()}), after) << "the move ends with the button";
  EXPECT_EQ(GetCapture(), 0u);
}
