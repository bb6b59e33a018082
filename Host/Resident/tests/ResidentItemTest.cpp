// The resident items through their managers: values by path stored and
// read back for every kind, the subtotals, the checks, and the totals,
// pages and order of a load.

#include "ResidentTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using TGetter = IntfPtr<IKel_YKYJ_TaxItemManager> (IKel_YKYJ_CategoryManager::*)();

class ResidentItemTest : public ResidentTest {};

// An unreadable text yields an empty array, the same as an item without records.
QJsonArray Records(const QString& info) { return QJsonDocument::fromJson(info.toUtf8()).array(); }

TEST_F(ResidentItemTest, EveryKindStoresAndReadsBackItsValuesByPath) {
  struct TCase {
    const char* Name;
    // A pointer to the member function, so the table can be laid out without calling a getter;
    // each manager is fetched in its own turn of the loop.
    TGetter Getter;
    int PersonType;
    const char* SDXM;
    // Stands where a case names no path; QNJ alone replaces it, by BQQTKC.QT.
    const char* OtherPath = "BQQTKC.SYJKBX";  // the bonus deducts no insurance
  };
  // clang-format off
  const TCase cases[] = {
      {"GZXJ", &IKel_YKYJ_CategoryManager::GetGZXJManager, kEmployee, ""},
      {"QNJ", &IKel_YKYJ_CategoryManager::GetQNJManager, kEmployee, "", "BQQTKC.QT"},
      {"NJLQ", &IKel_YKYJ_CategoryManager::GetNJLQManager, kOther, ""},
      {"JCHT", &IKel_YKYJ_CategoryManager::GetJCHTManager, kEmployee, ""},
      {"TQTX", &IKel_YKYJ_CategoryManager::GetTQTXManager, kEmployee, ""},
      {"GQJL", &IKel_YKYJ_CategoryManager::GetGQJLManager, kEmployee, ""},
      {"LWBC", &IKel_YKYJ_CategoryManager::GetLWBCManager, kOther, "0404"},
      {"LWBCAccumulate", &IKel_YKYJ_CategoryManager::GetLWBCAccumulateManager, kBroker, "0403"},
      {"GCSD", &IKel_YKYJ_CategoryManager::GetGCSDManager, kEmployee, ""},
      {"TXQSD", &IKel_YKYJ_CategoryManager::GetTXQSDManager, kOther, ""},
  };
  // clang-format on
  for (const TCase& kind : cases) {
    SCOPED_TRACE(kind.Name);
    // Three values inside a group and one on the item itself, so both forms of path are written
    // and read.
    const QString paths[] = {QStringLiteral("BQZXKC.ZFGJJ"), QLatin1String(kind.OtherPath),
                             QStringLiteral("LJZXFJKC.ZNJYZC"), QStringLiteral("BZ")};
    // One person per kind, such as P_GZXJ, registered with the person type that the case gives.
    const QString nsrId = QStringLiteral("P_") + QLatin1String(kind.Name);
    AddPerson(nsrId, QStringLiteral("张三"), kind.PersonType);
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager = (Categories().get()->*kind.Getter)();
    const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*manager, nsrId, QStringLiteral("10000"), QLatin1String(kind.SDXM));
    ASSERT_TRUE(item);
    // 1200.5 has to come back as 1200.50, and the apostrophe in O'Brien would break an SQL
    // statement that pasted the value in unescaped.
    const QString values[] = {QStringLiteral("1200.5"), QStringLiteral("200"), QStringLiteral("2000"),
                              QStringLiteral("O'Brien")};
    for (int i = 0; i < 4; ++i) manager->SetItemValue(item.get(), paths[i], values[i]);
    item->SetValue(QStringLiteral("YEARNUM"), QStringLiteral("3"));
    ASSERT_EQ(manager->SaveTaxItem(item.get(), QStringLiteral("SAVETYPE=INSERT;")), 0)
        << manager->GetErrorInfo()->GetText().toStdString();
    EXPECT_EQ(item->GetTagValue(QStringLiteral("SAVERESULT")), QStringLiteral("1"));

    IntfPtr<IKel_YKYJ_TaxItems> loaded = Load(*manager);
    ASSERT_EQ(loaded->GetCount(), 1);
    IntfPtr<IKel_YKYJ_TaxItem> read;
    loaded->GetTaxItem(0, read);
    // A different object from the one saved: the values checked next have come through the
    // database and not from memory.
    ASSERT_NE(read.get(), item.get());
    EXPECT_EQ(manager->GetItemValueText(read.get(), paths[0]), QStringLiteral("1200.50"));
    EXPECT_EQ(manager->GetItemValueText(read.get(), paths[1]), QStringLiteral("200.00"));
    EXPECT_EQ(manager->GetItemValueText(read.get(), paths[2]), QStringLiteral("2000.00"));
    EXPECT_EQ(read->GetValue(QStringLiteral("BZ")), QStringLiteral("O'Brien"));
    EXPECT_EQ(read->GetValue(QStringLiteral("XM")), QStringLiteral("张三"));
    EXPECT_EQ(read->GetGXBZ(), 1);

    manager->SetItemValue(read.get(), QStringLiteral("SRE"), QStringLiteral("12000"));
    ASSERT_EQ(manager->SaveObjects(ListOf(*manager, {read.get()}).get(), QStringLiteral("SAVETYPE=UPDATE;"), nullptr),
              0)
        << manager->GetErrorInfo()->GetText().toStdString();
    loaded = Load(*manager);
    // Still one item: the update changed the stored row and did not add a second.
    ASSERT_EQ(loaded->GetCount(), 1);
    loaded->GetTaxItem(0, read);
    EXPECT_EQ(manager->GetItemValueText(read.get(), QStringLiteral("SRE")), QStringLiteral("12000.00"));

    // Deleting goes through the same call with another option, and the list just loaded serves as
    // the set to delete.
    ASSERT_EQ(manager->SaveObjects(loaded.get(), QStringLiteral("SAVETYPE=DELETE;"), nullptr), 0);
    EXPECT_EQ(Load(*manager)->GetCount(), 0);
  }
}

