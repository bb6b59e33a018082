// The column-set service: a grid's column settings built from its column
// descriptions, overlaid with what the user saved for the current
// withholding agent, saved back, and applied to the descriptions.
//
// Saved form: section "NSGL" (portal style) or "DKDJ" followed by the
// agent's KJYWRID, key the grid name, value one part per item joined by "|",
// each "FieldName,XH,IsVisible,IsSum,IsExport,IsFix,SortDirection".

#include "ColumnSetItems.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// The grids with sum rules of their own.
const QString kPersonsForeign = QStringLiteral("RYTZ_foreign");
const QString kPersonsChinese = QStringLiteral("RYTZ_Chinese");
const QString kReductions = QStringLiteral("KXPZ");

// Whether a column can be summed, and whether it is: -1, 0 or 1.
int32_t DefaultIsSum(const QString& gridName, const QString& fieldName, int kind, bool visible) {
  static const QStringList kNeverSummed{QStringLiteral("GH"), QStringLiteral("XM"), QStringLiteral("ZZLX"),
                                        QStringLiteral("ZZHM"), QStringLiteral("BZ")};
  // -1 means the column cannot be summed, 0 that it can but is not, 1 that it is. In an ordinary
  // grid a visible column of kind 2 gives 1, a hidden one 0, and a column of kind 1 gives -1.
  int32_t isSum = (kind == 2 || kind == 3) ? (visible ? 1 : 0) : -1;
  if (gridName == kPersonsForeign || gridName == kPersonsChinese) isSum = -1;
  // Replaces the rule by kind: in this grid a visible column of any kind gives 1 unless its name
  // is listed, so BZ gives -1 even when its kind is 2.
  if (gridName == kReductions) isSum = kNeverSummed.contains(fieldName) ? -1 : (visible ? 1 : 0);
  return isSum;
}

// The section of the current agent's column sets; raises without a current agent.
QString ColumnSetSection() {
  const int32_t agent = CurrentAgentId();
  // An id of 0 stands for no agent; without this check settings would land in a section such as
  // NSGL0 that belongs to nobody.
  if (agent == 0) throw std::runtime_error("没有当前扣缴义务人，无法读写列设置");
  return (GetSubAppInfo()->IsPortalStyle() ? QStringLiteral("NSGL") : QStringLiteral("DKDJ")) + QString::number(agent);
}

// A decimal integer field; raises when the text is none.
int32_t DecimalField(const QString& text, const char* name) {
  int32_t value = 0;
  if (!TryStrToInt(text, value))
    throw std::runtime_error(QStringLiteral("%1“%2”不是整数").arg(QLatin1String(name), text).toStdString());
  return value;
}

// One working list, FItems, runs through the steps: defaults are built from the descriptions, the
// saved value is laid over them by field name, and for applying the list is sorted and written
// back. Each load starts the list afresh, so a call for one grid discards the result of the
// previous one.
class TColumnSetManager final : public TInterfaced<TBusinessObject, IColumnSetManager> {
  BREVIK_PUBLISHED(TColumnSetManager, TBusinessObject)

 public:
  TColumnSetManager() { CreateErrorInfo(FErrorInfo); }

  void NewColumnSetItem(IntfPtr<IColumnSetItem>& item) override { item = new TColumnSetItem(); }
  void NewColumnSetItems(IntfPtr<IColumnSetItems>& items) override { items = new TColumnSetItems(); }

  void LoadColumnSet(const QString& gridName, IColumnInfos* columns, IntfPtr<IColumnSetItems>& items) override {
    // Has to be set first: BuildDefaults picks the sum rule by it and GetUserConfigColumnPZ uses
    // it as the key.
    FGridName = gridName;
    BuildDefaults(columns);
    GetUserConfigColumnPZ();
    // The caller gets the manager's own list, not a copy, so the next load changes what it holds.
    items = FItems;
  }

  int32_t SaveColumnSetItems(const QString& gridName, IColumnSetItems* items) override;

