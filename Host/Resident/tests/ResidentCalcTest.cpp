// The resident tax of every kind through the real library and database:
// golden amounts of the published rules, month by month where the kind
// accumulates the year.

#include "ResidentTestSupport.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <vector>

namespace {

using TGetter = IntfPtr<IKel_YKYJ_TaxItemManager> (IKel_YKYJ_CategoryManager::*)();
using TValues = std::vector<std::pair<const char*, const char*>>;

// Checks the tax of each kind of resident income end to end: an item is saved through its manager,
// the month's tax is computed, and the result is read from the table or from the computed items.
// Compute carries out that path for one person and month, and CalcItem fetches what the
// calculation view would show. Kinds that accumulate build on the tax of earlier months, so their
// tests must call Compute in month order. Stored rows keep a month's own figures while computed
// items hold those of the year so far, and several tests compare the two.
class ResidentCalcTest : public ResidentTest {
 protected:
  // Saves the person's item of the kind in the month with the values and
  // computes the month's tax; the item's stored value of the field.
  QString Compute(TGetter getter, const QString& nsrId, const QString& month, const QString& sdxm,
                  const TValues& values, const char* field = "YBTSE") {
    // Comes first because the item is made and saved in the current month, and the query at the
    // end looks for it under this month. The checks in here are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    EXPECT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(month, 0, nullptr));
    // The getter is a pointer to a member of the category manager, which lets one helper serve all
    // kinds.
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager = (Categories().get()->*getter)();
    const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*manager, nsrId, QStringLiteral("0"), sdxm);
    // Replaces the zero income the item was made with. A path may reach into a part of the item
    // with a dot, as "BQZXKC.JBYLAOBXF" does.
    for (const auto& [path, value] : values) item->SetValue(QLatin1String(path), QString::fromUtf8(value));
    EXPECT_EQ(manager->SaveTaxItem(item.get(), QStringLiteral("SAVETYPE=INSERT;")), 0)
        << manager->GetErrorInfo()->GetText().toStdString();
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    // Computes the whole month, not just this item, so persons saved by earlier calls in the same
    // month are computed again.
    EXPECT_EQ(calc->CalcTax(nullptr), 0) << calc->GetErrorInfo()->GetText().toStdString();
    // Read from the kind's own item table, so the check also covers that the calculation writes
    // its result back to the item.
    return Currency::Parse(Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE NSRID = '%3' AND SDYF = '%4'")
                                      .arg(QLatin1String(field), manager->GetTableName(), nsrId, month)))
        .ToFixed(2);
  }
  // Pads to two digits, 3 becoming "202403", as the months are compared as text.
  static QString Month(int m) { return QStringLiteral("2024%1").arg(m, 2, 10, QLatin1Char('0')); }
  // The person's computed item of the income item in the current month, as the calculation view loads it.
  IntfPtr<IYKYJCalcItem> CalcItem(const QString& sdxm, const QString& nsrId, const QString& option = {}) {
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    IntfPtr<IYKYJCalcItems> items;
    calc->NewCalcItems(items);
    int32_t count = 0;
    EXPECT_EQ(calc->LoadCalcItems(sdxm, items.get(), option, nullptr, count), 0)
        << calc->GetErrorInfo()->GetText().toStdString();
    // A person without a computed item gives null, which the callers check before using it.
    for (int i = 0; i < count; ++i) {
      IntfPtr<IYKYJCalcItem> item;
      items->GetCalcItem(i, item);
      if (item && item->GetNSRID() == nsrId) return item;
    }
    return nullptr;
  }
};

