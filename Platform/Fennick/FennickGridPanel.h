#pragma once

// The skinned package's grid panel: a panel cut into columns and rows, each a
// share (per cent) of the client area, that names the cell under a point and
// lets its owner draw every cell before the panel's own look is done.

#include "Platform/UI/WinControl.h"

#include <QList>

// One cell to draw: the canvas and the cell's rectangle in client coordinates.
using TGridPanelDrawCellEvent =
    std::function<void(TObject* sender, TCanvas* canvas, int column, int row, const TRect& rect)>;

class PLATFORM_API TFennickGridPanel : public TCustomControl {
 public:
  explicit TFennickGridPanel(TComponent* owner);

  // The columns' and rows' shares of the client area, in per cent; the last
  // column and row take what rounding leaves.
  int ColumnCount() const { return static_cast<int>(FColumns.size()); }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  void ClearColumns();
  void AddColumn(double percent);
  void ClearRows();
  void AddRow(double percent);
  // count columns (rows) of 100 / count per cent each.
  void SetEqualColumns(int count);
  void SetEqualRows(int count);

  TRect CellRect(int column, int row) const;
  // The cell under a client point; false outside every cell.
  bool CellAt(const TPoint& at, int& column, int& row) const;

  TGridPanelDrawCellEvent OnBeforeDrawCell;

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;

 private:
  // The edges of the parts: count + 1 offsets from 0 to length.
  static QList<int> Edges(const QList<double>& percents, int length);
  void Changed();

  QList<double> FColumns;
  QList<double> FRows;
};
