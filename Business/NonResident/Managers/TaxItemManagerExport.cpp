// The exports of a manager: the items of a view to an Excel sheet, the
// failed rows of an import with their messages and raw cells, and a copy of
// the kind's empty import template.

#include "ManagerContext.h"
#include "TaxItemManager.h"

#include "ManagerText.h"

#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelExport.h"
#include "Common/Framework/ExcelImport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TemplateDownload.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <vector>

namespace {

// One exported column: its header, how its cells are written and where the
// value comes from (an index of the manager's columns, -1 for none).
struct TExportColumn {
  // Items are exported by first resolving the wanted columns to TExportColumn entries and then
  // writing one sheet row per item from its display texts. ExportObjects takes the manager's
  // columns flagged Exported, ExportObjectsByFilter the caller's columns flagged Visible; both end
  // in DoExportObjects. Failed import rows go another way: their messages and raw cells are
  // gathered and handed to ExportImportErrors. Both ways get their rows from ItemsToExport and
  // their target from the file name in param, after Init has run if it was still due.
  QString Caption;
  int DataType;
  // Kept apart from the position in the sheet, because a caller's column list may have its own
  // order and selection.
  int Source;
};

// Gives null for an entry that is not a tax item, so callers test the result.
IntfPtr<IKel_FJM_TaxItem> ItemAt(IItems* items, int index) {
  IntfPtr<IInterface> entry;
  items->GetItem(index, entry);
  return entry.As<IKel_FJM_TaxItem>();
}

}  // namespace

// --- Template

void TKel_FJM_TaxItemManager::GetTempletFile(QString& path) {
  // The file name is the kind's full name, decoded from UTF-8. DownLoadTemplet builds the same
  // name again, so the two must change together.
  path = GetSubAppInfo()->GetHelpPath() + QStringLiteral("zy/") + QString::fromUtf8(FKind.FullName) +
         QStringLiteral(".xls");
}

int32_t TKel_FJM_TaxItemManager::DownLoadTemplet() {
  const TLogScope scope(ManagerMethod("DownLoadTemplet"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    QString templet;
    GetTempletFile(templet);
    return DownloadTemplateFile(templet, QString::fromUtf8(FKind.FullName) + QStringLiteral(".xls"));
  });
}

// --- Export of items

int32_t TKel_FJM_TaxItemManager::ExportObjects(IPagedItems* param, IProgressView* progress) {
  const TLogScope scope(ManagerMethod("ExportObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!FInited && Init() != 0) return -1;
    return DoExportObjects(param, nullptr, ProgressViewOrDefault(progress).get());
  });
}

int32_t TKel_FJM_TaxItemManager::ExportObjectsByFilter(IPagedItems* param, IColumnInfos* columns,
                                                       IProgressView* progress) {
  const TLogScope scope(ManagerMethod("ExportObjectsByFilter"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!FInited && Init() != 0) return -1;
    // Stopped here because DoExportObjects reads null as "the manager's own columns" and would
    // export a different set than was asked for.
    if (!columns) throw Exception(QStringLiteral("没有指定导出的列。"));
    return DoExportObjects(param, columns, ProgressViewOrDefault(progress).get());
  });
}

int32_t TKel_FJM_TaxItemManager::DoExportObjects(IPagedItems* param, IColumnInfos* columns, IProgressView* progress) {
  const TLogScope scope(ManagerMethod("DoExportObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IItems> items = ItemsToExport(param, *FErrorInfo, false);
    if (!items) return -1;
    std::vector<TExportColumn> chosen;
    IColumnInfos* source = columns ? columns : FColumnInfos.get();
    for (int i = 0; i < source->GetCount(); ++i) {
      IntfPtr<IColumnInfo> column;
      source->GetItem(i, column);
      if (!column->GetFlag(columns ? TColumnFlag::Visible : TColumnFlag::Exported)) continue;
      // A caller's column is looked up by field name: its first column may be the manager's sixth,
      // giving Source 5. Without a caller's list the loop runs over the manager's columns, and i
      // is already the right index.
      chosen.push_back({column->GetCaption(), column->GetDataType(),
                        columns ? FColumnInfos->IndexOfFieldName(column->GetFieldName()) : i});
    }
    // Checked before the Excel service is asked for; it also keeps the last column passed to
    // FinishExcelExport from becoming -1.
    if (chosen.empty()) throw Exception(QStringLiteral("没有可导出的列。"));
    QStringList captions;
    for (const TExportColumn& column : chosen) captions << column.Caption;

    const IntfPtr<IExcelService> excel = GetExcelService();
    const int count = items->GetCount();
    const IntfPtr<IExcelSheet> sheet = NewExportSheet(*excel, captions, count, *progress);
    progress->Start(QString(), count, QStringLiteral("进度"));
    for (int index = 0; index < count; ++index) {
      ShowExportProgress(*progress, index, count);
      const IntfPtr<IKel_FJM_TaxItem> item = ItemAt(items.get(), index);
      for (size_t c = 0; c < chosen.size(); ++c) {
        QString text;
        // A missing item or an unknown column leaves the text empty, but the cell is still
        // written, so the rows below keep their places.
        if (item && chosen[c].Source >= 0) GetDisplayValueByIndex(item.get(), chosen[c].Source, text);
        const int column = static_cast<int>(c);
        // Decimals are stored as numbers so that the sheet can calculate with them; an empty or
        // unreadable text becomes 0. Everything else is stored as text, which keeps the leading
        // zeros and all digits of a long document number.
        if (IsDecimalColumn(chosen[c].DataType))
          sheet->SetCellNumber(column, index + 1, StrToFloatDef(text, 0));
        else
          sheet->SetCellText(column, index + 1, text);
      }
    }
    // The column range is inclusive: 12 chosen columns give 0 to 11.
    return FinishExcelExport(*excel, *sheet, 0, static_cast<int>(chosen.size()) - 1, param->GetFileName(), count,
                             *progress, *FErrorInfo);
  });
}

// --- Export of failed import rows

int32_t TKel_FJM_TaxItemManager::ExportErrorObjects(IPagedItems* param, const TExcelColumnInfoRecs& columnMap,
                                                    IProgressView* progress) {
  const TLogScope scope(ManagerMethod("ExportErrorObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!FInited && Init() != 0) return -1;
    return DoExportErrorObjects(param, columnMap, ProgressViewOrDefault(progress).get());
  });
}

// Exports no computed columns: each row carries the item's error message and the cell content kept
// from the import, with columnMap describing the columns.
int32_t TKel_FJM_TaxItemManager::DoExportErrorObjects(IPagedItems* param, const TExcelColumnInfoRecs& columnMap,
                                                      IProgressView* progress) {
  const TLogScope scope(ManagerMethod("DoExportErrorObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IItems> items = ItemsToExport(param, *FErrorInfo, false);
    if (!items) return -1;
    std::vector<TImportErrorRow> rows;
    // Entries that are not tax items are dropped here, so the sheet can have fewer rows than the
    // list, whereas the item export keeps a row for them.
    for (int index = 0; index < items->GetCount(); ++index)
      if (const IntfPtr<IKel_FJM_TaxItem> item = ItemAt(items.get(), index))
        rows.push_back({item->GetErrorMsg(), item->GetExcelContent()});
    return ExportImportErrors(*GetExcelService(), rows, columnMap, param->GetFileName(), *progress, *FErrorInfo);
  });
}
