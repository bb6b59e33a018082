#pragma once

// The import of persons from a workbook in the form of the person template
// (Help/人员信息采集模板.xls): the first sheet, one person a row under a row
// of the template's captions.

#include <QString>

#include <vector>

struct TPersonImportRefusal {
  int Row = 0;  // the sheet's row as the user counts it (the captions are row 1)
  QString Name;
  QString Number;
  QString Reason;
};

struct TPersonImportResult {
  // Empty when the workbook was read and the rows that passed were stored;
  // else why nothing was stored.
  QString Error;
  int Stored = 0;
  std::vector<TPersonImportRefusal> Refused;
};

// Reads the workbook and stores, in one save, every row that passes the
// person checks and the register's; a row whose document is in the
// register already updates that person. A refused row is listed with its reason.
TPersonImportResult ImportPersons(const QString& fileName);

// The file name of the template in the installation's Help folder.
QString PersonTemplateName();
