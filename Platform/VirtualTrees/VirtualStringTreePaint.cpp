/*
 * Draws the tree from back to front: background, rows, header, then the bevel edges, each over the
 * one before. PaintRows initialises the nodes in view until the visible count settles, then walks
 * them again and hands each cell to PaintCell. Header and rows both take the columns in two
 * passes, scrolled ones first and fixed ones second, with a clip that keeps the scrolled ones out
 * of the fixed run. CellIndent and CheckRect hold the cell geometry, and CellIndent also serves
 * mouse hits and column fitting, so a change there moves both the picture and the click areas.
 */
#include "VirtualStringTree.h"

// The tree's painting: the header, the rows in view with their cells, grid
// lines, check boxes and selection, and the border's bevel edges. Only the
// rows that intersect the rows' area are initialised and asked for text.

namespace {

// Side of the check box and the radio button in pixels. The tick in PaintCell uses fixed offsets
// that fit this size, so the two change together.
constexpr int kCheckSize = 13;

// Clips the canvas to a rectangle until the guard goes.
class TClipGuard {
 public:
  // The state is saved before the clip is narrowed, so that the destructor can bring the old
  // region back. FDC must stay declared ahead of FSaved, because members are initialised in that
  // order and SaveDC needs it.
  TClipGuard(TCanvas* canvas, const TRect& r) : FDC(canvas->Handle()), FSaved(SaveDC(FDC)) {
    IntersectClipRect(FDC, r.Left, r.Top, r.Right, r.Bottom);
  }
  // RestoreDC returns the whole device state, not just the clip. Nested guards undo themselves in
  // reverse order, as the saved states require.
  ~TClipGuard() { RestoreDC(FDC, FSaved); }

 private:
  HDC FDC;
  int FSaved;
};

uint32_t AlignmentFlags(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return DT_RIGHT;
    case taCenter:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

void SetLinePen(TCanvas* canvas, TColor color, TVTLineStyle style) {
  canvas->Pen()->SetColor(color);
  // GDI draws dotted pens of this kind only at a width of one; a wider one comes out solid.
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(style == lsSolid ? TPenStyle::psSolid : TPenStyle::psDot);
}

}  // namespace

void TVirtualStringTree::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  PaintRows(canvas);
  if (FHeader.Visible()) PaintHeader(canvas);
  PaintEdges(canvas);
}

// --- header

void TVirtualStringTree::PaintHeader(TCanvas* canvas) {
  const TRect tree = TreeRect();
  const TRect band = Rect(tree.Left, tree.Top, tree.Right, std::min(tree.Bottom, tree.Top + FHeader.Height()));
  TVirtualTreeColumns* columns = FHeader.Columns();
  TClipGuard clip(canvas, band);
  // Right edge of the fixed columns, which don't move with FOffsetX; scrolled cells may not draw
  // left of it.
  const int fixedRight = tree.Left + columns->FixedWidth();
  // The scrolled columns first, kept out of the fixed run; then the fixed run over them.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < columns->Count(); ++i) {
      // Pass 0 lets only the scrolled columns through, pass 1 only the fixed ones.
      if (columns->IsFixed(i) != (pass == 1)) continue;
      int left = 0;
      int right = 0;
      if (!columns->GetColumnBounds(i, left, right) || right <= band.Left || left >= band.Right) continue;
      if (pass == 0) {
        TClipGuard scrolled(canvas, Rect(fixedRight, band.Top, band.Right, band.Bottom));
        PaintHeaderCell(canvas, i, Rect(left, band.Top, right, band.Bottom));
      } else {
        PaintHeaderCell(canvas, i, Rect(left, band.Top, right, band.Bottom));
      }
    }
  }
  // Whatever the columns leave free on the right is painted as a cell without a column. With the
  // tree at 0, a total width of 300 and an offset of -50, it starts at 250, but never inside the
  // fixed run.
  const int end = tree.Left + columns->TotalWidth() + FOffsetX;
  if (end < band.Right)
    PaintHeaderCell(canvas, NoColumn, Rect(std::max(end, fixedRight), band.Top, band.Right, band.Bottom));
}

