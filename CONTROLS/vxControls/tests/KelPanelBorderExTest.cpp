/*
 * Tests a bordered panel whose top edge can carry a pointer, by setting its properties, grabbing
 * it as an image and reading single pixels. The expected positions follow from the panel's size
 * and the pointer's offset, length and height, so a changed default moves them. The horizontal
 * scroll bar is tested through its properties alone: when it shows, and that it keeps to the
 * bottom edge as the panel is resized.
 */
#include "CONTROLS/vxControls/KelPanelBorderEx.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <gtest/gtest.h>

namespace {

// The panel is 300 x 180, the size from which all pixel positions below are worked out; its last
// column is 299 and its last row 179.
class PanelBorderEx : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(340, 220);
    form->SetColor(clWhite);
    panel = new TKelPanelBorderEx(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 300, 180);
  }
  // Turns the pixel into a TColor, so that it compares directly with the constants and property
  // values.
  static TColor PixelOf(const QImage& image, int x, int y) { return FromQColor(QColor(image.pixel(x, y))); }
  TForm* form = nullptr;
  TKelPanelBorderEx* panel = nullptr;
};

// Blue is in the high byte: the body is red 0xF9, green 0xFA, blue 0xFD. The two colours are close
// to each other and to white, so the tests compare them exactly.
constexpr TColor kBody = 0xFDFAF9;
constexpr TColor kBorder = 0xE4E0DE;

}  // namespace

TEST_F(PanelBorderEx, ANewPanel) {
  // A second panel, because the fixture has already given its own one other bounds.
  auto* fresh = new TKelPanelBorderEx(form);
  EXPECT_EQ(fresh->Width(), 200);
  EXPECT_EQ(fresh->Height(), 180);
  EXPECT_EQ(fresh->Color(), kBody);
  EXPECT_EQ(fresh->BorderColor(), kBorder);
  EXPECT_EQ(fresh->BorderSides(), TVandleSides(sdTop));
  EXPECT_EQ(fresh->SharpCornersSides(), scsRight);
  EXPECT_EQ(fresh->SharpCornersHeight(), 10);
  EXPECT_EQ(fresh->SharpCornersOffset(), 86);
  EXPECT_EQ(fresh->SharpCornersLen(), 26);
  EXPECT_EQ(fresh->SharpCornersOutSideColor(), clWhite);
  ASSERT_NE(fresh->HorzScrollBar(), nullptr);
}

TEST_F(PanelBorderEx, ThePointerOpensIntoTheBody) {
  // The offset counts from the right edge to the tip: 300 - 82 = 218. The default length of 26
  // puts the base 13 to either side, at 205 and 231, and the default height of 10 puts it on row
  // 10.
  panel->SetSharpCornersOffset(82);
  TFormDriver::Show(form);
  const QImage image = TFormDriver::Grab(panel);
  // Tip at 300 - 82 on row 0, base from 205 to 231 on row 10.
  EXPECT_EQ(PixelOf(image, 218, 0), kBorder);
  // On the tip's row but 18 pixels to its left, so already outside the pointer.
  EXPECT_EQ(PixelOf(image, 200, 0), clWhite);
  EXPECT_EQ(PixelOf(image, 205, 10), kBorder);
  EXPECT_EQ(PixelOf(image, 231, 10), kBorder);
  // Inside the base the body's colour runs on: the pointer is open.
  for (int x : {206, 218, 230}) EXPECT_EQ(PixelOf(image, x, 10), kBody) << x;
  // On row 6 the pointer is about 13 * 6 / 10 = 7.8 pixels wide on either side of the tip, so x =
  // 218 lies well inside it.
  EXPECT_EQ(PixelOf(image, 218, 6), kBody);
  // Outside the pointer the body's top line, and the strip above it.
  EXPECT_EQ(PixelOf(image, 100, 10), kBorder);
  EXPECT_EQ(PixelOf(image, 100, 5), clWhite);
  EXPECT_EQ(PixelOf(image, 100, 100), kBody);
}

TEST_F(PanelBorderEx, PointerFromTheLeftAndNone) {
  panel->SetSharpCornersSides(scsLeft);
  // With scsLeft the offset counts from the left edge, so the tip is at x = 40 itself.
  panel->SetSharpCornersOffset(40);
  TFormDriver::Show(form);
  QImage image = TFormDriver::Grab(panel);
  EXPECT_EQ(PixelOf(image, 40, 0), kBorder);
  EXPECT_EQ(PixelOf(image, 40, 6), kBody);
  panel->SetSharpCornersSides(scsNone);
  // The panel is already on screen, so the repaint has to run before the second grab.
  TFormDriver::ProcessMessages();
  image = TFormDriver::Grab(panel);
  // Only the base panel's drawing: its top border on row 0.
  EXPECT_EQ(PixelOf(image, 40, 0), kBorder);
  EXPECT_EQ(PixelOf(image, 40, 6), kBody);
}

TEST_F(PanelBorderEx, TheOtherSidesFrameTheBody) {
  panel->SetBorderSides(AllVandleSides);
  TFormDriver::Show(form);
  const QImage image = TFormDriver::Grab(panel);
  EXPECT_EQ(PixelOf(image, 0, 100), kBorder);
  EXPECT_EQ(PixelOf(image, 299, 100), kBorder);
  EXPECT_EQ(PixelOf(image, 150, 179), kBorder);
  // The side borders belong to the body, which starts at the pointer's base on row 10; row 5 is
  // still in the strip above and stays white.
  EXPECT_EQ(PixelOf(image, 0, 5), clWhite);
  // One pixel in from the left border the body begins, so the border is a single pixel wide.
  EXPECT_EQ(PixelOf(image, 1, 100), kBody);
}

TEST_F(PanelBorderEx, TheScrollBarShowsOnlyWhileThereIsSomethingToScroll) {
  TFennickScrollBar* bar = panel->HorzScrollBar();
  TFormDriver::Show(form);
  EXPECT_FALSE(bar->Visible());
  bar->SetMax(100);
  // A page as large as the range leaves nothing to scroll; only the larger maximum of 400 brings
  // the bar up. The change shows at once, without messages being processed.
  bar->SetPageSize(100);
  EXPECT_FALSE(bar->Visible());
  bar->SetMax(400);
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(bar->Kind(), sbHorizontal);
  EXPECT_EQ(bar->Top() + bar->Height(), panel->ClientHeight());
  EXPECT_EQ(bar->Width(), panel->ClientWidth());
  // Resizing must move and stretch the bar again, since its position was worked out for the old
  // client area.
  panel->SetBounds(10, 10, 260, 150);
  EXPECT_EQ(bar->Top() + bar->Height(), panel->ClientHeight());
  EXPECT_EQ(bar->Width(), panel->ClientWidth());
}

TEST_F(PanelBorderEx, ContactSheet) {
  TFormDriver::Show(form);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("KelPanelBorderEx"),
                      {QStringLiteral("右侧指针"), QStringLiteral("左侧指针"), QStringLiteral("无指针")});
  sheet.AddRow(QStringLiteral("指针面板"), panel, [&](int state, bool leave) {
    // Leaving any state goes back to scsRight, the default; on entry, state 0 is right, 1 left and
    // 2 none.
    panel->SetSharpCornersSides(leave ? scsRight : state == 1 ? scsLeft : state == 2 ? scsNone : scsRight);
    TFormDriver::ProcessMessages();
  });
  EXPECT_FALSE(sheet.Save().isEmpty());
}
