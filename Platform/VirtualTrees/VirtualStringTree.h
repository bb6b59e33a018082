#pragma once

// The tree grid under every grid of the system: a virtual tree of nodes
// (VirtualNodes.h, the model) shown in columns under a header (VTHeader.h)
// by a custom-drawn control of the class library. Virtual: setting a node
// count runs no event; a node is initialised when it is first painted, hit,
// walked or sorted, and text is asked for only for the cells being painted.
// It has no scroll bars of its own: its offsets are read and set from outside.
//
// The class is split by concern:
//   VirtualStringTree.cpp           construction, options, nodes, walking, scrolling, sorting
//   VirtualStringTreeSelection.cpp  focus, selection and check boxes
//   VirtualStringTreePaint.cpp      header and cell painting
//   VirtualStringTreeInput.cpp      mouse, keys, wheel, search, in-place editing, Dispatch

#include "VTEditLink.h"
#include "VTHeader.h"
#include "VirtualNodes.h"

#include "Platform/UI/Colors.h"
#include "Platform/UI/ImageList.h"
#include "Platform/UI/WinControl.h"

#include <QElapsedTimer>

#include <memory>

enum TVTPaintOption {
  toShowHorzGridLines = 0x1,
  toShowVertGridLines = 0x2,
  toShowTreeLines = 0x4,
  toShowButtons = 0x8,
  toShowRoot = 0x10,
  toShowDropmark = 0x20,
  toThemeAware = 0x40,
  toHideSelection = 0x80,
};
Q_DECLARE_FLAGS(TVTPaintOptions, TVTPaintOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TVTPaintOptions)

enum TVTSelectionOption {
  toExtendedFocus = 0x1,
  toFullRowSelect = 0x2,
  toMultiSelect = 0x4,
  toRightClickSelect = 0x8,
  toSiblingSelectConstraint = 0x10,
  toSimpleDrawSelection = 0x20,
};
Q_DECLARE_FLAGS(TVTSelectionOptions, TVTSelectionOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TVTSelectionOptions)

enum TVTMiscOption {
  toCheckSupport = 0x1,
  toEditable = 0x2,
  toFullRepaintOnResize = 0x4,
  toInitOnSave = 0x8,
  toToggleOnDblClick = 0x10,
  toWheelPanning = 0x20,
};
Q_DECLARE_FLAGS(TVTMiscOptions, TVTMiscOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TVTMiscOptions)

enum TBevelEdge { beLeft = 1, beTop = 2, beRight = 4, beBottom = 8 };
Q_DECLARE_FLAGS(TBevelEdges, TBevelEdge)
Q_DECLARE_OPERATORS_FOR_FLAGS(TBevelEdges)
inline constexpr TBevelEdges AllBevelEdges = TBevelEdges(beLeft) | beTop | beRight | beBottom;

enum class TVTLineStyle { lsDotted, lsSolid };
using enum TVTLineStyle;
enum class TVSTTextType { ttNormal, ttStatic };
using enum TVSTTextType;
enum class TVTIncrementalSearch { isNone, isAll, isVisibleOnly };
using enum TVTIncrementalSearch;

// The tree's colours.
struct TVTColors {
  TColor BorderColor = clBtnFace;
  TColor DropMarkColor = RGB(0x0F, 0x38, 0x5B);
  TColor DropTargetColor = clHighlight;
  TColor DropTargetBorderColor = clHighlight;
  TColor FocusedSelectionColor = clHighlight;
  TColor FocusedSelectionBorderColor = clHighlight;
  TColor GridLineColor = clBtnFace;
  TColor HeaderHotColor = clBtnShadow;
  TColor TreeLineColor = clBtnShadow;
  TColor UnfocusedSelectionColor = clBtnFace;
  TColor UnfocusedSelectionBorderColor = clBtnFace;
};

