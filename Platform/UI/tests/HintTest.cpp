// The hint of a control: the pointer rests on it for the application's
// hint pause, the control and the application's hint settings decide what
// shows, and it shows in the application's hint window.

#include "Platform/UI/HintWindow.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <QElapsedTimer>

namespace {

// A control that answers CM_HINTSHOW: it may change the text or refuse the hint.
class THintedControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Asked = 0;
  QString Replace;
  bool Refuse = false;

 protected:
  void Dispatch(TMessage& m) override {
    if (m.Msg == CM_HINTSHOW) {
      ++Asked;
      auto* info = FromLParam<THintInfo>(m.LParam);
      if (!Replace.isEmpty()) info->HintStr = Replace;
      m.Result = Refuse ? 1 : 0;
      return;
    }
    TCustomControl::Dispatch(m);
  }
};

// A hint window class of its own, counting its windows.
int gCountedWindows = 0;
class TCountedHintWindow : public THintWindow {
 public:
  explicit TCountedHintWindow(TComponent* owner) : THintWindow(owner) { ++gCountedWindows; }
  ~TCountedHintWindow() override { --gCountedWindows; }
};
THintWindow* CreateCountedHintWindow(TComponent* owner) { return new TCountedHintWindow(owner); }

struct Hints : UITest {
  void SetUp() override {
    UITest::SetUp();
    UIApplication().SetHintPause(10);
  }
  void TearDown() override {
    UIApplication().CancelHint();
    UIApplication().SetShowHint(true);
    UIApplication().SetHintPause(500);
    UIApplication().SetHintHidePause(2500);
    UITest::TearDown();
  }
  // The hint text on the screen now.
  static QString Shown() {
    const THintWindow* w = UIApplication().HintWindow();
    return w && w->Showing() ? w->Caption() : QString();
  }
  // Lets the pointer rest for the pause and a little more.
  static void Rest(int ms = 60) {
    QElapsedTimer t;
    t.start();
    TFormDriver::WaitFor([&] { return t.elapsed() > ms; }, ms + 1000);
  }
};

}  // namespace

TEST_F(Hints, TheControlAndTheApplicationDecideWhetherAHintShows) {
  struct Case {
    const char* rule;
    bool appShowHint, formShowHint, ownShowHint, parentShowHint;
    QString hint, replace;
    bool refuse;
    int asked;      // CM_HINTSHOW messages the control gets
    QString shown;  // the hint text on the screen
  };
  const QString text = QStringLiteral("纳税人识别号");
  const Case cases[] = {
      {"the control's own setting shows its hint", true, false, true, false, text, {}, false, 1, text},
      {"a control that follows its parent shows what the parent says",
       true,
       true,
       false,
       true,
       text,
       {},
       false,
       1,
       text},
      {"a control that follows its parent hides what the parent hides",
       true,
       false,
       true,
       true,
       text,
       {},
       false,
       0,
       {}},
      {"hints off for the application show none", false, true, true, false, text, {}, false, 0, {}},
      {"an empty hint asks nothing", true, false, true, false, {}, {}, false, 0, {}},
      {"the control changes the text", true, false, true, false, text, QStringLiteral("证件号码"), false, 1,
       QStringLiteral("证件号码")},
      {"the control refuses the hint", true, false, true, false, text, {}, true, 1, {}},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ++row;
    // One form at a time: a form left over would lie under the pointer.
    std::unique_ptr<TForm, void (*)(TForm*)> owned(CreateForm<TForm>(nullptr), [](TForm* f) { FreeObject(f); });
    TForm* form = owned.get();
    form->SetBounds(10, 10, 300, 200);
    form->SetShowHint(c.formShowHint);
    auto* control = new THintedControl(form);
    control->SetBounds(10, 10, 80, 30);
    control->SetHint(c.hint);
    control->SetShowHint(c.ownShowHint);
    control->Replace = c.replace;
    control->Refuse = c.refuse;
    control->SetParent(form);
    if (c.parentShowHint) control->SetParentShowHint(true);
    UIApplication().SetShowHint(c.appShowHint);
    TFormDriver::Show(form);
    UIApplication().CancelHint();

    // The toolkit reports a move only to a new place.
    TFormDriver::MouseMove(control, {5 + row, 5});
    Rest();
    EXPECT_EQ(control->Asked, c.asked);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(Hints, ALabelsHintShowsAfterThePauseBelowThePointerAndGoesAfterTheHidePause) {
  TForm* form = NewForm();
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(10, 10, 120, 20);
  label->SetCaption(QStringLiteral("姓名"));
  label->SetHint(QStringLiteral("填写纳税人的姓名"));
  label->SetShowHint(true);
  auto* other = new TLabel(form);
  other->SetParent(form);
  other->SetBounds(10, 60, 120, 20);
  other->SetCaption(QStringLiteral("国籍"));
  TFormDriver::Show(form);
  UIApplication().SetHintPause(300);
  UIApplication().SetHintHidePause(400);

  // A label is as wide as its caption.
  TFormDriver::MouseMove(label, {8, 7});
  Rest(100);
  EXPECT_EQ(Shown(), QString()) << "before the pause nothing shows";
  ASSERT_TRUE(TFormDriver::WaitFor([] { return !Shown().isEmpty(); }));
  EXPECT_EQ(Shown(), QStringLiteral("填写纳税人的姓名"));
  const TPoint pointer = label->ClientToScreen({8, 7});
  EXPECT_EQ(UIApplication().HintWindow()->Left(), pointer.X);
  EXPECT_GT(UIApplication().HintWindow()->Top(), pointer.Y);

  EXPECT_TRUE(TFormDriver::WaitFor([] { return Shown().isEmpty(); })) << "the hide pause ends it";

  UIApplication().SetHintHidePause(0);
  TFormDriver::MouseMove(label, {9, 8});
  ASSERT_TRUE(TFormDriver::WaitFor([] { return !Shown().isEmpty(); }));
  TFormDriver::MouseMove(other, {8, 7});
  EXPECT_EQ(Shown(), QString()) << "moving to another control ends it";
}

TEST_F(Hints, ShowHintOffFreesTheHintWindowAndOnMakesOneOfTheClass) {
  UIApplication().SetShowHint(false);
  EXPECT_EQ(UIApplication().HintWindow(), nullptr);
  UIApplication().SetHintWindowClass(CreateCountedHintWindow);
  UIApplication().SetShowHint(true);
  EXPECT_EQ(gCountedWindows, 1);
  ASSERT_NE(dynamic_cast<TCountedHintWindow*>(UIApplication().HintWindow()), nullptr);

  TForm* form = NewForm();
  form->SetShowHint(true);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(10, 10, 120, 20);
  label->SetHint(QStringLiteral("提示"));
  TFormDriver::Show(form);
  TFormDriver::MouseMove(label, {3, 9});
  ASSERT_TRUE(TFormDriver::WaitFor([] { return !Shown().isEmpty(); }));

  UIApplication().SetShowHint(false);
  EXPECT_EQ(gCountedWindows, 0);
  UIApplication().SetHintWindowClass(nullptr);
  UIApplication().SetShowHint(true);
  EXPECT_EQ(gCountedWindows, 0);
  EXPECT_NE(UIApplication().HintWindow(), nullptr);
}