// Single payments in March whose tax does not depend on earlier months. Many cases sit on both
// sides of a bracket limit or of a change of rule, since a wrong comparison shows only there.
TEST_F(ResidentCalcTest, EachKindsRuleGivesThePublishedTax) {
  struct TCase {
    const char* Name;
    TGetter Getter;
    int PersonType;
    const char* SDXM;
    // Given as path and text, the way a form or an import would set them.
    TValues Values;
    // The column checked; mostly the tax due, in some cases an intermediate amount such as the
    // tax-free part.
    const char* Field;
    const char* Result;
  };
  // 30,000 less 20 % leaves 24,000, taxed at 30 % less 2,000 = 5,200. At 4,000.05 the base is
  // 3,200.04 and the tax 640.008, which rounds up to 640.01.
  const TGetter labour = &IKel_YKYJ_CategoryManager::GetLWBCManager;
  // 3,000 less 800 leaves 2,200; 30 % of it, 660, is tax-free, and 1,540 at 20 % gives 308.
  const TGetter author = &IKel_YKYJ_CategoryManager::GetGCSDManager;
  const TGetter royalties = &IKel_YKYJ_CategoryManager::GetTXQSDManager;
  // 36,000 is 3,000 a month and taxed at 3 % = 1,080. One yuan more moves the whole bonus to 10 %
  // less 210 = 3,390.10, so the tax jumps by far more than the extra yuan.
  const TGetter bonus = &IKel_YKYJ_CategoryManager::GetQNJManager;
  // The tax-free limit is 271,503, so 300,000 leaves 28,497 at 3 % = 854.91, and 500,000 leaves
  // 228,497 at 20 % less 16,920 = 28,779.40.
  const TGetter termination = &IKel_YKYJ_CategoryManager::GetJCHTManager;
  // 300,000 over 3 years is 100,000 a year, less 60,000 leaves 40,000, at 10 % less 2,520 = 1,480;
  // times 3 this gives 4,440.
  const TGetter retirement = &IKel_YKYJ_CategoryManager::GetTQTXManager;
  // 15,000 over 3 months is 5,000 a month, at 10 % less 210 = 290, times 3 = 870. With 20,000 of
  // 100,000 already taxed, a fifth of 10,000 is free and 8,000 gives 590.
  const TGetter annuity = &IKel_YKYJ_CategoryManager::GetNJLQManager;
  // clang-format off
  const TCase cases[] = {
      // General labour: 800 up to 4,000 (never above the income), else 20 %; the labour table.
      {"labour 500", labour, kOther, "0401", {{"SRE", "500"}}, "YBTSE", "0.00"},
      {"labour 3000", labour, kOther, "0401", {{"SRE", "3000"}}, "YBTSE", "440.00"},
      {"labour 4000", labour, kOther, "0401", {{"SRE", "4000"}}, "YBTSE", "640.00"},
      {"labour 4000.01", labour, kOther, "0401", {{"SRE", "4000.01"}}, "YBTSE", "640.00"},
      {"labour 4000.05", labour, kOther, "0404", {{"SRE", "4000.05"}}, "YBTSE", "640.01"},
      {"labour 10000", labour, kOther, "0401", {{"SRE", "10000"}}, "YBTSE", "1600.00"},
      {"labour 25000", labour, kOther, "0401", {{"SRE", "25000"}}, "YBTSE", "4000.00"},
      {"labour 30000", labour, kOther, "0401", {{"SRE", "30000"}}, "YBTSE", "5200.00"},
      {"labour 62500", labour, kOther, "0401", {{"SRE", "62500"}}, "YBTSE", "13000.00"},
      {"labour 100000", labour, kOther, "0401", {{"SRE", "100000"}}, "YBTSE", "25000.00"},
      // Author's: 30 % of the income after expenses is tax-free; 20 %.
      {"author 3000 tax-free", author, kOther, "", {{"SRE", "3000"}}, "MSSD", "660.00"},
      {"author 3000", author, kOther, "", {{"SRE", "3000"}}, "YBTSE", "308.00"},
      {"author 10000 tax-free", author, kOther, "", {{"SRE", "10000"}}, "MSSD", "2400.00"},
      {"author 10000", author, kOther, "", {{"SRE", "10000"}}, "YBTSE", "1120.00"},
      // Royalties: 20 % after expenses.
      {"royalties 3000", royalties, kOther, "", {{"SRE", "3000"}}, "YBTSE", "440.00"},
      {"royalties 10000", royalties, kOther, "", {{"SRE", "10000"}}, "YBTSE", "1600.00"},
      // The annual bonus: the monthly table at a twelfth, the quick deduction once.
      {"bonus 36000", bonus, kEmployee, "", {{"SRE", "36000"}}, "YBTSE", "1080.00"},
      {"bonus 36001", bonus, kEmployee, "", {{"SRE", "36001"}}, "YBTSE", "3390.10"},
      {"bonus 144000", bonus, kEmployee, "", {{"SRE", "144000"}}, "YBTSE", "14190.00"},
      {"bonus 144001", bonus, kEmployee, "", {{"SRE", "144001"}}, "YBTSE", "27390.20"},
      {"bonus 960001", bonus, kEmployee, "", {{"SRE", "960001"}}, "YBTSE", "416840.45"},
      // Termination: tax-free up to three times the compensation base, the annual table on the rest.
      {"termination 271503", termination, kEmployee, "", {{"SRE", "271503"}}, "YBTSE", "0.00"},
      {"termination 300000", termination, kEmployee, "", {{"SRE", "300000"}}, "YBTSE", "854.91"},
      {"termination 500000", termination, kEmployee, "", {{"SRE", "500000"}}, "YBTSE", "28779.40"},
      // Early retirement: spread over the years to the legal age, 60,000 a year deducted.
      {"retirement 300000 over 3", retirement, kEmployee, "", {{"SRE", "300000"}, {"YEARNUM", "3"}}, "YBTSE", "4440.00"},
      {"retirement 400000 over 2", retirement, kEmployee, "", {{"SRE", "400000"}, {"YEARNUM", "2"}}, "YBTSE", "22960.00"},
      {"retirement 180000 over 3", retirement, kEmployee, "", {{"SRE", "180000"}, {"YEARNUM", "3"}}, "YBTSE", "0.00"},
      {"retirement expense", retirement, kEmployee, "", {{"SRE", "300000"}, {"YEARNUM", "3"}}, "JCFY", "180000.00"},
      // Annuity: by the monthly table per month spread over, at once by the annual table,
      // the part from taxed contributions tax-free.
      {"annuity 5000", annuity, kOther, "", {{"SRE", "5000"}}, "YBTSE", "290.00"},
      {"annuity 15000 over 3", annuity, kOther, "", {{"SRE", "15000"}, {"FTYFS", "3"}}, "YBTSE", "870.00"},
      {"annuity 120000 at once", annuity, kOther, "", {{"SRE", "120000"}, {"SFYCXLQ", "是"}}, "YBTSE", "9480.00"},
      {"annuity partly taxed", annuity, kOther, "",
       {{"SRE", "10000"}, {"YWSJFE", "20000"}, {"QBJFE", "100000"}}, "YBTSE", "590.00"},
  };
  // clang-format on
  int n = 0;
  for (const TCase& golden : cases) {
    SCOPED_TRACE(golden.Name);
    // A person of their own for each case, so that no case adds to the income of another.
    const QString nsrId = QStringLiteral("G%1").arg(++n);
    AddPerson(nsrId, nsrId, golden.PersonType);
    EXPECT_EQ(Compute(golden.Getter, nsrId, QStringLiteral("202403"), QLatin1String(golden.SDXM), golden.Values,
                      golden.Field),
              QLatin1String(golden.Result));
  }
}

