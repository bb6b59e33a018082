// The ten resident income kinds as the views see them.

#include "YKYJViewKinds.h"

#include "Common/Framework/CodeDictGetters.h"

#include <array>

namespace Wendle {

namespace {

using Cat = IKel_YKYJ_CategoryManager;

// In the selection view's order; CheckOrder is the data-state checks' order.
const TYKYJViewKindRow kKinds[vkCount] = {
    {.Kind = vkGZXJ,
     .FunctionCode = "06-02-01-00",
     .Manager = &Cat::GetGZXJManager,
     .Member = smZCGZXJ,
     .RowName = TYKYJRowName::ManagerName,
     .CheckOrder = 0,
     .Prefill = true,
     .InsuranceEntries = true,
     .Import = TYKYJImportRoad::Salary,
     .AfterLoadOffer = true,
     .Edit = &kEditGZXJ},
    {.Kind = vkQNJ,
     .FunctionCode = "06-02-01-01",
     .Manager = &Cat::GetQNJManager,
     .Member = smQNJ,
     .CheckOrder = 4,
     .Edit = &kEditQNJ},
    {.Kind = vkNJLQ,
     .FunctionCode = "06-02-01-02",
     .Manager = &Cat::GetNJLQManager,
     .Member = smNJLQ,
     .CheckOrder = 5,
     .Edit = &kEditNJLQ},
    {.Kind = vkJCHT,
     .FunctionCode = "06-02-01-04",
     .Manager = &Cat::GetJCHTManager,
     .Member = smJCLDHTYCXBC,
     .CheckOrder = 7,
     .Edit = &kEditJCHT},
    {.Kind = vkLWBCAccumulate,
     .FunctionCode = "06-02-06-00",
     .Manager = &Cat::GetLWBCAccumulateManager,
     .Member = smLWBC,
     .RowName = TYKYJRowName::WithSuffix,
     .NameSuffix = u"(保险营销员、证券经纪人)",
     .CheckOrder = 9,
     .SharesIncomeItem = true,
     .InsuranceEntries = true,
     .Import = TYKYJImportRoad::Labour,
     .AfterLoadOffer = true,
     .Edit = &kEditLWBCAccumulate},
    {.Kind = vkLWBC,
     .FunctionCode = "06-02-02-00",
     .Manager = &Cat::GetLWBCManager,
     .Member = smLWBC,
     .RowName = TYKYJRowName::WithSuffix,
     .NameSuffix = u"(一般劳务、其他劳务)",
     .CheckOrder = 1,
     .SharesIncomeItem = true,
     .InsuranceEntries = true,
     .Edit = &kEditLWBC},
    {.Kind = vkGCSD,
     .FunctionCode = "06-02-03-00",
     .Manager = &Cat::GetGCSDManager,
     .Member = smGCSD,
     .CheckOrder = 2,
     .Edit = &kEditGCSD},
    {.Kind = vkTXQSD,
     .FunctionCode = "06-02-04-00",
     .Manager = &Cat::GetTXQSDManager,
     .Member = smTXQSYFSD,
     .CheckOrder = 3,
     .Edit = &kEditGCSD},
    {.Kind = vkTQTX,
     .FunctionCode = "06-02-01-03",
     .Manager = &Cat::GetTQTXManager,
     .Member = smTQTXYCXBT,
     .CheckOrder = 8,
     .Edit = &kEditTQTX},
    {.Kind = vkGQJL,
     .FunctionCode = "06-02-05-00",
     .Manager = &Cat::GetGQJLManager,
     .Member = smGPQQXQSR,
     .CheckOrder = 6,
     .Summary = TYKYJSummaryForm::Equity,
     .Edit = &kEditGQJL},
};

// The general labour kind answers its income item when no function code names the other.
constexpr TYKYJViewKind kSharedItemDefault = vkLWBC;

}  // namespace

// Indexes the table by the enum value, so the rows must stand in the enum's order: vkJCHT is 3 and
// has to be the fourth row. There is no range check; vkCount, the lookups' answer for no match,
// must be filtered out first.
const TYKYJViewKindRow& YKYJViewKind(TYKYJViewKind kind) { return kKinds[kind]; }

TYKYJViewKind YKYJViewKindOfCode(const QString& functionCode) {
  for (const TYKYJViewKindRow& row : kKinds)
    if (functionCode == QLatin1String(row.FunctionCode)) return row.Kind;
  return vkCount;
}

TYKYJViewKind YKYJViewKindOfItem(const QString& sdxm, const QString& nbFuncCode) {
  // Without a code dictionary every kind's item code is empty, so an empty item would match the
  // first row and pass for wages.
  if (sdxm.isEmpty()) return vkCount;
  for (const TYKYJViewKindRow& row : kKinds) {
    if (YKYJKindItemCode(row.Kind) != sdxm) continue;
    if (!row.SharesIncomeItem) return row.Kind;
    // The labour pair shares smLWBC, so the function code decides: "06-02-06-00" gives
    // vkLWBCAccumulate and "06-02-02-00" gives vkLWBC. A code of another item, such as
    // "06-02-01-00", fails the Member comparison and falls back to vkLWBC, as an unknown code
    // does.
    const TYKYJViewKind byCode = YKYJViewKindOfCode(nbFuncCode);
    return byCode != vkCount && YKYJViewKind(byCode).Member == row.Member ? byCode : kSharedItemDefault;
  }
  return vkCount;
}

const TYKYJViewKind* YKYJCheckOrder() {
  // Inverts CheckOrder once, on the first call: vkLWBC has CheckOrder 1 and lands in slot 1, after
  // vkGZXJ. The values must be 0 to vkCount - 1 without repeats, as a skipped slot would stay 0,
  // which is vkGZXJ. Callers get vkCount entries with no end marker.
  static const auto order = [] {
    std::array<TYKYJViewKind, vkCount> kinds{};
    for (const TYKYJViewKindRow& row : kKinds) kinds[row.CheckOrder] = row.Kind;
    return kinds;
  }();
  return order.data();
}

QString YKYJKindItemCode(TYKYJViewKind kind) {
  const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
  return items ? items->GetMemberCode(YKYJViewKind(kind).Member) : QString();
}

IntfPtr<IKel_YKYJ_TaxItemManager> YKYJKindManager(IKel_YKYJ_CategoryManager* categories, TYKYJViewKind kind) {
  // The range test also catches vkCount, so a lookup's result can be passed in unchecked.
  if (!categories || kind < 0 || kind >= vkCount) return nullptr;
  return (categories->*YKYJViewKind(kind).Manager)();
}

// The manager is read only for a ManagerName row, which is vkGZXJ alone; for the other kinds it
// may be null.
QString YKYJKindRowName(TYKYJViewKind kind, IKel_YKYJ_TaxItemManager* manager) {
  const TYKYJViewKindRow& row = YKYJViewKind(kind);
  if (row.RowName == TYKYJRowName::ManagerName) return manager ? manager->GetSDXMName() : QString();
  const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
  const QString caption = items ? items->GetCaption(YKYJKindItemCode(kind)) : QString();
  // Both labour kinds get the same caption from the dictionary, and only the suffix tells their
  // rows apart. Without a dictionary the suffix stands alone.
  return row.RowName == TYKYJRowName::WithSuffix ? caption + QString::fromUtf16(row.NameSuffix) : caption;
}

}  // namespace Wendle
