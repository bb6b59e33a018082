/*
 * Checks the drawing helpers, colour arithmetic, button faces and resource loading of the
 * controls. Most drawing tests paint into a bitmap in memory and then compare single pixels, so
 * the bitmap is filled with a known colour first and the sample points are chosen away from text
 * and edges that vary. Tests that draw call TFormDriver::EnsureApplication before they paint.
 * Colours written as numbers have blue in the high byte and red in the low one. One test saves a
 * contact sheet for a person to look at, and one needs a shown form, because it paints a parent's
 * background.
 */
#include "CONTROLS/vxControls/KelButtons.h"
#include "CONTROLS/vxControls/KelCommon.h"
#include "CONTROLS/vxControls/KelGrafx.h"
#include "CONTROLS/vxControls/KelPublic.h"
#include "CONTROLS/vxControls/KelResource.h"

#include "Platform/UI/Panel.h"
#include "Platform/UI/Resources.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <gtest/gtest.h>

namespace {

// The fill gives every pixel a known value, so a test can also prove that a pixel was left alone.
// The caller owns the bitmap.
std::unique_ptr<TBitmap> Sheet(int w, int h, TColor background = clWhite) {
  auto b = std::make_unique<TBitmap>(w, h, pf24bit);
  b->Canvas()->Brush()->SetColor(background);
  b->Canvas()->FillRect(Rect(0, 0, w, h));
  return b;
}

// The state refers to the caller's font, which therefore has to outlive the drawing call.
TKelButtonState Face(const TFont* font, TColor fill, TColor border, TColor text, TColor halo, bool enabled = true) {
  TKelButtonState s;
  s.Caption = QStringLiteral("保存");
  s.Font = font;
  s.FillColor = fill;
  s.BorderColor = border;
  s.TextColor = text;
  s.HaloColor = halo;
  s.Enabled = enabled;
  return s;
}

}  // namespace

TEST(KelPublic, RoundedFrameSetsRingsAndCorners) {
  TFormDriver::EnsureApplication();
  const TColor border = 0x111111, halo = 0x222222;
  // Black differs from the frame's two colours and from the white of its corners, so each pixel
  // the frame sets stands out from the untouched ones.
  auto b = Sheet(20, 12, clBlack);
  TCanvas* c = b->Canvas();
  DrawRoundedFrame(c, Rect(0, 0, 20, 12), border, halo);
  struct Pixel {
    int x, y;
    TColor expected;
  };
  // The right and bottom corners mirror the top left one, with x becoming 19 - x and y becoming 11
  // - y. The halo at (3, 2), for example, turns up at (16, 9) in the bottom right corner.
  const Pixel pixels[] = {
      {10, 0, halo},     {10, 11, halo},   {0, 6, halo},    {19, 6, halo},    // outer ring
      {10, 1, border},   {10, 10, border}, {1, 6, border},  {18, 6, border},  // inner ring
      {0, 0, clWhite},   {2, 0, clWhite},  {0, 2, clWhite}, {1, 1, clWhite},  // top-left corner
      {2, 1, halo},      {1, 2, halo},     {2, 3, halo},    {3, 2, halo},
      {2, 2, border},    {19, 0, clWhite}, {17, 1, halo},   {17, 2, border},  // top-right mirrored
      {0, 11, clWhite},  {2, 10, halo},    {2, 9, border},                    // bottom-left mirrored
      {19, 11, clWhite}, {16, 9, halo},    {17, 9, border},                   // bottom-right mirrored
      {10, 6, clBlack},                                                       // inside untouched
  };
  for (const Pixel& p : pixels) EXPECT_EQ(c->Pixel(p.x, p.y), p.expected) << "pixel (" << p.x << ", " << p.y << ")";

  // Below 8 pixels the corners still all get set, overwriting one another in
  // the order top-left, bottom-left, bottom-right, top-right.
  auto small = Sheet(6, 3, clBlack);
  // In a frame of 6 by 3 the mirrored corners overlap. Bottom-left puts its halo from (1, 2) at
  // (1, 0), since y becomes 2 - y. Bottom-right puts (3, 2) at (2, 0), since x becomes 5 - x.
  // Top-right, drawn last, puts its halo at (2, 2) and its white at (3, 0). A change of drawing
  // order breaks these four checks.
  DrawRoundedFrame(small->Canvas(), Rect(0, 0, 6, 3), border, halo);
  EXPECT_EQ(small->Canvas()->Pixel(1, 0), halo) << "bottom-left over top-left's white";
  EXPECT_EQ(small->Canvas()->Pixel(2, 0), halo) << "bottom-right over bottom-left's border";
  EXPECT_EQ(small->Canvas()->Pixel(2, 2), halo) << "top-right last";
  EXPECT_EQ(small->Canvas()->Pixel(3, 0), clWhite) << "top-right last";
}

