/*
 * Runs a hint balloon in real windows and checks its width, the side of the anchor it opens on,
 * its line breaking, and whether it moves along with a control. The fixture shows a form with one
 * edit, which serves as the watched control. Balloons are shown against a screen rectangle or
 * against a control's handle, and the outcome is read back from the window position and the
 * layered window's image. Because window effects may come late, tests wait for visibility or
 * movement before they check it, and use a fixed pause where nothing is supposed to move.
 */
#include "CONTROLS/vxControls/KelControlMsgHint.h"

#include "Platform/UI/Edit.h"
#include "Platform/UI/GraphicsPath.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/WinUser.h"

#include <QElapsedTimer>

namespace {

// Used to measure text on the test side. It has to be the family LayoutMsgHint measures with, or
// the width checks on wrapped lines no longer agree.
const QString kFamily = QStringLiteral("微软雅黑");

class MsgHint : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(300, 200);
    form->SetBounds(100, 100, 300, 200);
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 20, 120, 32);
    TFormDriver::Show(form);
  }
  TControlMsgHint* NewHint() { return new TControlMsgHint(form); }
  static TPoint WindowPos(TControlMsgHint* hint) {
    TRect r;
    GetWindowRect(hint->Handle(), r);
    return {r.Left, r.Top};
  }
  static TColor PixelAt(TControlMsgHint* hint, int x, int y) {
    // A fully transparent pixel comes back as clNone, so a test can tell "nothing painted here"
    // from a painted colour. The coordinates count from the balloon window's top left corner and
    // must lie inside the image.
    const QImage image = LayeredWindowImage(hint->Handle());
    return qAlpha(image.pixel(x, y)) == 0 ? clNone : FromQColor(QColor(image.pixel(x, y)));
  }
  // A picture with alpha as it looks on a white page.
  static QRgb OverWhite(QRgb p) {
    const int a = qAlpha(p);
    // Blends one colour part with white by its alpha. A black part (0) at alpha 128 gives 255 *
    // 127 / 255 = 127; alpha 0 gives 255, plain white.
    auto mix = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
    return qRgb(mix(qRed(p)), mix(qGreen(p)), mix(qBlue(p)));
  }
  TForm* form = nullptr;
  TEdit* edit = nullptr;
};

}  // namespace

TEST_F(MsgHint, ItGrowsWithItsAnchorAndNeverShrinks) {
  TControlMsgHint* hint = NewHint();
  EXPECT_EQ(hint->BalloonWidth(), 292);
  hint->ShowAtRect(Bounds(10, 10, 400, 30), QStringLiteral("请输入"), 0, 0);
  EXPECT_EQ(hint->BalloonWidth(), 400);
  EXPECT_EQ(LayeredWindowImage(hint->Handle()).width(), 400);
  // The narrower anchor comes second on purpose: the width went from 292 to 400 for the first one,
  // and 100 must not bring it down again.
  hint->ShowAtRect(Bounds(10, 10, 100, 30), QStringLiteral("请输入"), 0, 0);
  EXPECT_EQ(hint->BalloonWidth(), 400);
}

