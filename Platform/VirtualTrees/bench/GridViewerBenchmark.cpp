// How fast the grid viewer shows 100,000 business objects of 12 columns:
// reading every row through both property-value objects, ShowData with two
// summed columns, painting a page at a time from the first row to the last,
// and header-click sorts on an amount (numeric) and on a name (text), against
// the toolkit's table view over a model answering from the same objects, in
// the same run and window size. Prints the times and their ratios; not a test.

#include "CONTROLS/Grid/f_VstGridView.h"

#include "BenchSupport/BenchSupport.h"

#include "Common/Framework/BusinessObject.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/TestDriver/FormDriver.h"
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

// Fills one vector of row objects and hands it by reference to three measurements: single-field
// reads, the table view, then the grid viewer. The table model sorts a list of indexes and leaves
// the rows alone, so the viewer still gets them in creation order. Inside a measurement the order
// of steps matters, because a Lap reading is taken as the time of the step just before it. The
// four published fields in kFields repeat across the columns, and CellText follows the same
// pattern for the table.
constexpr int kRows = 100000;
constexpr int kColumns = 12;
constexpr int kRowHeight = 20;
constexpr int kWidth = 1200;
constexpr int kHeight = 800;

class TBenchRow final : public TBusinessObject {
  BREVIK_PUBLISHED(TBenchRow, TBusinessObject)
 public:
  QString FXM;
  QString FZZHM;
  Currency FSRE;
  Currency FYNSE;
  int32_t FNumber = 0;
};

// The names repeat every four columns: 0, 4 and 8 show XM, while 2, 6 and 10 show SRE. They are
// looked up by the strings registered in BREVIK_PROPERTIES below, so a rename has to be made in
// both places.
const char* const kFields[] = {"XM", "ZZHM", "SRE", "Number"};
QString FieldOf(int column) { return QString::fromLatin1(kFields[column % 4]); }

// The text the viewer shows through TPropValueObject, made the same way for the table.
QString CellText(const TBenchRow& row, int column) {
  // The same modulo as FieldOf keeps both grids showing one field in one column: column 6 gives 6
  // % 4 = 2, the SRE amount.
  switch (column % 4) {
    case 0:
      return row.FXM;
    case 1:
      return row.FZZHM;
    case 2:
      return row.FSRE.ToString();
    default:
      return QString::number(row.FNumber);
  }
}

class TRowModel : public QAbstractTableModel {
 public:
  // Only a reference to the rows is kept, so the caller's vector must outlive the model and keep
  // its size, which FOrder copies once.
  explicit TRowModel(const std::vector<IntfPtr<TBenchRow>>& rows) : FRows(rows), FOrder(rows.size()) {
    std::iota(FOrder.begin(), FOrder.end(), 0);
  }
  // A valid parent is a cell, and cells of a flat table have no children, hence the zero.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(FOrder.size()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    // Other roles get an empty QVariant, which leaves font, colour and alignment to the view's
    // defaults.
    if (role != Qt::DisplayRole) return {};
    return CellText(*FRows[FOrder[size_t(index.row())]], index.column());
  }
  template <class Less>
  void SortBy(Less less) {
    Q_EMIT layoutAboutToBeChanged();
    // Equal rows keep the order they had, and a second sort starts from the result of the first.
    // The signals around it tell an attached view to drop the layout it has cached.
    std::stable_sort(FOrder.begin(), FOrder.end(), [&](size_t a, size_t b) { return less(*FRows[a], *FRows[b]); });
    Q_EMIT layoutChanged();
  }

 private:
  const std::vector<IntfPtr<TBenchRow>>& FRows;
  std::vector<size_t> FOrder;
};

struct TTimes {
  double Paint = 0;
  double SortAmount = 0;
  double SortName = 0;
  double ShowData = 0;
};

TTimes MeasureViewer(const std::vector<IntfPtr<TBenchRow>>& rows) {
  TForm* form = CreateForm<TForm>(nullptr);
  form->SetBounds(0, 0, kWidth, kHeight);
  TTimes times;
  {
    // The viewer is a local built on the form, so the inner block ends its life before FreeObject
    // releases the form.
    TVSTGridViewer viewer(form);
    for (int c = 0; c < kColumns; ++c) {
      TVSTColumn* column = viewer.Columns()->Add();
      column->SetCaption(FieldOf(c));
      column->SetFieldName(FieldOf(c));
      column->SetWidth(100);
      column->SetSortType(c % 4 == 0 ? stText : stNumeric);
    }
    // Columns 2 and 6 both map to SRE, so the two sums run over the same amounts.
    viewer.Columns()->GetColumn(2)->FooterColumn()->SetSummaryKind(skSum);
    viewer.Columns()->GetColumn(6)->FooterColumn()->SetSummaryKind(skSum);
    viewer.SetRowHeight(kRowHeight);
    viewer.InitColumns();
    TFormDriver::Show(form);
    QElapsedTimer clock;
    clock.start();
    // Adding the rows, ShowData and EndUpdate are timed together, so work put off until the end of
    // the update is still counted.
    viewer.BeginUpdate();
    // The list is given bare pointers; the references in rows keep the objects alive throughout.
    for (const auto& r : rows) viewer.DataList()->Add(static_cast<TObject*>(r.get()));
    viewer.ShowData();
    viewer.EndUpdate();
    times.ShowData = Lap(clock);
    TVirtualStringTree* tree = viewer.MainTree();
    const int page = tree->ClientAreaHeight();
    // Scrolling down means a negative offset. With a range of 2,000,000 pixels (100,000 rows of
    // 20) and a page of 700, the loop would paint 2,858 times.
    for (int y = 0; y <= tree->RangeY(); y += page) {
      tree->SetOffsetY(-y);
      tree->Repaint();
    }
    times.Paint = Lap(clock);
    viewer.MainViewer()->HeaderClick(2, mbLeft);
    times.SortAmount = Lap(clock);
    viewer.MainViewer()->HeaderClick(0, mbLeft);
    times.SortName = Lap(clock);
  }
  FreeObject(form);
  return times;
}

