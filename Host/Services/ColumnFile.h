#pragma once

// The column configuration files: the columns of one grid, import and
// export, read by the column descriptions' LoadFromFile.
//
// A file is UTF-8 text. Its first line is the format line "COLUMNS 1". Every
// further line that is neither empty nor begins with "#" describes one
// column with six fields separated by tabs:
//
//   field name  caption  data type  width  sum setting  flags
//
// The data type is a whole number (ColumnInfo.h: 1 whole number, 2 and 3
// decimal numbers, 6 date, 10 percentage, 11 yes or no, 0 and the rest
// text); the width a whole number of at least 0; the sum setting -1, 0 or
// 1; the flags the names of TColumnFlag (Visible, Fixed, Required,
// Importable, MustImport, MustShow, Configurable, Editable, Exported,
// EditOnClick) separated by ",", or nothing. A field name occurs once. The
// column's code is its field name.

#include "Common/Framework/ColumnInfo.h"

#include <vector>

// The columns of a file in file order; false with the reason (the file and
// the line) when the file is missing, unreadable or not of this format, or
// describes no column.
bool ReadColumnFile(const QString& fileName, std::vector<IntfPtr<IColumnInfo>>& columns, QString& error);
