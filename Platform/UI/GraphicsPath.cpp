#include "GraphicsPath.h"

void TGraphicsPath::CloseFigure() {
  FPath.closeSubpath();
  FNewFigure = true;
}

void TGraphicsPath::AddLine(double x1, double y1, double x2, double y2) {
  if (FNewFigure)
    FPath.moveTo(x1, y1);
  else
    FPath.lineTo(x1, y1);
  FPath.lineTo(x2, y2);
  FNewFigure = false;
}

void TGraphicsPath::AddArc(double x, double y, double width, double height, double startAngle, double sweepAngle) {
  const QRectF box(x, y, width, height);
  // The toolkit measures angles counter-clockwise.
  if (FNewFigure) FPath.arcMoveTo(box, -startAngle);
  FPath.arcTo(box, -startAngle, -sweepAngle);
  FNewFigure = false;
}

void TGraphicsPath::AddRectangle(double x, double y, double width, double height) {
  FPath.addRect(x, y, width, height);
  FNewFigure = true;
}

void TGraphicsPath::AddEllipse(double x, double y, double width, double height) {
  FPath.addEllipse(x, y, width, height);
  FNewFigure = true;
}

void TGraphicsPath::AddRoundRect(double x, double y, double width, double height, double cornerWidth,
                                 double cornerHeight) {
  FPath.addRoundedRect(x, y, width, height, cornerWidth / 2, cornerHeight / 2);
  FNewFigure = true;
}

void TGraphicsPath::Reset() {
  FPath = QPainterPath();
  FNewFigure = true;
}
