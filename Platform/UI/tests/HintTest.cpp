// The hint of a control: the toolkit reports that the pointer rests, the
// control and the application's hint settings decide what shows.

#include "Platform/UI/ControlWidget.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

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

struct Hints : UITest {
  void TearDown() override {
    UIApplication().SetShowHint(true);
    QToolTip::hideText();
    UITest::TearDown();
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    TForm* form = NewForm();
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
    QToolTip::hideText();

    QWidget* w = WidgetOf(control);
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &rest);
    EXPECT_EQ(control->Asked, c.asked);
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.shown);
  }
}
