// Reading workbooks that other programs wrote, and the parts of the newer
// format one by one.

#include "ExcelTestFiles.h"

#include "Host/Excel/BiffStream.h"
#include "Host/Excel/CompoundDocument.h"
#include "Host/Excel/ExcelService.h"
#include "Platform/TextCodec.h"
#include "Platform/XmlDocument.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The parameter is the name of a fixture file, and both files are held to one expected table.
class ExcelReadFixture : public ::testing::TestWithParam<QString> {};

// The fixtures were made by a spreadsheet program from the same table: a title
// row, a blank row, the header, data rows with a blank row between them,
// numbers, dates and Chinese text.
TEST_P(ExcelReadFixture, ReadsTheTableAsTheUserSeesIt) {
  IntfPtr<IExcelService> service = NewExcelService();
  // The folder is a macro holding a string literal, which is why it can be joined with "/" inside
  // QStringLiteral.
  ASSERT_TRUE(service->OpenFile(QStringLiteral(EXCEL_FIXTURE_DIR "/") + GetParam()))
      << service->GetLastError().toStdString();
  IntfPtr<IExcelWorkBook> book = service->GetWorkBook();
  // Chosen explicitly, so the test does not depend on the tab that was active when the fixture was
  // saved.
  book->SetActiveSheet(0);
  IntfPtr<IExcelSheet> sheet = book->GetActiveSheet();
  EXPECT_EQ(sheet->GetName(), QStringLiteral("import"));
  // Stands for a cell without content. Rows are filled up with it to the width of the widest row,
  // as in the title row.
  const QString none;
  const TTextGrid expected{
      {QStringLiteral("非居民个人所得税扣缴明细"), none, none, none, none, none},
      {none, none, none, none, none, none},
      {QStringLiteral("工号"), QStringLiteral("*姓名"), QStringLiteral("*证照类型"), QStringLiteral("*证照号码"),
       QStringLiteral("*收入额"), QStringLiteral("所得期间")},
      {QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("护照"), QStringLiteral("E12345678"),
       QStringLiteral("12345.67"), QStringLiteral("2024-01-15")},
      {none, none, none, none, none, none},
      {QStringLiteral("2"), QStringLiteral("李四"), QStringLiteral("外国护照"), QStringLiteral("P20240001"),
       QStringLiteral("800"), QStringLiteral("2024-02-01")},
      {QStringLiteral("3"), QStringLiteral("John Smith"), QStringLiteral("护照"), QStringLiteral("P9876543"),
       QStringLiteral("0.2"), QStringLiteral("2024-03-31")},
  };
  EXPECT_EQ(SheetTexts(sheet), expected);
  // The blank rows inside the table count as rows but are reported empty.
  EXPECT_TRUE(sheet->IsRowEmpty(1));
  EXPECT_TRUE(sheet->IsRowEmpty(4));
  EXPECT_FALSE(sheet->IsRowEmpty(0));
  // Row 7 lies just below the table of rows 0 to 6; asking about it is allowed and answers that it
  // is empty.
  EXPECT_TRUE(sheet->IsRowEmpty(7));
  // The column comes first: column 4, row 3. The cell object has to give the same text as the
  // grid.
  EXPECT_EQ(sheet->GetCell(4, 3)->GetText(), QStringLiteral("12345.67"));
}

// The part after the first dot names the case, so "import.xls" runs as xls.
INSTANTIATE_TEST_SUITE_P(BothFormats, ExcelReadFixture,
                         ::testing::Values(QStringLiteral("import.xls"), QStringLiteral("import.xlsx")),
                         [](const auto& p) { return p.param.section(u'.', 1).toStdString(); });