TEST(KelPublic, ChevronIsTwoDiagonalStrokes) {
  TFormDriver::EnsureApplication();
  auto b = Sheet(20, 20);
  // The point given is the tip. With true the arms run downwards from it, with false upwards, one
  // pixel sideways for each row.
  DrawChevron(b->Canvas(), {10, 5}, true, clBlack);
  DrawChevron(b->Canvas(), {10, 18}, false, clRed);
  for (int i = 0; i <= 4; ++i) {
    EXPECT_EQ(b->Canvas()->Pixel(10 - i, 5 + i), clBlack);
    EXPECT_EQ(b->Canvas()->Pixel(10 + i, 5 + i), clBlack);
    EXPECT_EQ(b->Canvas()->Pixel(10 + i, 18 - i), clRed);
  }
  // At row 7 the arms are at x = 8 and x = 12, so x = 10 lies between them.
  EXPECT_EQ(b->Canvas()->Pixel(10, 7), clWhite) << "only the outline is set";
}

TEST(KelPublic, KitFont) {
  TFont font;
  SetHouseFont(&font);
  EXPECT_EQ(font.Name(), QStringLiteral("微软雅黑"));
  EXPECT_EQ(font.Height(), -14);
  // A height of 14 pixels is 14 * 72 / 96 = 10.5 points at 96 dots per inch, which is rounded up
  // to 11.
  EXPECT_EQ(font.Size(), 11);
  EXPECT_EQ(font.Color(), 0x333333u);
  EXPECT_EQ(font.Charset(), GB2312_CHARSET);
  EXPECT_EQ(KelStateColors->ErrorBorder, 0x4155FCu);
  // Left, top, width and height become edges: 3 + 10 = 13 and 4 + 20 = 24.
  EXPECT_EQ(BoundsToRect(3, 4, 10, 20), Rect(3, 4, 13, 24));
}

TEST(KelCommon, ColourArithmetic) {
  EXPECT_EQ(RgbToHls(clRed), (THls{0, 240, 120}));
  EXPECT_EQ(RgbToHls(clWhite), (THls{0, 0, 240}));
  // The parts are hue, saturation and luminance on a scale of 240. Here red is 66 and blue 244, so
  // luminance is (66 + 244) * 240 / 510, about 146.
  EXPECT_EQ(RgbToHls(0xF48542), (THls{145, 214, 146}));
  EXPECT_EQ(HlsToRgb(0, 240, 120), clRed);
  for (const auto& [s, l] : {std::pair{240, 120}, {100, 60}, {200, 200}})
    EXPECT_EQ(HlsToRgb(239, s, l), HlsToRgb(0, s, l)) << "hue 239 comes round to hue 0";
  EXPECT_EQ(HlsToRgb(80, 0, 0), clBlack);
  // White cannot get lighter nor black darker: the result stops at the end of the range for small
  // and large amounts alike.
  for (int amount : {1, 50, 255}) {
    EXPECT_EQ(LightenColor(clWhite, amount), clWhite);
    EXPECT_EQ(DarkenColor(clBlack, amount), clBlack);
  }
  EXPECT_EQ(AdjustLuminance(clBtnFace, 0), clBtnFace) << "a zero step keeps even a system colour";
  EXPECT_EQ(AdjustLuminance(0x808080, -20), DarkenColor(0x808080, 20));
  EXPECT_EQ(AdjustLuminance(0x808080, 20), LightenColor(0x808080, 20));
  // Unlike AdjustLuminance with a zero step, DarkenColor resolves the system colour even when the
  // amount is 0. The result is a plain RGB value and no longer follows the system colour.
  EXPECT_EQ(DarkenColor(clBtnFace, 0), RGB(240, 240, 240)) << "system colours are arithmetic on their RGB value";
  // The third argument is the first colour's share out of 255: 255 * 128 / 255 = 128 for each
  // part. A share of 255 gives the first colour alone, 0 the second.
  EXPECT_EQ(MixColors(clWhite, clBlack, 128), RGB(128, 128, 128));
  EXPECT_EQ(MixColors(clRed, clBlue, 255), clRed);
  EXPECT_EQ(MixColors(clRed, clBlue, 0), clBlue);
  EXPECT_EQ(MinInt(3, -4), -4);
  EXPECT_EQ(MaxInt(3, -4), 3);
}

