// The host's error lists, column descriptions and paging, made through the
// real service library as a plug-in makes them.

#include "Common/Framework/f_BusinessIntf.h"
#include "Common/Framework/f_CommonIntf.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Host/Loader/PluginHost.h"

#include "Platform/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// The folder comes from the environment, so the build can point these tests at the libraries it
// has just staged.
QString StageDir() { return qEnvironmentVariable("BREVIK_STAGE_DIR"); }

// Lists hand their entries back as plain IInterface; this interface with its own IID is how a test
// gets from such an entry to the number it was made with.
class IRow : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{8E0F2B61-5A3C-4D7E-B219-6C4F0A9D3E27}")
  virtual int Id() = 0;
};

class TRow final : public TInterfaced<TInterfacedObject, IRow> {
 public:
  explicit TRow(int id) : FId(id) {}
  int Id() override { return FId; }

 private:
  int FId;
};

// Gives -1 when GetItem leaves the pointer empty, so a missing row shows up as a wrong number and
// not as a crash. The result of the cast is used unchecked, so the entries read here have to be
// TRow objects.
int IdAt(IItems* items, int index) {
  IntfPtr<IInterface> item;
  items->GetItem(index, item);
  return item ? item.As<IRow>()->Id() : -1;
}

class HostObjects : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test here runs without
  // the service library.
  void SetUp() override { ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString(); }

  // Asks the factory for the class by its GUID text, as a plug-in would, instead of constructing
  // it. The check is an EXPECT because the ASSERT macros return without a value and so cannot
  // stand in a function that returns one.
  IntfPtr<IColumnInfo> NewColumn(const char* fieldName, const char* caption, int dataType) {
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    IntfPtr<IColumnInfo> column;
    EXPECT_TRUE(factory->CreateObject(GUIDToString(kColumnInfoClass), IColumnInfo::IID, column.put_void()));
    column->SetFieldName(QString::fromUtf8(fieldName));
    column->SetCaption(QString::fromUtf8(caption));
    column->SetDataType(dataType);
    return column;
  }

  // GoogleTest builds a new fixture for each test, so each gets its own host. The interface
  // pointers local to a test body are released before this member is destroyed.
  TPluginHost host{StageDir()};
};

}  // namespace

