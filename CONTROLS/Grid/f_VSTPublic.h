#pragma once

// Class-level helpers every view uses: the house look and standard switches
// of a grid viewer in one call, the house style of any tree, and a grid's
// columns from column descriptions, handed over or read from the column file
// named after the grid.

#include "f_VstGridView.h"

#include "Common/Framework/ColumnInfo.h"

#include <functional>

// Called for each column built from a description, with the column's index.
using TVstColumnHandler = std::function<void(IColumnInfo* info, TVSTColumn* column, int index)>;

class TVstUtils {
 public:
  // A new TPropValueObject, style 4, the footer as asked (styled, 40 high),
  // sorting off, check support and the select-all box as asked. Raises
  // Exception "InitVst参数对象未初始化。" without a viewer.
  static void InitVst(TVSTGridViewer* viewer, bool checkSupport, bool showFooter);
  // The house style of a tree: header and rows of the height (44 and 40 for
  // 0), solid lines, no border, the house font and colours.
  static void InitVstStyle(TVirtualStringTree* tree, int height);
  // The columns of "<grid name>.dat" in the column description folder; a
  // missing or unreadable file leaves the columns as they are, silently.
  static void InitVstHeaderFromFile(TVSTGridViewer* viewer, const QString& gridName,
                                    const TVstColumnHandler& handler = {}, bool noCheckColumn = false);
  // The columns of the visible or required descriptions, behind a fixed
  // 30-pixel check column unless noCheckColumn. A failure is logged and the
  // columns built so far stay.
  static void InitVstHeader(TVSTGridViewer* viewer, IColumnInfos* infos, const TVstColumnHandler& handler = {},
                            bool noCheckColumn = false);
  static TVSTColumn* AddColumnFromInfo(TVSTGridViewer* viewer, IColumnInfo* info);
};