TEST_F(ResidentItemTest, RecalculateAddsUpTheSubtotals) {
  AddPerson(QStringLiteral("A"), QStringLiteral("甲"), kEmployee);
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*wages, QStringLiteral("A"), QStringLiteral("20000"));
  const std::pair<const char*, const char*> values[] = {
      {"BQZXKC.JBYLAOBXF", "800"}, {"BQZXKC.JBYLBXF", "200"},   {"BQZXKC.SYBXF", "50"},
      {"BQZXKC.ZFGJJ", "1200"},    {"LJZXFJKC.ZNJYZC", "2000"}, {"LJZXFJKC.YYEZHZC", "2000"},
      {"LJZXFJKC.SYLRZC", "3000"}, {"BQQTKC.NJ", "100"},        {"BQQTKC.QT", "50.5"},
  };
  // Only single amounts are set, no subtotal, so the sums below have to come from Recalculate.
  for (const auto& [path, value] : values) item->SetValue(QLatin1String(path), QLatin1String(value));
  EXPECT_EQ(item->Recalculate(0), 0);
  // 800 + 200 + 50 + 1,200 = 2,250.
  EXPECT_EQ(wages->GetItemValueText(item.get(), QStringLiteral("BQZXKC.BQZXKCHJ")), QStringLiteral("2250.00"));
  // Infant care counts among the special additional deductions.
  EXPECT_EQ(wages->GetItemValueText(item.get(), QStringLiteral("LJZXFJKC.BQZXFJKCHJ")), QStringLiteral("7000.00"));
  // 100 + 50.5 = 150.50.
  EXPECT_EQ(wages->GetItemValueText(item.get(), QStringLiteral("BQQTKC.BQQTKCHJ")), QStringLiteral("150.50"));
}

