#pragma once

// The column map of an Excel import or error export, as the column-mapping
// wizard builds it: one entry per column of the kind that takes part.

#include <QString>

#include <vector>

struct TExcelColumnInfoRec {
  QString Name;          // field name of the kind's column ("XM", "SRE")
  QString ExcelCaption;  // header text of the mapped sheet column, trimmed
  int ExcelColumn = -1;  // zero-based sheet column; -1 when none is mapped
  QString Caption;       // caption of the kind's column, possibly marked with "*"
  bool Required = false;
  QString Sample;  // a trimmed sample of the mapped column
};

using TExcelColumnInfoRecs = std::vector<TExcelColumnInfoRec>;
