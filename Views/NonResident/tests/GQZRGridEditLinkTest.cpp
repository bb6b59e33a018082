// The equity-transfer grids' editor link in a tree as the schedule editor
// uses it: what each editor kind offers, what reaches the cell, and the
// view's refusal keeping the editor open.

#include "Views/NonResident/f_GQZRGridEditLink.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/f_IntelligentSearchPop.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "Platform/Fennick/FennickEditEx.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

namespace {

// A form with one editable tree of a single node and column stands in for the schedule editor, and
// the string cell is that node's text: the tree reads it through OnGetText and stores into it
// through OnNewText. A test passes a link to Edit, works on the link's own editor control, then
// ends or cancels the edit on the tree and looks at cell. The link travels through next, which
// OnCreateEditor reads while EditNode runs.
class GQZRGridEditLinkTest : public HostTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    HostTest::SetUp();
    form = CreateForm<TForm>(UIApplication().Owner());
    form->SetBounds(0, 0, 500, 200);
    tree = new TVirtualStringTree(form);
    tree->SetParent(form);
    tree->SetAlign(alClient);
    tree->Header()->Columns()->Add()->SetWidth(200);
    tree->Header()->SetOptions(tree->Header()->Options() | hoVisible);
    tree->SetMiscOptions(tree->MiscOptions() | toEditable);
    tree->OnGetText = [this](TVirtualStringTree*, TVirtualNode*, int, TVSTTextType, QString& text) { text = cell; };
    tree->OnNewText = [this](TVirtualStringTree*, TVirtualNode*, int, const QString& text) { cell = text; };
    tree->OnCreateEditor = [this](TVirtualStringTree*, TVirtualNode*, int, IntfPtr<IVTEditLink>& link) { link = next; };
    tree->SetRootNodeCount(1);
    TFormDriver::Show(form);
  }
  void TearDown() override {
    // The fixture lets go of its link before the form and the tree are destroyed, so it holds no
    // reference to an editor link past the life of the tree that used it.
    next = nullptr;
    // The form was created with the application's owner, so this frees it and the tree. The
    // messages still queued are handled before the base fixture takes its services down.
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    HostTest::TearDown();
  }
  // Takes a fresh link, whose reference next then holds, and answers whether the tree began to
  // edit. next must be set before EditNode, because OnCreateEditor hands it over during that call.
  bool Edit(TGQZRGridEditLink* link) {
    next = link;
    const bool started = tree->EditNode(tree->RootNode(0), 0);
    TFormDriver::ProcessMessages();
    return started;
  }

  TForm* form = nullptr;
  TVirtualStringTree* tree = nullptr;
  QString cell;
  IntfPtr<IVTEditLink> next;
};

}  // namespace

TEST_F(GQZRGridEditLinkTest, EachEditorKindOffersItsEntriesAndWritesTheChosenText) {
  // A yes/no search box of kind 0 offers the item text's lines.
  cell = QStringLiteral("否");
  // The offered lines are parted by a line feed, here "否" and "是". The cell begins with the first,
  // so finding "是" in it afterwards proves that EndEditNode wrote the text.
  auto* yesNo = new TGQZRGridEditLink(TGQZRGridEditLink::ekSearch, QStringLiteral("否\n是"), 0, 0, 0);
  ASSERT_TRUE(Edit(yesNo));
  auto* search = dynamic_cast<TIntelligentSearch*>(yesNo->Editor());
  ASSERT_TRUE(search);
  search->SetText(QStringLiteral("是"));
  tree->EndEditNode();
  EXPECT_EQ(cell, QStringLiteral("是"));

  // Kind 6 lists the company's persons as "<employee number>[<name>]".
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  // The number 7 ties the current agent to the KJYWRID of the person inserted below.
  agent->SetKJYWRID(7);
  GlobalVars()->SetCurrentKjywr(agent.get());
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(QStringLiteral(
      "INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM) VALUES (7, 'P1', 'G01', '张伟', '208', 'E1')")));
  // The insert goes past the person manager by plain SQL, so the manager is reset before the
  // editor asks it for persons.
  TaxNsrManager()->Reset();
  auto* persons = new TGQZRGridEditLink(TGQZRGridEditLink::ekSearch, QString(), 0, 0, 6);
  ASSERT_TRUE(Edit(persons));
  search = dynamic_cast<TIntelligentSearch*>(persons->Editor());
  ASSERT_TRUE(search);
  ASSERT_TRUE(search->DropDown());
  search->DropDown()->FilterCandidates();
  ASSERT_EQ(search->DropDown()->CandidateCount(), 1);
  ASSERT_EQ(search->DropDown()->Matches()->Count(), 1);
  EXPECT_EQ(search->DropDown()->Matches()->Strings(0), QStringLiteral("G01[张伟]"));
  tree->CancelEditNode();

  // A combo box selects the cell's item; an unknown editor kind refuses the edit.
  cell = QStringLiteral("乙");
  auto* combo = new TGQZRGridEditLink(TGQZRGridEditLink::ekCombo, QStringLiteral("甲\n乙"), 0, 0, 0);
  ASSERT_TRUE(Edit(combo));
  // The cell's "乙" is the second line of the item text, hence index 1.
  EXPECT_EQ(dynamic_cast<TKelComboBox*>(combo->Editor())->ItemIndex(), 1);
  tree->CancelEditNode();
  EXPECT_FALSE(Edit(new TGQZRGridEditLink(4, QString(), 0, 0, 0)));
}

TEST_F(GQZRGridEditLinkTest, AHandlerThatRefusesKeepsTheEditorOpenWithTheTypedText) {
  cell = QStringLiteral("1.00");
  QString offered;
  bool accept = false;
  // The handler captures accept by reference, so one open editor can be refused first and accepted
  // later without starting a new edit.
  auto* amount = new TGQZRGridEditLink(TGQZRGridEditLink::ekText, QString(), 2, 18, 1,
                                       [&](TVirtualNode*, int, TObject*, const QString& text) {
                                         offered = text;
                                         return accept;
                                       });
  ASSERT_TRUE(Edit(amount));
  auto* edit = dynamic_cast<TFennickEditEx*>(amount->Editor());
  ASSERT_TRUE(edit);
  edit->SetText(QStringLiteral("12.5"));
  // A refused end answers false and leaves the edit running. "12.5" has reached the handler as
  // typed, without being padded to two decimals.
  EXPECT_FALSE(tree->EndEditNode());
  EXPECT_EQ(offered, QStringLiteral("12.5"));
  EXPECT_TRUE(tree->IsEditing());
  EXPECT_EQ(edit->GetText(), QStringLiteral("12.5"));
  EXPECT_EQ(cell, QStringLiteral("1.00")) << "the handler writes the cell, not the link";
  accept = true;
  EXPECT_TRUE(tree->EndEditNode());
  EXPECT_FALSE(tree->IsEditing());
}