TEST_F(ResidentItemTest, TheChecksLeaveRecordsOfTheVerificationText) {
  AddPerson(QStringLiteral("E"), QStringLiteral("雇员"), kEmployee);
  AddPerson(QStringLiteral("O"), QStringLiteral("其他人"), kOther);
  AddPerson(QStringLiteral("S"), QStringLiteral("营销员"), kSalesperson);
  // The last argument marks this person as abnormal; the three above keep the default. NOBODY in
  // the table below has no such call and so stands for an unknown person.
  AddPerson(QStringLiteral("X"), QStringLiteral("非正常"), kEmployee, 1);
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Categories();
  struct TCase {
    const char* Rule;
    IntfPtr<IKel_YKYJ_TaxItemManager> Manager;
    const char* NsrId;
    const char* SDXM;
    const char* Prop;     // the property of the one error; none: no error
    const char* Message;  // part of its message
  };
  const TCase cases[] = {
      {"a wage item without a person", categories->GetGZXJManager(), "", "", "XM", "纳税人"},
      {"a wage item of a person not registered", categories->GetGZXJManager(), "NOBODY", "", "XM", "人员信息"},
      {"a wage item of an abnormal person", categories->GetGZXJManager(), "X", "", "XM", "非正常"},
      {"a wage item of someone not employed", categories->GetGZXJManager(), "O", "", "XM", "雇员"},
      {"general labour for an employee", categories->GetLWBCManager(), "E", "", "XM", "雇员不允许填写劳务报酬所得"},
      {"cumulative labour for the type other", categories->GetLWBCAccumulateManager(), "O", "0402", "XM", "其他"},
      {"salesperson commission for a salesperson", categories->GetLWBCAccumulateManager(), "S", "0402", nullptr, ""},
      {"broker commission for a salesperson", categories->GetLWBCAccumulateManager(), "S", "0403", "XM", "保险营销员"},
      {"a bonus of an employee", categories->GetQNJManager(), "E", "", nullptr, ""},
  };
  // The rules of the kinds: a bonus deducts no insurance and is taxed apart
  // up to 2027-12; housing loan interest and rent are never deducted together.
  struct TRuleCase {
    const char* Rule;
    IntfPtr<IKel_YKYJ_TaxItemManager> Manager;
    const char* Month;
    const char* Path;
    const char* Prop;
    const char* Message;
  };
  const TRuleCase rules[] = {
      {"a bonus with annuity", categories->GetQNJManager(), "202403", "BQQTKC.NJ", "BQQTKC.NJ", "不允许扣除企业"},
      {"a bonus with health insurance", categories->GetQNJManager(), "202403", "BQQTKC.SYJKBX", "BQQTKC.SYJKBX",
       "商业健康保险"},
      {"a bonus after 2027", categories->GetQNJManager(), "202801", nullptr, "SDYF",
       "全年一次性奖金单独计税政策执行至2027年12月31日。"},
      {"an equity incentive after 2027", categories->GetGQJLManager(), "202801", nullptr, "SDYF", "2027年12月31日"},
      {"loan interest and rent", categories->GetGZXJManager(), "202403", "LJZXFJKC.ZFZJZC", "LJZXFJKC.ZFZJZC",
       "住房贷款利息和住房租金不能同时扣除。"},
  };
  for (const TRuleCase& rule : rules) {
    SCOPED_TRACE(rule.Rule);
    const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*rule.Manager, QStringLiteral("E"), QStringLiteral("5000"));
    item->SetSDYF(QLatin1String(rule.Month));
    if (rule.Path) item->SetValue(QLatin1String(rule.Path), QStringLiteral("100"));
    // Set in every case although one rule needs it: together with the 100 of rent it gives the
    // forbidden pair. The other cases may collect further errors from it, which is why the loop
    // looks for the expected record and does not count.
    item->SetValue(QStringLiteral("LJZXFJKC.ZFDKLXZC"), QStringLiteral("1000"));
    ASSERT_EQ(item->Verify(QString()), -1);
    bool found = false;
    // Field and message have to match in the same record; a field from one and a text from another
    // do not count.
    for (const QJsonValue& record : Records(item->GetVerifyInfo()))
      found = found || (record[QLatin1String("PropName")].toString() == QLatin1String(rule.Prop) &&
                        record[QLatin1String("ErrorMsg")].toString().contains(QString::fromUtf8(rule.Message)));
    EXPECT_TRUE(found) << item->GetVerifyInfo().toStdString();
  }
  for (const TCase& check : cases) {
    SCOPED_TRACE(check.Rule);
    const IntfPtr<IKel_YKYJ_TaxItem> item =
        NewItem(*check.Manager, QLatin1String(check.NsrId), QStringLiteral("5000"), QLatin1String(check.SDXM));
    ASSERT_TRUE(item);
    // This check goes through the manager with the insert option, whereas the rules above call
    // Verify on the item itself.
    const int32_t result = check.Manager->VerifyTaxItem(item.get(), QStringLiteral("SAVETYPE=INSERT;"));
    QJsonArray errors;
    // Hints are left out of the count, so an item may carry some and still be free of errors.
    for (const QJsonValue& record : Records(item->GetVerifyInfo()))
      if (record[QLatin1String("Type")].toString() == QLatin1String("Error")) errors << record;
    if (!check.Prop) {
      EXPECT_EQ(result, 0) << item->GetVerifyInfo().toStdString();
      EXPECT_TRUE(errors.isEmpty());
      continue;
    }
    EXPECT_EQ(result, -1);
    // Exactly one error: a broken rule must not drag others along, such as the employment check
    // for a person who is not registered.
    ASSERT_EQ(errors.size(), 1) << item->GetVerifyInfo().toStdString();
    EXPECT_EQ(errors[0][QLatin1String("PropName")].toString(), QLatin1String(check.Prop));
    EXPECT_TRUE(errors[0][QLatin1String("ErrorMsg")].toString().contains(QString::fromUtf8(check.Message)))
        << errors[0][QLatin1String("ErrorMsg")].toString().toStdString();
    EXPECT_TRUE(errors[0].toObject().contains(QLatin1String("RowId")));
  }
}

