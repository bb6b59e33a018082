#pragma once

// The host's Excel service: reads workbooks (.xls and .xlsx) and writes them.
// Rows and columns are counted from 0; a cell is addressed as (column, row).

#include "Platform/IntfPtr.h"

#include <QString>

// One cell of a sheet.
class IExcelCell : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{80B15A40-2D87-44C2-9DE3-2053FE425072}")
  // The cell's text: empty for an empty cell; a number with at most 15
  // significant digits and no exponent; a date as "yyyy-MM-dd", a time as
  // "hh:mm:ss", both as "yyyy-MM-dd hh:mm:ss"; a formula's last result.
  virtual QString GetText() = 0;
  virtual void SetText(const QString& text) = 0;
  virtual void SetNumber(double value) = 0;
};

// A worksheet.
class IExcelSheet : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{19C48B3E-97F5-4DFA-8F3B-C23997A904D5}")
  virtual QString GetName() = 0;
  // One past the last row and column that hold a value.
  virtual int GetRowCount() = 0;
  virtual int GetColumnCount() = 0;
  // True when no cell of the row holds more than blanks.
  virtual bool IsRowEmpty(int row) = 0;
  virtual QString GetCellText(int column, int row) = 0;
  virtual IntfPtr<IExcelCell> GetCell(int column, int row) = 0;
  virtual void SetCellText(int column, int row, const QString& text) = 0;
  virtual void SetCellNumber(int column, int row, double value) = 0;
  // Moves the rows from row on down by count; merged areas follow.
  virtual void InsertRows(int row, int count) = 0;
  // Merges the area; the top-left value stays, the others are cleared.
  virtual void MergeCells(int firstColumn, int firstRow, int lastColumn, int lastRow) = 0;
  // Widens the column to its longest text; called once a column is written.
  virtual void AutoFitColumn(int column) = 0;
};

// The sheets of a workbook, in tab order.
class IExcelSheets : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{A9987BF8-FFA1-48C8-B057-71424025228A}")
  virtual int GetCount() = 0;
  // Empty outside the list.
  virtual IntfPtr<IExcelSheet> GetSheet(int index) = 0;
  virtual IntfPtr<IExcelSheet> Add(const QString& name) = 0;
  // A workbook keeps at least one sheet: deleting the last one does nothing.
  virtual void Delete(int index) = 0;
};

// An open (or new) workbook.
class IExcelWorkBook : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{669FD7EF-5B5D-4E63-893E-078A4E401098}")
  virtual IntfPtr<IExcelSheets> GetSheets() = 0;
  virtual IntfPtr<IExcelSheet> GetActiveSheet() = 0;
  // Makes the sheet with the index the active one; ignored outside the list.
  virtual void SetActiveSheet(int index) = 0;
};

// The service. Each instance holds at most one workbook at a time.
class IExcelService : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{580C2705-B3F5-4ACA-9D8E-9A870658781E}")
  // Drops any workbook and starts an empty one with one sheet.
  virtual void NewWorkBook() = 0;
  // Reads an .xls or .xlsx file (told apart by content, not by name); false
  // with the reason in GetLastError when it cannot be read.
  virtual bool OpenFile(const QString& fileName) = 0;
  // Writes the workbook: .xlsx when the name ends so, otherwise .xls. An
  // existing file is replaced only once the new one is complete.
  virtual bool SaveFile(const QString& fileName) = 0;
  // Drops the workbook; the next GetWorkBook starts an empty one.
  virtual void CloseFile() = 0;
  // The open workbook, or a new empty one when none is open.
  virtual IntfPtr<IExcelWorkBook> GetWorkBook() = 0;
  // The reason of the last failed open or save; empty after a success.
  virtual QString GetLastError() = 0;
};
