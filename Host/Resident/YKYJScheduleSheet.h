#pragma once

// What the resident schedules' Excel work shares: the four person columns
// that open every sheet, and the import of a sheet of the template's
// columns, found by their captions, with the person of each row and the
// report that closes the import.

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/NsrItemIntf.h"
#include "Common/Framework/ProgressView.h"

#include <QStringList>
#include <vector>

// The person's columns before a schedule's own: 工号, 姓名, 证照类型, 证照号码.
inline constexpr int kYKYJPersonColumns = 4;
QStringList YKYJPersonCaptions();

// Writes the person's four cells of the sheet's row; a row without its
// person shows the taxpayer id for the name.
void WriteYKYJPersonCells(IExcelSheet& sheet, int row, INsrItem* person, const QString& nsrid);

// One import of a schedule sheet; the file is closed when the import ends,
// however it ends.
class TYKYJScheduleSheet {
 public:
  TYKYJScheduleSheet() = default;
  ~TYKYJScheduleSheet();
  TYKYJScheduleSheet(const TYKYJScheduleSheet&) = delete;
  TYKYJScheduleSheet& operator=(const TYKYJScheduleSheet&) = delete;

  // Opens the file, finds its data rows by the person columns and each
  // caption's column in the rows above them. False, with the reason in
  // errors, when the file cannot be read or a caption marked "*" has no column.
  bool Open(const QString& fileName, const QStringList& captions, IProgressView& view, IErrorInfo& errors);

  // The sheet's data rows, counted from 0.
  const std::vector<int>& Rows() const { return FRows; }
  // The trimmed text of the caption's column in the row; empty when the
  // sheet has no such column.
  QString Cell(qsizetype caption, int row) const;
  // "第<n>行：", the start of each of the row's problems.
  static QString RowLabel(int row);
  // The registered person the row's certificate columns name; null, with
  // the row's problem added, when there is none.
  IntfPtr<INsrItem> Person(int row, QStringList& problems);

  // Closes the file and leaves the report: "成功读取<taken><what>，失败<n>条。"
  // and the problems under a rule.
  void Finish(IErrorInfo& errors, const QString& what, int taken, const QStringList& problems);

 private:
  void Close();

  IntfPtr<IExcelService> FExcel;
  IntfPtr<IExcelSheet> FSheet;
  IntfPtr<INsrItems> FRegister;
  std::vector<int> FRows;
  std::vector<int> FColumns;
};
