// The reader of users' own import files over workbooks written through the
// host's Excel service, in both formats, and over text files: where the
// header and the data lie, and how the headers are matched.

#include "CONTROLS/Grid/f_ExcelDataEncodeImpl_dkdj.h"
#include "Host/CodeDict/InterLigentMatchDict.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/TextCodec.h"

#include <QMap>
#include <QPoint>

namespace {

using TCells = QMap<QPair<int, int>, QString>;  // (column, row) -> text

// Pairs of header text and field, parted by commas. The last pair is quoted as a whole and a comma
// ends the list, so every load with this map also has to cope with both forms.
const QString kCaptionMap =
    QStringLiteral("工号=GH,姓名=XM,证照类型=ZZLX,证照号码=ZZHM,收入额=SRE,\"实际工作年限数=SJGZNXS\",");

// A header row of the usual columns at row, followed by count data rows.
TCells Table(int headerRow, int count) {
  // Rows and columns count from 0. The number column is column 3, and the tests below remove or
  // add cells there to steer the search for the header and the last row.
  TCells cells;
  const QStringList header{"工号", "姓名", "证照类型", "证照号码", "收入额"};
  for (int c = 0; c < header.size(); ++c) cells[{c, headerRow}] = header[c];
  for (int r = 1; r <= count; ++r) {
    cells[{0, headerRow + r}] = QString::number(r);
    cells[{1, headerRow + r}] = QStringLiteral("张%1").arg(r);
    cells[{2, headerRow + r}] = QStringLiteral("居民身份证");
    // Starting from 1000 keeps the tail at four digits, so the text is 18 characters long: row 1
    // ends in 1001.
    cells[{3, headerRow + r}] = QStringLiteral("11010119800101%1").arg(1000 + r);
    cells[{4, headerRow + r}] = QStringLiteral("1000");
  }
  return cells;
}

// Each TEST_P runs once per file suffix. A test describes its sheet as a map of cells, Load writes
// that to a real workbook and reads it back through the reader, and Mapped and Item look at the
// columns the reader has listed.
class ExcelDataEncode : public HostTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    reader = IntfPtr<IExcelDataEncode>(new TExcelDataEncode());
  }
  void TearDown() override {
    // The reader is released while the host set up by the base class still stands.
    reader = nullptr;
    HostTest::TearDown();
  }
  // The specification ends in a semicolon; code that wants the bare path has to cut it off first.
  static QString DictSpec() { return StageDir() + QStringLiteral("/Config/DKDJInfoDict.xml;"); }
  QString Workbook(const TCells& cells, const QString& name = QStringLiteral("book")) {
    const IntfPtr<IExcelService> excel = GetExcelService();
    excel->NewWorkBook();
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
    for (auto at = cells.begin(); at != cells.end(); ++at) sheet->SetCellText(at.key().first, at.key().second, *at);
    // The suffix from the test parameter is the only thing that tells the two formats apart here.
    const QString file = root.Path() + name + QString::fromLatin1(GetParam());
    // An ASSERT cannot be used in a function that returns a value, so a failed save is recorded
    // and the test goes on to the load.
    EXPECT_TRUE(excel->SaveFile(file)) << excel->GetLastError().toStdString();
    excel->CloseFile();
    return file;
  }
  // Every call writes to the same file name, so a second Load in one test replaces the first
  // workbook.
  int Load(const TCells& cells, const QString& dictSpec = DictSpec()) {
    return reader->LoadExcel(Workbook(cells), dictSpec, kCaptionMap);
  }
  // "header text>field" of every item, in order.
  QStringList Mapped() {
    IntfPtr<IExcelColumnInfoItems> items;
    reader->GetColumnItems(items);
    QStringList mapped;
    for (int i = 0; i < items->GetCount(); ++i) {
      IntfPtr<IExcelColumnInfoItem> item;
      items->GetItem(i, item);
      mapped << item->GetCaption() + u'>' + item->GetZDM();
    }
    return mapped;
  }
  IntfPtr<IExcelColumnInfoItem> Item(int index) {
    IntfPtr<IExcelColumnInfoItems> items;
    reader->GetColumnItems(items);
    IntfPtr<IExcelColumnInfoItem> item;
    items->GetItem(index, item);
    return item;
  }

  IntfPtr<IExcelDataEncode> reader;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Formats, ExcelDataEncode, testing::Values(".xls", ".xlsx"));

