// The relief-matters schedule: a summary per tax item that carries reduced
// tax or tax-free income, its fill state from the relief items saved for it,
// the checks against the relief dictionary, the invalid summaries left when
// the amount goes, and a declared month that refuses every write.

#include "ResidentTestSupport.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/YKYJJMXXManagerIntf.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// For the literals with Chinese text held as plain char strings; QLatin1String would turn each
// byte into a character of its own and no comparison would match.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Two managers over one database: wages stores the tax items whose amounts call for relief, and
// relief derives the summaries from them. Tests therefore store first, load next and look at the
// lists last.
class ResidentReliefTest : public ResidentTest {
 protected:
  void SetUp() override {
    ResidentTest::SetUp();
    AddTwoEmployees();
    wages = Categories()->GetGZXJManager();
    relief = Categories()->GetJMXXManager().As<IKel_YKYJ_JMXXManager>();
    ASSERT_TRUE(relief);
  }
  void TearDown() override {
    // As members these would otherwise live until the fixture object is destroyed, which is after
    // the base TearDown has run.
    relief = nullptr;
    wages = nullptr;
    ResidentTest::TearDown();
  }
  // A's March wage item with the reduced tax and tax-free income, stored.
  void StoreWage(const char* jmse, const char* mssd, const char* option = "SAVETYPE=INSERT;") {
    // Person and income stay the same in every call, so a later call with SAVETYPE=UPDATE changes
    // the amounts of the item already stored. The first amount decides the reduced-tax list, the
    // second the tax-free list; "0" means no summary there.
    const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*wages, QStringLiteral("A"), QStringLiteral("30000"));
    item->SetValue(QStringLiteral("JMSE"), QLatin1String(jmse));
    item->SetValue(QStringLiteral("MSSD"), QLatin1String(mssd));
    // A failed ASSERT leaves this helper but not the test that called it, so later checks may fail
    // as a consequence.
    ASSERT_EQ(wages->SaveTaxItem(item.get(), QLatin1String(option)), 0)
        << wages->GetErrorInfo()->GetText().toStdString();
  }
  void Load() { ASSERT_EQ(relief->LoadSummarys(QString(), 0), 0) << relief->GetErrorInfo()->GetText().toStdString(); }
  // A working copy of the loaded summary with one item.
  IntfPtr<IKel_YKYJ_JMSummary> Filled(IKel_YKYJ_JMSummary& source, const char* jmsx, const char* jmxz,
                                      const char* jmje) {
    // Working on a copy keeps the loaded summary as it was, which lets one summary serve all the
    // faulty cases in turn. The items are cleared so that the copy ends up with exactly one,
    // whatever the source held.
    const IntfPtr<IKel_YKYJ_JMSummary> copy = relief->NewJMSummary();
    copy->Assign(&source);
    copy->GetItems()->Clear();
    const IntfPtr<IKel_YKYJ_JMItem> item = relief->NewJMItem();
    item->SetJMSX(QLatin1String(jmsx));
    item->SetJMXZ(QLatin1String(jmxz));
    item->SetJMJE(Currency::Parse(QString::fromLatin1(jmje)));
    copy->GetItems()->AddJMItem(item.get());
    return copy;
  }
  // The month's record with the declaration flag, stored by the wage save.
  void Declare(int sbbz) {
    // An UPDATE creates no record, so a wage must have been saved before this is called. In these
    // tests 2 is a declared month and 1 one that still accepts changes.
    Execute(QStringLiteral("UPDATE Kel_YKYJ_SBZB SET SBBZ = %1 WHERE KJYWRID = 12 AND SDYF = '202403'").arg(sbbz));
    // Reading the flag back catches an UPDATE that matched no row.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT SBBZ FROM Kel_YKYJ_SBZB WHERE SDYF = '202403'")), QString::number(sbbz));
    // The flag was changed in the table behind the declare manager's back, so the manager is reset
    // before anything relies on it.
    Categories()->GetDeclareManager()->ReSet();
  }
  // Counts the whole table, not one person's rows, and returns the number as text.
  QString StoredItems() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_JMSXB")); }

  IntfPtr<IKel_YKYJ_TaxItemManager> wages;
  IntfPtr<IKel_YKYJ_JMXXManager> relief;
};

