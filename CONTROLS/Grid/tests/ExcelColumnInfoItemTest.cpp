// The column-information items of a user's own import file and their list.

#include "CONTROLS/Grid/f_ExcelColumnInfoItemImpl_dkdj.h"

#include <gtest/gtest.h>

TEST(ExcelColumnInfoItems, NewItemsAreDistinctDefaultsAndNotAdded) {
  const IntfPtr<IExcelColumnInfoItems> list(new TExcelColumnInfoItems());
  IntfPtr<IExcelColumnInfoItem> first, second;
  list->NewItem(first);
  list->NewItem(second);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  // NewItem only hands out an item through its argument, so the count stays 0 until Add is called.
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(first->GetColumnIndex(), 0);
  EXPECT_EQ(first->GetColumnState(), csNotImport);
  EXPECT_EQ(first->GetImageState(), TImageState::isNone);
  EXPECT_EQ(first->GetColumnStyle(), csCombobox);
  EXPECT_EQ(first->GetColumnValueType(), fdtUnknown);
  EXPECT_TRUE(first->GetZDM().isEmpty() && first->GetCaption().isEmpty());

  list->Add(first.get());
  list->Add(second.get());
  IntfPtr<IExcelColumnInfoItem> got;
  list->GetItem(1, got);
  EXPECT_EQ(got.get(), second.get());
  // Index 2 is one past the end of two items. The variable still holds the second item from the
  // call before, so the check below proves that GetItem empties it rather than leaving the old
  // value.
  list->GetItem(2, got);
  EXPECT_FALSE(got);
  // SetItem replaces the entry at 0 and keeps the count; the same item may then stand at both 0
  // and 1.
  list->SetItem(0, second.get());
  list->GetItem(0, got);
  EXPECT_EQ(got.get(), second.get());
}

// Every property is also reached as text by its name.
TEST(ExcelColumnInfoItems, PropertiesAreReachedByName) {
  IntfPtr<IExcelColumnInfoItem> item;
  // The list is a temporary that ends with this statement, so the item must live on by its own
  // reference.
  TExcelColumnInfoItems().NewItem(item);
  item->SetValue(QStringLiteral("ZDM"), QStringLiteral("ZZHM"));
  // Text is converted to the property's own type: "12" becomes the number 12, and the enumeration
  // names below become their values.
  item->SetValue(QStringLiteral("ColumnIndex"), QStringLiteral("12"));
  item->SetValue(QStringLiteral("ColumnState"), QStringLiteral("csMatch"));
  item->SetValue(QStringLiteral("ImageState"), QStringLiteral("isMatch"));
  EXPECT_EQ(item->GetZDM(), QStringLiteral("ZZHM"));
  EXPECT_EQ(item->GetColumnIndex(), 12);
  EXPECT_EQ(item->GetColumnState(), csMatch);
  EXPECT_EQ(item->GetImageState(), TImageState::isMatch);
  item->SetExcelCaption(QStringLiteral("BD"));
  EXPECT_EQ(item->GetValue(QStringLiteral("ExcelCaption")), QStringLiteral("BD"));
  // The names are compared in order, because callers can reach them by index.
  QStringList names;
  for (int i = 0; i < item->GetPropCount(); ++i) names << item->GetPropName(i);
  EXPECT_EQ(names, (QStringList{"ExcelCaption", "Caption", "XTSBX", "ColumnIndex", "ZDM", "ColumnState", "JSGS",
                                "ImageState", "ColumnStyle", "ColumnValueType"}));
}
