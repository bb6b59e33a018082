/*
 * Holds pictures as images in memory, loads them from bytes, files or resources, and draws them
 * with an optional transparent colour. A bitmap's canvas paints straight into its image, so the
 * painter is released before that image is replaced or handed out. Changes travel upwards: a
 * graphic calls its OnChange, which a TPicture owning it hooks in Adopt to raise its own.
 */
#include "Graphic.h"

#include "Resources.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

EInvalidGraphic::~EInvalidGraphic() = default;
EResNotFound::~EResNotFound() = default;

void TGraphic::SetTransparent(bool transparent) {
  if (transparent == FTransparent) return;
  FTransparent = transparent;
  Changed();
}

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EInOutError(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
  LoadFromData(file.readAll());
}

bool TRasterGraphic::Empty() const { return FImage.isNull() || FImage.width() == 0 || FImage.height() == 0; }
int TRasterGraphic::Width() const { return FImage.width(); }
int TRasterGraphic::Height() const { return FImage.height(); }

const QImage& TRasterGraphic::Image() const {
  ReleasePainter();
  return FImage;
}

void TRasterGraphic::SetImage(const QImage& image) {
  ReleasePainter();
  FImage = image;
  Changed();
}

QImage TRasterGraphic::DrawableImage() const { return Image(); }

// An empty image, a null canvas or a canvas without a painter draws nothing and raises no error.
void TRasterGraphic::Draw(TCanvas* canvas, const TRect& rect) const {
  if (Empty() || !canvas) return;
  QPainter* p = canvas->Painter();
  if (!p) return;
  const QImage image = DrawableImage();
  // Smoothing is on only when the size changes: a 16 by 16 image is smoothed into a 32 by 32
  // rectangle but copied plainly into one of its own size.
  p->setRenderHint(QPainter::SmoothPixmapTransform, rect.Width() != image.width() || rect.Height() != image.height());
  p->drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), image);
}

void TRasterGraphic::LoadFromData(const QByteArray& data) {
  // Decoded into a local image first, so bytes that cannot be read leave the present picture as it
  // was.
  QImage image;
  if (!image.loadFromData(data)) throw EInvalidGraphic(QStringLiteral("Invalid graphic format"));
  SetImage(image);
}

bool TRasterGraphic::SaveToFile(const QString& fileName) const { return Image().save(fileName); }

void TRasterGraphic::Assign(const TPersistent* source) {
  if (const auto* g = dynamic_cast<const TRasterGraphic*>(source)) {
    SetImage(g->Image());
    SetTransparent(g->Transparent());
    return;
  }
  TGraphic::Assign(source);
}

// --- TBitmap

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TPixelFormat format) : FPixelFormat(format) { SetSize(width, height); }

TBitmap::~TBitmap() { ReleasePainter(); }

// Fixes the memory layout that ScanLine callers see. Formats other than 24 and 32 bits, the
// low-colour ones included, are all held with four bytes per pixel.
QImage::Format TBitmap::QtFormat() const {
  switch (FPixelFormat) {
    case pf24bit:
      return QImage::Format_BGR888;
    case pf32bit:
      return QImage::Format_ARGB32;
    default:
      return QImage::Format_RGB32;
  }
}

// Only the painting context goes; the canvas object stays, so a pointer obtained from Canvas
// remains valid.
void TBitmap::ReleasePainter() const {
  if (FCanvas) FCanvas->Release();
}

// Keeps the old pixels from the upper-left corner: growing from 10 to 20 wide fills the right half
// with new pixels, and shrinking cuts off the rest. Negative sizes count as 0.
void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == Width() && height == Height() && !FImage.isNull()) return;
  ReleasePainter();
  QImage image(width, height, QtFormat());
  // New pixels are white, or fully transparent in a 32-bit bitmap.
  image.fill(FPixelFormat == pf32bit ? QColor(0, 0, 0, 0) : QColor(Qt::white));
  if (!FImage.isNull() && width > 0 && height > 0) {
    QPainter p(&image);
    // Copies the pixels with their alpha instead of blending them over the fill. The block ends
    // the painter before the image is assigned.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, FImage);
  }
  FImage = image;
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == FPixelFormat) return;
  ReleasePainter();
  FPixelFormat = format;
  if (!FImage.isNull()) FImage = FImage.convertToFormat(QtFormat());
  Changed();
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
  return FCanvas.get();
}

// The pointer leads into the present image, which SetSize, SetPixelFormat, SetImage and Assign can
// replace, so fetch it again after those. Writing through it raises no OnChange.
uint8_t* TBitmap::ScanLine(int row) {
  if (row < 0 || row >= Height()) throw ERangeError(QStringLiteral("Scan line index out of range"));
  // A painter at work writes into the same memory, so it may stay.
  return FImage.scanLine(row);
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  // The lower-left pixel, (0, 15) in a bitmap 16 high. It is read from the field, not through
  // Image, so a painter at work is not ended.
  return FromQColor(QColor(FImage.pixel(0, FImage.height() - 1)));
}