// Each month adds 30,000 - 5,000 - 4,500 - 2,000 = 18,500 to the taxable income. The tax of a
// month is the tax on the sum so far less what the earlier months withheld.
TEST_F(ResidentCalcTest, WagesAreTaxedOnTheYearSoFar) {
  AddPerson(QStringLiteral("W"), QStringLiteral("W"), kEmployee);
  // January is 18,500 at 3 % = 555. February reaches 37,000, at 10 % less 2,520 = 1,180, less 555
  // = 625. August passes 144,000: 148,000 at 20 % less 16,920 = 12,680, less the 10,430 withheld
  // through July = 2,250.
  const char* expected[] = {"555.00",  "625.00",  "1850.00", "1850.00", "1850.00", "1850.00",
                            "1850.00", "2250.00", "3700.00", "3700.00", "3700.00", "3700.00"};
  Currency year;
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    // Grows by 2,000 a month because this deduction is entered as the year's total, while the
    // 4,500 beside it is the month's own. The named variable also keeps the text alive, as the
    // values hold plain pointers to it.
    const QByteArray additional = QByteArray::number(2000 * m);
    const QString tax = Compute(&IKel_YKYJ_CategoryManager::GetGZXJManager, QStringLiteral("W"), Month(m), {},
                                {{"SRE", "30000"}, {"BQZXKC.JBYLAOBXF", "4500"}, {"LJZXFJKC.ZNJYZC", additional}});
    EXPECT_EQ(tax, QLatin1String(expected[m - 1]));
    year += Currency::Parse(tax);
  }
  // The months must add up to the tax on the whole year: 222,000 at 20 % less 16,920 = 27,480.
  EXPECT_EQ(year.ToFixed(2), QStringLiteral("27480.00"));
}

