/*
 * Drives two combo boxes on one form to check the frame and arrow, the width of the open list, the
 * error balloon and the tool tip for wide items. The second box mostly serves as the place the
 * focus moves to. Balloon and tool tip are windows of their own, so their tests note the active
 * window first and compare it once they show. The debug output sink is shared state outside the
 * form, which TearDown resets. Opening a list or showing a window is followed by a wait.
 */
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelPublic.h"

#include "Platform/DebugOutput.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/WinUser.h"

namespace {

class KelComboBoxTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(420, 240);
    form->SetColor(clWhite);
    combo = Combo(20, 20);
    next = Combo(220, 20);
  }
  void TearDown() override {
    // The balloon test's sink writes into a list local to that test, which is gone by now, so the
    // sink is removed before the form is torn down.
    SetDebugOutputSink(nullptr);
    SetDebugOutputEnabled(false);
    UITest::TearDown();
  }
  TKelComboBox* Combo(int left, int top) {
    auto* c = new TKelComboBox(form);
    c->SetParent(form);
    c->SetBounds(left, top, 160, 32);
    return c;
  }
  static int TextWidth(const TFont* font, const QString& text) {
    // The bitmap is there for its canvas alone; measuring needs no larger one.
    TBitmap scratch(1, 1);
    scratch.Canvas()->SetFont(font);
    return scratch.Canvas()->TextWidth(text);
  }
  static TColor PixelOf(const QImage& image, int x, int y) { return FromQColor(QColor(image.pixel(x, y))); }
  TForm* form = nullptr;
  TKelComboBox* combo = nullptr;
  TKelComboBox* next = nullptr;
};

}  // namespace

TEST_F(KelComboBoxTest, ANewBox) {
  EXPECT_EQ(combo->Style(), csOwnerDrawFixed);
  EXPECT_EQ(combo->ItemHeight(), 26);
  EXPECT_EQ(combo->DropDownCount(), 8);
  EXPECT_TRUE(combo->TabOnEnter());
  EXPECT_EQ(combo->HintBackGroundColor(), 0xFF000018u);
  EXPECT_EQ(combo->SelectButtonColor(), 0xC78D8Du);
  EXPECT_EQ(combo->Font()->Name(), QStringLiteral("微软雅黑"));
}

TEST_F(KelComboBoxTest, TheOpenListWidensToTheLongestItemInGbkBytes) {
  combo->Items()->SetCommaText(QStringLiteral("abc,a,ab"));
  combo->SetAutoCalDropArrayWidth(true);
  // The list must hold "abc", the longest item, plus the scroll bar metric and 5 pixels.
  EXPECT_EQ(combo->DroppedWidth(),
            TextWidth(combo->Font(), QStringLiteral("abc")) + GetSystemMetrics(SM_CYHSCROLL) + 5);

  struct Case {
    const char* items;
    const char* longest;
  };
  // A Chinese character counts as two bytes in GBK: 长长 has 4 and beats the 3 of "abc". 长 has 2, as
  // many as "ab", and on a tie the earlier item wins. An empty list gives an empty text.
  const Case cases[] = {{"abc,长长", "长长"}, {"ab,长", "ab"}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    TStringList items;
    items.SetCommaText(QString::fromUtf8(c.items));
    EXPECT_EQ(LongestItemByBytes(&items), QString::fromUtf8(c.longest));
  }
}

TEST_F(KelComboBoxTest, WithTheToolTipForWideItemsTheWideningGoesOffAtTheFirstFocus) {
  combo->Items()->SetCommaText(QStringLiteral("abc,a"));
  combo->SetActiveHintWhenHidden(true);
  combo->SetAutoCalDropArrayWidth(true);
  EXPECT_TRUE(combo->AutoCalDropArrayWidth());
  // The option still reads true, but with the tool tip in use the list is not widened.
  EXPECT_EQ(combo->DroppedWidth(), 0);
  TFormDriver::Show(form);
  combo->SetFocus();
  EXPECT_FALSE(combo->AutoCalDropArrayWidth());
  // The focus has to leave first, or the second SetFocus on the same box would be no change of
  // focus.
  next->SetFocus();
  combo->SetActiveHintWhenHidden(false);
  combo->SetFocus();
  EXPECT_FALSE(combo->AutoCalDropArrayWidth()) << "it stays off";
}

