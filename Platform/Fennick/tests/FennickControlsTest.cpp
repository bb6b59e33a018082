// The skinned scroll bar and check box, driven as a user would.

#include "Platform/Fennick/FennickCheckBox.h"
#include "Platform/Fennick/FennickScrollBar.h"

#include "Platform/UI/TestDriver/UITest.h"

#include <QImage>

namespace {

class FennickTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(300, 300);
    form->SetColor(clWhite);
  }
  TForm* form = nullptr;
};

TEST_F(FennickTest, TheScrollBarHoldsItsPositionInsideTheRangeLessThePage) {
  auto* bar = new TFennickScrollBar(form);
  bar->SetParent(form);
  bar->SetKind(sbVertical);
  bar->SetBounds(280, 0, 10, 200);
  int changes = 0;
  bar->OnChange = [&](TObject*) { ++changes; };
  bar->SetMax(1000);
  bar->SetPageSize(200);
  struct {
    const char* rule;
    int set, want;
  } cases[] = {
      {"inside the range", 300, 300},
      {"past the end stops a page before the maximum", 5000, 800},
      {"below the minimum", -10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    bar->SetPosition(c.set);
    EXPECT_EQ(bar->Position(), c.want);
  }
  EXPECT_EQ(changes, 3);
  // A smaller range pulls the position in, and tells so.
  bar->SetPosition(800);
  bar->SetMax(500);
  EXPECT_EQ(bar->Position(), 300);
  bar->SetPageSize(500);
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_TRUE(bar->ThumbRect().IsEmpty()) << "a page as large as the range leaves nothing to scroll";
}

TEST_F(FennickTest, DraggingTheThumbAndClickingTheTrackMoveTheBar) {
  auto* bar = new TFennickScrollBar(form);
  bar->SetParent(form);
  bar->SetBounds(0, 280, 200, 10);
  bar->SetMax(1000);
  bar->SetPageSize(200);
  bar->SetLargeChange(100);
  TFormDriver::Show(form);
  const TRect thumb = bar->ThumbRect();
  EXPECT_EQ(thumb.Width(), 40);
  TFormDriver::MouseDown(bar, {thumb.Left + 5, 5});
  TFormDriver::MouseMove(bar, {thumb.Left + 5 + 80, 5});
  TFormDriver::MouseUp(bar, {thumb.Left + 5 + 80, 5});
  // 80 of the 160 pixels the thumb can travel: half of the 800 positions.
  EXPECT_EQ(bar->Position(), 400);
  TFormDriver::ClickAt(bar, {195, 5});
  EXPECT_EQ(bar->Position(), 500);
  TFormDriver::ClickAt(bar, {2, 5});
  EXPECT_EQ(bar->Position(), 400);
}

TEST_F(FennickTest, TheCheckBoxTogglesOnClickAndCanBeSetWithoutFiringIt) {
  auto* box = new TFennickCheckBox(form);
  box->SetParent(form);
  box->SetBounds(6, 15, 14, 14);
  box->SetColor(RGB(0xF4, 0xF6, 0xF9));
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  TFormDriver::Show(form);
  TFormDriver::Click(box);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(clicks, 1);
  box->SetCheckedSilently(false);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 1);
  box->SetChecked(true);
  EXPECT_EQ(clicks, 2);

  // Without pictures the box draws its own look; with them it shows the state's picture.
  QImage own = TFormDriver::Grab(box);
  QImage red(14, 14, QImage::Format_ARGB32);
  red.fill(Qt::red);
  TPngImage png;
  png.SetImage(red);
  box->PicChecked()->SetGraphic(&png);
  const QImage shown = TFormDriver::Grab(box);
  EXPECT_NE(own.pixel(7, 7), shown.pixel(7, 7));
  EXPECT_EQ(shown.pixel(7, 7), QColor(Qt::red).rgb());
}

}  // namespace