TEST_F(HostObjects, ErrorListAddsWalksAndTakesOverEntries) {
  IntfPtr<IErrorInfo> errors;
  CreateErrorInfo(errors);
  ASSERT_TRUE(errors);
  EXPECT_EQ(errors->GetCode(), 0);
  EXPECT_EQ(errors->GetText(), QString());

  errors->Add(kMessageErrorCode, QStringLiteral("待保存数据不能为空。"));
  // The placeholders are filled in order from the braced list: %s takes "/tmp/report" and %d takes
  // 7, which gives "/tmp/report/7.~tmp".
  errors->AddFmt(kReportFileErrorCode, QStringLiteral("%s/%d.~tmp"), {"/tmp/report", 7});
  errors->AddFmt(kMessageErrorCode, QStringLiteral("List index out of bounds (%d)"), {5});
  errors->AddFmt(kMessageErrorCode, QStringLiteral("成功导出%d条信息。"), {"three"});  // kept as it stands
  ASSERT_EQ(errors->GetCount(), 4);
  EXPECT_EQ(errors->GetCode(), kMessageErrorCode) << "the code of the first entry";
  // The codes are written as numbers, not as the constants used above, so changing the value of
  // kMessageErrorCode (1) or kReportFileErrorCode (2) fails here.
  const int codes[] = {1, 2, 1, 1};
  const QString texts[] = {QStringLiteral("待保存数据不能为空。"), QStringLiteral("/tmp/report/7.~tmp"),
                           QStringLiteral("List index out of bounds (5)"), QStringLiteral("成功导出%d条信息。")};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(errors->GetErrorCode(i), codes[i]);
    EXPECT_EQ(errors->GetErrorText(i), texts[i]);
  }
  // Reading outside the list gives 0 or an empty text and raises nothing, both one past the last
  // entry (4) and below the first (-1).
  EXPECT_EQ(errors->GetErrorCode(4), 0);
  EXPECT_EQ(errors->GetErrorText(-1), QString());
  // As long as no text of its own has been set, the list's text is its entries joined by line
  // feeds.
  EXPECT_EQ(errors->GetText(), QStringList(std::begin(texts), std::end(texts)).join(QLatin1Char('\n')));

  IntfPtr<IErrorInfo> other;
  CreateErrorInfo(other);
  ASSERT_TRUE(other);
  ASSERT_NE(other, errors);
  other->Add(kExceptionErrorCode, QStringLiteral("[T.Save]disk\nfull"));
  // The trace text puts the numeric code and a colon before the entry and turns the line feed
  // inside it into a space, so the entry stays on one line.
  EXPECT_EQ(other->GetTraceText(), QStringLiteral("1000001:[T.Save]disk full"));
  // Entries are appended after the existing ones: 4 + 1 makes 5, with the new one at index 4. A
  // null source adds nothing.
  errors->AddErrors(other.get());
  errors->AddErrors(nullptr);
  ASSERT_EQ(errors->GetCount(), 5);
  EXPECT_EQ(errors->GetErrorCode(4), kExceptionErrorCode);
  // Source and target are the same list here, so the number of entries to copy has to be settled
  // before the first is added; a loop that followed the growing count would not end.
  other->AddErrors(other.get());
  EXPECT_EQ(other->GetCount(), 2) << "taking over its own entries doubles them once";

  errors->Clear();
  EXPECT_EQ(errors->GetCount(), 0);
  EXPECT_EQ(other->GetCount(), 2);
}

TEST_F(HostObjects, AnErrorListsOwnCodeAndTextStandUntilItIsCleared) {
  IntfPtr<IErrorInfo> errors;
  CreateErrorInfo(errors);
  ASSERT_TRUE(errors);
  errors->Add(kMessageErrorCode, QStringLiteral("第一条"));
  // A code and a text set on the list itself take precedence over those derived from its entries.
  errors->SetCode(2002007);
  errors->SetText(QStringLiteral("查询数据库信息失败！"));
  EXPECT_EQ(errors->GetCode(), 2002007);
  EXPECT_EQ(errors->GetText(), QStringLiteral("查询数据库信息失败！"));
  EXPECT_EQ(errors->GetCount(), 1) << "the entries stay as they are";
  EXPECT_EQ(errors->GetErrorCode(0), kMessageErrorCode);

  // Clear drops the list's own code and text along with the entries; if it kept them, the reads
  // below would still give 2002007 and the database message.
  errors->Clear();
  errors->Add(kExceptionErrorCode, QStringLiteral("[T.Load]x"));
  EXPECT_EQ(errors->GetCode(), kExceptionErrorCode) << "the entries' code once cleared";
  EXPECT_EQ(errors->GetText(), QStringLiteral("[T.Load]x"));
}

TEST_F(HostObjects, CaughtFailuresAreEnteredWithTheClassAndOperationInBrackets) {
  IntfPtr<IErrorInfo> errors;
  CreateErrorInfo(errors);
  ASSERT_TRUE(errors);
  {
    TLogScope scope(QStringLiteral("TKel_FJM_TaxItemManager.Init"));
    try {
      throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
    } catch (...) {
      // LogFailure is not given the exception, so it has to be called inside the handler, while
      // the exception is still the current one.
      scope.LogFailure(errors.get());
    }
  }
  ASSERT_EQ(errors->GetCount(), 1);
  EXPECT_EQ(errors->GetErrorCode(0), 1000001);
  EXPECT_EQ(errors->GetErrorText(0), QStringLiteral("[TKel_FJM_TaxItemManager.Init]'x' is not a valid integer value"));
}

