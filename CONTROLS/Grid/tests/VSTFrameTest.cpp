// The grid frame: its bars follow the rows and columns, move rows and footer
// together, keep still while a cell is edited; the select-all box and the
// edit message; pictures of a full frame looked at.

#include "CONTROLS/Grid/f_frmVST.h"

#include "Platform/InterfacedObject.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/TestDriver/UITest.h"

namespace {

// A link that edits nothing: enough for the frame to see an open editor.
class TQuietLink : public TInterfaced<TInterfacedObject, IVTEditLink> {
 public:
  // Answering true to begin, cancel and end lets the tree go through its whole editing cycle
  // without a real control.
  bool BeginEdit() override { return true; }
  bool CancelEdit() override { return true; }
  bool EndEdit() override { return true; }
  TRect GetBounds() override { return Bounds; }
  // Keeps the node and column the tree asked for, so that a test can check which cell was opened.
  bool PrepareEdit(TVirtualStringTree*, TVirtualNode* node, int column) override {
    Node = node;
    Column = column;
    return true;
  }
  void ProcessMessage(TMessage&) override {}
  void SetBounds(TRect r) override { Bounds = r; }
  TVirtualNode* Node = nullptr;
  int Column = NoColumn;
  TRect Bounds;
};

// Each test first calls NewFrame, which sets frame; OpenEditor then works on that frame, so it
// must come second.
class VSTFrameTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The picture folder is a setting shared by all frames and is read when a frame is made, so it
    // has to be set before NewFrame. TearDown empties it again so that it does not reach other
    // tests.
    SetVSTImageFolder(qEnvironmentVariable("BREVIK_STAGE_DIR") + QStringLiteral("/Images/Tradition/"));
    form = NewForm(1000, 700);
    form->SetColor(clWhite);
  }
  void TearDown() override {
    UITest::TearDown();
    SetVSTImageFolder(QString());
  }
  // A frame of rows and columns as the viewer would fill it, footer columns beside the main ones.
  TVSTFrame* NewFrame(unsigned rows, int columns, int columnWidth = 100) {
    frame = new TVSTFrame(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    // Both trees get the same columns in the same order, because a main column and its footer
    // column are matched by index. Column 0 is the narrow one, 40 wide, and keeps its default
    // alignment.
    for (TVirtualStringTree* t : {frame->vstMain, frame->vstFooter})
      for (int c = 0; c < columns; ++c) {
        TVirtualTreeColumn* column = t->Header()->Columns()->Add();
        column->SetText(QStringLiteral("项目%1").arg(c));
        column->SetWidth(c == 0 ? 40 : columnWidth);
        if (c > 0) column->SetAlignment(taRightJustify);
      }
    // Set before the rows are created below, so that each row gets its check box when the tree
    // initialises it.
    frame->vstMain->OnInitNode = [](TVirtualStringTree*, TVirtualNode*, TVirtualNode* node, TVirtualNodeInitStates&) {
      node->CheckType = ctCheckBox;
    };
    // Row numbers count from 1 and columns are padded to two digits: the first row shows 1.02 in
    // column 2. Column 0 gets no text.
    frame->vstMain->OnGetText = [](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
      if (column > 0) text = QStringLiteral("%1.%2").arg(node->Index + 1).arg(column, 2, 10, QLatin1Char('0'));
    };
    frame->vstFooter->OnGetText = [](TVirtualStringTree*, TVirtualNode*, int column, TVSTTextType, QString& text) {
      text = column == 0 ? QStringLiteral("合计") : QStringLiteral("%1.00").arg(column * 100);
    };
    frame->vstMain->SetRootNodeCount(rows);
    TFormDriver::Show(form);
    // The bars depend on the rows, the columns and the size of the shown frame, so they are worked
    // out last.
    frame->UpdateScrollBars();
    return frame;
  }
  // Only makes editing possible; the editor itself opens later, through EditNode or the posted
  // message.
  void OpenEditor() {
    frame->vstMain->SetMiscOptions(frame->vstMain->MiscOptions() | toEditable);
    frame->vstMain->OnCreateEditor = [this](TVirtualStringTree*, TVirtualNode*, int, IntfPtr<IVTEditLink>& link) {
      link = IntfPtr<IVTEditLink>(editor = new TQuietLink);
    };
  }

  TForm* form = nullptr;
  TVSTFrame* frame = nullptr;
  // Belongs to the tree's link pointer and not to the fixture; it stays null until a cell is
  // opened.
  TQuietLink* editor = nullptr;
};

