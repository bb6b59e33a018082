// The ten resident income kinds' managers as data.

#include "YKYJManagerKind.h"
#include "YKYJTaxItem.h"

#include "Platform/Exceptions.h"

namespace {

// Keeps one constant row per income kind and hands it out by number, so that code shared by the
// kinds can read its tables, rules and texts from data. A row also carries the function that makes
// its items: NewItem takes the row itself, and the item is built from it. The rows stand in the
// order of TYKYJKind, which the lookup depends on. Several kinds share an item table, and the list
// of tables is kept apart from the rows.
template <class IKind>
IKel_YKYJ_TaxItem* NewItemOf(const TYKYJManagerKind& kind) {
  // The caller receives a bare new object and has to take ownership of it. Kinds may share an
  // interface: ykLWBC and ykLWBCAccumulate both use IKel_YKYJ_TaxItemLWBC and differ only by the
  // row passed in.
  return new TKel_YKYJ_TaxItemOf<IKind>(kind);
}

// For the kinds without an item interface of their own, ykNJLQ and ykTXQSD; the template above
// always needs one.
IKel_YKYJ_TaxItem* NewPlainItem(const TYKYJManagerKind& kind) { return new TKel_YKYJ_TaxItem(kind); }

// clang-format off
const TYKYJManagerKind kKinds[ykCount] = {
    {.Kind = ykGZXJ, .ClassName = "TKel_YKYJ_TaxItemManagerGZXJ", .DisplayName = "正常工资薪金所得",
     .Codes = {smZCGZXJ}, .TableName = "Kel_YKYJ_GZXJB", .ColumnFile = "Kel_YKYJ_GZXJ",
     .Persons = TYKYJPersonRule::EmployeesOfMonth, .NewItem = &NewItemOf<IKel_YKYJ_TaxItemGZXJ>,
     .Rule = &TYKYJTaxRules::CumulativeWages, .Year = TYKYJYearRule::CumulativeEmployed, .CalcTableName = "Kel_YKYJ_GZXJJSB",
     .MonthlyDeduction = true, .CalcColumnFile = "Kel_YKYJ_CalcTax",
     .ZeroRows = true},
    {.Kind = ykQNJ, .ClassName = "TKel_YKYJ_TaxItemManagerQNJ", .DisplayName = "全年一次性奖金收入",
     .Codes = {smQNJ}, .TableName = "Kel_YKYJ_QNJMXB", .ColumnFile = "Kel_YKYJ_QNJ",
     .Persons = TYKYJPersonRule::EmployeesOfMonth, .NewItem = &NewItemOf<IKel_YKYJ_TaxItemQNJ>,
     .Rule = &TYKYJTaxRules::AnnualBonus, .Year = TYKYJYearRule::None, .CalcTableName = "Kel_YKYJ_QNJMXBJSB",
     .TaxedApartUntil = "202712", .TaxedApartText = "全年一次性奖金单独计税政策执行至2027年12月31日。",
     .RefusesInsuranceDeductions = true,
     .CalcColumnFile = "Kel_YKYJ_CalcTax_QNJ"},
    {.Kind = ykNJLQ, .ClassName = "TKel_YKYJ_TaxItemManagerNJLQ", .DisplayName = "年金领取",
     .Codes = {smNJLQ}, .TableName = "Kel_YKYJ_QTSDB", .ColumnFile = "Kel_YKYJ_NJLQ",
     .Persons = TYKYJPersonRule::Anyone, .NewItem = &NewPlainItem,
     .Rule = &TYKYJTaxRules::Annuity, .Year = TYKYJYearRule::None, .CalcTableName = "Kel_YKYJ_QTSDJSB",
     .CalcColumnFile = "Kel_YKYJ_CalcTax_NJLQ"},
    {.Kind = ykJCHT, .ClassName = "TKel_YKYJ_TaxItemManagerJCHT", .DisplayName = "解除劳动合同一次性补偿金",
     .Codes = {smJCLDHTYCXBC}, .TableName = "Kel_YKYJ_QTSDB", .ColumnFile = "Kel_YKYJ_JCHT",
     .Persons = TYKYJPersonRule::Employees, .NewItem = &NewItemOf<IKel_YKYJ_TaxItemJCHT>,
     .Rule = &TYKYJTaxRules::ContractTermination, .Year = TYKYJYearRule::None, .CalcTableName = "Kel_YKYJ_QTSDJSB",
     .CalcColumnFile = "Kel_YKYJ_CalcTax_JCLDHTYCXBC",
     .TemplateName = "居民解除劳动合同一次性补偿金"},
    {.Kind = ykTQTX, .ClassName = "TKel_YKYJ_TaxItemManagerTQTX", .DisplayName = "提前退休一次性补贴",
     .Codes = {smTQTXYCXBT}, .TableName = "Kel_YKYJ_QTSDB", .ColumnFile = "Kel_YKYJ_TQTX",
     .Persons = TYKYJPersonRule::Employees, .NewItem = &NewItemOf<IKel_YKYJ_TaxItemTQTX>,
     .Rule = &TYKYJTaxRules::EarlyRetirement, .Year = TYKYJYearRule::None, .CalcTableName = "Kel_YKYJ_QTSDJSB",
     .SpreadOverYears = true,
     .CalcColumnFile = "Kel_YKYJ_CalcTax_TQTX"},
    {.Kind = ykGQJL, .ClassName = "TKel_YKYJ_TaxItemManagerGQJL", .DisplayName = "个人股权激励收入",
     .Codes = {smGPQQXQSR}, .TableName = "Kel_YKYJ_QTSDB", .ColumnFile = "Kel_YKYJ_GQJL",
     .Persons = TYKYJPersonRule::EmployeesOfMonth, .NewItem = &NewItemOf<IKel_YKYJ_TaxItemGQJL>,
     .Rule = &TYKYJTaxRules::EquityIncentive, .Year = TYKYJYearRule::Cumulative, .CalcTableName = "Kel_YKYJ_QTSDJSB",
     .TaxedApartUntil = "202712", .TaxedApartText = "股权激励单独计税政策执行至2027年12月31日。",
     .CalcColumnFile = "Kel_YKYJ_CalcTax_GQJL"},
    {.Kind = ykLWBC, .ClassName = "TKel_YKYJ_TaxItemManagerLWBC", .DisplayName = "一般劳务报酬所得",
     .Codes = {smLWBC1, smLWBC4}, .TableName = "Kel_YKYJ_FGZXJB", .ColumnFile = "Kel_YKYJ_LWBC",
     .Persons = TYKYJPersonRule::NotEmployees, .NewItem = &NewItemOf<IKel_YKYJ_TaxItemLWBC>,
     .Rule = &TYKYJTaxRules::LabourByTable, .Year = TYKYJYearRule::None, .CalcTableName = "Kel_YKYJ_FGZXJJSB",
     .CalcColumnFile = "Kel_YKYJ_CalcTax_FGZXJ"},
    {.Kind = ykLWBCAccumulate, .ClassName = "TKel_YKYJ_TaxItemManagerLWBCAccumulate",
     .DisplayName = "保险营销员、证券经纪人佣金收入", .Codes = {smLWBC2, smLWBC3}, .TableName = "Kel_YKYJ_FGZXJB",
     .ColumnFile = "Kel_YKYJ_LWBCAccumulate", .Persons = TYKYJPersonRule::LabourType,
     .NewItem = &NewItemOf<IKel_YKYJ_TaxItemLWBC>,
     .Rule = &TYKYJTaxRules::CumulativeLabour, .Year = TYKYJYearRule::Cumulative, .CalcTableName = "Kel_YKYJ_FGZXJJSB",
     .MonthlyDeduction = true, .CalcColumnFile = "Kel_YKYJ_CalcTax_AccuLabor",
     .ZeroRows = true},
    {.Kind = ykGCSD, .ClassName = "TKel_YKYJ_TaxItemManagerGCSD", .DisplayName = "稿酬所得",
     .Codes = {smGCSD}, .TableName = "Kel_YKYJ_FGZXJB", .ColumnFile = "Kel_YKYJ_GCSD",
     .Persons = TYKYJPersonRule::Anyone, .NewItem = &NewItemOf<IKel_YKYJ_TaxItemGCSD>,
     .Rule = &TYKYJTaxRules::AuthorsRemuneration, .Year = TYKYJYearRule::None, .CalcTableName = "Kel_YKYJ_FGZXJJSB",
     .CalcColumnFile = "Kel_YKYJ_CalcTax_FGZXJ"},
    {.Kind = ykTXQSD, .ClassName = "TKel_YKYJ_TaxItemManagerTXQSD", .DisplayName = "特许权使用费所得",
     .Codes = {smTXQSYFSD}, .TableName = "Kel_YKYJ_FGZXJB", .ColumnFile = "Kel_YKYJ_TXQSD",
     .Persons = TYKYJPersonRule::Anyone, .NewItem = &NewPlainItem,
     .Rule = &TYKYJTaxRules::LabourByTable, .Year = TYKYJYearRule::None, .CalcTableName = "Kel_YKYJ_FGZXJJSB",
     .CalcColumnFile = "Kel_YKYJ_CalcTax_FGZXJ"},
};
// clang-format on

}  // namespace

