// The skinned scroll bar and check box, driven as a user would.

#include "Platform/Fennick/FennickCalendar.h"
#include "Platform/Fennick/FennickCheckBox.h"
#include "Platform/Fennick/FennickGridPanel.h"
#include "Platform/Fennick/FennickScrollBar.h"

#include "Platform/UI/TestDriver/UITest.h"

#include <QImage>

namespace {

// Gives each test a fresh form. The controls are created with that form as their owner, so the
// tests don't delete them.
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
  // The kind comes before the bounds, because turning the bar swaps its width and height and would
  // spoil a box of 10 by 200.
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
  // The cases build on one another: each starts from the position the one before it left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    bar->SetPosition(c.set);
    EXPECT_EQ(bar->Position(), c.want);
  }
  // The moves are 0 to 300, 300 to 800 and 800 to 0. Setting the range and page earlier raised
  // nothing, as the position stayed at 0.
  EXPECT_EQ(changes, 3);
  // A smaller range pulls the position in, and tells so.
  bar->SetPosition(800);
  bar->SetMax(500);
  // The page is still 200, so the highest position is now 500 - 200 = 300.
  EXPECT_EQ(bar->Position(), 300);
  bar->SetPageSize(500);
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_TRUE(bar->ThumbRect().IsEmpty()) << "a page as large as the range leaves nothing to scroll";
}

// Covers the way from pixels to positions. The bar is 200 pixels long, and the range of 1000 with
// a page of 200 leaves 800 positions.
TEST_F(FennickTest, DraggingTheThumbAndClickingTheTrackMoveTheBar) {
  auto* bar = new TFennickScrollBar(form);
  bar->SetParent(form);
  bar->SetBounds(0, 280, 200, 10);
  bar->SetMax(1000);
  bar->SetPageSize(200);
  bar->SetLargeChange(100);
  TFormDriver::Show(form);
  const TRect thumb = bar->ThumbRect();
  // 200 * 200 / 1000 = 40, which leaves the thumb 160 pixels to travel.
  EXPECT_EQ(thumb.Width(), 40);
  // Taken 5 pixels into the thumb; the same 5 is in the later points, so the thumb itself moves by
  // exactly 80.
  TFormDriver::MouseDown(bar, {thumb.Left + 5, 5});
  TFormDriver::MouseMove(bar, {thumb.Left + 5 + 80, 5});
  TFormDriver::MouseUp(bar, {thumb.Left + 5 + 80, 5});
  // 80 of the 160 pixels the thumb can travel: half of the 800 positions.
  EXPECT_EQ(bar->Position(), 400);
  // The thumb now covers 80 to 120, so 195 lies behind it and the click adds one large change of
  // 100.
  TFormDriver::ClickAt(bar, {195, 5});
  EXPECT_EQ(bar->Position(), 500);
  // At position 500 the thumb starts at 100, so 2 lies in front of it and the click takes 100 off.
  TFormDriver::ClickAt(bar, {2, 5});
  EXPECT_EQ(bar->Position(), 400);
}

TEST_F(FennickTest, TheScrollBarTellsHowFarAndWhichWayItMoved) {
  auto* bar = new TFennickScrollBar(form);
  bar->SetParent(form);
  bar->SetKind(sbVertical);
  bar->SetBounds(280, 0, 10, 200);
  bar->SetMax(1000);
  bar->SetPageSize(200);
  QList<std::pair<int, TScrollDirection>> seen;
  bar->OnScroll = [&](TObject*, int amount, TScrollDirection direction) { seen.append({amount, direction}); };
  bar->SetPosition(300);
  bar->SetPosition(250);
  // Setting the position it already has must add no entry to the list.
  bar->SetPosition(250);
  bar->SetMax(400);  // the range pulls the position in to 200
  // The amounts are positive both ways, and only the direction tells them apart. The last entry
  // comes from SetMax, not from a SetPosition call.
  const QList<std::pair<int, TScrollDirection>> want{{300, sdDown}, {50, sdUp}, {50, sdUp}};
  EXPECT_EQ(seen, want);
}

