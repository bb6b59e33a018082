/*
 * Checks how a grid's column settings are built from its column descriptions, overlaid with a
 * saved string, written back and applied to the column order. Each test writes the string straight
 * into the user configuration or leaves it out, lets the manager load the grid, and compares the
 * items. The section is a prefix plus the current agent's id and the key is the grid's name, so
 * the fixture must set the agent before a test loads or saves.
 */
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "ServiceTestSupport.h"

namespace {

// Appears again as the tail of the section names "DKDJ12" and "NSGL12" in the tests; change them
// together.
constexpr int32_t kAgent = 12;

struct TColumn {
  QString field;
  int kind = 1;
  bool visible = true;
};

class ColumnSetManager : public DunmereServiceTest {
 protected:
  void SetUp() override {
    DunmereServiceTest::SetUp();
    GlobalVars()->GetCurrentKjywr()->SetKJYWRID(kAgent);
    // The leading :: is needed because inside the fixture the plain name means the fixture class,
    // not the accessor function.
    manager = ::ColumnSetManager();
    ASSERT_TRUE(manager);
  }
  void TearDown() override {
    // Released before the base class takes down the services the manager may still use.
    manager = nullptr;
    DunmereServiceTest::TearDown();
  }
  static IntfPtr<IColumnInfos> Columns(const QList<TColumn>& columns) {
    IntfPtr<IColumnInfos> list;
    NewColumnInfos(list);
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    for (const TColumn& c : columns) {
      void* made = nullptr;
      // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void.
      EXPECT_TRUE(factory->CreateObject(GUIDToString(kColumnInfoClass), IColumnInfo::IID, &made));
      // Attach takes over the reference that CreateObject handed out through made.
      const auto column = IntfPtr<IColumnInfo>::Attach(static_cast<IColumnInfo*>(made));
      column->SetFieldName(c.field);
      column->SetCaption(c.field);
      column->SetDataType(c.kind);
      column->SetFlag(TColumnFlag::Visible, c.visible);
      list->Add(column.get());
    }
    return list;
  }
  static QStringList FieldOrder(IColumnInfos* columns) {
    QStringList fields;
    for (int i = 0; i < columns->GetCount(); ++i) {
      IntfPtr<IColumnInfo> column;
      columns->GetItem(i, column);
      fields << column->GetFieldName();
    }
    return fields;
  }
  // Builds new column objects on each call, so a load cannot see changes an earlier one made to
  // its columns.
  IntfPtr<IColumnSetItems> Load(const QString& grid, const QList<TColumn>& columns) {
    IntfPtr<IColumnSetItems> items;
    manager->LoadColumnSet(grid, Columns(columns).get(), items);
    return items;
  }
  // Reads the configuration without the manager, so a test sees the stored text itself; a missing
  // key gives an empty string.
  QString Saved(const QString& section, const QString& grid) {
    return GetUserConfig()->ReadValue(section, grid, QString());
  }
  void Save(const QString& section, const QString& grid, const QString& value) {
    GetUserConfig()->WriteValue(section, grid, value);
  }

