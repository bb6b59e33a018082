/*
 * Turns the records of an .xls workbook into sheets of typed cells. ReadXls fetches the stream and
 * hands it to TBiffWorkbook, whose Read goes through the workbook globals first and then jumps to
 * each worksheet by the offset listed there. That order is needed: cells refer by number to shared
 * strings and cell formats, and dates depend on the workbook's date mode, so all of these must be
 * complete before the first sheet. TRecordReader serves the fields of a record in sequence. Errors
 * leave as exceptions, which ReadXls sorts for its caller.
 */
#include "XlsReader.h"

#include "BiffStream.h"
#include "CompoundDocument.h"
#include "ExcelDates.h"
#include "ExcelFiles.h"
#include "ExcelReadLimits.h"
#include "Platform/TextCodec.h"
#include "XlsWriter.h"

#include <QHash>

#include <bit>
#include <cstring>

// The workbook stream (BIFF8 of Excel 97 to 2003, or BIFF5/7 of Excel 5 and
// 95) is taken out of the compound document and read record by record.
// Every read is checked against the record's length, so that a damaged file
// ends with a reason instead of reading past its data.

namespace {

// A workbook stream larger than this is taken for a damaged or hostile file.
constexpr qint64 kMaxStreamSize = 512LL * 1024 * 1024;

// Carries a bare reason without the file name, which is not known at this depth; ReadXls catches
// it and passes both on.
class EBiffError : public std::exception {
 public:
  explicit EBiffError(QString reason) : FReason(std::move(reason)) {}
  const QString& Reason() const { return FReason; }
  const char* what() const noexcept override { return "BIFF"; }

 private:
  QString FReason;
};

[[noreturn]] void Damaged() { throw EBiffError(QStringLiteral("记录长度错误")); }

// Holds only a position, no bytes. Next has checked that offset + size lies within the stream, and
// U8 relies on that when it indexes.
struct TRecord {
  uint16_t id = 0;
  qsizetype offset = 0;  // of the data in the stream
  qsizetype size = 0;
};

// The data of one record, or of a record and its continuations, read with
// checked little-endian accessors.
class TRecordReader {
 public:
  // Keeps a reference to the stream, so the stream must outlive the reader; the segments are its
  // own.
  TRecordReader(const QByteArray& stream, std::vector<TRecord> segments)
      : FStream(stream), FSegments(std::move(segments)) {}
  TRecordReader(const QByteArray& stream, const TRecord& record) : TRecordReader(stream, std::vector{record}) {}

  // The other accessors take their bytes through here, so this is the one bounds check. The loop
  // also steps over empty segments, and a field may therefore span two records.
  uint8_t U8() {
    while (FSegment < FSegments.size() && FPos >= FSegments[FSegment].size) NextSegment();
    if (FSegment >= FSegments.size()) Damaged();
    return static_cast<uint8_t>(FStream[FSegments[FSegment].offset + FPos++]);
  }
  uint16_t U16() { return static_cast<uint16_t>(U8() | (U8() << 8)); }
  uint32_t U32() { return U16() | (static_cast<uint32_t>(U16()) << 16); }
  double F64() {
    const uint64_t low = U32();
    return std::bit_cast<double>(low | (static_cast<uint64_t>(U32()) << 32));
  }
  // Goes byte by byte so that it crosses segments and fails at the end of the data, even when the
  // count comes from a damaged file.
  void Skip(qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) U8();
  }
  // Counts the flags bytes of continued strings too, so for characters it is an upper bound.
  qsizetype Left() const {
    if (FSegment >= FSegments.size()) return 0;
    qsizetype left = FSegments[FSegment].size - FPos;
    for (size_t i = FSegment + 1; i < FSegments.size(); ++i) left += FSegments[i].size;
    return left;
  }