TEST_F(ResidentReliefTest, ASummaryIsFilledByItemsOfAnAllowedMatterAndNatureThatMakeItsAmount) {
  StoreWage("100", "0");
  Load();
  ASSERT_EQ(relief->GetJMSESummarys()->GetCount(), 1);
  EXPECT_EQ(relief->GetMSSDSummarys()->GetFillState(), 4) << "no tax-free income: nothing to fill";
  const IntfPtr<IKel_YKYJ_JMSummary> summary = relief->GetJMSESummarys()->GetSummary(0);
  EXPECT_EQ(summary->GetTotal(), Currency(100));
  EXPECT_EQ(summary->GetSDXM(), QStringLiteral("0101"));
  EXPECT_EQ(summary->GetNsr()->GetXM(), Utf8("甲"));
  // The fill states met in this test: 1 has no items yet, 2 has items that make the amount, 3 has
  // items that no longer make it, and 4 is a list with nothing to fill.
  EXPECT_EQ(summary->GetFillState(), 1);
  // One unfilled summary is enough to hold back the declaration, and the message names the person
  // and the kind.
  EXPECT_FALSE(relief->CanDeclare());
  EXPECT_TRUE(relief->GetErrorInfo()->GetText().contains(Utf8("[甲]的正常工资薪金所得尚未填写减免事项附表。")));

  // Faults of the items: each refused by the check and by the save, nothing stored.
  struct TCase {
    const char* Name;
    const char* Jmsx;
    const char* Jmxz;
    const char* Jmje;
    const char* Message;
  };
  // The summary's amount is 100 and each row spoils one thing. The fourth pairs a tax-free matter
  // with its own nature, yet on reduced tax it is refused with the message about the nature, not
  // the matter. The last gives 60 against 100, and the message quotes both figures.
  const TCase cases[] = {
      {"amount left at 0", "JS05-01", "JS05-01-1", "0", "请先填写完整信息。"},
      {"unknown matter", "XX", "JS05-01-1", "100", "请填写的减免事项不正确。"},
      {"nature of another matter", "JS05-01", "JS05-02-1", "100", "请填写的减免性质不正确。"},
      {"tax-free matter on reduced tax", "MS04-01", "MS04-01-1", "100", "请填写的减免性质不正确。"},
      {"total other than the amount", "JS05-01", "JS05-01-1", "60",
       "减免税额合计60.00元与所得的减免税额100.00元不一致。"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const IntfPtr<IKel_YKYJ_JMSummary> copy = Filled(*summary, c.Jmsx, c.Jmxz, c.Jmje);
    EXPECT_EQ(relief->VerifyJMSummary(copy.get()), -1);
    EXPECT_TRUE(relief->GetErrorInfo()->GetText().contains(Utf8(c.Message)))
        << relief->GetErrorInfo()->GetText().toStdString();
    // The save must refuse by itself, since a caller may come to it without verifying first.
    EXPECT_EQ(relief->SaveJMSummary(copy.get(), nullptr), -1);
  }
  EXPECT_EQ(StoredItems(), QStringLiteral("0"));

  const IntfPtr<IKel_YKYJ_JMSummary> copy = Filled(*summary, "JS05-01", "JS05-01-2", "100");
  EXPECT_EQ(relief->VerifyJMSummary(copy.get()), 0) << relief->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(relief->SaveJMSummary(copy.get(), nullptr), 0) << relief->GetErrorInfo()->GetText().toStdString();
  // The state is read from a new load, so it reflects the stored items and not the copy in memory.
  Load();
  const IntfPtr<IKel_YKYJ_JMSummary> saved = relief->GetJMSESummarys()->GetSummary(0);
  EXPECT_EQ(saved->GetFillState(), 2);
  ASSERT_EQ(saved->GetItems()->GetCount(), 1);
  EXPECT_EQ(saved->GetItems()->GetJMItem(0)->GetJMXZ(), QStringLiteral("JS05-01-2"));
  EXPECT_TRUE(relief->CanDeclare()) << relief->GetErrorInfo()->GetText().toStdString();

  // The amount changes on the tax item: the stored items no longer make it.
  StoreWage("120", "0", "SAVETYPE=UPDATE;");
  Load();
  // The stored item still says 100 while the wage now carries 120.
  EXPECT_EQ(relief->GetJMSESummarys()->GetSummary(0)->GetFillState(), 3);
  EXPECT_FALSE(relief->CanDeclare());
}

TEST_F(ResidentReliefTest, ItemsWhoseAmountIsGoneAreInvalidUntilCleared) {
  StoreWage("0", "500");
  Load();
  ASSERT_EQ(relief->GetMSSDSummarys()->GetCount(), 1);
  EXPECT_EQ(relief->GetJMSESummarys()->GetCount(), 0);
  const IntfPtr<IKel_YKYJ_JMSummary> copy =
      Filled(*relief->GetMSSDSummarys()->GetSummary(0), "MS04-04", "MS04-04-2", "500");
  ASSERT_EQ(relief->SaveJMSummary(copy.get(), nullptr), 0) << relief->GetErrorInfo()->GetText().toStdString();

  // With both amounts at 0 the tax item calls for no summary, but the relief item saved for the
  // 500 is still stored. It moves to the invalid list, which does not hold back the declaration.
  StoreWage("0", "0", "SAVETYPE=UPDATE;");
  Load();
  EXPECT_EQ(relief->GetMSSDSummarys()->GetCount(), 0);
  ASSERT_EQ(relief->GetInvalidSummarys()->GetCount(), 1);
  EXPECT_EQ(relief->GetInvalidSummarys()->GetSummary(0)->GetJMLX(), kJMKindTaxFree);
  EXPECT_TRUE(relief->CanDeclare()) << "an empty schedule passes";

  // A declared month keeps what it declared.
  Declare(2);
  EXPECT_EQ(relief->ClearInvalidSummarys(), -1);
  EXPECT_EQ(relief->GetErrorInfo()->GetText(), Utf8("您本月[2024年03月]数据已经申报，不能修改明细数据！"));
  // The refused clearing has left the stored item in place.
  EXPECT_EQ(StoredItems(), QStringLiteral("1"));
  // Taking the flag back lets the same call succeed below, which shows that the flag alone caused
  // the refusal.
  Declare(1);

  ASSERT_EQ(relief->ClearInvalidSummarys(), 0) << relief->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(StoredItems(), QStringLiteral("0"));
  Load();
  EXPECT_EQ(relief->GetInvalidSummarys()->GetCount(), 0);
}

TEST_F(ResidentReliefTest, ADeclaredMonthRefusesSavesWhateverTheCallerBelieves) {
  StoreWage("100", "0");
  Load();
  // Filled while the month was still open, with an item that makes the full 100. The declared flag
  // is thus the one reason left for a refusal, both for the single save and for the list.
  const IntfPtr<IKel_YKYJ_JMSummary> copy =
      Filled(*relief->GetJMSESummarys()->GetSummary(0), "JS05-01", "JS05-01-1", "100");
  Declare(2);
  EXPECT_EQ(relief->SaveJMSummary(copy.get(), nullptr), -1);
  const IntfPtr<IKel_YKYJ_JMSummarys> list = relief->NewJMSummarys();
  list->AddSummary(copy.get());
  EXPECT_EQ(relief->SaveJMSummarys(list.get(), QString(), nullptr), -1);
  EXPECT_EQ(relief->GetErrorInfo()->GetText(), Utf8("您本月[2024年03月]数据已经申报，不能修改明细数据！"));
  EXPECT_EQ(StoredItems(), QStringLiteral("0"));
}

// The template's headers read back, a sheet filled on it imports its rows into
// the month's summaries with a report naming the rows refused, and the export
// writes every summary's items.
TEST_F(ResidentReliefTest, TheScheduleGoesThroughItsTemplateIntoTheMonthAndOutToAWorkbook) {
  StoreWage("100", "0");
  Load();
  QTemporaryDir folder;
  const QString templet = folder.filePath(QStringLiteral("template.xls"));
  ASSERT_EQ(relief->ExportTemplate(templet, nullptr), 0) << relief->GetErrorInfo()->GetText().toStdString();
  const IntfPtr<IExcelService> excel = GetExcelService();
  ASSERT_TRUE(excel->OpenFile(templet));
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  // Cells are addressed column first, then row: this is the fourth heading of row 0.
  ASSERT_EQ(sheet->GetCellText(3, 0), Utf8("*证照号码"));
  // The sheet holds captions, not codes, so the caption is taken from the dictionary the import
  // can match it against.
  const QString identity = GetZZLXCodeDict()->GetCaption(QStringLiteral("201"));
  // Both rows carry the same relief; they differ in the person. IDX belongs to nobody stored, so
  // the second row must be refused.
  const QStringList rows{
      QStringLiteral("A|甲|%1|IDA|正常工资薪金所得|减税|残疾、孤老人员和烈属的所得|残疾人员的所得|100").arg(identity),
      QStringLiteral("X|戊|%1|IDX|正常工资薪金所得|减税|残疾、孤老人员和烈属的所得|残疾人员的所得|100").arg(identity)};
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList cells = rows[r].split(QLatin1Char('|'));
    // Row 0 holds the headings, so the data starts at row 1. The second entry lands on row 2,
    // which the report, counting from one, calls row 3.
    for (int c = 0; c < cells.size(); ++c) sheet->SetCellText(c, r + 1, cells[c]);
  }
  const QString filled = folder.filePath(QStringLiteral("filled.xls"));
  ASSERT_TRUE(excel->SaveFile(filled));
  // Closed before the import opens the saved workbook.
  excel->CloseFile();

  const IntfPtr<IKel_YKYJ_JMSummarys> read = relief->NewJMSummarys();
  // A refused row does not fail the import: it returns 0 with the good row in the list and the
  // refused one in the report.
  ASSERT_EQ(relief->ImportJMFromFile(filled, read.get(), nullptr), 0)
      << relief->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(read->GetCount(), 1);
  // The captions in the sheet have been turned back into the code of the nature.
  EXPECT_EQ(read->GetSummary(0)->GetItems()->GetJMItem(0)->GetJMXZ(), QStringLiteral("JS05-01-1"));
  const IntfPtr<IErrorInfo> errors = relief->GetErrorInfo();
  ASSERT_EQ(errors->GetCount(), 1);
  ASSERT_EQ(errors->GetErrorCode(0), kReportFileErrorCode);
  // Under this error code the text is the path of the report file, not a message to show.
  QFile report(errors->GetErrorText(0));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(report.readAll());
  EXPECT_TRUE(text.contains(Utf8("成功读取1条减免信息，失败1条。"))) << text.toStdString();
  EXPECT_TRUE(text.contains(Utf8("第3行：当前企业没有证照号码为[IDX]的人员信息，请检查。"))) << text.toStdString();
  ASSERT_EQ(relief->SaveJMSummarys(read.get(), QString(), nullptr), 0)
      << relief->GetErrorInfo()->GetText().toStdString();
  Load();
  // State 2 after a new load shows that the imported 100 was stored and makes the wage's amount.
  EXPECT_EQ(relief->GetJMSESummarys()->GetSummary(0)->GetFillState(), 2);

  const QString exported = folder.filePath(QStringLiteral("export.xls"));
  ASSERT_EQ(relief->ExportObjects(relief->GetJMSESummarys().get(), relief->GetMSSDSummarys().get(), exported), 0)
      << relief->GetErrorInfo()->GetText().toStdString();
  ASSERT_TRUE(excel->OpenFile(exported));
  const IntfPtr<IExcelSheet> out = excel->GetWorkBook()->GetActiveSheet();
  // The heading row and one item; the tax-free list is empty and adds nothing.
  EXPECT_EQ(out->GetRowCount(), 2);
  EXPECT_EQ(out->GetCellText(1, 1), Utf8("甲"));
  // The export writes the caption of the nature, in the form the import reads.
  EXPECT_EQ(out->GetCellText(7, 1), Utf8("残疾人员的所得"));
  excel->CloseFile();
}

}  // namespace
