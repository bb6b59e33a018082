#pragma once

// What every in-cell editor link does alike: Up and Down leave the editor
// for the tree, and the editor spans the edited column as the header has it.

#include "Platform/VirtualTrees/VirtualStringTree.h"

// Up or Down without modifier keys: the edit ends and the tree takes the key,
// moving the row; the key is consumed. False for any other key.
bool PassRowKeyToTree(TVirtualStringTree* tree, uint16_t& key, TShiftState shift);

// The rectangle with the column's left and right edges from the header, its
// right edge `narrower` pixels in.
TRect CellEditorBounds(TVirtualStringTree* tree, int column, const TRect& r, int narrower);