TTimes MeasureTable(const std::vector<IntfPtr<TBenchRow>>& rows) {
  // Declared before the view, so the view is destroyed first and never holds a dead model.
  TRowModel model(rows);
  QTableView view;
  TTimes times;
  times.Paint = PaintTableViewToTheEnd(view, model, kWidth, kHeight, kRowHeight);
  QElapsedTimer clock;
  clock.start();
  // The view is still attached, so its answer to layoutChanged is part of the time. Nothing here
  // runs the event loop, so a repaint that is merely posted is not.
  model.SortBy([](const TBenchRow& a, const TBenchRow& b) { return a.FSRE < b.FSRE; });
  times.SortAmount = Lap(clock);
  // Names compare as text, so a name ending in 10 comes before one ending in 9.
  model.SortBy(
      [](const TBenchRow& a, const TBenchRow& b) { return QString::compare(a.FXM, b.FXM, Qt::CaseInsensitive) < 0; });
  times.SortName = Lap(clock);
  return times;
}

// One read of the amount of every row: through each value object, and straight from the member.
void MeasureReads(const std::vector<IntfPtr<TBenchRow>>& rows) {
  IntfPtr<IPropValueObject> published(new TPropValueObject());
  IntfPtr<IPropValueObject> business(new TBusinessValueObject());
  QElapsedTimer clock;
  clock.start();
  double direct = 0;
  for (const auto& r : rows) direct += r->FSRE.ToDouble();
  const double plain = Lap(clock);
  double viaPublished = 0;
  for (const auto& r : rows) viaPublished += published->GetPropValue(r.get(), QStringLiteral("SRE")).AsDouble();
  const double tPublished = Lap(clock);
  double viaBusiness = 0;
  for (const auto& r : rows) viaBusiness += business->GetPropValue(r.get(), QStringLiteral("SRE")).AsDouble();
  const double tBusiness = Lap(clock);
  // Exact comparison of the doubles is right here: the same amounts added in the same order give
  // the same sum. Using the sums also keeps the read loops from being optimised away.
  std::printf(
      "one read of every row's amount: member %.4f s, TPropValueObject %.3f s (ratio %.0f), "
      "TBusinessValueObject %.3f s (ratio %.0f)%s\n",
      plain, tPublished, Ratio(tPublished, plain), tBusiness, Ratio(tBusiness, plain),
      direct == viaPublished && direct == viaBusiness ? "" : " (totals differ)");
}

}  // namespace

BREVIK_PROPERTIES(TBenchRow) {
  Field("XM", &Self::FXM);
  Field("ZZHM", &Self::FZZHM);
  Field("SRE", &Self::FSRE);
  Field("YNSE", &Self::FYNSE);
  Field("Number", &Self::FNumber);
}

int RunBenchmark(int, char**) {
  TFormDriver::EnsureApplication();
  std::vector<IntfPtr<TBenchRow>> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    IntfPtr<TBenchRow> row(new TBenchRow());
    // 7919 shares no factor with 100,000, so the products modulo kRows hit each number once in
    // shuffled order: i = 1 gives 7919, i = 13 gives 2947. The product is an int and would
    // overflow past about 271,000 rows.
    row->FXM = QStringLiteral("纳税人%1").arg((i * 7919) % kRows);
    // The index is padded with zeros to ten digits, so row 42 ends in 0000000042 and the codes
    // have equal length.
    row->FZZHM = QStringLiteral("91110000%1").arg(i, 10, 10, QLatin1Char('0'));
    row->FSRE = Currency::FromRaw(int64_t((i * 7919) % 100000) * 100);
    row->FYNSE = row->FSRE / 10;
    row->FNumber = i;
    rows.push_back(row);
  }
  std::printf("%d rows x %d columns, %dx%d window\n", kRows, kColumns, kWidth, kHeight);
  MeasureReads(rows);
  const TTimes table = MeasureTable(rows);
  const TTimes viewer = MeasureViewer(rows);
  std::printf("ShowData with two summed columns:       viewer %.3f s\n", viewer.ShowData);
  std::printf("paint, a page at a time to the last row: viewer %.2f s, table view %.2f s, ratio %.2f\n", viewer.Paint,
              table.Paint, Ratio(viewer.Paint, table.Paint));
  std::printf("header-click sort on an amount:         viewer %.3f s, table view %.3f s, ratio %.1f\n",
              viewer.SortAmount, table.SortAmount, Ratio(viewer.SortAmount, table.SortAmount));
  std::printf("header-click sort on a name:            viewer %.3f s, table view %.3f s, ratio %.1f\n", viewer.SortName,
              table.SortName, Ratio(viewer.SortName, table.SortName));
  return 0;
}