  IntfPtr<IColumnSetManager> manager;
};

// Two columns of kind 1 and one of kind 2, so the defaults differ: without a saved value the sum
// field is -1 for GH and XM and 1 for NSRMC. The default position is the index, from 0.
const QList<TColumn> kGrid{
    {QStringLiteral("GH"), 1, true}, {QStringLiteral("XM"), 1, true}, {QStringLiteral("NSRMC"), 2, true}};

TEST_F(ColumnSetManager, SavesOnePartOfSevenFieldsPerItem) {
  const IntfPtr<IColumnSetItems> items = Load(QStringLiteral("Grid"), kGrid);
  ASSERT_EQ(items->GetCount(), 3);
  const IntfPtr<IColumnSetItem> nsrmc = items->GetItemByFieldName(QStringLiteral("NSRMC"));
  nsrmc->SetIsExport(true);
  nsrmc->SetIsFix(true);
  nsrmc->SetSortDirection(sdAsc);
  ASSERT_EQ(manager->SaveColumnSetItems(QStringLiteral("Grid"), items.get()), 0);
  const QString value = Saved(QStringLiteral("DKDJ12"), QStringLiteral("Grid"));
  // The parts hold name, position, visible, sum, two flags for export and fix, and sort direction.
  // Untouched columns are written too, with their defaults.
  EXPECT_EQ(value, QStringLiteral("GH,0,1,-1,0,0,0|XM,1,1,-1,0,0,0|NSRMC,2,1,1,1,1,1"));
}

TEST_F(ColumnSetManager, OverlaysTheSavedValueFieldByField) {
  struct TCase {
    const char* name;
    QString saved;
    QStringList xh;  // per column of kGrid: XH,visible,sum,direction
    bool logged;
  };
  // clang-format off
  const TCase cases[] = {
      // Older values carry six fields: no sort direction.
      {"six fields", QStringLiteral("GH,2,0,-1,0,0|XM,1,1,-1,0,0|NSRMC,0,1,0,0,0"),
       {QStringLiteral("2,0,-1,0"), QStringLiteral("1,1,-1,0"), QStringLiteral("0,1,0,0")}, false},
      // A field the grid no longer has is ignored; a column not mentioned keeps its defaults.
      {"unknown and missing", QStringLiteral("ZZHM,5,0,0,0,0,2|XM,4,0,-1,0,0,2"),
       {QStringLiteral("0,1,-1,0"), QStringLiteral("4,0,-1,2"), QStringLiteral("2,1,1,0")}, false},
      // A non-numeric position stops there; what came before stays.
      {"bad XH", QStringLiteral("GH,3,0,-1,0,0,1|XM,x,0,-1,0,0,0|NSRMC,7,0,0,0,0,0"),
       {QStringLiteral("3,0,-1,1"), QStringLiteral("1,1,-1,0"), QStringLiteral("2,1,1,0")}, true},
  };
  // clang-format on
  UseCountingFactory();
  // In "bad XH", GH takes its whole part and becomes 3,0,-1,1. XM fails at x and keeps 1,1,-1,0,
  // and NSRMC keeps 2,1,1,0 because its part, with position 7, is no longer read.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Save(QStringLiteral("DKDJ12"), QStringLiteral("Grid"), c.saved);
    // The counter runs on through all cases, so only lines logged after this point belong to the
    // current one.
    const int loggedBefore = Counter().Logged().size();
    const IntfPtr<IColumnSetItems> items = Load(QStringLiteral("Grid"), kGrid);
    ASSERT_EQ(items->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
      // Loading keeps the grid's order whatever the saved positions are: GH with position 2 is
      // still item 0.
      const IntfPtr<IColumnSetItem> item = items->GetColumnSetItem(i);
      EXPECT_EQ(item->GetFieldName(), kGrid[i].field);
      EXPECT_EQ(QStringLiteral("%1,%2,%3,%4")
                    .arg(item->GetXH())
                    .arg(item->GetIsVisible() ? 1 : 0)
                    .arg(item->GetIsSum())
                    .arg(static_cast<int>(item->GetSortDirection())),
                c.xh[i]);
    }
    const QStringList logged = Counter().Logged().mid(loggedBefore);
    EXPECT_EQ(logged.filter(QStringLiteral("[TColumnSetManager.ConvertStrToItems]")).size(), c.logged ? 1 : 0);
  }
}