// Formulas with their cached results and a merged title, as a spreadsheet
// program writes them.
TEST(ExcelReadXls, FormulaResultsAndMergedCells) {
  IntfPtr<IExcelService> service = NewExcelService();
  ASSERT_TRUE(service->OpenFile(QStringLiteral(EXCEL_FIXTURE_DIR "/cells.xls")))
      << service->GetLastError().toStdString();
  IntfPtr<IExcelWorkBook> book = service->GetWorkBook();
  // Fatal, because the table under test is on the second sheet.
  ASSERT_EQ(book->GetSheets()->GetCount(), 2);
  EXPECT_EQ(book->GetSheets()->GetSheet(0)->GetCellText(0, 0), QStringLiteral("说明页"));
  IntfPtr<IExcelSheet> sheet = book->GetSheets()->GetSheet(1);
  EXPECT_EQ(sheet->GetName(), QStringLiteral("明细"));
  const QString none;
  // The title covers merged cells, so the rest of its row reads as empty. The second row holds
  // results, not formulas, and an error value is read as its text.
  const TTextGrid expected{
      {QStringLiteral("合并的标题"), none, none, none, none},
      {QStringLiteral("6"), QStringLiteral("张三"), QStringLiteral("TRUE"), QStringLiteral("#DIV/0!"),
       QStringLiteral("-1234.5")},
  };
  EXPECT_EQ(SheetTexts(sheet), expected);
}

// A workbook of Excel 5/95 (BIFF5): texts in the code page of the workbook
// (here the Chinese one), numbers in their compact forms, a date, a formula
// with a text result and a truth value.
TEST(ExcelReadXls, OlderWorkbookInTheChineseCodePage) {
  // Source text is UTF-8 and the records need the workbook's code page, so each text is converted
  // first.
  const auto gbk = [](const char* text) { return EncodeText(QString::fromUtf8(text), "GBK"); };
  // Appends a 16-bit length and then the text to the fields already in d. The length is counted in
  // bytes, not characters: "张三" counts 4.
  const auto label = [](TBiffData& d, const QByteArray& bytes) {
    d.U16(static_cast<uint16_t>(bytes.size()));
    for (const char b : bytes) d.U8(static_cast<uint8_t>(b));
    return d;
  };
  TBiffStream out;
  out.Record(0x0809, TBiffData().U16(0x0500).U16(0x0005).U16(0).U16(0));
  out.Record(0x0042, TBiffData().U16(936));
  // After the loop, index 15 is a plain format and index 16 a date. The cell records below refer
  // to these two positions.
  for (int i = 0; i < 17; ++i)  // the sixteen standard formats and one with the date format 14
    out.Record(0x00E0, TBiffData().U16(0).U16(i == 16 ? 14 : 0).Zeros(12));
  // The position of the sheet's offset field: four bytes of record header come before the data,
  // and the offset is its first field. The value is not known until the sheet begins.
  const qsizetype offsetAt = out.Size() + 4;
  const QByteArray name = gbk("工资");
  TBiffData sheetEntry;
  sheetEntry.U32(0).U8(0).U8(0).U8(static_cast<uint8_t>(name.size()));
  for (const char b : name) sheetEntry.U8(static_cast<uint8_t>(b));
  out.Record(0x0085, sheetEntry);
  out.Record(0x000A);
  // The sheet records start here, so the zero written above is replaced with this position.
  // Without it the reader would not find the sheet.
  out.PatchU32(offsetAt, static_cast<uint32_t>(out.Size()));
  out.Record(0x0809, TBiffData().U16(0x0500).U16(0x0010).U16(0).U16(0));
  TBiffData cell;
  // The fields are row, column, format index and then the text.
  out.Record(0x0204, label(cell.U16(0).U16(0).U16(15), gbk("张三")));
  // The low two bits tell the form of a compact number and the rest is its value: with 2 the value
  // is taken as it is, here 800; with 3 it is divided by 100, so 123456 becomes 1234.56.
  out.Record(0x027E, TBiffData().U16(0).U16(1).U16(15).U32((800u << 2) | 2));     // a whole number
  out.Record(0x027E, TBiffData().U16(0).U16(2).U16(15).U32((123456u << 2) | 3));  // hundredths
  // Several numbers in one record: row 1 from column 0, a format and a number for each cell, and
  // the last column at the end. The cells read as 7 and 0.01.
  out.Record(0x00BD, TBiffData().U16(1).U16(0).U16(15).U32((7u << 2) | 2).U16(15).U32((1u << 2) | 3).U16(1));
  // 45306 is the day number of 2024-01-15. Format 16 is what makes it show as a date.
  out.Record(0x0203, TBiffData().U16(2).U16(0).U16(16).F64(45306));
  // The eight bytes of the result end in 0xFFFF, which marks a result that is not a number. Here
  // it is a text, and it stands in the record that follows, so the two must stay together.
  out.Record(0x0006, TBiffData().U16(2).U16(1).U16(15).U8(0).Zeros(5).U16(0xFFFF).Zeros(6));
  // Cleared because label adds to what is already there; the row and column of the first cell
  // would otherwise precede the text.
  cell.Clear();
  out.Record(0x0207, label(cell, gbk("公式结果")));
  // The first byte is the truth value, and the zero after it says that it is not an error code.
  out.Record(0x0205, TBiffData().U16(2).U16(2).U16(15).U8(1).U8(0));
  out.Record(0x000A);

  TTestFolder folder;
  const QString fileName = folder.Path(QStringLiteral("excel95.xls"));
  // The older version keeps its records in a stream called "Book"; BiffBook below writes
  // "Workbook" for the newer one.
  WriteAll(fileName, WriteCompoundDocument("Book", out.Bytes()));
  IntfPtr<IExcelService> service = NewExcelService();
  ASSERT_TRUE(service->OpenFile(fileName)) << service->GetLastError().toStdString();
  IntfPtr<IExcelSheet> sheet = service->GetWorkBook()->GetActiveSheet();
  EXPECT_EQ(sheet->GetName(), QStringLiteral("工资"));
  const TTextGrid expected{
      {QStringLiteral("张三"), QStringLiteral("800"), QStringLiteral("1234.56")},
      {QStringLiteral("7"), QStringLiteral("0.01"), QString()},
      {QStringLiteral("2024-01-15"), QStringLiteral("公式结果"), QStringLiteral("TRUE")},
  };
  EXPECT_EQ(SheetTexts(sheet), expected);
}

