// The import-result view over persons of the host's taxpayer store: the
// title and tabs, the pager bar, and the caller's save, re-check and export.

#include "CONTROLS/Grid/f_FrmYKYJShowExcelContent.h"
#include "CONTROLS/Grid/f_ImportExcelResultVST.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

namespace {

// Open builds the lists and shows the view, Click works it by button name, and the three handlers
// passed in Open talk to the test through exports, saveResult and recheck. A test steers a save or
// a re-check by setting those fields before the click that triggers it.
class ShowExcelContent : public HostTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    HostTest::SetUp();
    GetCurrentKjywr()->SetKJYWRID(7);
    store = TaxNsrManager();
    host_form = CreateForm<TForm>(nullptr);
    host_form->SetBounds(0, 0, 1000, 640);
    NewColumnInfos(columns);
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    // Only the first character tells the two captions apart: 姓名 gets the field XM, and 证照号码 falls
    // through to ZZHM, the propName that Persons uses in its error messages.
    for (const char16_t* caption : {u"姓名", u"证照号码"}) {
      void* made = nullptr;
      ASSERT_TRUE(factory->CreateObject(GUIDToString(kColumnInfoClass), IColumnInfo::IID, &made));
      const auto column = IntfPtr<IColumnInfo>::Attach(static_cast<IColumnInfo*>(made));
      column->SetFieldName(caption[0] == u'姓' ? QStringLiteral("XM") : QStringLiteral("ZZHM"));
      column->SetCaption(QString::fromUtf16(caption));
      column->SetWidth(160);
      columns->Add(column.get());
    }
  }
  // The view sits on host_form, so it is freed first. A view closed by its finish button is only
  // hidden and still needs freeing here, while view stays null when a test stops before Open has
  // set it.
  void TearDown() override {
    if (view) FreeObject(view);
    FreeObject(host_form);
    TFormDriver::ProcessMessages();
    succ = nullptr;  // before the host's services go
    fail = nullptr;
    columns = nullptr;
    store = nullptr;
    HostTest::TearDown();
  }
  // Makes count persons named 张0, 张1 and so on, with the second cell left empty. The colId values
  // 0 and 1 follow the order in which SetUp adds the columns.
  IntfPtr<INsrItems> Persons(int count, bool wrong) {
    const IntfPtr<INsrItems> persons = store->NewNsrItems();
    for (int i = 0; i < count; ++i) {
      const IntfPtr<INsrItem> person = store->NewNsrItem();
      person->SetExcelContent(QStringLiteral(R"([{"colId":0,"value":"张%1"},{"colId":1,"value":""}])").arg(i));
      // The row number in the message is i + 2, so the first person carries row 2 and the third
      // row 4.
      if (wrong)
        person->SetErrorMsg(
            QStringLiteral(R"([{"propName":"ZZHM","rowId":%1,"errorMsg":"证照号码不能为空"}])").arg(i + 2));
      persons->Add(person.get());
    }
    return persons;
  }
  // The handlers capture this and the view gets the address of list, so the fixture has to outlive
  // the view; TearDown keeps to that by freeing the view while the fixture still stands.
  void Open(int correct, int wrong) {
    succ = Persons(correct, false);
    fail = Persons(wrong, true);
    IntfPtr<IBaseVSTMgr> succMgr, failMgr;
    TBaseVSTMgrClass::CreateBaseVSTMgr(succ.get(), columns.get(), succMgr);
    TBaseVSTMgrClass::CreateBaseVSTMgr(fail.get(), columns.get(), failMgr);
    TFormDriver::Show(host_form);
    view = ShowImportExcelResult(
        host_form, QStringLiteral("book.xls"), succMgr.get(), failMgr.get(), &list,
        [this](IItems*, IColumnInfos*, int& result) {
          ++exports;
          result = 0;
        },
        [this](const QString&, IItems* correctItems, IItems* errorItems, TExcelColumnInfoRecs*, int& result) {
          // With recheck unset the lists stay as they are and the re-check still answers 0.
          if (recheck) recheck(correctItems, errorItems);
          result = 0;
        },
        [this](IItems*, int& result) { result = saveResult; });
    TFormDriver::ProcessMessages();
  }
  // Needs Open to have run, because view is null until then.
  void Click(const char* name) { TFormDriver::Click(view->Button(QString::fromLatin1(name))); }

  IntfPtr<ITaxNsrManager> store;
  TForm* host_form = nullptr;
  IntfPtr<IColumnInfos> columns;
  IntfPtr<INsrItems> succ, fail;
  TExcelColumnInfoRecs list;
  TfrmYKYJShowExcelContent* view = nullptr;
  int exports = 0;
  // The answer of the save handler: with 0 the view counts as saved, with -1 it does not.
  int saveResult = 0;
  std::function<void(IItems*, IItems*)> recheck;
};

}  // namespace

