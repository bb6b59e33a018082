#pragma once

// A figure of lines and arcs for anti-aliased drawing, built as the
// original's paths are: consecutive parts of one figure join up, angles are
// in degrees and run clockwise from the positive x axis.

#include "Platform/PlatformExport.h"

#include <QPainterPath>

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
  void Reset();

  const QPainterPath& Path() const { return FPath; }

 private:
  QPainterPath FPath;
  bool FNewFigure = true;
};