// Finds the row by its position, not by its Kind field, so a new kind must take the same place in
// the enum and in kKinds: ykGCSD is 8 and has the ninth row. The array's size is fixed by ykCount,
// so a forgotten row at the end would compile and hold only defaults, with null names and a null
// NewItem.
const TYKYJManagerKind& YKYJKind(TYKYJKind kind) {
  // The enum is an int underneath, so a cast can bring in any number. 0 to 9 pass; ykCount itself,
  // 10, is refused. Throwing here means callers never have to test the result.
  if (kind < 0 || kind >= ykCount) throw Exception(QStringLiteral("没有这种所得的管理。"));
  // The row is a constant that lives as long as the program, so the reference may be kept.
  return kKinds[kind];
}

// Four tables serve ten kinds: wages and the annual bonus have one each, Kel_YKYJ_QTSDB holds four
// kinds and Kel_YKYJ_FGZXJB the other four. A caller going through this list meets a shared table
// once, where going through the kinds would meet it four times.
const QStringList& YKYJItemTables() {
  // Written out by hand, not gathered from kKinds, so a kind with a new TableName needs its table
  // added here too. The tables of computed rows, CalcTableName, are not included. The list is
  // built on the first call and shared by later ones.
  static const QStringList tables = {QStringLiteral("Kel_YKYJ_GZXJB"), QStringLiteral("Kel_YKYJ_QNJMXB"),
                                     QStringLiteral("Kel_YKYJ_QTSDB"), QStringLiteral("Kel_YKYJ_FGZXJB")};
  return tables;
}
