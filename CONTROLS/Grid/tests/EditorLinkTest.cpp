// The typed editor links and the links over business objects, driven in a
// grid as a user would: what each writes back, its keys and its bounds.

#include "CONTROLS/Grid/f_VstEditorEx.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/Grid/tests/GridRows.h"

#include "Business/NonResident/Items/TaxItemKinds.h"

#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/f_IntelligentSearchPop.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"

#include "Platform/Fennick/FennickComboBox.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <functional>
#include <memory>

namespace {

// Opens cell editors in a real grid and checks what each link writes back. The fixture shows one
// row with four columns, and the grid's create-editor event asks makeLink for the link. Edit
// stores the test's factory there and opens the cell; the test then types or picks through
// Editor() and ends the edit with a key or EndEditNode. Results are read from the business object,
// from the cell text or, where a test replaces OnNewText, from the captured string.
class EditorLinkTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(700, 400);
    row = new TGridItem();
    row->FXM = QStringLiteral("abc");
    row->FCount = 5;
    // Matches neither value of the combo test, "1" or "0", so that editor has to start on its
    // prompt.
    row->FYesNo = QStringLiteral("9");
    item = new TKel_FJM_TaxItemLWBC();
    item->SetSRE(Currency(100));
    viewer = std::make_unique<TVSTGridViewer>(form);
    viewer->SetPropValueObject(IntfPtr<IPropValueObject>(new TBusinessValueObject()));
    // The order fixes the column numbers the tests use: XM is 0, Count 1, YesNo 2 and SRE 3.
    for (const char* field : {"XM", "Count", "YesNo", "SRE"}) {
      TVSTColumn* c = viewer->Columns()->Add();
      c->SetFieldName(QString::fromLatin1(field));
      c->SetEditable(true);
    }
    viewer->SetEditable(true);
    viewer->Events()->SetOnCreateEditor([this](TObject*, int column, IntfPtr<IVTEditLink>& link) {
      // With no factory set, link is left as it came.
      if (makeLink) link = makeLink(column);
    });
    viewer->InitColumns();
    Load(row->GetObject());
    TFormDriver::Show(form);
  }
  // The viewer was built on the form, so it goes before the base class cleans up.
  void TearDown() override {
    viewer.reset();
    UITest::TearDown();
  }
  // Replaces whatever the grid showed with this one object, inside an update bracket so that the
  // swap counts as a single change.
  void Load(TObject* data) {
    viewer->BeginUpdate();
    viewer->DataList()->Clear();
    viewer->DataList()->Add(data);
    viewer->ShowData();
    viewer->EndUpdate();
  }
  TVirtualStringTree* Tree() { return viewer->MainTree(); }
  // Opens the cell's editor with the link made for it.
  void Edit(int column, std::function<IntfPtr<IVTEditLink>(int)> make) {
    // Stored before EditNode, because opening the cell raises the event that calls it.
    makeLink = std::move(make);
    // A failed assertion here leaves Edit but not the test that called it.
    ASSERT_TRUE(Tree()->EditNode(Tree()->RootNode(0), column));
    TFormDriver::ProcessMessages();
  }
  // Valid only while a cell is being edited through a link derived from TPropertyEditLink; with
  // another link the cast gives null.
  TWinControl* Editor() { return dynamic_cast<f_VstEditor::TPropertyEditLink*>(Tree()->EditLink())->Editor(); }
  // Selects the old text so that typing replaces it, and uses keystrokes so that the editor's own
  // filter applies.
  void Retype(const QString& text) {
    auto* edit = dynamic_cast<TCustomEdit*>(Editor());
    edit->SelectAll();
    TFormDriver::TypeText(text);
  }

  TForm* form = nullptr;
  IntfPtr<TGridItem> row;
  IntfPtr<TKel_FJM_TaxItemLWBC> item;
  std::unique_ptr<TVSTGridViewer> viewer;
  std::function<IntfPtr<IVTEditLink>(int)> makeLink;
};

// Casts across to the interface, which gives null for an object that doesn't implement it.
IntfPtr<IBusinessObject> Bo(TObject* o) { return IntfPtr<IBusinessObject>(dynamic_cast<IBusinessObject*>(o)); }

}  // namespace

