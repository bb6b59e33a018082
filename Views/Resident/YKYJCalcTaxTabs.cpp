// The calculation view's ten tabs.

#include "YKYJCalcTaxTabs.h"

#include "YKYJCalcItemDialogs.h"
#include "f_FrmYKYJCalcItem_AccumulateLWBC.h"

#include "Common/Framework/CodeDictGetters.h"
#include "YKYJCalcItemGZXJMX.h"

#include <array>

namespace Wendle {

namespace {

// clang-format off
const TYKYJCalcTabRow kTabs[ctCount] = {
    {.Tab = ctGJXJ, .Control = "btnGJXJ", .Handler = "btnGJXJClick", .Caption = u"正常工资薪金所得",
     .Kind = vkGZXJ, .Member = smZCGZXJ, .ColumnFile = "Kel_YKYJ_CalcTax.dat", .Show = ShowYKYJCalcItemMX, .OpenRank = 0},
    {.Tab = ctLWBC, .Control = "btnLWBC", .Handler = "btnLWBCClick", .Caption = u"劳务报酬所得(一般劳务、其他劳务)",
     .Kind = vkLWBC, .Member = smLWBC1, .LabourValue = u"INDIVIDUAL", .Variant = "LWBCIndividual",
     .Show = ShowYKYJCalcItemMX_LWBC, .OpenRank = 3},
    {.Tab = ctGCSD, .Control = "btnGCSD", .Handler = "btnGCSDClick", .Caption = u"稿酬所得",
     .Kind = vkGCSD, .Member = smGCSD, .Show = ShowYKYJCalcItemMX_QT, .OpenRank = 2},
    {.Tab = ctTXQSD, .Control = "btnTXQSD", .Handler = "btnTXQSDClick", .Caption = u"特许权使用费所得",
     .Kind = vkTXQSD, .Member = smTXQSYFSD, .Show = ShowYKYJCalcItemMX_QT, .OpenRank = 1},
    {.Tab = ctQNJ, .Control = "btnQNJ", .Handler = "btnQNJClick", .Caption = u"全年一次性奖金收入",
     .Kind = vkQNJ, .Member = smQNJ, .ColumnFile = "Kel_YKYJ_CalcTax_QNJ.dat", .Show = ShowYKYJCalcItemMX_QNJ, .OpenRank = 4},
    {.Tab = ctJCLDHTYCXBCJ, .Control = "btnJCLDHTYCXBCJ", .Handler = "btnJCLDHTYCXBCJClick",
     .Caption = u"解除劳动合同一次性补偿金", .Kind = vkJCHT, .Member = smJCLDHTYCXBC, .ColumnFile = "Kel_YKYJ_CalcTax_JCLDHTYCXBC.dat",
     .Show = ShowYKYJCalcItemMX_JCHT, .OpenRank = 6},
    {.Tab = ctNJLQ, .Control = "btnNJLQ", .Handler = "btnNJLQClick", .Caption = u"年金领取",
     .Kind = vkNJLQ, .Member = smNJLQ, .ColumnFile = "Kel_YKYJ_CalcTax_NJLQ.dat", .Show = ShowYKYJCalcItemMX_NJLQ, .OpenRank = 5},
    {.Tab = ctLWBCAccumulate, .Control = "btnLWBCAccumulate", .Handler = "btnLWBCAccumulateClick",
     .Caption = u"劳务报酬所得(保险营销员、证券经纪人)", .Kind = vkLWBCAccumulate, .Member = smLWBC1, .LabourValue = u"ACCUMULATE",
     .Variant = "LWBCAccumulate", .VariantBeforeLoad = true, .ColumnFile = "Kel_YKYJ_CalcTax_AccuLabor.dat",
     .Show = f_FrmYKYJCalcItem_AccumulateLWBC::ShowYKYJCalcItemMX, .OpenRank = 9},
    {.Tab = ctTQTX, .Control = "btnTQTX", .Handler = "btnTQTXClick", .Caption = u"提前退休",
     .Kind = vkTQTX, .Member = smTQTXYCXBT, .ColumnFile = "Kel_YKYJ_CalcTax_TQTX.dat", .Show = ShowYKYJCalcItemMX_TQTX, .OpenRank = 7},
    {.Tab = ctGQJL, .Control = "btnGQJL", .Handler = "btnGQJLClick", .Caption = u"个人股权激励收入",
     .Kind = vkGQJL, .Member = smGPQQXQSR, .ColumnFile = "Kel_YKYJ_CalcTax_GQJL.dat", .Show = ShowYKYJCalcItemMX_GQJL, .OpenRank = 8},
};
// clang-format on

}  // namespace

// Indexes the table by the enum value, so the rows must stand in the order of TYKYJCalcTab. There
// is no range check: ctCount, which YKYJCalcDetailTab can return, must be turned away by the
// caller first.
const TYKYJCalcTabRow& YKYJCalcTab(TYKYJCalcTab tab) { return kTabs[tab]; }

const TYKYJCalcTab* YKYJCalcTabOpenOrder() {
  // Built once, at the first call, and kept, so the returned pointer stays valid. It leads to
  // ctCount entries with no end marker.
  static const auto order = [] {
    std::array<TYKYJCalcTab, ctCount> tabs{};
    // Each row puts itself in the slot of its rank, so the ranks must run from 0 to ctCount - 1
    // without repeats. ctTXQSD with rank 1 comes second; a rank left out would leave its slot at
    // ctGJXJ.
    for (const TYKYJCalcTabRow& row : kTabs) tabs[row.OpenRank] = row.Tab;
    return tabs;
  }();
  return order.data();
}

QString YKYJCalcTabItemCode(TYKYJCalcTab tab) {
  const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
  // Both labour tabs name the member smLWBC1 and so get the same code. Without a dictionary the
  // code is empty.
  return items ? items->GetMemberCode(kTabs[tab].Member) : QString();
}

QString YKYJCalcLabourOption(const QString& value) {
  // "ACCUMULATE" becomes "LWBC=ACCUMULATE;", the closing semicolon included.
  return value.isEmpty() ? QString() : QStringLiteral("%1=%2;").arg(QStringLiteral("LWBC"), value);
}

TYKYJCalcTab YKYJCalcDetailTab(const QString& sdxm, const QString& labourVariant) {
  // Turned away before the search, because without a dictionary each tab's code is empty too and
  // would match the first row.
  if (sdxm.isEmpty()) return ctCount;
  TYKYJCalcTab shared = ctCount;
  for (const TYKYJCalcTabRow& row : kTabs) {
    if (YKYJCalcTabItemCode(row.Tab) != sdxm) continue;
    // A row without a variant is settled by its code alone; only the labour pair goes on to the
    // tests below.
    if (!*row.Variant) return row.Tab;
    if (labourVariant.compare(QLatin1String(row.Variant), Qt::CaseInsensitive) == 0 && !row.VariantBeforeLoad)
      return row.Tab;
    // The cumulative row is held as the fallback instead of being returned. For the labour code,
    // "lwbcindividual" has already returned ctLWBC by now, while an empty or unknown variant ends
    // with ctLWBCAccumulate.
    if (row.VariantBeforeLoad) shared = row.Tab;
  }
  return shared;
}

}  // namespace Wendle
