#pragma once

// The steps every Excel import of items shares, whatever the items: the
// workbook opened through the host's Excel service, the mapping's identity
// columns, the data rows below the sheet's header row (blank rows skipped),
// each row's raw cells as the import grids read them, the rows' messages,
// and the export of the rows that failed with their messages and cells.

#include "ErrorInfo.h"
#include "ExcelColumnInfoRec.h"
#include "ExcelServiceIntf.h"
#include "ProgressView.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// A caption without its first "*" mark, trimmed.
QString PlainImportCaption(QString caption);

// The sheet columns mapped to the document type, document number and income
// item (-1 when not mapped), and the header texts of the first two.
struct TImportKeyColumns {
  int ZZLX = -1;
  int ZZHM = -1;
  int SDXM = -1;
  QString ZZLXHeader;
  QString ZZHMHeader;
};
TImportKeyColumns ImportKeyColumns(const TExcelColumnInfoRecs& map);

// Opens the file with the Excel service (closing any open workbook first);
// none with the service's reason, or "读取文件出错。", in errors.
IntfPtr<IExcelWorkBook> OpenImportWorkBook(IExcelService& excel, const QString& fileName, IErrorInfo& errors);

// The non-blank rows after the header row: the first row with a cell that
// holds the document type's or number's header. False when no row does,
// with a message naming the sheet read and the workbook's others in errors.
bool ImportDataRows(IExcelWorkBook& workBook, IExcelSheet& sheet, const TImportKeyColumns& keys,
                    IProgressView& progress, std::vector<int>& rows, IErrorInfo& errors);

// The raw cells of a row, one record {"ColId", "RowId", "Value"} per entry of
// the map ("ColId" its index in the map), as compact JSON.
QString ImportRowCells(IExcelSheet& sheet, const TExcelColumnInfoRecs& map, int row);
// The texts of a row's cells as read, one per entry of the map in map order,
// empty for an entry not mapped; an import that reads a row's cells more than
// once reads them here once.
std::vector<QString> ImportRowTexts(IExcelSheet& sheet, const TExcelColumnInfoRecs& map, int row);
// As above, into texts, so that one vector serves every row of an import.
void ImportRowTexts(IExcelSheet& sheet, const TExcelColumnInfoRecs& map, int row, std::vector<QString>& texts);
// As above, from the texts ImportRowTexts read of the row.
QString ImportRowCells(const std::vector<QString>& texts, int row);
// The same for every row of one map: what does not depend on the row (each
// entry's "ColId" and the names around it) is written once, for the map.
class TImportRowCells {
 public:
  explicit TImportRowCells(size_t entries);
  QString Of(const std::vector<QString>& texts, int row) const;

 private:
  std::u16string FHeads;          // per entry its separator, "{\"ColId\":n,\"RowId\":"
  std::vector<size_t> FHeadEnds;  // where each entry's head ends in FHeads
};

// True when the records (a JSON array of {"PropName", ...}) hold one on the property.
bool HasRecordOn(const QString& records, const QString& propName);
// The "RowId" of the first record, from an earlier import; none when there is none.
std::optional<int> FirstRecordRow(const QString& records);
// The messages of the records, "1、text;2、text;".
QString RecordDetails(const QString& records);

// A row of an import that failed: its messages and its raw cells.
struct TImportErrorRow {
  QString Records;
  QString ExcelContent;
};

// Writes the rows to an .xls workbook: "错误详情" and the map's sheet headers
// first, then per row its messages and its raw cells (never past the map);
// 0 with "成功导出%d条信息。" in errors, or -1 with the reason.
int32_t ExportImportErrors(IExcelService& excel, const std::vector<TImportErrorRow>& rows,
                           const TExcelColumnInfoRecs& map, const QString& fileName, IProgressView& progress,
                           IErrorInfo& errors);
