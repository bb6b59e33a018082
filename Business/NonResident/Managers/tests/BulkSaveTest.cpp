// The bulk operations ending in the real save, on the host's database: the
// take-over of an earlier month, zero-income rows, the batch column change
// and the Excel import, each read back by a load. The managers are those of
// the loaded Quarrin; the take-over, which no interface offers, runs on a
// manager of the same class built into the test.

#include "BulkTestSupport.h"

#include "Business/NonResident/Items/NewItemMonths.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

#include <functional>
#include <tuple>

namespace {

// The month Summary looks up. The tests' SQL spells out 201903, and 201902 as the month before it,
// so all of them have to change together.
const QString kMonth = QStringLiteral("201903");

// Helpers that make, save and load rows through a manager and turn the outcome into strings, so
// that one comparison covers several columns. Helpers that return a value check with EXPECT, since
// a gtest ASSERT needs a void function; after a failure the test therefore goes on with what they
// return.
class BulkSave : public BulkTest {
 protected:
  static IntfPtr<INsrItem> Person(const QString& nsrId) {
    // Looks the person up by NSRID in the store's list, so a test has to add the person with
    // AddPersons before it makes a row for them.
    const IntfPtr<INsrItems> persons = TaxNsrManager()->GetKeyedNsrItems();
    return persons->GetNsrItem(persons->IndexOfNSRID(nsrId));
  }
  // A new row of the person, its tax computed.
  static IntfPtr<IKel_FJM_TaxItem> NewRow(IKel_FJM_TaxItemManager& manager, const QString& nsrId, const QString& sdxm,
                                          int income) {
    IntfPtr<IKel_FJM_TaxItem> item;
    EXPECT_EQ(manager.NewTaxItem(item, sdxm), 0) << manager.GetErrorInfo()->GetText().toStdString();
    // The EXPECT above does not stop the function, so a missing item has to be caught before it is
    // used.
    if (!item) return nullptr;
    item->SetNsr(Person(nsrId));
    item->SetSRE(Currency(income));
    // Comes after the person and the income are set, so that the tax is worked out from both.
    EXPECT_EQ(item->CalcTax(QString()), 0);
    return item;
  }
  // Saves the rows in a single call. A failed ASSERT here leaves only this helper, not the test
  // that called it.
  static void SaveRows(IKel_FJM_TaxItemManager& manager, std::initializer_list<IntfPtr<IKel_FJM_TaxItem>> rows) {
    IntfPtr<IKel_FJM_TaxItems> list;
    manager.NewTaxItems(list);
    for (const IntfPtr<IKel_FJM_TaxItem>& row : rows) list->AddTaxItem(row.get());
    QString option = QStringLiteral("SAVETYPE=INSERT;");
    ASSERT_EQ(manager.SaveObjects(list.get(), option, nullptr), 0) << manager.GetErrorInfo()->GetText().toStdString();
  }
  static IntfPtr<IKel_FJM_TaxItems> Load(IKel_FJM_TaxItemManager& manager) {
    IntfPtr<IKel_FJM_TaxItems> items;
    // Passes no query condition, so the manager itself settles which rows belong to the load; the
    // tests expect those of its kind in the current month.
    EXPECT_EQ(manager.LoadObjects(items, true, false, nullptr, nullptr, nullptr), 0)
        << manager.GetErrorInfo()->GetText().toStdString();
    return items;
  }
  // "NSRID:SRE" of the items, sorted.
  static QStringList Incomes(IKel_FJM_TaxItems* items) {
    QStringList rows;
    // A null list, as a failed load may leave it, gives an empty result instead of a crash.
    for (int i = 0; items && i < items->GetCount(); ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      items->GetTaxItem(i, item);
      rows << item->GetNSRID() + QLatin1Char(':') + item->GetSRE().ToString();
    }
    // Sorted as text, so the tests do not depend on the order of the load.
    rows.sort();
    return rows;
  }
  // "SBRC|SBRS|SRE|YNSE" of the month's summary row of the income item.
  static QString Summary(const QString& sdxm) {
    // The first arg fills %1 with the agent, the second fills %2 and %3 together. The printf
    // formats are left alone because no digit follows their percent sign directly.
    return Scalar(QStringLiteral("SELECT printf('%d|%d|%.2f|%.2f', SBRC, SBRS, SRE, YNSE) FROM Kel_FJM_SBCB "
                                 "WHERE KJYWRID = %1 AND SDYF = '%2' AND SDXM = '%3'")
                      .arg(kTestAgent)
                      .arg(kMonth, sdxm));
  }
  // Two decimals, as the %.2f in the SQL prints them, so that computed and stored amounts can be
  // compared as text.
  static QString Money(Currency value) { return QString::number(value.ToDouble(), 'f', 2); }
  static QString WithholdingMonth() {
    QString month;
    // The month is asked for, not written out, so the expected KJYF follows whatever the
    // application gives new items.
    NewItemMonths().GetKJYF(month);
    return month;
  }
};

// A kind of each table, with the codes its rows are entered under.
struct TTakeOverCase {
  // Names the case in the trace of a failed check.
  const char* Kind;
  // Gives the loaded Quarrin's manager, used to enter rows, work out the expected tax and load the
  // result.
  std::function<IntfPtr<IKel_FJM_TaxItemManager>()> Accessor;
  // Builds the manager whose take-over is tested. It returns a bare pointer to a new object, which
  // the caller has to put into an IntfPtr.
  std::function<TKel_FJM_TaxItemManager*()> Make;
  const char* Table;
  // The first code is used for N1, N2, N3 and N5, the second for N4. A kind may give the same code
  // twice, as ORSD does.
  const char* Codes[2];
};

// The interface is deduced from the accessor, so Quarrin's manager and the one built into the test
// cannot be of different kinds.
template <class IKind>
TTakeOverCase Case(const char* kind, IntfPtr<IKind> (*accessor)(), const char* table, const char* code1,
                   const char* code2) {
  return {kind,
          [accessor] { return IntfPtr<IKel_FJM_TaxItemManager>(accessor()); },
          [] { return new TKel_FJM_TaxItemManagerOf<IKind>(); },
          table,
          {code1, code2}};
}

// Four rows of February meet two of March. N1 and N4 are copied, N2 and N3 refused, and N5 is left
// alone, so March ends with 1000 + 4000 + 500 = 5500 in three rows. Both tables go through the
// same steps.
TEST_F(BulkSave, AnEarlierMonthIsTakenOverIntoTheCurrentMonthWithItsTaxComputedAgain) {
  const TTakeOverCase cases[] = {
      Case("LWBC", &Kel_FJM_TaxItemManagerLWBC, "Kel_FJM_LDSDB", "0401", "0404"),
      Case("ORSD", &Kel_FJM_TaxItemManagerORSD, "Kel_FJM_FLDSDB", "1000", "1000"),
  };
  // N2 is left out on purpose, and the 1 in the fourth field is what makes Carol abnormal.
  AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N3|Carol|E003|1"), QStringLiteral("N4|Dan|E004"),
              QStringLiteral("N5|Eve|E005")});
  for (const TTakeOverCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    const QString table = QLatin1String(c.Table);
    const QString code1 = QLatin1String(c.Codes[0]);
    const QString code2 = QLatin1String(c.Codes[1]);
    const IntfPtr<IKel_FJM_TaxItemManager> quarrin = c.Accessor();
    ASSERT_EQ(quarrin->Init(), 0) << quarrin->GetErrorInfo()->GetText().toStdString();
    // The current month holds a row of Eve's, and one of Alice's that the copy replaces.
    SaveRows(*quarrin,
             {NewRow(*quarrin, QStringLiteral("N5"), code1, 500), NewRow(*quarrin, QStringLiteral("N1"), code1, 700)});
    // The earlier month, with a stale tax and tax withheld; Bob left the store, Carol is abnormal now.
    const bool keyedByWYID = table == QLatin1String("Kel_FJM_FLDSDB");
    // Written by SQL because N2 has no person to make a row from and the tax has to be wrong. For
    // the table with a WYID the statement gets one more column and value, such as 'WN1' for N1;
    // for the other table both pieces are empty. The 999 and 50 are the stale amounts the copy
    // must not bring along.
    for (const auto& [nsrId, code, income] : {std::tuple{"N1", code1, 1000}, std::tuple{"N2", code1, 2000},
                                              std::tuple{"N3", code1, 3000}, std::tuple{"N4", code2, 4000}})
      Exec(QStringLiteral("INSERT INTO %1 (%2KJYWRID, NSRID, SDYF, KJYF, SDXM, SRE, YNSE, YKJSE, QSRQ, ZZRQ) "
                          "VALUES (%3%4, '%5', '201902', '201902', '%6', %7, 999, 50, '2019-02-01', '2019-02-28')")
               .arg(table, keyedByWYID ? QStringLiteral("WYID, ") : QString(),
                    keyedByWYID ? QStringLiteral("'W%1', ").arg(QLatin1String(nsrId)) : QString())
               .arg(kTestAgent)
               .arg(QLatin1String(nsrId), code)
               .arg(income));

    const IntfPtr<TKel_FJM_TaxItemManager> manager(c.Make());
    // The take-over is called on the class itself, the other calls through the interface.
    IKel_FJM_TaxItemManager& intf = *manager;
    // Taken over twice: the second time finds every row stored and updates it.
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      IntfPtr<IKel_FJM_TaxItems> result;
      intf.NewTaxItems(result);
      ASSERT_EQ(manager->ImportFromPreMonth(QStringLiteral("201902"), 0, result.get(), nullptr), 0)
          << intf.GetErrorInfo()->GetText().toStdString();
      // Holds the copied rows, N1 and N4. The counts are the same in the second round, since an
      // updated row is reported as copied too.
      EXPECT_EQ(result->GetCount(), 2);
      const QString report = ReportOf(intf);
      EXPECT_TRUE(report.contains(Utf8("成功复制【2】条，失败【2】条"))) << report.toStdString();
      EXPECT_EQ(report.count(Utf8("该纳税人不存在。")), 1) << report.toStdString();
      EXPECT_EQ(report.count(Utf8("人员状态为[非正常]。")), 1) << report.toStdString();

      // N1's copy takes the place of the 700 row and is not added beside it; N4 is new and N5 was
      // there. A fourth row would mean that a round had inserted a duplicate.
      EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SDYF = '201903'").arg(table)),
                QStringLiteral("3"));
      EXPECT_EQ(
          Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SDYF = '201902' AND SRE > 0 AND YNSE = 999").arg(table)),
          QStringLiteral("4"))
          << "the earlier month stays as it was";
      Currency taxes;
      for (const auto& [nsrId, code, income] :
           {std::tuple{"N1", code1, 1000}, std::tuple{"N4", code2, 4000}, std::tuple{"N5", code1, 500}}) {
        SCOPED_TRACE(nsrId);
        // The expected tax comes from a fresh row with the same person, code and income, so no tax
        // amounts are written into the test.
        const Currency tax = NewRow(*quarrin, QLatin1String(nsrId), code, income)->GetYNSE();
        // Without this a tax of zero on both sides would pass the comparison below.
        EXPECT_GT(tax, Currency());
        taxes += tax;
        // Checks the whole row at once: the code stays, the dates become the first and last day of
        // March, and the tax less YKJSE equals the fresh tax.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT printf('%s|%s|%.2f|%.2f|%s|%s', SDXM, KJYF, SRE, YNSE - YKJSE, "
                                        "QSRQ, ZZRQ) FROM %1 WHERE SDYF = '201903' AND NSRID = '%2'")
                             .arg(table, QLatin1String(nsrId))),
                  QStringLiteral("%1|%2|%3.00|%4|%5|%6")
                      .arg(code, WithholdingMonth())
                      .arg(income)
                      .arg(Money(tax), QStringLiteral("2019-03-01"), QStringLiteral("2019-03-31")));
      }
      // The 50 withheld in February stays behind. The check above sees only the difference of two
      // columns, so this one looks at YKJSE itself.
      EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(YKJSE) FROM %1 WHERE SDYF = '201903'").arg(table)).toDouble(), 0);
      // Three rows of three persons, with the taxes added up in the loop. A summary still holding
      // Alice's 700 would not come to 5500.
      EXPECT_EQ(Summary(quarrin->GetSDXM()), QStringLiteral("3|3|5500.00|%1").arg(Money(taxes)));
    }
    // Read by Quarrin's manager, which shows that it finds the rows stored by the one built into
    // the test.
    EXPECT_EQ(Incomes(Load(*quarrin).get()),
              (QStringList{QStringLiteral("N1:1000"), QStringLiteral("N4:4000"), QStringLiteral("N5:500")}));
  }
}