TEST(KelCommon, EnabledAlongTheParentChain) {
  TFormDriver::EnsureApplication();
  TPanel outer(nullptr);
  auto* inner = new TPanel(&outer);
  inner->SetParent(&outer);
  EXPECT_TRUE(IsEnabledWithParents(inner));
  outer.SetEnabled(false);
  // Disabling the parent leaves the child's own flag set, so Enabled alone does not tell whether
  // the child can be used. IsEnabledWithParents has to look at the whole chain.
  EXPECT_TRUE(inner->Enabled());
  EXPECT_FALSE(IsEnabledWithParents(inner));
  EXPECT_FALSE(IsEnabledWithParents(&outer));
  EXPECT_EQ(DetectXPColorScheme(), 0) << "no theme value: the default scheme";
}

TEST(KelButtons, ColourStylePresets) {
  // The custom style has no preset, so callers must be ready for a null pointer.
  EXPECT_EQ(GetColorStylePreset(lcsCustom), nullptr);
  const TColorStylePreset* blue = GetColorStylePreset(lcsBlue);
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->Color, 0xFF8000u);
  EXPECT_EQ(blue->Style, bsModern);
  const TColorStylePreset* flat = GetColorStylePreset(lcsUltraFlat2);
  EXPECT_EQ(flat->Color, clBtnFace);
  EXPECT_EQ(flat->ColorWhenDown, 0x24DABCu);
  EXPECT_TRUE(flat->Flat);
  EXPECT_EQ(flat->Style, bsNormal);
  EXPECT_EQ(GetColorStylePreset(lcsAqua)->LightColor, 0xFCE6D4u);
}

