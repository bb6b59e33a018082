/*
 * Turns the zipped XML parts of an .xlsx file into the sheets of a TExcelWorkbookData. ReadXlsx
 * follows the relations from the package root to the workbook part, loads the shared strings and
 * the date kinds of the styles into a TBookContext, lists the sheets, and then reads their cells,
 * which refer to both tables by index. One TZipArchive and one TExcelReadBudget serve the whole
 * run, so the parts taken and the amounts counted add up over the file. The cell code is written
 * as templates because ReadPart may hand it either of two readers that answer the same calls.
 */
#include "XlsxReader.h"

#include "ExcelDates.h"
#include "ExcelFiles.h"
#include "ExcelReadLimits.h"
#include "PartXmlReader.h"
#include "Platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <QSet>

#include <optional>

namespace {

// No part of a workbook we accept unpacks to more than this; a larger one is
// taken for a damaged or hostile file rather than read into memory.
constexpr qint64 kMaxPartSize = 256LL * 1024 * 1024;

// Owns the open archive, hence no copies: two objects would close one handle twice. It keeps a
// reference to the budget, which must outlive it; ReadXlsx declares the budget first, so it is
// destroyed last.
class TZipArchive {
 public:
  TZipArchive(const QString& fileName, TExcelReadBudget& budget) : FFileName(fileName), FBudget(budget) {
    FZip = unzOpen64(QFile::encodeName(fileName).constData());
    // Raising inside the constructor means the destructor does not run, so unzClose never sees the
    // null handle.
    if (!FZip) RaiseUnreadableWorkbook(fileName, QStringLiteral("压缩结构错误"));
  }
  // Also runs when Part raised half way through; unzClose then closes the part left open before it
  // closes the archive.
  ~TZipArchive() { unzClose(FZip); }
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  // The part's content; nothing when the archive has no such part. Part names
  // are compared without regard to case. Each part is read once: a workbook
  // that names one part twice (as the data of two sheets) is refused.
  std::optional<QByteArray> Part(const QString& name) {
    // The 2 selects minizip's comparison without regard to case. A missing part is no failure
    // here: the caller decides whether it can do without.
    if (unzLocateFile(FZip, name.toUtf8().constData(), 2) != UNZ_OK) return std::nullopt;
    // The set has to match names the way the lookup does: "xl/S.xml" and "xl/s.xml" find one entry
    // and must count as one. A name that is not in the archive has already returned and is not
    // recorded.
    const QString folded = name.toCaseFolded();
    if (FRead.contains(folded)) RaiseUnreadableWorkbook(FFileName, QStringLiteral("部件[%1]被多次引用").arg(name));
    FRead.insert(folded);
    unz_file_info64 info{};
    // Just the size is wanted, so the buffers for name, extra field and comment are null with
    // length zero.
    if (unzGetCurrentFileInfo64(FZip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(FZip) != UNZ_OK)
      Fail(name);
    if (info.uncompressed_size > static_cast<ZPOS64_T>(kMaxPartSize)) Fail(name);
    // What the part says of its size is only believed up to what may be read.
    const qint64 limit = std::min(kMaxPartSize, FBudget.UnpackedLeft());
    QByteArray data;
    // With 200 MB declared and 4000 bytes left in the budget, 4000 bytes are reserved. The max
    // with 0 keeps a negative remainder from becoming a huge unsigned number.
    data.reserve(static_cast<qsizetype>(
        std::min<ZPOS64_T>(info.uncompressed_size, static_cast<ZPOS64_T>(std::max<qint64>(limit, 0)))));
    char buffer[65536];
    int got = 0;
    while ((got = unzReadCurrentFile(FZip, buffer, sizeof buffer)) > 0) {
      // Leaving the loop here keeps got above zero, which the check below treats as a failure just
      // like a negative error code.
      if (data.size() + got > kMaxPartSize) break;
      // Counted before the bytes are appended, so the budget can refuse them before they are kept.
      FBudget.Unpacked(got);
      data.append(buffer, got);
    }
    // Zero from the last read means the end was reached. Closing then matters too: minizip
    // compares the checksum of a fully read part at that moment and reports a mismatch as the
    // result of the close.
    const bool intact = got == 0 && unzCloseCurrentFile(FZip) == UNZ_OK;
    if (!intact) Fail(name);
    return data;
  }

 private:
  [[noreturn]] void Fail(const QString& part) {
    RaiseUnreadableWorkbook(FFileName, QStringLiteral("无法解压[%1]").arg(part));
  }

  QString FFileName;
  TExcelReadBudget& FBudget;
  // Case-folded names of the parts handed out so far; Part refuses a second request for any of
  // them.
  QSet<QString> FRead;
  unzFile FZip = nullptr;
};

// A stream reader over a part that refuses document type declarations, so
// that no entity of the file is ever expanded.
class TPartReader : public QXmlStreamReader {
 public:
  TPartReader(const QByteArray& data, const QString& fileName, const QString& part)
      : QXmlStreamReader(data), FFileName(fileName), FPart(part) {
    // The stream reader takes time that grows with the square of an
    // element's attributes: they are counted before it reads.
    try {
      CheckXmlAttributeCount(data, kMaxXmlAttributes);
    } catch (const EXmlError& e) {
      // The XML error becomes the workbook's own kind of error, which names the file and the part.
      Fail(e.Message());
    }
  }