void TBitmap::SetTransparentColor(TColor color) {
  FTransparentColor = color;
  FTransparentMode = color == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetImage(const QImage& image) {
  ReleasePainter();
  // An image with alpha turns the bitmap into a 32-bit one, because converting it to the other
  // formats would lose the alpha. An image without alpha takes on the bitmap's present format.
  if (image.hasAlphaChannel() && FPixelFormat != pf32bit) FPixelFormat = pf32bit;
  FImage = image.convertToFormat(QtFormat());
  Changed();
}

void TBitmap::Assign(const TPersistent* source) {
  if (const auto* b = dynamic_cast<const TBitmap*>(source)) {
    ReleasePainter();
    FPixelFormat = b->FPixelFormat;
    FTransparentColor = b->FTransparentColor;
    FTransparentMode = b->FTransparentMode;
    // The pixels are in place before SetTransparent, which may already raise OnChange. The deep
    // copy keeps the two bitmaps apart.
    FImage = b->Image().copy();
    SetTransparent(b->Transparent());
    Changed();
    return;
  }
  if (!source) {
    ReleasePainter();
    FImage = QImage();
    Changed();
    return;
  }
  TRasterGraphic::Assign(source);
}

QImage TBitmap::DrawableImage() const {
  const QImage& image = Image();
  // An image with its own alpha is drawn by that alpha, and the transparent colour is not applied.
  if (!Transparent() || image.hasAlphaChannel()) return image;
  const TColor key = ColorToRGB(TransparentColor());
  // Masks a copy, so the stored pixels stay unchanged; this work is repeated on each drawing.
  QImage masked = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == (keyRgb & 0x00FFFFFF)) line[x] = 0;
  }
  return masked;
}

void TBitmap::LoadFromResourceName(const QString& name) { LoadFromData(ResourceData(name, QStringLiteral("BITMAP"))); }

void TBitmapCanvas::CreateHandle() {
  // The context works on the bitmap's own image, so drawing needs no copying back. An empty bitmap
  // has no pixels to paint on and gets none.
  if (!FBitmap->Empty()) AdoptContext(new TDeviceContext(&FBitmap->FImage), true);
}

// --- TPngImage

void TPngImage::SetSize(int width, int height) {
  // Starts a fresh transparent image; unlike in TBitmap, the old pixels are not carried over.
  QImage image(std::max(0, width), std::max(0, height), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  SetImage(image);
}

void TPngImage::CreateAlpha() {
  if (FImage.isNull() || FImage.format() == QImage::Format_ARGB32) return;
  FImage = FImage.convertToFormat(QImage::Format_ARGB32);
  Changed();
}

void TPngImage::Assign(const TPersistent* source) {
  if (!source) {
    SetImage(QImage());
    return;
  }
  TRasterGraphic::Assign(source);
}

// --- TPicture

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
  FGraphic = std::move(graphic);
  // Takes the graphic's single OnChange slot, so later changes to the graphic reach the picture's
  // listeners. Hooked after loading or copying, so a replacement is reported once, by the call
  // below.
  if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  if (!graphic) {
    Adopt(nullptr);
    return;
  }
  std::unique_ptr<TGraphic> copy;
  if (dynamic_cast<const TBitmap*>(graphic))
    copy = std::make_unique<TBitmap>();
  else
    copy = std::make_unique<TPngImage>();
  // Copied in full before Adopt destroys the old graphic, so passing the picture's own graphic
  // works too.
  copy->Assign(graphic);
  Adopt(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) Adopt(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EInOutError(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
  // The suffix comes without its dot, so "logo.png" gives ".png", the form LoadFromData compares.
  LoadFromData(file.readAll(), QLatin1Char('.') + QFileInfo(fileName).suffix());
}

void TPicture::LoadFromData(const QByteArray& data, const QString& extension) {
  std::unique_ptr<TGraphic> graphic;
  // The extension chooses only the class: ".bmp" in any case gives a TBitmap, anything else, such
  // as ".jpg", a TPngImage. The bytes are decoded before Adopt, so a failed load keeps the old
  // graphic.
  if (extension.compare(QStringLiteral(".bmp"), Qt::CaseInsensitive) == 0)
    graphic = std::make_unique<TBitmap>();
  else
    graphic = std::make_unique<TPngImage>();
  graphic->LoadFromData(data);
  Adopt(std::move(graphic));
}

// Accepts another picture or a bare graphic and copies it; null empties the picture, and other
// sources go to the base class.
void TPicture::Assign(const TPersistent* source) {
  if (const auto* p = dynamic_cast<const TPicture*>(source)) {
    SetGraphic(p->Graphic());
    return;
  }
  if (const auto* g = dynamic_cast<const TGraphic*>(source)) {
    SetGraphic(g);
    return;
  }
  if (!source) {
    Clear();
    return;
  }
  TPersistent::Assign(source);
}

void TPicture::Clear() { Adopt(nullptr); }
