// The tree grid's selection and checks, driven by simulated mouse and keys.

#include "TreeTestSupport.h"

namespace {

// Sets up a ten-row tree that allows multiple selection, and drives it with simulated clicks and
// keys. Tests read the result back as a list of row numbers, or ask the tree for focus, check
// state and expansion. Those that need child nodes or check boxes change the setup first and then
// initialise the nodes again, since the fixture has already built the tree by then.
class SelectionTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    NewTree(10, 3);
    tree->SetSelectionOptions(TVTSelectionOptions(toFullRowSelect) | toMultiSelect | toRightClickSelect |
                              toExtendedFocus);
    TFormDriver::Show(form);
  }
  // Walks the tree's own chain of selected nodes, so expected lists are in row order, not in the
  // order of the clicks.
  QList<int> SelectedRows() {
    QList<int> rows;
    for (TVirtualNode* n = tree->GetFirstSelected(); n; n = tree->GetNextSelected(n)) rows.append(Row(n));
    return rows;
  }
  // Clicks land in column 1, which is why the focused column is expected to be 1.
  void ClickRow(int row, TShiftState shift = {}, TMouseButton button = mbLeft) {
    TFormDriver::ClickAt(tree, CellPoint(tree->RootNode(static_cast<unsigned>(row)), 1), button, shift);
  }
};

TEST_F(SelectionTest, ClicksWithShiftAndCtrlSelectRangesAndSingleRows) {
  int changes = 0;
  tree->OnChange = [&](TVirtualStringTree*, TVirtualNode*) { ++changes; };
  ClickRow(2);
  EXPECT_EQ(SelectedRows(), QList<int>({2}));
  EXPECT_EQ(Row(tree->FocusedNode()), 2);
  EXPECT_EQ(tree->FocusedColumn(), 1);
  // The range runs from the row clicked before, 2, to this one, both included.
  ClickRow(5, ssShift);
  EXPECT_EQ(SelectedRows(), QList<int>({2, 3, 4, 5}));
  // Ctrl toggles a single row: 3 leaves the selection here, and 8 joins it next.
  ClickRow(3, ssCtrl);
  EXPECT_EQ(SelectedRows(), QList<int>({2, 4, 5}));
  ClickRow(8, ssCtrl);
  EXPECT_EQ(SelectedRows(), QList<int>({2, 4, 5, 8}));
  // A right click inside the selection keeps it; outside it selects that row alone.
  ClickRow(4, {}, mbRight);
  EXPECT_EQ(SelectedRows(), QList<int>({2, 4, 5, 8}));
  ClickRow(7, {}, mbRight);
  EXPECT_EQ(SelectedRows(), QList<int>({7}));
  // The five are the clicks on 2, 5, 3 and 8 and the right click on 7; the right click on 4 adds
  // none.
  EXPECT_EQ(changes, 5) << "a right click inside the selection changes nothing";
  // Keys move the focus and the selection; Shift extends it.
  TFormDriver::KeyPress(VK_DOWN);
  EXPECT_EQ(SelectedRows(), QList<int>({8}));
  TFormDriver::KeyPress(VK_DOWN, ssShift);
  EXPECT_EQ(SelectedRows(), QList<int>({8, 9}));
  tree->ClearSelection();
  EXPECT_TRUE(SelectedRows().isEmpty());
  EXPECT_EQ(tree->SelectedCount(), 0u);
}

TEST_F(SelectionTest, AFocusChangeTheEventRefusesLeavesFocusAndSelection) {
  // Done before the handler is set, so there is a focus and a selection for the refused click to
  // leave alone.
  ClickRow(1);
  tree->OnFocusChanging = [](TVirtualStringTree*, TVirtualNode*, TVirtualNode*, int, int, bool& allowed) {
    allowed = false;
  };
  ClickRow(4);
  EXPECT_EQ(Row(tree->FocusedNode()), 1);
  EXPECT_EQ(SelectedRows(), QList<int>({1}));
}

