#include "XlsWriter.h"

#include "BiffStream.h"
#include "CompoundDocument.h"
#include "ExcelFiles.h"

#include <QHash>

#include <algorithm>

// The workbook is written as the smallest BIFF8 stream that spreadsheet
// programs read without complaint: the workbook globals (fonts, the sixteen
// standard formats, the normal style, the sheet list, the shared strings)
// followed by one substream per sheet (column widths, dimensions, cells,
// window settings, merged areas). All cells use the default cell format.

namespace {

constexpr uint16_t kCellXF = 15;  // the default cell format, after the fifteen style formats
constexpr int kMaxMergesPerRecord = 1026;

void WriteBOF(TBiffStream& out, uint16_t kind) {
  out.Record(kBOF, TBiffData().U16(0x0600).U16(kind).U16(0x0DBB).U16(0x07CC).U32(0).U32(0x00000006));
}

// The workbook's strings, each once, in the order the cells first use them.
struct TSharedStrings {
  QHash<QString, uint32_t> index;
  std::vector<QString> strings;
  uint32_t uses = 0;

  uint32_t Add(const QString& text) {
    ++uses;
    const auto it = index.constFind(text);
    if (it != index.cend()) return it.value();
    const auto added = static_cast<uint32_t>(strings.size());
    index.insert(text, added);
    strings.push_back(text);
    return added;
  }
};

// Writes the shared string table, split into continuation records, and the
// index of its buckets that readers use to seek into it.
void WriteSharedStrings(TBiffStream& out, const TSharedStrings& sst) {
  const uint32_t unique = static_cast<uint32_t>(sst.strings.size());
  const uint16_t bucketSize = static_cast<uint16_t>(std::max<uint32_t>(8, (unique + 127) / 128));
  TBiffData extsst;
  extsst.U16(bucketSize);

  TBiffData record;
  uint16_t recordId = kSST;
  record.U32(sst.uses).U32(unique);
  const auto flush = [&]() {
    out.Record(recordId, record);
    record.Clear();
    recordId = kContinue;
  };
  for (uint32_t i = 0; i < unique; ++i) {
    const QString& text = sst.strings[i];
    const bool compressed = TBiffData::Compressible(text);
    const qsizetype charSize = compressed ? 1 : 2;
    // The length and flags of a string, with its first character, stay in one record.
    if (kBiffMaxRecordData - record.Size() < 3 + charSize) flush();
    if (i % bucketSize == 0) {
      const qsizetype inRecord = 4 + record.Size();
      extsst.U32(static_cast<uint32_t>(out.Size() + inRecord)).U16(static_cast<uint16_t>(inRecord)).U16(0);
    }
    record.U16(static_cast<uint16_t>(text.size())).U8(compressed ? 0 : 1);
    QStringView rest(text);
    while (true) {
      const qsizetype fits = std::min<qsizetype>(rest.size(), (kBiffMaxRecordData - record.Size()) / charSize);
      record.Chars(rest.left(fits), compressed);
      rest = rest.mid(fits);
      if (rest.isEmpty()) break;
      // A string carried on into the next record repeats its flags there.
      flush();
      record.U8(compressed ? 0 : 1);
    }
  }
  flush();
  out.Record(kExtSST, extsst);
}

void WriteGlobals(TBiffStream& out, const TExcelWorkbookData& book, const std::vector<QString>& names,
                  const TSharedStrings& sst, std::vector<qsizetype>& sheetOffsetAt) {
  WriteBOF(out, 0x0005);
  out.Record(kInterfaceHdr, TBiffData().U16(0x04B0));
  out.Record(kMms, TBiffData().U16(0));
  out.Record(kInterfaceEnd);
  TBiffData access;
  access.String(u"Brevik");
  while (access.Size() < 112) access.U8(' ');  // the user name is padded with blanks
  out.Record(kWriteAccess, access);
  out.Record(kCodePage, TBiffData().U16(0x04B0));  // UTF-16
  out.Record(kDsf, TBiffData().U16(0));
  TBiffData tabs;
  for (size_t i = 0; i < names.size(); ++i) tabs.U16(static_cast<uint16_t>(i + 1));
  out.Record(kTabId, tabs);
  out.Record(kWindowProtect, TBiffData().U16(0));
  out.Record(kProtect, TBiffData().U16(0));
  out.Record(kPassword, TBiffData().U16(0));
  out.Record(kWindow1, TBiffData()
                           .U16(0x0168)
                           .U16(0x001E)
                           .U16(0x3A5C)
                           .U16(0x2544)
                           .U16(0x0038)
                           .U16(static_cast<uint16_t>(book.activeSheet))
                           .U16(0)
                           .U16(1)
                           .U16(0x0258));
  out.Record(kBackup, TBiffData().U16(0));
  out.Record(kHideObj, TBiffData().U16(0));
  out.Record(kDateMode, TBiffData().U16(0));
  out.Record(kPrecision, TBiffData().U16(1));
  out.Record(kBookBool, TBiffData().U16(0));
  // Four fonts, since readers skip index 4 and expect 0 to 3 to exist.
  for (int i = 0; i < 4; ++i)
    out.Record(kFont, TBiffData()
                          .U16(220)     // 11 points, in twentieths
                          .U16(0)       // no attributes
                          .U16(0x7FFF)  // automatic colour
                          .U16(400)     // normal weight
                          .U16(0)
                          .U8(0)
                          .U8(0)
                          .U8(0x86)  // Chinese character set
                          .U8(0)
                          .ShortString(u"宋体"));
  // Fifteen style formats (the normal style and fourteen outline styles), then the cell format.
  for (int i = 0; i < 16; ++i) {
    const bool style = i < 15;
    const uint16_t font = (i == 1 || i == 2) ? 1 : (i == 3 || i == 4) ? 2 : 0;
    out.Record(kXF, TBiffData()
                        .U16(font)
                        .U16(0)                        // general number format
                        .U16(style ? 0xFFF5 : 0x0001)  // locked; style formats have no parent
                        .U8(0x20)                      // aligned to the bottom
                        .U8(0)
                        .U8(0)
                        .U8(style && i > 0 ? 0xF4 : 0)
                        .U32(0)
                        .U32(0)
                        .U16(0x20C0));  // automatic pattern colours
  }
  out.Record(kStyle, TBiffData().U16(0x8000).U8(0).U8(0xFF));  // the built-in normal style
  for (const QString& name : names) {
    sheetOffsetAt.push_back(out.Size() + 4);
    out.Record(kBoundSheet, TBiffData().U32(0).U8(0).U8(0).ShortString(name));
  }
  WriteSharedStrings(out, sst);
  out.Record(kEOF);
}

void WriteSheet(TBiffStream& out, const TExcelSheetData& sheet, bool active, const TSharedStrings& sst) {
  WriteBOF(out, 0x0010);
  out.Record(kDefColWidth, TBiffData().U16(8));
  for (const auto& [column, width] : sheet.ColumnWidths()) {
    if (column >= kXlsMaxColumns) continue;
    const auto c = static_cast<uint16_t>(column);
    out.Record(kColInfo, TBiffData().U16(c).U16(c).U16(static_cast<uint16_t>(width * 256)).U16(kCellXF).U16(0).U16(0));
  }
  int firstRow = -1;
  int firstColumn = kXlsMaxColumns;
  const TExcelRows& rows = sheet.Rows();
  for (const auto& [r, cells] : rows) {
    if (firstRow < 0) firstRow = r;
    firstColumn = std::min(firstColumn, cells.front().column);
  }
  const bool empty = firstRow < 0;
  out.Record(kDimensions, TBiffData()
                              .U32(empty ? 0 : static_cast<uint32_t>(firstRow))
                              .U32(empty ? 0 : static_cast<uint32_t>(sheet.RowCount()))
                              .U16(empty ? 0 : static_cast<uint16_t>(firstColumn))
                              .U16(empty ? 0 : static_cast<uint16_t>(sheet.ColumnCount()))
                              .U16(0));
  TBiffData cell;
  for (const auto& [r, cells] : rows) {
    for (const TExcelCellEntry& entry : cells) {
      cell.Clear();
      cell.U16(static_cast<uint16_t>(r)).U16(static_cast<uint16_t>(entry.column)).U16(kCellXF);
      if (const auto* text = std::get_if<QString>(&entry.value)) {
        out.Record(kLabelSST, cell.U32(sst.index.value(*text)));
      } else if (const auto* number = std::get_if<double>(&entry.value)) {
        out.Record(kNumber, cell.F64(*number));
      }
    }
  }
  const uint16_t windowFlags = active ? 0x06B6 : 0x00B6;  // grid, headers, zeros, outline; selected and shown
  out.Record(kWindow2, TBiffData().U16(windowFlags).U16(0).U16(0).U16(0x40).U16(0).U16(0).U16(0).U32(0));
  std::vector<TExcelArea> merges;
  for (const TExcelArea& a : sheet.Merges())
    if (a.lastRow < kXlsMaxRows && a.lastColumn < kXlsMaxColumns) merges.push_back(a);
  for (size_t at = 0; at < merges.size(); at += kMaxMergesPerRecord) {
    const size_t count = std::min<size_t>(kMaxMergesPerRecord, merges.size() - at);
    TBiffData data;
    data.U16(static_cast<uint16_t>(count));
    for (size_t i = at; i < at + count; ++i)
      data.U16(static_cast<uint16_t>(merges[i].firstRow))
          .U16(static_cast<uint16_t>(merges[i].lastRow))
          .U16(static_cast<uint16_t>(merges[i].firstColumn))
          .U16(static_cast<uint16_t>(merges[i].lastColumn));
    out.Record(kMergedCells, data);
  }
  out.Record(kEOF);
}

// Collects the strings of every sheet and checks that the sheets fit the format.
TSharedStrings CollectStrings(const TExcelWorkbookData& book, const std::vector<QString>& names) {
  TSharedStrings sst;
  for (size_t s = 0; s < book.sheets.size(); ++s) {
    const TExcelSheetData& sheet = *book.sheets[s];
    if (sheet.RowCount() > kXlsMaxRows)
      throw EExcelFileError(QStringLiteral("工作表[%1]有%2行，超出.xls文件最多%3行的限制，请保存为.xlsx文件。")
                                .arg(names[s])
                                .arg(sheet.RowCount())
                                .arg(kXlsMaxRows));
    if (sheet.ColumnCount() > kXlsMaxColumns)
      throw EExcelFileError(QStringLiteral("工作表[%1]有%2列，超出.xls文件最多%3列的限制，请保存为.xlsx文件。")
                                .arg(names[s])
                                .arg(sheet.ColumnCount())
                                .arg(kXlsMaxColumns));
    for (const auto& [r, row] : sheet.Rows())
      for (const TExcelCellEntry& entry : row)
        if (const auto* text = std::get_if<QString>(&entry.value)) sst.Add(*text);
  }
  return sst;
}

}  // namespace

QByteArray WriteXls(const TExcelWorkbookData& book) {
  const std::vector<QString> names = book.FileSheetNames();
  const TSharedStrings sst = CollectStrings(book, names);
  TBiffStream out;
  std::vector<qsizetype> sheetOffsetAt;
  WriteGlobals(out, book, names, sst, sheetOffsetAt);
  for (size_t s = 0; s < book.sheets.size(); ++s) {
    out.PatchU32(sheetOffsetAt[s], static_cast<uint32_t>(out.Size()));
    WriteSheet(out, *book.sheets[s], static_cast<int>(s) == book.activeSheet, sst);
  }
  // Readers of the format expect the workbook stream in full sectors of the
  // document rather than in its small-stream area.
  if (out.Size() < 4096) out.Bytes().append(4096 - out.Size(), '\0');
  return WriteCompoundDocument("Workbook", out.Bytes());
}
