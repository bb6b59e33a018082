// How fast the tree grid paints and sorts 100,000 rows of 12 columns whose
// texts come from row objects in memory, against the toolkit's own table
// view over a table model answering from the same objects, in the same run
// and the same window size. Prints both times and their ratio; not a test.

#include "BenchSupport/BenchSupport.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"
#include "Platform/VirtualTrees/bench/TableViewBaseline.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

// Times a paging paint and a sort of the amount column, first in the table view and then in the
// tree, over rows of equal content. The tree stores one pointer per node and asks its event
// handlers for texts and comparisons, while the table goes through a model that sorts a list of
// indexes. Both reach their text through CellText and their order through AmountLess, so the
// difference lies in the grids.
constexpr int kRows = 100000;
constexpr int kColumns = 12;
constexpr int kRowHeight = 20;
constexpr int kWidth = 1200;
constexpr int kHeight = 800;

// One row: a few texts and amounts, formatted when a cell is asked for.
struct TRowObject {
  QString Name;
  QString Code;
  double Amount = 0;
  int Number = 0;
};

// The number cell adds the column, so row 7 shows 10 in column 3 and 18 in column 11. Numbers and
// amounts are formatted anew on each call.
QString CellText(const TRowObject& row, int column) {
  switch (column % 4) {
    case 0:
      return row.Name;
    case 1:
      return row.Code;
    case 2:
      return QString::number(row.Amount, 'f', 2);
    default:
      return QString::number(row.Number + column);
  }
}

// The comparison both grids sort by: the amount column.
bool AmountLess(const TRowObject& a, const TRowObject& b) { return a.Amount < b.Amount; }

class TRowModel : public QAbstractTableModel {
 public:
  // The rows are referenced, not copied, so the vector has to outlive the model and keep its size.
  explicit TRowModel(std::vector<TRowObject>& rows) : FRows(rows), FOrder(rows.size()) {
    std::iota(FOrder.begin(), FOrder.end(), 0);
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(FOrder.size()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    // A view row is a position in FOrder, which names the row object; sorting therefore never
    // moves the objects.
    return CellText(FRows[FOrder[size_t(index.row())]], index.column());
  }
  void SortByAmount() {
    Q_EMIT layoutAboutToBeChanged();
    std::stable_sort(FOrder.begin(), FOrder.end(),
                     [this](size_t a, size_t b) { return AmountLess(FRows[a], FRows[b]); });
    Q_EMIT layoutChanged();
  }

 private:
  std::vector<TRowObject>& FRows;
  std::vector<size_t> FOrder;
};

struct TTimes {
  double Paint = 0;
  double Sort = 0;
};

TTimes MeasureTree(std::vector<TRowObject>& rows) {
  TForm* form = CreateForm<TForm>(nullptr);
  form->SetBounds(0, 0, kWidth, kHeight);
  auto* tree = new TVirtualStringTree(form);
  tree->SetParent(form);
  tree->SetAlign(alClient);
  // Room for one pointer per node, not for a row. It is set before SetRootNodeCount asks for the
  // nodes.
  tree->SetNodeDataSize(sizeof(TRowObject*));
  tree->SetDefaultNodeHeight(kRowHeight);
  tree->Header()->SetOptions(tree->Header()->Options() | hoVisible);
  tree->SetPaintOptions(TVTPaintOptions(toShowHorzGridLines) | toShowVertGridLines);
  for (int c = 0; c < kColumns; ++c) tree->Header()->Columns()->Add()->SetWidth(100);
  // Nodes keep addresses of vector elements, so rows must not grow or be freed while the tree
  // lives.
  tree->OnInitNode = [&rows](TVirtualStringTree* sender, TVirtualNode*, TVirtualNode* node, TVirtualNodeInitStates&) {
    *sender->GetNodeData<TRowObject*>(node) = &rows[node->Index];
  };
  tree->OnGetText = [](TVirtualStringTree* sender, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    // Node data is the place where the pointer lies, hence the double dereference.
    text = CellText(**sender->GetNodeData<TRowObject*>(node), column);
  };
  // The column argument is ignored: whichever column is sorted, the amounts decide. Two calls of
  // AmountLess make the three-way answer, with 0 when neither row is less.
  tree->OnCompareNodes = [](TVirtualStringTree* sender, TVirtualNode* a, TVirtualNode* b, int, int& result) {
    const TRowObject& x = **sender->GetNodeData<TRowObject*>(a);
    const TRowObject& y = **sender->GetNodeData<TRowObject*>(b);
    result = AmountLess(x, y) ? -1 : AmountLess(y, x) ? 1 : 0;
  };
  // The handlers are in place before nodes exist, so the first node to be initialised already gets
  // its row pointer.
  tree->SetRootNodeCount(kRows);
  TFormDriver::Show(form);

  TTimes times;
  QElapsedTimer clock;
  // Started after the form is shown, which keeps creating the window out of the paint time.
  clock.start();
  const int page = tree->ClientAreaHeight();
  for (int y = 0; y <= tree->RangeY(); y += page) {
    tree->SetOffsetY(-y);
    tree->Repaint();
  }
  times.Paint = Lap(clock);
  tree->SortTree(2, sdAscending);
  // Seconds gives the sort alone only if the Lap above has restarted the clock, so the two must
  // stay in this order.
  times.Sort = Seconds(clock);
  FreeObject(form);
  return times;
}

TTimes MeasureTable(std::vector<TRowObject>& rows) {
  // The model comes before the view so that it is destroyed after it.
  TRowModel model(rows);
  QTableView view;
  TTimes times;
  times.Paint = PaintTableViewToTheEnd(view, model, kWidth, kHeight, kRowHeight);
  QElapsedTimer clock;
  clock.start();
  model.SortByAmount();
  times.Sort = Seconds(clock);
  return times;
}

}  // namespace

int RunBenchmark(int, char**) {
  TFormDriver::EnsureApplication();
  std::vector<TRowObject> rows(kRows);
  for (int i = 0; i < kRows; ++i) {
    rows[size_t(i)].Name = QStringLiteral("纳税人%1").arg(i);
    rows[size_t(i)].Code = QStringLiteral("91110000%1").arg(i, 10, 10, QLatin1Char('0'));
    // The factor shares no divisor with 100,000, so the amounts run once through 0.00 to 999.99 in
    // shuffled order: row 1 gets 79.19, row 13 gets 29.47. The sort thus has real work and no
    // ties.
    rows[size_t(i)].Amount = double((i * 7919) % 100000) / 100.0;
    rows[size_t(i)].Number = i;
  }
  // The table works on its own row objects; the QString texts inside share their data with the
  // originals.
  std::vector<TRowObject> tableRows = rows;
  const TTimes table = MeasureTable(tableRows);
  const TTimes tree = MeasureTree(rows);
  std::printf("%d rows x %d columns, %dx%d window\n", kRows, kColumns, kWidth, kHeight);
  std::printf("paint, a page at a time to the last row: tree %.2f s, table view %.2f s, ratio %.2f\n", tree.Paint,
              table.Paint, Ratio(tree.Paint, table.Paint));
  std::printf("sort on the amount column:               tree %.3f s, table view %.3f s, ratio %.2f\n", tree.Sort,
              table.Sort, Ratio(tree.Sort, table.Sort));
  return 0;
}
