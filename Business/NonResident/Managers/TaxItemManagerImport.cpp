// The Excel import of a manager: the sheet's rows become items of the kind,
// filled from the mapped cells, bound to their taxpayer, computed and
// checked. Rows that pass go to the caller's items, the others, with their
// messages and raw cells, to the caller's error items.

#include "ManagerContext.h"
#include "TaxItemManager.h"

#include "Business/NonResident/Items/CodeDicts.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelImport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <QLocale>
#include <QStringBuilder>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// The share-price fields that the stock-option kind keeps to four decimals.
const char* const kSharePriceFields[] = {"GPQQXQGPMGJG", "GPQQZFMGSQJG", "GPZZXQRGPJG",
                                         "GPZZSQRGPJG",  "XZXGPDJRJG",   "XZXGPJJZJG"};

bool IsSharePriceField(const QString& field) {
  for (const char* name : kSharePriceFields)
    if (field == QLatin1String(name)) return true;
  return false;
}

// The shortest decimal text of a number, without exponent.
QString ShortestText(double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); }

// A whole number of at most nine digits without a leading zero, as a sheet's
// number cell of a whole amount reads: rounded to 0 to 4 decimals and written
// shortest it reads the same, so it is stored as it stands.
bool IsShortWholeNumber(const QString& text, int digits) {
  if (text.isEmpty() || text.size() > 9 || digits < 0 || digits > 4) return false;
  if (text.size() > 1 && text.front() == u'0') return false;
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The text without the spaces around it; one without any is kept as it stands.
QString Trimmed(const QString& text) {
  if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace())) return text;
  return text.trimmed();
}

// A value set into the tags of items whose tags and value repeat from row to
// row: the item works out the new tag once for each tag and value it meets.
struct TTagStep {
  explicit TTagStep(QString name) : Name(std::move(name)) {}
  QString Name;
  QString From;
  QString Value;
  QString To;
  void Apply(IKel_FJM_TaxItem* item, const QString& value) {
    const QString tag = item->GetTag();
    if (!To.isNull() && tag == From && value == Value) {
      item->SetTag(To);
      return;
    }
    item->SetTagValue(Name, value);
    From = tag;
    Value = value;
    To = item->GetTag();
  }
};

// A dictionary's code of a caption, for captions that repeat from row to row.
struct TLastCode {
  bool Made = false;
  QString Caption;
  QString Code;
  template <class Dict>
  QString Of(Dict& dict, const QString& caption) {
    if (!Made || caption != Caption) {
      Code = dict.GetCode(caption);
      Caption = caption;
      Made = true;
    }
    return Code;
  }
};

// A row's number as text.
QString RowText(int row) {
  if (row < 0) return QString::number(row);
  char16_t digits[12];
  char16_t* at = std::end(digits);
  do {
    *--at = static_cast<char16_t>(u'0' + row % 10);
    row /= 10;
  } while (row > 0);
  return QString(reinterpret_cast<const QChar*>(at), std::end(digits) - at);
}

// An import message, added unless the item already has a record on the property.
void AddRowError(IKel_FJM_TaxItem* item, const QString& propName, const QString& message, int row) {
  if (!HasRecordOn(item->GetErrorMsg(), propName)) item->AddErrorInfo(propName, message, QString::number(row), 0);
}