TEST_F(ResidentCalcTest, WageCasesOfTheCumulativeRule) {
  const TGetter wages = &IKel_YKYJ_CategoryManager::GetGZXJManager;
  // A tie at the fen rounds away from zero.
  AddPerson(QStringLiteral("R"), QStringLiteral("R"), kEmployee);
  // 1.50 above the deduction at 3 % is 0.045, which has to become 0.05.
  EXPECT_EQ(Compute(wages, QStringLiteral("R"), Month(1), {}, {{"SRE", "5001.50"}}), QStringLiteral("0.05"));

  // Employed from July: the deduction counts from July.
  AddPerson(QStringLiteral("J"), QStringLiteral("J"), kEmployee, 0, QStringLiteral("2024-07-01"));
  // 5,000 is left each month, at 3 % = 150. Were the deduction counted from January, July would
  // already have 35,000 to deduct and no tax would be due.
  for (int m = 7; m <= 9; ++m)
    EXPECT_EQ(Compute(wages, QStringLiteral("J"), Month(m), {}, {{"SRE", "10000"}}), QStringLiteral("150.00")) << m;

  // A month without wages withholds nothing, and the next one makes up.
  AddPerson(QStringLiteral("Z"), QStringLiteral("Z"), kEmployee);
  // February stands at 20,000 - 10,000 = 10,000, a tax of 300 against the 450 withheld, so it
  // gives zero and not a refund. March reaches 25,000, a tax of 750, and withholds the missing
  // 300.
  const char* zero[] = {"20000", "0", "20000"};
  const char* taxes[] = {"450.00", "0.00", "300.00"};
  for (int m = 1; m <= 3; ++m)
    EXPECT_EQ(Compute(wages, QStringLiteral("Z"), Month(m), {}, {{"SRE", zero[m - 1]}}), QLatin1String(taxes[m - 1]))
        << m;
}

// Whoever was employed all twelve months of the previous year and earned at most 60,000 in it has
// the full 60,000 deducted from January on; others get 5,000 for each month so far.
TEST_F(ResidentCalcTest, AWholeYearWithAtMostSixtyThousandDeductsSixtyThousandFromJanuary) {
  const TGetter wages = &IKel_YKYJ_CategoryManager::GetGZXJManager;
  struct TPerson {
    const char* Id;
    const char* Since;
    const char* LastWage;  // December's wage of the previous year
  };
  // Y earned exactly 60,000 and qualifies. E has the same twelve rows but was employed from
  // February, and M is one fen over the limit, so each of them fails one condition alone.
  const TPerson persons[] = {{"Y", "2020-01-01", "5000"}, {"E", "2023-02-01", "5000"}, {"M", "2020-01-01", "5000.01"}};
  for (const TPerson& person : persons) {
    AddPerson(QLatin1String(person.Id), QLatin1String(person.Id), kEmployee, 0, QLatin1String(person.Since));
    // The previous year is written straight to the table because it only has to exist as income;
    // its tax plays no part here.
    for (int m = 1; m <= 12; ++m)
      Execute(QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE) VALUES (12, '%1', '2023%2', "
                             "'0101', %3)")
                  .arg(QLatin1String(person.Id))
                  .arg(m, 2, 10, QLatin1Char('0'))
                  .arg(m == 12 ? QLatin1String(person.LastWage) : QLatin1String("5000")));
  }
  // Eleven months employed, or 60,000.01 before: the monthly deduction.
  EXPECT_EQ(Compute(wages, QStringLiteral("E"), Month(1), {}, {{"SRE", "7000"}}), QStringLiteral("60.00"));
  // 7,000 less 5,000 at 3 % = 60, where Y pays nothing on the same wage.
  EXPECT_EQ(Compute(wages, QStringLiteral("M"), Month(1), {}, {{"SRE", "7000"}}), QStringLiteral("60.00"));
  // Eight months make 56,000, still below 60,000. September reaches 63,000, so 3,000 at 3 % = 90,
  // and October adds a full 7,000 at 3 % = 210.
  const char* expected[] = {"0.00", "0.00", "0.00",  "0.00",   "0.00",   "0.00",
                            "0.00", "0.00", "90.00", "210.00", "210.00", "210.00"};
  for (int m = 1; m <= 12; ++m)
    EXPECT_EQ(Compute(wages, QStringLiteral("Y"), Month(m), {}, {{"SRE", "7000"}}), QLatin1String(expected[m - 1]))
        << m;
  // Each month's row keeps the month's 5,000; the computed item the year's 60,000.
  EXPECT_EQ(Scalar(QStringLiteral(
                "SELECT COUNT(*) FROM Kel_YKYJ_GZXJB WHERE NSRID = 'Y' AND SDYF LIKE '2024%' AND JCFY = 5000")),
            QStringLiteral("12"));
  // The loop above left December as the current month, which is the one CalcItem loads.
  const IntfPtr<IYKYJCalcItem> december = CalcItem(QStringLiteral("0101"), QStringLiteral("Y"));
  ASSERT_TRUE(december);
  EXPECT_EQ(december->GetJCFY().ToFixed(2), QStringLiteral("60000.00"));
}

