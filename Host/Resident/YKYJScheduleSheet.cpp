// The person columns and the sheet import the resident schedules share.

#include "YKYJScheduleSheet.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ExcelImport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

namespace {

// Turns a schedule workbook into rows a caller can read by caption, and writes the person cells on
// the way out. Open locates the data rows and fills FColumns, one sheet column per caption in the
// caller's order. The caller then walks Rows, reading values with Cell and matching people with
// Person, and ends with Finish. Cell and Person depend on the state Open leaves, so they must run
// before Finish, which closes the sheet.
const char* const kPersonCaptions[kYKYJPersonColumns] = {"工号", "*姓名", "*证照类型", "*证照号码"};
// Positions in the caption list given to Open, not sheet columns, so that list must begin with the
// person captions in the order above.
constexpr qsizetype kZZLXColumn = 2;
constexpr qsizetype kZZHMColumn = 3;

}  // namespace

QStringList YKYJPersonCaptions() {
  QStringList captions;
  for (const char* caption : kPersonCaptions) captions << QString::fromUtf8(caption);
  return captions;
}

void WriteYKYJPersonCells(IExcelSheet& sheet, int row, INsrItem* person, const QString& nsrid) {
  sheet.SetCellText(0, row, person ? person->GetGH() : QString());
  sheet.SetCellText(1, row, person ? person->GetXM() : nsrid);
  // The sheet shows the dictionary's caption for the certificate type; Person turns such a caption
  // back into its code on import.
  sheet.SetCellText(2, row, person ? GetZZLXCodeDict()->GetCaption(person->GetZZLX()) : QString());
  sheet.SetCellText(3, row, person ? person->GetZZHM() : QString());
}

// --- the import

TYKYJScheduleSheet::~TYKYJScheduleSheet() { Close(); }

void TYKYJScheduleSheet::Close() {
  if (FExcel) FExcel->CloseFile();
  FExcel = nullptr;
  FSheet = nullptr;
}

bool TYKYJScheduleSheet::Open(const QString& fileName, const QStringList& captions, IProgressView& view,
                              IErrorInfo& errors) {
  const IntfPtr<IExcelService> excel = GetExcelService();
  const IntfPtr<IExcelWorkBook> workBook = OpenImportWorkBook(*excel, fileName, errors);
  if (!workBook) return false;
  FExcel = excel;
  FSheet = workBook->GetActiveSheet();
  TImportKeyColumns keys;
  keys.ZZLXHeader = QStringLiteral("证照类型");
  keys.ZZHMHeader = QStringLiteral("证照号码");
  FRows.clear();
  if (!ImportDataRows(*workBook, *FSheet, keys, view, FRows, errors)) {
    Close();
    return false;
  }
  // The template's columns by their captions, wherever the rows above the data have them.
  FColumns.assign(static_cast<size_t>(captions.size()), -1);
  // Rows count from 0, so with the first data row at 5 the scan covers rows 0 to 4. Without data
  // rows only row 0 is scanned. A caption found twice keeps the last match.
  const int header = FRows.empty() ? 0 : FRows.front() - 1;
  for (int row = 0; row <= header && row < FSheet->GetRowCount(); ++row)
    for (int c = 0; c < FSheet->GetColumnCount(); ++c)
      for (qsizetype k = 0; k < captions.size(); ++k)
        if (PlainImportCaption(FSheet->GetCellText(c, row)) == PlainImportCaption(captions[k]))
          FColumns[static_cast<size_t>(k)] = c;
  // Only a caption marked "*" is required; any other stays at -1 and Cell reads it as empty.
  for (qsizetype k = 0; k < captions.size(); ++k)
    if (captions[k].startsWith(QLatin1Char('*')) && FColumns[static_cast<size_t>(k)] < 0) {
      errors.Add(kMessageErrorCode, QStringLiteral("您选择的文件非系统模板，请下载系统导入模板进行信息填写。"));
      Close();
      return false;
    }
  FRegister = TaxNsrManager()->GetNsrItems();
  return true;
}

QString TYKYJScheduleSheet::Cell(qsizetype caption, int row) const {
  const int column = caption < static_cast<qsizetype>(FColumns.size()) ? FColumns[static_cast<size_t>(caption)] : -1;
  return column < 0 || !FSheet ? QString() : FSheet->GetCellText(column, row).trimmed();
}

// Row 4 of the sheet is reported as 第5行, the number Excel shows.
QString TYKYJScheduleSheet::RowLabel(int row) { return QStringLiteral("第%1行：").arg(row + 1); }

IntfPtr<INsrItem> TYKYJScheduleSheet::Person(int row, QStringList& problems) {
  const QString number = Cell(kZZHMColumn, row);
  // The lookup needs both certificate type and number. Without a register the person is null and
  // the same problem is reported.
  const IntfPtr<INsrItem> person =
      FRegister
          ? FRegister->GetNsrItem(FRegister->IndexOfZZHM(GetZZLXCodeDict()->GetCode(Cell(kZZLXColumn, row)), number))
          : nullptr;
  if (!person) problems << RowLabel(row) + QStringLiteral("当前企业没有证照号码为[%1]的人员信息，请检查。").arg(number);
  return person;
}

void TYKYJScheduleSheet::Finish(IErrorInfo& errors, const QString& what, int taken, const QStringList& problems) {
  Close();
  // The failure count is the number of entries in problems, so two entries for one row count as
  // two.
  QString report = QStringLiteral("成功读取%1%2，失败%3条。").arg(taken).arg(what).arg(problems.size());
  if (!problems.isEmpty()) report += kCRLF + kReportRule + kCRLF + problems.join(kCRLF);
  AddReportFile(errors, report + kCRLF);
}
