// The grids of an import's results over persons of the host's taxpayer
// store, resident items of the resident services and non-resident items:
// pages, the row numbers and cells in error, the balloon, and the lists that
// have no manager.

#include "CONTROLS/Grid/f_ImportExcelResultVST.h"

#include "Business/NonResident/Items/TaxItemKinds.h"
#include "Business/NonResident/Items/TaxItems.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <QColor>
#include <QImage>

#include <functional>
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
  // One row of each kind with the given cell and error texts (the kind's own JSON names); its list.
  IntfPtr<IItems> ResidentRows(const QStringList& errors) {
    const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
    EXPECT_EQ(categories->Init(), 0);
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager = categories->GetLWBCManager();
    IntfPtr<IKel_YKYJ_TaxItems> list;
    manager->NewTaxItems(list);
    for (int i = 0; i < errors.size(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      EXPECT_EQ(manager->NewTaxItem(item, QStringLiteral("0404")), 0);
      item->SetExcelContent(QStringLiteral(R"([{"ColId":0,"Value":"李%1"},{"ColId":1,"Value":"X%1"}])").arg(i));
      item->SetVerifyInfo(errors[i]);
      list->AddTaxItem(item.get());
    }
    return IntfPtr<IItems>(list.get());
  }
  static IntfPtr<IItems> NonResidentRows(const QStringList& errors) {
    const IntfPtr<IKel_FJM_TaxItems> list(new TKel_FJM_TaxItems());
    for (int i = 0; i < errors.size(); ++i) {
      IntfPtr<TKel_FJM_TaxItemLWBC> item(new TKel_FJM_TaxItemLWBC());
      item->SetExcelContent(QStringLiteral(R"([{"ColId":0,"Value":"李%1"},{"ColId":1,"Value":"X%1"}])").arg(i));
      item->SetErrorMsg(errors[i]);
      list->AddTaxItem(item.get());
    }
    return IntfPtr<IItems>(list.get());
  }
  IntfPtr<IItems> PersonRows(const QStringList& errors) {
    const IntfPtr<INsrItems> list = store->NewNsrItems();
    for (int i = 0; i < errors.size(); ++i) {
      const IntfPtr<INsrItem> person = store->NewNsrItem();
      person->SetExcelContent(QStringLiteral(R"([{"colId":0,"value":"李%1"},{"colId":1,"value":"X%1"}])").arg(i));
      // The person's JSON names are in lower camel case.
      QString text = errors[i];
      for (const auto& [from, to] : {std::pair{"\"PropName\"", "\"propName\""}, std::pair{"\"RowId\"", "\"rowId\""},
                                     std::pair{"\"ErrorMsg\"", "\"errorMsg\""}})
        text.replace(QLatin1String(from), QLatin1String(to));
      person->SetErrorMsg(text);
      list->Add(person.get());
    }
    return IntfPtr<IItems>(list.get());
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

namespace {

struct TRowKind {
  const char* name;
  IntfPtr<IItems> (*rows)(ImportResultVST&, const QStringList&);
  bool (*isKind)(IBaseVSTMgr*);
  bool wholeRowErrorFirst;  // "序号" takes the row's own error, not the first of all
  bool hintStaysOutsideText;
};

}  // namespace

class ImportResultKinds : public ImportResultVST {
 public:
  static IntfPtr<IItems> Persons(ImportResultVST& t, const QStringList& e) {
    return static_cast<ImportResultKinds&>(t).PersonRows(e);
  }
  static IntfPtr<IItems> Residents(ImportResultVST& t, const QStringList& e) {
    return static_cast<ImportResultKinds&>(t).ResidentRows(e);
  }
  static IntfPtr<IItems> NonResidents(ImportResultVST&, const QStringList& e) { return NonResidentRows(e); }
};

// Row 0: an error of ZZHM from file row 5, then one of the whole row from file
// row 7; row 1: no error. Each kind reads its own JSON names and decides which
// error numbers the row and whether the balloon stays beside the text.
TEST_F(ImportResultKinds, EachKindShowsItsRowsErrorsAndBalloon) {
  // clang-format off
  const TRowKind kinds[] = {
      {"person", &ImportResultKinds::Persons, [](IBaseVSTMgr* m) { return dynamic_cast<TNsrVSTMgr*>(m) != nullptr; }, false, false},
      {"resident", &ImportResultKinds::Residents, [](IBaseVSTMgr* m) { return dynamic_cast<TTaxVSTMgr*>(m) != nullptr; }, true, true},
      {"non-resident", &ImportResultKinds::NonResidents, [](IBaseVSTMgr* m) { return dynamic_cast<TFJMTaxVSTMgr*>(m) != nullptr; }, true, true},
  };
  // clang-format on
  const QStringList errors{QStringLiteral(R"([{"PropName":"ZZHM","RowId":5,"ErrorMsg":"证照号码不符合规范"},)"
                                          R"({"PropName":"","RowId":7,"ErrorMsg":"人员不存在"}])"),
                           QString()};
  TFormDriver::Show(form);
  for (const TRowKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const IntfPtr<IItems> rows = kind.rows(*this, errors);
    const IntfPtr<IBaseVSTMgr> manager = Manager(rows.get());
    ASSERT_TRUE(manager);
    EXPECT_TRUE(kind.isKind(manager.get()));
    manager->ShowCurrentPage();
    TFormDriver::ProcessMessages();
    EXPECT_EQ(Text(0, 0), kind.wholeRowErrorFirst ? QStringLiteral("  7") : QStringLiteral("5"));
    EXPECT_EQ(Text(0, 1), QStringLiteral("李0"));
    EXPECT_EQ(Text(0, 2), QStringLiteral("  X0"));
    EXPECT_EQ(Text(1, 0), QStringLiteral("2"));
    EXPECT_EQ(Text(1, 2), QStringLiteral("X1"));

    // The cell in error is tinted, the one beside it is not.
    TVirtualStringTree* tree = viewer->MainTree();
    TVirtualNode* row = tree->RootNode(0);
    const QImage grid = TFormDriver::Grab(tree);
    const auto tint = [&](int column) {
      const TRect cell = tree->GetDisplayRect(row, column, false);
      return QColor(grid.pixel(cell.Right - 3, cell.Top + cell.Height() / 2));
    };
    EXPECT_EQ(tint(2), QColor(0xF9, 0xC5, 0xCF));
    EXPECT_NE(tint(1), QColor(0xF9, 0xC5, 0xCF));
    // The error image keeps to the room the two blanks leave before the file's text.
    const TRect inError = tree->GetDisplayRect(row, 2, false);
    TCanvas* canvas = tree->Canvas();
    canvas->Font()->SetName(QStringLiteral("微软雅黑"));
    canvas->Font()->SetSize(9);
    const int textStart = inError.Left + tree->TextMargin() + canvas->TextWidth(QStringLiteral("  "));
    int lastImage = -1;
    for (int x = inError.Left; x < inError.Right; ++x)
      for (int y = inError.Top + 1; y < inError.Bottom - 1; ++y) {
        const QColor c(grid.pixel(x, y));
        const bool red = c.red() > 200 && c.green() < 100 && c.blue() < 120;
        if (red || c == QColor(Qt::white)) lastImage = std::max(lastImage, x);
      }
    EXPECT_GE(lastImage, inError.Left);
    EXPECT_LT(lastImage, textStart);

    // The balloon beside the text of the cell in error; in the cell beside the text it stays only for tax items.
    const TRect text = tree->GetDisplayRect(row, 2, true);
    const TRect cell = tree->GetDisplayRect(row, 2, false);
    TFormDriver::MouseMove(tree, {text.Left + text.Width() / 2, text.Top + text.Height() / 2});
    auto* grids = dynamic_cast<TBaseVSTMgr*>(manager.get());
    ASSERT_TRUE(grids->Hint());
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return IsWindowVisible(grids->Hint()->Handle()); }));
    ASSERT_GT(text.Left, cell.Left + 1);
    TFormDriver::MouseMove(tree, {cell.Left + 1, cell.Top + cell.Height() / 2});
    EXPECT_EQ(grids->Hint() != nullptr, kind.hintStaysOutsideText);
    // A cell without error releases it.
    TFormDriver::MouseMove(tree, {tree->GetDisplayRect(row, 1, true).Left + 2, cell.Top + cell.Height() / 2});
    EXPECT_FALSE(grids->Hint());
  }
}
