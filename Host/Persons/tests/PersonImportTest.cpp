// The import of persons from a workbook made from the shipped template.

#include "Host/Persons/PersonImport.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/IdentityNumber.h"
#include "Common/Framework/ServiceAccessors.h"

#include <QFile>

namespace {

// Gives each test a fresh manager state and the means to build import files: valid card numbers
// and workbooks derived from the shipped template. Workbook fills in the rows and returns the path
// that ImportPersons is called with.
class PersonImport : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    GetCurrentKjywr()->SetKJYWRID(7);
    TaxNsrManager()->Reset();
  }

  // A resident identity-card number of the index, with its check character.
  static QString CardNumber(int i) {
    // Twelve fixed digits, a two-digit day and a three-digit sequence make the 17 digits before
    // the check character. Index 10 gives day 11 and sequence 010, so 11010119800111010. The index
    // must stay within 0 to 999, or the number grows too long.
    const QString first = QStringLiteral("110101198001%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')) +
                          QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return first + ResidentIdCheckChar(first);
  }

  // The shipped template, read once per process: the compound-document
  // library of .xls files cannot start again after the host's services were
  // unloaded, so later tests start from a copy in the other format.
  static QString Template() {
    // Stays empty until the first call has worked out the path; later calls in the process return
    // at once without touching the shipped file.
    static QString copy;
    if (!copy.isEmpty()) return copy;
    const QString shipped = qEnvironmentVariable("BREVIK_STAGE_DIR") + QStringLiteral("/Help/") + PersonTemplateName();
    EXPECT_TRUE(QFile::exists(shipped)) << shipped.toStdString();
    const IntfPtr<IExcelService> excel = GetExcelService();
    EXPECT_TRUE(excel->OpenFile(shipped)) << excel->GetLastError().toStdString();
    copy = qEnvironmentVariable("BREVIK_DATA_ROOT") + QStringLiteral("/person-template.xlsx");
    EXPECT_TRUE(excel->SaveFile(copy)) << excel->GetLastError().toStdString();
    return copy;
  }

  // The template with one row per entry under its captions, saved as a new workbook.
  QString Workbook(const std::vector<QStringList>& rows) {
    const QString templ = Template();
    const IntfPtr<IExcelService> excel = GetExcelService();
    EXPECT_TRUE(excel->OpenFile(templ)) << excel->GetLastError().toStdString();
    // The import reads the sheet at index 0, so the template's active sheet has to be its first.
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
    // Entry r goes to sheet row r + 1, since row 0 holds the captions. Entries may be shorter than
    // the template; the cells to their right are left as they are.
    for (size_t r = 0; r < rows.size(); ++r)
      for (int c = 0; c < rows[r].size(); ++c) sheet->SetCellText(c, static_cast<int>(r) + 1, rows[r][c]);
    const QString file = root.Path() + QStringLiteral("/persons.xlsx");
    EXPECT_TRUE(excel->SaveFile(file)) << excel->GetLastError().toStdString();
    return file;
  }
};

}  // namespace

TEST_F(PersonImport, AThousandRowsWithTwoBadOnesStoreTheRestAndListThem) {
  // Template columns: 工号 姓名 证照类型 证照号码 国籍 性别 出生日期 任职受雇从业类型 任职受雇从业日期 离职日期
  // 联系电话 残疾 孤老 烈属.
  std::vector<QStringList> rows;
  // Even rows are card holders with sex and birth date left empty, to be derived from the number;
  // odd rows are passport holders who state both. The country comes as a caption in the first kind
  // and as a code in the second, so both ways of reading a dictionary value are covered.
  for (int i = 0; i < 1000; ++i) {
    const QString gh = QStringLiteral("E%1").arg(i, 4, 10, QLatin1Char('0'));
    if (i % 2 == 0)
      rows.push_back({gh,
                      QStringLiteral("居民%1").arg(i),
                      QStringLiteral("居民身份证"),
                      CardNumber(i),
                      QStringLiteral("中国"),
                      {},
                      {},
                      QStringLiteral("雇员"),
                      QStringLiteral("2020-01-01"),
                      {},
                      {},
                      i == 10 ? QStringLiteral("是") : QStringLiteral("否")});
    else
      rows.push_back({gh,
                      QStringLiteral("Foreigner %1").arg(i),
                      QStringLiteral("外国护照"),
                      QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')),
                      QStringLiteral("840"),
                      QStringLiteral("女"),
                      QStringLiteral("1980-02-03"),
                      QStringLiteral("其他"),
                      {},
                      {},
                      QStringLiteral("021-5550100")});
  }
  // Two bad rows: a wrong check digit, and a passport holder of no known country.
  rows[100][3] =
      rows[100][3].left(17) + (rows[100][3].endsWith(QLatin1Char('0')) ? QLatin1Char('1') : QLatin1Char('0'));
  // Row 501 is odd and so a passport row; the text is neither a caption nor a code of the country
  // dictionary.
  rows[501][4] = QStringLiteral("火星");
  const TPersonImportResult result = ImportPersons(Workbook(rows));
  ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
  EXPECT_EQ(result.Stored, 998);
  ASSERT_EQ(result.Refused.size(), 2u);
  // Entry 100 stands in sheet row index 101, which the user counts as 102. In the same way entry
  // 501 becomes 503.
  EXPECT_EQ(result.Refused[0].Row, 102);  // the captions are row 1
  // The name column stands left of the number, so the name is already in the person when the row
  // is refused.
  EXPECT_EQ(result.Refused[0].Name, QStringLiteral("居民100"));
  EXPECT_EQ(result.Refused[0].Reason, QStringLiteral("居民身份证号码校验位不正确，请检查。"));
  EXPECT_EQ(result.Refused[1].Row, 503);
  EXPECT_EQ(result.Refused[1].Reason, QStringLiteral("国籍（地区）[火星]不正确。"));

  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  store->Reset();
  const IntfPtr<INsrItems> persons = store->GetNsrItems();
  ASSERT_EQ(persons->GetCount(), 998);
  // A card holder got the birth date and sex from the number; the flags of the special kinds.
  const IntfPtr<INsrItem> resident = persons->GetNsrItem(persons->IndexOfZZHM(QStringLiteral("201"), CardNumber(10)));
  ASSERT_TRUE(resident);
  // Index 10 has day 10 % 28 + 1 = 11 in its number, hence the 11th of January 1980.
  EXPECT_EQ(static_cast<double>(resident->GetCSNY()), static_cast<double>(EncodeDate(1980, 1, 11)));
  // The 17th digit of a card number tells the sex, odd for male and even for female. Sequence 010
  // ends in 0, so the value is 2.
  EXPECT_EQ(resident->GetXB(), 2);
  EXPECT_TRUE(resident->GetSFCJ());
  // No column holds this flag; CompletePerson derives it from the disability entry that row 10
  // alone sets to "是".
  EXPECT_TRUE(resident->GetSFCJLSGL());
  const IntfPtr<INsrItem> foreigner =
      persons->GetNsrItem(persons->IndexOfZZHM(QStringLiteral("208"), QStringLiteral("P000001")));
  ASSERT_TRUE(foreigner);
  // Also without a column of its own: the flag follows from the passport as document type.
  EXPECT_TRUE(foreigner->GetSFWJR());
  // The workbook says "其他", and the person holds the dictionary code for it.
  EXPECT_EQ(foreigner->GetRZSGCYLX(), 99);
  EXPECT_EQ(foreigner->GetLXDH(), QStringLiteral("021-5550100"));
}

