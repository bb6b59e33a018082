/*
 * Turns a mapped Excel sheet into rows of raw cell JSON and writes failed rows back out.
 * ImportKeyColumns takes the identity headers from the column map, ImportDataRows uses them to
 * find the header row and collect the rows below, and ImportRowTexts with ImportRowCells or
 * TImportRowCells turns each row into text for storage. ExportImportErrors later reads that JSON
 * back by position. The order of the map therefore ties all steps together and must stay the same
 * from import to error export.
 */
#include "ExcelImport.h"

#include "ExcelExport.h"

#include "Platform/Conversions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

const QString kZZLXCaption = QStringLiteral("证照类型");
const QString kZZHMCaption = QStringLiteral("证照号码");
const QString kSDXMCaption = QStringLiteral("所得项目");

// Text that does not parse, or is no array, gives an empty array, so the readers below need no
// error path of their own.
QJsonArray RecordsOf(const QString& records) { return QJsonDocument::fromJson(records.toUtf8()).array(); }

// Writes the characters at `out` and returns the place behind them.
char16_t* Put(char16_t* out, std::u16string_view text) { return std::copy(text.begin(), text.end(), out); }

// Writes the decimal digits of a non-negative number.
char16_t* PutNumber(char16_t* out, qsizetype number) {
  char16_t digits[24];
  size_t at = std::size(digits);
  do {
    // Digits come out lowest first, so the buffer is filled from its end: 305 stores 5, 0, 3
    // backwards and the view starts at the 3. The do loop makes 0 yield one digit.
    digits[--at] = static_cast<char16_t>(u'0' + number % 10);
    number /= 10;
  } while (number > 0 && at > 0);
  return Put(out, std::u16string_view(digits + at, std::size(digits) - at));
}

// The cells as the JSON document writes them, whatever their texts hold.
QString DocumentCells(const std::vector<QString>& texts, int row) {
  // QJsonObject keeps its members sorted by name, so a record reads ColId, RowId, Value.
  // TImportRowCells writes that same order by hand, which makes both routes give the same text.
  QJsonArray cells;
  for (size_t i = 0; i < texts.size(); ++i)
    cells.append(QJsonObject{{QStringLiteral("RowId"), row},
                             {QStringLiteral("ColId"), static_cast<int>(i)},
                             {QStringLiteral("Value"), texts[i]}});
  return QString::fromUtf8(QJsonDocument(cells).toJson(QJsonDocument::Compact));
}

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

}  // namespace

QString PlainImportCaption(QString caption) {
  // Trimming comes after the removal, so a blank between mark and text goes too: "* 证照号码" becomes
  // "证照号码".
  if (const qsizetype mark = caption.indexOf(QLatin1Char('*')); mark >= 0) caption.remove(mark, 1);
  return caption.trimmed();
}

TImportKeyColumns ImportKeyColumns(const TExcelColumnInfoRecs& map) {
  TImportKeyColumns keys;
  // When two entries have the same plain caption, the later one wins. An unmapped entry passes on
  // its -1.
  for (const TExcelColumnInfoRec& entry : map) {
    const QString caption = PlainImportCaption(entry.Caption);
    if (caption.compare(kZZLXCaption, Qt::CaseInsensitive) == 0) {
      keys.ZZLX = entry.ExcelColumn;
      keys.ZZLXHeader = entry.ExcelCaption;
    } else if (caption.compare(kZZHMCaption, Qt::CaseInsensitive) == 0) {
      keys.ZZHM = entry.ExcelColumn;
      keys.ZZHMHeader = entry.ExcelCaption;
    } else if (caption.compare(kSDXMCaption, Qt::CaseInsensitive) == 0) {
      keys.SDXM = entry.ExcelColumn;
    }
  }
  return keys;
}

IntfPtr<IExcelWorkBook> OpenImportWorkBook(IExcelService& excel, const QString& fileName, IErrorInfo& errors) {
  excel.CloseFile();
  if (!excel.OpenFile(fileName)) {
    // The reason is read before any further call on the service, which could replace it.
    const QString reason = excel.GetLastError();
    errors.Add(kMessageErrorCode, reason.isEmpty() ? QStringLiteral("读取文件出错。") : reason);
    return nullptr;
  }
  return excel.GetWorkBook();
}

