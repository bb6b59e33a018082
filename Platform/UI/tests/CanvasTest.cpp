/*
 * Checks drawing by painting on small bitmaps in memory and reading single pixels back. The shape
 * rules run from a table in which each row draws on a fresh white bitmap and names one pixel that
 * must be black and one that must still be white. The other tests cover colour conversion, the
 * byte layout of bitmaps, text measurement, font units, resources and anti-aliasing. Tests that
 * draw or load pictures call EnsureApplication first.
 */
#include "Platform/UI/TestDriver/UITest.h"

#include "Platform/UI/Graphic.h"
#include "Platform/UI/Resources.h"

namespace {

// A white 24-bit bitmap to draw on.
std::unique_ptr<TBitmap> WhiteBitmap(int w = 20, int h = 20) {
  auto b = std::make_unique<TBitmap>(w, h, pf24bit);
  return b;
}

}  // namespace

// Where a rule is about an edge, the two pixels lie on either side of it, so an error of one pixel
// fails the row: the line from 2 to 8 must reach x = 7 and leave x = 8 white.
TEST(Canvas, ShapesFollowTheOriginalPixelRules) {
  TFormDriver::EnsureApplication();
  struct Case {
    const char* what;
    std::function<void(TCanvas*)> draw;
    TPoint set;    // a pixel drawn
    TPoint clear;  // a pixel left alone
  };
  const Case cases[] = {
      {"a line leaves out its last point",
       [](TCanvas* c) {
         c->MoveTo(2, 5);
         c->LineTo(8, 5);
       },
       {7, 5},
       {8, 5}},
      {"a vertical line too",
       [](TCanvas* c) {
         c->MoveTo(3, 1);
         c->LineTo(3, 6);
       },
       {3, 5},
       {3, 6}},
      {"a rectangle's frame lies on right - 1 and bottom - 1",
       [](TCanvas* c) {
         // A clear brush leaves the inside unpainted, so what turns black comes from the pen.
         c->Brush()->SetStyle(bsClear);
         c->Rectangle(2, 2, 10, 8);
       },
       {9, 7},
       {10, 8}},
      {"a rectangle's frame leaves its inside to the brush",
       [](TCanvas* c) {
         c->Brush()->SetStyle(bsClear);
         c->Rectangle(2, 2, 10, 8);
       },
       {2, 4},
       {5, 5}},
      {"a filled rectangle excludes right and bottom",
       [](TCanvas* c) {
         c->Brush()->SetColor(clBlack);
         c->FillRect(Rect(1, 1, 4, 4));
       },
       {3, 3},
       {4, 3}},
      {"a frame rectangle is one pixel wide",
       [](TCanvas* c) {
         c->Brush()->SetColor(clBlack);
         c->FrameRect(Rect(1, 1, 9, 9));
       },
       {8, 1},
       {2, 2}},
      {"a single pixel", [](TCanvas* c) { c->SetPixel(4, 6, clBlack); }, {4, 6}, {5, 6}},
      {"the viewport origin moves the drawing",
       [](TCanvas* c) {
         SetViewportOrgEx(c->Handle(), 5, 5);
         c->SetPixel(1, 1, clBlack);
         // The pixel landed at 1 + 5 = 6 both ways. The origin goes back to 0, 0 before the loop
         // reads pixels in bitmap coordinates.
         SetViewportOrgEx(c->Handle(), 0, 0);
       },
       {6, 6},
       {1, 1}},
      {"clipping keeps drawing inside",
       [](TCanvas* c) {
         const int saved = SaveDC(c->Handle());
         IntersectClipRect(c->Handle(), 0, 0, 5, 5);
         c->Brush()->SetColor(clBlack);
         c->FillRect(Rect(0, 0, 10, 10));
         // The clip is undone before the loop reads 5, 5, which lies outside it.
         RestoreDC(c->Handle(), saved);
       },
       {4, 4},
       {5, 5}},
  };
  for (const Case& test : cases) {
    auto bitmap = WhiteBitmap();
    TCanvas* canvas = bitmap->Canvas();
    // Set before the row draws, so that lines and frames are black without each row asking for it;
    // rows that fill choose their own brush.
    canvas->Pen()->SetColor(clBlack);
    test.draw(canvas);
    EXPECT_EQ(canvas->Pixel(test.set.X, test.set.Y), clBlack) << test.what;
    EXPECT_EQ(canvas->Pixel(test.clear.X, test.clear.Y), clWhite) << test.what;
  }
}

TEST(Canvas, ColoursConvertInOnePlace) {
  // A TColor is 0x00BBGGRR: 0x00F48542 holds blue F4, green 85 and red 42, while QColor takes red
  // first.
  EXPECT_EQ(ColorToRGB(0x00F48542), 0xF48542u);
  EXPECT_EQ(ToQColor(0x00F48542), QColor(0x42, 0x85, 0xF4)) << "blue in the high byte";
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240)) << "a system colour becomes its RGB value";
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFFu);
  EXPECT_EQ(ToQColor(clNone).alpha(), 0);
  EXPECT_EQ(AlphaToQColor(MakeAlphaColor(255, 0xE8E4E3)), QColor(0xE3, 0xE4, 0xE8));
}

