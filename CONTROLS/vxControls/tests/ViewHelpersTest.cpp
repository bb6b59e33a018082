// The views' shared helpers: the combo prompt, result display, the JSON error
// list, the edit snapshot of a fixture form and moving through a tree grid.

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "CONTROLS/vxControls/KelUnicodeEdit.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/f_VertListControl.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/DateTime.h"
#include "Platform/InterfacedObject.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// An error list of fixed entries.
class TFixedErrors final : public TInterfaced<TInterfacedObject, IErrorInfo> {
 public:
  TFixedErrors(int code, QString text) : FCode(code), FText(std::move(text)) {}
  int GetCode() override { return FCode; }
  QString GetText() override { return FText; }
  // One entry even when the text is empty, so an empty result still differs from a list without
  // entries. The entry repeats the code and the text; other indexes give 0 and an empty string,
  // and the changing methods do nothing.
  int GetCount() override { return 1; }
  int GetErrorCode(int index) override { return index == 0 ? FCode : 0; }
  QString GetErrorText(int index) override { return index == 0 ? FText : QString(); }
  void AddErrors(IErrorInfo*) override {}
  void Clear() override {}
  void Add(int, const QString&) override {}
  void AddFmt(int, const QString&, TFormatArgs) override {}
  QString GetTraceText() override { return {}; }
  void SetCode(int) override {}
  void SetText(const QString&) override {}

 private:
  int FCode;
  QString FText;
};

class ViewHelpers : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    UseCountingFactory();
    TFormDriver::EnsureApplication();
    form = CreateForm<TForm>(nullptr);
    form->SetBounds(10, 10, 600, 400);
    // The UI service in use is itself the recorder, so whatever a helper shows can be read back as
    // text. If the assertion fails, the test body is skipped, but TearDown still runs.
    recorder = GetUIService().As<IUIRecorder>();
    ASSERT_TRUE(recorder);
    recorder->ClearShown();
  }
  // Messages left by freeing the form are run while the host's services still exist.
  void TearDown() override {
    FreeObject(form);
    TFormDriver::ProcessMessages();
    recorder = nullptr;  // before the host's services go
    HostTest::TearDown();
  }
  // The form owns the control and frees it. The name matters beyond lookup: the snapshot writes
  // each value behind it, as in "edtWide=".
  template <class Control>
  Control* Add(const QString& name) {
    auto* control = new Control(form);
    control->SetName(name);
    control->SetParent(form);
    return control;
  }
  QString Snapshot() const {
    QString text;
    GetReportEditSnapshot(form, text);
    return text;
  }

  TForm* form = nullptr;
  IntfPtr<IUIRecorder> recorder;
};

// Blank text counts as no items and gives the prompt alone. Text with content is appended after a
// line break just as it is, so the spaces around A and B stay.
TEST(ViewHelpersPrompt, PromptLeadsTheItems) {
  EXPECT_EQ(GetComboItemsWithPrompt(QStringLiteral("   ")), QStringLiteral("－请选择－"));
  EXPECT_EQ(GetComboItemsWithPrompt(QString()), QStringLiteral("－请选择－"));
  EXPECT_EQ(GetComboItemsWithPrompt(QStringLiteral("A")), QStringLiteral("－请选择－\r\nA"));
  EXPECT_EQ(GetComboItemsWithPrompt(QStringLiteral(" A\r\nB ")), QStringLiteral("－请选择－\r\n A\r\nB "));
}

// Hints alone give 0 and one message box without text. One error is enough for -1; each error
// becomes a line led by the field's caption, and hints beside it are dropped. An entry without a
// Type counts as an error, as y does. Empty text gives -1 and shows nothing.
TEST_F(ViewHelpers, JsonErrorListIsShownLineByLine) {
  const struct {
    QString json;
    int result;
    QStringList shown;
  } cases[] = {
      {QStringLiteral(R"([{"ErrorMsg":"a","Type":"Hint"},{"ErrorMsg":"b","Type":"Hint"}])"),
       0,
       {QStringLiteral("ShowInfo||")}},
      {QStringLiteral(R"([{"ErrorMsg":"不能为空","Type":"Error"}])"),
       -1,
       {QStringLiteral("ShowInfo||【收入额】编辑错误:不能为空")}},
      {QStringLiteral(R"([{"ErrorMsg":"x","Type":"Error"},{"ErrorMsg":"h","Type":"Hint"},{"ErrorMsg":"y"}])"),
       -1,
       {QStringLiteral("ShowInfo||【收入额】编辑错误:x\r\n【收入额】编辑错误:y")}},
      {QString(), -1, {}},
  };
  for (const auto& c : cases) {
    recorder->ClearShown();
    EXPECT_EQ(ShowJSONResultMessage(QStringLiteral("收入额"), c.json), c.result) << c.json.toStdString();
    EXPECT_EQ(recorder->Shown(), c.shown) << c.json.toStdString();
  }
}

