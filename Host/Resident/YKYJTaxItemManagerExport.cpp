// The export of a kind's items: the columns the kind's column file exports,
// to an .xls workbook through the host's Excel service or to a text file of
// tab-separated values in UTF-8 with a byte-order mark, headers first; the
// export of an import's failed rows, and the kind's import template.

#include "YKYJTaxItemManager.h"

#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelExport.h"
#include "Common/Framework/ExcelImport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TemplateDownload.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <QFile>
#include <QSaveFile>

#include <vector>

namespace {

// One exported column.
struct TExportColumn {
  QString Caption;
  QString Field;
  // Decides between a number cell and a text cell in the workbook; the text file does not use it.
  bool Decimal;
};

// A cell of the text file: its own tabs and line breaks would break the table.
QString TextCell(QString text) {
  // Each character is replaced by itself, so a "\r\n" inside a cell becomes two spaces. The cell
  // then stays on one line and in one column.
  for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')}) text.replace(c, QLatin1Char(' '));
  return text;
}

}  // namespace

void TKel_YKYJ_TaxItemManager::NewExportParam(IntfPtr<IPagedItems>& param) { NewPagedItems(param); }

int32_t TKel_YKYJ_TaxItemManager::ExportObjects(IPagedItems* param, IProgressView* progress) {
  const TLogScope scope(Method("ExportObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    const IntfPtr<IItems> items = ItemsToExport(param, *FErrorInfo, true);
    if (!items) return -1;
    // Both lists are filled in the same pass, so captions[i] heads the values of columns[i] in
    // either format.
    std::vector<TExportColumn> columns;
    QStringList captions;
    for (int i = 0; i < FColumnInfos->GetCount(); ++i) {
      IntfPtr<IColumnInfo> column;
      FColumnInfos->GetItem(i, column);
      if (!column->GetFlag(TColumnFlag::Exported)) continue;
      columns.push_back({column->GetCaption(), column->GetFieldName(), IsDecimalColumn(column->GetDataType())});
      captions << column->GetCaption();
    }
    if (columns.empty()) throw Exception(QStringLiteral("没有可导出的列。"));

    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    const int count = items->GetCount();
    const auto itemAt = [&](int index) { return ItemAs<IKel_YKYJ_TaxItem>(*items, index); };
    // Any other file kind falls through to the text file below.
    if (param->GetFileKind() == kExcelFileKind) {
      const IntfPtr<IExcelService> excel = GetExcelService();
      const IntfPtr<IExcelSheet> sheet = NewExportSheet(*excel, captions, count, *view);
      view->Start(QString(), count, QStringLiteral("进度"));
      for (int index = 0; index < count; ++index) {
        ShowExportProgress(*view, index, count);
        const IntfPtr<IKel_YKYJ_TaxItem> item = itemAt(index);
        // The sheet row comes from the index, so a skipped entry leaves its row empty. The text
        // file writes no line for it.
        if (!item) continue;
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
          // Sheet row 0 holds the captions, so item 0 goes to row 1.
          const TExportColumn& column = columns[static_cast<size_t>(c)];
          // Decimals are written as numbers taken from the item's value rather than its display
          // text, so that the workbook can calculate with them. A value that does not parse, such
          // as an empty one, becomes 0.
          if (column.Decimal)
            sheet->SetCellNumber(c, index + 1, StrToFloatDef(GetItemValue(item.get(), column.Field), 0));
          else
            sheet->SetCellText(c, index + 1, GetItemValueText(item.get(), column.Field));
        }
      }
      return FinishExcelExport(*excel, *sheet, 0, static_cast<int>(columns.size()) - 1, param->GetFileName(), count,
                               *view, *FErrorInfo);
    }

    QStringList lines{captions.join(QLatin1Char('\t'))};
    view->Start(QString(), count, QStringLiteral("进度"));
    for (int index = 0; index < count; ++index) {
      ShowExportProgress(*view, index, count);
      const IntfPtr<IKel_YKYJ_TaxItem> item = itemAt(index);
      if (!item) continue;
      QStringList cells;
      for (const TExportColumn& column : columns) cells << TextCell(GetItemValueText(item.get(), column.Field));
      lines << cells.join(QLatin1Char('\t'));
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file of that name as it was.
    QSaveFile file(param->GetFileName());
    // The byte-order mark lets spreadsheet programs recognise UTF-8, without which the Chinese
    // captions could be read in the local code page. The last line ends with a line break too.
    const QByteArray text =
        QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // The steps run in order and stop at the first failure. A short write counts as one, and
    // without commit the target is not touched.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
      FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("写文件失败，失败原因：%s"), {file.errorString()});
      view->Finish();
      return -1;
    }
    view->SetPosition(view->GetMax());
    view->Finish();
    // The success message goes into FErrorInfo as well, under the same code as failures, so
    // callers must judge the outcome by the return value and not by whether messages exist.
    FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("成功导出%d条信息。"), {count});
    return 0;
  });
}

// --- Export of failed import rows

int32_t TKel_YKYJ_TaxItemManager::ExportErrorObjects(IPagedItems* param, IProgressView* progress) {
  const TLogScope scope(Method("ExportErrorObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    const IntfPtr<IItems> items = ItemsToExport(param, *FErrorInfo, false);
    if (!items) return -1;
    // The map is the one ImportExcelObjects last kept in this manager, so an import must have run
    // on the same instance. Without it the raw cells of the failed rows could not be matched to
    // columns.
    if (FImportMap.empty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有导入的列信息，请重新导入后再导出错误数据。"));
      return -1;
    }
    // Takes each row's messages and raw sheet cells instead of the item's fields, since a cell
    // that failed conversion never reached a field.
    std::vector<TImportErrorRow> rows;
    for (int index = 0; index < items->GetCount(); ++index)
      if (const IntfPtr<IKel_YKYJ_TaxItem> item = ItemAs<IKel_YKYJ_TaxItem>(*items, index))
        rows.push_back({item->GetVerifyInfo(), item->GetExcelContent()});
    return ExportImportErrors(*GetExcelService(), rows, FImportMap, param->GetFileName(),
                              *ProgressViewOrDefault(progress), *FErrorInfo);
  });
}

// --- Import template

QString TKel_YKYJ_TaxItemManager::GetImportTemplateName() {
  // A kind without a template name of its own uses its display name.
  const QString name = QString::fromUtf8(FKind.TemplateName ? FKind.TemplateName : FKind.DisplayName);
  // No separator is added after the help path, so it has to end with one: "H/" and the name "N"
  // give "H/zy/N.xls".
  return GetSubAppInfo()->GetHelpPath() + QStringLiteral("zy/") + name + QStringLiteral(".xls");
}

// The source file follows GetImportTemplateName, while the second name is built from DisplayName;
// the two can differ for a kind with its own TemplateName.
int32_t TKel_YKYJ_TaxItemManager::DownLoadTemplet() {
  const TLogScope scope(Method("DownLoadTemplet"));
  return Guarded(scope, FErrorInfo.get(), -1,
                 [&] { return DownloadTemplateFile(GetImportTemplateName(), DisplayName() + QStringLiteral(".xls")); });
}
