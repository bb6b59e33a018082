/*
 * Divides the client area by two lists of percentages and has the owner draw the cells. No pixel
 * positions are stored: CellRect and CellAt both work them out through Edges from the current
 * client size, so drawing and hit testing agree after a resize.
 */
#include "FennickGridPanel.h"

#include <cmath>

TFennickGridPanel::TFennickGridPanel(TComponent* owner) : TCustomControl(owner) {
  FControlStyle |= csOpaque;
  SetBoundsFields(0, 0, 185, 41);
  SetParentColor(false);
  SetColor(clWhite);
}

void TFennickGridPanel::ClearColumns() {
  FColumns.clear();
  Changed();
}

void TFennickGridPanel::AddColumn(double percent) {
  FColumns.append(percent);
  Changed();
}

void TFennickGridPanel::ClearRows() {
  FRows.clear();
  Changed();
}

void TFennickGridPanel::AddRow(double percent) {
  FRows.append(percent);
  Changed();
}

void TFennickGridPanel::SetEqualColumns(int count) {
  // A count of 0 or less gives an empty list, and the condition avoids dividing by zero.
  FColumns = QList<double>(std::max(0, count), count > 0 ? 100.0 / count : 0);
  Changed();
}

void TFennickGridPanel::SetEqualRows(int count) {
  FRows = QList<double>(std::max(0, count), count > 0 ? 100.0 / count : 0);
  Changed();
}

void TFennickGridPanel::Changed() { Invalidate(); }

// Rounds the running total, not the single share, so rounding errors don't add up: three equal
// parts of 100 pixels get the edges 0, 33, 67 and 100. Shares that add up to more than 100 are
// capped at length. An empty list gives the lone edge 0, hence no cell.
QList<int> TFennickGridPanel::Edges(const QList<double>& percents, int length) {
  QList<int> edges{0};
  double total = 0;
  for (int i = 0; i < percents.size(); ++i) {
    total += percents[i];
    const bool last = i == percents.size() - 1;
    edges.append(last ? length : std::min(length, static_cast<int>(std::lround(length * total / 100.0))));
  }
  return edges;
}

TRect TFennickGridPanel::CellRect(int column, int row) const {
  if (column < 0 || row < 0 || column >= ColumnCount() || row >= RowCount()) return {};
  const QList<int> xs = Edges(FColumns, ClientWidth());
  const QList<int> ys = Edges(FRows, ClientHeight());
  return Rect(xs[column], ys[row], xs[column + 1], ys[row + 1]);
}

// Cells include their left and top edges but not the right and bottom ones, so a point on a shared
// edge belongs to one cell. Outside the client area both indices come back as -1.
bool TFennickGridPanel::CellAt(const TPoint& at, int& column, int& row) const {
  column = row = -1;
  if (!ClientRect().Contains(at)) return false;
  const QList<int> xs = Edges(FColumns, ClientWidth());
  const QList<int> ys = Edges(FRows, ClientHeight());
  for (int c = 0; c + 1 < xs.size(); ++c)
    if (at.X >= xs[c] && at.X < xs[c + 1]) column = c;
  for (int r = 0; r + 1 < ys.size(); ++r)
    if (at.Y >= ys[r] && at.Y < ys[r + 1]) row = r;
  return column >= 0 && row >= 0;
}

void TFennickGridPanel::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  if (!OnBeforeDrawCell) return;
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColumnCount(); ++c) {
      // Set again for each cell, so a font changed by the handler doesn't carry over into the next
      // one.
      canvas->Font()->Assign(Font());
      OnBeforeDrawCell(this, canvas, c, r, CellRect(c, r));
    }
}

void TFennickGridPanel::Dispatch(TMessage& message) {
  if (message.Msg == WM_ERASEBKGND) {
    message.Result = 1;  // Paint fills the whole panel
    return;
  }
  TCustomControl::Dispatch(message);
}