TEST_F(ResidentCalcTest, CommissionsAndEquityAccumulateTheYear) {
  AddPerson(QStringLiteral("S"), QStringLiteral("S"), kSalesperson);
  // 30,000 less 20 % expenses and 25 % of the rest as costs leaves 18,000 a month. Less 5,000,
  // 13,000 at 3 % is 390. March reaches 39,000, at 10 % less 2,520 = 1,380, less the 780 withheld
  // = 600.
  const char* commissions[] = {"390.00", "390.00", "600.00"};
  for (int m = 1; m <= 3; ++m)
    EXPECT_EQ(Compute(&IKel_YKYJ_CategoryManager::GetLWBCAccumulateManager, QStringLiteral("S"), Month(m),
                      QStringLiteral("0402"), {{"SRE", "30000"}}),
              QLatin1String(commissions[m - 1]))
        << m;
  // The rows keep each month's 5,000, the computed item the three months'.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(JCFY, '/') FROM Kel_YKYJ_FGZXJB WHERE NSRID = 'S'")),
            QStringLiteral("5000.0/5000.0/5000.0"));
  const IntfPtr<IYKYJCalcItem> march =
      CalcItem(QStringLiteral("0402"), QStringLiteral("S"), QStringLiteral("LWBC=ACCUMULATE;"));
  ASSERT_TRUE(march);
  EXPECT_EQ(march->GetJCFY().ToFixed(2), QStringLiteral("15000.00"));
  AddPerson(QStringLiteral("Q"), QStringLiteral("Q"), kEmployee);
  const TGetter equity = &IKel_YKYJ_CategoryManager::GetGQJLManager;
  // 300,000 by the annual table with no deduction: 20 % less 16,920 = 43,080.
  EXPECT_EQ(Compute(equity, QStringLiteral("Q"), Month(3), {}, {{"SRE", "300000"}}), QStringLiteral("43080.00"));
  // Taxed together with March's: 500,000 at 30 % less 52,920 = 97,080, less the 43,080 of March =
  // 54,000.
  EXPECT_EQ(Compute(equity, QStringLiteral("Q"), Month(6), {}, {{"SRE", "200000"}}), QStringLiteral("54000.00"));
}

// Follows the marks through a full round: computed items lose theirs, the record's totals equal
// the sums of both calculation tables, and saving an item again makes it count as not computed.
TEST_F(ResidentCalcTest, TheCalculationMarksItemsAndTotalsTheRecord) {
  AddPerson(QStringLiteral("A"), QStringLiteral("A"), kEmployee);
  AddPerson(QStringLiteral("L"), QStringLiteral("L"), kOther);
  Compute(&IKel_YKYJ_CategoryManager::GetGZXJManager, QStringLiteral("A"), Month(3), {}, {{"SRE", "30000"}});
  Compute(&IKel_YKYJ_CategoryManager::GetLWBCManager, QStringLiteral("L"), Month(3), QStringLiteral("0401"),
          {{"SRE", "10000"}});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GXBZ FROM Kel_YKYJ_GZXJB")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_FGZXJJSB")), QStringLiteral("1"));
  const IntfPtr<IKel_DeclareInfo> info = Categories()->GetDeclareManager()->GetDeclareInfo();
  // The single argument fills all three places of %1. UNION ALL keeps equal amounts from the two
  // tables, which a plain UNION would merge, and TOTAL gives 0 where SUM would give null for no
  // rows.
  const QString sums = QStringLiteral(
      "SELECT TOTAL(%1) FROM (SELECT %1 FROM Kel_YKYJ_GZXJJSB UNION ALL SELECT %1 FROM Kel_YKYJ_FGZXJJSB)");
  EXPECT_EQ(info->GetYNSE(), Currency::Parse(Scalar(sums.arg(QStringLiteral("YNSE")))));
  EXPECT_EQ(info->GetYBTSE(), Currency::Parse(Scalar(sums.arg(QStringLiteral("YBTSE")))));
  // March wages of 30,000 with three months deducted, and labour of 10,000.
  EXPECT_EQ(info->GetYBTSE().ToFixed(2), QStringLiteral("2050.00"));

  // An item saved after the calculation is listed as not computed.
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  IntfPtr<IKel_YKYJ_TaxItems> stale;
  ASSERT_EQ(calc->GetUncalculatedItems(stale), 0);
  EXPECT_EQ(stale->GetCount(), 0);
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  IntfPtr<IKel_YKYJ_TaxItems> items = Load(*wages);
  // Nothing in the item has changed; being saved is enough to make its tax stale.
  ASSERT_EQ(wages->SaveObjects(items.get(), QStringLiteral("SAVETYPE=UPDATE;"), nullptr), 0);
  ASSERT_EQ(calc->GetUncalculatedItems(stale), 0);
  ASSERT_EQ(stale->GetCount(), 1);
  IntfPtr<IKel_YKYJ_TaxItem> item;
  stale->GetTaxItem(0, item);
  // The labour item was not saved again and stays computed, so A is the one listed.
  EXPECT_EQ(item->GetNSRID(), QStringLiteral("A"));
}

