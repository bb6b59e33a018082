/*
 * Drives a grid made of a row tree and a footer tree. InitColumns rebuilds both headers from
 * FColumns and puts the frame into the host; ShowData takes the row count from FDataList and
 * recomputes the footer. So columns must be filled before InitColumns and the data list before
 * ShowData. When no column is visible, the binding handlers come off and the trees stay empty
 * until a header with a visible column is built.
 */
#include "f_VstGridView.h"

#include "Platform/Exceptions.h"

// Construction, the header built from the columns, the data binding, and the
// operations a view calls; the trees' handlers are in VSTMainViewer.cpp and
// VSTDataSummary.cpp.

namespace {

// FHost is the first member initialised, so a missing parent raises before the frame is created
// and nothing has to be released.
TWinControl* CheckedParent(TWinControl* parent) {
  if (!parent) throw Exception(QStringLiteral("AParent can not nil!"));
  return parent;
}

TAlignment ToAlignment(uint8_t alignment) {
  switch (alignment) {
    case 1:
      return taRightJustify;
    case 2:
      return taCenter;
    default:
      return taLeftJustify;
  }
}

// Runs the body with the main tree's column-resize handler unhooked.
template <class Body>
void WithoutColumnResize(TVirtualStringTree* tree, Body&& body) {
  // Width changes made by the body do not reach the handler. It comes back on both exits, also
  // when the body throws, and replaces any handler the body assigned meanwhile. Nested calls work:
  // the inner one saves and restores an empty handler.
  TVTColumnResizeEvent saved = std::move(tree->OnColumnResize);
  tree->OnColumnResize = nullptr;
  try {
    body();
  } catch (...) {
    tree->OnColumnResize = std::move(saved);
    throw;
  }
  tree->OnColumnResize = std::move(saved);
}

}  // namespace

TVSTGridViewer::TVSTGridViewer(TWinControl* parent)
    : FHost(CheckedParent(parent)),
      FFrame(new TVSTFrame(nullptr)),
      FPropValueObject(new TPropValueObject()),
      FMainViewer(this, FFrame->vstMain),
      FFooterViewer(this, FFrame->vstFooter),
      FIteator(FFrame->vstMain),
      FEvents(this),
      FColors(this),
      FOptions(this),
      FSummary(this) {
  FSavedFooterHeight = FFrame->vstFooter->Height();
  // The frame's tree starts with check boxes; the viewer's default is without.
  MainTree()->SetMiscOptions(MainTree()->MiscOptions() & ~TVTMiscOptions(toCheckSupport));
  FMainViewer.HookBinding(true);
  FMainViewer.HookSorting(true);
  HookPainting();
}

TVSTGridViewer::~TVSTGridViewer() {
  // The trees' handlers reach into the viewer: the frame goes first.
  FreeObject(FFrame);
}

void TVSTGridViewer::SetPropValueObject(IntfPtr<IPropValueObject> object) { FPropValueObject = std::move(object); }

// --- building the header

bool TVSTGridViewer::AllColumnsHidden() const {
  // An empty column list counts as all hidden, so a viewer without columns shows neither header
  // nor rows.
  for (int i = 0; i < FColumns.Count(); ++i)
    if (FColumns.GetColumn(i)->Visible()) return false;
  return true;
}