  void ApplyColumnSet(const QString& gridName, IntfPtr<IColumnInfos>& columns) override {
    IntfPtr<IColumnSetItems> items;
    LoadColumnSet(gridName, columns.get(), items);
    // Sorting happens only here; LoadColumnSet hands out the list in description order even when
    // the saved XH values differ from it.
    SortByXH();
    RebuildColumns(columns.get());
  }

  void GetDefaultColumnSet(IColumnInfos* columns, IntfPtr<IColumnSetItems>& items) override {
    BuildDefaults(columns);
    items = FItems;
  }

  IntfPtr<IColumnSetItems> GetColumnSetItems() override { return FItems; }

  void GetSortColumn(TColSortDirection& direction, QString& fieldName) override {
    // With no sorted column the direction is sdNull and fieldName keeps what the caller passed in;
    // with several, the first in list order wins.
    direction = sdNull;
    for (int i = 0; i < FItems->GetCount(); ++i) {
      const IntfPtr<IColumnSetItem> item = FItems->GetColumnSetItem(i);
      if (item->GetSortDirection() == sdNull) continue;
      direction = item->GetSortDirection();
      fieldName = item->GetFieldName();
      return;
    }
  }

 private:
  void BuildDefaults(IColumnInfos* columns);
  void GetUserConfigColumnPZ();
  void ConvertStrToItems(const QString& value);
  void SortByXH();
  void RebuildColumns(IColumnInfos* columns);

  IntfPtr<IColumnSetItems> FItems{new TColumnSetItems()};
  QString FGridName;
  IntfPtr<IErrorInfo> FErrorInfo;
};

// --- defaults

void TColumnSetManager::BuildDefaults(IColumnInfos* columns) {
  FItems->Clear();
  for (int i = 0; columns && i < columns->GetCount(); ++i) {
    IntfPtr<IColumnInfo> column;
    columns->GetItem(i, column);
    if (!column || column->GetFieldName().isEmpty()) continue;
    IntfPtr<IColumnSetItem> item(new TColumnSetItem());
    const bool visible = column->GetFlag(TColumnFlag::Visible);
    item->SetFieldName(column->GetFieldName());
    item->SetCaption(column->GetCaption());
    // The index in the descriptions, skipped ones included: if the second of three has no field
    // name, the items get 0 and 2.
    item->SetXH(i);
    item->SetIsVisible(visible);
    item->SetIsExport(column->GetFlag(TColumnFlag::Exported));
    item->SetIsFix(column->GetFlag(TColumnFlag::Fixed));
    item->SetbMust(column->GetFlag(TColumnFlag::Required));
    item->SetIsSum(DefaultIsSum(FGridName, column->GetFieldName(), column->GetDataType(), visible));
    FItems->Add(item.get());
  }
}

// --- the saved value

void TColumnSetManager::GetUserConfigColumnPZ() {
  const TLogScope scope(QStringLiteral("TColumnSetManager.GetUserConfigColumnPZ"));
  Guarded(scope, FErrorInfo.get(), [&] {
    const QString value = GetUserConfig()->ReadValue(ColumnSetSection(), FGridName, QString());
    // With nothing saved, the defaults from BuildDefaults stand as they are.
    if (!value.isEmpty()) ConvertStrToItems(value);
  });
}

void TColumnSetManager::ConvertStrToItems(const QString& value) {
  const TLogScope scope(QStringLiteral("TColumnSetManager.ConvertStrToItems"));
  Guarded(scope, FErrorInfo.get(), [&] {
    static const QRegularExpression partSeparators(QStringLiteral("[|\\s]+"));
    // Items are found by name, so the order of the parts does not matter, and a column without a
    // part keeps its defaults. For example, "SRE,3,1,0,1,0" sets XH 3, visible, sum 0, exported
    // and not fixed, and leaves the sort direction alone.
    for (const QString& part : value.split(partSeparators, Qt::SkipEmptyParts)) {
      const QStringList fields = part.split(QLatin1Char(','));
      if (fields.isEmpty() || fields[0].isEmpty()) continue;
      const IntfPtr<IColumnSetItem> item = FItems->GetItemByFieldName(fields[0]);
      // A name without a column in this grid is passed over before the length check, so even an
      // incomplete part of that kind does not stop the rest.
      if (!item) continue;
      // Throwing ends the loop: parts already read stay applied, later ones are not read.
      if (fields.size() < 6) throw std::runtime_error(QStringLiteral("列设置“%1”不完整").arg(part).toStdString());
      item->SetXH(DecimalField(fields[1], "XH"));
      item->SetIsVisible(fields[2] == QLatin1String("1"));
      item->SetIsSum(DecimalField(fields[3], "IsSum"));
      item->SetIsExport(fields[4] == QLatin1String("1"));
      item->SetIsFix(fields[5] == QLatin1String("1"));
      if (fields.size() > 6) {
        // The seventh field is optional. Text that is no number counts as 0, and the range check
        // comes before the cast so that no value outside the enum is stored.
        const int direction = StrToIntDef(fields[6], 0);
        item->SetSortDirection(direction >= sdNull && direction <= sdDesc ? static_cast<TColSortDirection>(direction)
                                                                          : sdNull);
      }
    }
  });
}