TEST_F(KelComboBoxTest, TheToolTipNamesTheItemAndItsRelatedEntry) {
  combo->Items()->SetCommaText(QStringLiteral("居民身份证,护照"));
  // One related entry for two items, so index 1 has none and falls back to the plain text.
  combo->RelateItems()->Add(QStringLiteral("201"));
  combo->SetItemsHeaderWord(QStringLiteral("名称"));
  combo->SetRelateItemsHeaderWord(QStringLiteral("代码"));
  EXPECT_EQ(combo->ToolTipText(0), QStringLiteral("居民身份证"));
  combo->SetShowRelateItems(true);
  EXPECT_EQ(combo->ToolTipText(0), QStringLiteral("名称[居民身份证]    代码[201]"));
  EXPECT_EQ(combo->ToolTipText(1), QStringLiteral("护照")) << "no related entry: the item alone";
}

TEST_F(KelComboBoxTest, TheErrorBalloonByStyle) {
  QStringList debug;
  SetDebugOutputEnabled(true);
  SetDebugOutputSink([&](const QString& line) { debug.append(line); });
  // The other box keeps its default style, csOwnerDrawFixed, which gives the contrast the test
  // needs.
  combo->SetStyle(csDropDownList);
  combo->SetCustomedHintText(QStringLiteral("请选择证件类型"));
  next->SetCustomedHintText(QStringLiteral("请选择国籍"));
  TFormDriver::Show(form);
  // Taken once the form is shown and before the balloon appears, so the comparison below proves
  // that the balloon did not take the activation.
  const HWND active = GetActiveWindow();

  combo->SetFocus();
  ASSERT_NE(combo->Balloon(), nullptr) << "a drop-down list shows it when entered by keyboard";
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return IsWindowVisible(combo->Balloon()->Handle()); }));
  EXPECT_TRUE(combo->Balloon()->Follow());
  EXPECT_EQ(GetActiveWindow(), active);
  next->SetFocus();
  EXPECT_EQ(combo->Balloon(), nullptr);
  EXPECT_EQ(next->Balloon(), nullptr) << "other styles: not on focus";
  TFormDriver::MouseEnter(next);
  ASSERT_NE(next->Balloon(), nullptr) << "only with the mouse over it";
  TFormDriver::MouseLeave(next);
  EXPECT_EQ(next->Balloon(), nullptr);
  EXPECT_EQ(
      debug,
      (QStringList{QStringLiteral("====>TKelComboBox.WMSETFOCUS"), QStringLiteral("====>TKelComboBox.WMKILLFOCUS"),
                   QStringLiteral("====>TKelComboBox.WMSETFOCUS"), QStringLiteral("====>TKelComboBox.WMKILLFOCUS")}));

  SetDebugOutputEnabled(false);
  TFormDriver::MouseEnter(next);
  TFormDriver::MouseLeave(next);
  EXPECT_EQ(debug.size(), 4) << "nothing is written while the debugger's log is off";
}

TEST_F(KelComboBoxTest, FrameAndArrowByState) {
  // Expected colours are read from the table the controls share, so a changed palette needs no
  // change here.
  const TKelStateColors& c = *KelStateColors;
  combo->Items()->SetCommaText(QStringLiteral("工资薪金所得,劳务报酬所得"));
  TKelComboBox* disabled = Combo(20, 120);
  disabled->SetEnabled(false);
  TFormDriver::Show(form);
  const int thumb = GetSystemMetrics(SM_CXHTHUMB);
  // The middle of the arrow. With a width of 160 and a thumb of 17 this is 160 - 8 - 4 = 148.
  const int cx = combo->Width() - thumb / 2 - 4;
  const int m = combo->Height() / 2;

  QImage closed = TFormDriver::Grab(combo);
  EXPECT_EQ(PixelOf(closed, 1, m), c.NormalBorder);
  // The arrow is told by its tip: 2 below the middle row when closed, 2 above it when open. The
  // point 2 to the left on the middle row belongs to it either way.
  EXPECT_EQ(PixelOf(closed, cx, m + 2), c.NormalBorder) << "the tip, pointing down";
  EXPECT_EQ(PixelOf(closed, cx - 2, m), c.NormalBorder);

  // Set before opening, so the grab shows that the error colour holds for border and arrow while
  // the list is open.
  combo->SetCustomedHintText(QStringLiteral("请选择所得项目"));
  combo->SetDroppedDown(true);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return combo->DroppedDown(); }));
  QImage open = TFormDriver::Grab(combo);
  EXPECT_EQ(PixelOf(open, 1, m), c.ErrorBorder);
  EXPECT_EQ(PixelOf(open, cx, m - 2), c.ErrorBorder) << "the tip at m - 2, pointing up";
  EXPECT_EQ(PixelOf(open, cx - 2, m), c.ErrorBorder);
  combo->SetDroppedDown(false);

  EXPECT_EQ(disabled->Color(), 0xF5F2F0u);
  QImage grey = TFormDriver::Grab(disabled);
  EXPECT_EQ(PixelOf(grey, 1, m), c.NormalBorder);
  // No item is selected in this box, so a point in the text area shows the plain disabled
  // background.
  EXPECT_EQ(PixelOf(grey, 40, m), TColor(0xF5F2F0));
}

