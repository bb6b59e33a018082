/*
 * Runs the labour-remuneration manager's batch operations (copying an earlier month, listing
 * persons by summed income, changing a whole column) and checks what they would save and what they
 * report. Source rows and declarations are written straight into the tables, while the items to
 * change are built in memory. The test manager between the operation and its save records the
 * number of items and the options handed over, and can be told to fail. Errors pile up in the
 * manager's error info, so a test clears it, or reads its last entry, before judging the next
 * call.
 */
#include "BulkTestSupport.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Host/Services/ColumnDescriptions.h"

namespace {

using TLWBCManager = TTestManager<IKel_FJM_TaxItemManagerLWBC>;

class TakeOverBatch : public BulkTest {
 protected:
  void SetUp() override {
    BulkTest::SetUp();
    // At least one person must be registered, because ItemsWithIncome takes the register's first
    // entry for its items.
    AddPersons({QStringLiteral("N9|Zoe|E009")});
    manager = new TLWBCManager();
    ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
  }
  void TearDown() override {
    // Released before the base class tears down what the manager was initialised on, the reverse
    // of SetUp.
    manager = nullptr;
    BulkTest::TearDown();
  }
  // A labour-remuneration row of a month.
  void AddRow(const char* nsrid, const char* month, const char* sdxm, int sre) {
    // %3 puts the month into all four period columns. The withheld tax is fixed at 50, so that a
    // copy which kept it would be noticed.
    Exec(QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, KJYF, SDXM, SRE, YKJSE, QSRQ, ZZRQ) "
                        "VALUES (%1, '%2', '%3', '%3', '%4', %5, 50, '%3', '%3')")
             .arg(kTestAgent)
             .arg(QLatin1String(nsrid), QLatin1String(month), QLatin1String(sdxm))
             .arg(sre));
  }
  // Records a first declaration of the month with SBBZ 2, the state in which the batch operations
  // refuse to touch it.
  void Declare(const char* month) {
    Exec(QStringLiteral("INSERT INTO Kel_FJM_SBZB (KJYWRID, SDYF, SBCS, SBBZ) VALUES (%1, '%2', 1, 2)")
             .arg(kTestAgent)
             .arg(QLatin1String(month)));
  }
  // Builds one item per income, all for the same registered person. Nothing is stored here; the
  // items exist only in the returned list.
  IntfPtr<IKel_FJM_TaxItems> ItemsWithIncome(std::initializer_list<int> incomes) {
    IntfPtr<IKel_FJM_TaxItems> items;
    manager->NewTaxItems(items);
    for (const int income : incomes) {
      IntfPtr<IKel_FJM_TaxItem> item;
      EXPECT_EQ(manager->NewTaxItem(item, QString()), 0);
      item->SetNsr(TaxNsrManager()->GetKeyedNsrItems()->GetNsrItem(0));
      item->SetSRE(Currency(income));
      items->AddTaxItem(item.get());
    }
    return items;
  }

  IntfPtr<TLWBCManager> manager;
};