// The comparison is case-sensitive, so a change of letter case is stored.
TEST_F(EditorLinkTest, ATextLinkStoresAChangeOfLetterCase) {
  Edit(0, [&](int) { return IntfPtr<IVTEditLink>(new TEditLink(Bo(row.get()), QStringLiteral("XM"))); });
  Retype(QStringLiteral("ABC"));
  TFormDriver::KeyDown(VK_TAB);  // Tab ends a typed link's edit
  EXPECT_FALSE(Tree()->IsEditing());
  EXPECT_EQ(row->FXM, QStringLiteral("ABC"));
}

TEST_F(EditorLinkTest, TextThatTheObjectRefusesLeavesItAndTheCellShowsTheOldValue) {
  Edit(1, [&](int) { return IntfPtr<IVTEditLink>(new TEditLink(Bo(row.get()), QStringLiteral("Count"))); });
  Retype(QStringLiteral("abc"));
  TFormDriver::KeyDown(VK_RETURN);
  // Count is a number and "abc" can't be converted, so the 5 from SetUp stays. The cell reads the
  // object again and shows it too.
  EXPECT_EQ(row->FCount, 5);
  EXPECT_EQ(Tree()->Text(Tree()->RootNode(0), 1), QStringLiteral("5"));
}

TEST_F(EditorLinkTest, AMoneyLinkStartsAtZeroOnNoNumberAndStoresIntoTheTaxItem) {
  // The link names SRE but is opened on column 0, so its starting text is the cell's "abc" and not
  // a property of that name.
  Edit(0, [&](int) { return IntfPtr<IVTEditLink>(new TCurrencyEditLink(Bo(row.get()), 2, QStringLiteral("SRE"))); });
  EXPECT_EQ(Editor()->GetText(), QStringLiteral("0.00"));  // "abc" is no number
  // Cancelled, so the zero isn't written into the row.
  Tree()->CancelEditNode();

  // The row is replaced by the tax item, the object that has an SRE to store into.
  Load(item->GetObject());
  Edit(3, [&](int) { return IntfPtr<IVTEditLink>(new TCurrencyEditLink(Bo(item.get()), 2, QStringLiteral("SRE"))); });
  EXPECT_EQ(Editor()->GetText(), QStringLiteral("100.00"));
  Retype(QStringLiteral("1234.56x"));  // the letter cannot be typed
  TFormDriver::KeyDown(VK_RETURN);
  EXPECT_EQ(item->GetSRE(), Currency::Parse(u"1234.56"));
  EXPECT_EQ(Tree()->Text(Tree()->RootNode(0), 3), QStringLiteral("1234.56"));
}

TEST_F(EditorLinkTest, AComboLinkStartsOnThePromptAndClearsTheRelatedProperty) {
  auto combo = [&](int) {
    // Captions and values are matching lists split by line breaks, so 是 stands for "1" and 否 for
    // "0". XM is the related property to clear and YesNo the one being edited.
    return IntfPtr<IVTEditLink>(new TComboBoxEditLink(Bo(row.get()), true, QStringLiteral("是\n否"),
                                                      QStringLiteral("1\n0"), QStringLiteral("XM"),
                                                      QStringLiteral("YesNo")));
  };
  Edit(2, combo);
  auto* box = dynamic_cast<TFennickComboBox*>(Editor());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetText(), QStringLiteral("－请选择－"));
  // Accepting the prompt stores an empty value. That differs from "9", so it counts as a change.
  TFormDriver::KeyDown(VK_RETURN);
  EXPECT_EQ(row->FYesNo, QString());
  EXPECT_EQ(row->FXM, QStringLiteral(""));  // a change clears the related property

  // Filled again, or the second clearing couldn't be told from the first.
  row->FXM = QStringLiteral("abc");
  Edit(2, combo);
  box = dynamic_cast<TFennickComboBox*>(Editor());
  // The prompt takes index 0, so index 1 is 是 and stores "1".
  box->SetItemIndex(1);
  TFormDriver::KeyDown(VK_RETURN);
  EXPECT_EQ(row->FYesNo, QStringLiteral("1"));
  EXPECT_EQ(row->FXM, QString());
}