// Takes March of the wages case above apart, first through the computed item's amounts and then
// through its detail as JSON.
TEST_F(ResidentCalcTest, ComputedItemsExplainTheirTax) {
  AddPerson(QStringLiteral("W"), QStringLiteral("W"), kEmployee);
  // The temporary byte array lasts until the end of the whole call, so the pointer taken from it
  // holds while Compute reads it.
  for (int m = 1; m <= 3; ++m)
    Compute(&IKel_YKYJ_CategoryManager::GetGZXJManager, QStringLiteral("W"), Month(m), {},
            {{"SRE", "30000"}, {"BQZXKC.JBYLAOBXF", "4500"}, {"LJZXFJKC.ZNJYZC", QByteArray::number(2000 * m)}});
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  IntfPtr<IYKYJCalcItems> items;
  calc->NewCalcItems(items);
  // Starts at -1 so that a call which leaves the count unset cannot pass for one that found
  // nothing.
  int32_t count = -1;
  ASSERT_EQ(calc->LoadCalcItems(QStringLiteral("0101"), items.get(), {}, nullptr, count), 0)
      << calc->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(count, 1);
  IntfPtr<IYKYJCalcItem> item;
  items->GetCalcItem(0, item);
  ASSERT_TRUE(item);
  // The year through March, the earlier months apart, March's tax.
  const std::pair<Currency (IYKYJCalcItem::*)(), const char*> amounts[] = {
      {&IYKYJCalcItem::GetSRE, "90000.00"},   {&IYKYJCalcItem::GetLJSRE, "60000.00"},
      {&IYKYJCalcItem::GetJCFY, "15000.00"},  {&IYKYJCalcItem::GetZXKC, "13500.00"},
      {&IYKYJCalcItem::GetZXFJKC, "6000.00"}, {&IYKYJCalcItem::GetYNSSDE, "55500.00"},
      {&IYKYJCalcItem::GetSL, "10.00"},       {&IYKYJCalcItem::GetSSKCS, "2520.00"},
      {&IYKYJCalcItem::GetYNSE, "3030.00"},   {&IYKYJCalcItem::GetYKJSE, "1180.00"},
      {&IYKYJCalcItem::GetYBTSE, "1850.00"},
  };
  // The amounts fit together: 90,000 - 15,000 - 13,500 - 6,000 = 55,500, at 10 % less 2,520 =
  // 3,030, less the 1,180 of January and February = 1,850. LJSRE covers the earlier months alone,
  // 60,000, while SRE includes March.
  for (const auto& [amount, expected] : amounts) EXPECT_EQ((item.get()->*amount)().ToFixed(2), QLatin1String(expected));
  // The row keeps March's own deduction.
  EXPECT_EQ(Currency::Parse(Scalar(QStringLiteral("SELECT JCFY FROM Kel_YKYJ_GZXJB WHERE SDYF = '202403'"))).ToFixed(2),
            QStringLiteral("5000.00"));
  EXPECT_EQ(item->GetSDYF(), Month(3));
  EXPECT_EQ(item->GetSDXM(), QStringLiteral("0101"));
  EXPECT_EQ(item->GetValue(QStringLiteral("XM")), QStringLiteral("W"));
  ASSERT_TRUE(item->GetNsr());

  // The manager is asked for a further interface, which can come back empty, hence the check
  // before use.
  const IntfPtr<IYKYJCalcItemManager> details = Categories()->GetCalcItemManager().As<IYKYJCalcItemManager>();
  ASSERT_TRUE(details);
  QString text;
  ASSERT_EQ(details->LoadCalcDetail(item.get(), text, nullptr), 0);
  const QJsonArray detail = QJsonDocument::fromJson(text.toUtf8()).array();
  ASSERT_EQ(detail.size(), 1);
  const QJsonObject wage = detail.at(0).toObject();
  EXPECT_EQ(wage.value(QStringLiteral("SDXM")).toString(), QStringLiteral("0101"));
  // The detail gives March's own income here, where the computed item's SRE gives the year's
  // 90,000.
  EXPECT_EQ(wage.value(QStringLiteral("SRE")).toDouble(), 30000);
  EXPECT_EQ(wage.value(QStringLiteral("LJSRE")).toDouble(), 60000);
  EXPECT_EQ(wage.value(QStringLiteral("JBYLAOBXF")).toDouble(), 4500);
  // The year's total as entered in March, 2,000 × 3, beside the month's own 4,500 above.
  EXPECT_EQ(wage.value(QStringLiteral("ZNJYZCLJ")).toDouble(), 6000);
  // Without an item the call fails and gives a reason, and does not crash.
  EXPECT_NE(details->LoadCalcDetail(nullptr, text, nullptr), 0);
  EXPECT_FALSE(details->GetErrorInfo()->GetText().isEmpty());
}