TEST_F(HostObjects, ColumnDescriptions) {
  IntfPtr<IColumnInfos> columns;
  NewColumnInfos(columns);
  ASSERT_TRUE(columns);
  IntfPtr<IColumnInfo> name = NewColumn("XM", "姓名", 0);
  IntfPtr<IColumnInfo> income = NewColumn("SRE", "*收入额", 2);
  income->SetCode(QStringLiteral("05"));
  income->SetWidth(80);
  income->SetSumSetting(1);
  // Two flags are set and two are left alone, so the copy made further down can be checked for
  // flags it should have and for flags it should not.
  income->SetFlag(TColumnFlag::Importable, true);
  income->SetFlag(TColumnFlag::Exported, true);
  columns->Add(name.get());
  columns->Add(income.get());
  // A null description is ignored, so the count stays at 2.
  columns->Add(nullptr);

  ASSERT_EQ(columns->GetCount(), 2);
  // Field names match without regard to case but only as a whole: "sre" finds "SRE", while its
  // beginning "SR" finds nothing.
  EXPECT_EQ(columns->IndexOfFieldName(QStringLiteral("sre")), 1);
  EXPECT_EQ(columns->IndexOfFieldName(QStringLiteral("SR")), -1);
  EXPECT_EQ(columns->IndexOfCaption(QStringLiteral("*收入额")), 1);
  // The asterisk is part of the caption, so a search without it does not match.
  EXPECT_EQ(columns->IndexOfCaption(QStringLiteral("收入额")), -1);
  EXPECT_EQ(columns->GetCaption(QStringLiteral("xm")), QStringLiteral("姓名"));
  EXPECT_EQ(columns->GetCaption(QStringLiteral("NSRID")), QString());
  IntfPtr<IColumnInfo> found;
  columns->GetItem(1, found);
  EXPECT_EQ(found, income);
  // The valid indexes are 0 and 1. On the first round the pointer still holds the income column,
  // so the check passes only if GetItem empties it.
  for (const int outside : {-1, 2}) {
    columns->GetItem(outside, found);
    EXPECT_FALSE(found) << outside;
  }

  // The target starts with empty names and type 0, so the values read below can only have come
  // from Assign.
  IntfPtr<IColumnInfo> copy = NewColumn("", "", 0);
  copy->Assign(income.get());
  EXPECT_EQ(copy->GetFieldName(), QStringLiteral("SRE"));
  EXPECT_EQ(copy->GetCaption(), QStringLiteral("*收入额"));
  EXPECT_EQ(copy->GetCode(), QStringLiteral("05"));
  EXPECT_TRUE(IsDecimalColumn(copy->GetDataType()));
  EXPECT_EQ(copy->GetWidth(), 80);
  EXPECT_EQ(copy->GetSumSetting(), 1);
  EXPECT_TRUE(copy->GetFlag(TColumnFlag::Importable) && copy->GetFlag(TColumnFlag::Exported));
  EXPECT_FALSE(copy->GetFlag(TColumnFlag::Visible) || copy->GetFlag(TColumnFlag::MustImport));

  IntfPtr<IColumnInfos> other;
  NewColumnInfos(other);
  other->AddColumns(columns.get());
  // Adding the list to itself repeats its two entries in order, name, income, name, income, which
  // is why index 3 is the income column again.
  other->AddColumns(other.get());
  EXPECT_EQ(other->GetCount(), 4);
  other->GetItem(3, found);
  EXPECT_EQ(found, income) << "the same descriptions, not copies";

  // Unlike GetItem, Delete raises an error for an index outside the list; with four entries the
  // last valid one is 3.
  try {
    other->Delete(4);
    ADD_FAILURE() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (4)"));
  }
  other->Delete(0);
  EXPECT_EQ(other->GetCount(), 3);
  other->Clear();
  EXPECT_EQ(other->GetCount(), 0);
  // The two lists share the descriptions but not their membership, so emptying one leaves the
  // other as it was.
  EXPECT_EQ(columns->GetCount(), 2);
  EXPECT_FALSE(columns->LoadFromFile(QStringLiteral("/nonexistent/Kel_FJM_LDSDB.dat")));
}