TEST_F(ShowExcelContent, TheTitleCountsBothListsAndErrorsComeFirst) {
  Open(12, 3);
  // The total is the sum of both lists, 12 + 3 = 15.
  EXPECT_EQ(view->lblTitle->Caption(), QStringLiteral("共读取【15】条信息,其中【12】信息正确,【3】条信息有误。"));
  EXPECT_TRUE(view->ShowingErrors());
  EXPECT_TRUE(view->pnlFail->Visible());
  EXPECT_FALSE(view->pnlSucc->Visible());
  // The correct tab starts 12 pixels after the right edge of the error tab.
  EXPECT_EQ(view->btnSucc->Left(), view->btnFail->Left() + view->btnFail->Width() + 12);
  EXPECT_EQ(view->btnSucc->Width(), 104 + 16);
  EXPECT_EQ(view->FailViewer()->MainTree()->RootNodeCount(), 3u);
  // The expected text is two blanks, not an empty string.
  EXPECT_EQ(view->FailViewer()->MainTree()->Text(view->FailViewer()->MainTree()->RootNode(0), 2), QStringLiteral("  "));
  TContactSheet::SaveForm(QStringLiteral("Grid"), view);
}

TEST_F(ShowExcelContent, WithoutErrorsTheCorrectTabTakesTheErrorTabsPlace) {
  Open(4, 0);
  EXPECT_FALSE(view->ShowingErrors());
  EXPECT_FALSE(view->btnFail->Visible());
  EXPECT_EQ(view->btnSucc->Left(), 12);
  // Nothing to export: the handler is not called.
  Click("btnExportExcel");
  EXPECT_EQ(exports, 0);
  // A save shows the completion panel, and "完成" then closes the view.
  saveResult = -1;
  // The refused save leaves the view usable: the same button is pressed again below, with an
  // answer of 0, and then succeeds.
  Click("btnSaveData");
  EXPECT_FALSE(view->Saved());
  saveResult = 0;
  Click("btnSaveData");
  EXPECT_TRUE(view->Saved());
  EXPECT_TRUE(view->pnlOver->Visible());
  EXPECT_FALSE(view->pnlResult->Visible());
  Click("btnFinish");
  EXPECT_FALSE(view->Visible());
}

TEST_F(ShowExcelContent, PageSizesAndARecheckThatGivesNewCorrectRows) {
  Open(1200, 2);
  // Neither text that is no number nor a zero is taken as a page size; both times the box goes
  // back to 1000.
  view->edtPageNum->SetText(QStringLiteral("abc"));
  Click("btnPageNum");
  EXPECT_EQ(view->edtPageNum->GetText(), QStringLiteral("1000"));
  view->edtPageNum->SetText(QStringLiteral("0"));
  Click("btnPageNum");
  EXPECT_EQ(view->edtPageNum->GetText(), QStringLiteral("1000"));
  // The page label is read for the list on show, so the test turns to the 1200 correct rows first;
  // at 500 a page they make three pages.
  view->btnSucc->Click();
  view->edtPageNum->SetText(QStringLiteral("500"));
  Click("btnPageNum");
  EXPECT_EQ(view->lblPageInfo->Caption(), QStringLiteral("1/3"));
  Click("btnPageNext");
  Click("btnPageNext");
  EXPECT_EQ(view->lblPageInfo->Caption(), QStringLiteral("3/3"));
  // The last page holds what two full pages leave over: 1200 - 2 * 500 = 200.
  EXPECT_EQ(view->SuccViewer()->MainTree()->RootNodeCount(), 200u);
  // Saved, then a re-check moves one erroneous row to the correct ones: the saved flag goes.
  Click("btnSaveData");
  ASSERT_TRUE(view->Saved());
  view->btnFail->Click();
  // The local pointer holds the row while it changes lists, so deleting it from the erroneous ones
  // does not end its life.
  recheck = [](IItems* correctItems, IItems* errorItems) {
    IntfPtr<IInterface> moved;
    errorItems->GetItem(0, moved);
    correctItems->Add(moved.get());
    errorItems->Delete(0);
  };
  // Two erroneous rows are still there at this point, so unlike in the test without errors the
  // export handler runs.
  Click("btnExportExcel");
  EXPECT_EQ(exports, 1);
  Click("btnReLoad");
  EXPECT_FALSE(view->Saved());
  // One of the two erroneous rows is left after the move, so the view stays on the error tab.
  EXPECT_TRUE(view->ShowingErrors());
}