  // Errors and type declarations raise, so a loop on Next needs no error check of its own; false
  // means the document has ended. A type declaration stands before the root element, so reading
  // stops before any text that could use its entities.
  bool Next() {
    const TokenType token = readNext();
    if (token == DTD) Fail(QStringLiteral("含有文档类型定义"));
    if (token == Invalid) Fail(errorString());
    return token != EndDocument;
  }
  // Compares the local name, so "x:sheet" and "sheet" are the same element whatever prefix the
  // file chose.
  bool AtStart(QStringView localName) const { return isStartElement() && name() == localName; }
  bool AtEnd(QStringView localName) const { return isEndElement() && name() == localName; }
  // An absent attribute gives an empty string, the same as one written empty.
  QString Attr(const char* name) const { return attributes().value(QLatin1StringView(name)).toString(); }
  // There are no raw bytes to offer from this reader; false sends AttrValue on to Attr.
  bool PlainAttr(const char*, QByteArrayView&) const { return false; }
  // Text inside child elements is joined in rather than taken as an error. Afterwards the reader
  // stands on the end tag of the element.
  QString ElementText() { return readElementText(IncludeChildElements); }
  [[noreturn]] void Fail(const QString& reason) const {
    RaiseUnreadableWorkbook(FFileName, QStringLiteral("[%1] 第%2行：%3").arg(FPart).arg(lineNumber()).arg(reason));
  }