TEST_F(VSTFrameTest, RowsThatFitShowNoVerticalBarAndKeepFourBevelEdges) {
  NewFrame(5, 4);
  EXPECT_FALSE(frame->VBarPanel->Visible());
  EXPECT_FALSE(frame->RangeBar2->Visible());
  EXPECT_EQ(frame->vstMain->BevelEdges(), AllBevelEdges);
  // The footer goes without its top edge, where it meets the rows above.
  EXPECT_EQ(frame->vstFooter->BevelEdges(), TBevelEdges(beLeft) | beRight | beBottom);
  // The narrow first column, three columns of 100 and one extra pixel make 341.
  EXPECT_EQ(frame->ColumnsWidth(), 40 + 3 * 100 + 1);
}

// The bar scrolls exactly the rows' height: no rows' worth of bar past the last row.
TEST_F(VSTFrameTest, TheVerticalBarSpansTheRowsRealHeight) {
  NewFrame(1000, 4);
  ASSERT_TRUE(frame->VBarPanel->Visible());
  EXPECT_EQ(frame->RowsHeight(), 1000 * 20);
  EXPECT_EQ(frame->RangeBar1->Max(), frame->vstMain->RangeY());
  EXPECT_EQ(frame->RangeBar1->PageSize(), frame->vstMain->ClientAreaHeight());
  // A large step is 2000 pixels, which is a hundred rows of 20.
  EXPECT_EQ(frame->RangeBar1->LargeChange(), 2000);
  // With the vertical bar on show, the rows lose their right edge.
  EXPECT_EQ(frame->vstMain->BevelEdges(), TBevelEdges(beLeft) | beTop | beBottom);
  // Asking for Max does not put the position there: it stops at Max less the page size, where the
  // last page of rows fills the client area.
  frame->RangeBar1->SetPosition(frame->RangeBar1->Max());
  EXPECT_EQ(frame->vstMain->OffsetY(), -frame->RangeBar1->MaxPosition());
  EXPECT_EQ(frame->vstMain->OffsetY(), frame->vstMain->ClientAreaHeight() - frame->vstMain->RangeY())
      << "the bar's end is the last row's bottom";
  // The wheel moves the rows, and the bar follows them.
  frame->RangeBar1->SetPosition(0);
  // One wheel notch of -120 moves the rows by 60 pixels, three rows of 20.
  TFormDriver::MouseWheel(frame->vstMain, {200, 200}, -120);
  EXPECT_EQ(frame->vstMain->OffsetY(), -60);
  EXPECT_EQ(frame->RangeBar1->Position(), 60);
}

TEST_F(VSTFrameTest, DraggingTheHorizontalBarMovesRowsAndFooterTogether) {
  // The columns take 40 + 14 * 150 = 2140 pixels, far more than the form's 1000.
  NewFrame(10, 15, 150);
  ASSERT_TRUE(frame->RangeBar2->Visible()) << "columns wider than the frame show the horizontal bar";
  TFennickScrollBar* bar = frame->RangeBar2;
  // Read once before the drag, because the thumb moves along with the pointer. All three points
  // count from this first left edge: pressed 5 pixels in, released 200 further right.
  const TRect thumb = bar->ThumbRect();
  TFormDriver::MouseDown(bar, {thumb.Left + 5, 5});
  TFormDriver::MouseMove(bar, {thumb.Left + 205, 5});
  TFormDriver::MouseUp(bar, {thumb.Left + 205, 5});
  EXPECT_GT(bar->Position(), 0);
  EXPECT_EQ(frame->vstMain->OffsetX(), -bar->Position());
  EXPECT_EQ(frame->vstFooter->OffsetX(), frame->vstMain->OffsetX());
  // A main column's new width reaches the footer's column.
  frame->vstMain->Header()->Columns()->Items(3)->SetWidth(260);
  // The resize handler is called by hand for column 3, and it is the step that carries the width
  // over to the footer.
  frame->vstMain->OnColumnResize(frame->vstMain->Header(), 3);
  EXPECT_EQ(frame->vstFooter->Header()->Columns()->Items(3)->Width(), 260);
  // Of the 14 wide columns 13 still have 150 and one now has 260, so with the first column and the
  // extra pixel the sum is 2251.
  EXPECT_EQ(frame->ColumnsWidth(), 40 + 13 * 150 + 260 + 1);
}