// Alice's row could be stored, but Bob's is refused by a trigger. The whole take-over has to be
// undone, including the change of Alice's 700 to 1000.
TEST_F(BulkSave, ATakeOverThatCannotStoreARowStoresNothing) {
  AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N2|Bob|E002")});
  const IntfPtr<IKel_FJM_TaxItemManager> quarrin = Kel_FJM_TaxItemManagerLWBC();
  SaveRows(*quarrin, {NewRow(*quarrin, QStringLiteral("N1"), QStringLiteral("0401"), 700)});
  // Kept from before the take-over, to show afterwards that the summary was not changed either.
  const QString summary = Summary(quarrin->GetSDXM());
  for (const char* nsrId : {"N1", "N2"})
    Exec(QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, SRE) "
                        "VALUES (%1, '%2', '201902', '0401', 1000)")
             .arg(kTestAgent)
             .arg(QLatin1String(nsrId)));
  // Lives as long as the connection, so that no later test meets it.
  Exec(
      QStringLiteral("CREATE TEMP TRIGGER RefuseN2 BEFORE INSERT ON Kel_FJM_LDSDB WHEN NEW.NSRID = 'N2' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const IntfPtr<TKel_FJM_TaxItemManager> manager(new TKel_FJM_TaxItemManagerOf<IKel_FJM_TaxItemManagerLWBC>());
  // One row that cannot be stored makes the whole call fail, unlike the persons refused in the
  // test above, who are merely reported.
  EXPECT_EQ(manager->ImportFromPreMonth(QStringLiteral("201902"), 0, nullptr, nullptr), -1);
  // The trigger's own message reaches the report, next to the name of the person whose row failed.
  EXPECT_TRUE(ReportOf(*manager).contains(Utf8("纳税人[Bob]：新增出错:refused"))) << ReportOf(*manager).toStdString();
  EXPECT_EQ(Incomes(Load(*quarrin).get()), QStringList{QStringLiteral("N1:700")});
  EXPECT_EQ(Summary(quarrin->GetSDXM()), summary);
  // A transaction left open would take in whatever is saved next on this connection.
  EXPECT_FALSE(GetDBMechanism()->InTransaction());
}

// The names of the persons a loader of the month picks.
QStringList Picked(IKel_FJM_TaxItemManager& manager, int kind) {
  // The kind selects the rule. As the tests here show, 0 picks persons who may have a row but have
  // none, 1 those whose row has no income, 2 those with income, and 5 those whose rows break a
  // rule.
  IntfPtr<INsrItems> persons;
  EXPECT_EQ(manager.LoadNsrByOption(persons, true, QString(), kind, nullptr, nullptr), 0)
      << manager.GetErrorInfo()->GetText().toStdString();
  QStringList names;
  for (int i = 0; persons && i < persons->GetCount(); ++i) names << persons->GetNsrItem(i)->GetXM();
  names.sort();
  return names;
}

// Alice and Bob get rows of zero income and move from loader 0 to loader 1, while Dan, who has
// 20000 already, stays out of it.
TEST_F(BulkSave, ZeroIncomeRowsAreStoredForTheEmployeesWithoutRows) {
  AddPersons({QStringLiteral("N1|Alice|E001|0|10"), QStringLiteral("N2|Bob|E002|0|10"),
              QStringLiteral("N3|Carol|E003|1|10"), QStringLiteral("N4|Dan|E004|0|10"), QStringLiteral("N6|Fay|E006")});
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerWJRZCGZXJ();
  ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
  SaveRows(*manager, {NewRow(*manager, QStringLiteral("N4"), QString(), 20000)});

  // Dan has a row; Carol is abnormal and Fay no employee, so the kind takes no row of theirs.
  ASSERT_EQ(Picked(*manager, 0), (QStringList{QStringLiteral("Alice"), QStringLiteral("Bob")}));
  // Loaded again because Picked returns just names, and the generating call needs the persons
  // themselves.
  IntfPtr<INsrItems> persons;
  ASSERT_EQ(manager->LoadNsrByOption(persons, true, QString(), 0, nullptr, nullptr), 0);
  IntfPtr<IKel_FJM_TaxItems> result;
  manager->NewTaxItems(result);
  // The SJLY given in the option ends up in the column of that name, by which the query below
  // tells the generated rows from Dan's.
  ASSERT_EQ(manager->GenerateZeroSRObjects(persons.get(), result.get(), QStringLiteral("SJLY=3;"), nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(Incomes(result.get()), (QStringList{QStringLiteral("N1:0"), QStringLiteral("N2:0")}));
  EXPECT_FALSE(ReportOf(*manager).contains(Utf8("姓名["))) << "every row passed its checks";

  // The inner query sorts the rows, so that the joined text has a fixed order. SRE prints as 0.0
  // because it is stored as a real number.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT group_concat(NSRID || ':' || SDXM || ':' || SRE || ':' || SJLY, ',') "
                                  "FROM (SELECT * FROM Kel_FJM_LDSDB WHERE SDYF = '201903' AND SJLY = 3 "
                                  "ORDER BY NSRID)")),
            QStringLiteral("N1:0102:0.0:3,N2:0102:0.0:3"));
  // Zero rows count as rows and persons but add no income: Dan's and the two new ones make 3, and
  // the sum stays 20000. The tax, the fourth part, is cut off.
  EXPECT_EQ(Summary(manager->GetSDXM()).section(QLatin1Char('|'), 0, 2), QStringLiteral("3|3|20000.00"));
  // The manager's own count has to agree with the stored summary.
  EXPECT_EQ(manager->GetSumSBRC(), 3);
  EXPECT_EQ(Incomes(Load(*manager).get()),
            (QStringList{QStringLiteral("N1:0"), QStringLiteral("N2:0"), QStringLiteral("N4:20000")}));
  // The loaders read the stored rows now.
  EXPECT_EQ(Picked(*manager, 0), QStringList());
  EXPECT_EQ(Picked(*manager, 1), (QStringList{QStringLiteral("Alice"), QStringLiteral("Bob")}));
  EXPECT_EQ(Picked(*manager, 2), QStringList{QStringLiteral("Dan")});
}