void TVSTGridViewer::BuildHeader() {
  TVirtualStringTree* tree = MainTree();
  TVirtualTreeColumns* header = tree->Header()->Columns();
  header->Clear();
  bool leading = true;
  int fixedCount = 0;
  for (int i = 0; i < FColumns.Count(); ++i) {
    const TVSTColumn* c = FColumns.GetColumn(i);
    TVirtualTreeColumn* h = header->Add();
    h->SetLayout(blGlyphBottom);
    h->SetText(c->Caption());
    h->SetWidth(c->Width());
    h->SetAlignment(ToAlignment(c->Alignment()));
    h->SetColor(c->Color());
    h->SetHint(c->FieldName());
    // Only the leading run of fixed columns stays put; a later fixed one scrolls.
    leading = leading && c->Fixed();
    // Columns fixed, fixed, free, fixed give a count of 2, and the fourth gets no coFixed. Hidden
    // columns in the leading run are counted too.
    if (leading) ++fixedCount;
    // Cleared first because a new column can carry these options by default; with coParentColor
    // left on, the tree's colour would replace the one set above.
    TVTColumnOptions options = h->Options() & ~TVTColumnOptions(coVisible | coFixed | coParentColor);
    if (c->Visible()) options |= coVisible;
    if (leading) options |= coFixed;
    h->SetOptions(options);
  }
  FMainViewer.SetFixedCount(fixedCount);
  const bool allHidden = AllColumnsHidden();
  if (allHidden) {
    tree->Clear();
    // BindData hooks the handlers again once a column is visible.
    FMainViewer.HookBinding(false);
    tree->SetRootNodeCount(0);
    tree->Header()->SetOptions(tree->Header()->Options() & ~TVTHeaderOptions(hoVisible));
  } else {
    BindData();
  }
  BuildFooterHeader(allHidden);
}

// Follows the order of the footer columns. Caption, width, visibility and fixing come from the
// linked main column, while the alignment is the footer column's own.
void TVSTGridViewer::BuildFooterHeader(bool allHidden) {
  TVirtualStringTree* footer = FooterTree();
  TVirtualTreeColumns* header = footer->Header()->Columns();
  header->Clear();
  TVSTFooterColumns* footers = FColumns.FooterColumns();
  bool leading = true;
  for (int i = 0; i < footers->Count(); ++i) {
    const TVSTFooterColumn* f = footers->Items(i);
    const TVSTColumn* c = f->Column();
    TVirtualTreeColumn* h = header->Add();
    h->SetText(c->Caption());
    h->SetWidth(c->Width());
    h->SetAlignment(ToAlignment(f->Alignment()));
    leading = leading && c->Fixed();
    TVTColumnOptions options = h->Options() & ~TVTColumnOptions(coAllowClick | coEnabled | coVisible | coFixed);
    if (c->Visible()) options |= coVisible;
    if (leading) options |= coFixed;
    h->SetOptions(options);
  }
  footer->SetRootNodeCount(allHidden ? 0 : 1);
}

// The header and handlers come back before the rows are counted, since BuildHeader may have taken
// both away while every column was hidden.
void TVSTGridViewer::BindData() {
  TVirtualStringTree* tree = MainTree();
  tree->Header()->SetOptions(tree->Header()->Options() | hoVisible);
  FMainViewer.HookBinding(true);
  const auto count = static_cast<unsigned>(FDataList.Count());
  tree->SetRootNodeCount(count);
  // Nodes made before the list changed take their rows again.
  tree->ReinitNode(nullptr, true);
  if (count == 0) FFrame->ClearState();
}

// --- building and filling

void TVSTGridViewer::InitColumns() {
  WithoutColumnResize(MainTree(), [&] {
    BeginUpdate();
    BuildHeader();
    // Sets the option to the value it already has, so that its setter runs again after BuildHeader
    // has replaced the header columns.
    FOptions.SetShowSelectAll(FOptions.ShowSelectAll());
    EndUpdate();
  });
  FFrame->SetParent(FHost);
  FFrame->SetAlign(alClient);
  FFrame->UpdateScrollBars();
}

// Pairs with EndUpdate, which unlocks the trees in reverse order; without it they stay locked and
// do not repaint.
void TVSTGridViewer::BeginUpdate() {
  MainTree()->BeginUpdate();
  FooterTree()->BeginUpdate();
  FFrame->ClearState();
}

void TVSTGridViewer::EndUpdate() {
  FooterTree()->EndUpdate();
  MainTree()->EndUpdate();
}