TEST_F(PersonImport, ARowOfAKnownDocumentUpdatesThatPersonAndDuplicatesAreRefused) {
  const QString number = CardNumber(1);
  // Document type, country and employment type are given as codes here, where the test above
  // mostly uses captions.
  const std::vector<QStringList> first = {{QStringLiteral("E1"),
                                           QStringLiteral("张三"),
                                           QStringLiteral("201"),
                                           number,
                                           QStringLiteral("156"),
                                           {},
                                           {},
                                           QStringLiteral("10"),
                                           QStringLiteral("2020-01-01"),
                                           {},
                                           {}}};
  ASSERT_EQ(ImportPersons(Workbook(first)).Stored, 1);
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  store->Reset();
  // Remembered to tell an update from a second person with the same document.
  const QString nsrid = store->GetNsrItems()->GetNsrItem(0)->GetNSRID();

  std::vector<QStringList> again = first;
  // Index 10 is the phone column, the one value that differs from the first import.
  again[0][10] = QStringLiteral("13900000000");
  // Copied after the phone was changed, so the two rows are identical and only the repeated
  // document can be the reason for a refusal.
  again.push_back(again[0]);
  const TPersonImportResult result = ImportPersons(Workbook(again));
  // Stored counts updated persons as well as new ones.
  EXPECT_EQ(result.Stored, 1);
  ASSERT_EQ(result.Refused.size(), 1u);
  // The message names the earlier row as the user counts it: the first person stands at index 1,
  // so it is row 2.
  EXPECT_EQ(result.Refused[0].Reason, QStringLiteral("与第2行的证照类型和证照号码重复。"));
  store->Reset();
  ASSERT_EQ(store->GetNsrItems()->GetCount(), 1);
  // The same id together with a count of one shows that the row went into the existing person.
  EXPECT_EQ(store->GetNsrItems()->GetNsrItem(0)->GetNSRID(), nsrid);
  EXPECT_EQ(store->GetNsrItems()->GetNsrItem(0)->GetLXDH(), QStringLiteral("13900000000"));
}

TEST_F(PersonImport, AWorkbookWithoutTheTemplatesColumnsStoresNothing) {
  const IntfPtr<IExcelService> excel = GetExcelService();
  excel->NewWorkBook();
  // The column comes first and the row second, so this is the caption and the next call puts a
  // name below it.
  excel->GetWorkBook()->GetActiveSheet()->SetCellText(0, 0, QStringLiteral("姓名"));
  excel->GetWorkBook()->GetActiveSheet()->SetCellText(0, 1, QStringLiteral("张三"));
  const QString file = root.Path() + QStringLiteral("/other.xlsx");
  ASSERT_TRUE(excel->SaveFile(file));
  const TPersonImportResult result = ImportPersons(file);
  // The check stops at the first required field without a column, in the order of the field table,
  // so one caption is named even when several are missing.
  EXPECT_EQ(result.Error, QStringLiteral("导入文件缺少[证照类型]列，请使用人员信息采集模板。"));
  EXPECT_EQ(result.Stored, 0);
  // Only the fixed eight characters are compared, because the rest of the message is the
  // spreadsheet service's own error text.
  EXPECT_EQ(ImportPersons(root.Path() + QStringLiteral("/missing.xlsx")).Error.left(8),
            QStringLiteral("读取导入文件失败"));
}
