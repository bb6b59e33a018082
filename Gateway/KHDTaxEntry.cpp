// The rows of the salary-item requests: the income items served and the
// members of a tax entry.

#include "KHDTaxEntry.h"

namespace {

// The kinds are single bits, so a set of them is a sum: all three give 1 + 2 + 4 = 7, and a kind
// belongs to a set when the bitwise AND is not 0.
constexpr uint8_t kAllKinds = tkSalary | tkBonus | tkLabour;
// Salary and bonus, 1 + 2 = 3. Labour is left out in step with the "0401" row above, whose Written
// is false.
constexpr uint8_t kWritten = tkSalary | tkBonus;

// clang-format off
const TTaxIncomeItem kIncomeItems[] = {
  {u"0101", &IKel_YKYJ_CategoryManager::GetGZXJManager, true},
  {u"0103", &IKel_YKYJ_CategoryManager::GetQNJManager, true},
  {u"0401", &IKel_YKYJ_CategoryManager::GetLWBCManager, false},
};
// clang-format on

}  // namespace

// The code must match exactly: "101" does not find "0101". A row found is not yet permission to
// write, as "0401" is found too; a writer has to look at Written as well.
const TTaxIncomeItem* FindTaxIncomeItem(const QString& sdxm) {
  for (const TTaxIncomeItem& item : kIncomeItems)
    if (sdxm == QStringView(item.Sdxm)) return &item;
  return nullptr;
}

// A row applies when its mask shares a bit with the item's kind. For a bonus item (2),
// "housingFund" gives 1 & 2 = 0 and is left out, while "annuity" gives 7 & 2 = 2 and is shown.
// Rows with a last value of 0, such as "taxWithholding", are read but not written.
const std::vector<TTaxMember>& TaxMembers() {
  // clang-format off
  static const std::vector<TTaxMember> members = {
    {u"name",                          "XM",               tvText,    kAllKinds, 0},
    {u"identificationNo",              "ZZHM",             tvText,    kAllKinds, 0},
    {u"identificationType",            "ZZLX",             tvCaption, kAllKinds, 0},
    {u"payment",                       "SRE",              tvAmount,  kAllKinds, kWritten},
    {u"taxFreeIncome",                 "MSSD",             tvAmount,  kAllKinds, kWritten},
    {u"allowDonations",                "ZYKCDJZE",         tvAmount,  kAllKinds, kWritten},
    {u"taxWithholding",                "YKJSE",            tvAmount,  kAllKinds, 0},
    {u"taxSavings",                    "JMSE",             tvAmount,  kAllKinds, kWritten},
    {u"remark",                        "BZ",               tvText,    kAllKinds, kWritten},
    {u"endowmentInsurance",            "BQZXKC.JBYLAOBXF", tvAmount,  tkSalary,  tkSalary},
    {u"medicalInsurance",              "BQZXKC.JBYLBXF",   tvAmount,  tkSalary,  tkSalary},
    {u"unemploymentInsurance",         "BQZXKC.SYBXF",     tvAmount,  tkSalary,  tkSalary},
    {u"housingFund",                   "BQZXKC.ZFGJJ",     tvAmount,  tkSalary,  tkSalary},
    {u"childrenDeduct",                "LJZXFJKC.ZNJYZC",  tvAmount,  tkSalary,  tkSalary},
    {u"educationDeduct",               "LJZXFJKC.JXJYZC",  tvAmount,  tkSalary,  tkSalary},
    {u"loanDeduct",                    "LJZXFJKC.ZFDKLXZC", tvAmount, tkSalary,  tkSalary},
    {u"rentDeduct",                    "LJZXFJKC.ZFZJZC",  tvAmount,  tkSalary,  tkSalary},
    {u"maintainDeduct",                "LJZXFJKC.SYLRZC",  tvAmount,  tkSalary,  tkSalary},
    {u"annuity",                       "BQQTKC.NJ",        tvAmount,  kAllKinds, kWritten},
    {u"healthInsurance",               "BQQTKC.SYJKBX",    tvAmount,  kAllKinds, kWritten},
    {u"deferredTaxEndowmentInsurance", "BQQTKC.SYYLBX",    tvAmount,  kAllKinds, kWritten},
    {u"otherDeductions",               "BQQTKC.QT",        tvAmount,  kAllKinds, kWritten},
  };
  // clang-format on
  return members;
}

// Asks the item for each interface in turn, and the first one it answers decides. The result is
// one of the mask bits, so it can be tested against Read and Written directly.
uint8_t TaxItemKindOf(IKel_YKYJ_TaxItem& item) {
  if (IntfPtr<IKel_YKYJ_TaxItem>(&item).As<IKel_YKYJ_TaxItemGZXJ>()) return tkSalary;
  if (IntfPtr<IKel_YKYJ_TaxItem>(&item).As<IKel_YKYJ_TaxItemQNJ>()) return tkBonus;
  if (IntfPtr<IKel_YKYJ_TaxItem>(&item).As<IKel_YKYJ_TaxItemLWBC>()) return tkLabour;
  // 0 shares no bit with any mask, so an item of another kind matches no member row.
  return 0;
}
