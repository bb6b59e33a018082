#pragma once

// Pictures: the abstract graphic, the raster images (bitmaps with their
// pixel formats and transparent colour, PNG images with alpha) and the
// picture that holds any of them.

#include "Canvas.h"
#include "Classes.h"

#include <QImage>

#include <memory>

BREVIK_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
BREVIK_DECLARE_EXCEPTION(EResNotFound, Exception)

class PLATFORM_API TGraphic : public TPersistent {
 public:
  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetSize(int width, int height) = 0;
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool transparent);
  // Draws the graphic scaled into the rectangle.
  virtual void Draw(TCanvas* canvas, const TRect& rect) const = 0;
  // Raises EInvalidGraphic when the bytes are no picture of this kind.
  virtual void LoadFromData(const QByteArray& data) = 0;
  void LoadFromFile(const QString& fileName);
  virtual bool SaveToFile(const QString& fileName) const = 0;

  TNotifyEvent OnChange;

 protected:
  void Changed();

 private:
  bool FTransparent = false;
};

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
using enum TPixelFormat;

enum class TTransparentMode { tmAuto, tmFixed };
using enum TTransparentMode;

// A graphic kept as an image in memory.
class PLATFORM_API TRasterGraphic : public TGraphic {
 public:
  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  void Draw(TCanvas* canvas, const TRect& rect) const override;
  void LoadFromData(const QByteArray& data) override;
  bool SaveToFile(const QString& fileName) const override;
  void Assign(const TPersistent* source) override;

  // The pixels, for drawing elsewhere (any painter on them is ended first).
  const QImage& Image() const;
  virtual void SetImage(const QImage& image);

 protected:
  // The image as drawing reads it: with the transparent colour masked out where that applies.
  virtual QImage DrawableImage() const;
  // Lets go of a painter on the image before the image is read or replaced.
  virtual void ReleasePainter() const {}
  QImage FImage;
};

class TBitmapCanvas;

// The bitmap of the original, with its pixel format, canvas and scan lines
// (24 bits: blue, green, red; 32 bits: blue, green, red, alpha).
class PLATFORM_API TBitmap : public TRasterGraphic {
 public:
  TBitmap();
  TBitmap(int width, int height, TPixelFormat format = pfDevice);
  ~TBitmap() override;

  void SetSize(int width, int height) override;
  void SetWidth(int width) { SetSize(width, Height()); }
  void SetHeight(int height) { SetSize(Width(), height); }
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat format);
  TCanvas* Canvas();
  uint8_t* ScanLine(int row);
  // The colour that drawing leaves out when Transparent: the lower-left
  // pixel unless set (fixed mode).
  TColor TransparentColor() const;
  void SetTransparentColor(TColor color);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode mode) { FTransparentMode = mode; }
  void SetImage(const QImage& image) override;
  void Assign(const TPersistent* source) override;
  // A bitmap resource of the module (type "BITMAP").
  void LoadFromResourceName(const QString& name);

 protected:
  QImage DrawableImage() const override;
  void ReleasePainter() const override;

 private:
  friend class TBitmapCanvas;
  QImage::Format QtFormat() const;

  TPixelFormat FPixelFormat = pfDevice;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};

// A PNG picture with its alpha channel (the toolkit reads other formats too).
class PLATFORM_API TPngImage : public TRasterGraphic {
 public:
  void SetSize(int width, int height) override;
  bool HasAlpha() const { return FImage.hasAlphaChannel(); }
  // Gives the picture an alpha channel (opaque where it had none).
  void CreateAlpha();
  void Assign(const TPersistent* source) override;
};

// Holds one graphic of any kind, created by the file's extension when loaded.
class PLATFORM_API TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Takes a copy of the graphic (null empties the picture).
  void SetGraphic(const TGraphic* graphic);
  // The graphic as a bitmap, replacing another kind by an empty bitmap.
  TBitmap* Bitmap();
  bool Empty() const { return !FGraphic || FGraphic->Empty(); }
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }
  void LoadFromFile(const QString& fileName);
  // Picture bytes in a format named by an extension (".png", ".bmp", ".jpg").
  void LoadFromData(const QByteArray& data, const QString& extension);
  void Assign(const TPersistent* source) override;
  void Clear();

  TNotifyEvent OnChange;

 private:
  void Changed();
  void Adopt(std::unique_ptr<TGraphic> graphic);

  std::unique_ptr<TGraphic> FGraphic;
};

// A canvas drawing on a bitmap.
class PLATFORM_API TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
  void Release() { FreeContext(); }

 protected:
  void CreateHandle() override;

 private:
  TBitmap* FBitmap;
};
