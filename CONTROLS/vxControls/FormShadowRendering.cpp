// The shadow's pictures: the blurred template, the image cut from it for a
// rectangular dialog, the image rendered around a dialog's window region,
// and the dialog's look copied into the image's interior.

#include "f_ShadowFrame.h"

#include "Platform/UI/WinUser.h"

#include <array>

namespace {

// The dialog sits this far inside the image on every side: the image is 32 pixels wider and higher
// than the window, and window point (0, 0) lies at (16, 16).
constexpr int kMargin = 16;
// The white square in BuildTemplate ends at 119, which is kTemplate - kMargin, so the border is
// equal all round.
constexpr int kTemplate = 135;
constexpr int kTemplateMid = 65;

// Four bytes per pixel in the order blue, green, red, alpha, so the bitmap must be 32-bit. The
// coordinates are not checked.
uint8_t* Pixel(TBitmap* bitmap, int x, int y) { return bitmap->ScanLine(y) + 4 * x; }

void CopyPixel(TBitmap* from, int fx, int fy, TBitmap* to, int tx, int ty) {
  // The target alone is checked: in an image narrower than 32, RenderRect's iw - 32 + x goes
  // negative and those pixels are dropped here.
  if (tx < 0 || ty < 0 || tx >= to->Width() || ty >= to->Height()) return;
  const uint8_t* s = Pixel(from, fx, fy);
  std::copy(s, s + 4, Pixel(to, tx, ty));
}

void FillPixels(TBitmap* bitmap, const TRect& r, uint8_t value, uint8_t alpha) {
  for (int y = std::max(0, r.Top); y < std::min(bitmap->Height(), r.Bottom); ++y)
    for (int x = std::max(0, r.Left); x < std::min(bitmap->Width(), r.Right); ++x) {
      uint8_t* p = Pixel(bitmap, x, y);
      p[0] = p[1] = p[2] = value;
      p[3] = alpha;
    }
}

// Rounds down: 128 at alpha 128 gives 16384 / 255 = 64. The result cannot exceed the alpha, as a
// premultiplied pixel demands.
uint8_t Premultiplied(uint8_t channel, uint8_t alpha) {
  // t[i, j] = i * j div 255, built once for every shadow.
  static const auto table = [] {
    std::array<std::array<uint8_t, 256>, 256> t{};
    for (int i = 0; i < 256; ++i)
      for (int j = 0; j < 256; ++j) t[i][j] = static_cast<uint8_t>(i * j / 255);
    return t;
  }();
  return table[channel][alpha];
}
// The table is filled when the unit is initialised.
[[maybe_unused]] const uint8_t kTableReady = Premultiplied(0, 0);

// The alpha of a pixel is its blue value, its colour the shadow colour at that alpha.
void Shade(uint8_t* p, TColor rgb) {
  // The blue byte must be read first, since the colour written below replaces it.
  const uint8_t v = p[0];
  p[3] = v;
  p[0] = Premultiplied(GetBValue(rgb), v);
  p[1] = Premultiplied(GetGValue(rgb), v);
  p[2] = Premultiplied(GetRValue(rgb), v);
}

}  // namespace

// Pass k replaces each pixel by the mean of its four diagonal neighbours at distance k, so the
// softening widens with k. It works in place: rows above already hold this pass's values, which
// makes the scan order part of the result. Alpha is left alone; Shade derives it afterwards.
void TFormShadow::Blur(TBitmap* bitmap, int passes) {
  const int w = bitmap->Width(), h = bitmap->Height();
  if (w == 0 || h == 0) return;
  // Beyond the edge the nearest edge pixel counts, so no read leaves the bitmap. The clamp needs w
  // and h of at least 1, hence the early return.
  const auto at = [&](int x, int y) { return Pixel(bitmap, std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)); };
  for (int k = 1; k <= passes; ++k)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* a = at(x - k, y - k);
        const uint8_t* b = at(x + k, y - k);
        const uint8_t* c = at(x - k, y + k);
        const uint8_t* d = at(x + k, y + k);
        uint8_t* p = Pixel(bitmap, x, y);
        for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>((a[ch] + b[ch] + c[ch] + d[ch]) / 4);
      }
}