TEST_F(EditorLinkTest, TheDefaultLinkIgnoresTabAndTheTypedLinkIsOnePixelNarrower) {
  makeLink = nullptr;  // the viewer's read-only link
  // With the handler gone, the viewer falls back to its own link.
  viewer->Events()->SetOnCreateEditor(nullptr);
  ASSERT_TRUE(Tree()->EditNode(Tree()->RootNode(0), 0));
  TFormDriver::ProcessMessages();
  TFormDriver::KeyDown(VK_TAB);
  EXPECT_TRUE(Tree()->IsEditing());
  int left = 0;
  int right = 0;
  Tree()->Header()->Columns()->GetColumnBounds(0, left, right);
  EXPECT_EQ(Tree()->EditLink()->GetBounds().Width(), right - left);
  Tree()->CancelEditNode();

  // Put back because Edit relies on this handler to pass its factory on.
  viewer->Events()->SetOnCreateEditor([this](TObject*, int column, IntfPtr<IVTEditLink>& link) {
    if (makeLink) link = makeLink(column);
  });
  Edit(0, [](int) { return IntfPtr<IVTEditLink>(new f_VstEditor::TPropertyEditLink(f_VstEditor::ekText)); });
  EXPECT_EQ(Tree()->EditLink()->GetBounds().Width(), right - left - 1);
  Tree()->CancelEditNode();
  // Kind 4 starts no edit.
  makeLink = [](int) { return IntfPtr<IVTEditLink>(new f_VstEditor::TPropertyEditLink(f_VstEditor::ekNone)); };
  // Calls EditNode directly, since Edit asserts that the editor opens.
  EXPECT_FALSE(Tree()->EditNode(Tree()->RootNode(0), 0));
}

// One open editor of each kind built, in a grid of style 4.
TEST_F(EditorLinkTest, EditorsSheet) {
  viewer->SetGridStyle(4);
  viewer->InitColumns();
  // The style change and InitColumns come first, then the row is loaded again into the new layout.
  Load(row->GetObject());
  form->SetBounds(10, 10, 520, 160);
  TContactSheet sheet(QStringLiteral("Grid"), QStringLiteral("VstEditor"), {QStringLiteral("编辑中")});
  const struct {
    const char16_t* name;
    uint8_t kind;
  } kinds[] = {{u"文本", f_VstEditor::ekText},       {u"数值", f_VstEditor::ekNumber},
               {u"下拉框", f_VstEditor::ekComboBox}, {u"Unicode", f_VstEditor::ekUnicode},
               {u"日期", f_VstEditor::ekDay},        {u"月份", f_VstEditor::ekMonthFirst},
               {u"搜索", f_VstEditor::ekSearch}};
  for (const auto& k : kinds) {
    // Kept as a plain pointer long enough to set the fill handler; held then keeps the link alive
    // beyond the end of the edit.
    auto* link = new f_VstEditor::TPropertyEditLink(k.kind);
    link->SetOnFillComboBox([](TFennickComboBox* combo, TVirtualStringTree*, TVirtualNode*, int) {
      combo->Items()->Add(QStringLiteral("居民个人"));
      combo->Items()->Add(QStringLiteral("非居民个人"));
      combo->SetItemIndex(1);
    });
    IntfPtr<IVTEditLink> held(link);
    Edit(0, [&](int) { return held; });
    // The picture is taken while the editor is open, so the cancel has to come after it.
    sheet.AddRow(QString::fromUtf16(k.name), viewer->Frame(), [](int, bool) {});
    Tree()->CancelEditNode();
  }
  sheet.Save();
}