TEST_F(KelComboBoxTest, EnterMovesOn) {
  TFormDriver::Show(form);
  combo->SetFocus();
  // TabOnEnter is on by default, and the box created second is the next stop.
  TFormDriver::KeyPress(VK_RETURN);
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return TFormDriver::Focused() == next; }));
}

TEST_F(KelComboBoxTest, Sheet) {
  combo->Items()->SetCommaText(QStringLiteral("工资薪金所得,劳务报酬所得,稿酬所得"));
  combo->SetItemIndex(0);
  TFormDriver::Show(form);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("KelComboBox"),
                      {QStringLiteral("收起"), QStringLiteral("展开"), QStringLiteral("错误"), QStringLiteral("禁用")});
  // Each state is undone when leave is set, so the columns do not add up: the error picture is
  // taken with the list closed and the disabled one without the error text.
  sheet.AddRow(QStringLiteral("下拉框"), combo, [&](int state, bool leave) {
    switch (state) {
      case 1:
        combo->SetDroppedDown(!leave);
        TFormDriver::WaitFor([&] { return combo->DroppedDown() == !leave; });
        break;
      case 2:
        combo->SetCustomedHintText(leave ? QString() : QStringLiteral("请选择所得项目"));
        break;
      case 3:
        combo->SetEnabled(leave);
        break;
    }
  });
  sheet.Save();
}

TEST_F(KelComboBoxTest, TheToolTipWindowShowsWithoutActivation) {
  TFormDriver::Show(form);
  const HWND active = GetActiveWindow();
  // The window is taken from the box but shown by hand, which tests it apart from the list and its
  // selection.
  THintWindow* tip = combo->ToolTip();
  tip->SetColor(combo->HintBackGroundColor());
  tip->SetTextColor(0xFF00FF);
  tip->ActivateHint(Rect(100, 100, 260, 124), QStringLiteral("名称[居民身份证]    代码[201]"));
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return tip->Showing(); }));
  EXPECT_EQ(GetActiveWindow(), active);
  TRect r;
  GetWindowRect(tip->Handle(), r);
  // The rectangle is used as given, in screen coordinates, and is not fitted to the text.
  EXPECT_EQ(r, Rect(100, 100, 260, 124));
  tip->ReleaseHandle();
  EXPECT_FALSE(tip->Showing());
}

TEST_F(KelComboBoxTest, AWideSelectedItemOfTheOpenListShowsTheToolTip) {
  const QString wide = QStringLiteral("个人所得税经营所得（查账征收）年度汇算清缴申报");
  combo->Items()->Add(wide);
  combo->Items()->Add(QStringLiteral("短"));
  combo->SetActiveHintWhenHidden(true);
  // Selected before the list opens, so the tool tip has to appear without any mouse or key
  // movement.
  combo->SetItemIndex(0);
  TFormDriver::Show(form);
  const HWND active = GetActiveWindow();
  combo->SetDroppedDown(true);
  // The list opening is not enough to go on; the tool tip has to be showing before its text and
  // colours are read.
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return combo->ToolTip()->Showing(); }));
  EXPECT_EQ(combo->ToolTip()->Caption(), wide);
  EXPECT_EQ(combo->ToolTip()->TextColor(), TColor(0xFF00FF));
  EXPECT_EQ(combo->ToolTip()->Color(), combo->HintBackGroundColor());
  EXPECT_EQ(GetActiveWindow(), active);
  TFormDriver::SavePng(TFormDriver::GrabOpenList(combo), QStringLiteral("vxControls-KelComboBox-open.png"));
  combo->SetDroppedDown(false);
  EXPECT_FALSE(combo->ToolTip()->Showing()) << "closing the list hides it";
}
