// What the income kinds' items differ in by data alone, one row per
// TIncomeKind. A new kind touches its value of TIncomeKind (TaxKindTraits.h),
// its row below, its interface (TaxItemKindIntfs.h) and its item class
// (TaxItemKinds.h, one of the TaxItem*Kinds.cpp); its manager's places are
// listed in Managers/TaxItemManagerKinds.cpp.

#include "TaxKindTraits.h"

#include <array>

namespace {

constexpr const char* kIncome = "收入";
constexpr const char* kRate20 = "20.00";

constexpr std::array<TTaxKindTraits, ikORSD + 1> kTraits{{
    /* ikTaxItem     */ {kIncome, TRateListKind::Base, nullptr, TTaxTail::A},
    /* ikWJRZCGZXJ   */ {kIncome, TRateListKind::Base, nullptr, TTaxTail::A},
    /* ikWJRYSYJJ    */ {"当月取得数月奖金额", TRateListKind::Base, nullptr, TTaxTail::B},
    /* ikJCLDHTYCXBC */ {"一次性补偿收入额", TRateListKind::Base, nullptr, TTaxTail::B},
    /* ikGPQQXQSR    */ {"本月行权收入", TRateListKind::Base, nullptr, TTaxTail::C},
    /* ikLWBC        */ {kIncome, TRateListKind::Wage, nullptr, TTaxTail::B},
    /* ikGCSD        */ {kIncome, TRateListKind::Wage, nullptr, TTaxTail::B},
    /* ikTXQSYFSD    */ {kIncome, TRateListKind::Treaty, nullptr, TTaxTail::B},
    /* ikQNJ         */ {kIncome, TRateListKind::AnnualBonus, nullptr, TTaxTail::D},
    /* ikLGH         */ {kIncome, TRateListKind::Interest, nullptr, TTaxTail::C},
    /* ikQTCCZL      */ {kIncome, TRateListKind::Fixed, kRate20, TTaxTail::C},
    /* ikCCZRBase    */ {kIncome, TRateListKind::Base, nullptr, TTaxTail::C},
    /* ikPMSD        */ {kIncome, TRateListKind::Fixed, "3.00\r\n2.00\r\n20.00", TTaxTail::C},
    /* ikGQZR        */ {kIncome, TRateListKind::Fixed, kRate20, TTaxTail::C},
    /* ikCCZR        */ {kIncome, TRateListKind::Fixed, kRate20, TTaxTail::C},
    /* ikORSD        */ {kIncome, TRateListKind::Fixed, kRate20, TTaxTail::C},
}};

}  // namespace

const TTaxKindTraits& TaxKindTraits(TIncomeKind kind) { return kTraits.at(kind); }

const QString& SRECaptionOf(TIncomeKind kind) {
  static const std::array<QString, ikORSD + 1> captions = [] {
    std::array<QString, ikORSD + 1> made;
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = QString::fromUtf8(kTraits[i].SRECaption);
    return made;
  }();
  return captions.at(kind);
}