TEST_F(TakeOverBatch, AnEarlierMonthIsCopiedWithAReportOfWhatFailed) {
  // N2 is missing on purpose. In the optional fields, the fourth, 1, makes Carol abnormal, and the
  // fifth, 10, makes Eve an employee.
  AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N3|Carol|E003|1"), QStringLiteral("N4|Dan|E004"),
              QStringLiteral("N5|Eve|E005|0|10")});
  AddRow("N1", "201902", "0401", 1000);
  AddRow("N2", "201902", "0404", 2000);  // the person left the register
  AddRow("N3", "201902", "0401", 3000);  // abnormal now
  AddRow("N4", "201902", "0404", 4000);
  AddRow("N5", "201902", "0401", 5000);  // an employee

  // The current month is 201903, so naming it as the source is refused: a month cannot be copied
  // onto itself.
  EXPECT_EQ(manager->ImportFromPreMonth(QStringLiteral("201903"), 0, nullptr, nullptr), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetCode(), kSourceMonthErrorCode);

  // Without this the refusal above would still be in the error info when the second call is
  // judged.
  manager->GetErrorInfo()->Clear();
  IntfPtr<IKel_FJM_TaxItems> result;
  manager->NewTaxItems(result);
  ASSERT_EQ(manager->ImportFromPreMonth(QStringLiteral("201902"), 0, result.get(), nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();
  // Labour remuneration is paid to persons that are no employees: they are copied.
  EXPECT_EQ(manager->Saved, 2);
  // A single option string for two copies: they are handed over together as one list.
  EXPECT_EQ(manager->Options, QStringList{QStringLiteral("SAVETYPE=INSERT;")});
  ASSERT_EQ(result->GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    IntfPtr<IKel_FJM_TaxItem> row;
    result->GetTaxItem(i, row);
    EXPECT_EQ(row->GetSDYF(), QStringLiteral("201903"));
    // The source rows hold 50 here; a copy starts the new month with nothing withheld.
    EXPECT_EQ(row->GetYKJSE(), Currency());
  }
  const QString report = ReportOf(*manager);
  // Five source rows: N1 and N4 are copied, while N2, N3 and N5 each fail for a different reason,
  // which gives 2 and 3. Failed rows do not make the import itself fail.
  EXPECT_TRUE(report.contains(Utf8("成功复制【2】条，失败【3】条"))) << report.toStdString();
  EXPECT_EQ(report.count(Utf8("该纳税人不存在。")), 1) << report.toStdString();
  EXPECT_EQ(report.count(Utf8("人员状态为[非正常]。")), 1) << report.toStdString();
  EXPECT_TRUE(report.contains(Utf8("姓名[Eve] 证照类型[外国护照] 证照号码[E005]，雇员不允许填写劳务报酬所得")))
      << report.toStdString();
}

// Kind 1 lists the persons whose incomes sum to zero and kind 2 those with another sum; kind 3 is
// refused.
TEST_F(TakeOverBatch, TheZeroIncomeLoaderSumsAPersonsRows) {
  AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N2|Bob|E002")});
  IntfPtr<IKel_FJM_TaxItems> items;
  manager->NewTaxItems(items);
  const auto add = [&](const char* nsrid, int income) {
    IntfPtr<IKel_FJM_TaxItem> item;
    ASSERT_EQ(manager->NewTaxItem(item, QString()), 0);
    item->SetNSRID(QLatin1String(nsrid));
    item->SetSRE(Currency(income));
    items->Add(item.get());
  };
  add("N1", 100);
  add("N1", -100);  // Alice's income sums to nothing
  // One zero row does not make Bob a person without income: 0 + 50 = 50, so he belongs to kind 2
  // only.
  add("N2", 0);
  add("N2", 50);
  const auto names = [&](int kind) {
    IntfPtr<INsrItems> persons;
    EXPECT_EQ(manager->LoadNsrByOption(persons, true, QString(), kind, nullptr, items.get()), 0);
    QStringList list;
    // The load is checked with EXPECT, which does not stop the test, so the loop must cope with a
    // null list.
    for (int i = 0; persons && i < persons->GetCount(); ++i) list << persons->GetNsrItem(i)->GetXM();
    return list;
  };
  EXPECT_EQ(names(1), QStringList{QStringLiteral("Alice")});
  EXPECT_EQ(names(2), QStringList{QStringLiteral("Bob")});
  IntfPtr<INsrItems> none;
  EXPECT_EQ(manager->LoadNsrByOption(none, true, QString(), 3, nullptr, items.get()), -1);
}

TEST_F(TakeOverBatch, DividingAColumnRoundsMoneyAndTruncatesWholeNumbers) {
  // A whole-number column of the test's own over the items' data source.
  IntfPtr<IColumnInfo> source(new TColumnInfo());
  // Declared as an integer column so that the division takes the whole-number path. The change
  // names its column by caption, not by field name.
  source->SetFieldName(QStringLiteral("SJLY"));
  source->SetCaption(Utf8("数据来源"));
  source->SetDataType(kColumnInteger);
  manager->AddColumnInfo(source.get());

  const IntfPtr<IKel_FJM_TaxItems> items = ItemsWithIncome({10});
  IntfPtr<IKel_FJM_TaxItem> item;
  items->GetTaxItem(0, item);
  item->SetSJLY(10);
  ASSERT_EQ(manager->ModifyEntireColumn(items.get(), Utf8("÷"), Utf8("收入"), QStringLiteral("3"), nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();
  // 10 / 3 = 3.33333..., of which Currency keeps four decimals.
  EXPECT_EQ(item->GetSRE().ToString(), QStringLiteral("3.3333")) << ReportOf(*manager).toStdString();
  EXPECT_EQ(manager->Options, QStringList{QStringLiteral("SAVETYPE=UPDATE;")});
  ASSERT_EQ(manager->ModifyEntireColumn(items.get(), Utf8("÷"), Utf8("数据来源"), QStringLiteral("3"), nullptr), 0);
  // The same division on a whole number drops the fraction: 10 / 3 gives 3.
  EXPECT_EQ(item->GetSJLY(), 3);
  EXPECT_TRUE(ReportOf(*manager).contains(Utf8("共处理[1]条信息，其中成功编辑[1]条。")));

  // Refusals: an operator on a text column, an unknown column, an empty list.
  manager->GetErrorInfo()->Clear();
  EXPECT_EQ(manager->ModifyEntireColumn(items.get(), Utf8("＋"), Utf8("姓名"), QStringLiteral("1"), nullptr), -1);
  EXPECT_TRUE(ReportOf(*manager).contains(Utf8("不支持的操作[＋]。")));
  // A refused operator still produces a report, with no item counted as edited.
  EXPECT_TRUE(ReportOf(*manager).contains(Utf8("其中成功编辑[0]条")));
  EXPECT_EQ(manager->ModifyEntireColumn(items.get(), Utf8("＋"), Utf8("没有"), QStringLiteral("1"), nullptr), -1);
  // The list still holds the errors of the refusal before, so only the last entry belongs to this
  // call.
  EXPECT_EQ(manager->GetErrorInfo()->GetErrorCode(manager->GetErrorInfo()->GetCount() - 1), kUnknownColumnErrorCode);
  IntfPtr<IKel_FJM_TaxItems> empty;
  manager->NewTaxItems(empty);
  EXPECT_EQ(manager->ModifyEntireColumn(empty.get(), Utf8("="), Utf8("收入"), QStringLiteral("1"), nullptr),
            kNothingToDo);
}

// The change is made on the items themselves before the save, so a failure has to put the old
// values back.
TEST_F(TakeOverBatch, AFailedSaveLeavesTheItemsAsTheyWereSaved) {
  const IntfPtr<IKel_FJM_TaxItems> items = ItemsWithIncome({10, 20});
  manager->FailSave = true;
  EXPECT_EQ(manager->ModifyEntireColumn(items.get(), Utf8("＋"), Utf8("收入"), QStringLiteral("100"), nullptr), -1);
  // Counts the items handed to the save, not those stored: both got there although the save fails.
  EXPECT_EQ(manager->Saved, 2);
  for (const int i : {0, 1}) {
    IntfPtr<IKel_FJM_TaxItem> item;
    items->GetTaxItem(i, item);
    // The attempted values were 110 and 120; after the failure the items read 10 and 20 again.
    EXPECT_EQ(item->GetSRE(), Currency(10 * (i + 1)));
  }
  EXPECT_TRUE(ReportOf(*manager).contains(Utf8("保存失败")));
  // A division by zero ends the change before anything is saved, and nothing stays changed.
  manager->FailSave = false;
  // -1 marks that no save was reached, which tells an aborted change from one that went as far as
  // saving.
  manager->Saved = -1;
  EXPECT_EQ(manager->ModifyEntireColumn(items.get(), Utf8("÷"), Utf8("收入"), QStringLiteral("0"), nullptr), -1);
  // The exception of the division ends inside the manager and comes out as an error entry and the
  // result -1.
  EXPECT_EQ(manager->GetErrorInfo()->GetErrorCode(manager->GetErrorInfo()->GetCount() - 1), kExceptionErrorCode);
  EXPECT_EQ(manager->Saved, -1);
  IntfPtr<IKel_FJM_TaxItem> first;
  items->GetTaxItem(0, first);
  EXPECT_EQ(first->GetSRE(), Currency(10));
}

// Changing a column, copying a month and generating zero-income rows must all give the same
// refusal. The whole text is compared, so the error info is cleared between the calls.
TEST_F(TakeOverBatch, ADeclaredMonthTakesNoNewRows) {
  Declare("201903");
  const IntfPtr<IKel_FJM_TaxItems> items = ItemsWithIncome({10});
  const QString refusal = Utf8("发放月份[201903]的数据已经正常申报，不能再重新生成数据！");
  EXPECT_EQ(manager->ModifyEntireColumn(items.get(), Utf8("="), Utf8("收入"), QStringLiteral("1"), nullptr), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetCode(), kMonthDeclaredErrorCode);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(), refusal);
  manager->GetErrorInfo()->Clear();
  EXPECT_EQ(manager->ImportFromPreMonth(QStringLiteral("201902"), 0, nullptr, nullptr), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(), refusal);
  manager->GetErrorInfo()->Clear();
  EXPECT_EQ(manager->GenerateZeroSRObjects(nullptr, nullptr, QString(), nullptr), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(), refusal);
  // Still the starting value: none of the three operations got as far as a save.
  EXPECT_EQ(manager->Saved, -1);
}

}  // namespace
