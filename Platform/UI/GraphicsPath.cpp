/*
 * Builds a painter path from lines, arcs, closed shapes and text outlines. FNewFigure decides
 * whether the next line or arc starts at its own first point or is joined to the current one;
 * closed shapes and text set it again, so nothing joins on to them. Text placement and
 * MeasureString share PathFont, so measured and drawn text use the same font.
 */
#include "GraphicsPath.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>

namespace {

QFont PathFont(const QString& family, double emSize) {
  QFont font(family);
  // Rounded to whole pixels and kept at 1 or more, as the toolkit rejects a pixel size of 0.
  font.setPixelSize(std::max(1, qRound(emSize)));
  return font;
}

}  // namespace

void TGraphicsPath::CloseFigure() {
  FPath.closeSubpath();
  FNewFigure = true;
}

// Within a figure, a gap between the current point and (x1, y1) is bridged by a straight line.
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
  // Both angles are negated: start 0 with sweep 90 runs from the right of the box to its bottom.
  // Inside an open figure arcTo draws the joining line itself.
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
  // The toolkit takes radii, so a corner ellipse 10 wide becomes a radius of 5.
  FPath.addRoundedRect(x, y, width, height, cornerWidth / 2, cornerHeight / 2);
  FNewFigure = true;
}

void TGraphicsPath::Reset() {
  FPath = QPainterPath();
  FNewFigure = true;
}

void TGraphicsPath::AddString(const QString& text, const QString& family, double emSize, double x, double y) {
  const QFont font = PathFont(family, emSize);
  // addText places the baseline, so the ascent is added to make y the top of the text.
  FPath.addText(QPointF(x, y + QFontMetricsF(font).ascent()), font, text);
  FNewFigure = true;
}

void TGraphicsPath::AddStringCentred(const QString& text, const QString& family, double emSize, double x, double y,
                                     double width, double height) {
  const QSizeF size = MeasureString(text, family, emSize);
  // With width 0, text 40 wide at x = 100 starts at 80; text larger than the rectangle sticks out
  // equally on both sides.
  AddString(text, family, emSize, x + (width - size.width()) / 2, y + (height - size.height()) / 2);
}

QSizeF MeasureString(const QString& text, const QString& family, double emSize) {
  const QFontMetricsF metrics(PathFont(family, emSize));
  // Two line breaks make three lines, and empty text still has the height of one.
  const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
  return {metrics.horizontalAdvance(text), metrics.height() * static_cast<double>(lines)};
}