TEST_F(HostObjects, PagingOf2500ItemsInPagesOf1000) {
  IntfPtr<IPageInfo> pages;
  NewPageInfo(pages);
  ASSERT_TRUE(pages);
  IntfPtr<IItems> all(new TItems());
  IntfPtr<IItems> page(new TItems());
  // Each row's id is its index in the full list, so the first id on a page tells where the page
  // begins: page 3 begins at 2 * 1000 = 2000.
  for (int i = 0; i < 2500; ++i) all->Add(new TRow(i));
  // Bind returns 0 when it accepts the lists and fills the page list at once; the first step below
  // checks page 1 without having moved.
  ASSERT_EQ(pages->Bind(all.get(), page.get(), 1000), 0);
  IntfPtr<IItems> bound;
  pages->GetAllItems(bound);
  EXPECT_EQ(bound, all);
  pages->GetPageItems(bound);
  EXPECT_EQ(bound, page);
  EXPECT_EQ(pages->GetRecordCount(), 2500);
  // The page count is rounded up: 2500 rows make two full pages and a third of 500.
  EXPECT_EQ(pages->GetPageCount(), 3);
  EXPECT_EQ(pages->GetPageSize(), 1000);

  enum TMove { None, Next, Prior, First, Last, ToPage0, ToPage2, ToPage4 };
  struct Step {
    TMove move;
    bool moved;
    int current, count, firstId;
    bool isFirst, isLast;
  };
  // The steps run in this order on one pager, so each expected state builds on the one before. A
  // refused move, such as Next on page 3 or going to page 0 or 4, returns false and leaves the
  // page and its rows unchanged.
  const Step steps[] = {
      {None, true, 1, 1000, 0, true, false},        {Next, true, 2, 1000, 1000, false, false},
      {Next, true, 3, 500, 2000, false, true},      {Next, false, 3, 500, 2000, false, true},
      {Prior, true, 2, 1000, 1000, false, false},   {First, true, 1, 1000, 0, true, false},
      {Prior, false, 1, 1000, 0, true, false},      {Last, true, 3, 500, 2000, false, true},
      {ToPage0, false, 3, 500, 2000, false, true},  {ToPage4, false, 3, 500, 2000, false, true},
      {ToPage2, true, 2, 1000, 1000, false, false},
  };
  for (const Step& s : steps) {
    bool moved = true;
    switch (s.move) {
      case None:
        break;
      case Next:
        moved = pages->NextPage();
        break;
      case Prior:
        moved = pages->PriorPage();
        break;
      case First:
        moved = pages->FirstPage();
        break;
      case Last:
        moved = pages->LastPage();
        break;
      case ToPage0:
        moved = pages->GoToPage(0);
        break;
      case ToPage2:
        moved = pages->GoToPage(2);
        break;
      case ToPage4:
        moved = pages->GoToPage(4);
        break;
    }
    // The index is the distance of the element from the start of the array, which works only while
    // the loop variable is a reference into it.
    const int index = static_cast<int>(&s - steps);
    EXPECT_EQ(moved, s.moved) << "step " << index;
    EXPECT_EQ(pages->GetCurrentPage(), s.current) << "step " << index;
    EXPECT_EQ(page->GetCount(), s.count) << "step " << index;
    EXPECT_EQ(IdAt(page.get(), 0), s.firstId) << "step " << index;
    // The last row is checked as well, to prove that the page is one unbroken run: on page 3 it is
    // 2000 + 500 - 1 = 2499.
    EXPECT_EQ(IdAt(page.get(), s.count - 1), s.firstId + s.count - 1) << "step " << index;
    EXPECT_EQ(pages->IsFirstPage(), s.isFirst) << "step " << index;
    EXPECT_EQ(pages->IsLastPage(), s.isLast) << "step " << index;
  }

  pages->SetPageSize(0);  // no paging: one page with everything
  EXPECT_EQ(pages->GetPageCount(), 1);
  EXPECT_EQ(page->GetCount(), 2500);
  EXPECT_TRUE(pages->IsFirstPage() && pages->IsLastPage());
  // A new page size takes effect at once: the pager stands on page 1 and the page list already
  // holds its 1000 rows.
  pages->SetPageSize(1000);
  EXPECT_EQ(pages->GetCurrentPage(), 1);
  EXPECT_EQ(page->GetCount(), 1000);
}

