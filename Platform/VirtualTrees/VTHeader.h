#pragma once

// The tree grid's header: its columns (text, width, alignment, colour, hint,
// options, glyph layout) with their positions, and the header's height,
// options, sort column and direction. A leading run of fixed columns stays
// in place while the others scroll sideways.

#include "Platform/UI/Graphic.h"
#include "Platform/UI/GraphicsObjects.h"

#include <QList>
#include <QString>

class TVirtualStringTree;

inline constexpr int NoColumn = -1;

enum TVTColumnOption {
  coAllowClick = 0x1,
  coEnabled = 0x2,
  coParentColor = 0x4,
  coResizable = 0x8,
  coVisible = 0x10,
  coFixed = 0x20,
};
Q_DECLARE_FLAGS(TVTColumnOptions, TVTColumnOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TVTColumnOptions)
inline constexpr TVTColumnOptions DefaultColumnOptions =
    TVTColumnOptions(coAllowClick) | coEnabled | coParentColor | coResizable | coVisible;

enum class TVTGlyphLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using enum TVTGlyphLayout;

enum class TSortDirection { sdAscending, sdDescending };
using enum TSortDirection;

enum TVTHeaderOption {
  hoAutoResize = 0x1,
  hoColumnResize = 0x2,
  hoDblClickResize = 0x4,
  hoHotTrack = 0x8,
  hoOwnerDraw = 0x10,
  hoShowSortGlyphs = 0x20,
  hoVisible = 0x40,
};
Q_DECLARE_FLAGS(TVTHeaderOptions, TVTHeaderOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TVTHeaderOptions)

class TVirtualTreeColumns;

class PLATFORM_API TVirtualTreeColumn {
 public:
  explicit TVirtualTreeColumn(TVirtualTreeColumns* owner) : FOwner(owner) {}

  int Index() const;
  const QString& Text() const { return FText; }
  void SetText(const QString& text);
  int Width() const { return FWidth; }
  void SetWidth(int width);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int width);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  // The cells' background; clNone or coParentColor: the tree's colour.
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  const QString& Hint() const { return FHint; }
  void SetHint(const QString& hint) { FHint = hint; }
  TVTColumnOptions Options() const { return FOptions; }
  void SetOptions(TVTColumnOptions options);
  bool Visible() const { return FOptions & coVisible; }
  TVTGlyphLayout Layout() const { return FLayout; }
  void SetLayout(TVTGlyphLayout layout);
  // Left edge in the header without scrolling (the sum of the visible columns before it).
  int Left() const { return FLeft; }

 private:
  friend class TVirtualTreeColumns;
  void Changed();

  TVirtualTreeColumns* FOwner;
  QString FText;
  int FWidth = 50;
  int FMinWidth = 10;
  TAlignment FAlignment = taLeftJustify;
  TColor FColor = clNone;
  QString FHint;
  TVTColumnOptions FOptions = DefaultColumnOptions;
  TVTGlyphLayout FLayout = blGlyphLeft;
  int FLeft = 0;
};

class PLATFORM_API TVirtualTreeColumns {
 public:
  explicit TVirtualTreeColumns(TVirtualStringTree* tree) : FTree(tree) {}
  ~TVirtualTreeColumns();
  TVirtualTreeColumns(const TVirtualTreeColumns&) = delete;
  TVirtualTreeColumns& operator=(const TVirtualTreeColumns&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TVirtualTreeColumn* Items(int index) const { return FItems.value(index, nullptr); }
  TVirtualTreeColumn* operator[](int index) const { return Items(index); }
  TVirtualTreeColumn* Add();
  void Clear();
  bool IsValidColumn(int column) const { return column >= 0 && column < Count(); }

  // Sum of the visible columns' widths.
  int TotalWidth() const;
  // Width of the leading run of visible fixed columns.
  int FixedWidth() const;
  // Whether the column belongs to the leading fixed run (and so never scrolls).
  bool IsFixed(int column) const;
  // The column's left and right edges in the tree's client coordinates at the
  // tree's horizontal offset; false for an invalid or hidden column.
  bool GetColumnBounds(int column, int& left, int& right) const;
  // The visible column under a client x, or NoColumn.
  int ColumnFromPosition(int x) const;
  int FirstVisible() const;
  int NextVisible(int column) const;

 private:
  friend class TVirtualTreeColumn;
  void Changed();
  void UpdatePositions();

  TVirtualStringTree* FTree;
  QList<TVirtualTreeColumn*> FItems;
};

class PLATFORM_API TVTHeader {
 public:
  explicit TVTHeader(TVirtualStringTree* tree);
  ~TVTHeader();

  TVirtualTreeColumns* Columns() { return &FColumns; }
  const TVirtualTreeColumns* Columns() const { return &FColumns; }
  int Height() const { return FHeight; }
  void SetHeight(int height);
  TVTHeaderOptions Options() const { return FOptions; }
  void SetOptions(TVTHeaderOptions options);
  bool Visible() const { return FOptions & hoVisible; }
  int SortColumn() const { return FSortColumn; }
  void SetSortColumn(int column);
  TSortDirection SortDirection() const { return FSortDirection; }
  void SetSortDirection(TSortDirection direction);
  // The column that takes the width left over while hoAutoResize is on.
  int AutoSizeIndex() const { return FAutoSizeIndex; }
  void SetAutoSizeIndex(int column);
  TColor Background() const { return FBackground; }
  void SetBackground(TColor color);
  TFont* Font() const { return FFont.get(); }
  int MainColumn() const { return FMainColumn; }
  void SetMainColumn(int column) { FMainColumn = column; }
  TVirtualStringTree* Treeview() const { return FTree; }

 private:
  void Changed();

  TVirtualStringTree* FTree;
  TVirtualTreeColumns FColumns;
  int FHeight = 19;
  TVTHeaderOptions FOptions = TVTHeaderOptions(hoColumnResize) | hoDblClickResize;
  int FSortColumn = NoColumn;
  TSortDirection FSortDirection = sdAscending;
  int FAutoSizeIndex = NoColumn;
  TColor FBackground = clBtnFace;
  std::unique_ptr<TFont> FFont;
  int FMainColumn = 0;
};