  // Characters of a BIFF8 string, which may go on in the next continuation;
  // a continued part starts with its own flags byte.
  QString Chars(qsizetype count, bool highByte) {
    QString text;
    // The count comes from the file, so the space reserved is capped by the data that is really
    // left.
    text.reserve(std::min(count, Left()));
    for (qsizetype i = 0; i < count; ++i) {
      // The flags byte is read only while characters are still due: a string that ends exactly
      // with its segment must leave the next segment's first byte to the string after it. The
      // width can change here, as when 6 of 10 characters come as single bytes and the other 4,
      // after a flags byte of 0x01, as two bytes each.
      if (FSegment < FSegments.size() && FPos >= FSegments[FSegment].size && FSegment + 1 < FSegments.size()) {
        NextSegment();
        highByte = (U8() & 0x01) != 0;
      }
      text += QChar(highByte ? U16() : U8());
    }
    return text;
  }
  // A BIFF8 string with an 8-bit or 16-bit length, rich-text runs and phonetic data.
  QString String(bool shortLength) {
    const qsizetype count = shortLength ? U8() : U16();
    const uint8_t flags = U8();
    const uint16_t runs = (flags & 0x08) ? U16() : 0;
    const uint32_t extra = (flags & 0x04) ? U32() : 0;
    QString text = Chars(count, (flags & 0x01) != 0);
    // Formatting runs (4 bytes each) and phonetic data follow the characters and must be passed
    // over, or the next shared string would start at the wrong place. With 2 runs and 20 extra
    // bytes, 28 are skipped.
    Skip(4 * qsizetype{runs} + qsizetype{extra});
    return text;
  }
  // A BIFF5 string: a length and bytes in the workbook's code page.
  QByteArray Bytes(qsizetype count) {
    QByteArray bytes;
    bytes.reserve(std::min(count, Left()));
    for (qsizetype i = 0; i < count; ++i) bytes.append(static_cast<char>(U8()));
    return bytes;
  }

 private:
  void NextSegment() {
    ++FSegment;
    FPos = 0;
  }

  const QByteArray& FStream;
  std::vector<TRecord> FSegments;
  size_t FSegment = 0;
  qsizetype FPos = 0;
};

class TBiffWorkbook {
 public:
  TBiffWorkbook(const QByteArray& stream, TExcelWorkbookData& book, TExcelReadBudget& budget)
      : FStream(stream), FBook(book), FBudget(budget) {}

  void Read() {
    qsizetype pos = 0;
    const TRecord bof = Next(pos);
    // The three other ids mark older formats. They are let through here so that the check below
    // can name the format as too old instead of calling the file damaged.
    if (bof.id != kBOF && bof.id != 0x0409 && bof.id != 0x0209 && bof.id != 0x0009)
      throw EBiffError(QStringLiteral("缺少工作簿起始记录"));
    TRecordReader header(FStream, bof);
    const uint16_t version = header.U16();
    if (bof.id != kBOF || (version != 0x0600 && version != 0x0500))
      throw EExcelFileError(
          QStringLiteral("是Excel 5.0以前的格式，不能读取，请用Excel另存为.xls或.xlsx文件后再打开。"));
    FBiff8 = version == 0x0600;
    ReadGlobals(pos);
    FBudget.Sheets(static_cast<qsizetype>(FSheets.size()));
    for (const TSheetEntry& entry : FSheets) {
      // An entry that is not a worksheet still gets an empty sheet, which keeps positions in the
      // book equal to those in the sheet list, as the active sheet's index expects.
      auto sheet = std::make_shared<TExcelSheetData>(entry.name);
      if (entry.worksheet) ReadSheet(entry.offset, *sheet);
      FBook.sheets.push_back(std::move(sheet));
    }
    if (FBook.sheets.empty()) throw EBiffError(QStringLiteral("工作簿中没有工作表"));
    FBook.NameUnnamedSheets();
    if (FBook.activeSheet >= static_cast<int>(FBook.sheets.size())) FBook.activeSheet = 0;
  }

 private:
  struct TSheetEntry {
    QString name;
    qsizetype offset;
    bool worksheet;
  };