void TFormShadow::BuildTemplate() {
  FTemplate = std::make_unique<TBitmap>(kTemplate, kTemplate, pf32bit);
  FillPixels(FTemplate.get(), Rect(0, 0, kTemplate, kTemplate), 0, 0);
  // The white square stands for the dialog; it is opaque, so that every
  // pixel of the template is a valid premultiplied one.
  FillPixels(FTemplate.get(), Rect(kMargin, kMargin, 119, 119), 255, 255);
  Blur(FTemplate.get(), FBlurPasses);
  const TColor rgb = ColorToRGB(FShadowColor);
  for (int y = 0; y < kTemplate; ++y)
    for (int x = 0; x < kTemplate; ++x)
      if (x < kMargin || x >= 119 || y <= kMargin || y >= 119) Shade(Pixel(FTemplate.get(), x, y), rgb);
  // RenderRect builds the template before it calls PrepareRender, so this flag gets a new template
  // into an image of unchanged size.
  FDirty = true;
}

// Decides whether a render is due and claims it: on true the image has its new size and FDirty is
// already cleared, so the caller must complete the drawing. A 300 x 200 window gets a 332 x 232
// image.
bool TFormShadow::PrepareRender(int width, int height, bool regionMode) {
  if (!FActive || !FForm || !FForm->HandleAllocated() || FForm->Parent()) return false;
  const int iw = width + 2 * kMargin, ih = height + 2 * kMargin;
  if (FImage->Width() != iw || FImage->Height() != ih) {
    FImage->SetSize(iw, ih);
    FDirty = true;
  } else if (UsesTransparentColor() && FForm->TransparentColorValue() != FSavedTransparentColor) {
    FDirty = true;
  }
  if (!FDirty) return false;
  FRegionMode = regionMode;
  FDirty = false;
  FLastWidth = width;
  FLastHeight = height;
  return true;
}

void TFormShadow::RenderRect(int width, int height) {
  if (!FTemplate) BuildTemplate();
  if (!PrepareRender(width, height, false)) return;
  TBitmap* t = FTemplate.get();
  TBitmap* image = FImage.get();
  const int iw = image->Width(), ih = image->Height();
  // The four corners.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      CopyPixel(t, x, y, image, x, y);
      CopyPixel(t, kTemplate - 32 + x, y, image, iw - 32 + x, y);
      CopyPixel(t, x, kTemplate - 32 + y, image, x, ih - 32 + y);
      CopyPixel(t, kTemplate - 32 + x, kTemplate - 32 + y, image, iw - 32 + x, ih - 32 + y);
    }
  // The bands repeat the template's middle column (top and bottom) and middle row (left and right).
  if (iw >= 64)
    for (int x = 31; x <= iw - 33; ++x) {
      for (int y = 0; y <= 16; ++y) CopyPixel(t, kTemplateMid, y, image, x, y);
      for (int y = ih - 17; y < ih; ++y) CopyPixel(t, kTemplateMid, kTemplate - (ih - y), image, x, y);
    }
  if (ih >= 63)
    for (int y = 30; y <= ih - 33; ++y)
      for (int x = 0; x < 16; ++x) CopyPixel(t, x, kTemplateMid, image, x, y);
  // Template columns 118 to 134 fill the last 17 image columns, so this band begins with the
  // square's last column.
  if (ih >= 64)
    for (int y = 31; y <= ih - 33; ++y)
      for (int x = 0; x < 17; ++x) CopyPixel(t, 118 + x, kTemplateMid, image, iw - 17 + x, y);
  Push();
}

