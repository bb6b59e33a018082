/*
 * Keeps the column list and header settings of a tree grid, works out where columns lie, and tells
 * the tree about changes. A column's setters report to the column list, which recomputes the left
 * edges and then notifies the tree; the header's own setters notify the tree directly. Hit testing
 * builds on the column bounds, which combine the stored left edge with the tree's left side and
 * scroll offset.
 */
#include "VTHeader.h"

#include "VirtualStringTree.h"

// --- column

int TVirtualTreeColumn::Index() const { return static_cast<int>(FOwner->FItems.indexOf(this)); }

void TVirtualTreeColumn::SetText(const QString& text) {
  FText = text;
  Changed();
}

void TVirtualTreeColumn::SetWidth(int width) {
  width = std::max(width, FMinWidth);
  // Stopping here spares the tree a notification when clamping leaves the width as it was.
  if (width == FWidth) return;
  FWidth = width;
  Changed();
}

void TVirtualTreeColumn::SetMinWidth(int width) {
  // The new minimum must be stored before SetWidth runs, because SetWidth clamps against it. A
  // minimum that the width already meets changes no layout and notifies nobody.
  FMinWidth = std::max(0, width);
  if (FWidth < FMinWidth) SetWidth(FMinWidth);
}

void TVirtualTreeColumn::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Changed();
}

void TVirtualTreeColumn::SetColor(TColor color) {
  FColor = color;
  // A real colour ends the use of the tree's colour. clNone leaves the option as it is.
  if (color != clNone) FOptions &= ~TVTColumnOptions(coParentColor);
  Changed();
}

void TVirtualTreeColumn::SetOptions(TVTColumnOptions options) {
  FOptions = options;
  Changed();
}

void TVirtualTreeColumn::SetLayout(TVTGlyphLayout layout) {
  FLayout = layout;
  Changed();
}

void TVirtualTreeColumn::Changed() { FOwner->Changed(); }

// --- columns

TVirtualTreeColumns::~TVirtualTreeColumns() { qDeleteAll(FItems); }

TVirtualTreeColumn* TVirtualTreeColumns::Add() {
  auto* column = new TVirtualTreeColumn(this);
  FItems.append(column);
  Changed();
  return column;
}

void TVirtualTreeColumns::Clear() {
  // The list owns its columns, so pointers handed out by Add or Items dangle after this.
  qDeleteAll(FItems);
  FItems.clear();
  Changed();
}

void TVirtualTreeColumns::UpdatePositions() {
  int left = 0;
  for (TVirtualTreeColumn* c : FItems) {
    // A hidden column gets a position but takes no room: widths 50, 30 (hidden) and 40 give left
    // edges 0, 50 and 50.
    c->FLeft = left;
    if (c->Visible()) left += c->FWidth;
  }
}

void TVirtualTreeColumns::Changed() {
  // Positions come first, so that the tree finds current left edges if it reads them while being
  // notified.
  UpdatePositions();
  if (FTree) FTree->HeaderChanged();
}

int TVirtualTreeColumns::TotalWidth() const {
  int width = 0;
  for (const TVirtualTreeColumn* c : FItems)
    if (c->Visible()) width += c->Width();
  return width;
}

int TVirtualTreeColumns::FixedWidth() const {
  int width = 0;
  for (const TVirtualTreeColumn* c : FItems) {
    // Hidden columns are skipped before the fixed test, so a hidden scrolling column does not end
    // the fixed run.
    if (!c->Visible()) continue;
    if (!(c->Options() & coFixed)) break;
    width += c->Width();
  }
  return width;
}

bool TVirtualTreeColumns::IsFixed(int column) const {
  if (!IsValidColumn(column)) return false;
  for (int i = 0; i <= column; ++i) {
    const TVirtualTreeColumn* c = FItems[i];
    if (c->Visible() && !(c->Options() & coFixed)) return false;
  }
  // The loop ignores hidden columns, so the column's own option is tested here as well. A fixed
  // column behind a visible scrolling one scrolls too.
  return FItems[column]->Options() & coFixed;
}

bool TVirtualTreeColumns::GetColumnBounds(int column, int& left, int& right) const {
  if (!IsValidColumn(column) || !FItems[column]->Visible()) return false;
  const TVirtualTreeColumn* c = FItems[column];
  // Needs a tree, unlike Changed. On a false return left and right stay untouched.
  left = FTree->TreeLeft() + c->Left() + (IsFixed(column) ? 0 : FTree->OffsetX());
  right = left + c->Width();
  return true;
}

int TVirtualTreeColumns::ColumnFromPosition(int x) const {
  const int fixedRight = FTree->TreeLeft() + FixedWidth();
  for (int i = 0; i < Count(); ++i) {
    int left = 0;
    int right = 0;
    if (!GetColumnBounds(i, left, right)) continue;
    // A scrolled column hidden under the fixed run is not hit there.
    if (!IsFixed(i) && x < fixedRight) continue;
    // The right edge is exclusive, so a shared border belongs to the column on its right.
    if (x >= left && x < right) return i;
  }
  return NoColumn;
}

int TVirtualTreeColumns::FirstVisible() const { return NextVisible(-1); }

int TVirtualTreeColumns::NextVisible(int column) const {
  // Starting from NoColumn (-1) searches from the first column.
  for (int i = column + 1; i < Count(); ++i)
    if (FItems[i]->Visible()) return i;
  return NoColumn;
}

// --- header

TVTHeader::TVTHeader(TVirtualStringTree* tree) : FTree(tree), FColumns(tree), FFont(std::make_unique<TFont>()) {
  // Edits made through Font() reach the tree like the header's own setters.
  FFont->OnChange = [this](TObject*) { Changed(); };
}

TVTHeader::~TVTHeader() = default;

void TVTHeader::SetHeight(int height) {
  FHeight = std::max(0, height);
  Changed();
}

void TVTHeader::SetOptions(TVTHeaderOptions options) {
  FOptions = options;
  Changed();
}

void TVTHeader::SetSortColumn(int column) {
  FSortColumn = column;
  Changed();
}

void TVTHeader::SetSortDirection(TSortDirection direction) {
  FSortDirection = direction;
  Changed();
}

void TVTHeader::SetAutoSizeIndex(int column) {
  FAutoSizeIndex = column;
  Changed();
}

void TVTHeader::SetBackground(TColor color) {
  FBackground = color;
  Changed();
}

void TVTHeader::Changed() {
  if (FTree) FTree->HeaderChanged();
}