TEST(Canvas, BitmapsKeepTheirPixelLayoutAndTransparentColour) {
  TFormDriver::EnsureApplication();
  TBitmap bitmap(4, 2, pf24bit);
  bitmap.Canvas()->SetPixel(1, 0, RGB(10, 20, 30));
  // Three bytes a pixel put pixel 1 at bytes 3 to 5.
  const uint8_t* line = bitmap.ScanLine(0);
  EXPECT_EQ(line[3], 30) << "24-bit lines hold blue, green, red";
  EXPECT_EQ(line[4], 20);
  EXPECT_EQ(line[5], 10);
  // The bitmap has rows 0 and 1, so 2 is the first row out of range.
  EXPECT_THROW(bitmap.ScanLine(2), ERangeError);

  // In a bitmap two rows high, 0, 1 is the lower-left pixel, the one that decides the transparent
  // colour.
  bitmap.Canvas()->SetPixel(0, 1, clFuchsia);
  bitmap.SetTransparent(true);
  EXPECT_EQ(bitmap.TransparentColor(), clFuchsia) << "the lower-left pixel by default";
  TBitmap target(4, 2, pf24bit);
  target.Canvas()->Brush()->SetColor(clGreen);
  target.Canvas()->FillRect(Rect(0, 0, 4, 2));
  target.Canvas()->Draw(0, 0, &bitmap);
  EXPECT_EQ(target.Canvas()->Pixel(0, 1), clGreen) << "the transparent colour is left out";
  EXPECT_EQ(target.Canvas()->Pixel(1, 0), RGB(10, 20, 30));

  bitmap.SetSize(6, 3);
  EXPECT_EQ(bitmap.Canvas()->Pixel(1, 0), RGB(10, 20, 30)) << "a resize keeps the picture";
  // The point 5, 2 lies outside the old 4 by 2 area, so it shows what a resize fills new room
  // with.
  EXPECT_EQ(bitmap.Canvas()->Pixel(5, 2), clWhite);
}

TEST(Canvas, TextIsMeasuredAndDrawnInTheFont) {
  TFormDriver::EnsureApplication();
  auto bitmap = WhiteBitmap(120, 30);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Font()->SetName(QStringLiteral("微软雅黑"));
  // A negative height gives the size of the characters without the extra leading of the line.
  canvas->Font()->SetHeight(-14);
  const TSize chinese = canvas->TextExtent(QStringLiteral("确定"));
  // Lower bounds rather than exact sizes: 24 allows 12 pixels for each of the two characters.
  EXPECT_GE(chinese.cx, 24);
  EXPECT_GE(chinese.cy, 14);
  EXPECT_LT(canvas->TextWidth(QStringLiteral("a")), canvas->TextWidth(QStringLiteral("aaaa")));
  canvas->Font()->SetColor(clBlack);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(2, 2, QStringLiteral("保存"));
  int dark = 0;
  for (int x = 0; x < 60; ++x)
    for (int y = 0; y < 30; ++y)
      if (GetRValue(canvas->Pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 20) << "the Chinese glyphs were drawn";
  TRect r = Rect(0, 0, 120, 30);
  // DT_CALCRECT draws nothing and shrinks the rectangle to the text. The expected size is that of
  // the other text because both hold two full-width characters.
  EXPECT_EQ(canvas->DrawText(QStringLiteral("保存"), r, DT_CALCRECT | DT_SINGLELINE), chinese.cy);
  EXPECT_EQ(r.Width(), chinese.cx);
}

TEST(Canvas, FontHeightAndSize) {
  TFont font;
  font.SetSize(11);
  // At 96 pixels per inch 11 points are 11 * 96 / 72 = 14.67 pixels, rounded to 15.
  EXPECT_EQ(font.Height(), -15);
  font.SetHeight(-14);
  // Back the other way, 14 * 72 / 96 = 10.5, which becomes 11.
  EXPECT_EQ(font.Size(), 11) << "points round half away from zero, as MulDiv does";
  EXPECT_EQ(font.ToQFont().pixelSize(), 14);
}

TEST(Canvas, PicturesComeFromCompiledInResources) {
  TFormDriver::EnsureApplication();
  ASSERT_TRUE(ResourceExists(QStringLiteral("TestGlyph"), QStringLiteral("png"))) << "names and types ignore case";
  TPicture picture;
  picture.LoadFromData(ResourceData(QStringLiteral("TESTGLYPH"), QStringLiteral("PNG")), QStringLiteral(".png"));
  EXPECT_EQ(picture.Width(), 64);
  EXPECT_EQ(picture.Height(), 16);
  EXPECT_THROW(ResourceData(QStringLiteral("NoSuchPicture"), QStringLiteral("PNG")), EResNotFound);
}

TEST(Canvas, AntialiasedPathsBlendTheirEdges) {
  TFormDriver::EnsureApplication();
  auto bitmap = WhiteBitmap(40, 40);
  TCanvas* canvas = bitmap->Canvas();
  TGraphicsPath path;
  // The box runs from 5 to 35, so the circle has its centre at 20, 20 and a radius of 15; the
  // point 1, 1 is well outside.
  path.AddArc(5, 5, 30, 30, 0, 360);
  path.CloseFigure();
  canvas->SetAntialiasing(true);
  canvas->FillPath(path, MakeAlphaColor(255, clBlack));
  EXPECT_EQ(canvas->Pixel(20, 20), clBlack);
  EXPECT_EQ(canvas->Pixel(1, 1), clWhite);
  bool blended = false;
  // Row 20 crosses the circle near x = 5 and x = 35. Black on white gives greys, so the red part
  // alone tells a shade between.
  for (int x = 0; x < 40 && !blended; ++x) {
    const int r = GetRValue(canvas->Pixel(x, 20));
    blended = r > 0 && r < 255;
  }
  EXPECT_TRUE(blended) << "the edge of an anti-aliased figure has shades between";
}
