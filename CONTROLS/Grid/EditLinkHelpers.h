#pragma once

// What every in-cell editor link does alike: Up and Down leave the editor
// for the tree, the editor spans the edited column as the header has it,
// and Enter or Tab carry the edit on to the next editable cell.

#include "Common/Framework/ColumnInfo.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <functional>

// Up or Down without modifier keys: the edit ends and the tree takes the key,
// moving the row; the key is consumed. False for any other key.
bool PassRowKeyToTree(TVirtualStringTree* tree, uint16_t& key, TShiftState shift);

// Which keys end an edit besides Enter.
enum class TEditEndKeys { ReturnOnly, ReturnOrTab };

// The keys every in-cell editor answers alike: Enter (and Tab when the
// link takes it) ends the edit, Escape cancels it, each consumed; Up and
// Down go to the tree (PassRowKeyToTree) unless rowKeys is false. True when
// an ending key ended the edit. Ending the edit can release the link: a
// link that still works after it holds a reference to itself first.
bool EditLinkKeyDown(TVirtualStringTree* tree, uint16_t& key, TShiftState shift, TEditEndKeys ends,
                     bool rowKeys = true);

// The description of a grid column, found by its header text among the
// descriptions; none for a column without text (the check-box column) or
// without a description.
IntfPtr<IColumnInfo> ColumnInfoOfCaption(TVirtualStringTree* tree, int column, IColumnInfos* infos);

// The rectangle with the column's left and right edges from the header, its
// right edge `narrower` pixels in.
TRect CellEditorBounds(TVirtualStringTree* tree, int column, const TRect& r, int narrower);

// Scrolls a column that is not fully in view (its right edge beyond the
// tree's width or its left edge under the fixed columns) so that it follows
// the fixed columns. The width of the visible non-fixed columns before it
// when the tree moved, else -1.
int ScrollColumnAfterFixed(TVirtualStringTree* tree, int column);

// Starts editing the next visible column of the node's row that editable
// accepts, else (the row deselected) the first such column of the next row,
// each scrolled into view first (scrolled hears the width when the tree
// moved). False when no cell follows.
bool EditNextEditableCell(TVirtualStringTree* tree, TVirtualNode* node, int column,
                          const std::function<bool(int column)>& editable,
                          const std::function<void(int width)>& scrolled);
