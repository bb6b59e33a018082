// The export of the equity-transfer schedules to workbooks, read back
// through the host's Excel service.

#include "GQZRFBTestSupport.h"

#include "Common/Framework/ExcelServiceIntf.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Exports schedules to .xls files in a folder below root and checks the return code, the error
// texts, the file names and single cells. The tests fill the two empty schedules that Init makes
// for the income rows W1 and W2, call Export and open the result through Read. Nothing is saved to
// the database in between, so the export works from the objects in items, and a further Init
// discards what was filled in. A file name is the person's name followed by kFileTail, which
// carries the seeded person's document type and number and the month.
const QString kFileTail = QStringLiteral("_外国护照_E1001_202401_个人股东股权转让信息表.xls");

class GQZRFBExportTest : public GQZRFBTest {
 protected:
  void SetUp() override {
    GQZRFBTest::SetUp();
    AddPerson(QStringLiteral("P1"), QStringLiteral("张一"), QStringLiteral("E1001"));
    AddOtherRow(QStringLiteral("W1"), QStringLiteral("P1"), kEquity, 0);
    AddOtherRow(QStringLiteral("W2"), QStringLiteral("P1"), kEquity, 0);
    // Init has to follow the person and the income rows, since it builds one new schedule per row.
    // Both rows belong to P1, so both schedules lead to the same file name.
    ASSERT_TRUE(transfers->Init(QString(), nullptr));
    ASSERT_EQ(items->GetCount(), 2);
    // The folder is not created here; the export has to make it, also after a test has removed it.
    folder = root.Path() + QStringLiteral("/export/agent");
  }

  IntfPtr<IFJM_GQZR_Item> Schedule(int index) { return items->GetItem(index); }
  int32_t Export() { return transfers->ExportObjects(items.get(), folder, 0, nullptr); }
  // Hidden is needed for names that begin with a dot, such as the ".._A_B" file below, which a
  // plain file listing leaves out on Unix.
  QStringList Files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

  // The cells of a written workbook, read back; empty when it cannot be read.
  struct TBook {
    IntfPtr<IExcelService> Excel;
    IntfPtr<IExcelSheet> Sheet;
    QString Cell(int column, int row) const { return Sheet ? Sheet->GetCellText(column, row) : QString(); }
  };
  TBook Read(const QString& name) const {
    TBook book{GetExcelService(), nullptr};
    // When the file does not open, Sheet stays null and Cell returns empty text. Tests therefore
    // assert Sheet first; otherwise a check for an empty cell would pass on an unreadable file.
    if (book.Excel->OpenFile(folder + QLatin1Char('/') + name))
      book.Sheet = book.Excel->GetWorkBook()->GetActiveSheet();
    return book;
  }

  QString folder;
};

}  // namespace