TEST_F(ViewHelpers, TextThatIsNoJsonArrayIsLogged) {
  // The second text is valid JSON, but an object and not an array; it is treated like the first.
  for (const QString& text : {QStringLiteral("不是JSON"), QStringLiteral(R"({"ErrorMsg":"x"})")}) {
    recorder->ClearShown();
    EXPECT_EQ(ShowJSONResultMessage(QStringLiteral("收入额"), text), -1);
    EXPECT_TRUE(recorder->Shown().isEmpty());
    // An assertion, because last() below needs at least one entry.
    ASSERT_FALSE(Counter().Logged().isEmpty());
    EXPECT_TRUE(Counter().Logged().last().startsWith(QStringLiteral("[ShowJSONResultMessage]")))
        << Counter().Logged().last().toStdString();
  }
}

TEST_F(ViewHelpers, ResultFileIsShownAndOnlyTheClientsOwnIsDeleted) {
  const QString temporary = GetSubAppInfo()->GetTempPath() + QStringLiteral("result.txt");
  // Lives until the end of the test, so the outside file can still be checked in the loop, and
  // then removes its folder with it.
  QTemporaryDir elsewhere;
  const QString outside = elsewhere.filePath(QStringLiteral("result.txt"));
  for (const QString& file : {temporary, outside}) {
    WriteFile(file, QByteArrayLiteral("第1行有误"));
    recorder->ClearShown();
    // With this code the error's text is a path, and the dialog shows what the file contains. The
    // file under the client's temp path is gone afterwards, the one elsewhere stays: exists is
    // expected to equal file == outside.
    const IntfPtr<IErrorInfo> result(new TFixedErrors(kReportFileErrorCode, file));
    ShowResultInfo(QStringLiteral("导入结果"), result.get(), QStringLiteral("关闭"));
    EXPECT_EQ(recorder->Shown(), QStringList{QStringLiteral("MessageDialog|导入结果|第1行有误|关闭")});
    EXPECT_EQ(QFile::exists(file), file == outside) << file.toStdString();
  }
}

TEST_F(ViewHelpers, OtherResultsGoToTheInformationBox) {
  const IntfPtr<IErrorInfo> result(new TFixedErrors(kMessageErrorCode, QStringLiteral("已删除3条记录。")));
  ShowResultInfo(QStringLiteral("删除结果"), result.get(), QStringLiteral("关闭"));
  const IntfPtr<IErrorInfo> empty(new TFixedErrors(kMessageErrorCode, QString()));
  ShowResultInfo(QStringLiteral("删除结果"), empty.get(), QStringLiteral("关闭"));
  // Two calls but one entry: the result with an empty text shows nothing. The button caption is
  // not part of an information box.
  EXPECT_EQ(recorder->Shown(), QStringList{QStringLiteral("ShowInfo|删除结果|已删除3条记录。")});
}

TEST_F(ViewHelpers, SnapshotSeesEveryInputOfTheForm) {
  auto* edit = Add<TKelEdit>(QStringLiteral("edtName"));
  auto* wide = Add<TKelUnicodeEdit>(QStringLiteral("edtWide"));
  auto* label = Add<TLabel>(QStringLiteral("lbSum"));
  // A label enters the snapshot only with a caption that counts as a value: lb100 and LB200 do, 合计
  // does not.
  label->SetCaption(QStringLiteral("lb100"));
  auto* combo = Add<TKelComboBox>(QStringLiteral("cbKind"));
  combo->Items()->SetText(QStringLiteral("甲\n乙"));
  auto* search = Add<TIntelligentSearch>(QStringLiteral("isCountry"));
  auto* check = Add<TKelCheckBox>(QStringLiteral("ckMark"));
  auto* radio = Add<TKelRadioButton>(QStringLiteral("rbMark"));
  auto* date = Add<TvxFennickDateEdit>(QStringLiteral("deBirth"));
  auto* list = Add<TVertListControl>(QStringLiteral("vlArea"));
  TDateTime day;
  ASSERT_TRUE(TryEncodeDate(2024, 3, 9, day));

  // The changes add up. Each snapshot is compared with the one just before it, so a control the
  // snapshot overlooks fails under its own name, and the last snapshot holds all nine values for
  // the checks after the loop.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"edit", [&] { edit->SetText(QStringLiteral("张三")); }},
      {"unicode edit", [&] { wide->SetText(QStringLiteral("𠀀")); }},
      {"label", [&] { label->SetCaption(QStringLiteral("LB200")); }},
      {"combo", [&] { combo->SetItemIndex(1); }},
      {"search", [&] { search->SetText(QStringLiteral("中国")); }},
      {"check box", [&] { check->SetChecked(true); }},
      {"radio button", [&] { radio->SetChecked(true); }},
      {"date edit", [&] { date->SetDate(day); }},
      {"list", [&] { list->SetListName(2, QStringLiteral("浦东")); }},
  };
  QString before = Snapshot();
  for (const auto& [what, change] : changes) {
    change();
    const QString after = Snapshot();
    EXPECT_NE(after, before) << what;
    before = after;
  }
  EXPECT_TRUE(before.contains(QStringLiteral("edtWide=𠀀")));
  // Dates are written as year, month and day with leading zeros, so 9 March 2024 gives 20240309.
  EXPECT_TRUE(before.contains(QStringLiteral("deBirth=20240309")));
  EXPECT_TRUE(before.contains(QStringLiteral("ckMark=是")));

  // A label that is no value, a hidden edit and an invisible check box count for nothing.
  label->SetCaption(QStringLiteral("合计"));
  const QString unlabelled = Snapshot();
  EXPECT_FALSE(unlabelled.contains(QStringLiteral("lbSum=")));
  edit->SetVisible(false);
  check->SetVisible(false);
  // Taken after hiding, so the edits that follow can be compared with it: a new text and a cleared
  // tick in hidden controls must change nothing.
  const QString hidden = Snapshot();
  edit->SetText(QStringLiteral("李四"));
  check->SetChecked(false);
  EXPECT_EQ(Snapshot(), hidden);
  EXPECT_FALSE(hidden.contains(QStringLiteral("edtName=")));
  EXPECT_FALSE(hidden.contains(QStringLiteral("ckMark=")));
}