// Points to xl/book.xml and not to the usual xl/workbook.xml, so the workbook is found just when
// the relation is followed.
const char* const kRootRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/book.xml"/>
</Relationships>)";

// The elements carry a prefix, which a reader comparing full names would miss. The relation ids
// run against the order of the sheets, so taking parts in the order of the relations would swap
// the two sheets.
const char* const kBook =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<x:bookViews><x:workbookView activeTab="1"/></x:bookViews>
<x:sheets><x:sheet name="说明" sheetId="1" r:id="rId2"/><x:sheet name="数据" sheetId="2" r:id="rId1"/></x:sheets>
</x:workbook>)";

// One sheet is given relative to the folder of the book and the other from the root of the
// package; both have to resolve to parts below xl/worksheets.
const char* const kBookRels =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/data.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/info.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)";

// Entry 1 is split over two runs and has a phonetic reading, which must stay out of the text "张三".
// Entry 2 has spaces at both ends that must survive.
const char* const kStrings =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="3">
<si><t>工号</t></si>
<si><r><t>张</t></r><r><rPr><b/></rPr><t>三</t></r><rPh sb="0" eb="1"><t>ちょう</t></rPh></si>
<si><t xml:space="preserve"> 空格 </t></si>
</sst>)";

// The one entry of `cellStyleXfs` is there to be ignored: counted, it would shift each style by
// one. Format 166 contains "[Red]", whose letter d must not make it a date. The raw string needs
// its own delimiter because the format codes contain a bracket followed by a quote.
const char* const kStyles =
    R"x(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="3">
<numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/>
<numFmt numFmtId="165" formatCode="h:mm:ss AM/PM"/>
<numFmt numFmtId="166" formatCode="0.00_);[Red]\(0.00\)"/>
</numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="22"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs>
</styleSheet>)x";

// `rows` is put in unchanged, so a test can pass broken or unusual row markup.
QByteArray SheetXml(const char* rows) {
  return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)") +
         rows + "</sheetData></worksheet>";
}