TEST_F(ColumnSetManager, KeepsPortalAndOrdinarySetsApartAndNeedsACurrentAgent) {
  // The two values differ only in the visible field, so GH's visibility shows which section was
  // read.
  Save(QStringLiteral("NSGL12"), QStringLiteral("Grid"), QStringLiteral("GH,0,0,-1,0,0,0"));
  Save(QStringLiteral("DKDJ12"), QStringLiteral("Grid"), QStringLiteral("GH,0,1,-1,0,0,0"));
  EXPECT_TRUE(Load(QStringLiteral("Grid"), kGrid)->GetColumnSetItem(0)->GetIsVisible());
  SetSetting(QStringLiteral("SubApp"), QStringLiteral("PortalStyle"), QStringLiteral("1"));
  EXPECT_FALSE(Load(QStringLiteral("Grid"), kGrid)->GetColumnSetItem(0)->GetIsVisible());
  // Without a current agent nothing is read, and saving fails.
  GlobalVars()->GetCurrentKjywr()->SetKJYWRID(0);
  // Portal style is still on and its saved value hides GH, so a visible GH can only come from the
  // column's own default.
  const IntfPtr<IColumnSetItems> items = Load(QStringLiteral("Grid"), kGrid);
  EXPECT_TRUE(items->GetColumnSetItem(0)->GetIsVisible());
  EXPECT_EQ(manager->SaveColumnSetItems(QStringLiteral("Grid"), items.get()), -1);
}

// Nothing is saved for these grids, so the sums are pure defaults. Under "Other", XM of kind 2
// gets 1 and SRE of kind 1 gets -1; "KXPZ" turns these two round.
TEST_F(ColumnSetManager, GivesTheSumRulesOfTheGridsWithRulesOfTheirOwn) {
  const QList<TColumn> columns{
      {QStringLiteral("XM"), 2, true}, {QStringLiteral("SRE"), 1, true}, {QStringLiteral("SE"), 3, false}};
  struct TCase {
    QString grid;
    QList<int32_t> sums;
  };
  const TCase cases[] = {
      {QStringLiteral("Other"), {1, -1, 0}},
      // On the reductions every field but the person's is summable, whatever its kind.
      {QStringLiteral("KXPZ"), {-1, 1, 0}},
      {QStringLiteral("RYTZ_foreign"), {-1, -1, -1}},
      {QStringLiteral("RYTZ_Chinese"), {-1, -1, -1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.grid.toStdString());
    const IntfPtr<IColumnSetItems> items = Load(c.grid, columns);
    QList<int32_t> sums;
    for (int i = 0; i < items->GetCount(); ++i) sums << items->GetColumnSetItem(i)->GetIsSum();
    EXPECT_EQ(sums, c.sums);
  }
}

TEST_F(ColumnSetManager, AppliesTheSetInPositionOrderAndGivesTheFirstSortedColumn) {
  Save(QStringLiteral("DKDJ12"), QStringLiteral("Grid"),
       QStringLiteral("GH,1,1,-1,0,0,2|XM,1,0,-1,0,0,1|NSRMC,0,1,1,0,0,0"));
  // The nameless column sits between named ones, to show that dropping it does not disturb the
  // others.
  IntfPtr<IColumnInfos> columns = Columns({kGrid[0], {QString(), 1, true}, kGrid[1], kGrid[2]});
  // Positions are GH 1, XM 1 and NSRMC 0: NSRMC leads, and in the tie XM goes before GH because it
  // is the later item.
  manager->ApplyColumnSet(QStringLiteral("Grid"), columns);
  // Equal positions: the later item first; a description without a field name goes.
  EXPECT_EQ(FieldOrder(columns.get()),
            (QStringList{QStringLiteral("NSRMC"), QStringLiteral("XM"), QStringLiteral("GH")}));
  IntfPtr<IColumnInfo> xm;
  columns->GetItem(1, xm);
  EXPECT_FALSE(xm->GetFlag(TColumnFlag::Visible));
  TColSortDirection direction = sdAsc;
  QString field;
  // GH and XM both carry a sort direction. XM is the answer because it precedes GH in the applied
  // order, although GH is first in the grid.
  manager->GetSortColumn(direction, field);
  EXPECT_EQ(direction, sdAsc);
  EXPECT_EQ(field, QStringLiteral("XM"));
  manager->GetColumnSetItems()->ClearSortDirection();
  // A marker value: with no sorted column left, the call sets direction to sdNull but must not
  // write to field.
  field = QStringLiteral("unchanged");
  manager->GetSortColumn(direction, field);
  EXPECT_EQ(direction, sdNull);
  EXPECT_EQ(field, QStringLiteral("unchanged"));
}

}  // namespace
