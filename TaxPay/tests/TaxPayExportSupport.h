#pragma once

// What the tests of the payment lists' export share: the description as the
// host makes it, and the saved workbook read back through the Excel service.

#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"

#include <QStringList>

#include <gtest/gtest.h>

inline IntfPtr<IExportInfo> ExportInfoOf(const QString& kind, IInterface* dataSet, const QString& fileName) {
  IntfPtr<IExportInfo> info;
  NewExportInfo(info);
  EXPECT_TRUE(info) << "the host offers the export description";
  if (!info) return info;
  info->SetDataSetKind(kind);
  info->SetDataSet(dataSet);
  info->SetFileName(fileName);
  return info;
}

// The first sheet's rows from firstRow on, each its first columns joined by ",".
inline QStringList SheetRows(const QString& fileName, int firstRow, int columns) {
  const IntfPtr<IExcelService> excel = GetExcelService();
  EXPECT_TRUE(excel->OpenFile(fileName)) << excel->GetLastError().toStdString();
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetSheets()->GetSheet(0);
  QStringList rows;
  for (int row = firstRow; row < sheet->GetRowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < columns; ++column) cells << sheet->GetCellText(column, row);
    rows << cells.join(u',');
  }
  excel->CloseFile();
  return rows;
}
