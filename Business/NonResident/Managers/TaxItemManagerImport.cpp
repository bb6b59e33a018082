// The Excel import of a manager: the sheet's rows become items of the kind,
// filled from the mapped cells, bound to their taxpayer, computed and
// checked. Rows that pass go to the caller's items, the others, with their
// messages and raw cells, to the caller's error items.

#include "ManagerContext.h"
#include "TaxItemManager.h"

#include "Business/NonResident/Items/CodeDicts.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <vector>

namespace {

const QString kZZLXCaption = QStringLiteral("证照类型");
const QString kZZHMCaption = QStringLiteral("证照号码");
const QString kSDXMCaption = QStringLiteral("所得项目");

// The share-price fields that the stock-option kind keeps to four decimals.
const char* const kSharePriceFields[] = {"GPQQXQGPMGJG", "GPQQZFMGSQJG", "GPZZXQRGPJG",
                                         "GPZZSQRGPJG",  "XZXGPDJRJG",   "XZXGPJJZJG"};

bool IsSharePriceField(const QString& field) {
  for (const char* name : kSharePriceFields)
    if (field == QLatin1String(name)) return true;
  return false;
}

// A caption without its first "*" mark, trimmed.
QString PlainCaption(QString caption) {
  if (const qsizetype mark = caption.indexOf(QLatin1Char('*')); mark >= 0) caption.remove(mark, 1);
  return caption.trimmed();
}

// The shortest decimal text of a number, without exponent.
QString ShortestText(double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); }

// An import message, added unless the item already has a record on the property.
void AddRowError(IKel_FJM_TaxItem* item, const QString& propName, const QString& message, int row) {
  for (const QJsonValue& record : QJsonDocument::fromJson(item->GetErrorMsg().toUtf8()).array())
    if (record.toObject().value(QStringLiteral("PropName")).toString() == propName) return;
  item->AddErrorInfo(propName, message, QString::number(row), 0);
}

// The row of the first error record of an earlier import; none when it has none.
std::optional<int> FirstRowId(const QString& errorMsg) {
  const QJsonArray records = QJsonDocument::fromJson(errorMsg.toUtf8()).array();
  if (records.isEmpty()) return std::nullopt;
  const QJsonValue rowId = records.first().toObject().value(QStringLiteral("RowId"));
  if (rowId.isDouble()) return rowId.toInt();
  int32_t row = 0;
  return TryStrToInt(rowId.toString(), row) ? std::optional<int>(row) : std::nullopt;
}

// Appends the JSON string of text, as a compact JSON document writes it;
// false for a text with a character that JSON escapes or a surrogate.
bool AppendPlainJsonString(QString& json, const QString& text) {
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c == u'"' || c == u'\\' || c.isSurrogate()) return false;
  json.append(QLatin1Char('"')).append(text).append(QLatin1Char('"'));
  return true;
}

// Appends the decimal digits of a non-negative number.
void AppendNumber(QString& json, qsizetype number) {
  char digits[24];
  int at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0 && at > 0);
  json.append(QLatin1StringView(digits + at, static_cast<qsizetype>(sizeof digits) - at));
}

// A mapped sheet column whose cells are stored into a column of the kind.
struct TImportCell {
  int Target;     // the index of the kind's column
  int Column;     // the sheet column
  QString Name;   // the map entry's field name, for messages
  QString Field;  // the kind's column's field name
  bool Numeric;   // read as a number and rounded to Digits
  int Digits;
};

// The refusal of a sheet without the template's header row: it names the
// sheet read and the workbook's other sheets, where the data may lie.
QString NoHeaderMessage(IExcelWorkBook& workBook, const QString& sheetName) {
  QStringList others;
  const IntfPtr<IExcelSheets> sheets = workBook.GetSheets();
  for (int i = 0; sheets && i < sheets->GetCount(); ++i) {
    const QString name = sheets->GetSheet(i)->GetName();
    if (name != sheetName) others << QLatin1Char('[') + name + QLatin1Char(']');
  }
  QString message = QStringLiteral("工作表[%1]中未找到导入模板的表头，请确认数据所在的工作表").arg(sheetName);
  if (!others.isEmpty()) message += QStringLiteral("（本文件还有：%1）").arg(others.join(QStringLiteral("、")));
  return message + QStringLiteral("。");
}

// A data row: its sheet row and, when read again, the error entry it came from.
struct TImportRow {
  int Row;
  IntfPtr<IKel_FJM_TaxItem> Entry;
};

}  // namespace