TEST_F(FennickTest, TheGridPanelSharesItsAreaAndNamesTheCellUnderAPoint) {
  auto* grid = new TFennickGridPanel(form);
  grid->SetParent(form);
  grid->SetBounds(0, 0, 273, 175);
  grid->SetEqualColumns(7);
  grid->SetEqualRows(6);
  // 273 / 7 is exactly 39, while 175 / 6 is 29.17 and rounds to 29.
  EXPECT_EQ(grid->CellRect(0, 0), Rect(0, 0, 39, 29));
  EXPECT_EQ(grid->CellRect(6, 5).Right, 273) << "the last column takes what rounding leaves";
  EXPECT_EQ(grid->CellRect(6, 5).Bottom, 175);
  int column = 0, row = 0;
  // Column 2 runs from 78 up to 117 and row 2 starts at 58, so the point lies inside both.
  EXPECT_TRUE(grid->CellAt({100, 60}, column, row));
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 2);
  // 300 lies beyond the right edge at 273, and -1 in front of the left one.
  EXPECT_FALSE(grid->CellAt({300, 60}, column, row));
  EXPECT_FALSE(grid->CellAt({-1, 0}, column, row));

  int drawn = 0;
  grid->OnBeforeDrawCell = [&](TObject*, TCanvas* canvas, int c, int r, const TRect& rect) {
    ++drawn;
    if (c == 3 && r == 1) {
      canvas->Brush()->SetColor(clRed);
      canvas->FillRect(rect);
    }
  };
  TFormDriver::Show(form);
  const QImage shot = TFormDriver::Grab(grid);
  // 7 by 6 cells make 42 for one paint; the count may be higher, since showing and grabbing can
  // each paint the panel.
  EXPECT_GE(drawn, 42) << "every cell is offered to the owner";
  const TRect red = grid->CellRect(3, 1);
  EXPECT_EQ(shot.pixelColor(red.Left + 5, red.Top + 5), QColor(Qt::red));
  // Five pixels to the left is column 2, which the handler leaves alone, so the panel's white
  // shows and the red has stayed inside its cell.
  EXPECT_EQ(shot.pixelColor(red.Left - 5, red.Top + 5), QColor(Qt::white));
}

// Needs no form, so it doesn't use the fixture. The eve and the day of the Spring Festival are
// checked in both 2024 and 2025, because lunar festivals move within the solar year.
TEST(FennickCalendar, NamesHolidaysAndLunarFestivals) {
  struct {
    int year, month, day;
    const char* holiday;
    const char* lunar;
  } cases[] = {
      {2024, 1, 1, "元旦", ""},     {2024, 5, 1, "劳动节", ""},  {2024, 10, 1, "国庆节", ""},
      {2024, 2, 9, "", "除夕"},     {2024, 2, 10, "", "春节"},   {2024, 2, 24, "", "元宵节"},
      {2024, 6, 10, "", "端午节"},  {2024, 8, 10, "", "七夕节"}, {2024, 9, 17, "", "中秋节"},
      {2024, 10, 11, "", "重阳节"}, {2025, 1, 28, "", "除夕"},   {2025, 1, 29, "", "春节"},
      {2024, 3, 15, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    const TDateTime day = EncodeDate(c.year, c.month, c.day);
    EXPECT_EQ(Holiday(day), QString::fromUtf8(c.holiday));
    EXPECT_EQ(GetLunarHolDay(day), QString::fromUtf8(c.lunar));
  }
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
  // Must change the state while the click count stays at 1.
  box->SetCheckedSilently(false);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 1);
  box->SetChecked(true);
  // SetChecked raises OnClick just as a user's click does.
  EXPECT_EQ(clicks, 2);

  // Without pictures the box draws its own look; with them it shows the state's picture.
  QImage own = TFormDriver::Grab(box);
  QImage red(14, 14, QImage::Format_ARGB32);
  red.fill(Qt::red);
  TPngImage png;
  png.SetImage(red);
  // The box is checked at this point, so the picture for the checked state is the one to be seen.
  box->PicChecked()->SetGraphic(&png);
  const QImage shown = TFormDriver::Grab(box);
  EXPECT_NE(own.pixel(7, 7), shown.pixel(7, 7));
  EXPECT_EQ(shown.pixel(7, 7), QColor(Qt::red).rgb());
}

}  // namespace