TEST_F(ResidentItemTest, DeductionsAboveTheirStandardsAreRecorded) {
  // Employed from February: two months of 2024 through March.
  AddPerson(QStringLiteral("C"), QStringLiteral("王五"), kEmployee, 0, QStringLiteral("2024-02-01"));
  struct TCase {
    const char* Rule;
    const char* Month;
    const char* Path;
    // The bounded deductions are tested at the bound and one cent above. For two months rent gives
    // 2 x 1,500 = 3,000 and elderly care 2 x 3,000 = 6,000; continuing education gives 2 x 400 +
    // 3,600 = 4,400. For the housing fund 90,501 / 12 = 7,541.75, three times that is 22,625.25,
    // and 12 % of it 2,715.03.
    const char* Amount;
    // The housing fund above its cap draws a hint where the other amounts out of bounds draw an
    // error, so such an item can still be saved.
    const char* Type;  // the record expected on the path, none when null
  };
  // clang-format off
  const TCase cases[] = {
      // The monthly standard times the months employed.
      {"rent at its standard", "202403", "LJZXFJKC.ZFZJZC", "3000", nullptr},
      {"rent above it", "202403", "LJZXFJKC.ZFZJZC", "3000.01", "Error"},
      {"elderly at the raised standard", "202403", "LJZXFJKC.SYLRZC", "6000", nullptr},
      {"elderly above it", "202403", "LJZXFJKC.SYLRZC", "6000.01", "Error"},
      // Continuing education may add a certificate's 3,600 once.
      {"continuing education with a certificate", "202403", "LJZXFJKC.JXJYZC", "4400", nullptr},
      {"continuing education above it", "202403", "LJZXFJKC.JXJYZC", "4400.01", "Error"},
      // Per child: no bound without the number of children, but not before it existed.
      {"children's education of several children", "202403", "LJZXFJKC.ZNJYZC", "12000", nullptr},
      {"infant care before 2022", "202112", "LJZXFJKC.YYEZHZC", "1000", "Error"},
      // The housing fund's cap: 12 % of three times 90,501 / 12.
      {"housing fund at its cap", "202403", "BQZXKC.ZFGJJ", "2715.03", nullptr},
      {"housing fund above it", "202403", "BQZXKC.ZFGJJ", "2715.04", "Hint"},
  };
  // clang-format on
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  for (const TCase& check : cases) {
    SCOPED_TRACE(check.Rule);
    const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*wages, QStringLiteral("C"), QStringLiteral("10000"));
    item->SetSDYF(QLatin1String(check.Month));
    item->SetValue(QLatin1String(check.Path), QLatin1String(check.Amount));
    // The return value is left aside: a hint does not make an item fail, so the records have to
    // tell the cases apart.
    item->Verify(QString());
    QStringList types;
    // Records on other paths are ignored, but those on this path are compared as a whole list, so
    // a doubled one fails too.
    for (const QJsonValue& record : Records(item->GetVerifyInfo()))
      if (record[QLatin1String("PropName")].toString() == QLatin1String(check.Path))
        types << record[QLatin1String("Type")].toString();
    EXPECT_EQ(types, check.Type ? QStringList{QLatin1String(check.Type)} : QStringList())
        << item->GetVerifyInfo().toStdString();
  }
}

TEST_F(ResidentItemTest, AnItemWithHintsOnlySaves) {
  AddPerson(QStringLiteral("E"), QStringLiteral("雇员"), kEmployee);
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  // The income of 0 is what draws the hint. The save still returns 0, because errors stop a save
  // and hints do not.
  const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*wages, QStringLiteral("E"), QStringLiteral("0"));
  ASSERT_EQ(wages->SaveTaxItem(item.get(), QStringLiteral("SAVETYPE=INSERT;")), 0)
      << wages->GetErrorInfo()->GetText().toStdString();
  const QJsonArray records = Records(item->GetVerifyInfo());
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0][QLatin1String("Type")].toString(), QStringLiteral("Hint"));
}