TEST_F(VSTFrameTest, TheWheelDoesNothingWhileACellEditorIsOpen) {
  NewFrame(200, 4);
  OpenEditor();
  // Works only after OpenEditor, which makes the tree editable and supplies the editor link.
  ASSERT_TRUE(frame->vstMain->EditNode(frame->vstMain->RootNode(0), 1));
  // The same notch moves the rows by 60 pixels when no editor is open, and 200 rows leave room for
  // that, so an offset of 0 comes from the open editor.
  TFormDriver::MouseWheel(frame->vstMain, {200, 200}, -120);
  EXPECT_EQ(frame->vstMain->OffsetY(), 0);
  EXPECT_EQ(frame->RangeBar1->Position(), 0);
  EXPECT_TRUE(frame->vstMain->IsEditing());
  // Moving the bar closes the editor, keeping its value.
  frame->RangeBar1->SetPosition(100);
  EXPECT_FALSE(frame->vstMain->IsEditing());
  EXPECT_EQ(frame->vstMain->OffsetY(), -100);
}

TEST_F(VSTFrameTest, Message1802EditsTheCellItNames) {
  NewFrame(20, 4);
  OpenEditor();
  // The first message parameter is the row's index and the second the column. The message is
  // posted, not sent, so the cell opens only once the queue is worked off, and the test has to
  // wait for it.
  PostMessage(frame->Handle(), WM_VST_EDITCELL, 5, 2);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return frame->vstMain->IsEditing(); }));
  EXPECT_EQ(editor->Node, frame->vstMain->RootNode(5));
  EXPECT_EQ(editor->Column, 2);
}

TEST_F(VSTFrameTest, SelectAllChecksEveryRowBetweenItsHandlersAndDoesNothingOnAnEmptyGrid) {
  NewFrame(0, 4);
  QStringList calls;
  frame->OnBeforeSelectAll = [&](TObject*) { calls << QStringLiteral("before"); };
  frame->OnAfterSelectAll = [&](TObject*) { calls << QStringLiteral("after"); };
  frame->SetSelectAllVisible(true, RGB(0xF4, 0xF6, 0xF9));
  EXPECT_EQ(frame->chkSelectAll->Top(), 15);
  // NewFrame leaves column 0 at its default alignment; showing the select-all box is what centres
  // it.
  EXPECT_EQ(frame->vstMain->Header()->Columns()->Items(0)->Alignment(), taCenter);
  // With no rows the click calls neither handler, and the box does not stay ticked.
  TFormDriver::Click(frame->chkSelectAll);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_FALSE(frame->chkSelectAll->Checked());

  frame->vstMain->SetRootNodeCount(6);
  frame->vstMain->OnChecked = [&](TVirtualStringTree*, TVirtualNode*) { calls << QStringLiteral("checked"); };
  TFormDriver::Click(frame->chkSelectAll);
  // One call before, one for each of the six rows and one after make eight.
  ASSERT_EQ(calls.size(), 8);
  EXPECT_EQ(calls.first(), QStringLiteral("before"));
  EXPECT_EQ(calls.last(), QStringLiteral("after"));
  for (TVirtualNode* n = frame->vstMain->GetFirst(); n; n = frame->vstMain->GetNextSibling(n))
    EXPECT_TRUE(frame->vstMain->Checked(n));
  // Clearing the state removes the rows and unticks the box as well, so that the box does not
  // claim a selection over an empty grid.
  frame->ClearState();
  EXPECT_EQ(frame->vstMain->RootNodeCount(), 0u);
  EXPECT_FALSE(frame->chkSelectAll->Checked());
}

