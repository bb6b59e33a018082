/*
 * Turns drawing calls with half-open rectangles and end-excluded lines into QPainter calls on the
 * current device context. Painter() reaches the context through Context(), which asks
 * CreateHandle() for one when there is none; if that fails, the drawing is skipped. PenPainter(),
 * BrushPainter() and ShapePainter() load the canvas's pen and brush just before use, because the
 * painter belongs to the context and keeps what was set last. LineTo() and TextOut() share and
 * move the pen position, and polylines, polygons and rectangle outlines are built from LineTo().
 */
#include "Canvas.h"

#include "Graphic.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

TRect Normalized(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// The points of a one-pixel line from a to b, without b.
QList<QPoint> LinePoints(QPoint a, QPoint b) {
  // Steps in whole pixels, with err telling which axis is due to move. From (0,0) to (3,1), dx is
  // 3, dy is -1 and err starts at 2, which gives (0,0), (1,0), (2,1). Equal end points give an
  // empty list.
  QList<QPoint> points;
  int x = a.x(), y = a.y();
  const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
  const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
  int err = dx + dy;
  while (x != b.x() || y != b.y()) {
    points.append(QPoint(x, y));
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return points;
}

Qt::PenStyle ToQtPenStyle(TPenStyle style) {
  switch (style) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

Qt::BrushStyle ToQtBrushStyle(TBrushStyle style) {
  switch (style) {
    case bsClear:
      return Qt::NoBrush;
    case bsHorizontal:
      return Qt::HorPattern;
    case bsVertical:
      return Qt::VerPattern;
    case bsFDiagonal:
      return Qt::FDiagPattern;
    case bsBDiagonal:
      return Qt::BDiagPattern;
    case bsCross:
      return Qt::CrossPattern;
    case bsDiagCross:
      return Qt::DiagCrossPattern;
    default:
      return Qt::SolidPattern;
  }
}

// A pattern bitmap wins over the colour and style, as in the original.
QBrush ToQBrush(const TBrush& brush) {
  if (const TBitmap* pattern = brush.Bitmap(); pattern && !pattern->Empty()) return QBrush(pattern->Image());
  return QBrush(ToQColor(brush.Color()), ToQtBrushStyle(brush.Style()));
}

// The text as shown with accelerator marks: a single "&" disappears, "&&" becomes "&".
QString WithoutAccelMarks(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Skipping the mark and appending what follows handles both cases: "&Open" gives "Open" and
    // "R&&D" gives "R&D". An "&" at the very end has nothing to mark and stays.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown.append(text[i]);
  }
  return shown;
}

int QtTextFlags(uint32_t flags) {
  int q = 0;
  if (flags & DT_CENTER)
    q |= Qt::AlignHCenter;
  else if (flags & DT_RIGHT)
    q |= Qt::AlignRight;
  else
    q |= Qt::AlignLeft;
  // Vertical centring and bottom alignment count only for a single line; other text starts at the
  // top.
  if (flags & DT_SINGLELINE) {
    if (flags & DT_VCENTER)
      q |= Qt::AlignVCenter;
    else if (flags & DT_BOTTOM)
      q |= Qt::AlignBottom;
    else
      q |= Qt::AlignTop;
  } else {
    q |= Qt::AlignTop;
  }
  if (flags & DT_WORDBREAK) q |= Qt::TextWordWrap;
  if (!(flags & DT_NOPREFIX)) q |= Qt::TextShowMnemonic;
  if (flags & DT_SINGLELINE) q |= Qt::TextSingleLine;
  return q;
}

}  // namespace

TCanvas::TCanvas() : FFont(new TFont), FPen(new TPen), FBrush(new TBrush) {}

TCanvas::~TCanvas() {
  FreeContext();
  delete FFont;
  delete FPen;
  delete FBrush;
}

void TCanvas::AdoptContext(TDeviceContext* context, bool owned) {
  // The previous context goes first and is deleted only if the canvas owned it.
  FreeContext();
  FContext = context;
  FOwnsContext = owned;
}

void TCanvas::FreeContext() {
  if (FOwnsContext) delete FContext;
  FContext = nullptr;
  FOwnsContext = false;
}

TDeviceContext* TCanvas::Context() {
  // Asked again on each call while there is no context, so a canvas can start drawing as soon as
  // CreateHandle() succeeds.
  if (!FContext) CreateHandle();
  return FContext;
}

HDC TCanvas::Handle() {
  TDeviceContext* c = Context();
  return c ? c->Handle() : 0;
}

void TCanvas::SetHandle(HDC dc) {
  // Setting the current handle again changes nothing, so a context the canvas owns is not freed by
  // being given its own handle.
  if (FContext && FContext->Handle() == dc) return;
  if (dc == 0) {
    FreeContext();
    return;
  }
  // A context found by its handle belongs to someone else, so the canvas must not delete it.
  AdoptContext(FindDeviceContext(dc), false);
}

QPainter* TCanvas::Painter() {
  TDeviceContext* c = Context();
  QPainter* p = c ? c->Painter() : nullptr;
  if (!p) return nullptr;
  // Both settings are applied on each call, since the painter outlives a single drawing. Pen,
  // brush and font stay as last set; the callers load what they need.
  p->setRenderHint(QPainter::Antialiasing, FAntialias);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return p;
}

bool TCanvas::HasPen() const { return FPen->Style() != psClear; }

QPainter* TCanvas::PenPainter() {
  QPainter* p = Painter();
  if (!p) return nullptr;
  QPen pen(ToQColor(FPen->Color()));
  // A width of 0 or less draws as one pixel.
  pen.setWidth(std::max(1, FPen->Width()));
  pen.setStyle(ToQtPenStyle(FPen->Style()));
  // One unit on and one off, measured in pen widths.
  if (FPen->Style() == psDot) pen.setDashPattern({1, 1});
  // Flat caps stop a wide line at its end points; Qt's default square cap would lengthen it by
  // half the width at both ends.
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  return p;
}

QPainter* TCanvas::BrushPainter() {
  QPainter* p = Painter();
  if (!p) return nullptr;
  p->setPen(Qt::NoPen);
  p->setBrush(ToQBrush(*FBrush));
  return p;
}

void TCanvas::FillWithBrush(const QRect& r) {
  // A clear brush still fills when it has a bitmap, because the pattern wins over the style.
  if ((FBrush->Style() == bsClear && !FBrush->Bitmap()) || r.isEmpty()) return;
  if (QPainter* p = BrushPainter()) p->fillRect(r, p->brush());
}

void TCanvas::LineTo(int x, int y) {
  const QPoint from(FPenPos.X, FPenPos.Y), to(x, y);
  // The position moves even when nothing can be drawn, so that a following LineTo() starts at the
  // right point.
  FPenPos = {x, y};
  if (!HasPen()) return;
  QPainter* p = PenPainter();
  if (!p) return;
  // Thin lines are set point by point, which keeps the end point out exactly. Wide lines go to Qt
  // with the pen's own dash style.
  if (FPen->Width() <= 1) {
    QList<QPoint> points = LinePoints(from, to);
    if (FPen->Style() != psSolid) {
      // Patterned one-pixel pens set every other pixel.
      QList<QPoint> dotted;
      // The pattern starts anew with each LineTo(): of five points, the first, third and fifth are
      // set.
      for (int i = 0; i < points.size(); i += 2) dotted.append(points[i]);
      points = dotted;
    }
    QPen pen = p->pen();
    // The gaps are already in the point list, so the pen itself must be solid.
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(1);
    p->setPen(pen);
    p->drawPoints(points.constData(), static_cast<int>(points.size()));
  } else {
    p->drawLine(from, to);
  }
}

void TCanvas::Polyline(const QList<TPoint>& points) {
  if (points.isEmpty()) return;
  MoveTo(points.first().X, points.first().Y);
  for (int i = 1; i < points.size(); ++i) LineTo(points[i].X, points[i].Y);
}

void TCanvas::Polygon(const QList<TPoint>& points) {
  if (points.size() < 2) return;
  QPolygon polygon;
  for (const TPoint& pt : points) polygon << QPoint(pt.X, pt.Y);
  if (FBrush->Style() != bsClear) {
    if (QPainter* p = BrushPainter()) p->drawPolygon(polygon);
  }
  if (HasPen()) {
    // Repeating the first point closes the outline. The point a segment leaves out is set by the
    // next segment, and the last one ends on the first point, which is already drawn.
    QList<TPoint> closed = points;
    closed.append(points.first());
    Polyline(closed);
  }
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  const TRect r = Normalized(left, top, right, bottom);
  if (r.IsEmpty()) return;
  if (!HasPen()) {
    // Without a pen the original fills one pixel less on the right and bottom.
    FillWithBrush(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    return;
  }
  // The inside goes first so that the outline lies over it. For (0,0,10,5) the fill is 10 by 5
  // pixels and the outline runs through (9,0), (9,4) and (0,4) back to (0,0), where the pen
  // position stays.
  FillWithBrush(ToQRect(r));
  MoveTo(r.Left, r.Top);
  LineTo(r.Right - 1, r.Top);
  LineTo(r.Right - 1, r.Bottom - 1);
  LineTo(r.Left, r.Bottom - 1);
  LineTo(r.Left, r.Top);
}

QPainter* TCanvas::ShapePainter() {
  QPainter* p = PenPainter();
  // The brush must come after PenPainter(), which sets the painter's brush to none.
  if (p) p->setBrush(ToQBrush(*FBrush));
  return p;
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  const TRect r = Normalized(left, top, right, bottom);
  if (r.IsEmpty()) return;
  // Qt's one-pixel outline reaches one pixel beyond the given width and height, hence the
  // subtraction. Qt takes corner radii while the parameters are full corner sizes: a cornerWidth
  // of 16 becomes a radius of 8.
  if (QPainter* p = ShapePainter())
    p->drawRoundedRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1), cornerWidth / 2.0, cornerHeight / 2.0);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  const TRect r = Normalized(left, top, right, bottom);
  if (r.IsEmpty()) return;
  if (QPainter* p = ShapePainter()) p->drawEllipse(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void TCanvas::FillRect(const TRect& rect) { FillWithBrush(ToQRect(rect)); }

void TCanvas::FrameRect(const TRect& r) {
  if (r.IsEmpty()) return;
  QPainter* p = Painter();
  if (!p) return;
  // Only the brush's colour counts here; a clear style or a pattern bitmap has no influence on the
  // frame.
  const QColor c = ToQColor(FBrush->Color());
  p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
  p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
  p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
  p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void TCanvas::DrawFocusRect(const TRect& r) {
  if (r.IsEmpty()) return;
  QPainter* p = Painter();
  if (!p) return;
  QList<QPoint> dots;
  // Both edges use the same steps: from 0 to a Right of 5, dots fall on 0, 2 and 4.
  for (int x = r.Left; x < r.Right; x += 2) {
    dots << QPoint(x, r.Top) << QPoint(x, r.Bottom - 1);
  }
  for (int y = r.Top; y < r.Bottom; y += 2) {
    dots << QPoint(r.Left, y) << QPoint(r.Right - 1, y);
  }
  p->setPen(QPen(Qt::black, 1));
  p->drawPoints(dots.constData(), static_cast<int>(dots.size()));
}

TColor TCanvas::Pixel(int x, int y) {
  TDeviceContext* c = Context();
  QImage* image = c ? c->Image() : nullptr;
  if (!image) return 0xFFFFFFFF;
  // The image is addressed in its own coordinates, so the viewport origin is added: with an origin
  // of (10,5), pixel (0,0) is read at (10,5). Points outside the image give the same value as a
  // context without an image.
  const TPoint o = c->ViewportOrigin();
  const int px = x + o.X, py = y + o.Y;
  if (px < 0 || py < 0 || px >= image->width() || py >= image->height()) return 0xFFFFFFFF;
  return FromQColor(QColor(image->pixel(px, py)));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (QPainter* p = Painter()) p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void TCanvas::TextOut(int x, int y, const QString& text) {
  QPainter* p = Painter();
  if (!p) return;
  const QFont font = FFont->ToQFont();
  const QFontMetrics fm(font);
  if (FBrush->Style() != bsClear)
    p->fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), ToQColor(FBrush->Color()));
  p->setFont(font);
  p->setPen(ToQColor(FFont->Color()));
  // Qt places text by its baseline, so the ascent is added to make y the top edge.
  p->drawText(QPoint(x, y + fm.ascent()), text);
  // The pen position moves to the end of the text, so that another TextOut() can continue there;
  // TextRect() leaves it alone.
  FPenPos = {x + fm.horizontalAdvance(text), y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text) {
  QPainter* p = Painter();
  if (!p) return;
  // Saving and restoring keeps the clip, font and pen from leaking into later drawing on the same
  // painter. The new clip can only narrow the one already set.
  p->save();
  p->setClipRect(ToQRect(rect), Qt::IntersectClip);
  if (FBrush->Style() != bsClear) p->fillRect(ToQRect(rect), ToQColor(FBrush->Color()));
  const QFont font = FFont->ToQFont();
  p->setFont(font);
  p->setPen(ToQColor(FFont->Color()));
  p->drawText(QPoint(x, y + QFontMetrics(font).ascent()), text);
  p->restore();
}

int TCanvas::DrawText(const QString& text, TRect& rect, uint32_t flags) {
  const QFont font = FFont->ToQFont();
  const QFontMetrics fm(font);
  const int qtFlags = QtTextFlags(flags);
  QString shown = text;
  // Shortening comes before measuring, so DT_CALCRECT reports the size of the text with its
  // ellipsis.
  if ((flags & DT_END_ELLIPSIS) && (flags & DT_SINGLELINE)) shown = fm.elidedText(text, Qt::ElideRight, rect.Width());
  const QRect box = ToQRect(rect);
  // Wrapped text keeps the rectangle's width, at least 1, and may grow downwards; other text is
  // measured with room in both directions, so that only its own line breaks count.
  const QRect measureBox = (flags & DT_WORDBREAK) ? QRect(box.x(), box.y(), std::max(1, box.width()), 100000)
                                                  : QRect(box.x(), box.y(), 100000, 100000);
  QRect needed;
  if (flags & DT_SINGLELINE) {
    // One line measures as TextExtent does: the advance and the font's height.
    const QString plain = (flags & DT_NOPREFIX) ? shown : WithoutAccelMarks(shown);
    needed = QRect(box.x(), box.y(), fm.horizontalAdvance(plain), fm.height());
  } else {
    // Without the alignment flags the text is measured from the box's top left corner and not
    // centred or pushed to the far side of the oversized box.
    needed = fm.boundingRect(
        measureBox, qtFlags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom), shown);
  }
  // Measuring returns before a painter is needed, so it works without a context. Left and Top
  // stay: at (10,10), a text of 40 by 13 gives Right 50 and Bottom 23.
  if (flags & DT_CALCRECT) {
    rect.Right = rect.Left + needed.width();
    rect.Bottom = rect.Top + needed.height();
    return needed.height();
  }
  QPainter* p = Painter();
  if (!p) return 0;
  p->save();
  if (!(flags & DT_NOCLIP)) p->setClipRect(box, Qt::IntersectClip);
  p->setFont(font);
  if (FBrush->Style() != bsClear) {
    // The background covers just the text as aligned in the box, not the whole rectangle.
    const QRect drawn = fm.boundingRect(box, qtFlags, shown);
    p->fillRect(drawn, ToQColor(FBrush->Color()));
  }
  p->setPen(ToQColor(FFont->Color()));
  p->drawText(box, qtFlags, shown);
  p->restore();
  return needed.height();
}

TSize TCanvas::TextExtent(const QString& text) const {
  const QFontMetrics fm(FFont->ToQFont());
  return {fm.horizontalAdvance(text), fm.height()};
}

void TCanvas::Draw(int x, int y, const TGraphic* graphic) {
  // Draws at the graphic's own size, so an empty one is left out; StretchDraw() checks only for
  // null and passes its rectangle on.
  if (!graphic || graphic->Empty()) return;
  graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic* graphic) {
  if (graphic) graphic->Draw(this, rect);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
  TDeviceContext* s = source ? source->Context() : nullptr;
  if (!s || !s->Image()) return;
  const TPoint so = s->ViewportOrigin();
  // The source is suspended before this canvas's painter is fetched. Keep that order: the two
  // canvases may share a context.
  s->Suspend();
  QPainter* p = Painter();
  if (!p) return;
  // Source mode replaces the target pixels, alpha included, where the usual mode would blend. The
  // image part is scaled when the rectangles differ in size.
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->drawImage(ToQRect(dest), *s->Image(), ToQRect(sourceRect.Offset(so.X, so.Y)));
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

TRect TCanvas::ClipRect() {
  TDeviceContext* c = Context();
  return c ? c->ClipBox() : TRect{};
}

void TCanvas::DrawPath(const TGraphicsPath& path, TAlphaColor color, double width) {
  QPainter* p = Painter();
  if (!p) return;
  // Colour and width come from the parameters; the canvas's own pen is neither used nor changed.
  // Edges are smoothed only after SetAntialiasing(true).
  QPen pen(AlphaToQColor(color));
  pen.setWidthF(width);
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  p->drawPath(path.Path());
}

void TCanvas::FillPath(const TGraphicsPath& path, TAlphaColor color) {
  QPainter* p = Painter();
  if (!p) return;
  p->fillPath(path.Path(), AlphaToQColor(color));
}
