#include "TaxItemManagerKinds.h"

#include "Business/NonResident/Items/TaxItemKinds.h"

namespace {

template <class TItem>
IKel_FJM_TaxItem* NewItem() {
  return new TItem();
}

constexpr const char* kLDSDB = "Kel_FJM_LDSDB";
constexpr const char* kLDSDBBG = "Kel_FJM_LDSDBBG";
constexpr const char* kFLDSDB = "Kel_FJM_FLDSDB";
constexpr const char* kFLDSDBBG = "Kel_FJM_FLDSDBBG";

constexpr TReadKind kMoney = TReadKind::Money;
constexpr TReadKind kText = TReadKind::Text;
constexpr TReadKind kInteger = TReadKind::Integer;

constexpr TPersonRule kAny = TPersonRule::Any;
constexpr TPersonRule kEmployees = TPersonRule::Employees;
constexpr TPersonRule kBonusEmployees = TPersonRule::BonusEmployees;
constexpr TPersonRule kNoEmployees = TPersonRule::NoEmployees;

}  // namespace

#define BREVIK_KIND(kind) \
  template <>             \
  const TTaxItemManagerKind& TKel_FJM_TaxItemManagerOf<IKel_FJM_TaxItemManager##kind>::KindData()

BREVIK_KIND(WJRZCGZXJ) {
  static const TTaxItemManagerKind data{"TKel_FJM_TaxItemManagerWJRZCGZXJ", smWJRZCGZXJ, kLDSDB, kLDSDBBG,
                                        "Kel_FJM_WJRZCGZXJ", nullptr, "非居民正常工资薪金所得",
                                        &NewItem<TKel_FJM_TaxItemWJRZCGZXJ>, {}, nullptr, {}, false, kEmployees, false,
                                        {}, TSingleSave::AsList, true};
  return data;
}

BREVIK_KIND(WJRYSYJJ) {
  static const TTaxItemManagerKind data{"TKel_FJM_TaxItemManagerWJRYSYJJ", smWJRYSYJJ, kLDSDB, kLDSDBBG,
                                        "Kel_FJM_WJRYSYJJMXB", "外籍人员数月奖金", "外籍人员数月奖金",
                                        &NewItem<TKel_FJM_TaxItemWJRYSYJJ>, {}, nullptr,
                                        {{"YXKCSF", "YXKCSF", kMoney}}, false, kEmployees, false};
  return data;
}

BREVIK_KIND(JCLDHTYCXBC) {
  static const TTaxItemManagerKind data{
      "TKel_FJM_TaxItemManagerJCLDHTYCXBC", smJCLDHTYCXBC, kLDSDB, kLDSDBBG, "Kel_FJM_JCLDHTYCXBC",
      "解除劳动合同一次性补偿金", "解除劳动合同一次性补偿金", &NewItem<TKel_FJM_TaxItemJCLDHTYCXBC>, {}, nullptr,
      {{"GZNX", "SJGZNXS", kMoney}}, false, kEmployees, false};
  return data;
}

BREVIK_KIND(GPQQXQSR) {
  static const TTaxItemManagerKind data{
      "TKel_FJM_TaxItemManagerGPQQXQSR", smGPQQXQSR, kLDSDB, kLDSDBBG, "Kel_FJM_GPQQXQSR", "个人股权激励收入",
      "非居民个人股权激励收入", &NewItem<TKel_FJM_TaxItemGPQQXQSR>, {}, nullptr,
      {{"LJXQSR", "LJXQSR", kMoney}, {"GDYFS", "GDYFS", kInteger}, {"BCYNSSDE", "BCYNSSDE", kMoney}},
      false, kEmployees, false};
  return data;
}

BREVIK_KIND(LWBC) {
  static const TTaxItemManagerKind data{
      "TKel_FJM_TaxItemManagerLWBC", smLWBC, kLDSDB, kLDSDBBG, "Kel_FJM_LWBCMXB", "劳务报酬所得",
      "非居民劳务报酬所得", &NewItem<TKel_FJM_TaxItemLWBC>, {smLWBC1, smLWBC2, smLWBC3, smLWBC4},
      "【%s】不是有效的劳务报酬所得代码。",
      {{"FY", "FY", kMoney}, {"YXKCSF", "YXKCSF", kMoney}, {"ZYCB", "ZYCB", kMoney}}, false, kNoEmployees, false};
  return data;
}

BREVIK_KIND(GCSD) {
  static const TTaxItemManagerKind data{"TKel_FJM_TaxItemManagerGCSD", smGCSD, kLDSDB, kLDSDBBG, "Kel_FJM_GCSD",
                                        "稿酬所得", "非居民稿酬所得", &NewItem<TKel_FJM_TaxItemGCSD>, {}, nullptr,
                                        {{"FY", "FY", kMoney}}, false, kAny, false};
  return data;
}