  // Reads the four-byte header (id, then data length) and moves pos to the next one: at pos 0 with
  // length 16, the data starts at 4 and pos becomes 20. As pos grows by at least 4, a loop over
  // records ends with an error if the closing record never comes.
  TRecord Next(qsizetype& pos) const {
    if (pos + 4 > FStream.size()) throw EBiffError(QStringLiteral("数据不完整"));
    const auto byte = [&](qsizetype i) { return static_cast<uint8_t>(FStream[pos + i]); };
    TRecord record{static_cast<uint16_t>(byte(0) | (byte(1) << 8)), pos + 4,
                   static_cast<qsizetype>(byte(2) | (byte(3) << 8))};
    if (record.offset + record.size > FStream.size()) throw EBiffError(QStringLiteral("数据不完整"));
    pos = record.offset + record.size;
    return record;
  }
  // The record at pos with the continuation records that follow it.
  std::vector<TRecord> NextWithContinues(qsizetype& pos, const TRecord& first) const {
    std::vector<TRecord> segments{first};
    // Peeks at the id before taking the record, so pos is left on the first record that is not a
    // continuation.
    while (pos + 4 <= FStream.size() && static_cast<uint8_t>(FStream[pos]) == (kContinue & 0xFF) &&
           static_cast<uint8_t>(FStream[pos + 1]) == (kContinue >> 8))
      segments.push_back(Next(pos));
    return segments;
  }

  // Serves BIFF5 strings only; those of BIFF8 carry their own character width and bypass the code
  // page.
  QString CodePageText(const QByteArray& bytes) const {
    return FEncoding.isEmpty() ? QString::fromLatin1(bytes) : DecodeText(bytes, FEncoding);
  }
  QString ShortString(TRecordReader& r) const {
    if (FBiff8) return r.String(true);
    return CodePageText(r.Bytes(r.U8()));
  }
  QString LongString(TRecordReader& r) const {
    if (FBiff8) return r.String(false);
    return CodePageText(r.Bytes(r.U16()));
  }

  void ReadGlobals(qsizetype& pos) {
    QHash<int, TDateKind> formats;
    std::vector<int> xfFormats;
    while (true) {
      const TRecord record = Next(pos);
      TRecordReader r(FStream, record);
      switch (record.id) {
        case kEOF:
          // Formats are resolved only at the end, so format and cell format records may come in
          // either order. A format defined in the workbook wins over the built-in one of the same
          // number.
          for (const int format : xfFormats)
            FXFDateKinds.push_back(formats.contains(format) ? formats.value(format) : BuiltInDateKind(format));
          return;
        case kFilePass:
          throw EExcelFileError(QStringLiteral("设有密码保护，请取消密码后再打开。"));
        case kCodePage: {
          const uint16_t codePage = r.U16();
          if (codePage == 1200) {
            FEncoding.clear();
          } else if (codePage == 367) {
            FEncoding = "ASCII";
          } else if (codePage == 32768 || codePage == 10000) {
            FEncoding = "MACINTOSH";
          } else {
            // Code page 936, for example, becomes "CP936".
            FEncoding = "CP" + QByteArray::number(codePage);
          }
          if (!FEncoding.isEmpty() && !IsTextEncodingSupported(FEncoding))
            throw EBiffError(QStringLiteral("不支持代码页%1").arg(codePage));
          break;
        }
        case kDateMode:
          FDate1904 = r.U16() == 1;
          break;
        case kWindow1:
          // Five 16-bit window fields come before the index of the active sheet. Read checks that
          // index once the sheets are known.
          r.Skip(10);
          FBook.activeSheet = r.U16();
          break;
        case kFormat: {
          const int id = r.U16();
          formats.insert(id, CustomDateKind(FBiff8 ? LongString(r) : ShortString(r)));
          break;
        }
        case kXF:
          r.Skip(2);
          xfFormats.push_back(r.U16());
          break;
        case kBoundSheet: {
          // The offset counts from the start of the stream and leads to the sheet's own opening
          // record.
          const auto offset = static_cast<qsizetype>(r.U32());
          r.U8();  // visibility
          const uint8_t kind = r.U8();
          FSheets.push_back(TSheetEntry{ShortString(r), offset, kind == 0});
          break;
        }
        case kSST:
          // Taking the continuations here also moves pos past them, so the loop goes on with the
          // record after the table.
          ReadSharedStrings(TRecordReader(FStream, NextWithContinues(pos, record)));
          break;
        default:
          break;
      }
    }
  }