// Where a point of the tree lies.
enum THitPosition { hiNowhere = 0x1, hiOnItem = 0x2, hiOnItemCheckbox = 0x4, hiOnItemLabel = 0x8, hiOnHeader = 0x10 };
Q_DECLARE_FLAGS(THitPositions, THitPosition)
Q_DECLARE_OPERATORS_FOR_FLAGS(THitPositions)
struct THitInfo {
  TVirtualNode* HitNode = nullptr;
  int HitColumn = NoColumn;
  THitPositions HitPositions = hiNowhere;
};

class TVirtualStringTree;

// The header cell being drawn by an owner-drawn header.
struct TVTHeaderPaintInfo {
  TCanvas* TargetCanvas = nullptr;
  int Column = NoColumn;  // NoColumn: the header right of the last column
  TRect PaintRectangle;
};

using TVTInitNodeEvent = std::function<void(TVirtualStringTree* sender, TVirtualNode* parent, TVirtualNode* node,
                                            TVirtualNodeInitStates& initialStates)>;
using TVTInitChildrenEvent = std::function<void(TVirtualStringTree* sender, TVirtualNode* node, unsigned& childCount)>;
using TVTNodeEvent = std::function<void(TVirtualStringTree* sender, TVirtualNode* node)>;
using TVTNodeAllowedEvent = std::function<void(TVirtualStringTree* sender, TVirtualNode* node, bool& allowed)>;
using TVSTGetTextEvent = std::function<void(TVirtualStringTree* sender, TVirtualNode* node, int column,
                                            TVSTTextType textType, QString& text)>;
using TVSTNewTextEvent =
    std::function<void(TVirtualStringTree* sender, TVirtualNode* node, int column, const QString& text)>;
using TVTPaintText = std::function<void(TVirtualStringTree* sender, TCanvas* canvas, TVirtualNode* node, int column,
                                        TVSTTextType textType)>;
using TVTBeforeCellPaintEvent = std::function<void(TVirtualStringTree* sender, TCanvas* canvas, TVirtualNode* node,
                                                   int column, const TRect& cellRect, TRect& contentRect)>;
using TVTAfterCellPaintEvent = std::function<void(TVirtualStringTree* sender, TCanvas* canvas, TVirtualNode* node,
                                                  int column, const TRect& cellRect)>;
using TVTHeaderDrawEvent = std::function<void(TVTHeader* sender, TVTHeaderPaintInfo& paintInfo, bool& defaultDraw)>;
using TVTHeaderClickEvent =
    std::function<void(TVTHeader* sender, int column, TMouseButton button, TShiftState shift, int x, int y)>;
using TVTColumnResizeEvent = std::function<void(TVTHeader* sender, int column)>;
using TVTFocusChangingEvent = std::function<void(TVirtualStringTree* sender, TVirtualNode* oldNode,
                                                 TVirtualNode* newNode, int oldColumn, int newColumn, bool& allowed)>;
using TVTFocusChangeEvent = std::function<void(TVirtualStringTree* sender, TVirtualNode* node, int column)>;
using TVTCompareEvent =
    std::function<void(TVirtualStringTree* sender, TVirtualNode* node1, TVirtualNode* node2, int column, int& result)>;
using TVTCreateEditorEvent =
    std::function<void(TVirtualStringTree* sender, TVirtualNode* node, int column, IntfPtr<IVTEditLink>& editLink)>;
using TVTScrollEvent = std::function<void(TVirtualStringTree* sender, int deltaX, int deltaY)>;
using TVTMouseWheelEvent =
    std::function<void(TObject* sender, TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled)>;
using TVTGetHintEvent = std::function<void(TVirtualStringTree* sender, TVirtualNode* node, int column, QString& hint)>;

class PLATFORM_API TVirtualStringTree : public TCustomControl {
 public:
  explicit TVirtualStringTree(TComponent* owner);
  ~TVirtualStringTree() override;
  // Lets go of an open edit's link while the editor, a child of the tree, still exists.
  void BeforeDestruction() override;