void TFormShadow::RenderRegion(int width, int height) {
  if (!PrepareRender(width, height, true)) return;
  TBitmap* image = FImage.get();
  FillPixels(image, Rect(0, 0, image->Width(), image->Height()), 0, 0);
  // The region moves in place from window to image coordinates, the form in which CopyFormImage
  // tests it later. Each render shifts it again, so it must be in window coordinates on entry.
  OffsetRgn(FRegion, kMargin, kMargin);
  TRect box;
  GetRgnBox(FRegion, box);
  const HDC dc = image->Canvas()->Handle();
  // The clip confines both the white box and the form's picture to the region. White casts full
  // shadow; keyed pixels come out black and add nothing to the blur.
  SelectClipRgn(dc, FRegion);
  image->Canvas()->Brush()->SetColor(clWhite);
  image->Canvas()->FillRect(box);
  PaintFormInto(image);
  SelectClipRgn(dc, 0);
  Blur(image, FBlurPasses);
  const TColor rgb = ColorToRGB(FShadowColor);
  for (int y = 0; y < image->Height(); ++y)
    for (int x = 0; x < image->Width(); ++x) {
      uint8_t* p = Pixel(image, x, y);
      if (PtInRegion(FRegion, x, y)) {
        // Under the dialog: nothing of the shadow (and a valid premultiplied pixel).
        p[0] = p[1] = p[2] = p[3] = 0;
      } else {
        Shade(p, rgb);
      }
    }
  Push();
}

void TFormShadow::PaintFormInto(TBitmap* bitmap) {
  if (!FForm) return;
  const TRect client = FForm->ClientRect();
  FSnapshot->SetSize(client.Width(), client.Height());
  FForm->PaintTo(FSnapshot->Canvas()->Handle(), 0, 0);
  TBitmap shape(client.Width(), client.Height(), pf32bit);
  const TColor key = ColorToRGB(FForm->TransparentColorValue());
  for (int y = 0; y < shape.Height(); ++y) {
    // The snapshot has three bytes per pixel and the shape four, hence the different steps.
    const uint8_t* s = FSnapshot->ScanLine(y);
    uint8_t* d = shape.ScanLine(y);
    for (int x = 0; x < shape.Width(); ++x, s += 3, d += 4) {
      // A transparent colour makes the look a mask: that colour black, everything else white.
      if (UsesTransparentColor()) {
        const bool keyed = s[0] == GetBValue(key) && s[1] == GetGValue(key) && s[2] == GetRValue(key);
        d[0] = d[1] = d[2] = keyed ? 0 : 255;
      } else {
        std::copy(s, s + 3, d);
      }
      d[3] = 255;
    }
  }
  // With Left at 100 and the client origin at 108, the picture starts at column 8 + 16 = 24,
  // leaving the window border as it was.
  const TPoint origin = FForm->ClientOrigin();
  bitmap->Canvas()->Draw(origin.X - FForm->Left() + kMargin, origin.Y - FForm->Top() + kMargin, &shape);
}

void TFormShadow::CopyFormImage() {
  if (!FForm || !FForm->HandleAllocated()) return;
  const int width = FForm->Width(), height = FForm->Height();
  // A snapshot of the window's size counts as current, so the look is not taken again until the
  // size differs. PaintFormInto resizes this same bitmap to the client area.
  if (FSnapshot->Width() == width && FSnapshot->Height() == height) return;
  FSnapshot->SetSize(width, height);
  FForm->PaintTo(FSnapshot->Canvas()->Handle(), 0, 0);
  TBitmap* image = FImage.get();
  // The copy reaches column width + 15, so an image still sized for a smaller window is passed
  // over instead of overrun.
  if (image->Width() > width + 17 && image->Height() > height + 17) {
    for (int y = 0; y < height; ++y) {
      const uint8_t* s = FSnapshot->ScanLine(y);
      for (int x = 0; x < width; ++x, s += 3) {
        uint8_t* p = Pixel(image, x + kMargin, y + kMargin);
        if (FRegionMode && PtInRegion(FRegion, x + kMargin, y + kMargin)) {
          p[0] = p[1] = p[2] = p[3] = 0;
          continue;
        }
        std::copy(s, s + 3, p);
        p[3] = 255;
      }
    }
  }
  Push();
}