TEST_F(ResidentCalcTest, ComputedItemsExportWithTheirKindsColumns) {
  AddTwoEmployees();
  AddPerson(QStringLiteral("L"), QStringLiteral("丙"), kOther);
  Compute(&IKel_YKYJ_CategoryManager::GetGZXJManager, QStringLiteral("A"), Month(3), {}, {{"SRE", "30000"}});
  // 8,000 is below the 15,000 deducted by March, so B owes nothing, yet B's item is still computed
  // and exported: the wages file has two rows.
  Compute(&IKel_YKYJ_CategoryManager::GetGZXJManager, QStringLiteral("B"), Month(3), {}, {{"SRE", "8000"}});
  Compute(&IKel_YKYJ_CategoryManager::GetLWBCManager, QStringLiteral("L"), Month(3), QStringLiteral("0401"),
          {{"SRE", "10000"}});
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  const IntfPtr<IExcelService> excel = GetExcelService();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // What differs between the two files: wages and labour share the first columns but have their
  // own number of columns and their own amount at column 7.
  struct TCase {
    const char* SDXM;
    int Count;
    int Columns;          // the exported columns of the kind's file
    const char* Caption;  // the header of the kind's own amount column
    int Column;
  };
  // Wages show the year's deduction (JCFY), labour its expense (FY).
  for (const TCase& kind : {TCase{"0101", 2, 20, "累计减除费用", 7}, TCase{"0401", 1, 18, "费用", 7}}) {
    SCOPED_TRACE(kind.SDXM);
    IntfPtr<IYKYJCalcItems> items;
    calc->NewCalcItems(items);
    int32_t count = 0;
    ASSERT_EQ(calc->LoadCalcItems(QLatin1String(kind.SDXM), items.get(), {}, nullptr, count), 0);
    const QString file = folder.filePath(QLatin1String(kind.SDXM) + QStringLiteral(".xls"));
    ASSERT_TRUE(calc->ExportCalcItems(items.get(), file, nullptr, QString()))
        << calc->GetErrorInfo()->GetText().toStdString();
    // On success the error info holds the number of items exported.
    EXPECT_EQ(calc->GetErrorInfo()->GetText(), QStringLiteral("成功导出%1条信息。").arg(kind.Count));

    ASSERT_TRUE(excel->OpenFile(file)) << excel->GetLastError().toStdString();
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
    // One row more than the items, for the header.
    EXPECT_EQ(sheet->GetRowCount(), kind.Count + 1);
    EXPECT_EQ(sheet->GetColumnCount(), kind.Columns);
    EXPECT_EQ(sheet->GetCellText(1, 0), QStringLiteral("姓名"));
    EXPECT_EQ(sheet->GetCellText(kind.Column, 0), QString::fromUtf8(kind.Caption));
    // Codes as captions, amounts as numbers; the last column is the month's tax.
    IntfPtr<IYKYJCalcItem> first;
    // The sheet keeps the list's order, so the first item stands in row 1, below the header.
    items->GetCalcItem(0, first);
    EXPECT_EQ(sheet->GetCellText(1, 1), first->GetValue(QStringLiteral("XM")));
    EXPECT_EQ(sheet->GetCellText(3, 1), first->GetValue(QStringLiteral("ZZHM")));
    EXPECT_EQ(sheet->GetCellText(4, 1), GetSDXMCodeDict()->GetCaption(QLatin1String(kind.SDXM)));
    // Compared as amounts, so the way the cell shows its decimals does not matter.
    EXPECT_EQ(Currency::Parse(sheet->GetCellText(kind.Columns - 1, 1)), first->GetYBTSE());
    // The same service opens the next kind's file, so this one is closed first.
    excel->CloseFile();
  }

  // Nothing to export.
  IntfPtr<IYKYJCalcItems> none;
  calc->NewCalcItems(none);
  // An empty list is an error, not an empty file; the check after the message confirms that
  // nothing was created.
  EXPECT_FALSE(calc->ExportCalcItems(none.get(), folder.filePath(QStringLiteral("none.xls")), nullptr, QString()));
  EXPECT_EQ(calc->GetErrorInfo()->GetText(), QStringLiteral("没有可处理的数据！"));
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("none.xls"))));
}