void TVirtualStringTree::PaintHeaderCell(TCanvas* canvas, int column, const TRect& cell) {
  // A handler that clears defaultDraw replaces the background and the border lines only; the
  // caption and the sort triangle are still drawn over its work.
  bool defaultDraw = true;
  if ((FHeader.Options() & hoOwnerDraw) && OnHeaderDraw) {
    TVTHeaderPaintInfo info{canvas, column, cell};
    OnHeaderDraw(&FHeader, info, defaultDraw);
  }
  if (defaultDraw) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FHeader.Background());
    canvas->FillRect(cell);
    canvas->Pen()->SetStyle(TPenStyle::psSolid);
    canvas->Pen()->SetColor(clBtnShadow);
    canvas->MoveTo(cell.Left, cell.Bottom - 1);
    canvas->LineTo(cell.Right, cell.Bottom - 1);
    if (column != NoColumn) {
      canvas->MoveTo(cell.Right - 1, cell.Top);
      canvas->LineTo(cell.Right - 1, cell.Bottom);
    }
  }
  // The filler has neither caption nor column object, so it stops before Items is asked.
  if (column == NoColumn) return;
  const TVirtualTreeColumn* c = FHeader.Columns()->Items(column);
  TRect text = cell.Inflate(-FTextMargin, 0);
  const bool sortGlyph = (FHeader.Options() & hoShowSortGlyphs) && FHeader.SortColumn() == column;
  // Keeps the caption clear of the triangle. With the cell ending at 100 and a margin of 4, the
  // text ends at 84 and the triangle spans 86 to 94.
  if (sortGlyph) text.Right -= 12;
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(FHeader.Font());
  if (!(c->Options() & coEnabled)) canvas->Font()->SetColor(clGrayText);
  canvas->DrawText(c->Text(), text,
                   DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | AlignmentFlags(c->Alignment()));
  if (!sortGlyph) return;
  // A small triangle: up for ascending, down for descending.
  const int x = cell.Right - 14;
  const int y = (cell.Top + cell.Bottom) / 2;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clGray);
  canvas->Pen()->SetColor(clGray);
  if (FHeader.SortDirection() == sdAscending)
    canvas->Polygon({{x, y + 2}, {x + 8, y + 2}, {x + 4, y - 2}});
  else
    canvas->Polygon({{x, y - 2}, {x + 8, y - 2}, {x + 4, y + 2}});
}

// --- rows

int TVirtualStringTree::CellIndent(TVirtualNode* node, int column) const {
  // Only the main column is indented by level; in a tree without columns, every row is. A main
  // column of -1 counts as column 0.
  if (column != std::max(0, FHeader.MainColumn()) && FHeader.Columns()->Count() > 0) return FMargin;
  // Showing the root adds one step, which gives top-level nodes room for their button. With a
  // margin of 4, an indent of 18 and level 1, the result is 4 + 2 * 18 = 40.
  const int level = TVirtualNodeStore::Level(node) + ((FPaintOptions & toShowRoot) ? 1 : 0);
  return FMargin + level * FIndent;
}

// An empty result means that there is no check box, and PaintCell tests for just that. The box
// starts where the text would and is centred vertically: in a row of 18 it begins 2 pixels down.
TRect TVirtualStringTree::CheckRect(TVirtualNode* node, const TRect& cell) const {
  if (!(FMiscOptions & toCheckSupport) || !node || node->CheckType == ctNone || cell.IsEmpty()) return {};
  const int left = cell.Left + CellIndent(node, std::max(0, FHeader.MainColumn()));
  const int top = cell.Top + (cell.Height() - kCheckSize) / 2;
  return Bounds(left, top, kCheckSize, kCheckSize);
}