// Row 2 is absent and must read as blank. The cells of row 3 have no references and take columns 0
// to 4 by counting. Row 4 uses styles 1 to 5: 45306.5 shows no time because its format has none,
// 45306.75 gives 18:00:00 after the date, 0.75 is a time alone, and -12.5 stays a number.
const char* const kDataRows =
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>
<row r="3"><c t="s"><v>2</v></c><c t="inlineStr"><is><t>内联</t></is></c><c t="b"><v>1</v></c><c t="e"><v>#N/A</v></c><c t="str"><f>A1</f><v>公式结果</v></c></row>
<row r="4"><c r="A4" s="1"><v>45306</v></c><c r="B4" s="2"><v>45306.5</v></c><c r="C4" s="3"><v>45306.75</v></c><c r="D4" s="4"><v>0.75</v></c><c r="E4" s="5"><v>-12.5</v></c></row>)";

// A complete workbook in which a test can replace the second sheet or the string table, the other
// parts staying valid.
std::map<QString, QByteArray> Parts(const QByteArray& dataSheet, const QByteArray& strings = kStrings) {
  return {{QStringLiteral("_rels/.rels"), kRootRels},
          {QStringLiteral("xl/book.xml"), kBook},
          {QStringLiteral("xl/_rels/book.xml.rels"), kBookRels},
          {QStringLiteral("xl/strings.xml"), strings},
          {QStringLiteral("xl/styles.xml"), kStyles},
          {QStringLiteral("xl/worksheets/data.xml"), dataSheet},
          {QStringLiteral("xl/worksheets/info.xml"), SheetXml(R"(<row r="2"><c r="C2" t="s"><v>0</v></c></row>)")}};
}

TEST(ExcelReadXlsx, FollowsRelationsAndReadsEveryKindOfCell) {
  TTestFolder folder;
  const QString fileName = folder.Path(QStringLiteral("parts.xlsx"));
  WriteZip(fileName, Parts(SheetXml(kDataRows)));
  IntfPtr<IExcelService> service = NewExcelService();
  ASSERT_TRUE(service->OpenFile(fileName)) << service->GetLastError().toStdString();
  IntfPtr<IExcelWorkBook> book = service->GetWorkBook();
  IntfPtr<IExcelSheets> sheets = book->GetSheets();
  ASSERT_EQ(sheets->GetCount(), 2);
  EXPECT_EQ(sheets->GetSheet(0)->GetName(), QStringLiteral("说明"));
  // The cell C2 of the first sheet. Finding it proves that the absolute target and the shared
  // string index were both followed.
  EXPECT_EQ(sheets->GetSheet(0)->GetCellText(2, 1), QStringLiteral("工号"));
  // The book names tab 1 as active, which is the second sheet.
  IntfPtr<IExcelSheet> data = book->GetActiveSheet();
  EXPECT_EQ(data->GetName(), QStringLiteral("数据"));
  const QString none;
  const TTextGrid expected{
      {QStringLiteral("工号"), QStringLiteral("张三"), none, none, none},
      {none, none, none, none, none},
      {QStringLiteral(" 空格 "), QStringLiteral("内联"), QStringLiteral("TRUE"), QStringLiteral("#N/A"),
       QStringLiteral("公式结果")},
      {QStringLiteral("2024-01-15"), QStringLiteral("2024-01-15"), QStringLiteral("2024-01-15 18:00:00"),
       QStringLiteral("18:00:00"), QStringLiteral("-12.5")},
  };
  EXPECT_EQ(SheetTexts(data), expected);
}