// The same loaders on the kind whose rows lie in the other table: Alice has a row with income, Bob
// has none.
TEST_F(BulkSave, TheLoadersReadTheRowsOfAKindWithASingleCodeSet) {
  AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N2|Bob|E002")});
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerORSD();
  ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
  SaveRows(*manager, {NewRow(*manager, QStringLiteral("N1"), QString(), 800)});

  EXPECT_EQ(Picked(*manager, 0), QStringList{QStringLiteral("Bob")});
  EXPECT_EQ(Picked(*manager, 2), QStringList{QStringLiteral("Alice")});
}

// Loader 5 picks the persons whose rows do not suit them, first among the stored rows, then among
// rows handed in.
TEST_F(BulkSave, LabourRowsAreCheckedWithTheirSubItemForPersonsToCorrect) {
  // The fifth field decides here: Dan with 11 may have code 0402, which Bob without it may not,
  // and Carol's 10 makes her an employee.
  AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N2|Bob|E002"), QStringLiteral("N3|Carol|E003|0|10"),
              QStringLiteral("N4|Dan|E004|0|11")});
  // Bob's commission of an insurance agent, and Carol, an employee, may have no such rows.
  for (const auto& [nsrId, code] :
       {std::pair{"N1", "0401"}, std::pair{"N2", "0402"}, std::pair{"N3", "0401"}, std::pair{"N4", "0402"}})
    Exec(QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, SRE) "
                        "VALUES (%1, '%2', '201903', '%3', 100)")
             .arg(kTestAgent)
             .arg(QLatin1String(nsrId), QLatin1String(code)));
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerLWBC();
  ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
  // Alice with 0401 and Dan with 0402 pass, so neither code is refused as such; it depends on the
  // person.
  EXPECT_EQ(Picked(*manager, 5), (QStringList{QStringLiteral("Bob"), QStringLiteral("Carol")}));

  // Given rows are checked instead of the stored ones.
  IntfPtr<IKel_FJM_TaxItems> rows;
  manager->NewTaxItems(rows);
  // The outcome turns round: Alice, whose stored row passed, is picked for 0403, and Bob, whose
  // stored row failed, passes with 0404. Had the stored rows been read as well, Bob and Carol
  // would be in the list.
  rows->AddTaxItem(NewRow(*manager, QStringLiteral("N1"), QStringLiteral("0403"), 100).get());
  rows->AddTaxItem(NewRow(*manager, QStringLiteral("N2"), QStringLiteral("0404"), 100).get());
  IntfPtr<INsrItems> persons;
  ASSERT_EQ(manager->LoadNsrByOption(persons, true, QString(), 5, nullptr, rows.get()), 0);
  ASSERT_EQ(persons->GetCount(), 1);
  EXPECT_EQ(persons->GetNsrItem(0)->GetXM(), QStringLiteral("Alice"));
}

