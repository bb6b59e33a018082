/*
 * Gives the grid its look in two parts that meet in FGridStyle. SetGridStyle copies one table row
 * into the trees, the header and the select-all box, then invalidates both trees. HookPainting
 * installs handlers that read FGridStyle each time they paint, so a later style change needs a
 * repaint but no new hooks. In the handlers, style 1 mostly leaves the work to the tree, while the
 * others choose fills and fonts from the constants here. An OnPaintText event set by the host
 * replaces the text styling of both the main tree and the footer.
 */
#include "f_VstGridView.h"

// The viewer's four house styles: the settings each of styles 2 to 4 applies
// (one row per style), and the painting of cells, texts, header and footer
// by style. Style 1 is the initial look: the columns' own colours and fonts.

namespace {

const QString kYaHei = QStringLiteral("微软雅黑");

// Selection and SelectionBorder count only when SelectionColours is true, so a row that leaves it
// false may hold clNone in both.
struct TGridStyle {
  int HeaderHeight;
  int RowHeight;
  int FooterHeight;
  TColor HeaderBackground;
  TColor FooterBackground;
  TColor GridLines;
  int HeaderFontHeight;  // negative: pixels; positive: points
  bool SelectionColours;
  TColor Selection;
  TColor SelectionBorder;
  TColor Drop;     // drop mark, drop target and its border; clNone: unchanged
  bool HouseLook;  // no border, grid lines on, header bottom and right lines
};

// clang-format off
const TGridStyle kStyles[] = {
    /* 2 */ {.HeaderHeight = 36, .RowHeight = 36, .FooterHeight = 36, .HeaderBackground = RGB(0xF2, 0xF2, 0xF2),
             .FooterBackground = RGB(0xFF, 0xFE, 0xF4), .GridLines = RGB(0xE0, 0xE0, 0xE0), .HeaderFontHeight = 9,
             .SelectionColours = false, .Selection = clNone, .SelectionBorder = clNone, .Drop = clNone,
             .HouseLook = false},
    /* 3 */ {.HeaderHeight = 36, .RowHeight = 36, .FooterHeight = 36, .HeaderBackground = RGB(0xE0, 0xE0, 0xE0),
             .FooterBackground = RGB(0xF7, 0xF7, 0xF7), .GridLines = RGB(0xD6, 0xD4, 0xD6), .HeaderFontHeight = 9,
             .SelectionColours = true, .Selection = RGB(0xE1, 0xF1, 0xDD), .SelectionBorder = RGB(0xE1, 0xF1, 0xDD),
             .Drop = clNone, .HouseLook = false},
    /* 4 */ {.HeaderHeight = 44, .RowHeight = 40, .FooterHeight = 44, .HeaderBackground = RGB(0xF4, 0xF6, 0xF9),
             .FooterBackground = RGB(0xF4, 0xF6, 0xF9), .GridLines = RGB(0xD1, 0xD3, 0xD8), .HeaderFontHeight = -14,
             .SelectionColours = true, .Selection = RGB(0xD2, 0xE7, 0xFB), .SelectionBorder = RGB(0xD1, 0xD3, 0xD8),
             .Drop = RGB(0x33, 0x99, 0xFF), .HouseLook = true},
};
// clang-format on

constexpr TColor kWhite = clWhite;
constexpr TColor kReadOnlyCell = RGB(0xF9, 0xF9, 0xF9);
constexpr TColor kStyle3Selected = RGB(0xD0, 0xEA, 0xD5);
constexpr TColor kText = RGB(0x33, 0x33, 0x33);
constexpr TColor kGreyText = RGB(0x55, 0x55, 0x55);
constexpr TColor kFooterOutline = RGB(0xF4, 0xF6, 0xF9);
constexpr TColor kHeaderLine = RGB(0xEC, 0xED, 0xF1);

// White text suits the dark selection these styles were drawn for; on the
// frame's light selection it would vanish, so the text keeps its colour there.
bool DarkSelection(TVirtualStringTree* tree) {
  // ColorToRGB resolves system colours first, since their raw values hold no channels; red is then
  // the low byte. The weights sum to 1000, so brightness runs from 0 to 255000 and 128000 is about
  // the middle. Style 4's selection (210, 231, 251) gives 62790 + 135597 + 28614 = 227001, which
  // is light, so the text is not turned white.
  const TColor c = ColorToRGB(tree->Colors().FocusedSelectionColor);
  const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return r * 299 + g * 587 + b * 114 < 128000;
}

void SetFont(TFont* font, int height, TFontCharset charset, TColor color) {
  font->SetName(kYaHei);
  // The sign picks the unit: -14 goes to SetHeight as pixels, 9 goes to SetSize as points.
  if (height < 0)
    font->SetHeight(height);
  else
    font->SetSize(height);
  font->SetCharset(charset);
  font->SetColor(color);
}

// Sets the whole pen each time, so nothing left over from earlier drawing shows. LineTo stops
// short of its end point, which is why callers pass r.Right or r.Bottom as the end to reach the
// last pixel inside the rectangle.
void Line(TCanvas* canvas, TColor color, int x1, int y1, int x2, int y2) {
  canvas->Pen()->SetStyle(TPenStyle::psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(color);
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
}

// A raised inner edge on the given sides.
void RaisedEdge(TCanvas* canvas, const TRect& r, bool leftTop) {
  if (leftTop) {
    Line(canvas, clBtnHighlight, r.Left, r.Top, r.Right, r.Top);
    Line(canvas, clBtnHighlight, r.Left, r.Top, r.Left, r.Bottom);
  } else {
    // Right and Bottom lie just outside the rectangle, so the last column and row of pixels are at
    // minus 1.
    Line(canvas, clBtnShadow, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    Line(canvas, clBtnShadow, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
  }
}

}  // namespace

void TVSTGridViewer::SetGridStyle(int style) {
  // Style 1 has no table row, so asking for it changes nothing, just like a number out of range.
  // This check also keeps the index below within 0 to 2: style 4 reads kStyles[2].
  if (style < 2 || style > 4) return;
  const TGridStyle& s = kStyles[style - 2];
  FGridStyle = style;
  FMainViewer.SetGridStyle(style);
  FFooterViewer.SetGridStyle(style);
  TVirtualStringTree* tree = MainTree();
  SetHeaderHeight(s.HeaderHeight);
  SetRowHeight(s.RowHeight);
  SetFooterHeight(s.FooterHeight);
  tree->Header()->SetBackground(s.HeaderBackground);
  // The box takes the header's colour so that it does not stand out as a patch of its own.
  FFrame->chkSelectAll->SetColor(s.HeaderBackground);
  FooterTree()->SetColor(s.FooterBackground);
  tree->Colors().GridLineColor = s.GridLines;
  tree->SetLineStyle(lsSolid);
  SetFont(tree->Header()->Font(), s.HeaderFontHeight, ANSI_CHARSET, clWindowText);
  TVTColors& colors = tree->Colors();
  if (s.SelectionColours) {
    colors.FocusedSelectionColor = colors.UnfocusedSelectionColor = s.Selection;
    colors.FocusedSelectionBorderColor = colors.UnfocusedSelectionBorderColor = s.SelectionBorder;
    colors.BorderColor = RGB(0xE0, 0xE0, 0xE0);
  }
  // clNone marks a style without drop colours, here 2 and 3; the tree then keeps the ones it has.
  if (s.Drop != clNone) colors.DropMarkColor = colors.DropTargetColor = colors.DropTargetBorderColor = s.Drop;
  if (s.HouseLook) {
    tree->SetBorderStyle(bsNone);
    FOptions.SetShowGridLines(true);
  }
  // Set for each style, so leaving style 4 turns the lines off again.
  FMainViewer.SetHeaderLines(s.HouseLook);
  // Must follow the height changes above, because the space left for rows and the height of each
  // row decide the scroll range.
  FFrame->UpdateScrollBars();
  tree->Invalidate();
  FooterTree()->Invalidate();
}

// The handlers capture this viewer by pointer, so they must not fire after it is gone. The
// before-paint handler lays the cell background under the text, and returning without a fill
// leaves the tree's own background visible.
void TVSTGridViewer::HookPainting() {
  TVirtualStringTree* tree = MainTree();
  tree->OnBeforeCellPaint = [this](TVirtualStringTree* sender, TCanvas* canvas, TVirtualNode* node, int column,
                                   const TRect& cell, TRect&) {
    const TVSTColumn* c = FColumns.GetColumn(column);
    const bool selected = sender->Selected(node);
    auto fill = [&](TColor color) {
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(color);
      canvas->FillRect(cell);
    };
    // Also stands for "c is not null": the fills below read c->Editable() only when this is true.
    const bool editable = FEditable && c;
    switch (FGridStyle) {
      case 1:
        // The tree paints the column's colour and the selection.
        return;
      case 2:
        if (selected) return;
        // An editable grid shades by column, marking read-only cells; otherwise rows alternate.
        // Index starts at 0, so the second, fourth and later even rows are the grey ones.
        fill(editable ? (c->Editable() ? kWhite : kReadOnlyCell)
                      : (node->Index % 2 == 1 ? RGB(0xF2, 0xF2, 0xF2) : kWhite));
        return;
      case 3:
        // Only the first selected row gets the green fill. Further selected rows are skipped below
        // and keep the tree's selection colour.
        if (node == sender->GetFirstSelected()) {
          fill(kStyle3Selected);
          canvas->Brush()->SetColor(kStyle3Selected);
          canvas->FrameRect(cell);
        } else if (!selected) {
          fill(editable ? (c->Editable() ? kWhite : kReadOnlyCell)
                        : (node->Index % 2 == 1 ? RGB(0xFA, 0xFA, 0xFA) : kWhite));
        }
        return;
      default:
        if (selected) return;
        fill(editable ? (c->Editable() ? kWhite : kReadOnlyCell) : kWhite);
    }
  };
  tree->OnPaintText = [this](TVirtualStringTree* sender, TCanvas* canvas, TVirtualNode* node, int column,
                             TVSTTextType type) {
    // A host handler takes over completely: no style font or colour is applied before or after it.
    if (FEvents.OnPaintText) {
      FEvents.OnPaintText(sender, canvas, node, column, type);
      return;
    }
    const bool selected = sender->Selected(node);
    TFont* font = canvas->Font();
    switch (FGridStyle) {
      case 1:
        // A column without its own font keeps the font the canvas already has. The selection
        // colour comes after Assign, which would otherwise overwrite it.
        if (TVSTColumn* c = FColumns.GetColumn(column); c && c->HasFont()) font->Assign(c->Font());
        if (selected && DarkSelection(sender)) font->SetColor(clWhite);
        return;
      case 2:
        SetFont(font, 9, ANSI_CHARSET, selected && DarkSelection(sender) ? clWhite : clBlack);
        return;
      case 3:
        SetFont(font, 9, GB2312_CHARSET, selected ? kText : kGreyText);
        return;
      default:
        SetFont(font, -14, GB2312_CHARSET, kText);
    }
  };
  tree->OnHeaderDraw = [this](TVTHeader* header, TVTHeaderPaintInfo& info, bool& defaultDraw) {
    TCanvas* canvas = info.TargetCanvas;
    const TRect& r = info.PaintRectangle;
    // Every style paints the header background here, so the tree's default drawing is off in all
    // cases.
    defaultDraw = false;
    canvas->Brush()->SetStyle(bsSolid);
    switch (FGridStyle) {
      case 3:
        canvas->Brush()->SetColor(RGB(0xF2, 0xF2, 0xF2));
        canvas->FillRect(r);
        canvas->Brush()->SetColor(RGB(0xE0, 0xE0, 0xE0));
        canvas->FrameRect(r);
        // Drawn after the frame on purpose: the highlight replaces the frame's top and left sides,
        // leaving grey on the right and bottom.
        RaisedEdge(canvas, r, true);
        return;
      case 4:
        canvas->Brush()->SetColor(header->Background());
        canvas->FillRect(r);
        if (FMainViewer.HeaderLines()) {
          Line(canvas, kHeaderLine, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
          // NoColumn is the header area that belongs to no column; it gets the bottom line but no
          // divider.
          if (info.Column != NoColumn) Line(canvas, kHeaderLine, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
        }
        return;
      default:
        canvas->Brush()->SetColor(header->Background());
        canvas->FillRect(r);
        RaisedEdge(canvas, r, false);
    }
  };

  TVirtualStringTree* footer = FooterTree();
  footer->OnAfterCellPaint = [](TVirtualStringTree*, TCanvas* canvas, TVirtualNode*, int, const TRect& cell) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(kFooterOutline);
    canvas->FrameRect(cell);
  };
  // The same host event serves both trees, so a handler tells them apart by sender. Without one,
  // styles 1 and 2 leave the canvas font as it is.
  footer->OnPaintText = [this](TVirtualStringTree* sender, TCanvas* canvas, TVirtualNode* node, int column,
                               TVSTTextType type) {
    if (FEvents.OnPaintText) {
      FEvents.OnPaintText(sender, canvas, node, column, type);
      return;
    }
    if (FGridStyle == 3) SetFont(canvas->Font(), 9, GB2312_CHARSET, kGreyText);
    if (FGridStyle == 4) SetFont(canvas->Font(), -14, GB2312_CHARSET, kText);
  };
}