 private:
  QString FFileName;
  QString FPart;
};

[[noreturn]] void FailPart(const QString& fileName, const QString& part, qint64 line, const QString& reason) {
  RaiseUnreadableWorkbook(fileName, QStringLiteral("[%1] 第%2行：%3").arg(part).arg(line).arg(reason));
}

// Runs `read` over the part with a reader of it: the large parts in UTF-8
// are read in place, the rest through the toolkit's stream reader. Either
// refuses document type declarations, so that no entity of the file is
// ever expanded.
template <class Read>
void ReadPart(const QByteArray& data, const QString& fileName, const QString& part, Read read) {
  // The two branches pass readers of different types, so `read` has to accept both, as a lambda
  // with an auto parameter does.
  if (TPartXmlReader::Takes(data)) {
    TPartXmlReader xml(data, [&](const QString& reason, qint64 line) { FailPart(fileName, part, line, reason); });
    read(xml);
  } else {
    TPartReader xml(data, fileName, part);
    read(xml);
  }
}

// The text of all `t` elements below the current `element`, outside phonetic runs.
template <class Reader>
QString InlineText(Reader& xml, QStringView element) {
  // Call it on the start tag of `element`; it returns on the matching end tag. Text in several
  // runs is joined: runs "张" and "三" followed by a phonetic run give "张三".
  QString text;
  int phonetic = 0;
  while (xml.Next() && !xml.AtEnd(element)) {
    if (xml.AtStart(u"rPh")) ++phonetic;
    if (xml.AtEnd(u"rPh")) --phonetic;
    if (xml.AtStart(u"t") && phonetic == 0) text += xml.ElementText();
  }
  return text;
}

// "xl/book.xml" gives "xl/_rels/book.xml.rels". An empty name gives "_rels/.rels", the relations
// of the package itself, because lastIndexOf returns -1 and slash + 1 is then 0.
QString RelsPartOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Relationship id -> (type, resolved part name).
struct TRelation {
  QString type;
  QString part;
};

// A source without a relations part has no relations, which is not an error; the result is then
// empty.
QHash<QString, TRelation> ReadRelations(TZipArchive& zip, const QString& fileName, const QString& sourcePart) {
  QHash<QString, TRelation> relations;
  const QString relsPart = RelsPartOf(sourcePart);
  const std::optional<QByteArray> data = zip.Part(relsPart);
  if (!data) return relations;
  const QString baseDir = sourcePart.left(sourcePart.lastIndexOf(u'/') + 1);
  TPartReader xml(*data, fileName, relsPart);
  while (xml.Next()) {
    // An external target lies outside the archive, so it can't name a part.
    if (!xml.AtStart(u"Relationship") || xml.Attr("TargetMode") == u"External") continue;
    QString target = xml.Attr("Target");
    // A target is relative to the folder of its source unless it starts with a slash: from
    // "xl/book.xml", "worksheets/data.xml" becomes "xl/worksheets/data.xml", and "/xl/a.xml"
    // becomes "xl/a.xml". cleanPath also resolves "../", since archive names hold no such steps.
    target = target.startsWith(u'/') ? target.mid(1) : QDir::cleanPath(baseDir + target);
    relations.insert(xml.Attr("Id"), TRelation{xml.Attr("Type"), target});
  }
  return relations;
}

// Compares the end of the type alone, because the variants of the format put different addresses
// before it. An empty result means there is no such relation.
QString PartOfType(const QHash<QString, TRelation>& relations, QStringView typeSuffix) {
  for (const TRelation& r : relations)
    if (r.type.endsWith(typeSuffix)) return r.part;
  return {};
}

QStringList ReadSharedStrings(TZipArchive& zip, const QString& fileName, const QString& part,
                              const TExcelReadBudget& budget) {
  QStringList strings;
  if (part.isEmpty()) return strings;
  const std::optional<QByteArray> data = zip.Part(part);
  if (!data) return strings;
  ReadPart(*data, fileName, part, [&](auto& xml) {
    while (xml.Next())
      if (xml.AtStart(u"si")) {
        // Empty entries are added as well: cells refer to strings by position, and a skipped entry
        // would shift all that follow.
        strings.append(InlineText(xml, u"si"));
        budget.Text(strings.back());
      }
  });
  return strings;
}

// The result is indexed by a cell's style number, which is the position of an `xf` within
// `cellXfs`.
std::vector<TDateKind> ReadStyleDateKinds(TZipArchive& zip, const QString& fileName, const QString& part) {
  std::vector<TDateKind> kinds;
  if (part.isEmpty()) return kinds;
  const std::optional<QByteArray> data = zip.Part(part);
  if (!data) return kinds;
  // The format places the custom number formats before `cellXfs`, so this table is filled by the
  // time the styles look into it.
  QHash<int, TDateKind> custom;
  TPartReader xml(*data, fileName, part);
  // `xf` elements also occur in `cellStyleXfs`. Counting those would shift each style number.
  bool inCellXfs = false;
  while (xml.Next()) {
    if (xml.AtStart(u"numFmt")) custom.insert(xml.Attr("numFmtId").toInt(), CustomDateKind(xml.Attr("formatCode")));
    if (xml.AtStart(u"cellXfs")) inCellXfs = true;
    if (xml.AtEnd(u"cellXfs")) inCellXfs = false;
    if (inCellXfs && xml.AtStart(u"xf")) {
      const int id = xml.Attr("numFmtId").toInt();
      // A format the file defines itself wins over the built-in meaning of the same number.
      kinds.push_back(custom.contains(id) ? custom.value(id) : BuiltInDateKind(id));
    }
  }
  return kinds;
}

// "BC12" -> column 54, row 11; false when malformed.
bool ParseCellRef(QStringView ref, int& column, int& row) {
  qsizetype i = 0;
  int c = 0;
  while (i < ref.size() && ref[i].isLetter()) {
    // Letters count from 1 in base 26: "BC" is 2 * 26 + 3 = 55, and column 54 after the final step
    // to zero-based.
    c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
    // Stopping inside the loop also keeps a long run of letters from overflowing c.
    if (c > kExcelMaxColumns) return false;
    ++i;
  }
  bool ok = false;
  const int r = ref.mid(i).toInt(&ok);
  if (i == 0 || !ok || r < 1 || r > kExcelMaxRows) return false;
  column = c - 1;
  row = r - 1;
  return true;
}

// What the cells of all sheets look up; ReadXlsx completes it before the first sheet is read.
struct TBookContext {
  QStringList sharedStrings;
  std::vector<TDateKind> styleDateKinds;
  bool date1904 = false;
};

TExcelValue CellValue(const QString& type, const QString& raw, int style, const TBookContext& book,
                      const TExcelReadBudget& budget, int column, int row) {
  if (type == u"s") {
    bool ok = false;
    const int index = raw.toInt(&ok);
    // An index outside the table leaves the cell empty instead of refusing the workbook.
    if (!ok || index < 0 || index >= book.sharedStrings.size()) return std::monostate{};
    const QString& text = book.sharedStrings[index];
    return text.isEmpty() ? TExcelValue{} : TExcelValue{text};
  }
  if (raw.isEmpty()) return std::monostate{};
  if (type == u"b") return QString(raw == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  if (type == u"str" || type == u"inlineStr" || type == u"e") return raw;
  // An ISO date such as "2024-01-15T18:00:00" is shown with a space in place of the T.
  if (type == u"d") return QString(raw).replace(u'T', u' ');
  bool ok = false;
  const double number = raw.toDouble(&ok);
  if (!ok) return raw;
  budget.Number(number, column, row);
  // A missing style arrives as -1. That, or a number beyond the table, means the value is no date.
  const TDateKind kind = style >= 0 && static_cast<size_t>(style) < book.styleDateKinds.size()
                             ? book.styleDateKinds[style]
                             : TDateKind::None;
  return DatedValue(number, kind, book.date1904);
}

// A row number of the file ("12"), zero-based; -1 when it is not one of the grid.
int RowNumber(const QString& text) {
  bool ok = false;
  // Read in 64 bits and reduced by one after the range check, so that "-2147483648" is rejected
  // rather than wrapped round.
  const qint64 number = text.toLongLong(&ok);
  return ok && number >= 1 && number <= kExcelMaxRows ? static_cast<int>(number - 1) : -1;
}

// An attribute of the current tag: its bytes when they are its text, else its text.
struct TAttrValue {
  // Bytes is a view, not a copy. ReadSheetCells finishes with each view before it moves the reader
  // on.
  bool Plain = false;
  QByteArrayView Bytes;
  QString Text;

  QString ToString() const { return Plain ? QString::fromUtf8(Bytes) : Text; }
  bool IsEmpty() const { return Plain ? Bytes.isEmpty() : Text.isEmpty(); }
};

template <class Reader>
TAttrValue AttrValue(const Reader& xml, const char* name) {
  TAttrValue value;
  value.Plain = xml.PlainAttr(name, value.Bytes);
  if (!value.Plain) value.Text = xml.Attr(name);
  return value;
}

// The value of one to nine ASCII digits; -1 for anything else.
int PlainDigits(QByteArrayView bytes) {
  // Nine digits reach at most 999999999, which fits an int; ten might not. Leading zeros are fine:
  // "001" gives 1.
  if (bytes.isEmpty() || bytes.size() > 9) return -1;
  int value = 0;
  for (const char c : bytes) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// ParseCellRef for a reference of ASCII letters and digits only ("BC12");
// nothing for any other, which the general rules read.
std::optional<bool> PlainCellRef(QByteArrayView ref, int& column, int& row) {
  // There are three outcomes: true with both numbers set, false for a reference outside the grid,
  // and nothing when ParseCellRef should decide.
  qsizetype i = 0;
  int c = 0;
  for (; i < ref.size(); ++i) {
    const char letter = ref[i];
    if (letter >= 'a' && letter <= 'z')
      c = c * 26 + (letter - 'a' + 1);
    else if (letter >= 'A' && letter <= 'Z')
      c = c * 26 + (letter - 'A' + 1);
    else
      break;
    // "XFD" is 16384, the last column; "XFE" comes to 16385 and ends here.
    if (c > kExcelMaxColumns) return false;
  }
  const int r = PlainDigits(ref.sliced(i));
  if (r < 0) return std::nullopt;
  if (i == 0 || r < 1 || r > kExcelMaxRows) return false;
  column = c - 1;
  row = r - 1;
  return true;
}

// The cell types as texts, so that a plain type attribute makes none.
QString CellType(const TAttrValue& type) {
  // Returning one of these shares its data, so the type of an ordinary cell costs no allocation.
  // The empty entry serves a plain type without text.
  static const QString kTypes[] = {
      QString(),           QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("str"), QStringLiteral("inlineStr"),
      QStringLiteral("e"), QStringLiteral("d"), QStringLiteral("n")};
  if (!type.Plain) return type.Text;
  for (const QString& known : kTypes)
    if (known == QLatin1StringView(type.Bytes.data(), type.Bytes.size())) return known;
  return QString::fromUtf8(type.Bytes);
}

template <class Reader>
void ReadSheetCells(Reader& xml, const TBookContext& book, TExcelReadBudget& budget, TExcelSheetData& sheet) {
  std::vector<TExcelArea> merges;
  // Position of the last row and cell. Both numbers are optional in the file, and a missing one
  // continues from here.
  int row = -1;
  int column = -1;
  while (xml.Next()) {
    if (xml.AtStart(u"row")) {
      const TAttrValue r = AttrValue(xml, "r");
      const int plain = r.Plain ? PlainDigits(r.Bytes) : -1;
      // A missing number means the next row, plain digits are checked at once, and other spellings
      // go through RowNumber. A plain 0 becomes -1 and fails below.
      row = r.IsEmpty()  ? row + 1
            : plain >= 0 ? (plain >= 1 && plain <= kExcelMaxRows ? plain - 1 : -1)
                         : RowNumber(r.ToString());
      if (row < 0 || row >= kExcelMaxRows) xml.Fail(QStringLiteral("行号[%1]无效").arg(r.ToString()));
      // One before the first column, so that a first cell without a reference lands in column 0.
      column = -1;
    } else if (xml.AtStart(u"c")) {
      const TAttrValue ref = AttrValue(xml, "r");
      if (ref.IsEmpty()) {
        if (++column >= kExcelMaxColumns)
          xml.Fail(QStringLiteral("第%1行的单元格超过%2列").arg(row + 1).arg(kExcelMaxColumns));
        // A cell met before any row has begun belongs to the first row.
        row = std::max(row, 0);
      } else {
        const std::optional<bool> plain = ref.Plain ? PlainCellRef(ref.Bytes, column, row) : std::nullopt;
        if (!(plain ? *plain : ParseCellRef(ref.ToString(), column, row)))
          xml.Fail(QStringLiteral("单元格[%1]无效").arg(ref.ToString()));
      }
      const QString type = CellType(AttrValue(xml, "t"));
      const TAttrValue styleText = AttrValue(xml, "s");
      const int plainStyle = styleText.Plain ? PlainDigits(styleText.Bytes) : -1;
      bool styled = plainStyle >= 0;
      const int style = styled ? plainStyle : styleText.ToString().toInt(&styled);
      QString raw;
      // Runs to the end tag of the cell. A formula element is passed over; its cached result in
      // `v` is what counts.
      while (xml.Next() && !xml.AtEnd(u"c")) {
        if (xml.AtStart(u"v")) raw = xml.ElementText();
        if (xml.AtStart(u"is")) raw = InlineText(xml, u"is");
      }
      budget.Text(raw);
      budget.Cell();
      TExcelValue value = CellValue(type, raw, styled ? style : -1, book, budget, column, row);
      // Cells come in order as a rule; one that does not is placed all the same.
      if (!sheet.Append(column, row, value)) sheet.Set(column, row, std::move(value));
    } else if (xml.AtStart(u"mergeCell")) {
      // "A1:B1" splits into two corners. A reference that does not give two valid ones is passed
      // over without failing.
      const QStringList ends = xml.Attr("ref").split(u':');
      TExcelArea area{};
      if (ends.size() == 2 && ParseCellRef(ends[0], area.firstColumn, area.firstRow) &&
          ParseCellRef(ends[1], area.lastColumn, area.lastRow)) {
        budget.MergedAreas(1);
        merges.push_back(area);
      }
    }
  }
  sheet.AddMerges(std::move(merges));
}

void ReadSheet(TZipArchive& zip, const QString& fileName, const QString& part, const TBookContext& book,
               TExcelReadBudget& budget, TExcelSheetData& sheet) {
  const std::optional<QByteArray> data = zip.Part(part);
  // A relation to a part that the archive lacks leaves the sheet empty.
  if (!data) return;
  ReadPart(*data, fileName, part, [&](auto& xml) { ReadSheetCells(xml, book, budget, sheet); });
}

}  // namespace

void ReadXlsx(const QString& fileName, TExcelWorkbookData& book, const TExcelLimits& limits) {
  TExcelReadBudget budget(fileName, limits);
  TZipArchive zip(fileName, budget);
  // The empty source name asks for the relations of the package, which lead to the workbook part
  // wherever it lies.
  QString workbookPart = PartOfType(ReadRelations(zip, fileName, QString()), u"/officeDocument");
  if (workbookPart.isEmpty()) workbookPart = QStringLiteral("xl/workbook.xml");
  const std::optional<QByteArray> workbookXml = zip.Part(workbookPart);
  if (!workbookXml) RaiseUnreadableWorkbook(fileName, QStringLiteral("找不到工作簿数据"));

  const QHash<QString, TRelation> relations = ReadRelations(zip, fileName, workbookPart);
  TBookContext context;
  context.sharedStrings = ReadSharedStrings(zip, fileName, PartOfType(relations, u"/sharedStrings"), budget);
  context.styleDateKinds = ReadStyleDateKinds(zip, fileName, PartOfType(relations, u"/styles"));

  struct TSheetRef {
    QString name;
    QString part;
  };
  std::vector<TSheetRef> sheetRefs;
  TPartReader xml(*workbookXml, fileName, workbookPart);
  while (xml.Next()) {
    if (xml.AtStart(u"workbookPr")) {
      const QString flag = xml.Attr("date1904");
      context.date1904 = flag == u"1" || flag == u"true";
    } else if (xml.AtStart(u"workbookView")) {
      // A zero-based tab number, taken as it comes and checked at the end, when the number of
      // sheets is known.
      book.activeSheet = xml.Attr("activeTab").toInt();
    } else if (xml.AtStart(u"sheet")) {
      QString id;
      // The relation id is recognised by its namespace, because its prefix is the file's own
      // choice; an `id` without a namespace is a different attribute.
      for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == u"id" && !a.namespaceUri().isEmpty()) id = a.value().toString();
      // An unknown id gives an empty relation, whose type does not match, so the sheet is kept
      // without cells.
      const TRelation relation = relations.value(id);
      // A chart or dialog sheet keeps its place in the tab order, without cells.
      sheetRefs.push_back(
          TSheetRef{xml.Attr("name"), relation.type.endsWith(u"/worksheet") ? relation.part : QString()});
    }
  }
  if (sheetRefs.empty()) RaiseUnreadableWorkbook(fileName, QStringLiteral("工作簿中没有工作表"));
  // Checked before any sheet part is unpacked.
  budget.Sheets(static_cast<qsizetype>(sheetRefs.size()));

  for (const TSheetRef& ref : sheetRefs) {
    auto sheet = std::make_shared<TExcelSheetData>(ref.name);
    if (!ref.part.isEmpty()) ReadSheet(zip, fileName, ref.part, context, budget, *sheet);
    book.sheets.push_back(std::move(sheet));
  }
  // Has to wait for the last sheet: which names are free depends on those the other sheets already
  // have.
  book.NameUnnamedSheets();
  if (book.activeSheet < 0 || book.activeSheet >= static_cast<int>(book.sheets.size())) book.activeSheet = 0;
}