TEST_F(ViewHelpers, SnapshotKeepsValuesApart) {
  auto* first = Add<TKelEdit>(QStringLiteral("edtA"));
  auto* second = Add<TKelEdit>(QStringLiteral("edtB"));
  first->SetText(QStringLiteral("12"));
  second->SetText(QStringLiteral("3"));
  // Both states run together to 123: 12 and 3 here, 1 and 23 below. Only the names and separators
  // between the values tell them apart.
  const QString one = Snapshot();
  first->SetText(QStringLiteral("1"));
  second->SetText(QStringLiteral("23"));
  EXPECT_NE(Snapshot(), one);
}

class ViewHelpersTree : public ViewHelpers {
 protected:
  void SetUp() override {
    ViewHelpers::SetUp();
    tree = Add<TVirtualStringTree>(QStringLiteral("vstList"));
    tree->SetBounds(0, 0, 300, 200);
    // Shown here because a test waits for the tree to take the keyboard focus, which needs a
    // visible form.
    TFormDriver::Show(form);
  }
  // Walks the top-level nodes from 0 and gives null for an empty tree or an index past the end.
  TVirtualNode* Root(int index) {
    TVirtualNode* node = tree->GetFirst();
    while (node && index-- > 0) node = tree->GetNextSibling(node);
    return node;
  }
  TVirtualStringTree* tree = nullptr;
};

TEST_F(ViewHelpersTree, FirstNodeOnlyWhenThereIsOne) {
  EXPECT_FALSE(VSTHasFirstNode(tree));
  EXPECT_FALSE(VSTSelectNextNode(tree));
  EXPECT_EQ(tree->FocusedNode(), nullptr);
  tree->SetRootNodeCount(3);
  // Another node is selected first, to show that VSTHasFirstNode does more than answer: it moves
  // focus and selection to the first node and drops the old selection, so the count stays 1.
  tree->SetSelected(Root(2), true);
  EXPECT_TRUE(VSTHasFirstNode(tree));
  EXPECT_EQ(tree->FocusedNode(), Root(0));
  EXPECT_EQ(tree->SelectedCount(), 1u);
  EXPECT_TRUE(tree->Selected(Root(0)));
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return TFormDriver::Focused() == tree; }));
}

// The result says whether a further step is possible, not whether this call moved. With three
// nodes, the step from the second to the last moves and returns false; one more returns false and
// stays. Backwards it is the same at the first node.
TEST_F(ViewHelpersTree, NextAndPreviousTellWhetherTheyCanGoOn) {
  tree->SetRootNodeCount(3);
  EXPECT_TRUE(VSTSelectNextNode(tree)) << "no focus: the first node";
  EXPECT_EQ(tree->FocusedNode(), Root(0));
  EXPECT_TRUE(VSTSelectNextNode(tree));
  EXPECT_EQ(tree->FocusedNode(), Root(1));
  EXPECT_FALSE(VSTSelectNextNode(tree)) << "the last but one moves to the last";
  EXPECT_EQ(tree->FocusedNode(), Root(2));
  EXPECT_TRUE(tree->Selected(Root(2)));
  EXPECT_FALSE(VSTSelectNextNode(tree)) << "the last stays";
  EXPECT_EQ(tree->FocusedNode(), Root(2));
  EXPECT_EQ(tree->SelectedCount(), 1u);
  EXPECT_TRUE(VSTSelectPrevNode(tree));
  EXPECT_EQ(tree->FocusedNode(), Root(1));
  EXPECT_FALSE(VSTSelectPrevNode(tree));
  EXPECT_EQ(tree->FocusedNode(), Root(0));
  EXPECT_FALSE(VSTSelectPrevNode(tree));
  EXPECT_EQ(tree->FocusedNode(), Root(0));
  EXPECT_TRUE(tree->Selected(Root(0)));
  EXPECT_FALSE(tree->Selected(Root(1)));
}

}  // namespace
