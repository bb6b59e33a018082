#pragma once

// A figure of lines and arcs for anti-aliased drawing, built as the
// original's paths are: consecutive parts of one figure join up, angles are
// in degrees and run clockwise from the positive x axis.

#include "Platform/PlatformExport.h"

#include <QPainterPath>
#include <QSizeF>
#include <QString>

class PLATFORM_API TGraphicsPath {
 public:
  void StartFigure() { FNewFigure = true; }
  void CloseFigure();
  void AddLine(double x1, double y1, double x2, double y2);
  void AddArc(double x, double y, double width, double height, double startAngle, double sweepAngle);
  void AddRectangle(double x, double y, double width, double height);
  void AddEllipse(double x, double y, double width, double height);
  // A rectangle with corners of the given ellipse size.
  void AddRoundRect(double x, double y, double width, double height, double cornerWidth, double cornerHeight);
  // Text as outlines in the font family (by name) at a size in pixels,
  // regular, laid out from the top-left corner (x, y) without clipping.
  void AddString(const QString& text, const QString& family, double emSize, double x, double y);
  // The same text centred both ways in the layout rectangle, as a centred
  // string format lays it out; a rectangle of no size centres it on (x, y).
  void AddStringCentred(const QString& text, const QString& family, double emSize, double x, double y, double width = 0,
                        double height = 0);
  void Reset();

  const QPainterPath& Path() const { return FPath; }

 private:
  QPainterPath FPath;
  bool FNewFigure = true;
};

// The extent of text laid out from the origin without a width limit, in the
// font family at the size in pixels, as AddString lays it out: the advance
// of the text, and the height of its lines.
PLATFORM_API QSizeF MeasureString(const QString& text, const QString& family, double emSize);