bool ImportDataRows(IExcelWorkBook& workBook, IExcelSheet& sheet, const TImportKeyColumns& keys,
                    IProgressView& progress, std::vector<int>& rows, IErrorInfo& errors) {
  const int rowCount = sheet.GetRowCount();
  const int columnCount = sheet.GetColumnCount();
  progress.SetMax(rowCount);
  progress.SetPosition(0);
  bool headerFound = false;
  for (int row = 0; row < rowCount; ++row) {
    progress.SetPosition(row + 1);
    progress.ProcessMessages();
    if (sheet.IsRowEmpty(row)) continue;
    if (headerFound) {
      // Row numbers are zero-based sheet rows and are appended without clearing the vector. With a
      // title in row 0, the header in 1, data in 2 and 4 and a blank row 3, rows receives 2 and 4.
      rows.push_back(row);
      continue;
    }
    for (int column = 0; column < columnCount && !headerFound; ++column) {
      const QString text = sheet.GetCellText(column, row);
      // Every text contains the empty string, so without the isEmpty tests an unmapped column
      // would make the first non-blank row the header. Using contains lets the header cell hold
      // more than the mapped text.
      headerFound = (!keys.ZZLXHeader.isEmpty() && text.contains(keys.ZZLXHeader)) ||
                    (!keys.ZZHMHeader.isEmpty() && text.contains(keys.ZZHMHeader));
    }
  }
  // A sheet that is not the data (a notes sheet saved as the active one) is
  // refused by name rather than imported as nothing.
  if (headerFound) return true;
  // Progress is finished only on this refusal; after a success it is still running and the caller
  // has to finish it.
  progress.Finish();
  errors.Add(kMessageErrorCode, NoHeaderMessage(workBook, sheet.GetName()));
  return false;
}

QString ImportRowCells(IExcelSheet& sheet, const TExcelColumnInfoRecs& map, int row) {
  return ImportRowCells(ImportRowTexts(sheet, map, row), row);
}

std::vector<QString> ImportRowTexts(IExcelSheet& sheet, const TExcelColumnInfoRecs& map, int row) {
  std::vector<QString> texts;
  ImportRowTexts(sheet, map, row, texts);
  return texts;
}

void ImportRowTexts(IExcelSheet& sheet, const TExcelColumnInfoRecs& map, int row, std::vector<QString>& texts) {
  texts.resize(map.size());
  for (size_t i = 0; i < map.size(); ++i) {
    const int column = map[i].ExcelColumn;
    // Every entry is assigned, also the unmapped ones, so a reused vector keeps nothing of the
    // previous row and index i still means map entry i.
    texts[i] = column >= 0 ? sheet.GetCellText(column, row) : QString();
  }
}

QString ImportRowCells(const std::vector<QString>& texts, int row) {
  // This builds the heads for a single row; a loop over many rows should keep one TImportRowCells
  // for the map instead.
  return TImportRowCells(texts.size()).Of(texts, row);
}

TImportRowCells::TImportRowCells(size_t entries) {
  FHeadEnds.reserve(entries);
  for (size_t i = 0; i < entries; ++i) {
    // The comma belongs to the head of the entry it precedes. For two entries the first head has
    // 19 characters and the second 20, so FHeadEnds holds 19 and 39.
    if (i > 0) FHeads += u',';
    FHeads += u"{\"ColId\":";
    char16_t digits[24];
    FHeads.append(digits, PutNumber(digits, static_cast<qsizetype>(i)));
    FHeads += u",\"RowId\":";
    FHeadEnds.push_back(FHeads.size());
  }
}

