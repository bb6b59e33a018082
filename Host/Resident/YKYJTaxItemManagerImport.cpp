// The Excel import of a kind's items: each data row of the sheet becomes an
// item of the kind, bound to its person by document type and number, filled
// from its mapped cells, its tax computed with the others' and checked. Rows
// that pass go to the caller's items, the others, with their messages and raw
// cells, to the caller's error items. Nothing is stored here: the caller
// saves what it keeps.

#include "YKYJTaxItemManager.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ErrorRecords.h"
#include "Common/Framework/ExcelImport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <vector>

namespace {

// A mapped sheet column whose cells are written into a column of the kind.
struct TImportCell {
  int Column;     // the sheet column
  QString Field;  // the kind's column's field name
  int DataType;
};

// A data row: its sheet row and, when read again, the index of the error item it came from.
struct TImportRow {
  int Row;
  int Entry;
};

// An item read from a row that waits for its tax and its checks.
struct TReadItem {
  IntfPtr<IKel_YKYJ_TaxItem> Item;
  TImportRow Row;
};

// The cell's text as the column stores it: money rounded to two decimals,
// whole numbers as they are; false when it is no number of the column's kind.
bool CellValue(IBaseFuncs& funcs, const TImportCell& cell, QString& text) {
  if (cell.DataType == kColumnInteger) {
    int32_t number = 0;
    if (!TryStrToInt(text, number)) return false;
    text = QString::number(number);
    return true;
  }
  if (!IsDecimalColumn(cell.DataType)) return true;
  double number = 0;
  if (!TryStrToFloat(text, number)) return false;
  text = QString::number(funcs.RoundTo(2, number), 'f', 2);
  return true;
}

}  // namespace