// Adds 100.5 to both incomes and checks the amounts, the tax and the summary as stored, not the
// list that was changed.
TEST_F(BulkSave, ABatchChangeIsStoredWithItsTaxAndReadBackByALoad) {
  AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N2|Bob|E002")});
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerLWBC();
  ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
  SaveRows(*manager, {NewRow(*manager, QStringLiteral("N1"), QStringLiteral("0401"), 1000),
                      NewRow(*manager, QStringLiteral("N2"), QStringLiteral("0404"), 3000)});

  const IntfPtr<IKel_FJM_TaxItems> items = Load(*manager);
  // The operator and the column are given as the texts of the user interface: a full-width plus
  // sign and the caption of SRE. The call stores the rows itself, with no save after it.
  ASSERT_EQ(manager->ModifyEntireColumn(items.get(), Utf8("＋"), Utf8("收入"), QStringLiteral("100.5"), nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();
  const QString report = ReportOf(*manager);
  // The first count is of rows edited, the second of stored rows updated; both have to be 2.
  EXPECT_TRUE(report.contains(Utf8("共处理[2]条信息，其中成功编辑[2]条。"))) << report.toStdString();
  EXPECT_TRUE(report.contains(Utf8("修改[2]条"))) << report.toStdString();

  const IntfPtr<IKel_FJM_TaxItems> loaded = Load(*manager);
  EXPECT_EQ(Incomes(loaded.get()), (QStringList{QStringLiteral("N1:1100.5"), QStringLiteral("N2:3100.5")}));
  Currency taxes;
  for (int i = 0; i < loaded->GetCount(); ++i) {
    IntfPtr<IKel_FJM_TaxItem> item;
    loaded->GetTaxItem(i, item);
    SCOPED_TRACE(item->GetNSRID().toStdString());
    // A new row with the same code, person and income gives the tax the stored row should have; a
    // tax left from before the change would differ.
    IntfPtr<IKel_FJM_TaxItem> fresh;
    ASSERT_EQ(manager->NewTaxItem(fresh, item->GetSDXM()), 0);
    fresh->SetNsr(Person(item->GetNSRID()));
    fresh->SetSRE(item->GetSRE());
    ASSERT_EQ(fresh->CalcTax(QString()), 0);
    EXPECT_EQ(Money(item->GetYNSE()), Money(fresh->GetYNSE()));
    taxes += fresh->GetYNSE();
  }
  // 1100.5 + 3100.5 = 4201.00, so the summary follows the change too.
  EXPECT_EQ(Summary(manager->GetSDXM()), QStringLiteral("2|2|4201.00|%1").arg(Money(taxes)));

  // Nothing the change refuses reaches the table.
  EXPECT_EQ(manager->ModifyEntireColumn(loaded.get(), Utf8("÷"), Utf8("收入"), QStringLiteral("0"), nullptr), -1);
  EXPECT_EQ(Incomes(Load(*manager).get()), (QStringList{QStringLiteral("N1:1100.5"), QStringLiteral("N2:3100.5")}));
}

// Imports and saves the same sheet twice. The second pass has to find the rows of the first and
// update them, although the option says INSERT both times.
TEST_F(BulkSave, ImportedRowsAreStoredAndFoundByALoad) {
  AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N2|Bob|E002")});
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerLWBC();
  ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
  // Each entry gives a field, its caption and the column of the sheet, counted from 0. The sheet's
  // headings carry a star that the captions here leave out.
  const TExcelColumnInfoRecs map{MapEntry("XM", "姓名", 0), MapEntry("ZZLX", "证照类型", 1),
                                 MapEntry("ZZHM", "证照号码", 2), MapEntry("SDXM", "所得项目", 3),
                                 MapEntry("SRE", "收入", 4)};
  const QString file = TempPath(QStringLiteral("labour.xlsx"));
  const auto import = [&](const char* aliceIncome) {
    // Writes the sheet anew for each import, with Alice's income as the one thing that differs.
    // Dave's document number belongs to no person in the store.
    WriteSheet(file,
               {Utf8("*姓名|*证照类型|*证照号码|所得项目|*收入"),
                Utf8("Alice|外国护照|E001|一般劳务报酬所得|") + Utf8(aliceIncome),
                Utf8("Bob|外国护照|E002|其他非连续劳务报酬|2000"), Utf8("Dave|外国护照|E999|一般劳务报酬所得|300")});
    IntfPtr<IKel_FJM_TaxItems> items, errors;
    manager->NewTaxItems(items);
    manager->NewTaxItems(errors);
    EXPECT_EQ(manager->ImportExcelObjects(file, items.get(), errors.get(), false, map, nullptr), 0)
        << manager->GetErrorInfo()->GetText().toStdString();
    // Dave's row goes to the errors list and does not fail the import, so the other two can still
    // be saved.
    EXPECT_EQ(errors->GetCount(), 1);
    QString option = QStringLiteral("SAVETYPE=INSERT;");
    EXPECT_EQ(manager->SaveObjects(items.get(), option, nullptr), 0)
        << manager->GetErrorInfo()->GetText().toStdString();
  };
  import("1000");
  EXPECT_EQ(Incomes(Load(*manager).get()), (QStringList{QStringLiteral("N1:1000"), QStringLiteral("N2:2000")}));
  // The sheet names the income items in words; the import has to turn them into the codes 0401 for
  // Alice and 0404 for Bob.
  EXPECT_EQ(
      Scalar(QStringLiteral("SELECT group_concat(SDXM, ',') FROM (SELECT SDXM FROM Kel_FJM_LDSDB ORDER BY NSRID)")),
      QStringLiteral("0401,0404"));
  // The same sheet again, one income corrected: the stored rows are updated.
  import("1500");
  EXPECT_EQ(Incomes(Load(*manager).get()), (QStringList{QStringLiteral("N1:1500"), QStringLiteral("N2:2000")}));
  // Still two rows, with 1500 + 2000 = 3500; rows added beside the old ones would give four and
  // 6500.
  EXPECT_EQ(Summary(manager->GetSDXM()).section(QLatin1Char('|'), 0, 2), QStringLiteral("2|2|3500.00"));
}

}  // namespace

namespace {

// Follows the declaration record through three saves of different kinds. Rows and income add up
// across the kinds, while a person counts once in the month, whatever the kind or table.
TEST_F(BulkSave, TheMonthsPersonsAreCountedAcrossKindsAndTablesAfterEachSave) {
  AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N2|Bob|E002"), QStringLiteral("N3|Carol|E003")});
  const IntfPtr<IKel_FJM_TaxItemManager> labour = Kel_FJM_TaxItemManagerLWBC();
  const IntfPtr<IKel_FJM_TaxItemManager> wage = Kel_FJM_TaxItemManagerWJRZCGZXJ();
  const IntfPtr<IKel_FJM_TaxItemManager> other = Kel_FJM_TaxItemManagerORSD();
  for (const auto& manager : {labour, wage, other}) ASSERT_EQ(manager->Init(), 0);
  // "SBRS|SBRC|SRE" of the month's declaration record.
  const auto declared = [] {
    // Fetched anew at each call, so it shows the state after the latest save. Persons come before
    // rows here, the reverse of Summary's order.
    const IntfPtr<IKel_DeclareInfo> info = Kel_FJM_CategoryManager()->GetDeclareManager()->GetDeclareInfo();
    return QStringLiteral("%1|%2|%3").arg(info->GetSBRS()).arg(info->GetSBRC()).arg(info->GetSRE().ToString());
  };
  // Alice and Bob's labour, alone in the month.
  SaveRows(*labour, {NewRow(*labour, QStringLiteral("N1"), QStringLiteral("0401"), 100),
                     NewRow(*labour, QStringLiteral("N2"), QStringLiteral("0401"), 200)});
  EXPECT_EQ(Summary(labour->GetSDXM()).section(QLatin1Char('|'), 0, 1), QStringLiteral("2|2"));
  EXPECT_EQ(declared(), QStringLiteral("2|2|300"));
  // Bob and Carol's wages in the same table: Bob counts once in the month.
  SaveRows(*wage, {NewRow(*wage, QStringLiteral("N2"), QString(), 1000),
                   NewRow(*wage, QStringLiteral("N3"), QString(), 2000)});
  // The summary covers the wage rows alone, though the labour rows lie in the same table.
  EXPECT_EQ(Summary(wage->GetSDXM()).section(QLatin1Char('|'), 0, 1), QStringLiteral("2|2"));
  // Three persons with four rows, as Bob has one of each kind: 300 + 3000 = 3300.
  EXPECT_EQ(declared(), QStringLiteral("3|4|3300"));
  // Carol's other income in the other table.
  SaveRows(*other, {NewRow(*other, QStringLiteral("N3"), QStringLiteral("1000"), 50)});
  // Carol is already counted through her wage, so only the rows go up, to 5, and the income by 50.
  // Counting persons per table and adding the counts would give 4.
  EXPECT_EQ(declared(), QStringLiteral("3|5|3350"));
}

}  // namespace