TEST_F(MsgHint, ItGoesBelowTheControlOrAboveWhenThereIsNoRoom) {
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    const char* name;
    TRect anchor;
    int direction;
  };
  const Case cases[] = {
      {"room below: below, the arrow on top pointing up", Bounds(50, 100, 120, 30), 1},
      {"at the screen bottom: above, the arrow at the bottom pointing down", Bounds(50, screenHeight - 40, 120, 30), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TControlMsgHint* hint = NewHint();
    hint->ShowAtRect(c.anchor, QStringLiteral("不能为空"), 0, 0);
    ASSERT_TRUE(TFormDriver::WaitFor([&] { return IsWindowVisible(hint->Handle()); }));
    EXPECT_EQ(hint->Direction(), c.direction);
    // BlockHeight covers the text block without the arrow. The arrow adds 7 rows, which is why a
    // balloon above the anchor starts at Top - bh - 7. Row 2 is inside the arrow when it points
    // up, row bh + 2 when it points down.
    const int bh = hint->Layout().BlockHeight;
    const TPoint at = WindowPos(hint);
    EXPECT_EQ(at.X, c.anchor.Left);
    if (c.direction == 1) {
      EXPECT_EQ(at.Y, c.anchor.Bottom);
      EXPECT_EQ(PixelAt(hint, 21, 2), TColor(0xEFF0FE)) << "the arrow's tip";
      EXPECT_EQ(PixelAt(hint, 60, 2), clNone) << "beside the arrow";
    } else {
      EXPECT_EQ(at.Y, c.anchor.Top - bh - 7);
      EXPECT_EQ(PixelAt(hint, 21, bh + 2), TColor(0xEFF0FE)) << "the arrow's tip";
      EXPECT_EQ(PixelAt(hint, 60, bh + 2), clNone) << "beside the arrow";
    }
    FreeObject(hint);
  }
}

TEST_F(MsgHint, TheTextBlockFollowsTheLines) {
  const int lh = static_cast<int>(std::ceil(MeasureString(QStringLiteral("必填"), kFamily, 14).height()));
  TMsgHintLayout one = LayoutMsgHint(QStringLiteral("必填"), 268, 14, 6, 4);
  EXPECT_EQ(one.Lines, QStringList{QStringLiteral("必填")});
  // One line costs its height plus the padding of 6 above and below. The gap of 4 counts between
  // lines only, so it does not appear here.
  EXPECT_EQ(one.BlockHeight, lh + 12);

  TMsgHintLayout none = LayoutMsgHint(QStringLiteral("宽"), 268, 300, 6, 4);
  EXPECT_TRUE(none.Lines.isEmpty()) << "a first character wider than the box gives no line";
  // The same sum with no lines: the padding of 12 less one gap of 4 leaves 8.
  EXPECT_EQ(none.BlockHeight, 2 * 6 - 4);

  const QString text =
      QStringLiteral("纳税人识别号不能为空，请输入十五位、十八位或二十位的纳税人识别号后再保存。😀😀😀末尾");
  TMsgHintLayout many = LayoutMsgHint(text, 100, 14, 6, 4);
  ASSERT_GT(many.Lines.size(), 3);
  EXPECT_EQ(many.Lines.join(QString()), text) << "nothing lost, surrogate pairs kept whole";
  for (qsizetype i = 0; i < many.Lines.size(); ++i) {
    SCOPED_TRACE(many.Lines[i].toStdString());
    EXPECT_LE(MeasureString(many.Lines[i], kFamily, 14).width(), 100);
    if (i + 1 < many.Lines.size()) {
      const QString next = many.Lines[i + 1];
      // A character outside the basic plane takes two QChars, so the next character must be taken
      // as a pair or the measured text would end in half an emoji.
      const qsizetype length = next[0].isHighSurrogate() ? 2 : 1;
      // Each line must be as full as it can be: adding the next line's first character would pass
      // the limit of 100.
      EXPECT_GT(MeasureString(many.Lines[i] + next.left(length), kFamily, 14).width(), 100);
    }
  }
}

TEST_F(MsgHint, InFollowModeItMovesWithTheControlUnlessTheControlIsDisabled) {
  TControlMsgHint* hint = NewHint();
  const HWND active = GetActiveWindow();
  hint->ShowForControl(QStringLiteral("所得项目不能为空"), edit->Handle(), 2, 2);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return IsWindowVisible(hint->Handle()); }));
  EXPECT_EQ(GetActiveWindow(), active) << "showing the balloon activates nothing";
  EXPECT_EQ(hint->Direction(), 2);
  TRect r;
  GetWindowRect(edit->Handle(), r);
  const TPoint first = WindowPos(hint);
  // The balloon sits above the edit with its bottom on the edit's top edge. The last argument of
  // ShowForControl, 2, shows up as the shift to the left.
  EXPECT_EQ(first, (TPoint{r.Left - 2, r.Top - hint->WindowHeight()}));

  // Only the form moves. The edit keeps its place inside it, but its screen position changes, and
  // that is what the balloon has to notice.
  form->SetBounds(form->Left() + 30, form->Top() + 20, form->Width(), form->Height());
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return WindowPos(hint) == TPoint{first.X + 30, first.Y + 20}; }, 1000));
  EXPECT_LE(clock.elapsed(), 300);

  edit->SetEnabled(false);
  form->SetBounds(form->Left() + 30, form->Top() + 20, form->Width(), form->Height());
  // A movement that must not happen cannot be waited for, so the test lets 300 ms pass, the same
  // time the enabled control's balloon was allowed for following.
  TFormDriver::WaitFor([] { return false; }, 300);
  EXPECT_EQ(WindowPos(hint), (TPoint{first.X + 30, first.Y + 20})) << "a disabled control's balloon stays put";
}