TEST_F(ResidentItemTest, APersonCountsOnceAndLoadsArePagedAndSortedByValue) {
  AddPerson(QStringLiteral("L"), QStringLiteral("劳务"), kOther);
  const IntfPtr<IKel_YKYJ_TaxItemManager> labour = Categories()->GetLWBCManager();
  // Both items have the same person and month and are told apart by 0401 and 0404, so both can be
  // stored.
  const IntfPtr<IKel_YKYJ_TaxItem> first =
      NewItem(*labour, QStringLiteral("L"), QStringLiteral("3000"), QStringLiteral("0401"));
  const IntfPtr<IKel_YKYJ_TaxItem> second =
      NewItem(*labour, QStringLiteral("L"), QStringLiteral("500.25"), QStringLiteral("0404"));
  ASSERT_EQ(labour->SaveObjects(ListOf(*labour, {first.get(), second.get()}).get(), QStringLiteral("SAVETYPE=INSERT;"),
                                nullptr),
            0)
      << labour->GetErrorInfo()->GetText().toStdString();
  // The list itself is not needed; the load is what gives the manager the sums read next.
  Load(*labour);
  // Persons are counted, not rows: two items of L make 1, while both incomes enter the sum, 3,000
  // + 500.25 = 3,500.25.
  EXPECT_EQ(labour->GetSumRS(), 1);
  EXPECT_EQ(labour->GetSumSRE().ToFixed(2), QStringLiteral("3500.25"));

  // 2,500 employees with wage rows, stored by the test in one transaction.
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  // Inside the transaction the 5,000 inserts are committed once rather than one by one.
  ASSERT_TRUE(db->BeginTransaction());
  const IntfPtr<IDBCommand> person = db->NewCommand();
  // :ID stands twice in the statement and fills both the key and the name from one parameter.
  person->SetSQL(
      QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, RZSGCYLX, RZSGRQ, NSRZT) "
                     "VALUES (12, :ID, :GH, :ID, 10, '2020-01-01', 0)"));
  const IntfPtr<IDBCommand> row = db->NewCommand();
  row->SetSQL(
      QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE) "
                     "VALUES (12, :ID, '202403', '0101', 100)"));
  for (int i = 0; i < 2500; ++i) {
    for (const IntfPtr<IDBCommand>& command : {person, row}) {
      command->GetParams()->SetTextParam(QStringLiteral("ID"), QStringLiteral("W%1").arg(i));
      // The numbers run against the ids: W0 gets 2500 and W2499 gets 1, so a sort by GH has to
      // reverse the order of insertion.
      command->GetParams()->SetTextParam(QStringLiteral("GH"), QString::number(2500 - i));
      ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
    }
  }
  ASSERT_TRUE(db->Commit());
  // The persons were inserted past the manager, so it is reset before the wage rows are loaded
  // against them.
  TaxNsrManager()->Reset();
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  const IntfPtr<IKel_YKYJ_TaxItems> all = Load(*wages);
  ASSERT_EQ(all->GetCount(), 2500);
  const IntfPtr<IPageInfo> pages = wages->GetPageInfo();
  ASSERT_EQ(pages->GetPageCount(), 3);
  // 2,500 rows at 1,000 a page make two full pages and a last one of 500. The walk starts on the
  // first page without a call, and NextPage is also called once on the last.
  for (const int expected : {1000, 1000, 500}) {
    EXPECT_EQ(wages->GetPageTaxItems()->GetCount(), expected);
    pages->NextPage();
  }
  EXPECT_EQ(wages->GetSumRS(), 2500);
  all->SortBy(QStringLiteral("GH"), true);
  IntfPtr<IKel_YKYJ_TaxItem> item;
  // Sorted by value, index 1 holds "2" and index 9 holds "10". As text, "10" would follow "1"
  // directly and "2" would come far behind.
  all->GetTaxItem(1, item);
  EXPECT_EQ(item->GetValue(QStringLiteral("GH")), QStringLiteral("2"));
  all->GetTaxItem(9, item);
  EXPECT_EQ(item->GetValue(QStringLiteral("GH")), QStringLiteral("10"));
  // The key joins KJYWRID, NSRID, SDYF and SDXM, and the lookup ignores case: w5 finds the same
  // item as W5.
  EXPECT_EQ(all->IndexOfKey(QStringLiteral("12_w5_202403_0101")), all->IndexOfKey(QStringLiteral("12_W5_202403_0101")));
  // Two failed lookups would be equal too, so this makes sure that the key is found at all.
  EXPECT_GE(all->IndexOfKey(QStringLiteral("12_W5_202403_0101")), 0);
}

}  // namespace
