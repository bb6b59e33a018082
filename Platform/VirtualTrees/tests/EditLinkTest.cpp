// The tree grid's in-place editing through an edit link that records the
// calls it gets.

#include "TreeTestSupport.h"

#include "Platform/InterfacedObject.h"
#include "Platform/UI/Edit.h"
#include "Platform/UI/MessageQueue.h"

#include <QElapsedTimer>

namespace {

// Stands in for a real editor and writes the calls it gets into a list, so a test can compare the
// exact sequence the tree makes. The fixture's OnCreateEditor builds a new link for an edit and
// shares its own flags with it: one steers the answer of EndEdit, another reports the link's
// destruction. Keys pressed in the editor go back to the tree, which then ends or cancels the edit
// through the same link. The link lives as long as the interface pointer given to the tree, so the
// fixture's bare pointer to it is good only while an edit is open.
class TRecordingLink : public TInterfaced<TInterfacedObject, IVTEditLink> {
 public:
  TRecordingLink(QStringList& calls, bool& endAnswer, bool& released)
      : FCalls(calls), FEndAnswer(endAnswer), FReleased(released) {}
  ~TRecordingLink() override {
    FReleased = true;
    FreeObject(FEdit);
  }

  bool PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) override {
    FCalls << QStringLiteral("PrepareEdit");
    FTree = tree;
    // Made without an owner, so the destructor has to free it.
    FEdit = new TEdit(nullptr);
    // Stays hidden until BeginEdit, since SetBounds places it in between.
    FEdit->SetVisible(false);
    FEdit->SetParent(tree);
    FEdit->SetText(tree->Text(node, column));
    FEdit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
      if (key == VK_RETURN) FTree->EndEditNode();
      if (key == VK_ESCAPE) FTree->CancelEditNode();
      // Posted, not sent: the tree handles the arrow after this handler has returned, when ending
      // the edit may destroy the editor that is still running here.
      if (key == VK_UP || key == VK_DOWN) PostMessage(FTree->Handle(), WM_KEYDOWN, key, 0);
      // A zero key tells the editor that the key is used up.
      if (key == VK_RETURN || key == VK_ESCAPE || key == VK_UP || key == VK_DOWN) key = 0;
    };
    return Prepare;
  }
  bool BeginEdit() override {
    FCalls << QStringLiteral("BeginEdit");
    FEdit->Show();
    FEdit->SetFocus();
    return true;
  }
  bool EndEdit() override {
    FCalls << QStringLiteral("EndEdit");
    // Leaves before hiding anything, so a refused end keeps the editor visible and focused.
    if (!FEndAnswer) return false;
    FEdit->Hide();
    // Gives the keyboard back to the tree once the editor is hidden.
    FTree->SetFocus();
    return true;
  }
  bool CancelEdit() override {
    FCalls << QStringLiteral("CancelEdit");
    FEdit->Hide();
    return true;
  }
  TRect GetBounds() override { return FEdit->BoundsRect(); }
  void ProcessMessage(TMessage& message) override {
    FCalls << QStringLiteral("ProcessMessage");
    FEdit->WindowProc(message);
  }
  void SetBounds(TRect r) override {
    FCalls << QStringLiteral("SetBounds");
    Bounds = r;
    FEdit->SetBoundsRect(r);
  }

  bool Prepare = true;
  TRect Bounds;

 private:
  QStringList& FCalls;
  bool& FEndAnswer;
  bool& FReleased;
  TVirtualStringTree* FTree = nullptr;
  TEdit* FEdit = nullptr;
};

class EditLinkTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    NewTree(10, 4);
    tree->SetMiscOptions(tree->MiscOptions() | toEditable);
    // The first test measures against these 200 milliseconds; change both together.
    tree->SetEditDelay(200);
    tree->SetSelectionOptions(TVTSelectionOptions(toFullRowSelect) | toExtendedFocus);
    tree->OnCreateEditor = [this](TVirtualStringTree*, TVirtualNode*, int, IntfPtr<IVTEditLink>& link) {
      // Reset for each new link, so a later true proves that this link was destroyed.
      released = false;
      auto* made = new TRecordingLink(calls, endAnswer, released);
      // Copied when the link is made, so a test sets prepare before the edit starts. endAnswer is
      // shared by reference and can change while the edit is open.
      made->Prepare = prepare;
      current = made;
      link = IntfPtr<IVTEditLink>(made);
    };
    TFormDriver::Show(form);
  }
  // A click on a focused cell starts its edit after the delay.
  void ClickToEdit(int row, int column) {
    // The first click only focuses the cell. Its calls are dropped, and the second click is the
    // one that starts the delay.
    TVirtualNode* node = tree->RootNode(static_cast<unsigned>(row));
    TFormDriver::ClickAt(tree, CellPoint(node, column));
    calls.clear();
    TFormDriver::ClickAt(tree, CellPoint(node, column));
  }

  QStringList calls;
  bool endAnswer = true;
  bool released = true;
  bool prepare = true;
  TRecordingLink* current = nullptr;
};

TEST_F(EditLinkTest, AClickOnTheFocusedCellStartsTheEditAfterTheDelay) {
  QElapsedTimer clock;
  clock.start();
  ClickToEdit(3, 2);
  EXPECT_TRUE(calls.isEmpty()) << "nothing before the delay";
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return tree->IsEditing(); }));
  EXPECT_GE(clock.elapsed(), 200);
  EXPECT_EQ(calls, QStringList({"PrepareEdit", "SetBounds", "BeginEdit"}));
  int left = 0;
  int right = 0;
  tree->Header()->Columns()->GetColumnBounds(2, left, right);
  // The editor starts one margin inside the column and may not reach past its right edge.
  EXPECT_EQ(current->Bounds.Left, left + tree->Margin());
  EXPECT_LE(current->Bounds.Right, right);
  EXPECT_EQ(tree->EditLink(), current);
}

TEST_F(EditLinkTest, EnterEndsTheEditOnlyWhenTheLinkAgreesAndEscapeCancelsIt) {
  endAnswer = false;
  // EditNode opens the editor without the click delay; clearing the list afterwards leaves only
  // what the key causes.
  tree->EditNode(tree->RootNode(1), 1);
  calls.clear();
  TFormDriver::KeyPress(VK_RETURN);
  EXPECT_EQ(calls, QStringList({"EndEdit"}));
  EXPECT_TRUE(tree->IsEditing()) << "an EndEdit that answers false keeps the editor open";
  endAnswer = true;
  TFormDriver::KeyPress(VK_RETURN);
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_TRUE(released) << "the tree lets go of the link when the edit is over";

  tree->EditNode(tree->RootNode(2), 1);
  calls.clear();
  TFormDriver::KeyPress(VK_ESCAPE);
  EXPECT_EQ(calls, QStringList({"CancelEdit"}));
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_TRUE(released);
}

TEST_F(EditLinkTest, UpAndDownPostedFromTheEditorMoveTheFocusedRow) {
  tree->EditNode(tree->RootNode(4), 1);
  TFormDriver::KeyPress(VK_DOWN);
  // The arrow travels through the message queue, so the new focus has to be waited for.
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return Row(tree->FocusedNode()) == 5; }));
  EXPECT_FALSE(tree->IsEditing()) << "the edit ends before the focus leaves its cell";
  tree->EditNode(tree->RootNode(5), 1);
  TFormDriver::KeyPress(VK_UP);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return Row(tree->FocusedNode()) == 4; }));
}

TEST_F(EditLinkTest, APrepareThatAnswersFalseStartsNothingAndTypingReachesTheEditor) {
  prepare = false;
  EXPECT_FALSE(tree->EditNode(tree->RootNode(1), 1));
  EXPECT_FALSE(tree->IsEditing());
  // The link was created and then dropped, as creating it had set the flag to false.
  EXPECT_TRUE(released);
  prepare = true;
  ASSERT_TRUE(tree->EditNode(tree->RootNode(1), 1));
  calls.clear();
  // The character goes to the tree, not the editor, to show that the tree hands it on to the link.
  tree->Perform(WM_CHAR, 'x', 0);
  EXPECT_EQ(calls, QStringList({"ProcessMessage"}));
  EXPECT_TRUE(tree->EndEditNode());
}

}  // namespace
