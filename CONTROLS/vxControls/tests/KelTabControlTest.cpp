/*
 * Checks a tab control from four sides: its defaults, which tabs switch each other off, what a
 * click does, and which pixels it paints. The fixture gives each test a white form and builds tabs
 * on a chosen parent with a chosen group, since these two values decide the exclusion. Painting is
 * checked by grabbing the control as an image and comparing single pixels with positions worked
 * out from the measured caption. The last test writes a picture sheet of the two states.
 */
#include "CONTROLS/vxControls/KelTabControl.h"

#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <gtest/gtest.h>

namespace {

class TabControl : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(360, 160);
    form->SetColor(clWhite);
  }
  // The form owns the tab whatever its parent is. Width and height stay at the control's defaults,
  // 70 by 31, on which the pixel sums below rest.
  TKelTabControl* Tab(TWinControl* parent, int left, int group, const char* caption = "申报表") {
    auto* t = new TKelTabControl(form);
    t->SetParent(parent);
    t->SetLeft(left);
    t->SetTop(10);
    t->SetGroup(group);
    t->SetCaption(QString::fromUtf8(caption));
    return t;
  }
  // TColor holds blue in the high byte, so an expected 0xF48542 means red 42, green 85, blue F4.
  static TColor PixelOf(const QImage& image, int x, int y) { return FromQColor(QColor(image.pixel(x, y))); }
  TForm* form = nullptr;
};

}  // namespace

TEST_F(TabControl, ANewTab) {
  TKelTabControl* t = Tab(form, 0, 0);
  EXPECT_EQ(t->Width(), 70);
  EXPECT_EQ(t->Height(), 31);
  EXPECT_EQ(t->Cursor(), crHandPoint);
  EXPECT_EQ(t->Color(), clWhite);
  EXPECT_EQ(t->ActiveColor(), 0xF48542u);
  EXPECT_EQ(t->LineOffsetHorz(), 6);
  EXPECT_EQ(t->LineOffsetVert(), 6);
  EXPECT_EQ(t->LineSize(), 2);
  EXPECT_EQ(t->ActiveFont()->Name(), QStringLiteral("微软雅黑"));
  EXPECT_EQ(t->ActiveFont()->Color(), 0xF48542u);
  // The active font is the kit font as it was at creation.
  t->Font()->SetSize(20);
  EXPECT_NE(t->ActiveFont()->Size(), 20);
  t->SetActiveColor(0x0000FF);
  EXPECT_EQ(t->ActiveFont()->Color(), 0x0000FFu);
}

TEST_F(TabControl, ActiveExcludesOnlyTheSameGroupOnTheSameParent) {
  auto* other = new TPanel(form);
  other->SetParent(form);
  other->SetBounds(0, 60, 360, 60);
  TKelTabControl* a = Tab(form, 0, 1);
  TKelTabControl* b = Tab(form, 80, 1);
  TKelTabControl* loose1 = Tab(form, 160, 0);
  TKelTabControl* loose2 = Tab(form, 240, 0);
  TKelTabControl* elsewhere = Tab(other, 0, 1);
  // All four are activated before anything is checked, so an exclusion reaching too far would
  // already have switched off an earlier one.
  a->SetActive(true);
  elsewhere->SetActive(true);
  loose1->SetActive(true);
  loose2->SetActive(true);
  // Group 0 leaves the others as they are; another parent is another group.
  EXPECT_TRUE(a->Active());
  EXPECT_TRUE(elsewhere->Active());
  EXPECT_TRUE(loose1->Active());
  EXPECT_TRUE(loose2->Active());
  b->SetActive(true);
  EXPECT_FALSE(a->Active());
  EXPECT_TRUE(b->Active());
  EXPECT_TRUE(elsewhere->Active());
  // Deactivating activates no other: the group may have none.
  b->SetActive(false);
  EXPECT_FALSE(a->Active());
  EXPECT_FALSE(b->Active());
}

TEST_F(TabControl, AClickDoesNotActivate) {
  TKelTabControl* t = Tab(form, 0, 1);
  int clicks = 0;
  t->OnClick = [&](TObject*) { ++clicks; };
  TFormDriver::Show(form);
  TFormDriver::Click(t);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(t->Active());
}

TEST_F(TabControl, TheLineUnderTheCaption) {
  TKelTabControl* t = Tab(form, 0, 1);
  TKelTabControl* wide = Tab(form, 100, 1, "扣缴所得税报告表明细");
  TFormDriver::Show(form);
  TCanvas measure;
  measure.SetFont(t->Font());
  const int tw = measure.TextWidth(t->Caption()), th = measure.TextHeight(t->Caption());
  // Follows the layout of a centred caption. With a text 42 wide and 16 high, x is 14 and row is 7
  // - 2 + 16 + 6 = 27; the line then runs from 8 to 61, six pixels beyond the text on both sides.
  const int x = (70 - tw) / 2, row = (31 - th) / 2 - 2 + th + 6;
  QImage image = TFormDriver::Grab(t);
  EXPECT_EQ(PixelOf(image, x - 6, row), 0xD8D3D1u);
  EXPECT_EQ(PixelOf(image, x + tw + 5, row), 0xD8D3D1u);
  EXPECT_EQ(PixelOf(image, x - 8, row), clWhite);
  t->SetActive(true);
  TFormDriver::ProcessMessages();
  image = TFormDriver::Grab(t);
  EXPECT_EQ(PixelOf(image, 35, row), 0xF48542u);
  // A caption wider than the tab: its line starts left of the tab and is clipped.
  image = TFormDriver::Grab(wide);
  EXPECT_EQ(PixelOf(image, 0, row), 0xD8D3D1u);
  EXPECT_EQ(PixelOf(image, 69, row), 0xD8D3D1u);
}

TEST_F(TabControl, ContactSheet) {
  TKelTabControl* t = Tab(form, 0, 1);
  TFormDriver::Show(form);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("KelTabControl"),
                      {QStringLiteral("未选中"), QStringLiteral("选中")});
  sheet.AddRow(QStringLiteral("页签"), t, [&](int state, bool leave) {
    // Leaving a state passes leave as true, so the tab ends inactive again.
    t->SetActive(state == 1 && !leave);
    TFormDriver::ProcessMessages();
  });
  EXPECT_FALSE(sheet.Save().isEmpty());
}
