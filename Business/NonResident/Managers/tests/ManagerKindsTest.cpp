// The table of the managers' kinds: every kind in the list has a complete
// row, whose columns agree with each other and with the kind's item class.

#include "BulkTestSupport.h"

#include "Business/NonResident/Managers/TaxItemManagerKinds.h"

#include "Platform/PropInfo.h"

#include <algorithm>
#include <set>

namespace {

bool Among(TSDXMMember member, std::initializer_list<TSDXMMember> members) {
  return std::find(members.begin(), members.end(), member) != members.end();
}

// What is wrong with a kind's row; empty when it is complete.
// ownCodes: the own codes of the kinds before, each kind's its own.
QStringList RowFaults(const char* name, const TTaxItemManagerKind& kind, TKel_FJM_TaxItemManager& manager,
                      std::set<TSDXMMember>& ownCodes) {
  QStringList faults;
  const auto fault = [&](const char* text) {
    faults << QLatin1String(name) + QStringLiteral(": ") + QLatin1String(text);
  };
  const QString className = QStringLiteral("TKel_FJM_TaxItemManager") + QLatin1String(name);
  if (!kind.ClassName || QLatin1String(kind.ClassName) != className) fault("class name");
  if (!ownCodes.insert(kind.OwnCode).second) fault("own code of another kind");
  if (!kind.TableName || !kind.BackupTableName || !kind.ColumnConfigName || !kind.FullName) fault("names");
  if (!kind.NewItem) {
    fault("no item");
    return faults;
  }
  // A code set is refused with its own message, and only then.
  if ((kind.CodeSet.size() == 0) != (kind.ForeignCodeText == nullptr)) fault("code set and its message");
  // The codes a rule names are codes the kind covers.
  const auto covered = [&](TSDXMMember member) { return member == kind.OwnCode || Among(member, kind.CodeSet); };
  for (const TSDXMMember member : kind.EmploymentTypeSubItems)
    if (!covered(member)) fault("sub-item outside the kind");
  for (const TSDXMMember member : kind.GroupRowsWithoutZZLX)
    if (!covered(member)) fault("group-row code outside the kind");
  if ((kind.Persons == TPersonRule::NoEmployees) != (kind.EmploymentTypeSubItems.size() > 0))
    fault("persons of no employees without sub-items");
  if (kind.SharePriceDigits < 2 || kind.SharePriceDigits > 4) fault("share-price digits");
  // Every column the rows read and write is a property of the item class.
  const IntfPtr<IKel_FJM_TaxItem> item(kind.NewItem());
  const TClassInfo& itemClass = item->GetObject()->ClassInfo();
  for (const TColumnRead& column : kind.OwnColumns)
    if (!itemClass.FindProperty(QString::fromLatin1(column.Property))) fault("own column without property");
  for (const char* column : kind.WrittenCommonColumns)
    if (!itemClass.FindProperty(QString::fromLatin1(column))) fault("written column without property");
  // The manager sets itself up from the row: its code, caption and column file.
  if (manager.Init() != 0)
    faults << QLatin1String(name) + QStringLiteral(": ") + manager.GetErrorInfo()->GetText();
  else if (manager.GetSDXM().isEmpty() || manager.GetSDXMName().isEmpty())
    fault("code or caption");
  return faults;
}

TEST_F(BulkTest, EveryKindHasACompleteRow) {
  QStringList faults;
  std::set<TSDXMMember> ownCodes;
  int kinds = 0;
#define BREVIK_CHECK_KIND(kind)                                                                \
  {                                                                                            \
    const IntfPtr<TKel_FJM_TaxItemManager> manager(new TKel_FJM_TaxItemManager##kind());       \
    faults << RowFaults(#kind, TKel_FJM_TaxItemManager##kind::KindData(), *manager, ownCodes); \
    ++kinds;                                                                                   \
  }
  BREVIK_TAX_ITEM_MANAGER_KINDS(BREVIK_CHECK_KIND)
#undef BREVIK_CHECK_KIND
  EXPECT_EQ(kinds, 14);
  EXPECT_EQ(faults, QStringList());
}

}  // namespace