TEST(KelButtons, FacesOfTheKindsAndStates) {
  TFormDriver::EnsureApplication();
  TFont font;
  SetHouseFont(&font);
  // Inside this test the struct hides the helper function of the same name, which is why the table
  // calls ::Face.
  struct Face {
    const char* what;
    TKelButtonState state;
    TColor fill;    // at (4, 4), away from the caption
    TColor border;  // the inner ring (middle of the top edge, row 1)
    TColor halo;    // the outer ring (row 0)
  };
  // In the disabled case the rings come from other fields: the outer ring takes the border colour,
  // the inner one the fill. The halo may therefore be clNone.
  const Face faces[] = {
      {"normal", ::Face(&font, 0xDB7435, 0xDB7435, 0xFFFFFF, 0xF48542), 0xDB7435, 0xDB7435, 0xF48542},
      {"cancel", ::Face(&font, 0xFFFFFF, 0xF48542, 0xF48542, 0xF9F8F8), 0xFFFFFF, 0xF48542, 0xF9F8F8},
      {"close, hot", ::Face(&font, 0xF9F6F4, 0xD8D3D1, 0x333333, 0xFBD3BB), 0xF9F6F4, 0xD8D3D1, 0xFBD3BB},
      {"disabled", ::Face(&font, 0xF5F2F0, 0xE8E4E3, 0x999999, clNone, false), 0xF5F2F0, 0xF5F2F0, 0xE8E4E3},
  };
  for (const Face& f : faces) {
    auto b = Sheet(60, 32);
    DrawKelButton(b->Canvas(), 60, 32, f.state);
    TCanvas* c = b->Canvas();
    EXPECT_EQ(c->Pixel(4, 4), f.fill) << f.what;
    EXPECT_EQ(c->Pixel(30, 1), f.border) << f.what;
    EXPECT_EQ(c->Pixel(30, 0), f.halo) << f.what;
    bool textDrawn = false;
    // Any pixel in the middle that differs from the fill counts as text, so the check does not
    // depend on the shapes of the glyphs.
    for (int x = 15; x < 45 && !textDrawn; ++x)
      for (int y = 8; y < 24 && !textDrawn; ++y) textDrawn = c->Pixel(x, y) != f.fill;
    EXPECT_TRUE(textDrawn) << f.what << ": the caption is drawn";
  }
  // The anti-aliasing table of a disabled face's corners.
  auto b = Sheet(60, 32);
  DrawKelButton(b->Canvas(), 60, 32, faces[3].state);
  // One sample from each corner, clockwise order aside: the face is 60 by 32, so its last column
  // is 59 and its last row 31.
  EXPECT_EQ(b->Canvas()->Pixel(1, 1), 0xE9E6E4u);
  EXPECT_EQ(b->Canvas()->Pixel(58, 0), 0xF8F8F6u);
  EXPECT_EQ(b->Canvas()->Pixel(0, 29), 0xEAE6E5u);
  EXPECT_EQ(b->Canvas()->Pixel(57, 31), 0xE9E5E4u);
}

TEST(KelButtons, GlyphOfNoFramesKeepsTheSeparatingBlank) {
  TFormDriver::EnsureApplication();
  TFont font;
  SetHouseFont(&font);
  // The picture's content does not matter, because with NumGlyphs at 0 no frame of it is drawn.
  TBitmap glyph(16, 16, pf24bit);
  auto leftmostText = [&](const TGraphic* g) {
    TKelButtonState s;
    s.Caption = QStringLiteral("确定");
    s.Font = &font;
    // Fill, border and halo are all white, so the first dark pixel can only belong to the caption.
    s.FillColor = clWhite;
    s.BorderColor = clWhite;
    s.HaloColor = clWhite;
    s.TextColor = clBlack;
    s.Glyph = g;
    s.NumGlyphs = 0;
    auto b = Sheet(100, 32);
    DrawKelButton(b->Canvas(), 100, 32, s);
    // Columns are the outer loop, so the first hit is the leftmost one; -1 means that no dark
    // pixel was found.
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 32; ++y)
        if (GetRValue(b->Canvas()->Pixel(x, y)) < 100) return x;
    return -1;
  };
  const int plain = leftmostText(nullptr);
  const int withBlank = leftmostText(&glyph);
  // Without this check a caption that was never drawn would give -1, and the comparison below
  // could pass for the wrong reason.
  ASSERT_GE(plain, 0);
  EXPECT_GT(withBlank, plain) << "the blank before the caption moves it right; no glyph image is drawn";
}

