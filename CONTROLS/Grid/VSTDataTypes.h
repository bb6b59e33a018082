#pragma once

// The column data types of the host's column files (Host/Services/ColumnFile.h)
// and what each means for a grid column: alignment, sorting, value kind and
// decimals. Every view and editor link reads this one table.

#include <cstdint>

struct TVSTDataType {
  uint8_t Alignment;  // 0 left, 1 right, 2 centre
  uint8_t SortType;   // TVSTSortType
  uint8_t ValueKind;  // TVSTValueKind
  int Decimals;       // of numbers; 0 for the others
};

// The row of a data type; types outside the table get left, numeric, text.
const TVSTDataType& VSTDataType(int dataType);