int32_t TColumnSetManager::SaveColumnSetItems(const QString& gridName, IColumnSetItems* items) {
  const TLogScope scope(QStringLiteral("TColumnSetManager.SaveColumnSetItems"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    QStringList parts;
    // Writes the caller's list, not FItems. A null or empty list yields an empty value, which the
    // next load treats as nothing saved.
    for (int i = 0; items && i < items->GetCount(); ++i) {
      const IntfPtr<IColumnSetItem> item = items->GetColumnSetItem(i);
      if (!item) continue;
      // The order must match the indexes in ConvertStrToItems, where only the text "1" counts as
      // true.
      parts << QStringList{item->GetFieldName(),
                           QString::number(item->GetXH()),
                           funcs->BoolToText(item->GetIsVisible()),
                           QString::number(item->GetIsSum()),
                           funcs->BoolToText(item->GetIsExport()),
                           funcs->BoolToText(item->GetIsFix()),
                           QString::number(static_cast<int>(item->GetSortDirection()))}
                   .join(QLatin1Char(','));
    }
    GetUserConfig()->WriteValue(ColumnSetSection(), gridName, parts.join(QLatin1Char('|')));
    return 0;
  });
}

// --- applying

// Insertion sort: an item moves forward past every item whose XH is not
// smaller, so that items of equal XH end in reverse list order.
void TColumnSetManager::SortByXH() {
  // With XH 1, 0, 1 for a, b, c: b moves before a, then c passes a but stops at b, giving b, c, a.
  for (int i = 1; i < FItems->GetCount(); ++i)
    for (int j = i; j > 0 && FItems->GetColumnSetItem(j - 1)->GetXH() >= FItems->GetColumnSetItem(j)->GetXH(); --j)
      FItems->Exchange(j - 1, j);
}

void TColumnSetManager::RebuildColumns(IColumnInfos* columns) {
  // Clearing columns would lose the descriptions, so they are first gathered in a second list and
  // put back from there in item order.
  IntfPtr<IColumnInfos> copy;
  NewColumnInfos(copy);
  copy->AddColumns(columns);
  columns->Clear();
  for (int i = 0; i < FItems->GetCount(); ++i) {
    const IntfPtr<IColumnSetItem> item = FItems->GetColumnSetItem(i);
    IntfPtr<IColumnInfo> column;
    copy->GetItem(copy->IndexOfFieldName(item->GetFieldName()), column);
    if (!column) continue;
    column->SetFlag(TColumnFlag::Visible, item->GetIsVisible());
    column->SetSumSetting(item->GetIsSum());
    columns->Add(column.get());
  }
}

void RegisterColumnSetManager() { RegisterServiceClass(IColumnSetManager::IID, BREVIK_CLASS_REF(TColumnSetManager)); }
void UnregisterColumnSetManager() { UnregisterServiceClass(IColumnSetManager::IID); }
// Constructed during static initialisation with both functions, so nothing else here has to call
// them.
const TUnitRegistration gRegistration(&RegisterColumnSetManager, &UnregisterColumnSetManager);

}  // namespace

BREVIK_PROPERTIES(TColumnSetManager) {}