  void ReadSharedStrings(TRecordReader r) {
    r.U32();  // uses
    const uint32_t unique = r.U32();
    // A string takes at least 3 bytes, a 16-bit length and the flags, so a false count cannot
    // reserve more than the data could hold: 300 bytes left allow 100 entries.
    FStrings.reserve(static_cast<qsizetype>(std::min<uint32_t>(unique, static_cast<uint32_t>(r.Left() / 3))));
    for (uint32_t i = 0; i < unique; ++i) {
      FStrings.append(r.String(false));
      FBudget.Text(FStrings.back());
    }
  }

  // A cell format number beyond the table gives a plain number rather than an error.
  TExcelValue Number(double value, uint16_t xf, int column, int row) const {
    FBudget.Number(value, column, row);
    return DatedValue(value, xf < FXFDateKinds.size() ? FXFDateKinds[xf] : TDateKind::None, FDate1904);
  }
  // Bit 1 marks a signed 30-bit integer; otherwise the upper 30 bits are the top of a double whose
  // other bits are zero. Bit 0 asks for division by 100. So 0x3FF00000 is 1.0, and 0xC0E7 has both
  // bits set: shifted right by 2 it is 12345, which gives 123.45.
  static double RKValue(uint32_t rk) {
    double value = (rk & 0x02) ? static_cast<double>(static_cast<int32_t>(rk) >> 2)
                               : std::bit_cast<double>(static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32);
    return (rk & 0x01) ? value / 100 : value;
  }
  static TExcelValue Text(QString text) { return text.isEmpty() ? TExcelValue{} : TExcelValue{std::move(text)}; }
  static QString ErrorText(uint8_t code) {
    switch (code) {
      case 0x00:
        return QStringLiteral("#NULL!");
      case 0x07:
        return QStringLiteral("#DIV/0!");
      case 0x0F:
        return QStringLiteral("#VALUE!");
      case 0x17:
        return QStringLiteral("#REF!");
      case 0x1D:
        return QStringLiteral("#NAME?");
      case 0x24:
        return QStringLiteral("#NUM!");
      default:
        return QStringLiteral("#N/A");
    }
  }

