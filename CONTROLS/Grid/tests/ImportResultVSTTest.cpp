// The grids of an import's results over persons of the host's taxpayer
// store: pages, the row numbers and cells in error, and the lists that have
// no manager.

#include "CONTROLS/Grid/f_ImportExcelResultVST.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <memory>

namespace {

class ImportResultVST : public HostTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    HostTest::SetUp();
    GetCurrentKjywr()->SetKJYWRID(7);
    store = TaxNsrManager();
    form = CreateForm<TForm>(nullptr);
    form->SetBounds(0, 0, 800, 500);
    viewer = std::make_unique<TVSTGridViewer>(form);
    NewColumnInfos(columns);
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    for (const char* field : {"XM", "ZZHM"}) {
      void* made = nullptr;
      ASSERT_TRUE(factory->CreateObject(GUIDToString(kColumnInfoClass), IColumnInfo::IID, &made));
      const auto column = IntfPtr<IColumnInfo>::Attach(static_cast<IColumnInfo*>(made));
      column->SetFieldName(QString::fromLatin1(field));
      column->SetCaption(QString::fromLatin1(field));
      column->SetWidth(120);
      columns->Add(column.get());
    }
  }
  void TearDown() override {
    viewer.reset();
    FreeObject(form);
    TFormDriver::ProcessMessages();
    columns = nullptr;
    store = nullptr;
    HostTest::TearDown();
  }
  IntfPtr<INsrItems> Persons(int count) {
    const IntfPtr<INsrItems> list = store->NewNsrItems();
    for (int i = 0; i < count; ++i) {
      const IntfPtr<INsrItem> person = store->NewNsrItem();
      person->SetExcelContent(QStringLiteral(R"([{"colId":0,"value":"张%1"},{"colId":1,"value":"110"}])").arg(i));
      list->Add(person.get());
    }
    return list;
  }
  IntfPtr<IBaseVSTMgr> Manager(IItems* items) {
    IntfPtr<IBaseVSTMgr> manager;
    TBaseVSTMgrClass::CreateBaseVSTMgr(items, columns.get(), manager);
    if (manager) manager->BindGrid(viewer.get());
    return manager;
  }
  QString Text(int row, int column) {
    return viewer->MainTree()->Text(viewer->MainTree()->RootNode(static_cast<unsigned>(row)), column);
  }

  IntfPtr<ITaxNsrManager> store;
  TForm* form = nullptr;
  std::unique_ptr<TVSTGridViewer> viewer;
  IntfPtr<IColumnInfos> columns;
};

}  // namespace

TEST_F(ImportResultVST, ShowsAPageAtATime) {
  const IntfPtr<IBaseVSTMgr> manager = Manager(Persons(2500).get());
  ASSERT_TRUE(manager);
  IntfPtr<IPageInfo> pager;
  manager->GetPager(pager);
  for (const auto& [page, rows] : {std::pair{1, 1000u}, std::pair{2, 1000u}, std::pair{3, 500u}}) {
    ASSERT_TRUE(pager->GoToPage(page));
    manager->ShowCurrentPage();
    EXPECT_EQ(viewer->MainTree()->RootNodeCount(), rows) << page;
  }
  EXPECT_EQ(Text(0, 1), QStringLiteral("张2000"));
  EXPECT_EQ(Text(0, 0), QStringLiteral("1"));
  // The result grids never sort.
  EXPECT_FALSE(viewer->FuncOptions()->Sortable());
  EXPECT_EQ(viewer->Columns()->GetColumn(0)->Caption(), QStringLiteral("序号"));
}

TEST_F(ImportResultVST, RowsInErrorShowTheFileRowAndTheCellsInError) {
  const IntfPtr<INsrItems> persons = Persons(2);
  persons->GetNsrItem(0)->SetErrorMsg(
      QStringLiteral(R"([{"propName":"ZZHM","rowId":7,"errorMsg":"证照号码不符合规范"}])"));
  const IntfPtr<IBaseVSTMgr> manager = Manager(persons.get());
  ASSERT_TRUE(manager);
  manager->ShowCurrentPage();
  EXPECT_EQ(Text(0, 0), QStringLiteral("7"));  // a person's first error names a field: no blanks
  EXPECT_EQ(Text(0, 1), QStringLiteral("张0"));
  EXPECT_EQ(Text(0, 2), QStringLiteral("  110"));
  EXPECT_EQ(Text(1, 0), QStringLiteral("2"));
  EXPECT_EQ(Text(1, 2), QStringLiteral("110"));
  // Texts that are no JSON show nothing and no error.
  persons->GetNsrItem(1)->SetErrorMsg(QStringLiteral("not json"));
  persons->GetNsrItem(1)->SetExcelContent(QStringLiteral("[{"));
  EXPECT_EQ(Text(1, 0), QStringLiteral("2"));
  EXPECT_EQ(Text(1, 1), QString());
}

TEST_F(ImportResultVST, AListOfAnotherKindHasNoManager) {
  const IntfPtr<IItems> other(new TItems());
  IntfPtr<IBaseVSTMgr> manager;
  TBaseVSTMgrClass::CreateBaseVSTMgr(other.get(), columns.get(), manager);
  EXPECT_FALSE(manager);
}