TEST_F(SelectionTest, TheSiblingConstraintKeepsASelectionUnderOneParent) {
  tree->SetSelectionOptions(tree->SelectionOptions() | toSiblingSelectConstraint);
  // Roots are numbered by index and children from their parent: root 0 has 10 and 11, root 1 has
  // 110 and 111. A child's number therefore never equals a root's in this tree.
  tree->OnInitNode = [](TVirtualStringTree* sender, TVirtualNode* parent, TVirtualNode* node,
                        TVirtualNodeInitStates& states) {
    *sender->GetNodeData<int>(node) =
        parent ? 100 * (*sender->GetNodeData<int>(parent)) + 10 + int(node->Index) : int(node->Index);
    // Roots start expanded, so their children can be clicked at once.
    if (!parent) states |= ivsHasChildren | ivsExpanded;
  };
  tree->OnInitChildren = [](TVirtualStringTree*, TVirtualNode*, unsigned& count) { count = 2; };
  // SetUp built the nodes under the old handlers; initialising them again brings the new ones into
  // play.
  tree->ReinitNode(nullptr, true);
  tree->SetRootNodeCount(3);
  TFormDriver::Grab(tree);
  TVirtualNode* root0 = tree->RootNode(0);
  TVirtualNode* root1 = tree->RootNode(1);
  TVirtualNode* child = tree->GetFirstChild(root0);
  ASSERT_TRUE(tree->Expanded(root0));
  TFormDriver::ClickAt(tree, CellPoint(child, 1));
  TFormDriver::ClickAt(tree, CellPoint(root1, 1), mbLeft, ssCtrl);
  EXPECT_EQ(SelectedRows(), QList<int>({Row(child)})) << "a root may not join a child's selection";
  // The second child of the same root is a sibling, so this Ctrl click is accepted and makes two.
  TFormDriver::ClickAt(tree, CellPoint(tree->GetNextSibling(child), 1), mbLeft, ssCtrl);
  EXPECT_EQ(SelectedRows().size(), 2);
  // A range from a child keeps to that child's siblings.
  TFormDriver::ClickAt(tree, CellPoint(child, 1));
  // The range aims at a child of another root, yet what it selects must still have root0 as
  // parent.
  TFormDriver::ClickAt(tree, CellPoint(tree->GetFirstChild(root1), 1), mbLeft, ssShift);
  for (TVirtualNode* n = tree->GetFirstSelected(); n; n = tree->GetNextSelected(n)) EXPECT_EQ(n->Parent, root0);
}

TEST_F(SelectionTest, CheckBoxesAndRadioButtonsFollowClicksAndTheSpaceKey) {
  tree->SetMiscOptions(tree->MiscOptions() | toCheckSupport);
  // Set before the nodes are initialised again, which is when they take on their check type.
  checkType = ctCheckBox;
  tree->ReinitNode(nullptr, true);
  TFormDriver::Grab(tree);
  QList<int> checkedEvents;
  tree->OnChecked = [&](TVirtualStringTree*, TVirtualNode* node) { checkedEvents.append(Row(node)); };
  TVirtualNode* row3 = tree->RootNode(3);
  const TRect cell = tree->GetDisplayRect(row3, 0, false);
  // Six pixels past the margin and halfway down the row; the hit test below confirms that this is
  // the check box before the clicks depend on it.
  const TPoint box{cell.Left + tree->Margin() + 6, (cell.Top + cell.Bottom) / 2};
  EXPECT_TRUE(tree->GetHitTestInfoAt(box.X, box.Y).HitPositions & hiOnItemCheckbox);
  TFormDriver::ClickAt(tree, box);
  EXPECT_TRUE(tree->Checked(row3));
  TFormDriver::ClickAt(tree, box);
  EXPECT_FALSE(tree->Checked(row3));
  ClickRow(5);
  TFormDriver::KeyPress(VK_SPACE);
  EXPECT_TRUE(tree->Checked(tree->RootNode(5)));
  // Row 3 appears twice because unchecking raises the event as well as checking.
  EXPECT_EQ(checkedEvents, QList<int>({3, 3, 5}));

  // Radio buttons: one of a level is checked at a time.
  for (TVirtualNode* n = tree->GetFirst(); n; n = tree->GetNextSibling(n)) {
    // Row 5 is still checked from the space key, so states are cleared before the nodes become
    // radio buttons.
    tree->SetCheckState(n, csUncheckedNormal);
    tree->SetCheckType(n, ctRadioButton);
  }
  // Gives the group a checked button that the click on row 3 has to clear.
  tree->SetCheckState(tree->RootNode(1), csCheckedNormal);
  TFormDriver::ClickAt(tree, box);
  EXPECT_TRUE(tree->Checked(row3));
  EXPECT_FALSE(tree->Checked(tree->RootNode(1)));
  TFormDriver::SavePng(tree, QStringLiteral("virtualtree-radio-buttons.png"));
}

TEST_F(SelectionTest, ADoubleClickTogglesANodesExpansion) {
  tree->OnInitNode = [](TVirtualStringTree* sender, TVirtualNode* parent, TVirtualNode* node,
                        TVirtualNodeInitStates& states) {
    *sender->GetNodeData<int>(node) = int(node->Index);
    // Unlike the sibling test, the roots start collapsed, so the first double click has something
    // to open.
    if (!parent) states |= ivsHasChildren;
  };
  tree->OnInitChildren = [](TVirtualStringTree*, TVirtualNode*, unsigned& count) { count = 4; };
  tree->ReinitNode(nullptr, true);
  TFormDriver::Grab(tree);
  TVirtualNode* row2 = tree->RootNode(2);
  int dblClicks = 0;
  tree->OnDblClick = [&](TObject*) { ++dblClicks; };
  TFormDriver::DoubleClick(tree, CellPoint(row2, 1));
  EXPECT_TRUE(tree->Expanded(row2));
  // Ten roots and the four children of row 2.
  EXPECT_EQ(tree->VisibleCount(), 14);
  TFormDriver::DoubleClick(tree, CellPoint(row2, 1));
  EXPECT_FALSE(tree->Expanded(row2));
  // Toggling does not swallow the event: both double clicks still reach OnDblClick.
  EXPECT_EQ(dblClicks, 2);
}

}  // namespace