TEST_F(MsgHint, FollowModeWithoutAControlDoesNotFail) {
  TControlMsgHint* hint = NewHint();
  hint->ShowAtRect(Bounds(40, 300, 120, 30), QStringLiteral("日期格式不正确"), 2, 0);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return IsWindowVisible(hint->Handle()); }));
  EXPECT_EQ(hint->Direction(), 2);
}

TEST_F(MsgHint, TheMouseNeverActivatesIt) {
  TControlMsgHint* hint = NewHint();
  hint->HandleNeeded();
  // 3 is MA_NOACTIVATE: the click is still delivered, but the window does not become active.
  EXPECT_EQ(hint->Perform(WM_MOUSEACTIVATE, form->Handle(), 0), 3);
}

TEST_F(MsgHint, Sheet) {
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("KelControlMsgHint"),
                      {QStringLiteral("一行"), QStringLiteral("多行"), QStringLiteral("宽锚点")});
  const QString texts[] = {QStringLiteral("纳税人姓名不能为空"),
                           QStringLiteral("身份证件号码长度不正确，应为十五位或十八位，请核对后重新输入。"),
                           QStringLiteral("本期收入额必须大于零")};
  const int widths[] = {120, 120, 360};
  for (int above = 0; above < 2; ++above) {
    QList<QImage> cells;
    for (int i = 0; i < 3; ++i) {
      TControlMsgHint* hint = NewHint();
      const int top = above ? screenHeight - 40 : 100;
      hint->ShowAtRect(Bounds(20, top, widths[i], 30), texts[i], 0, 0);
      // The layered image has alpha, so each pixel is laid over white into an opaque cell for the
      // sheet.
      QImage cell(LayeredWindowImage(hint->Handle()).size(), QImage::Format_RGB32);
      cell.fill(Qt::white);
      QImage layered = LayeredWindowImage(hint->Handle());
      for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) cell.setPixel(x, y, OverWhite(layered.pixel(x, y)));
      cells.append(cell);
      FreeObject(hint);
    }
    sheet.AddRow(above ? QStringLiteral("在上方") : QStringLiteral("在下方"), cells);
  }
  sheet.Save();
}

TEST_F(MsgHint, ASecondShowForControlWatchesTheNewControlOnly) {
  auto* second = new TEdit(form);
  second->SetParent(form);
  second->SetBounds(20, 120, 120, 32);
  TControlMsgHint* hint = NewHint();
  hint->ShowForControl(QStringLiteral("第一个"), edit->Handle(), 2, 0);
  hint->ShowForControl(QStringLiteral("第二个"), second->Handle(), 2, 0);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return IsWindowVisible(hint->Handle()); }));
  const TPoint shown = WindowPos(hint);
  // The first edit moves while the second stays. A balloon still tied to the first would shift by
  // 40 within the pause.
  edit->SetLeft(edit->Left() + 40);
  TFormDriver::WaitFor([] { return false; }, 300);
  EXPECT_EQ(WindowPos(hint), shown) << "the first control is no longer watched";
  second->SetLeft(second->Left() + 40);
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return WindowPos(hint) == TPoint{shown.X + 40, shown.Y}; }, 1000));
}