void TKel_FJM_TaxItemManager::DoBeforeImportItem(IKel_FJM_TaxItem*) {}
void TKel_FJM_TaxItemManager::DoAfterImportItem(IKel_FJM_TaxItem*) {}

int32_t TKel_FJM_TaxItemManager::ImportExcelObjects(const QString& fileName, IKel_FJM_TaxItems* items,
                                                    IKel_FJM_TaxItems* errorItems, bool fromErrorList,
                                                    const TExcelColumnInfoRecs& columnMap, IProgressView* progress) {
  const TLogScope scope(ManagerMethod("ImportExcelObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!FInited && Init() != 0) return -1;
    return DoImportExcelObjects(fileName, items, errorItems, fromErrorList, columnMap,
                                ProgressViewOrDefault(progress).get());
  });
}

int32_t TKel_FJM_TaxItemManager::DoImportExcelObjects(const QString& fileName, IKel_FJM_TaxItems* items,
                                                      IKel_FJM_TaxItems* errorItems, bool fromErrorList,
                                                      const TExcelColumnInfoRecs& columnMap, IProgressView* progress) {
  const TLogScope scope(ManagerMethod("DoImportExcelObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!items || !errorItems) throw Exception(QStringLiteral("没有接收导入数据的列表。"));
    const IntfPtr<IExcelService> excel = GetExcelService();
    excel->CloseFile();
    if (!excel->OpenFile(fileName)) {
      const QString reason = excel->GetLastError();
      FErrorInfo->Add(kMessageErrorCode, reason.isEmpty() ? QStringLiteral("读取文件出错。") : reason);
      return -1;
    }
    const IntfPtr<IExcelWorkBook> workBook = excel->GetWorkBook();
    const IntfPtr<IExcelSheet> sheet = workBook->GetActiveSheet();

    // Every importable column that must be imported has to be in the map.
    for (int i = 0; i < FColumnInfos->GetCount(); ++i) {
      IntfPtr<IColumnInfo> column;
      FColumnInfos->GetItem(i, column);
      if (!column->GetFlag(TColumnFlag::Importable) || !column->GetFlag(TColumnFlag::MustImport)) continue;
      const QString field = column->GetFieldName();
      const bool mapped = std::any_of(columnMap.begin(), columnMap.end(),
                                      [&](const TExcelColumnInfoRec& entry) { return entry.Name == field; });
      if (!mapped) {
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("您选择的文件非系统模板，请下载系统导入模板进行信息填写。"));
        return -1;
      }
    }

    // The identity and income-item columns, and what the computation is told the user wrote.
    int zzlxColumn = -1, zzhmColumn = -1, sdxmColumn = -1;
    QString zzlxHeader, zzhmHeader;
    QString written = QStringLiteral("|");
    for (const TExcelColumnInfoRec& entry : columnMap) {
      const QString caption = PlainCaption(entry.Caption);
      if (caption.compare(kZZLXCaption, Qt::CaseInsensitive) == 0) {
        zzlxColumn = entry.ExcelColumn;
        zzlxHeader = entry.ExcelCaption;
      } else if (caption.compare(kZZHMCaption, Qt::CaseInsensitive) == 0) {
        zzhmColumn = entry.ExcelColumn;
        zzhmHeader = entry.ExcelCaption;
      } else if (caption.compare(kSDXMCaption, Qt::CaseInsensitive) == 0) {
        sdxmColumn = entry.ExcelColumn;
      }
      if (const int index = FColumnInfos->IndexOfCaption(caption); index >= 0) {
        IntfPtr<IColumnInfo> column;
        FColumnInfos->GetItem(index, column);
        written += column->GetFieldName() + QLatin1Char('|');
      }
    }
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    QString calcParams;
    funcs->SetParamValue(calcParams, QStringLiteral("COL_USERCHANGE"), written);
    for (const auto& [found, caption] : {std::pair{zzlxColumn, kZZLXCaption}, std::pair{zzhmColumn, kZZHMCaption}}) {
      if (found >= 0) continue;
      FErrorInfo->AddFmt(kMissingImportColumnErrorCode, QStringLiteral("[%s]为必导入列，请重新选择。"), {caption});
      return -1;
    }

    // The data rows: after the header row of the sheet, or those of the earlier error list.
    std::vector<TImportRow> rows;
    const int rowCount = sheet->GetRowCount();
    const int columnCount = sheet->GetColumnCount();
    if (!fromErrorList) {
      progress->SetMax(rowCount);
      progress->SetPosition(0);
      bool headerFound = false;
      for (int row = 0; row < rowCount; ++row) {
        progress->SetPosition(row + 1);
        progress->ProcessMessages();
        if (sheet->IsRowEmpty(row)) continue;
        if (headerFound) {
          rows.push_back({row, nullptr});
          continue;
        }
        for (int column = 0; column < columnCount && !headerFound; ++column) {
          const QString text = sheet->GetCellText(column, row);
          headerFound = (!zzlxHeader.isEmpty() && text.contains(zzlxHeader)) ||
                        (!zzhmHeader.isEmpty() && text.contains(zzhmHeader));
        }
      }
      // A sheet that is not the data (a notes sheet saved as the active one)
      // is refused by name rather than imported as nothing.
      if (!headerFound) {
        progress->Finish();
        FErrorInfo->Add(kMessageErrorCode, NoHeaderMessage(*workBook, sheet->GetName()));
        return -1;
      }
    } else {
      const int count = errorItems->GetCount();
      progress->SetMax(count);
      for (int i = count - 1; i >= 0; --i) {
        progress->SetPosition(count - i);
        IntfPtr<IKel_FJM_TaxItem> entry;
        errorItems->GetTaxItem(i, entry);
        if (!entry) continue;
        if (const std::optional<int> row = FirstRowId(entry->GetErrorMsg())) rows.push_back({*row, entry});
      }
    }
    progress->Finish();
    progress->ProcessMessages();
    progress->SetMax(static_cast<int>(rows.size()));
    progress->SetPosition(0);

    const IntfPtr<ISDXMCodeDict> sdxmDict = SDXMDict();
    const IntfPtr<IZZLXCodeDict> zzlxDict = ZZLXDict();

    // The cells each row stores, resolved once for the sheet.
    std::vector<TImportCell> stored;
    for (const TExcelColumnInfoRec& entry : columnMap) {
      int target = FColumnInfos->IndexOfCaption(entry.Caption);
      if (target < 0) target = FColumnInfos->IndexOfCaption(PlainCaption(entry.Caption));
      const int column = entry.ExcelColumn;
      if (target < 0 || column < 0 || column == zzlxColumn || column == zzhmColumn || column == sdxmColumn) continue;
      IntfPtr<IColumnInfo> info;
      FColumnInfos->GetItem(target, info);
      const QString field = info->GetFieldName();
      // The reduction ratio is read as a number whatever its column shows it as.
      const bool numeric = IsDecimalColumn(info->GetDataType()) || field == QLatin1String("JJBL");
      stored.push_back(
          {target, column, entry.Name, field, numeric, IsSharePriceField(field) ? FKind.SharePriceDigits : 2});
    }

    const auto putError = [&](const TImportRow& row, IKel_FJM_TaxItem* item) {
      if (row.Entry)
        row.Entry->AssignFrom(item);
      else
        errorItems->AddTaxItem(item);
    };
    // The raw cells of a row as compact JSON, written directly for plain
    // texts (every row of an import keeps them), else through the document.
    const auto rawCells = [&](int row) {
      QString json;
      json.reserve(static_cast<qsizetype>(columnMap.size()) * 48);
      json.append(QLatin1Char('['));
      bool plain = true;
      for (size_t i = 0; i < columnMap.size() && plain; ++i) {
        const int column = columnMap[i].ExcelColumn;
        if (i > 0) json.append(QLatin1Char(','));
        json.append(QLatin1StringView("{\"ColId\":"));
        AppendNumber(json, static_cast<qsizetype>(i));
        json.append(QLatin1StringView(",\"RowId\":"));
        AppendNumber(json, row);
        json.append(QLatin1StringView(",\"Value\":"));
        plain = AppendPlainJsonString(json, column >= 0 ? sheet->GetCellText(column, row) : QString());
        json.append(QLatin1Char('}'));
      }
      if (plain) return json.append(QLatin1Char(']'));
      QJsonArray cells;
      for (size_t i = 0; i < columnMap.size(); ++i) {
        const int column = columnMap[i].ExcelColumn;
        cells.append(QJsonObject{{QStringLiteral("RowId"), row},
                                 {QStringLiteral("ColId"), static_cast<int>(i)},
                                 {QStringLiteral("Value"), column >= 0 ? sheet->GetCellText(column, row) : QString()}});
      }
      return QString::fromUtf8(QJsonDocument(cells).toJson(QJsonDocument::Compact));
    };

    for (size_t index = 0; index < rows.size(); ++index) {
      const TImportRow& data = rows[index];
      const int row = data.Row;
      progress->SetPosition(static_cast<int>(index) + 1);
      progress->ProcessMessages();

      // The income item of the row.
      QString code = GetSDXM();
      bool lacksCode = false;
      if (sdxmColumn >= 0) {
        const QString text = sheet->GetCellText(sdxmColumn, row).trimmed();
        code = text.isEmpty() ? QString() : sdxmDict->GetCode(text);
        if (code.isEmpty()) {
          code = GetSDXM();
          lacksCode = true;
        }
      }

      IntfPtr<IKel_FJM_TaxItem> item;
      if (NewTaxItem(item, code) != 0 || !item) {
        // A code the kind does not take is the row's fault, not the file's:
        // the row is kept as an error under the kind's own item.
        const QString reason = FErrorInfo->GetText();
        if (NewTaxItem(item, QString()) != 0 || !item) break;
        item->SetTagValue(QStringLiteral("EDITSTATE"), QStringLiteral("3"));
        item->SetTagValue(QStringLiteral("SAVETYPE"), QStringLiteral("INSERT"));
        item->SetExcelContent(rawCells(row));
        AddRowError(item.get(), QStringLiteral("SDXM"), reason, row);
        putError(data, item.get());
        continue;
      }
      item->SetTagValue(QStringLiteral("EDITSTATE"), QStringLiteral("3"));
      item->SetTagValue(QStringLiteral("SAVETYPE"), QStringLiteral("INSERT"));
      if (item->GetSDXM() != code) item->SetSDXM(code);

      const QString documentType = zzlxDict->GetCode(sheet->GetCellText(zzlxColumn, row).trimmed());
      const QString documentNumber = sheet->GetCellText(zzhmColumn, row).trimmed();
      const QString key = documentType + QLatin1Char('_') + documentNumber;
      item->SetExcelContent(rawCells(row));

      if (lacksCode) {
        AddRowError(item.get(), QStringLiteral("SDXM"), QStringLiteral("所得项目不能为空"), row);
        putError(data, item.get());
        continue;
      }
      if (UpdateNsrInfo(key, item.get(), false, 0, row) != 0) {
        putError(data, item.get());
        continue;
      }

      bool failed = false;
      try {
        DoBeforeImportItem(item.get());
        QString columns = QStringLiteral("|");
        for (const TImportCell& cell : stored) {
          QString value = sheet->GetCellText(cell.Column, row).trimmed();
          const bool alwaysWritten = cell.Field == QLatin1String("MSSD") && FKind.ImportsEmptyMSSD;
          if (value.isEmpty() && !alwaysWritten) continue;
          if (cell.Numeric) {
            double number = 0;
            const bool isNumber = value.isEmpty() || TryStrToFloat(value, number);
            if (!isNumber) {
              failed = true;
              AddRowError(item.get(), cell.Name, QStringLiteral("数据格式不正确"), row);
              continue;
            }
            if (cell.Field == QLatin1String("JJBL")) {
              value =
                  FKind.ImportsReductionRatio ? ShortestText(funcs->RoundTo(2, number * 100)) : QStringLiteral("0.0");
            } else {
              value = ShortestText(funcs->RoundTo(cell.Digits, number));
            }
          }
          SetColumnValueByIndex(item.get(), cell.Target, value);
          if (cell.Field != QLatin1String("JJBL")) columns += cell.Field + QLatin1Char('|');
        }
        if (!failed) item->SetTagValue(QStringLiteral("COL_USERCHANGE"), columns);
      } catch (...) {
        failed = true;
        AddRowError(item.get(), QStringLiteral("XM"), ExceptionMessage(std::current_exception()), row);
      }
      if (failed) {
        putError(data, item.get());
        continue;
      }

      if (DoUpdateTaxItemBasicData(item, nullptr, false) != 0) {
        AddRowError(item.get(), QString(), FErrorInfo->GetText(), row);
        putError(data, item.get());
        continue;
      }
      if (item->CalcTax(calcParams) != 0) {
        AddRowError(item.get(), QString(), QStringLiteral("算税出错"), row);
        putError(data, item.get());
        continue;
      }
      DoAfterImportItem(item.get());
      if (item->Verify(QString::number(row)) == -1) {
        putError(data, item.get());
        continue;
      }
      if (data.Entry) errorItems->Remove(data.Entry.get());
      items->AddTaxItem(item.get());
    }
    progress->Finish();
    excel->CloseFile();
    return 0;
  });
}