  void ReadSheet(qsizetype pos, TExcelSheetData& sheet) {
    if (pos < 0 || pos >= FStream.size()) throw EBiffError(QStringLiteral("工作表位置错误"));
    std::vector<TExcelArea> merges;
    int depth = 0;
    int formulaRow = -1;
    int formulaColumn = -1;
    while (true) {
      const TRecord record = Next(pos);
      TRecordReader r(FStream, record);
      // Depth is 1 in the sheet itself and 2 in an embedded chart. The chart's closing record
      // brings it back to 1 and reading goes on; the sheet's own brings it to 0 and ends the loop.
      if (record.id == kBOF) ++depth;
      if (record.id == kEOF && --depth <= 0) break;
      if (depth != 1) continue;  // inside a chart embedded in the sheet
      const auto put = [&](int row, int column, TExcelValue value) {
        // Rows and columns count from 0 in the file and from 1 in the message.
        if (row >= kXlsMaxRows || column >= kXlsMaxColumns)
          throw EBiffError(QStringLiteral("第%1行第%2列在.xls文件的表格以外").arg(row + 1).arg(column + 1));
        if (const auto* text = std::get_if<QString>(&value)) FBudget.Text(*text);
        FBudget.Cell();
        // Append must leave value intact when it returns false, because Set is then given the same
        // value.
        if (!sheet.Append(column, row, value)) sheet.Set(column, row, std::move(value));
      };
      switch (record.id) {
        case kLabelSST: {
          const int row = r.U16();
          const int column = r.U16();
          r.U16();
          const uint32_t index = r.U32();
          if (index >= static_cast<uint32_t>(FStrings.size())) throw EBiffError(QStringLiteral("共享字符串序号错误"));
          put(row, column, Text(FStrings[static_cast<qsizetype>(index)]));
          break;
        }
        case kLabel:
        case kRString: {
          const int row = r.U16();
          const int column = r.U16();
          r.U16();
          put(row, column, Text(LongString(r)));
          break;
        }
        case kNumber: {
          const int row = r.U16();
          const int column = r.U16();
          const uint16_t xf = r.U16();
          put(row, column, Number(r.F64(), xf, column, row));
          break;
        }
        case kRK: {
          const int row = r.U16();
          const int column = r.U16();
          const uint16_t xf = r.U16();
          put(row, column, Number(RKValue(r.U32()), xf, column, row));
          break;
        }
        case kMulRK: {
          const int row = r.U16();
          int column = r.U16();
          // Each cell takes 6 bytes and the record closes with a 2-byte last column. Three cells
          // leave 20 bytes, then 14, then 8, then 2, where the loop stops.
          while (r.Left() >= 8) {
            const uint16_t xf = r.U16();
            put(row, column, Number(RKValue(r.U32()), xf, column, row));
            ++column;
          }
          break;
        }
        case kBoolErr: {
          const int row = r.U16();
          const int column = r.U16();
          r.U16();
          const uint8_t value = r.U8();
          // The second byte tells an error code from a truth value; both are stored as text.
          put(row, column,
              r.U8() ? ErrorText(value) : QString(value ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
          break;
        }
        case kFormula: {
          const int row = r.U16();
          const int column = r.U16();
          const uint16_t xf = r.U16();
          uint8_t result[8];
          for (uint8_t& b : result) b = r.U8();
          // Forgets an earlier formula still waiting for its text, so that a later string record
          // cannot land in the wrong cell.
          formulaRow = -1;
          // The result is a double unless its last two bytes are both 0xFF; then the first byte
          // gives the kind and the third the truth value or error code.
          if (result[6] != 0xFF || result[7] != 0xFF) {
            double value = 0;
            std::memcpy(&value, result, sizeof value);
            put(row, column, Number(value, xf, column, row));
          } else if (result[0] == 0) {  // a text, in the string record that follows
            formulaRow = row;
            formulaColumn = column;
          } else if (result[0] == 1) {
            put(row, column, QString(result[2] ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
          } else if (result[0] == 2) {
            put(row, column, ErrorText(result[2]));
          }
          break;
        }
        case kString:
          // A string record counts only after a formula that announced a text, and only once.
          if (formulaRow >= 0) put(formulaRow, formulaColumn, Text(LongString(r)));
          formulaRow = -1;
          break;
        case kMergedCells: {
          const int count = r.U16();
          FBudget.MergedAreas(count);
          for (int i = 0; i < count; ++i) {
            TExcelArea area{};
            area.firstRow = r.U16();
            area.lastRow = r.U16();
            area.firstColumn = r.U16();
            area.lastColumn = r.U16();
            merges.push_back(area);
          }
          break;
        }
        default:
          break;
      }
    }
    sheet.AddMerges(std::move(merges));
  }

  const QByteArray& FStream;
  TExcelWorkbookData& FBook;
  TExcelReadBudget& FBudget;
  bool FBiff8 = true;
  bool FDate1904 = false;
  // Applies to BIFF5 text until a code page record replaces it.
  QByteArray FEncoding = "CP1252";
  QStringList FStrings;
  // Indexed by the cell format number that number cells carry.
  std::vector<TDateKind> FXFDateKinds;
  std::vector<TSheetEntry> FSheets;
};

}  // namespace

// Sheets go into book as they are read, so after an exception it may already hold some of them.
void ReadXls(const QString& fileName, TExcelWorkbookData& book, const TExcelLimits& limits) {
  TExcelReadBudget budget(fileName, limits);
  const QByteArray stream =
      ReadCompoundStream(fileName, {u"Workbook", u"Book"}, std::min(kMaxStreamSize, limits.maxUnpackedSize));
  try {
    TBiffWorkbook(stream, book, budget).Read();
  } catch (const EExcelLimitError&) {
    // Passed on unchanged; this handler stands before the next one so that the message gets no
    // second prefix.
    throw;
  } catch (const EExcelFileError& e) {
    // The messages thrown while reading begin in mid-sentence because the file name is put in
    // front here.
    throw EExcelFileError(QStringLiteral("文件[%1]%2").arg(fileName, e.Message()));
  } catch (const EBiffError& e) {
    RaiseUnreadableWorkbook(fileName, e.Reason());
  }
}
