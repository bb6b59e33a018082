#pragma once

// Typing into a cell of a schedule dialog's grid as a user would: the cell's
// in-cell editor opened, the text given (a drop-down takes the entry at the
// index), the edit ended.

#include "CONTROLS/Grid/f_VstEditor.h"

#include "Platform/Fennick/FennickComboBox.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <gtest/gtest.h>

inline void TypeIntoCell(TVirtualStringTree* grid, int row, int column, const QString& text, int entry = -1) {
  ASSERT_TRUE(grid->EditNode(grid->RootNode(row), column)) << row << "," << column;
  auto* link = dynamic_cast<f_VstEditor::TPropertyEditLink*>(grid->EditLink());
  ASSERT_TRUE(link);
  if (auto* combo = dynamic_cast<TFennickComboBox*>(link->Editor()))
    combo->SetItemIndex(entry);
  else
    link->Editor()->SetText(text);
  grid->EndEditNode();
}