TEST(ExcelDataEncodeLetters, RunFromAToBD) {
  const QStringList& letters = TExcelDataEncode::ColumnLetters();
  // 26 single letters, 26 from AA to AZ and four from BA to BD make 56, so index 55 is BD.
  ASSERT_EQ(letters.size(), 56);
  EXPECT_EQ(letters[0], QStringLiteral("A"));
  EXPECT_EQ(letters[25], QStringLiteral("Z"));
  EXPECT_EQ(letters[26], QStringLiteral("AA"));
  EXPECT_EQ(letters[55], QStringLiteral("BD"));
}

TEST(ExcelDataEncodeSplit, SplitsAsTheClassLibraryDoes) {
  // A trailing comma leaves an empty last item, while a run of tabs counts as one break and a
  // trailing tab adds nothing. Blanks outside quotes part items too, so "z  w" gives two. Quotes
  // keep "x y" whole, and a doubled quote inside them stands for one.
  const struct {
    const char* text;
    char separator;
    QStringList items;
  } cases[] = {
      {"a,b,", ',', {"a", "b", ""}},
      {"\"x y\",z  w", ',', {"x y", "z", "w"}},
      {"\"a\"\"b\",c", ',', {"a\"b", "c"}},
      {"姓名\t\t证照号码\t收入额\t", '\t', {"姓名", "证照号码", "收入额"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitDelimitedText(QString::fromUtf8(c.text), QChar(c.separator)), c.items) << c.text;
}

TEST_P(ExcelDataEncode, FindsTheHeaderBelowATitle) {
  // The title is in row 0, the header in row 1 and the data in rows 2 to 4, which gives the first
  // data row and last key row expected below.
  TCells cells = Table(1, 3);
  cells[{0, 0}] = QStringLiteral("2019年3月劳务报酬");
  ASSERT_EQ(Load(cells), 0);
  EXPECT_EQ(reader->GetFirstDataRow(), 2);
  EXPECT_EQ(reader->GetFirstDataColumn(), 0);
  EXPECT_EQ(reader->GetLastDataColumn(), 4);
  EXPECT_EQ(reader->GetLastKeyRow(), 4);
  EXPECT_EQ(Mapped(), (QStringList{"工号>GH", "姓名>XM", "证照类型>ZZLX", "证照号码>ZZHM", "收入额>SRE"}));
  const IntfPtr<IExcelColumnInfoItem> sre = Item(4);
  EXPECT_EQ(sre->GetExcelCaption(), QStringLiteral("E"));
  EXPECT_EQ(sre->GetColumnIndex(), 4);
  EXPECT_EQ(sre->GetXTSBX(), QStringLiteral("收入额"));
  EXPECT_EQ(sre->GetColumnState(), csMatch);
  EXPECT_EQ(sre->GetImageState(), TImageState::isMatch);
  QString text;
  reader->GetCellText(1, 2, text);
  EXPECT_EQ(text, QStringLiteral("张1"));
  IntfPtr<IExcelColumnInfoItems> found;
  // The result is 0 and the list is set after a successful load; after a failed one the result is
  // not 0 and the list stays empty.
  EXPECT_EQ(reader->GetFoundColumns(found), 0);
  EXPECT_TRUE(found);
}

// A second title line with text in the key column is taken as the first data row.
TEST_P(ExcelDataEncode, ASecondTitleLineIsTakenForData) {
  TCells cells = Table(2, 3);
  cells[{0, 0}] = QStringLiteral("2019年3月劳务报酬");
  // This cell stands in column 3 above the real header in row 2, so row 1 passes for data and row
  // 0 for the header.
  cells[{3, 1}] = QStringLiteral("单位：元");
  // The load still answers 0, so the result alone does not tell a caller that no column was
  // mapped.
  ASSERT_EQ(Load(cells), 0);
  EXPECT_EQ(reader->GetFirstDataRow(), 1);
  // Only the title stands above it, left of the key column: no column is mapped.
  EXPECT_EQ(reader->GetLastDataColumn(), -1);
  EXPECT_EQ(Mapped(), QStringList());
}

TEST_P(ExcelDataEncode, AHeaderBelowTheTenthRowIsNotFound) {
  // The counting factory has to be in place before the load, or the message checked below would
  // not be caught.
  UseCountingFactory();
  EXPECT_EQ(Load(Table(12, 2)), -1);
  EXPECT_TRUE(Counter().Logged().contains(QStringLiteral("[FindHeader]没有找到所在行")));
  IntfPtr<IExcelColumnInfoItems> found;
  EXPECT_NE(reader->GetFoundColumns(found), 0);
  EXPECT_FALSE(found);
}

// Three empty key cells, together or apart, end the scan at the next row read.
TEST_P(ExcelDataEncode, TheLastKeyRowStopsAfterThreeEmptyCells) {
  TCells cells = Table(4, 11);
  // The data fills rows 5 to 15. Rows 11 and 12 are the first two empty cells, row 13 is filled
  // and becomes the last key row, and row 14 is the third empty one. Row 15 has a key again but no
  // longer counts.
  for (int row : {11, 12, 14}) cells.remove({3, row});
  ASSERT_EQ(Load(cells), 0);
  EXPECT_EQ(reader->GetLastKeyRow(), 13);
}

TEST_P(ExcelDataEncode, HeadersLoseBlanksAndStarsAndColumnsStopAtBD) {
  TCells cells = Table(0, 1);
  cells[{1, 0}] = QStringLiteral("*姓 名");
  // Together with the five usual columns this makes 60 headers; columns 56 to 59 are dropped. The
  // added headers are listed even though the caption map does not name them.
  for (int c = 5; c < 60; ++c) cells[{c, 0}] = QStringLiteral("附加%1").arg(c);
  ASSERT_EQ(Load(cells), 0);
  const QStringList mapped = Mapped();
  EXPECT_EQ(mapped[1], QStringLiteral("姓名>XM"));
  EXPECT_EQ(mapped.size(), 56);
  EXPECT_EQ(Item(55)->GetExcelCaption(), QStringLiteral("BD"));
}

TEST_P(ExcelDataEncode, SettlesTwoHeadersOfOneField) {
  // Known only to the dictionary: the second clears the first.
  TCells cells = Table(0, 1);
  cells[{4, 0}] = cells[{5, 0}] = QStringLiteral("本期收入");
  cells[{5, 1}] = QStringLiteral("1");
  ASSERT_EQ(Load(cells), 0);
  // The four usual columns before them are skipped. One item is left for the two equal headers,
  // and its field is empty.
  EXPECT_EQ(Mapped().mid(4), QStringList{"本期收入>"});
  // Known only to the captions: the first keeps its field, the second lists nothing.
  cells[{4, 0}] = cells[{5, 0}] = QStringLiteral("实际工作年限数");
  // A new reader keeps the columns of the first load out of the second.
  reader = IntfPtr<IExcelDataEncode>(new TExcelDataEncode());
  ASSERT_EQ(Load(cells), 0);
  EXPECT_EQ(Mapped().mid(4), QStringList{"实际工作年限数>SJGZNXS"});
}

TEST_P(ExcelDataEncode, TheBetterLevelKeepsTheField) {
  // Both aliases belong to one field, at levels 5 and 1. The lower number is the better match and
  // takes the field, whichever column comes first; the loser stays listed with an empty field.
  const QString dict = WriteFile(root.Path() + QStringLiteral("dict.xml"),
                                 "<DKDJInfoDict><Field name=\"ZZHM\" caption=\"证照号码\"/>"
                                 "<Field name=\"SRE\"><Alias level=\"5\">甲收入</Alias>"
                                 "<Alias level=\"1\">乙收入</Alias></Field></DKDJInfoDict>");
  for (const QStringList& order : {QStringList{"甲收入", "乙收入"}, QStringList{"乙收入", "甲收入"}}) {
    SCOPED_TRACE(order.join(u',').toStdString());
    TCells cells = Table(0, 1);
    cells[{4, 0}] = order[0];
    cells[{5, 0}] = order[1];
    cells[{5, 1}] = QStringLiteral("1");
    reader = IntfPtr<IExcelDataEncode>(new TExcelDataEncode());
    ASSERT_EQ(Load(cells, dict + u';'), 0);
    QStringList mapped = Mapped().mid(4);
    // The column order changes with each pass, so the result is sorted to allow one expected list.
    mapped.sort();
    EXPECT_EQ(mapped, (QStringList{"乙收入>SRE", "甲收入>"}));
  }
}

TEST_P(ExcelDataEncode, AHeaderOnlyTheCaptionsKnowIsLearned) {
  TCells cells = Table(0, 1);
  cells[{5, 0}] = QStringLiteral("实际工作年限数");
  cells[{5, 1}] = QStringLiteral("3");
  ASSERT_EQ(Load(cells), 0);
  const IntfPtr<IExcelColumnInfoItem> item = Item(5);
  EXPECT_EQ(item->GetZDM(), QStringLiteral("SJGZNXS"));
  EXPECT_EQ(item->GetColumnState(), csMatch);
  // A dictionary read afresh, as after a restart, knows it at level 2.
  IntfPtr<IInterLigentMatchDict> dict(new TInterLigentMatchDict());
  dict->LoadFromFile(DictSpec().chopped(1));
  dict->SelectScope(QStringLiteral("0"));
  IntfPtr<IInterLigentMatchItem> entry;
  dict->FindByAlias(QStringLiteral("实际工作年限数"), entry);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->GetFieldName(), QStringLiteral("SJGZNXS"));
  EXPECT_EQ(entry->GetMatchLevel(), 2);
}

// --- text files (once: the format parameter is not used)

TEST_P(ExcelDataEncode, ReadsTextFilesInTheirEncoding) {
  if (QString::fromLatin1(GetParam()) != QStringLiteral(".xls")) GTEST_SKIP() << "text files are read once";
  struct TCase {
    const char* name;
    QByteArray bytes;
    int result;
    QStringList mapped;
    QByteArray rewritten;  // empty: left as it was
  };
  // The star before the second header is dropped from the listed caption, as it is in workbooks.
  const QString tabs = QStringLiteral("工号\t*姓名\t证照号码\r\n1\t张三\t110\r\n");
  // The quoted header keeps its inner blank in the listed caption and is still matched to ZZHM.
  // The last header is missing from the caption map, so its field has to come from the dictionary.
  const QString commas = QStringLiteral("\"证照 号码\",收入额, 备注\n110,1000,\n");
  const QString joined = QStringLiteral("姓名~~证照号码~~收入额\n张三~~110~~1000\n");
  // The replacement works in place, so it is done on a copy. In a file joined by "~~" the reader
  // puts tabs and writes the file back in its own encoding, with the mark at its start if it had
  // one.
  const QString rejoined = QString(joined).replace(QStringLiteral("~~"), QStringLiteral("\t"));
  const TCase cases[] = {
      {"GBK with tabs", EncodeText(tabs, "GBK"), 0, {"工号>GH", "姓名>XM", "证照号码>ZZHM"}, {}},
      {"UTF-8 with commas", commas.toUtf8(), 0, {"证照 号码>ZZHM", "收入额>SRE", "备注>BZ"}, {}},
      {"GBK joined",
       EncodeText(joined, "GBK"),
       0,
       {"姓名>XM", "证照号码>ZZHM", "收入额>SRE"},
       EncodeText(rejoined, "GBK")},
      {"UTF-8 joined with a mark",
       "\xEF\xBB\xBF" + joined.toUtf8(),
       0,
       {"姓名>XM", "证照号码>ZZHM", "收入额>SRE"},
       "\xEF\xBB\xBF" + rejoined.toUtf8()},
      {"one header", QStringLiteral("姓名\n张三\n").toUtf8(), -1, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = WriteFile(root.Path() + QStringLiteral("import.txt"), c.bytes);
    // A new reader for each case, so that the failing case with a single header cannot show
    // columns of the one before.
    reader = IntfPtr<IExcelDataEncode>(new TExcelDataEncode());
    EXPECT_EQ(reader->LoadText(file, DictSpec(), kCaptionMap), c.result);
    EXPECT_EQ(Mapped(), c.mapped);
    // The file is compared byte by byte: where no rewritten text is given, loading must leave it
    // untouched.
    EXPECT_EQ(ReadFile(file), c.rewritten.isEmpty() ? c.bytes : c.rewritten);
  }
}