  // --- nodes (stored-only sizes and heights first)
  int NodeDataSize() const { return FStore.NodeDataSize(); }
  // Only while the tree is empty: the bytes of each node's data slot.
  void SetNodeDataSize(int size) { FStore.SetNodeDataSize(size); }
  int DefaultNodeHeight() const { return FStore.DefaultNodeHeight(); }
  // Changes the height of every node that has the old default.
  void SetDefaultNodeHeight(int height);
  unsigned RootNodeCount() const { return FStore.Root()->ChildCount; }
  // Makes or removes root nodes; runs no event for any of them.
  void SetRootNodeCount(unsigned count);
  void* GetNodeData(TVirtualNode* node) const { return node ? node->Data() : nullptr; }
  template <class T>
  T* GetNodeData(TVirtualNode* node) const {
    return static_cast<T*>(GetNodeData(node));
  }
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const { return FUpdateCount > 0; }
  // The node forgets its initialisation (with its children when recursive; all nodes for null)
  // and is initialised again when next needed.
  void ReinitNode(TVirtualNode* node, bool recursive);
  void InvalidateNode(TVirtualNode* node);
  // Empties the tree and makes count root nodes, keeping the offsets (held in the new range) when asked.
  void Reload(unsigned count, bool keepOffsets);
  // Initialises the node now when it is not yet.
  void ValidateNode(TVirtualNode* node);
  bool Expanded(TVirtualNode* node) const { return node && (node->States & vsExpanded); }
  void SetExpanded(TVirtualNode* node, bool expanded);
  void FullExpand(TVirtualNode* node = nullptr);
  bool HasChildren(TVirtualNode* node) const { return node && (node->States & vsHasChildren); }
  unsigned ChildCount(TVirtualNode* node);
  int VisibleCount() { return FStore.VisibleCount(); }
  // Walking in tree order (initialising each node returned).
  TVirtualNode* GetFirst();
  TVirtualNode* GetNext(TVirtualNode* node);
  TVirtualNode* GetPrevious(TVirtualNode* node);
  TVirtualNode* GetLast();
  TVirtualNode* GetFirstChild(TVirtualNode* node);
  TVirtualNode* GetNextSibling(TVirtualNode* node);
  TVirtualNode* GetPreviousSibling(TVirtualNode* node);
  TVirtualNode* GetFirstVisible();
  TVirtualNode* GetNextVisible(TVirtualNode* node);
  TVirtualNode* GetPreviousVisible(TVirtualNode* node);
  TVirtualNode* GetFirstSelected();
  TVirtualNode* GetNextSelected(TVirtualNode* node);
  // The parent, null for a root node.
  TVirtualNode* NodeParent(TVirtualNode* node) const;
  int GetNodeLevel(const TVirtualNode* node) const { return node ? TVirtualNodeStore::Level(node) : -1; }
  // Node at the given root index (initialised), or null.
  TVirtualNode* RootNode(unsigned index);

  // --- header and columns
  TVTHeader* Header() { return &FHeader; }

  // --- focus, selection and checks (VirtualStringTreeSelection.cpp)
  TVirtualNode* FocusedNode() const { return FFocusedNode; }
  void SetFocusedNode(TVirtualNode* node);
  int FocusedColumn() const { return FFocusedColumn; }
  void SetFocusedColumn(int column);
  bool Selected(TVirtualNode* node) const { return node && (node->States & vsSelected); }
  void SetSelected(TVirtualNode* node, bool selected);
  unsigned SelectedCount() const { return FSelectedCount; }
  void ClearSelection();
  void SelectAll();
  TCheckType CheckType(TVirtualNode* node) const { return node ? node->CheckType : ctNone; }
  void SetCheckType(TVirtualNode* node, TCheckType type);
  TCheckState CheckState(TVirtualNode* node) const { return node ? node->CheckState : csUncheckedNormal; }
  // Sets the state and fires OnChecked; a checked radio button unchecks its siblings.
  void SetCheckState(TVirtualNode* node, TCheckState state);
  bool Checked(TVirtualNode* node) const { return CheckState(node) == csCheckedNormal; }