// A month cell goes back as the first or the last day of its month; an empty one starts empty.
TEST_F(EditorLinkTest, MonthCellsWriteBackADay) {
  QString written;
  // Captures the written text instead of storing it, so the cell still reads 2019-03 when the
  // second case opens it.
  Tree()->OnNewText = [&](TVirtualStringTree*, TVirtualNode*, int, const QString& text) { written = text; };
  row->FYesNo = QStringLiteral("2019-03");
  const struct {
    uint8_t kind;
    const char* expected;
  } cases[] = {{f_VstEditor::ekMonthFirst, "2019-03-01"}, {f_VstEditor::ekMonthLast, "2019-03-31"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    Edit(2, [&](int) { return IntfPtr<IVTEditLink>(new f_VstEditor::TPropertyEditLink(c.kind)); });
    EXPECT_EQ(Editor()->GetText(), QStringLiteral("2019-03"));
    ASSERT_TRUE(Tree()->EndEditNode());
    EXPECT_EQ(written, QString::fromLatin1(c.expected));
  }
  row->FYesNo.clear();
  Edit(2, [&](int) { return IntfPtr<IVTEditLink>(new f_VstEditor::TPropertyEditLink(f_VstEditor::ekMonthFirst)); });
  EXPECT_EQ(Editor()->GetText(), QString());
  // The user picks May 2019.
  dynamic_cast<TvxFennickDateEdit*>(Editor())->SetDate(EncodeDate(2019, 5, 20));
  ASSERT_TRUE(Tree()->EndEditNode());
  // The picked date was 20 May; the first-of-month kind drops the day and writes the 1st.
  EXPECT_EQ(written, QStringLiteral("2019-05-01"));
}

// The search box starts on the cell text, the view fills its entries, and the entry picked goes into the cell.
TEST_F(EditorLinkTest, ASearchCellWritesBackThePickedEntry) {
  QString written;
  Tree()->OnNewText = [&](TVirtualStringTree*, TVirtualNode*, int, const QString& text) { written = text; };
  // Counts the fill calls, since a second one would add both entries again.
  int fills = 0;
  Edit(0, [&](int) {
    auto* link = new f_VstEditor::TPropertyEditLink(f_VstEditor::ekSearch);
    link->OnFillSearch = [&](TWinControl* editor, TVirtualStringTree* tree, TVirtualNode* node, int column) {
      ++fills;
      EXPECT_EQ(tree, Tree());
      EXPECT_EQ(node, Tree()->RootNode(0));
      EXPECT_EQ(column, 0);
      auto* search = dynamic_cast<TIntelligentSearch*>(editor);
      // Returns from this handler only; the test itself goes on.
      ASSERT_NE(search, nullptr);
      search->AddItem(QStringLiteral("居民个人"), nullptr);
      search->AddItem(QStringLiteral("非居民个人"), nullptr);
    };
    return IntfPtr<IVTEditLink>(link);
  });
  EXPECT_EQ(fills, 1);
  auto* search = dynamic_cast<TIntelligentSearch*>(Editor());
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->Parent(), Tree());
  EXPECT_TRUE(search->Visible());
  EXPECT_EQ(search->GetText(), QStringLiteral("abc"));
  search->ShowDropDown();
  TFormDriver::ProcessMessages();
  // 非 narrows the list to 非居民个人. Without this filter, index 0 would be 居民个人, the entry added
  // first.
  search->DropDown()->Edit->SetText(QStringLiteral("非"));
  TFormDriver::ProcessMessages();
  search->DropDown()->lstListView->SetItemIndex(0);
  // Puts the choice into the search box; the cell gets it when the edit ends.
  search->DropDown()->SelectCurrent();
  TFormDriver::ProcessMessages();
  ASSERT_TRUE(Tree()->EndEditNode());
  EXPECT_EQ(written, QStringLiteral("非居民个人"));
}

TEST_F(EditorLinkTest, DownFromAnEditorMovesTheRow) {
  IntfPtr<TGridItem> second(new TGridItem());
  viewer->BeginUpdate();
  viewer->DataList()->Add(second.get());
  viewer->ShowData();
  viewer->EndUpdate();
  Edit(0, [](int) { return IntfPtr<IVTEditLink>(new f_VstEditor::TPropertyEditLink(f_VstEditor::ekText)); });
  // In a one-line editor Down has no use of its own, so it ends the edit and moves the focus from
  // row 0 to row 1.
  TFormDriver::KeyDown(VK_DOWN);
  EXPECT_FALSE(Tree()->IsEditing());
  EXPECT_EQ(Tree()->FocusedNode(), Tree()->RootNode(1));
  viewer->Events()->SetOnCreateEditor(nullptr);  // the read-only default link does the same
  // Starts on row 1, where the first half ended, so Up has a row to move to.
  ASSERT_TRUE(Tree()->EditNode(Tree()->RootNode(1), 0));
  TFormDriver::ProcessMessages();
  TFormDriver::KeyDown(VK_UP);
  EXPECT_FALSE(Tree()->IsEditing());
  EXPECT_EQ(Tree()->FocusedNode(), Tree()->RootNode(0));
}
