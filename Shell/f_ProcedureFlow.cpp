/*
 * Draws the wizard's step row in one pass from left to right, with x as the running left edge: an
 * outer bar, then for each step its ring, number, name and the connector to the next, then the
 * closing outer bar. Only the width takes part in placing the row; the vertical positions all
 * follow from kTop.
 */
#include "f_ProcedureFlow.h"

#include "Common/Framework/TraceHelpers.h"

#include "Platform/UI/Canvas.h"

namespace {

const QString kFontFamily = QStringLiteral("微软雅黑");
// The number sits in the ring and the name below it; the sizes are in pixels.
constexpr double kNumberSize = 28;
constexpr double kNameSize = 14;

// Canvas colours are 0x00BBGGRR.
constexpr TAlphaColor Opaque(int r, int g, int b) { return MakeAlphaColor(255, RGB(r, g, b)); }

}  // namespace

TProcedureFlow::TProcedureFlow(uint8_t stepCount, const QStringList& names) : FStepCount(stepCount), FNames(names) {}

TAlphaColor TProcedureFlow::GetBarHighlightColor() { return Opaque(255, 232, 207); }
TAlphaColor TProcedureFlow::GetBarColor() { return Opaque(207, 207, 207); }
// RGB puts red in the low byte, so this orange is 0x0084FF before the alpha is added.
TAlphaColor TProcedureFlow::GetCurrentStepColor() { return Opaque(255, 132, 0); }
TAlphaColor TProcedureFlow::GetStepColor() { return Opaque(225, 225, 225); }

void TProcedureFlow::LocateFlow(HDC dc, int32_t step, int32_t width, int32_t) {
  const TLogScope scope(QStringLiteral("TProcedureFlow.LocateFlow"));
  Guarded(scope, nullptr, [&] {
    const int n = FStepCount;
    if (n == 0) return;
    const int current = step <= 0 ? 1 : std::min<int>(step, n);
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.SetAntialiasing(true);
    const auto fillBar = [&](double x, double length, bool lit) {
      TGraphicsPath path;
      path.AddRectangle(x, kTop, length, kBarThickness);
      canvas.FillPath(path, lit ? GetBarHighlightColor() : GetBarColor());
    };
    // Four steps take 3 * 100 + 4 * 60 + 2 * 50 = 640 pixels, so in a width of 800 the row starts
    // at 80. In a width below 640 the start is negative and the row overhangs both sides equally.
    const double rowWidth = (n - 1) * kConnector + n * 2 * kOuterRadius + 2 * kMargin;
    double x = (width - rowWidth) / 2;
    const double cy = kTop + kBarThickness / 2.0;
    fillBar(x, kMargin, current == 1);
    x += kMargin;
    for (int i = 0; i < n; ++i) {
      const TAlphaColor color = i == current - 1 ? GetCurrentStepColor() : GetStepColor();
      // Two concentric circles filled alternately make the ring.
      TGraphicsPath path;
      path.AddEllipse(x, cy - kOuterRadius, 2 * kOuterRadius, 2 * kOuterRadius);
      path.AddEllipse(x + kOuterRadius - kInnerRadius, cy - kInnerRadius, 2 * kInnerRadius, 2 * kInnerRadius);
      canvas.FillPath(path, color);
      // Empties the path first; otherwise the two circles would be filled again together with the
      // number.
      path.Reset();
      path.AddStringCentred(QString::number(i + 1), kFontFamily, kNumberSize, x + kOuterRadius, cy);
      canvas.FillPath(path, color);
      x += 2 * kOuterRadius;
      if (i < FNames.size()) {
        const QSizeF size = MeasureString(FNames.at(i), kFontFamily, kNameSize);
        path.Reset();
        // By now x is past the ring, so x + 30 - 60 leads back to the ring's centre, and half the
        // text width is taken off from there.
        path.AddStringCentred(FNames.at(i), kFontFamily, kNameSize,
                              x + kOuterRadius - size.width() / 2 - 2 * kOuterRadius,
                              cy + kOuterRadius - size.height() / 2 + 20, size.width() + 5, size.height() + 5);
        canvas.FillPath(path, color);
      }
      if (i < n - 1) {
        // Bar i lies between steps i + 1 and i + 2. With step 3 current, bars 1 and 2 are lit, the
        // ones on either side of it. At the first or last step the outer bar takes the missing
        // side.
        fillBar(x, kConnector, i == current - 1 || i == current - 2);
        x += kConnector;
      }
    }
    fillBar(x, kMargin, current == n);
    // The context belongs to the caller, so the canvas lets go of it before it is destroyed.
    canvas.SetHandle(0);
  });
}