TEST_F(HostObjects, PagingOfAnEmptyListAndRefusedBindings) {
  IntfPtr<IPageInfo> pages;
  NewPageInfo(pages);
  IntfPtr<IItems> all(new TItems());
  IntfPtr<IItems> page(new TItems());
  EXPECT_FALSE(pages->GoToPage(1)) << "unbound";
  // Bind refuses with -1 when either list is null or when both are the same one, since filling the
  // page list replaces its contents.
  EXPECT_EQ(pages->Bind(nullptr, page.get(), 1000), -1);
  EXPECT_EQ(pages->Bind(all.get(), nullptr, 1000), -1);
  EXPECT_EQ(pages->Bind(all.get(), all.get(), 1000), -1);

  page->Add(new TRow(1));  // left over from an earlier page
  ASSERT_EQ(pages->Bind(all.get(), page.get(), 1000), 0);
  EXPECT_EQ(pages->GetRecordCount(), 0);
  // An empty list still counts as one page, so the current page number 1 stays valid and that page
  // is both the first and the last.
  EXPECT_EQ(pages->GetPageCount(), 1);
  EXPECT_EQ(pages->GetCurrentPage(), 1);
  EXPECT_EQ(page->GetCount(), 0);
  EXPECT_TRUE(pages->IsFirstPage() && pages->IsLastPage());
  EXPECT_FALSE(pages->NextPage());

  all->Add(new TRow(7));  // the record count follows the list
  EXPECT_EQ(pages->GetRecordCount(), 1);
  // Going to the page that is already current is allowed and fills the page list afresh, which
  // brings in the row just added.
  EXPECT_TRUE(pages->GoToPage(1));
  EXPECT_EQ(IdAt(page.get(), 0), 7);
}

TEST_F(HostObjects, PagedItemsPackageItemsWithTheirFile) {
  IntfPtr<IPagedItems> package;
  NewPagedItems(package);
  ASSERT_TRUE(package);
  EXPECT_EQ(package->GetFileKind(), kTextFileKind);
  IntfPtr<IItems> items(new TItems());
  package->SetItems(items.get());
  package->SetFileName(QStringLiteral("/tmp/非居民.xls"));
  package->SetFileKind(kExcelFileKind);
  IntfPtr<IItems> read;
  package->GetItems(read);
  // The package hands back the very list it was given, not a copy.
  EXPECT_EQ(read, items);
  EXPECT_EQ(package->GetFileName(), QStringLiteral("/tmp/非居民.xls"));
  EXPECT_EQ(package->GetFileKind(), kExcelFileKind);
}

TEST(ServiceLibraryRestart, ErrorListsAreMadeByTheServiceLibraryThatIsLoadedNow) {
  // The second round shows that CreateErrorInfo goes to the library loaded at that moment and
  // keeps nothing from the one shut down in the first.
  for (int round = 0; round < 2; ++round) {
    TPluginHost host(StageDir());
    ASSERT_TRUE(host.StartServiceLibrary());
    IntfPtr<IErrorInfo> errors;
    CreateErrorInfo(errors);
    ASSERT_TRUE(errors) << "round " << round;
    errors->Add(1, QStringLiteral("x"));
    EXPECT_EQ(errors->GetText(), QStringLiteral("x"));
    errors = nullptr;  // its code goes with the library
    host.Shutdown();
  }
}