void TVirtualStringTree::PaintRows(TCanvas* canvas) {
  const TRect rows = RowsRect();
  if (rows.IsEmpty()) return;
  // The view's range in row coordinates: an offset of -50 and a height of 200 cover 50 to 250.
  const int first = -FOffsetY;
  const int last = first + rows.Height();
  // Initialise what comes into view first: an initialisation may expand a node and change what shows.
  for (int round = 0; round < 4; ++round) {
    bool changed = false;
    int top = 0;
    TVirtualNode* node = FStore.VisibleNodeAt(first, &top);
    int index = FStore.VisibleIndex(node);
    for (; node && top < last; node = FStore.VisibleNode(++index)) {
      if (!(node->States & vsInitialized)) {
        const int count = FStore.VisibleCount();
        InitNode(node);
        // A different count means that index and top may no longer fit the list, so the walk
        // starts over. The limit of four rounds keeps initialisation that goes on expanding nodes
        // from holding up the painting.
        if (FStore.VisibleCount() != count) {
          changed = true;
          break;
        }
      }
      top += node->NodeHeight;
    }
    if (!changed) break;
  }
  // The first and last rows may be only partly in view; the clip keeps them off the header and the
  // border.
  TClipGuard clip(canvas, rows);
  TVirtualTreeColumns* columns = FHeader.Columns();
  const int fixedRight = rows.Left + columns->FixedWidth();
  int top = 0;
  TVirtualNode* node = FStore.VisibleNodeAt(first, &top);
  int index = FStore.VisibleIndex(node);
  for (; node && top < last; node = FStore.VisibleNode(++index)) {
    // Turns a row position into a client one. With the area at 20, a row at 54 and an offset of
    // -60, y is 14, so the row's first 6 pixels are clipped.
    const int y = rows.Top + top + FOffsetY;
    // Without columns, a row is a single cell that scrolls with FOffsetX and reaches the right
    // edge.
    if (columns->Count() == 0) {
      PaintCell(canvas, node, NoColumn, Rect(rows.Left + FOffsetX, y, rows.Right, y + node->NodeHeight));
    }
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < columns->Count(); ++i) {
        if (columns->IsFixed(i) != (pass == 1)) continue;
        int left = 0;
        int right = 0;
        if (!columns->GetColumnBounds(i, left, right) || right <= rows.Left || left >= rows.Right) continue;
        const TRect cell = Rect(left, y, right, y + node->NodeHeight);
        // Only a cell that starts left of the fixed run's edge can draw into it, so the others do
        // without a clip.
        if (pass == 0 && left < fixedRight) {
          TClipGuard scrolled(canvas, Rect(fixedRight, rows.Top, rows.Right, rows.Bottom));
          PaintCell(canvas, node, i, cell);
        } else {
          PaintCell(canvas, node, i, cell);
        }
      }
    }
    top += node->NodeHeight;
  }
}

