#pragma once

// Dates and times in workbooks: numbers of days since the workbook's epoch,
// shown as dates by their cell's number format.

#include "ExcelWorkbook.h"

#include <cstdint>

enum class TDateKind : uint8_t { None, Date, Time, DateTime };

// What a built-in number format (by its id) shows.
TDateKind BuiltInDateKind(int id);
// What a number format code shows.
TDateKind CustomDateKind(const QString& code);
// A number as its cell shows it: a date text for date formats, else the number.
TExcelValue DatedValue(double number, TDateKind kind, bool date1904);