QString TImportRowCells::Of(const std::vector<QString>& texts, int row) const {
  // The heads fit only the number of entries they were built for; another number of texts would
  // index past FHeadEnds.
  if (texts.size() != FHeadEnds.size()) return DocumentCells(texts, row);
  char16_t digits[24];
  const std::u16string_view rowText(digits, PutNumber(digits, row) - digits);
  static constexpr std::u16string_view kValue = u",\"Value\":\"";
  static constexpr std::u16string_view kClose = u"\"}";
  // The size must match exactly what is written below, as the string starts uninitialized and Put
  // checks no bounds. One cell "A" in row 3 needs 2 brackets, a head of 19, 1 + 10 + 2 around the
  // value and 1 for the text: 35. Any change to the pieces must be made here too.
  qsizetype size =
      2 + static_cast<qsizetype>(FHeads.size() + texts.size() * (rowText.size() + kValue.size() + kClose.size()));
  for (const QString& text : texts) size += text.size();
  // The text is kept with the item, so it is made to its size; a cell that
  // JSON would escape sends the row through the document instead.
  QString json(size, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(json.data());
  *out++ = u'[';
  size_t head = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    out = Put(out, std::u16string_view(FHeads).substr(head, FHeadEnds[i] - head));
    head = FHeadEnds[i];
    out = Put(Put(out, rowText), kValue);
    for (const QChar c : texts[i]) {
      // An escape would take more room than was counted, and a surrogate cannot be judged without
      // its neighbour. The half-written string is dropped and the row starts over in
      // DocumentCells.
      if (c.unicode() < 0x20 || c == u'"' || c == u'\\' || c.isSurrogate()) return DocumentCells(texts, row);
      *out++ = c.unicode();
    }
    out = Put(out, kClose);
  }
  *out = u']';
  return json;
}

bool HasRecordOn(const QString& records, const QString& propName) {
  for (const QJsonValue& record : RecordsOf(records))
    if (record.toObject().value(QStringLiteral("PropName")).toString() == propName) return true;
  return false;
}

std::optional<int> FirstRecordRow(const QString& records) {
  const QJsonArray list = RecordsOf(records);
  if (list.isEmpty()) return std::nullopt;
  const QJsonValue rowId = list.first().toObject().value(QStringLiteral("RowId"));
  // RowId may be a number or, as AddErrorRecord writes it, a string. A string that is no integer
  // gives none, and later records are not tried.
  if (rowId.isDouble()) return rowId.toInt();
  int32_t row = 0;
  return TryStrToInt(rowId.toString(), row) ? std::optional<int>(row) : std::nullopt;
}

QString RecordDetails(const QString& records) {
  QString details;
  int number = 0;
  // A record without a message still takes a number, so the count always matches the number of
  // records.
  for (const QJsonValue& record : RecordsOf(records))
    details += QString::number(++number) + QStringLiteral("、") +
               record.toObject().value(QStringLiteral("ErrorMsg")).toString() + QLatin1Char(';');
  return details;
}

int32_t ExportImportErrors(IExcelService& excel, const std::vector<TImportErrorRow>& rows,
                           const TExcelColumnInfoRecs& map, const QString& fileName, IProgressView& progress,
                           IErrorInfo& errors) {
  QStringList captions{QStringLiteral("错误详情")};
  // An unmapped entry adds an empty header rather than being left out, which keeps map entry i in
  // sheet column i + 1.
  for (const TExcelColumnInfoRec& entry : map) captions << entry.ExcelCaption;
  const int count = static_cast<int>(rows.size());
  const IntfPtr<IExcelSheet> sheet = NewExportSheet(excel, captions, count, progress);
  progress.Start(QString(), count, QStringLiteral("进度"));
  for (int index = 0; index < count; ++index) {
    ShowExportProgress(progress, index, count);
    const TImportErrorRow& row = rows[static_cast<size_t>(index)];
    sheet->SetCellText(0, index + 1, RecordDetails(row.Records));
    // The raw cells, as many as the row kept, never past the map.
    const QJsonArray cells = QJsonDocument::fromJson(row.ExcelContent.toUtf8()).array();
    // Cells are matched to headers by position, not by their ColId, which works because they were
    // written in map order.
    const qsizetype written = std::min<qsizetype>(cells.size(), static_cast<qsizetype>(map.size()));
    for (qsizetype c = 0; c < written; ++c)
      sheet->SetCellText(static_cast<int>(c) + 1, index + 1,
                         cells[c].toObject().value(QStringLiteral("Value")).toString());
  }
  // Fitting starts at column 1, so the details column 0 keeps its width. With no rows the file is
  // still saved, holding only the headers.
  return FinishExcelExport(excel, *sheet, 1, static_cast<int>(map.size()), fileName, count, progress, errors);
}