// Paints one cell in layers: background, selection, the before handler, button and check box,
// text, the after handler and finally the grid lines. A handler's drawing is covered by whatever
// comes later in that order.
void TVirtualStringTree::PaintCell(TCanvas* canvas, TVirtualNode* node, int column, const TRect& cell) {
  // A tree without columns passes NoColumn, so c is tested before each use.
  const TVirtualTreeColumn* c = FHeader.Columns()->Items(column);
  canvas->Brush()->SetStyle(bsSolid);
  const bool ownColor = c && !(c->Options() & coParentColor) && c->Color() != clNone;
  canvas->Brush()->SetColor(ownColor ? c->Color() : Color());
  canvas->FillRect(cell);

  // An unfocused tree still shows its selection unless toHideSelection is set. Without full row
  // select, only the main column is marked.
  const bool showSelection =
      Selected(node) && (Focused() || !(FPaintOptions & toHideSelection)) &&
      ((FSelectionOptions & toFullRowSelect) || column == std::max(0, FHeader.MainColumn()) || column == NoColumn);
  if (showSelection) {
    canvas->Brush()->SetColor(Focused() ? FColors.FocusedSelectionColor : FColors.UnfocusedSelectionColor);
    canvas->FillRect(cell);
  }
  TRect content = cell;
  if (OnBeforeCellPaint) OnBeforeCellPaint(this, canvas, node, column, cell, content);

  // Expand button and check box in the main column.
  const bool main = column == std::max(0, FHeader.MainColumn()) || column == NoColumn;
  if (main && (FPaintOptions & toShowButtons) && (node->States & vsHasChildren)) {
    const int size = 9;
    // Centres the button in the indent step before the text: an indent of 22 with steps of 18
    // gives 22 - 18 + 4 = 8.
    const int left = cell.Left + CellIndent(node, column) - FIndent + (FIndent - size) / 2;
    const int top = cell.Top + (cell.Height() - size) / 2;
    // At the top level without a shown root there is no step to hold the button: a margin of 4
    // gives 4 - 18 + 4 = -10, and nothing is drawn.
    if (left >= cell.Left) {
      canvas->Brush()->SetColor(clWhite);
      canvas->FillRect(Bounds(left, top, size, size));
      canvas->Brush()->SetColor(FColors.TreeLineColor);
      canvas->FrameRect(Bounds(left, top, size, size));
      canvas->Pen()->SetStyle(TPenStyle::psSolid);
      canvas->Pen()->SetColor(clBlack);
      canvas->MoveTo(left + 2, top + size / 2);
      // LineTo leaves out its end point, so the line covers offsets 2 to 6 and sits centred in the
      // 9 pixels. A collapsed node gets the upright stroke too, which makes it a plus.
      canvas->LineTo(left + size - 2, top + size / 2);
      if (!Expanded(node)) {
        canvas->MoveTo(left + size / 2, top + 2);
        canvas->LineTo(left + size / 2, top + size - 2);
      }
    }
  }
  const TRect check = main ? CheckRect(node, cell) : TRect{};
  if (!check.IsEmpty()) {
    const bool on = node->CheckState == csCheckedNormal;
    canvas->Pen()->SetStyle(TPenStyle::psSolid);
    canvas->Pen()->SetWidth(1);
    if (node->CheckType == ctRadioButton) {
      canvas->Brush()->SetColor(clWhite);
      canvas->Pen()->SetColor(clGray);
      canvas->Ellipse(check);
      if (on) {
        canvas->Brush()->SetColor(RGB(0x33, 0x99, 0xFF));
        canvas->Pen()->SetColor(RGB(0x33, 0x99, 0xFF));
        canvas->Ellipse(check.Inflate(-3, -3));
      }
    } else {
      canvas->Brush()->SetColor(on ? RGB(0x33, 0x99, 0xFF) : clWhite);
      canvas->FillRect(check);
      canvas->Brush()->SetColor(on ? RGB(0x33, 0x99, 0xFF) : clGray);
      canvas->FrameRect(check);
      if (on) {
        canvas->Pen()->SetColor(clWhite);
        canvas->Pen()->SetWidth(2);
        canvas->MoveTo(check.Left + 3, check.Top + 6);
        canvas->LineTo(check.Left + 5, check.Top + 9);
        canvas->LineTo(check.Right - 3, check.Top + 3);
        // The tick needed two pixels. The button's lines set no width of their own, so the next
        // cell relies on this reset.
        canvas->Pen()->SetWidth(1);
      }
    }
  }

  // The text: the handler may set the font and colour first.
  QString text;
  // The text is requested on each paint and not kept, so a changed text shows at the next repaint.
  if (OnGetText) OnGetText(this, node, column, ttNormal, text);
  if (!text.isEmpty()) {
    canvas->SetFont(Font());
    // Set before OnPaintText, so that the handler has the last word on the colour.
    if (showSelection && !(FSelectionOptions & toSimpleDrawSelection)) canvas->Font()->SetColor(clHighlightText);
    if (OnPaintText) OnPaintText(this, canvas, node, column, ttNormal);
    TRect box = content;
    box.Left = std::max(box.Left, cell.Left + (main ? CellIndent(node, column) : 0));
    // With a check box, the text starts after it: an indent of 22 puts the box at 22 to 35, the
    // left edge becomes 37, and a margin of 4 brings the text to 41.
    if (!check.IsEmpty()) box.Left = check.Right + 2;
    box = Rect(box.Left + FTextMargin, box.Top, box.Right - FTextMargin, box.Bottom);
    canvas->Brush()->SetStyle(bsClear);
    canvas->DrawText(text, box,
                     DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX |
                         AlignmentFlags(c ? c->Alignment() : taLeftJustify));
  }
  if (OnAfterCellPaint) OnAfterCellPaint(this, canvas, node, column, cell);

  // Both grid lines lie on the cell's own last pixels, so neighbouring cells don't paint over
  // them.
  if (FPaintOptions & toShowHorzGridLines) {
    SetLinePen(canvas, FColors.GridLineColor, FLineStyle);
    canvas->MoveTo(cell.Left, cell.Bottom - 1);
    canvas->LineTo(cell.Right, cell.Bottom - 1);
  }
  if ((FPaintOptions & toShowVertGridLines) && c) {
    SetLinePen(canvas, FColors.GridLineColor, FLineStyle);
    canvas->MoveTo(cell.Right - 1, cell.Top);
    canvas->LineTo(cell.Right - 1, cell.Bottom);
  }
  // SetLinePen may have left a dotted pen, and the header's sort triangle sets only a colour.
  canvas->Pen()->SetStyle(TPenStyle::psSolid);
}

// --- border

void TVirtualStringTree::PaintEdges(TCanvas* canvas) {
  if (FBorderStyle == bsNone || !FBevelEdges) return;
  const TRect r = ClientRect();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FColors.BorderColor);
  // Each edge is a strip one pixel wide inside the client area, drawn last and therefore over rows
  // and header.
  if (FBevelEdges & beLeft) canvas->FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom));
  if (FBevelEdges & beTop) canvas->FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1));
  if (FBevelEdges & beRight) canvas->FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
  if (FBevelEdges & beBottom) canvas->FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
}