int32_t TKel_YKYJ_TaxItemManager::ImportExcelObjects(const QString& fileName, IKel_YKYJ_TaxItems* items,
                                                     IProgressView* progress, const TExcelColumnInfoRecs& columnMap,
                                                     int32_t mode, IKel_YKYJ_TaxItems* errorItems) {
  const TLogScope scope(Method("ImportExcelObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    if (!items || !errorItems || (mode != 0 && mode != 1)) throw Exception(QStringLiteral("没有接收导入数据的列表。"));
    FImportMap = columnMap;

    // Every column the kind must import has to be in the map.
    for (int i = 0; i < FColumnInfos->GetCount(); ++i) {
      IntfPtr<IColumnInfo> column;
      FColumnInfos->GetItem(i, column);
      if (!column->GetFlag(TColumnFlag::Importable) || !column->GetFlag(TColumnFlag::MustImport)) continue;
      const QString field = column->GetFieldName();
      const bool mapped = std::any_of(columnMap.begin(), columnMap.end(), [&](const TExcelColumnInfoRec& entry) {
        return entry.Name == field && entry.ExcelColumn >= 0;
      });
      if (!mapped) {
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("您选择的文件非系统模板，请下载系统导入模板进行信息填写。"));
        return -1;
      }
    }
    const TImportKeyColumns keys = ImportKeyColumns(columnMap);
    if (keys.ZZLX < 0 || keys.ZZHM < 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("[证照类型]和[证照号码]为必导入列，请重新选择。"));
      return -1;
    }

    const IntfPtr<IExcelService> excel = GetExcelService();
    const IntfPtr<IExcelWorkBook> workBook = OpenImportWorkBook(*excel, fileName, *FErrorInfo);
    if (!workBook) return -1;
    const IntfPtr<IExcelSheet> sheet = workBook->GetActiveSheet();
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);

    // The rows: those below the header, or those of the earlier error items.
    std::vector<TImportRow> rows;
    if (mode == 0) {
      std::vector<int> dataRows;
      if (!ImportDataRows(*workBook, *sheet, keys, *view, dataRows, *FErrorInfo)) {
        excel->CloseFile();
        return -1;
      }
      for (const int row : dataRows) rows.push_back({row, -1});
    } else {
      for (int i = 0; i < errorItems->GetCount(); ++i) {
        IntfPtr<IKel_YKYJ_TaxItem> entry;
        errorItems->GetTaxItem(i, entry);
        if (!entry) continue;
        if (const std::optional<int> row = FirstRecordRow(entry->GetVerifyInfo())) rows.push_back({*row, i});
      }
    }

    // The cells each row writes, resolved once for the sheet: importable
    // columns of the kind other than the person's and the income item's.
    std::vector<TImportCell> cells;
    for (const TExcelColumnInfoRec& entry : columnMap) {
      const int column = entry.ExcelColumn;
      if (column < 0 || column == keys.ZZLX || column == keys.ZZHM || column == keys.SDXM) continue;
      int target = FColumnInfos->IndexOfFieldName(entry.Name);
      if (target < 0) target = FColumnInfos->IndexOfCaption(PlainImportCaption(entry.Caption));
      if (target < 0) continue;
      IntfPtr<IColumnInfo> info;
      FColumnInfos->GetItem(target, info);
      if (info->GetFlag(TColumnFlag::Importable)) cells.push_back({column, info->GetFieldName(), info->GetDataType()});
    }

    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    const IntfPtr<ISDXMCodeDict> sdxmDict = GetSDXMCodeDict();
    const IntfPtr<IZZLXCodeDict> zzlxDict = GetZZLXCodeDict();
    const IntfPtr<INsrItems> register_ = TaxNsrManager()->GetNsrItems();
    std::vector<TReadItem> read;
    std::vector<bool> passed(static_cast<size_t>(errorItems->GetCount()), false);
    const auto putError = [&](const TImportRow& row, IKel_YKYJ_TaxItem* item) {
      if (row.Entry >= 0)
        errorItems->SetItem(row.Entry, item);
      else
        errorItems->AddTaxItem(item);
    };
    const auto fail = [&](const TImportRow& row, IKel_YKYJ_TaxItem* item, const QString& prop, const QString& text) {
      QString records = item->GetVerifyInfo();
      AddErrorRecord(records, prop, text, QString::number(row.Row), false);
      item->SetVerifyInfo(records);
      putError(row, item);
    };

    view->SetMax(static_cast<int>(rows.size()));
    view->SetPosition(0);
    for (size_t index = 0; index < rows.size(); ++index) {
      const TImportRow& row = rows[index];
      if (index % 100 == 0) {
        view->SetPosition(static_cast<int>(index));
        view->ProcessMessages();
      }
      const auto text = [&](int column) { return sheet->GetCellText(column, row.Row).trimmed(); };

      // The income item: the mapped one, else the kind's own.
      QString code = GetSDXM();
      QString codeRefusal;
      if (keys.SDXM >= 0) {
        const QString caption = text(keys.SDXM);
        code = caption.isEmpty() ? QString() : sdxmDict->GetCode(caption);
        if (code.isEmpty()) codeRefusal = QStringLiteral("所得项目不能为空");
        if (code.isEmpty()) code = GetSDXM();
      }
      IntfPtr<IKel_YKYJ_TaxItem> item;
      if (NewTaxItem(item, code) != 0) {
        // A code the kind does not take is the row's fault, not the file's.
        codeRefusal = FErrorInfo->GetText();
        FErrorInfo->Clear();
        if (NewTaxItem(item, QString()) != 0) throw Exception(FErrorInfo->GetText());
      }
      item->SetExcelContent(ImportRowCells(*sheet, columnMap, row.Row));
      if (!codeRefusal.isEmpty()) {
        fail(row, item.get(), QStringLiteral("SDXM"), codeRefusal);
        continue;
      }

      // The person, by document type (its caption or code) and number.
      const QString typeText = text(keys.ZZLX);
      QString type = zzlxDict->GetCode(typeText);
      if (type.isEmpty() && !zzlxDict->GetCaption(typeText).isEmpty()) type = typeText;
      const QString number = text(keys.ZZHM);
      if (type.isEmpty() || number.isEmpty()) {
        fail(row, item.get(), QStringLiteral("ZZLX"), QStringLiteral("证照类型[或证照号码]不符合校验规则，请检查。"));
        continue;
      }
      const IntfPtr<INsrItem> person =
          register_ ? register_->GetNsrItem(register_->IndexOfZZHM(type, number)) : nullptr;
      if (!person) {
        fail(row, item.get(), QStringLiteral("ZZHM"),
             QStringLiteral("当前企业没有证照号码为[%1]的人员信息，请检查。").arg(number));
        continue;
      }
      item->SetNsr(person.get());

      // The mapped cells; a cell that is no number of its column's kind fails the row.
      QString badField;
      for (const TImportCell& cell : cells) {
        QString value = text(cell.Column);
        if (value.isEmpty()) continue;
        if (!CellValue(*funcs, cell, value)) {
          if (badField.isEmpty()) badField = cell.Field;
          continue;
        }
        SetItemValue(item.get(), cell.Field, value);
      }
      if (!badField.isEmpty()) {
        fail(row, item.get(), badField, QStringLiteral("数据格式不正确"));
        continue;
      }
      read.push_back({item, row});
    }

    // The tax of the rows read, with the year's earlier months looked up once.
    IntfPtr<IKel_YKYJ_TaxItems> computed;
    NewTaxItems(computed);
    for (const TReadItem& entry : read) computed->AddTaxItem(entry.Item.get());
    ComputeTax(*computed);
    for (const TReadItem& entry : read) {
      if (entry.Item->Verify(QString::number(entry.Row.Row)) != 0) {
        putError(entry.Row, entry.Item.get());
        continue;
      }
      if (entry.Row.Entry >= 0) passed[static_cast<size_t>(entry.Row.Entry)] = true;
      items->AddTaxItem(entry.Item.get());
    }
    for (int i = static_cast<int>(passed.size()) - 1; i >= 0; --i)
      if (passed[static_cast<size_t>(i)]) errorItems->Delete(i);
    view->SetPosition(view->GetMax());
    view->Finish();
    excel->CloseFile();
    return 0;
  });
}