TEST(ExcelReadXlsx, ReferencesAndTypesReadAlikeInEveryWrittenForm) {
  // Lower-case columns, leading zeros, a reference written with a character
  // reference, a type and a style so written, and a row without its number.
  TTestFolder folder;
  const QString fileName = folder.Path(QStringLiteral("forms.xlsx"));
  // "&#67;1" is C1, "&#115;" is the type s, and "0&#x30;" is style 00, read as 0. These can't be
  // taken from the raw bytes, so they exercise the general path next to the plain one. The last
  // row has no number and becomes row 2, and its cell takes the first column.
  WriteZip(fileName, Parts(SheetXml(R"(<row r="001"><c r="b1"><v>1</v></c><c r="&#67;1" t="&#115;"><v>0</v></c>)"
                                    R"(<c r="D01" s="0&#x30;"><v>4</v></c></row><row><c><v>5</v></c></row>)")));
  IntfPtr<IExcelService> service = NewExcelService();
  ASSERT_TRUE(service->OpenFile(fileName)) << service->GetLastError().toStdString();
  const QString none;
  const TTextGrid expected{{none, QStringLiteral("1"), QStringLiteral("工号"), QStringLiteral("4")},
                           {QStringLiteral("5"), none, none, none}};
  EXPECT_EQ(SheetTexts(service->GetWorkBook()->GetActiveSheet()), expected);
}

// A workbook of the given sheet parts and relations, in place of the usual book.
std::map<QString, QByteArray> BookOf(const QByteArray& sheets, const QByteArray& relations,
                                     const std::map<QString, QByteArray>& more) {
  // Copied first, so the three parts set below replace any of the same name.
  std::map<QString, QByteArray> parts = more;
  parts[QStringLiteral("_rels/.rels")] = kRootRels;
  parts[QStringLiteral("xl/book.xml")] =
      QByteArray(R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                 R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)") +
      sheets + "</sheets></workbook>";
  parts[QStringLiteral("xl/_rels/book.xml.rels")] =
      QByteArray(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)") +
      relations + "</Relationships>";
  return parts;
}

// The target is resolved against the folder of xl/book.xml, so "s.xml" names the part xl/s.xml.
QByteArray SheetRelation(const char* id, const char* target) {
  return QByteArray(R"(<Relationship Id=")") + id +
         R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target=")" + target +
         R"("/>)";
}

// Each limit lies a little below what its own case needs: six cells against 5, two sheets against
// 1, nine characters against 8. A case must stay under the other limits, or it would fail with a
// different message than the one expected.
TExcelLimits SmallLimits() {
  TExcelLimits limits;
  limits.maxCells = 5;
  limits.maxSheets = 1;
  limits.maxMergedAreas = 1;
  limits.maxTextLength = 8;
  limits.maxUnpackedSize = 4000;
  return limits;
}

TEST(ExcelReadXlsx, RefusesDamagedOrHostileParts) {
  // A case that gives no limits runs with the defaults, so its refusal comes from the content and
  // not from a small limit.
  struct TCase {
    const char* name;
    std::map<QString, QByteArray> parts;
    const char* reason;
    TExcelLimits limits = {};
  };
  // The string table declares an entity for a file outside the workbook. Reading has to end at the
  // declaration, before the entity is used.
  const QByteArray entity = R"(<?xml version="1.0"?>
<!DOCTYPE sst [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&secret;</t></si></sst>)";
  QByteArray wideRow = "<row r=\"1\">";
  // The loop includes its upper bound and so makes 16385 cells, one more than a row can hold. They
  // carry no references, so it is the counting of columns that must notice.
  for (int i = 0; i <= kExcelMaxColumns; ++i) wideRow += "<c><v>1</v></c>";
  wideRow += "</row>";
  QByteArray attributes = "<row r=\"1\"><c r=\"A1\"";
  // Again one more than the limit, on a single element and besides its r attribute. The names
  // differ, since a repeated attribute would be an XML error of its own.
  for (int i = 0; i <= kMaxXmlAttributes; ++i) attributes += " a" + QByteArray::number(i) + "=\"\"";
  attributes += "><v>1</v></c></row>";
  // Used with BookOf, which declares the r prefix of the relation id.
  const QByteArray oneSheet = R"(<sheet name="a" sheetId="1" r:id="rId1"/>)";
  // A valid sheet part: in its case the two relations to it are what gets refused, not its
  // content.
  const std::map<QString, QByteArray> small{
      {QStringLiteral("xl/s.xml"), SheetXml(R"(<row r="1"><c><v>1</v></c></row>)")}};
  // The reasons are specific, naming the cell, the row number or the setting, so that a case can't
  // pass by failing for something else.
  const TCase cases[] = {
      {"external entity", Parts(SheetXml(kDataRows), entity), "文档类型定义"},
      {"cell beyond the grid", Parts(SheetXml(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")), "XFE1"},
      {"row zero", Parts(SheetXml(R"(<row r="0"><c><v>1</v></c></row>)")), "行号"},
      {"broken xml", Parts(SheetXml(R"(<row r="1"><c r="A1"><v>1</v></row>)")), "xl/worksheets/data.xml"},
      {"no workbook", {{QStringLiteral("readme.txt"), "not a workbook"}}, "找不到工作簿数据"},
      // Numbers that are not finite are no cell values, dated or not.
      {"undefined date", Parts(SheetXml(R"(<row r="1"><c r="A1" s="1"><v>nan</v></c></row>)")),
       "第1行第1列的数值nan不是有效的数"},
      {"infinite number", Parts(SheetXml(R"(<row r="2"><c r="C2"><v>-inf</v></c></row>)")),
       "第2行第3列的数值-inf不是有效的数"},
      // Row and column numbers outside the grid, also those that overflow.
      {"row number overflowing", Parts(SheetXml(R"(<row r="-2147483648"><c><v>1</v></c></row>)")),
       "行号[-2147483648]无效"},
      {"row number past the grid", Parts(SheetXml(R"(<row r="1048577"><c><v>1</v></c></row>)")), "行号[1048577]无效"},
      {"cells past the last column", Parts(SheetXml(wideRow)), "超过16384列"},
      {"attributes past the limit", Parts(SheetXml(attributes)), "more than 256 attributes"},
      // One part read for many sheets would cost its reading for each.
      {"one part for two sheets",
       BookOf(oneSheet + R"(<sheet name="b" sheetId="2" r:id="rId2"/>)",
              SheetRelation("rId1", "s.xml") + SheetRelation("rId2", "s.xml"), small),
       "被多次引用"},
      // The limits of one workbook, each named in its message.
      {"too many sheets", Parts(SheetXml(kDataRows)), "工作表数超过1的限制（设置[Excel] MaxSheets）", SmallLimits()},
      {"too many cells",
       BookOf(oneSheet, SheetRelation("rId1", "s.xml"),
              {{QStringLiteral("xl/s.xml"), SheetXml(R"(<row r="1"><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c>
<c><v>4</v></c><c><v>5</v></c><c><v>6</v></c></row>)")}}),
       "单元格数超过5的限制（设置[Excel] MaxCells）", SmallLimits()},
      {"too many merged areas",
       BookOf(
           oneSheet, SheetRelation("rId1", "s.xml"),
           {{QStringLiteral("xl/s.xml"),
             QByteArray(R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/>)"
                        R"(<mergeCells><mergeCell ref="A1:B1"/><mergeCell ref="A2:B2"/></mergeCells></worksheet>)")}}),
       "合并单元格区域数超过1的限制（设置[Excel] MaxMergedAreas）", SmallLimits()},
      {"text too long",
       BookOf(oneSheet, SheetRelation("rId1", "s.xml"),
              {{QStringLiteral("xl/s.xml"),
                SheetXml(R"(<row r="1"><c t="inlineStr"><is><t>123456789</t></is></c></row>)")}}),
       "单个文字的长度（字符）超过8的限制（设置[Excel] MaxTextLength）", SmallLimits()},
      {"unpacked too large",
       BookOf(oneSheet, SheetRelation("rId1", "s.xml"),
              {{QStringLiteral("xl/s.xml"), SheetXml(R"(<row r="1"><c><v>1</v></c></row>)") + QByteArray(5000, ' ')}}),
       "解压后的数据（字节）超过4000的限制（设置[Excel] MaxUnpackedSize）", SmallLimits()},
  };
  TTestFolder folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own file, named after it.
    const QString fileName = folder.Path(QString::fromUtf8(c.name) + QStringLiteral(".xlsx"));
    WriteZip(fileName, c.parts);
    // Built directly, because NewExcelService takes no limits.
    IntfPtr<IExcelService> service(new TExcelService(c.limits));
    EXPECT_FALSE(service->OpenFile(fileName));
    EXPECT_TRUE(service->GetLastError().contains(QString::fromUtf8(c.reason))) << service->GetLastError().toStdString();
    // Had the entity been expanded, the content of the file it names could turn up in the message.
    EXPECT_FALSE(service->GetLastError().contains(QStringLiteral("root:"))) << "the entity was expanded";
  }
}

// Files that are small but would cost minutes or gigabytes read naively.
TEST(ExcelReadXlsx, SmallFilesCostLittle) {
  QByteArray sheets;
  // These 2000 sheets have neither a name nor a relation. They must be kept as empty sheets and
  // given names.
  for (int i = 0; i < 2000; ++i) sheets += "<sheet sheetId=\"" + QByteArray::number(i + 1) + "\"/>";
  // Takes one of the names that numbering would use, so the numbering has to step round it.
  sheets += R"(<sheet name="Sheet3" sheetId="9999" r:id="rId1"/>)";
  TTestFolder folder;
  const QString fileName = folder.Path(QStringLiteral("sheets.xlsx"));
  // A single cell in the last row and last column. Storage laid out for the full grid would need
  // room for 1048576 times 16384 cells.
  WriteZip(
      fileName,
      BookOf(sheets, SheetRelation("rId1", "s.xml"),
             {{QStringLiteral("xl/s.xml"), SheetXml(R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)")}}));
  TExcelLimits limits;
  // Set explicitly so that the 2001 sheets fit.
  limits.maxSheets = 3000;
  IntfPtr<IExcelService> service(new TExcelService(limits));
  ASSERT_TRUE(service->OpenFile(fileName)) << service->GetLastError().toStdString();
  IntfPtr<IExcelSheets> list = service->GetWorkBook()->GetSheets();
  ASSERT_EQ(list->GetCount(), 2001);
  // Unnamed sheets take the free names in order, past the one a sheet has.
  EXPECT_EQ(list->GetSheet(0)->GetName(), QStringLiteral("Sheet1"));
  // The third unnamed sheet would be Sheet3, but that name is taken, so it moves on to Sheet4.
  EXPECT_EQ(list->GetSheet(2)->GetName(), QStringLiteral("Sheet4"));
  // With one number skipped, the last of the 2000 unnamed sheets ends at 2001.
  EXPECT_EQ(list->GetSheet(1999)->GetName(), QStringLiteral("Sheet2001"));
  // The one cell at the grid's far corner is the only row kept.
  IntfPtr<IExcelSheet> last = list->GetSheet(2000);
  // The count reaches to the last used row and is not the number of rows stored.
  EXPECT_EQ(last->GetRowCount(), kExcelMaxRows);
  EXPECT_EQ(last->GetCellText(kExcelMaxColumns - 1, kExcelMaxRows - 1), QStringLiteral("1"));
  EXPECT_TRUE(last->IsRowEmpty(5));
}

// A BIFF8 workbook of sheets holding the given cell records after the first.
QByteArray BiffBook(const std::vector<std::pair<uint16_t, TBiffData>>& cells, int sheets = 1) {
  // Sheet entries come first with an offset of zero. The sheets follow, and each offset is filled
  // in when its sheet begins.
  TBiffStream out;
  out.Record(0x0809, TBiffData().U16(0x0600).U16(0x0005).U16(0).U16(0));
  // Cells given by the tests use index 15 for a plain number and 16 for a date.
  for (int i = 0; i < 17; ++i)  // the sixteen standard formats and one with the date format 14
    out.Record(0x00E0, TBiffData().U16(0).U16(i == 16 ? 14 : 0).Zeros(16));
  std::vector<qsizetype> offsets;
  for (int i = 0; i < sheets; ++i) {
    // Four bytes of record header are skipped, so this is where the offset field of the entry will
    // stand.
    offsets.push_back(out.Size() + 4);
    // The name is one character, 'A' for the first sheet and 'B' for the second, preceded by its
    // length and a zero byte.
    out.Record(0x0085, TBiffData().U32(0).U8(0).U8(0).U8(1).U8(0).U8(static_cast<uint8_t>('A' + i)));
  }
  out.Record(0x000A);
  for (const qsizetype at : offsets) {
    out.PatchU32(at, static_cast<uint32_t>(out.Size()));
    out.Record(0x0809, TBiffData().U16(0x0600).U16(0x0010).U16(0).U16(0));
    // Each sheet gets the same cells, so a second sheet adds to the count of sheets without
    // needing data of its own.
    for (const auto& [id, data] : cells) out.Record(id, data);
    out.Record(0x000A);
  }
  return WriteCompoundDocument("Workbook", out.Bytes());
}

TEST(ExcelReadXls, RefusesDamagedOrHostileRecords) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The limits follow the number of sheets, so a case that sets them has to give the number as
  // well, even when it is 1.
  struct TCase {
    const char* name;
    std::vector<std::pair<uint16_t, TBiffData>> cells;
    const char* reason;
    int sheets = 1;
    TExcelLimits limits = {};
  };
  // A compact number whose low two bits are zero holds the upper half of a double, so 0x7FF80000
  // is not a number. The value 6 is the whole number 1 (1 << 2 | 2), repeated for six cells
  // against a limit of five. A merged area is first row, last row, first column and last column,
  // and the record begins with their count. Column 256 is the 257th, one past the older grid.
  const TCase cases[] = {
      // Numbers that are not finite, in each record a number comes in; xf 16 shows a date.
      {"undefined date", {{0x0203, TBiffData().U16(0).U16(0).U16(16).F64(nan)}}, "第1行第1列的数值nan不是有效的数"},
      {"undefined compact number",
       {{0x027E, TBiffData().U16(1).U16(2).U16(16).U32(0x7FF80000u)}},
       "第2行第3列的数值nan"},
      {"undefined in a row of numbers",
       {{0x00BD, TBiffData().U16(0).U16(0).U16(15).U32(2u << 2 | 2).U16(16).U32(0x7FF80000u).U16(1)}},
       "第1行第2列的数值nan"},
      {"undefined formula result",
       {{0x0006, TBiffData().U16(0).U16(0).U16(16).F64(nan).U16(0).U32(0).U16(0)}},
       "第1行第1列的数值nan"},
      {"infinite number",
       {{0x0203, TBiffData().U16(0).U16(0).U16(15).F64(std::numeric_limits<double>::infinity())}},
       "数值inf不是有效的数"},
      {"column outside the grid",
       {{0x0203, TBiffData().U16(0).U16(256).U16(15).F64(1)}},
       "第1行第257列在.xls文件的表格以外"},
      // The limits of one workbook, each named in its message.
      {"too many sheets", {}, "工作表数超过1的限制", 2, SmallLimits()},
      {"too many cells",
       {{0x00BD, TBiffData()
                     .U16(0)
                     .U16(0)
                     .U16(15)
                     .U32(6)
                     .U16(15)
                     .U32(6)
                     .U16(15)
                     .U32(6)
                     .U16(15)
                     .U32(6)
                     .U16(15)
                     .U32(6)
                     .U16(15)
                     .U32(6)
                     .U16(5)}},
       "单元格数超过5的限制",
       1,
       SmallLimits()},
      {"too many merged areas",
       {{0x00E5, TBiffData().U16(2).U16(0).U16(0).U16(0).U16(1).U16(1).U16(1).U16(0).U16(1)}},
       "合并单元格区域数超过1的限制",
       1,
       SmallLimits()},
  };
  TTestFolder folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString fileName = folder.Path(QString::fromUtf8(c.name) + QStringLiteral(".xls"));
    WriteAll(fileName, BiffBook(c.cells, c.sheets));
    // A new service for each case, so no message is carried over from the case before.
    IntfPtr<IExcelService> service(new TExcelService(c.limits));
    EXPECT_FALSE(service->OpenFile(fileName));
    EXPECT_TRUE(service->GetLastError().contains(QString::fromUtf8(c.reason))) << service->GetLastError().toStdString();
  }
  // The same book without the hostile records reads.
  const QString plain = folder.Path(QStringLiteral("plain.xls"));
  // Shows that the refusals above come from the records and not from the way BiffBook builds the
  // file. Two sheets are used so that both offsets are exercised.
  WriteAll(plain, BiffBook({{0x0203, TBiffData().U16(0).U16(0).U16(16).F64(45306)}}, 2));
  IntfPtr<IExcelService> service = NewExcelService();
  ASSERT_TRUE(service->OpenFile(plain)) << service->GetLastError().toStdString();
  EXPECT_EQ(service->GetWorkBook()->GetActiveSheet()->GetCellText(0, 0), QStringLiteral("2024-01-15"));
}

}  // namespace