TEST(KelButtons, EveryKindAndStateAsAPicture) {
  TFormDriver::EnsureApplication();
  TFont font;
  SetHouseFont(&font);
  // The palette of the speed button, drawn as the sheet a person checks.
  struct Row {
    const char* caption;
    TColor fills[2], borders[2], texts[2], halos[2];  // hot, not hot
  };
  const Row rows[] = {
      {"普通", {0xDB7435, 0xDB7435}, {0xDB7435, 0xDB7435}, {0xFFFFFF, 0xFFFFFF}, {0xF48542, 0xF48542}},
      {"确定", {0xDB7435, 0xDB7435}, {0xDB7435, 0xDB7435}, {0xFFFFFF, 0xFFFFFF}, {0xF48542, 0xF48542}},
      {"取消", {0xFFF4EA, 0xFFFFFF}, {0xF48542, 0xF48542}, {0xF48542, 0xF48542}, {0xFBD3BB, 0xF9F8F8}},
      {"关闭", {0xF9F6F4, 0xFFFFFF}, {0xD8D3D1, 0xD9D9D9}, {0x333333, 0x333333}, {0xFBD3BB, 0xF9F8F8}},
      {"下一步", {0xE6F0FF, 0xFFFFFF}, {0x086BFF, 0x086BFF}, {0x086BFF, 0x086BFF}, {0xFBD3BB, 0xF9F8F8}},
  };
  const int W = 88, H = 32;
  TContactSheet sheet(
      QStringLiteral("vxControls"), QStringLiteral("KelButtons"),
      {QStringLiteral("常态"), QStringLiteral("悬停"), QStringLiteral("悬停按下"), QStringLiteral("禁用")});
  for (const Row& row : rows) {
    QList<QImage> cells;
    for (int col = 0; col < 4; ++col) {
      const bool disabled = col == 3;
      // The colour arrays hold the hot value first, so the normal column takes index 1 and both
      // hot columns index 0. The disabled column ignores the row's colours.
      const int i = col == 0 ? 1 : 0;  // columns: normal, hot, hot and down, disabled
      TKelButtonState s = disabled ? Face(&font, 0xF5F2F0, 0xE8E4E3, 0x999999, clNone, false)
                                   : Face(&font, row.fills[i], row.borders[i], row.texts[i], row.halos[i]);
      s.Caption = QString::fromUtf8(row.caption);
      s.Hot = col == 1 || col == 2;
      // The third column has the same colours as the second; only this flag sets them apart.
      s.Down = col == 2;
      auto b = Sheet(W, H);
      DrawKelButton(b->Canvas(), W, H, s);
      cells.append(b->Image());
    }
    sheet.AddRow(QString::fromUtf8(row.caption), cells);
  }
  EXPECT_FALSE(sheet.Save().isEmpty());
}

TEST(KelGrafx, ParentBackgroundUnderAControl) {
  TFormDriver::EnsureApplication();
  TForm* form = CreateForm<TForm>(nullptr);
  form->SetBounds(0, 0, 200, 100);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  // Without a bevel the panel shows nothing but its own colour at the sampled place.
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(0, 0, 200, 100);
  panel->SetColor(0x00AA5500);
  auto* child = new TPanel(form);
  child->SetParent(panel);
  child->SetBounds(50, 20, 40, 30);
  TFormDriver::Show(form);
  auto b = Sheet(40, 30);
  // The bitmap stands for the child's area, so its pixel (5, 5) matches (55, 25) in the panel,
  // where the child begins at (50, 20).
  PaintParentUnder(child, b->Canvas()->Handle());
  EXPECT_EQ(b->Canvas()->Pixel(5, 5), 0x00AA5500u) << "the parent's colour under the control";
  EXPECT_EQ(RectWidth(Rect(3, 0, 10, 5)), 7);
  EXPECT_EQ(RectHeight(Rect(3, 1, 10, 5)), 4);
  TPanel orphan(nullptr);
  PaintParentUnder(&orphan, b->Canvas()->Handle());  // no parent: nothing happens
  FreeObject(form);
}

TEST(KelResource, PicturesFromTheLibrarysResources) {
  TFormDriver::EnsureApplication();
  TPicture picture;
  LoadPictureFromResource(&picture, QStringLiteral("TestGlyph"), QStringLiteral("PNG"), QStringLiteral(".png"));
  EXPECT_EQ(picture.Width(), 64);
  // A name that is not among the resources raises an exception, so callers cannot take a missing
  // picture for an empty one.
  EXPECT_THROW(
      LoadPictureFromResource(&picture, QStringLiteral("MulSelect9"), QStringLiteral("PNG"), QStringLiteral(".png")),
      EResNotFound);
}
