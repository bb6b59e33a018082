#pragma once

// The canvas: the drawing surface the controls paint on, with the
// original's pixel rules (right and bottom edges excluded, lines without
// their last point, one-pixel frames) over the toolkit's painter.

#include "DeviceContext.h"
#include "GraphicsObjects.h"
#include "GraphicsPath.h"
#include "Types.h"

#include <QList>

class TGraphic;

// DrawText flags.
inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
inline constexpr uint32_t DT_VCENTER = 0x0004;
inline constexpr uint32_t DT_BOTTOM = 0x0008;
inline constexpr uint32_t DT_WORDBREAK = 0x0010;
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
inline constexpr uint32_t DT_NOCLIP = 0x0100;
inline constexpr uint32_t DT_CALCRECT = 0x0400;
inline constexpr uint32_t DT_NOPREFIX = 0x0800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

class PLATFORM_API TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;

  TFont* Font() const { return FFont; }
  TPen* Pen() const { return FPen; }
  TBrush* Brush() const { return FBrush; }
  void SetFont(const TFont* font) { FFont->Assign(font); }

  // The device context drawn on; 0 when the canvas cannot draw now.
  HDC Handle();
  // Draws on another context from now on (0: lets go of it).
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return FContext != nullptr; }

  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(const TPoint& p) { FPenPos = p; }
  void MoveTo(int x, int y) { FPenPos = {x, y}; }
  // Draws from the pen position up to, not including, (x, y).
  void LineTo(int x, int y);
  void Polyline(const QList<TPoint>& points);
  void Polygon(const QList<TPoint>& points);
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  void Ellipse(int left, int top, int right, int bottom);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  // Fills with the brush (no outline).
  void FillRect(const TRect& rect);
  // A one-pixel frame in the brush colour.
  void FrameRect(const TRect& rect);
  // The dotted focus frame.
  void DrawFocusRect(const TRect& rect);

  TColor Pixel(int x, int y);
  void SetPixel(int x, int y, TColor color);

  // Text with its top-left corner at (x, y), in the font's colour; the
  // background is filled with the brush unless the brush is clear.
  void TextOut(int x, int y, const QString& text);
  // As TextOut, clipped to the rectangle (which the brush fills first).
  void TextRect(const TRect& rect, int x, int y, const QString& text);
  // Formatted text in a rectangle; with DT_CALCRECT only measures, updating rect.
  int DrawText(const QString& text, TRect& rect, uint32_t flags);
  TSize TextExtent(const QString& text) const;
  int TextWidth(const QString& text) const { return TextExtent(text).cx; }
  int TextHeight(const QString& text) const { return TextExtent(text).cy; }

  void Draw(int x, int y, const TGraphic* graphic);
  void StretchDraw(const TRect& rect, const TGraphic* graphic);
  // Copies a rectangle of an image-backed canvas into a rectangle of this one.
  void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);

  TRect ClipRect();

  // Anti-aliased drawing of paths and shapes.
  void SetAntialiasing(bool on) { FAntialias = on; }
  bool Antialiasing() const { return FAntialias; }
  void DrawPath(const TGraphicsPath& path, TAlphaColor color, double width);
  void FillPath(const TGraphicsPath& path, TAlphaColor color);

  // The painter of the current context with the pen, brush and font applied; null when none.
  QPainter* Painter();
  TDeviceContext* Context();

 protected:
  // Gives the canvas a context when it has none (bitmaps, controls).
  virtual void CreateHandle() {}
  // Called when the context must be let go of (before the device changes).
  void FreeContext();
  void AdoptContext(TDeviceContext* context, bool owned);

 private:
  QPainter* PenPainter();
  QPainter* BrushPainter();
  // The pen for the outline and the brush for the inside.
  QPainter* ShapePainter();
  void FillWithBrush(const QRect& r);
  bool HasPen() const;

  TFont* FFont;
  TPen* FPen;
  TBrush* FBrush;
  TDeviceContext* FContext = nullptr;
  bool FOwnsContext = false;
  TPoint FPenPos;
  bool FAntialias = false;
};