void TVSTGridViewer::ShowData() {
  WithoutColumnResize(MainTree(), [&] {
    // BindData would show the header and hook the handlers again, so it is skipped while all
    // columns are hidden.
    if (!AllColumnsHidden()) BindData();
    if (FOptions.ShowFooter()) FSummary.Execute();
    FooterTree()->Invalidate();
    FFrame->UpdateScrollBars();
  });
}

// Repaints and sums again but leaves the node count alone; after rows were added to or removed
// from the data list, ShowData is needed.
void TVSTGridViewer::RefreshView() {
  MainTree()->Invalidate();
  if (FOptions.ShowFooter()) FSummary.Execute();
  FooterTree()->Invalidate();
  FFrame->UpdateScrollBars();
}

// --- reading the grid

TObject* TVSTGridViewer::GetFocusedData() const { return FMainViewer.RowData(MainTree()->FocusedNode()); }

// Returns the viewer's own list, which the next call fills again: copy it to keep a selection, and
// do not free it.
TList* TVSTGridViewer::GetSelectedDataList() {
  FMainViewer.FillSelected(FSelectedList);
  return &FSelectedList;
}

TList* TVSTGridViewer::GetCheckedDataList() {
  // Cleared here because the filling is skipped without check support, and earlier rows would
  // otherwise still be returned.
  FCheckedList.Clear();
  if (FOptions.CheckSupport()) FMainViewer.FillChecked(FCheckedList);
  return &FCheckedList;
}

TVSTColumn* TVSTGridViewer::GetFocusedColumn() const { return FColumns.GetColumn(MainTree()->FocusedColumn()); }

QString TVSTGridViewer::SaveBookmark() {
  FMainViewer.SaveBookmark();
  // The text is the same for each call. The position is kept in the main viewer, which holds one
  // bookmark, so a new save replaces the last.
  return QStringLiteral("Bookmark");
}

void TVSTGridViewer::GotoBookmark() { FMainViewer.GotoBookmark(); }

// --- looks and behaviour

void TVSTGridViewer::SetRowHeight(int height) { MainTree()->SetDefaultNodeHeight(height); }

int TVSTGridViewer::GetRowHeight() const { return MainTree()->DefaultNodeHeight(); }

void TVSTGridViewer::SetHeaderHeight(int height) { MainTree()->Header()->SetHeight(height); }

void TVSTGridViewer::SetFooterHeight(int height) {
  TVirtualStringTree* footer = FooterTree();
  footer->SetDefaultNodeHeight(height);
  footer->SetHeight(height);
  footer->Header()->SetHeight(height);
}

void TVSTGridViewer::SetEditable(bool on) {
  FEditable = on;
  TVTMiscOptions options = MainTree()->MiscOptions() & ~TVTMiscOptions(toEditable);
  if (on) options |= toEditable;
  MainTree()->SetMiscOptions(options);
}

void TVSTGridViewer::EndEdit() { MainTree()->EndEditNode(); }

// Needs the header columns, so call it after InitColumns. The widths of visible columns are copied
// back into FColumns because BuildHeader reads them from there; otherwise the next rebuild would
// return to the old widths.
void TVSTGridViewer::SetAutoSizeIndex(int index) {
  TVTHeader* header = MainTree()->Header();
  header->SetAutoSizeIndex(index);
  header->SetOptions(header->Options() | hoAutoResize);
  for (int i = 0; i < FColumns.Count(); ++i) {
    TVSTColumn* c = FColumns.GetColumn(i);
    const TVirtualTreeColumn* h = header->Columns()->Items(i);
    if (c->Visible() && h) c->SetWidth(h->Width());
  }
}

// Letter case is ignored, the first match wins, and an unknown field name changes nothing.
void TVSTGridViewer::SetAutoSizeColumn(const QString& fieldName) {
  for (int i = 0; i < FColumns.Count(); ++i) {
    if (FColumns.GetColumn(i)->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) {
      SetAutoSizeIndex(i);
      return;
    }
  }
}