BREVIK_KIND(TXQSYFSD) {
  static const TTaxItemManagerKind data{
      "TKel_FJM_TaxItemManagerTXQSYFSD", smTXQSYFSD, kLDSDB, kLDSDBBG, "Kel_FJM_TXQSYF", "特许权使用费所得",
      "非居民特许权使用费所得", &NewItem<TKel_FJM_TaxItemTXQSYFSD>, {}, nullptr,
      {{"XDSL", "XDSL", kMoney}, {"FY", "FY", kMoney}}, true, kAny, false};
  return data;
}

BREVIK_KIND(LGH) {
  static const TTaxItemManagerKind data{
      "TKel_FJM_TaxItemManagerLGH", smLGH, kFLDSDB, kFLDSDBBG, "Kel_FJM_LGH", "利息股息红利所得",
      "非居民利息股息红利所得", &NewItem<TKel_FJM_TaxItemLGH>, {smLGH, smLGH2},
      "【%s】不是有效的利息股息红利所得代码。",
      {{"SDXM", "SDXM", kText}, {"WYID", "WYID", kText}, {"XDSL", "XDSL", kMoney}, {"JJBL", "JJBL", kMoney}},
      true, kAny, false};
  return data;
}

BREVIK_KIND(QTCCZL) {
  static const TTaxItemManagerKind data{"TKel_FJM_TaxItemManagerQTCCZL", smQTCCZL, kFLDSDB, kFLDSDBBG,
                                        "Kel_FJM_QTCCZL", "其他财产租赁所得", "非居民其他财产租赁所得",
                                        &NewItem<TKel_FJM_TaxItemCCZL>, {}, nullptr, {{"WYID", "WYID", kText}},
                                        false, kAny, false};
  return data;
}

BREVIK_KIND(PMSD) {
  static const TTaxItemManagerKind data{
      "TKel_FJM_TaxItemManagerPMSD", smPMSD, kFLDSDB, kFLDSDBBG, "Kel_FJM_CCPMSDHLWWPMSD",
      "财产拍卖所得及回流文物拍卖所得", "非居民财产拍卖所得及回流文物拍卖所得", &NewItem<TKel_FJM_TaxItemPMSD>, {},
      nullptr,
      {{"WYID", "WYID", kText}, {"YXKCSF", "YXKCSF", kMoney}, {"CCYZ", "CCYZ", kMoney},
       {"SFTGCCYZPZ", "SFTGCCYZPZ", kInteger}},
      false, kAny, true, {"QT"}};
  return data;
}

BREVIK_KIND(GQZR) {
  static const TTaxItemManagerKind data{
      "TKel_FJM_TaxItemManagerGQZR", smGQZR, kFLDSDB, kFLDSDBBG, "Kel_FJM_GQZRSD", "股权转让所得",
      "非居民股权转让所得", &NewItem<TKel_FJM_TaxItemGQZR>, {}, nullptr,
      {{"WYID", "WYID", kText}, {"YXKCSF", "YXKCSF", kMoney}, {"CCYZ", "CCYZ", kMoney}, {"TZDK", "TZDK", kMoney},
       {"QTHJ", "QTHJ", kMoney}},
      false, kAny, false, {"QT"}};
  return data;
}

BREVIK_KIND(CCZR) {
  static const TTaxItemManagerKind data{
      "TKel_FJM_TaxItemManagerCCZR", smCCZR, kFLDSDB, kFLDSDBBG, "Kel_FJM_QTCCZRSD", "其他财产转让所得",
      "非居民其他财产转让所得", &NewItem<TKel_FJM_TaxItemCCZR>, {}, nullptr,
      {{"WYID", "WYID", kText}, {"YXKCSF", "YXKCSF", kMoney}, {"CCYZ", "CCYZ", kMoney}}, false, kAny, false,
      {"QT"}};
  return data;
}

BREVIK_KIND(ORSD) {
  static const TTaxItemManagerKind data{"TKel_FJM_TaxItemManagerORSD", smORSD, kFLDSDB, kFLDSDBBG, "Kel_FJM_ORSD",
                                        "偶然所得", "非居民偶然所得", &NewItem<TKel_FJM_TaxItemORSD>, {smORSD},
                                        "【%s】不是有效的偶然所得代码。",
                                        {{"SDXM", "SDXM", kText}, {"WYID", "WYID", kText}}, false, kAny, false};
  return data;
}

BREVIK_KIND(QNJ) {
  static const TTaxItemManagerKind data{
      "TKel_FJM_TaxItemManagerQNJ", smQNJ, kLDSDB, kLDSDBBG, "Kel_FJM_QNJ", "全年一次性奖金收入",
      "非居民全年一次性奖金收入", &NewItem<TKel_FJM_TaxItemQNJ>, {}, nullptr,
      {{"DYGZ", "DYGZ", kMoney}, {"DYGZJCFY", "DYGZJCFY", kMoney}, {"YGZXJSDYJCFYECE", "YGZXJSDYJCFYECE", kMoney},
       {"YXKCSF", "YXKCSF", kMoney}},
      false, kBonusEmployees, false, {}, TSingleSave::AsMarkedList};
  return data;
}

#undef BREVIK_KIND