TEST_F(GQZRFBExportTest, DetailRowsPairEachTermWithTheTransfereesOfItsContract) {
  struct Case {
    const char* Name;
    std::vector<const char*> Terms;
    std::vector<std::pair<const char*, const char*>> Transferees;  // contract, name
    std::vector<std::pair<const char*, const char*>> Rows;         // from row 10: contract, transferee
  };
  // Rows follow the terms first and the transferees second: with terms A, B and transferees B/R1,
  // A/R2 the sheet shows A/R2 and then B/R1. The contract printed is the term's spelling, so term
  // "a" matched with transferee "A" prints "a".
  const Case cases[] = {
      {"one term, two transferees", {"A"}, {{"A", "R1"}, {"A", "R2"}}, {{"A", "R1"}, {"A", "R2"}}},
      {"in the terms' order", {"A", "B"}, {{"B", "R1"}, {"A", "R2"}}, {{"A", "R2"}, {"B", "R1"}}},
      {"letters in either case", {"a"}, {{"A", "R1"}}, {{"a", "R1"}}},
      {"a pair that does not match takes no row", {"A", "C"}, {{"A", "R1"}, {"B", "R2"}}, {{"A", "R1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const IntfPtr<IFJM_GQZR_Item> schedule = Schedule(0);
    Terms(*schedule)->Clear();
    Transferees(*schedule)->Clear();
    for (const char* contract : c.Terms) AddTerm(*schedule, QString::fromUtf8(contract));
    for (const auto& [contract, name] : c.Transferees)
      AddTransferee(*schedule, QString::fromUtf8(contract), QString::fromUtf8(name));
    // A file left by the previous case would be moved aside by the new one and show up as a second
    // name in Files().
    QDir(folder).removeRecursively();
    // Schedule(1) stays without terms and transferees, so it adds no file and does not turn the
    // result into a failure.
    ASSERT_EQ(Export(), 0) << transferErrors->GetText().toStdString();
    ASSERT_EQ(Files(), QStringList{QStringLiteral("张一") + kFileTail});
    const TBook book = Read(Files().front());
    ASSERT_TRUE(book.Sheet);
    int row = 10;
    for (const auto& [contract, transferee] : c.Rows) {
      EXPECT_EQ(book.Cell(0, row), QStringLiteral("张一"));
      EXPECT_EQ(book.Cell(2, row), QString::fromUtf8(contract)) << row;
      EXPECT_EQ(book.Cell(12, row), QString::fromUtf8(transferee)) << row;
      ++row;
    }
    EXPECT_EQ(book.Cell(2, row), QString()) << "no further detail row";
  }
}

TEST_F(GQZRFBExportTest, TheHeaderAndTheDetailsCarryTheSchedulesValues) {
  const IntfPtr<IFJM_GQZR_Item> schedule = Schedule(0);
  // The value 1 ticks the third box of the header line, so it is not the position of the box.
  schedule->SetGQZRGRSDSSBLX(1);
  schedule->SetBTZQYMC(QStringLiteral("被投资企业"));
  schedule->SetBTZQYZCZB(Currency(1234.56));
  // Day 45306, counted from 1899-12-30, is 2024-01-15.
  schedule->SetGQZRSJ(TDateTime(45306.0));
  const IntfPtr<IFJM_GQZR_TRANSFEROR_Item> term = AddTerm(*schedule, QStringLiteral("HT-01"));
  term->SetSFFQDYNS(true);
  term->SetBZ(QStringLiteral("出让"));
  const IntfPtr<IFJM_GQZR_TRANSFEREE_Item> transferee = AddTransferee(*schedule, QStringLiteral("HT-01"));
  transferee->SetSRFLX(1);
  transferee->SetYGQCRFGX(2);
  transferee->SetBZ(QStringLiteral("受让"));
  // Seven pairs: the seventh is written into a row inserted at 16.
  for (int i = 2; i <= 7; ++i) AddTransferee(*schedule, QStringLiteral("HT-01"), QStringLiteral("R%1").arg(i));
  ASSERT_EQ(Export(), 0) << transferErrors->GetText().toStdString();

  const TBook book = Read(QStringLiteral("张一") + kFileTail);
  ASSERT_TRUE(book.Sheet);
  EXPECT_EQ(book.Cell(0, 1), QStringLiteral("所属期：2024年01月01日至2024年01月31日"));
  EXPECT_EQ(book.Cell(3, 2), QStringLiteral("□纳税人申报 □扣缴义务人申报 ■被投资企业申报"));
  EXPECT_EQ(book.Cell(0, 7), QStringLiteral("被投资企业"));
  EXPECT_EQ(book.Cell(3, 7), QStringLiteral("1234.56")) << "amounts are numbers";
  EXPECT_EQ(book.Cell(5, 7), QStringLiteral("2024-01-15"));
  // The 10 is the share that AddTerm gives each term.
  EXPECT_EQ(book.Cell(3, 10), QStringLiteral("10"));
  EXPECT_EQ(book.Cell(8, 10), QStringLiteral("是"));
  EXPECT_EQ(book.Cell(10, 10), QStringLiteral("自然人"));
  EXPECT_EQ(book.Cell(13, 10), QStringLiteral("非直系亲属"));
  // The remarks of the term and of the transferee share one cell, joined by a space.
  EXPECT_EQ(book.Cell(14, 10), QStringLiteral("出让 受让"));
  // Details start at row 10, so the seventh pair lands in row 10 + 6 = 16.
  EXPECT_EQ(book.Cell(12, 16), QStringLiteral("R7"));
  // R2 in row 11 never had its SRFLX set, so this is the text of the default value.
  EXPECT_EQ(book.Cell(10, 11), QStringLiteral("组织"));
  EXPECT_TRUE(book.Cell(0, 17).startsWith(QStringLiteral("填表说明"))) << "the template's notes moved down by one";
}

TEST_F(GQZRFBExportTest, SchedulesWithoutPairsWriteNothing) {
  // Terms without transferees: nothing exportable, and nothing written is no failure.
  AddTerm(*Schedule(0), QStringLiteral("A"));
  EXPECT_EQ(Export(), 0) << transferErrors->GetText().toStdString();
  EXPECT_EQ(Files(), QStringList());

  // Exportable schedules without a matching pair.
  AddTransferee(*Schedule(0), QStringLiteral("B"));
  AddTerm(*Schedule(1), QStringLiteral("C"));
  AddTransferee(*Schedule(1), QStringLiteral("D"));
  // Both schedules now have terms and transferees, but A/B and C/D do not pair up. Unlike the case
  // above this is a failure, reported once for the whole list.
  EXPECT_EQ(Export(), -1);
  EXPECT_EQ(ErrorTexts(), QStringList{QStringLiteral("当前无有效的导出数据。")});
  EXPECT_EQ(Files(), QStringList());

  EXPECT_EQ(transfers->ExportObjects(items.get(), QString(), 0, nullptr), -1);
  // The text of the previous failure is gone, so an export starts with an empty error list.
  EXPECT_EQ(ErrorTexts(), QStringList{QStringLiteral("未指定保存的文件名。")});
}

TEST_F(GQZRFBExportTest, EachScheduleGetsItsOwnFileInsideTheFolder) {
  Fill(*Schedule(0), QStringLiteral("A"));
  Fill(*Schedule(1), QStringLiteral("B"));
  ASSERT_EQ(Export(), 0) << transferErrors->GetText().toStdString();
  EXPECT_EQ(Files().size(), 2) << "the second file of the person moves the first aside";
  EXPECT_TRUE(Files().contains(QStringLiteral("张一") + kFileTail));

  // A name made of path parts stays inside the folder.
  Execute(QStringLiteral("UPDATE NSRJCXXZB SET XM = '../A/B' WHERE NSRID = 'P1'"));
  // The name was changed behind the person manager's back; without the reset it could still hand
  // out the old one.
  TaxNsrManager()->Reset();
  QDir(folder).removeRecursively();
  // Init links the new schedules to the renamed person. It also empties Schedule(1) again, which
  // is why one file is expected below.
  ASSERT_TRUE(transfers->Init(QString(), nullptr));
  Fill(*Schedule(0), QStringLiteral("A"));
  ASSERT_EQ(Export(), 0) << transferErrors->GetText().toStdString();
  EXPECT_EQ(Files(), QStringList{QStringLiteral(".._A_B") + kFileTail});
  // Used as a path, the name would lead from export/agent through ".." to export/A. Each slash
  // becomes an underscore instead, while the dots stay.
  EXPECT_FALSE(QFileInfo::exists(root.Path() + QStringLiteral("/export/A")));
}

TEST_F(GQZRFBExportTest, AMissingTemplateIsNamedWithItsPath) {
  const QString install = root.Path() + QStringLiteral("/install");
  CopyShippedCodeDicts(install);
  UseInstallDir(install);
  Fill(*Schedule(0), QStringLiteral("A"));
  EXPECT_EQ(Export(), -1);
  // The path is asked for after UseInstallDir, so that it points into the replaced directory.
  const QString path = GetSubAppInfo()->GetTemplatePath() + QStringLiteral("非居民_个人股东股权转让信息表.xls");
  EXPECT_EQ(ErrorTexts(), QStringList{QStringLiteral("模板文件【%1】不存在，请联系服务提供商。").arg(path)});
  UseInstallDir(QString());
}
