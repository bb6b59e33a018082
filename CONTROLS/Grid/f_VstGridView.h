#pragma once

// The grid viewer: the list control of every view. A view makes one on a
// host control, describes its columns, puts its row objects into the data
// list and calls ShowData. The viewer builds a grid frame (f_frmVST.h) with
// a main tree of rows and a one-row footer of summaries, reads each cell
// through the property-value object, sorts on header clicks, keeps check
// boxes and selection in step, sums the footer, paints one of four house
// styles and hands in-place editing to an editor link.
//
// The unit is split by concern:
//   f_VstGridView.cpp          construction, building the header, data binding, operations
//   VSTMainViewer.cpp          the main tree: cell text, sorting, checks and selection, clicks, bookmarks
//   VSTGridStyles.cpp          the styles' settings and their painting
//   VSTDataSummary.cpp         footer summaries and the footer tree
//   VSTPropertyEditLink.cpp    the read-only default editor link, the iterator
//   VSTViewerParts.cpp         events, switches and colours
//
// The calling order every view uses:
//   set options, events, style and property-value object; fill Columns();
//   InitColumns(); then per load: BeginUpdate(), fill DataList(), ShowData(), EndUpdate().

#include "PropValueObject.h"
#include "VSTColumns.h"
#include "VSTViewerParts.h"
#include "f_frmVST.h"

#include "Platform/List.h"
#include "Platform/UI/Edit.h"

#include <QList>

#include <memory>
#include <vector>

class TVSTGridViewer;

// The main tree's binding: its handlers, the last header-click sort, the bookmark.
class TVSTMainViewer {
 public:
  TVSTMainViewer(TVSTGridViewer* viewer, TVirtualStringTree* tree);

  TVirtualStringTree* Tree() const { return FTree; }
  const QString& SortFieldName() const { return FSortFieldName; }
  bool SortAscending() const { return FSortAscending; }
  int GridStyle() const { return FGridStyle; }
  void SetGridStyle(int style) { FGridStyle = style; }
  int FixedCount() const { return FFixedCount; }
  void SetFixedCount(int count) { FFixedCount = count; }
  // Style 4 headers draw their bottom and right lines.
  bool HeaderLines() const { return FHeaderLines; }
  void SetHeaderLines(bool on) { FHeaderLines = on; }

  // The row object of a node; none for a node without one.
  TObject* RowData(TVirtualNode* node) const;
  // The text the viewer shows in a cell (without a view's OnGetText).
  QString CellText(TVirtualNode* node, int column) const;
  // Orders two nodes by a column as the header sort does.
  int CompareNodes(TVirtualNode* a, TVirtualNode* b, int column);
  // The header click of a column: sorts unless the column is not sortable.
  void HeaderClick(int column, TMouseButton button);
  void SaveBookmark();
  void GotoBookmark();
  void FillSelected(TList& list);
  void FillChecked(TList& list);

  // Hooks or unhooks the handlers of the tree that the viewer owns.
  void HookBinding(bool on);
  void HookSorting(bool on);

 private:
  struct TSortKey {
    bool Valid = false;   // row object and value read
    bool Number = false;  // a number (sort type 0)
    double Value = 0;
    QString Text;
    Variant Raw;
  };
  void InitNode(TVirtualNode* parent, TVirtualNode* node, TVirtualNodeInitStates& states);
  void GetText(TVirtualNode* node, int column, QString& text);
  TSortKey ReadKey(TVirtualNode* node, int column) const;
  int CompareKeys(const TSortKey& a, const TSortKey& b, int column) const;
  void SelectionChanged(TVirtualNode* node);
  void NodeChecked(TVirtualNode* node);
  void KeyDown(uint16_t& key, TShiftState shift);
  void MouseUp();
  void Click();
  void DblClick();
  void MouseMove(int x, int y);
  void CreateEditor(TVirtualNode* node, int column, IntfPtr<IVTEditLink>& link);

  TVSTGridViewer* FViewer;
  TVirtualStringTree* FTree;
  QString FSortFieldName;
  bool FSortAscending = true;
  int FGridStyle = 1;
  int FFixedCount = 0;
  bool FHeaderLines = false;
  TVirtualNode* FBookmark = nullptr;
  // Selection and checks call each other: one change at a time.
  bool FSyncing = false;
  // The keys of the sort running now, by node index: each row is read once.
  std::vector<TSortKey> FSortKeys;
};

// The footer tree's binding: one row showing the summary texts.
class TVSTFooterViewer {
 public:
  TVSTFooterViewer(TVSTGridViewer* viewer, TVirtualStringTree* tree);
  TVirtualStringTree* Tree() const { return FTree; }
  int GridStyle() const { return FGridStyle; }
  void SetGridStyle(int style) { FGridStyle = style; }

 private:
  TVSTGridViewer* FViewer;
  TVirtualStringTree* FTree;
  int FGridStyle = 1;
};

// Computes the footer texts into the viewer's summary values.
class TVSTDataSummary {
 public:
  explicit TVSTDataSummary(TVSTGridViewer* viewer) : FViewer(viewer) {}
  void Execute();
  // The total of a field over the rows; rows that fail are logged and skipped.
  Variant DoSum(const QString& fieldName);

