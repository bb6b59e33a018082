/*
 * Collects rows of pictures, then measures and paints them as one captioned grid that can be saved
 * as a PNG. Rows come ready-made or are grabbed from a live control that a callback puts through
 * the states in turn. Nothing is painted until Image is called, and each call, including the one
 * inside Save, lays the sheet out anew from the rows held so far. Measuring text needs the
 * application object, so it must exist by then.
 */
#include "ContactSheet.h"

#include "FormDriver.h"

#include "Platform/UI/GraphicsObjects.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargin = 12;
constexpr int kGap = 10;
// These values carry no alpha, which is fine because QColor ignores the alpha of a plain QRgb and
// makes the colour opaque.
constexpr QRgb kCaptionColor = 0x333333;
constexpr QRgb kFrameColor = 0xDDDDDD;

QFont CaptionFont() {
  TFont font;
  font.SetName(QStringLiteral("微软雅黑"));
  font.SetHeight(-13);
  return font.ToQFont();
}

}  // namespace

TContactSheet::TContactSheet(const QString& folder, const QString& control, const QStringList& states)
    : FFolder(folder), FControl(control), FStates(states) {}

void TContactSheet::AddRow(const QString& kind, const QList<QImage>& cells) { FRows.append({kind, cells}); }

void TContactSheet::AddRow(const QString& kind, TControl* control,
                           const std::function<void(int state, bool leave)>& prepare) {
  QList<QImage> cells;
  for (int state = 0; state < FStates.size(); ++state) {
    prepare(state, false);
    // Grab handles pending messages first, so whatever prepare posted has taken effect in the
    // picture.
    cells.append(TFormDriver::Grab(control));
    prepare(state, true);
  }
  // The leave call of the last state has no Grab after it, so its messages are handled here.
  TFormDriver::ProcessMessages();
  AddRow(kind, cells);
}

QImage TContactSheet::Image() const {
  const QFont font = CaptionFont();
  const QFontMetrics metrics(font);
  int cellWidth = 0, cellHeight = 0, kindWidth = 0;
  for (const TRow& row : FRows) {
    kindWidth = std::max(kindWidth, metrics.horizontalAdvance(row.Kind));
    for (const QImage& cell : row.Cells) {
      cellWidth = std::max(cellWidth, cell.width());
      cellHeight = std::max(cellHeight, cell.height());
    }
  }
  for (const QString& state : FStates) cellWidth = std::max(cellWidth, metrics.horizontalAdvance(state));
  const int rowHeight = std::max(cellHeight, metrics.height());
  const int headerHeight = metrics.height() + kGap / 2;
  const int columns = static_cast<int>(FStates.size());
  // Every column brings a gap, and the one after the last is taken off again. With captions 60
  // wide and three columns of 50, the width is 24 + 60 + 10 + 180 - 10 = 264.
  const int width = kMargin * 2 + kindWidth + kGap + columns * (cellWidth + kGap) - kGap;
  const int height = kMargin * 2 + headerHeight + static_cast<int>(FRows.size()) * (rowHeight + kGap) - kGap;

  QImage sheet(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.setFont(font);
  painter.setPen(QColor(kCaptionColor));
  const int firstColumn = kMargin + kindWidth + kGap;
  for (int c = 0; c < columns; ++c)
    painter.drawText(QRect(firstColumn + c * (cellWidth + kGap), kMargin, cellWidth, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter, FStates[c]);
  for (int r = 0; r < FRows.size(); ++r) {
    const TRow& row = FRows[r];
    const int top = kMargin + headerHeight + r * (rowHeight + kGap);
    painter.setPen(QColor(kCaptionColor));
    painter.drawText(QRect(kMargin, top, kindWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, row.Kind);
    // A row with fewer pictures than states leaves its remaining columns blank, and pictures
    // beyond the last state are not drawn.
    for (int c = 0; c < columns && c < row.Cells.size(); ++c) {
      const QImage& cell = row.Cells[c];
      const int left = firstColumn + c * (cellWidth + kGap) + (cellWidth - cell.width()) / 2;
      const int y = top + (rowHeight - cell.height()) / 2;
      // A thin frame outside the cell shows where a white or empty face ends.
      painter.setPen(QColor(kFrameColor));
      // A one-pixel outline covers one pixel more than the size given, so this leaves one white
      // pixel between cell and frame on every side.
      painter.drawRect(left - 2, y - 2, cell.width() + 3, cell.height() + 3);
      painter.drawImage(left, y, cell);
    }
  }
  painter.end();
  return sheet;
}

// Both values are filled in by one call, so a percent sign in the folder name is not taken for a
// placeholder.
QString TContactSheet::FileName() const { return QStringLiteral("%1-%2-states.png").arg(FFolder, FControl); }

QString TContactSheet::Save() const { return TFormDriver::SavePng(Image(), FileName()); }

QString TContactSheet::SaveForm(const QString& folder, TCustomForm* form) {
  // Unnamed forms fall back to their class name, so two of the same class write to the same file.
  const QString name = form->Name().isEmpty() ? form->ClassName() : form->Name();
  return TFormDriver::SavePng(form, QStringLiteral("%1-%2.png").arg(folder, name));
}