TEST_F(VSTFrameTest, TheSelectAllBoxShowsTheShippedPicturesOrKeepsItsOwnLook) {
  NewFrame(3, 4);
  EXPECT_FALSE(frame->chkSelectAll->PicUnchecked()->Empty());
  EXPECT_FALSE(frame->chkSelectAll->PicChecked()->Empty());
  // A folder that does not exist affects only frames made from now on. The new frame comes up
  // without pictures and raises no error.
  SetVSTImageFolder(QStringLiteral("/nonexistent/"));
  auto* bare = new TVSTFrame(form);
  EXPECT_TRUE(bare->chkSelectAll->PicUnchecked()->Empty());
  EXPECT_TRUE(bare->chkSelectAll->PicChecked()->Empty());
}

// A full frame for a person to look at: both bars, a fixed run, check boxes, the footer.
TEST_F(VSTFrameTest, PicturesOfAFullFrameAndOfItsBottomRight) {
  // Sized to need both bars: 30 rows of 40 make 1200 pixels against a form height of 700, and 40 +
  // 14 * 110 = 1580 pixels of columns stand against a width of 1000.
  NewFrame(30, 15, 110);
  // The house look's heights, as the viewer's style sets them.
  frame->vstMain->Header()->SetHeight(44);
  frame->vstMain->SetDefaultNodeHeight(40);
  TVirtualTreeColumns* columns = frame->vstMain->Header()->Columns();
  // The first two columns are fixed in both trees, so that the footer's columns stay under the
  // main ones when the rest scrolls sideways.
  for (TVirtualStringTree* t : {frame->vstMain, frame->vstFooter})
    for (int c : {0, 1}) {
      TVirtualTreeColumn* column = t->Header()->Columns()->Items(c);
      column->SetOptions(column->Options() | coFixed);
    }
  frame->vstMain->OnBeforeCellPaint = [this](TVirtualStringTree* sender, TCanvas* canvas, TVirtualNode* node,
                                             int column, const TRect& cell, TRect& content) {
    frame->vstMainBeforeCellPaint(sender, canvas, node, column, cell, content);
  };
  // The check-box column's header holds the select-all box, not a caption.
  for (TVirtualStringTree* t : {frame->vstMain, frame->vstFooter}) t->Header()->Columns()->Items(0)->SetText(QString());
  frame->SetSelectAllVisible(true, frame->vstMain->Header()->Background());
  frame->vstMain->SetCheckState(frame->vstMain->RootNode(2), csCheckedNormal);
  frame->vstMain->SetSelected(frame->vstMain->RootNode(2), true);
  frame->UpdateScrollBars();
  ASSERT_TRUE(frame->VBarPanel->Visible());
  // Worked out a second time because the vertical bar, now on show, takes width away from the
  // columns.
  frame->UpdateScrollBars();
  ASSERT_TRUE(frame->RangeBar2->Visible());
  EXPECT_TRUE(frame->VBarBottomPanel->Visible());
  // The fixed run is the first column and the one after it, 40 + 110.
  EXPECT_EQ(columns->FixedWidth(), 150);
  TFormDriver::SavePng(frame, QStringLiteral("grid-frame.png"));

  frame->RangeBar1->SetPosition(frame->RangeBar1->Max());
  frame->RangeBar2->SetPosition(frame->RangeBar2->Max());
  // At the far end both offsets are the client size less the full range, which is negative as long
  // as the content is larger than the view.
  EXPECT_EQ(frame->vstMain->OffsetY(), frame->vstMain->ClientAreaHeight() - frame->vstMain->RangeY());
  EXPECT_EQ(frame->vstMain->OffsetX(), frame->vstMain->ClientAreaWidth() - frame->vstMain->RangeX());
  EXPECT_EQ(frame->vstFooter->OffsetX(), frame->vstMain->OffsetX());
  TFormDriver::SavePng(frame, QStringLiteral("grid-frame-bottom-right.png"));
}

}  // namespace
