// The renderer: millimetres scaled to the PDF writer's resolution; the
// installation's Chinese font for every text.

#include "ReportRender.h"

#include "Platform/Exceptions.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

constexpr int kResolution = 300;
// An inch has 25.4 mm, so a millimetre is about 11.8 dots and a 210 mm width about 2480. The
// factor fits only while RenderReport gives the writer this same resolution.
constexpr double kDotsPerMillimetre = kResolution / 25.4;

QRectF Dots(const TReportBox& box) {
  return {box.X * kDotsPerMillimetre, box.Y * kDotsPerMillimetre, box.Width * kDotsPerMillimetre,
          box.Height * kDotsPerMillimetre};
}

// Texts are centred vertically whatever their horizontal alignment.
Qt::Alignment Flags(TReportAlign align) {
  switch (align) {
    case TReportAlign::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case TReportAlign::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case TReportAlign::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// The size is in points, which Qt scales by the writer's resolution itself, so it must not be
// multiplied by kDotsPerMillimetre.
QFont ReportFont(double size, bool bold) {
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPointSizeF(size);
  font.setBold(bold);
  return font;
}

// Follows the pair rules of SubstituteParams: case is ignored and the first match wins. An unknown
// name gives an empty string, from which no image loads, so the picture is skipped.
QString ValueOf(const QStringList& pairs, const QString& name) {
  for (const QString& pair : pairs) {
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    if (equals > 0 && QStringView(pair).left(equals).compare(name, Qt::CaseInsensitive) == 0)
      return pair.mid(equals + 1);
  }
  return {};
}

void DrawText(QPainter& painter, const QRectF& box, const QString& text, double size, bool bold, bool border,
              TReportAlign align) {
  // The frame is drawn with the painter's current pen, which DrawPage sets before its first call.
  if (border) painter.drawRect(box);
  painter.setFont(ReportFont(size, bold));
  // A little room inside a framed box so the text does not touch the frame.
  const double inset = border ? kDotsPerMillimetre : 0;
  // The inset is 1 mm on each side, so a framed box 40 mm wide leaves 38 mm for the text before it
  // wraps.
  painter.drawText(box.adjusted(inset, 0, -inset, 0), static_cast<int>(Flags(align) | Qt::TextWordWrap), text);
}

// Draws one page; first is the index in rows of the page's first data row. Later items cover
// earlier ones: lines, texts, pictures, then the band.
void DrawPage(QPainter& painter, const TReportTemplate& report, const QStringList& params, const QStringList& pictures,
              const TReportRows& rows, size_t first) {
  for (const TReportLine& line : report.Lines) {
    painter.setPen(QPen(Qt::black, line.Width * kDotsPerMillimetre));
    painter.drawLine(QPointF(line.X1, line.Y1) * kDotsPerMillimetre, QPointF(line.X2, line.Y2) * kDotsPerMillimetre);
  }
  // Replaces the last line's pen, whose width would otherwise carry over to the frames of the
  // texts and the band.
  painter.setPen(QPen(Qt::black, 0.25 * kDotsPerMillimetre));
  for (const TReportText& text : report.Texts)
    DrawText(painter, Dots(text.Box), SubstituteParams(text.Text, params), text.Size, text.Bold, text.Border,
             text.Align);
  for (const TReportPicture& picture : report.Pictures) {
    // A picture that cannot be read leaves its box empty.
    const QImage image(ValueOf(pictures, picture.Name));
    if (image.isNull()) continue;
    const QRectF box = Dots(picture.Box);
    // Pixels stay square and sharp: a QR code must remain readable.
    QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    // The changed hint is confined to this picture by the save and restore pair.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A 21 by 21 image in a box of 40 by 28 mm is scaled to 28 by 28 mm and starts 6 mm from the
    // box's left edge.
    painter.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
    painter.restore();
  }
  const TReportBand& band = report.Band;
  if (!band.Present) return;
  // Every row of the band is drawn, so a framed table keeps its shape on a page not full.
  for (size_t r = first; r < first + static_cast<size_t>(band.Rows); ++r) {
    // The position counts from the page's first row: with Y 50, RowHeight 6 and first 6, row 7 is
    // drawn at 56.
    const double y = band.Y + static_cast<double>(r - first) * band.RowHeight;
    for (size_t f = 0; f < band.Fields.size(); ++f) {
      const TReportField& field = band.Fields[f];
      // The row index is tested before the row is read, since r runs past the data on a page not
      // full.
      const QString text = r < rows.Rows.size() && f < rows.Rows[r].size() ? rows.Rows[r][f] : QString();
      DrawText(painter, Dots({field.X, y, field.Width, band.RowHeight}), text, band.Size, false, band.Border,
               field.Align);
    }
  }
}

}  // namespace

void RenderReport(const TReportTemplate& report, const TPrinterSettings& printer, const QStringList& params,
                  const QStringList& pictures, const TReportRows& rows, const QString& pdfPath) {
  QPdfWriter writer(pdfPath);
  writer.setResolution(kResolution);
  writer.setCreator(QStringLiteral("Brevik"));
  // Each dimension falls back on its own, so settings with only a width are combined with the
  // template's height.
  const double width = printer.PaperWidth > 0 ? printer.PaperWidth : report.Width;
  const double height = printer.PaperHeight > 0 ? printer.PaperHeight : report.Height;
  // Page sizes are portrait; a wider paper is the same size turned.
  const QPageSize size(QSizeF(std::min(width, height), std::max(width, height)), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  // A paper of 297 by 210 becomes the size 210 by 297 in landscape. The layout is set before
  // painting begins so that it holds from the first page.
  writer.setPageLayout(QPageLayout(size, width > height ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(printer.Left, printer.Top, printer.Right, printer.Bottom),
                                   QPageLayout::Millimeter));
  // Declared after the writer, so it is destroyed first if drawing raises.
  QPainter painter;
  if (!painter.begin(&writer)) throw Exception(QStringLiteral("无法写入报表文件[%1]。").arg(pdfPath));
  const size_t perPage = report.Band.Present ? static_cast<size_t>(report.Band.Rows) : 1;
  // Rounds up: 7 rows at 6 a page give (7 + 5) / 6 = 2. No rows give 0, raised to 1 so the fixed
  // parts are still printed.
  const size_t pages = std::max<size_t>(1, (rows.Rows.size() + perPage - 1) / perPage);
  bool firstPage = true;
  for (int copy = 0; copy < printer.Copies; ++copy)
    for (size_t page = 0; page < pages; ++page) {
      // Beginning to paint already opens a page, so a new one here for the first would leave a
      // blank sheet in front.
      if (!firstPage) writer.newPage();
      firstPage = false;
      DrawPage(painter, report, params, pictures, rows, page * perPage);
    }
  if (!painter.end()) throw Exception(QStringLiteral("无法写入报表文件[%1]。").arg(pdfPath));
}