// A mapped sheet column whose cells are stored into a column of the kind.
struct TImportCell {
  TKel_FJM_TaxItemManager::TImportTarget Target;  // the kind's column
  int Entry;                                      // the map entry, whose text of the row is the cell's
  QString Name;                                   // the map entry's field name, for messages
  QString Field;                                  // the kind's column's field name
  QString Listed;  // what the row's list of written columns adds for it: "Field|", none for JJBL
  QString Before;  // that list when every cell before this one was written
  bool Numeric;    // read as a number and rounded to Digits
  int Digits;
};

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
    // The rows are matched to the register's persons: it is read while the workbook is.
    if (const IntfPtr<ITaxNsrManager> persons = TaxNsrManager()) persons->PrefetchNsrItems();
    const IntfPtr<IExcelService> excel = GetExcelService();
    const IntfPtr<IExcelWorkBook> workBook = OpenImportWorkBook(*excel, fileName, *FErrorInfo);
    if (!workBook) return -1;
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
    const TImportKeyColumns keys = ImportKeyColumns(columnMap);
    const int zzlxColumn = keys.ZZLX, zzhmColumn = keys.ZZHM, sdxmColumn = keys.SDXM;
    QString written = QStringLiteral("|");
    for (const TExcelColumnInfoRec& entry : columnMap) {
      if (const int index = FColumnInfos->IndexOfCaption(PlainImportCaption(entry.Caption)); index >= 0) {
        IntfPtr<IColumnInfo> column;
        FColumnInfos->GetItem(index, column);
        written += column->GetFieldName() + QLatin1Char('|');
      }
    }
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    QString calcParams;
    funcs->SetParamValue(calcParams, QStringLiteral("COL_USERCHANGE"), written);
    for (const auto& [found, caption] : {std::pair{zzlxColumn, "证照类型"}, std::pair{zzhmColumn, "证照号码"}}) {
      if (found >= 0) continue;
      FErrorInfo->AddFmt(kMissingImportColumnErrorCode, QStringLiteral("[%s]为必导入列，请重新选择。"),
                         {QString::fromUtf8(caption)});
      return -1;
    }

    // The data rows: after the header row of the sheet, or those of the earlier error list.
    std::vector<TImportRow> rows;
    if (!fromErrorList) {
      std::vector<int> dataRows;
      if (!ImportDataRows(*workBook, *sheet, keys, *progress, dataRows, *FErrorInfo)) return -1;
      for (const int row : dataRows) rows.push_back({row, nullptr});
    } else {
      const int count = errorItems->GetCount();
      progress->SetMax(count);
      for (int i = count - 1; i >= 0; --i) {
        progress->SetPosition(count - i);
        IntfPtr<IKel_FJM_TaxItem> entry;
        errorItems->GetTaxItem(i, entry);
        if (!entry) continue;
        if (const std::optional<int> row = FirstRecordRow(entry->GetErrorMsg())) rows.push_back({*row, entry});
      }
    }
    progress->Finish();
    progress->ProcessMessages();
    progress->SetMax(static_cast<int>(rows.size()));
    progress->SetPosition(0);

    const IntfPtr<ISDXMCodeDict> sdxmDict = SDXMDict();
    const IntfPtr<IZZLXCodeDict> zzlxDict = ZZLXDict();
    TLastCode sdxmCode, zzlxCode;
    const TImportRunScope run(*this);

    // The cells each row stores, resolved once for the sheet.
    std::vector<TImportCell> stored;
    QString allColumns = QStringLiteral("|");
    for (int index = 0; index < static_cast<int>(columnMap.size()); ++index) {
      const TExcelColumnInfoRec& entry = columnMap[static_cast<size_t>(index)];
      int target = FColumnInfos->IndexOfCaption(entry.Caption);
      if (target < 0) target = FColumnInfos->IndexOfCaption(PlainImportCaption(entry.Caption));
      const int column = entry.ExcelColumn;
      if (target < 0 || column < 0 || column == zzlxColumn || column == zzhmColumn || column == sdxmColumn) continue;
      IntfPtr<IColumnInfo> info;
      FColumnInfos->GetItem(target, info);
      const QString field = info->GetFieldName();
      // The reduction ratio is read as a number whatever its column shows it as.
      const bool numeric = IsDecimalColumn(info->GetDataType()) || field == QLatin1String("JJBL");
      const QString listed = field == QLatin1String("JJBL") ? QString() : field + QLatin1Char('|');
      stored.push_back({ImportTarget(target), index, entry.Name, field, listed, allColumns, numeric,
                        IsSharePriceField(field) ? FKind.SharePriceDigits : 2});
      allColumns += listed;
    }
    // The map entries of the key columns, whose texts of a row are the keys' cells.
    const auto entryOf = [&](int column) {
      for (size_t i = 0; i < columnMap.size(); ++i)
        if (columnMap[i].ExcelColumn == column) return static_cast<int>(i);
      return -1;
    };
    const int zzlxEntry = entryOf(zzlxColumn), zzhmEntry = entryOf(zzhmColumn), sdxmEntry = entryOf(sdxmColumn);
    const TImportRowCells rowCells(columnMap.size());
    TTagStep editState(QStringLiteral("EDITSTATE")), saveType(QStringLiteral("SAVETYPE")),
        userChange(QStringLiteral("COL_USERCHANGE"));

    const auto putError = [&](const TImportRow& row, IKel_FJM_TaxItem* item) {
      if (row.Entry)
        row.Entry->AssignFrom(item);
      else
        errorItems->AddTaxItem(item);
    };

    std::vector<QString> texts;  // the row's, in the room of the row before
    for (size_t index = 0; index < rows.size(); ++index) {
      const TImportRow& data = rows[index];
      const int row = data.Row;
      progress->SetPosition(static_cast<int>(index) + 1);
      progress->ProcessMessages();
      // Every mapped cell of the row, read once.
      ImportRowTexts(*sheet, columnMap, row, texts);
      const auto textAt = [&](int entry) -> const QString& {
        static const QString none;
        return entry >= 0 ? texts[static_cast<size_t>(entry)] : none;
      };

      // The income item of the row.
      QString code = GetSDXM();
      bool lacksCode = false;
      if (sdxmColumn >= 0) {
        const QString text = Trimmed(textAt(sdxmEntry));
        code = text.isEmpty() ? QString() : sdxmCode.Of(*sdxmDict, text);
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
        item->SetExcelContent(rowCells.Of(texts, row));
        AddRowError(item.get(), QStringLiteral("SDXM"), reason, row);
        putError(data, item.get());
        continue;
      }
      editState.Apply(item.get(), QStringLiteral("3"));
      saveType.Apply(item.get(), QStringLiteral("INSERT"));
      if (item->GetSDXM() != code) item->SetSDXM(code);

      const QString documentType = zzlxCode.Of(*zzlxDict, Trimmed(textAt(zzlxEntry)));
      const QString documentNumber = Trimmed(textAt(zzhmEntry));
      const QString key = documentType % QLatin1Char('_') % documentNumber;
      item->SetExcelContent(rowCells.Of(texts, row));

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
        // The list of written columns is the sheet's whole list unless a cell is left out.
        QString columns;
        bool leftOut = false;
        const auto leaveOut = [&](const TImportCell& cell) {
          if (!leftOut) columns = cell.Before;
          leftOut = true;
        };
        for (TImportCell& cell : stored) {
          QString value = Trimmed(textAt(cell.Entry));
          const bool alwaysWritten = cell.Field == QLatin1String("MSSD") && FKind.ImportsEmptyMSSD;
          if (value.isEmpty() && !alwaysWritten) {
            leaveOut(cell);
            continue;
          }
          if (cell.Numeric && !(cell.Field != QLatin1String("JJBL") && IsShortWholeNumber(value, cell.Digits))) {
            double number = 0;
            const bool isNumber = value.isEmpty() || TryStrToFloat(value, number);
            if (!isNumber) {
              failed = true;
              AddRowError(item.get(), cell.Name, QStringLiteral("数据格式不正确"), row);
              leaveOut(cell);
              continue;
            }
            if (cell.Field == QLatin1String("JJBL")) {
              value =
                  FKind.ImportsReductionRatio ? ShortestText(funcs->RoundTo(2, number * 100)) : QStringLiteral("0.0");
            } else {
              value = ShortestText(funcs->RoundTo(cell.Digits, number));
            }
          }
          if (cell.Target.Column) SetImportValue(item.get(), cell.Target, value);
          if (leftOut) columns += cell.Listed;
        }
        if (!failed) userChange.Apply(item.get(), leftOut ? columns : allColumns);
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
      if (item->Verify(RowText(row)) == -1) {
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
