/*
 * Provides the common frame of an export to a sheet. A caller checks its request with
 * ItemsToExport, gets a sheet from NewExportSheet, fills rows from 1 on while calling
 * ShowExportProgress, and ends with FinishExcelExport. The Excel service holds the workbook
 * between these calls, so nothing else may close it meanwhile.
 */
#include "ExcelExport.h"

IntfPtr<IItems> ItemsToExport(IPagedItems* param, IErrorInfo& errors, bool textAllowed) {
  IntfPtr<IItems> items;
  if (param) param->GetItems(items);
  if (!items || items->GetCount() == 0) {
    errors.Add(kMessageErrorCode, QStringLiteral("没有可处理的数据！"));
    return nullptr;
  }
  // A null param cannot get here: items would have stayed empty and the check above returned.
  const int kind = param->GetFileKind();
  if (kind != kExcelFileKind && !(textAllowed && kind == kTextFileKind)) {
    errors.Add(kMessageErrorCode, QStringLiteral("不支持该类型文件的导出。"));
    return nullptr;
  }
  return items;
}

IntfPtr<IExcelSheet> NewExportSheet(IExcelService& excel, const QStringList& captions, int rows,
                                    IProgressView& progress) {
  excel.CloseFile();
  const IntfPtr<IExcelSheet> sheet = excel.GetWorkBook()->GetActiveSheet();
  for (int column = 0; column < captions.size(); ++column) {
    sheet->SetCellText(column, 0, captions[column]);
    progress.ProcessMessages();
  }
  // A sheet of headers alone (a template) keeps its last header.
  if (rows > 0) sheet->SetCellText(static_cast<int>(captions.size()) - 1, rows, QString());
  return sheet;
}

void ShowExportProgress(IProgressView& progress, int index, int count) {
  progress.SetPosition(index);
  progress.SetCaption(QStringLiteral("正在导出[%1/%2]，请稍等").arg(index + 1).arg(count));
  progress.ProcessMessages();
}

int32_t FinishExcelExport(IExcelService& excel, IExcelSheet& sheet, int firstColumn, int lastColumn,
                          const QString& fileName, int count, IProgressView& progress, IErrorInfo& errors) {
  // Fitting measures the texts present, so it has to follow the last cell written and precede the
  // save.
  for (int column = firstColumn; column <= lastColumn; ++column) sheet.AutoFitColumn(column);
  if (!excel.SaveFile(fileName)) {
    errors.AddFmt(kMessageErrorCode, QStringLiteral("写文件失败，失败原因：%s"), {excel.GetLastError()});
    progress.Finish();
    return -1;
  }
  excel.CloseFile();
  progress.SetPosition(progress.GetMax());
  progress.Finish();
  // Success goes into the same list under the same code as a failure, so callers must go by the
  // return value.
  errors.AddFmt(kMessageErrorCode, QStringLiteral("成功导出%d条信息。"), {count});
  return 0;
}