  // --- text and looks
  using TCustomControl::SetText;
  QString Text(TVirtualNode* node, int column);
  void SetText(TVirtualNode* node, int column, const QString& text);
  TVTColors& Colors() { return FColors; }
  TVTPaintOptions PaintOptions() const { return FPaintOptions; }
  void SetPaintOptions(TVTPaintOptions options);
  TVTSelectionOptions SelectionOptions() const { return FSelectionOptions; }
  void SetSelectionOptions(TVTSelectionOptions options) { FSelectionOptions = options; }
  TVTMiscOptions MiscOptions() const { return FMiscOptions; }
  void SetMiscOptions(TVTMiscOptions options);
  TVTLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TVTLineStyle style);
  TBevelEdges BevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges edges);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle style);
  int Margin() const { return FMargin; }
  void SetMargin(int margin);
  int TextMargin() const { return FTextMargin; }
  void SetTextMargin(int margin);
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* images);
  TVTIncrementalSearch IncrementalSearch() const { return FIncrementalSearch; }
  void SetIncrementalSearch(TVTIncrementalSearch search) { FIncrementalSearch = search; }
  unsigned EditDelay() const { return FEditDelay; }
  void SetEditDelay(unsigned ms) { FEditDelay = ms; }

  // --- geometry and scrolling
  int OffsetX() const { return FOffsetX; }
  int OffsetY() const { return FOffsetY; }
  // Both 0 or negative, held inside the range so that nothing blank shows past the last row or column.
  void SetOffsetX(int offset);
  void SetOffsetY(int offset);
  void SetOffsetXY(int x, int y);
  int RangeX() const { return FHeader.Columns()->TotalWidth(); }
  int RangeY() { return FStore.TotalHeight(); }
  // The area the header and rows lie in (inside the bevel edges and the border).
  TRect TreeRect() const;
  int TreeLeft() const { return TreeRect().Left; }
  // The rows' area, below the header.
  TRect RowsRect() const;
  int ClientAreaWidth() const { return TreeRect().Width(); }
  int ClientAreaHeight() const { return RowsRect().Height(); }
  bool ScrollIntoView(TVirtualNode* node);

  // --- hit testing
  THitInfo GetHitTestInfoAt(int x, int y);
  TVirtualNode* GetNodeAt(int x, int y);
  // The cell's rectangle in client coordinates (the text part only when asked); empty when not visible.
  TRect GetDisplayRect(TVirtualNode* node, int column, bool textOnly);
  // The top of a visible node in client coordinates (scrolled), or a very low number when hidden.
  int NodeTop(TVirtualNode* node);

  // --- sorting
  // Sorts the children of node (all levels below it, from the root for null) through OnCompareNodes; stable.
  void Sort(TVirtualNode* node, int column, TSortDirection direction, bool recursive = true);
  void SortTree(int column, TSortDirection direction);

  // --- in-place editing (VirtualStringTreeInput.cpp)
  bool EditNode(TVirtualNode* node, int column);
  bool EndEditNode();
  bool CancelEditNode();
  bool IsEditing() const { return static_cast<bool>(FEditLink); }
  IVTEditLink* EditLink() const { return FEditLink.get(); }

  // --- events
  TVTInitNodeEvent OnInitNode;
  TVTInitChildrenEvent OnInitChildren;
  TVTNodeEvent OnFreeNode;
  TVTNodeAllowedEvent OnExpanding;
  TVTNodeAllowedEvent OnCollapsing;
  TVTNodeEvent OnExpanded;
  TVTNodeEvent OnCollapsed;
  TVSTGetTextEvent OnGetText;
  TVSTNewTextEvent OnNewText;
  TVTPaintText OnPaintText;
  TVTBeforeCellPaintEvent OnBeforeCellPaint;
  TVTAfterCellPaintEvent OnAfterCellPaint;
  TVTHeaderDrawEvent OnHeaderDraw;
  TVTHeaderClickEvent OnHeaderClick;
  TVTColumnResizeEvent OnColumnResize;
  TVTFocusChangingEvent OnFocusChanging;
  TVTFocusChangeEvent OnFocusChanged;
  TVTNodeEvent OnChange;
  TVTNodeEvent OnChecked;
  TVTCompareEvent OnCompareNodes;
  TVTCreateEditorEvent OnCreateEditor;
  TVTNodeEvent OnEdited;
  TVTScrollEvent OnScroll;
  TVTMouseWheelEvent OnMouseWheel;
  TVTGetHintEvent OnGetHint;

  // The header's layout changed (columns, widths, height): called by the header.
  void HeaderChanged();

 protected:
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  LRESULT DialogCode() override;
  void Dispatch(TMessage& message) override;
  void WndProc(TMessage& message) override;

 private:
  friend class TVirtualTreeColumns;

  // --- nodes
  void InitNode(TVirtualNode* node);
  void InitChildren(TVirtualNode* node);
  void FreeNodeData(TVirtualNode* node);
  void ShapeChanged();
  void ClampOffsets();
  void ApplyAutoSize();
  void CollectSorted(TVirtualNode* parent, int column, TSortDirection direction, bool recursive);

  // --- selection
  bool ChangeFocus(TVirtualNode* node, int column);
  void SelectOnClick(TVirtualNode* node, TShiftState shift, bool rightButton);
  void SelectRange(TVirtualNode* from, TVirtualNode* to);
  bool CanAddToSelection(TVirtualNode* node) const;
  void SetSelectedFlag(TVirtualNode* node, bool selected);
  void SelectionChanged(TVirtualNode* node);
  void MoveFocus(TVirtualNode* node, TShiftState shift);

  // --- painting
  void PaintHeader(TCanvas* canvas);
  void PaintHeaderCell(TCanvas* canvas, int column, const TRect& cell);
  void PaintRows(TCanvas* canvas);
  void PaintCell(TCanvas* canvas, TVirtualNode* node, int column, const TRect& cell);
  void PaintEdges(TCanvas* canvas);
  TRect CheckRect(TVirtualNode* node, const TRect& cell) const;
  int CellIndent(TVirtualNode* node, int column) const;

  // --- input
  int ResizeColumnAt(int x, int y) const;
  void HandleHeaderMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void AutoFitColumn(int column);
  void WMMouseWheel(TMessage& message);
  void WMTimer(TMessage& message);
  void IncrementalFind(QChar key);
  void StopEditTimer();

  mutable TVirtualNodeStore FStore;  // its visible list is a cache that readers rebuild
  TVTHeader FHeader;
  TVTColors FColors;
  TVTPaintOptions FPaintOptions = TVTPaintOptions(toShowButtons) | toShowRoot | toShowTreeLines | toThemeAware;
  TVTSelectionOptions FSelectionOptions;
  TVTMiscOptions FMiscOptions =
      TVTMiscOptions(toFullRepaintOnResize) | toInitOnSave | toToggleOnDblClick | toWheelPanning;
  TVTLineStyle FLineStyle = lsDotted;
  TBevelEdges FBevelEdges = AllBevelEdges;
  TBorderStyle FBorderStyle = bsSingle;
  int FMargin = 4;
  int FTextMargin = 4;
  int FIndent = 18;
  TImageList* FImages = nullptr;
  TVTIncrementalSearch FIncrementalSearch = isNone;
  unsigned FEditDelay = 1000;
  int FOffsetX = 0;
  int FOffsetY = 0;
  int FUpdateCount = 0;
  TVirtualNode* FFocusedNode = nullptr;
  int FFocusedColumn = NoColumn;
  TVirtualNode* FRangeAnchor = nullptr;
  unsigned FSelectedCount = 0;
  IntfPtr<IVTEditLink> FEditLink;
  TVirtualNode* FEditNode = nullptr;
  int FEditColumn = NoColumn;
  bool FEditPending = false;
  bool FFocusWasOnCell = false;
  // Column resize by mouse: the column, and the x where the drag started with its width then.
  int FResizeColumn = NoColumn;
  int FResizeStartX = 0;
  int FResizeStartWidth = 0;
  QString FSearchText;
  QElapsedTimer FSearchTimer;
};