// One income code can stand for two ways of taxing labour, by payment or over the year, and the
// option decides between them. L is saved with the first manager, S with the second.
TEST_F(ResidentCalcTest, TheOptionPicksTheLabourKindAndStaleItemsAreLeftOut) {
  AddPerson(QStringLiteral("L"), QStringLiteral("L"), kOther);
  AddPerson(QStringLiteral("S"), QStringLiteral("S"), kSalesperson);
  Compute(&IKel_YKYJ_CategoryManager::GetLWBCManager, QStringLiteral("L"), Month(3), QStringLiteral("0401"),
          {{"SRE", "10000"}});
  Compute(&IKel_YKYJ_CategoryManager::GetLWBCAccumulateManager, QStringLiteral("S"), Month(3), QStringLiteral("0402"),
          {{"SRE", "30000"}});
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  IntfPtr<IYKYJCalcItems> items;
  calc->NewCalcItems(items);
  int32_t count = -1;
  struct TCase {
    const char* SDXM;
    const char* Option;
    const char* Person;
  };
  // 0401 with ACCUMULATE finds S although S was saved under 0402, so the option outweighs the
  // code. 0402 needs no option to reach the accumulating kind. The list is reused, and a count of
  // 1 shows that earlier results do not pile up.
  for (const TCase& pick :
       {TCase{"0401", "LWBC=INDIVIDUAL;", "L"}, TCase{"0401", "LWBC=ACCUMULATE;", "S"}, TCase{"0402", "", "S"}}) {
    SCOPED_TRACE(pick.Option);
    ASSERT_EQ(calc->LoadCalcItems(QLatin1String(pick.SDXM), items.get(), QLatin1String(pick.Option), nullptr, count),
              0);
    ASSERT_EQ(count, 1);
    IntfPtr<IYKYJCalcItem> item;
    items->GetCalcItem(0, item);
    EXPECT_EQ(item->GetNSRID(), QLatin1String(pick.Person));
  }
  // An unknown code is refused with -1, unlike a known one without items, which gives 0 and an
  // empty result.
  EXPECT_EQ(calc->LoadCalcItems(QStringLiteral("9999"), items.get(), {}, nullptr, count), -1);
  EXPECT_FALSE(calc->GetErrorInfo()->GetText().isEmpty());

  // An item saved again since its tax was computed is not shown as computed.
  const IntfPtr<IKel_YKYJ_TaxItemManager> labour = Categories()->GetLWBCManager();
  IntfPtr<IKel_YKYJ_TaxItems> saved = Load(*labour);
  // Saved without changes, which still makes L's computed tax stale.
  ASSERT_EQ(labour->SaveObjects(saved.get(), QStringLiteral("SAVETYPE=UPDATE;"), nullptr), 0);
  ASSERT_EQ(
      calc->LoadCalcItems(QStringLiteral("0401"), items.get(), QStringLiteral("LWBC=INDIVIDUAL;"), nullptr, count), 0);
  // The load itself succeeded; the stale item is left out, so the view cannot show a tax that may
  // no longer fit.
  EXPECT_EQ(count, 0);
}

}  // namespace