 private:
  Variant Extreme(const QString& fieldName, bool minimum);
  TVSTGridViewer* FViewer;
};

// Walks the main tree's top-level rows, moving the selection and focus.
class TVSTIteator {
 public:
  explicit TVSTIteator(TVirtualStringTree* tree) : FTree(tree) {}
  void First();
  // Moves to the next row; true when a further one follows.
  bool Next();
  bool Prior();
  TObject* GetFocusedData() const;

 private:
  bool Step(bool forward);
  TVirtualStringTree* FTree;
};

namespace f_VstGridView {

using TVSTDblClickEvent = std::function<void(TObject* data, int level)>;

// The viewer's default editor link: a hidden read-only edit showing the cell
// text. Enter ends, Escape cancels, Up and Down go to the tree; a double
// click calls the grid's double-click handler. Nothing is written back.
class TPropertyEditLink final : public TInterfaced<TInterfacedObject, IVTEditLink> {
 public:
  explicit TPropertyEditLink(TVSTDblClickEvent onDblClick);
  ~TPropertyEditLink() override;

  bool BeginEdit() override;
  bool CancelEdit() override;
  bool EndEdit() override;
  TRect GetBounds() override;
  bool PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) override;
  void ProcessMessage(TMessage& message) override;
  void SetBounds(TRect r) override;

  TEdit* Editor() const { return FEdit; }

 private:
  void EditKeyDown(uint16_t& key, TShiftState shift);
  void FreeEditor();

  TEdit* FEdit = nullptr;
  TVirtualStringTree* FTree = nullptr;
  TVirtualNode* FNode = nullptr;
  int FColumn = NoColumn;
  QString FText;
  TVSTDblClickEvent FOnDblClick;
};

}  // namespace f_VstGridView

class TVSTGridViewer {
 public:
  // Raises Exception "AParent can not nil!" without a host control.
  explicit TVSTGridViewer(TWinControl* parent);
  ~TVSTGridViewer();
  TVSTGridViewer(const TVSTGridViewer&) = delete;
  TVSTGridViewer& operator=(const TVSTGridViewer&) = delete;

  TVSTFrame* Frame() const { return FFrame; }
  TVirtualStringTree* MainTree() const { return FFrame->vstMain; }
  TVirtualStringTree* FooterTree() const { return FFrame->vstFooter; }
  TWinControl* Host() const { return FHost; }
  IPropValueObject* PropValueObject() const { return FPropValueObject.get(); }
  void SetPropValueObject(IntfPtr<IPropValueObject> object);
  TVSTMainViewer* MainViewer() { return &FMainViewer; }
  TVSTFooterViewer* FooterViewer() { return &FFooterViewer; }
  // Row objects, not owned; row i of the main tree shows entry i.
  TList* DataList() { return &FDataList; }
  TVSTColumns* Columns() { return &FColumns; }
  TVSTIteator* Iteator() { return &FIteator; }
  TVSTEvents* Events() { return &FEvents; }
  TVSTColors* Colors() { return &FColors; }
  TVSTFuncOptions* FuncOptions() { return &FOptions; }
  TVSTDataSummary* DataSummary() { return &FSummary; }
  // The footer texts by column.
  QList<Variant>& SummaryValues() { return FSummaryValues; }
  int GridStyle() const { return FGridStyle; }
  bool Editable() const { return FEditable; }
  // The footer's height when the viewer was made.
  int SavedFooterHeight() const { return FSavedFooterHeight; }

  // --- building and filling
  void InitColumns();
  void BeginUpdate();
  void EndUpdate();
  void ShowData();
  void RefreshView();

  // --- reading the grid
  TObject* GetFocusedData() const;
  TList* GetSelectedDataList();
  TList* GetCheckedDataList();
  TVSTColumn* GetFocusedColumn() const;
  QString SaveBookmark();
  void GotoBookmark();

  // --- looks and behaviour
  void SetRowHeight(int height);
  int GetRowHeight() const;
  void SetHeaderHeight(int height);
  void SetFooterHeight(int height);
  // Styles 2, 3 and 4; other values do nothing.
  void SetGridStyle(int style);
  void SetEditable(bool on);
  void EndEdit();
  void SetAutoSizeIndex(int index);
  void SetAutoSizeColumn(const QString& fieldName);

  // The header columns of both trees from Columns(); the viewer calls it in InitColumns.
  void BuildHeader();
  // The data binding: header shown, handlers hooked, row count set.
  void BindData();
  bool AllColumnsHidden() const;

 private:
  void BuildFooterHeader(bool allHidden);
  // The style painting of both trees (VSTGridStyles.cpp).
  void HookPainting();

  TWinControl* FHost;
  TVSTFrame* FFrame;
  IntfPtr<IPropValueObject> FPropValueObject;
  TVSTMainViewer FMainViewer;
  TVSTFooterViewer FFooterViewer;
  TList FDataList;
  TVSTColumns FColumns;
  TVSTIteator FIteator;
  TVSTEvents FEvents;
  TVSTColors FColors;
  TVSTFuncOptions FOptions;
  TVSTDataSummary FSummary;
  QList<Variant> FSummaryValues;
  TList FSelectedList;
  TList FCheckedList;
  int FGridStyle = 1;
  bool FEditable = false;
  int FSavedFooterHeight = 0;
};
