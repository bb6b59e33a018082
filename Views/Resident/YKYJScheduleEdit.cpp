// The schedules' edit-dialog base: header, item grid with its images and
// editors, the mouse over the images, and the four buttons.

#include "YKYJScheduleEdit.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstEditor.h"
#include "CONTROLS/vxControls/KelResource.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/NsrItemIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/UI/Canvas.h"
#include "Platform/UI/GraphicsObjects.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/WinUser.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace Wendle {

namespace {

constexpr TColor kTextColor = 0x333333;
constexpr int kImageGap = 2;

TLabel* HeaderLabel(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left,
                    int top) {
  auto* label = new TLabel(owner);
  label->SetName(QLatin1String(name));
  label->SetParent(parent);
  label->SetTransparent(true);
  SetHouseFont(label->Font(), -14, kTextColor);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

TControl* BottomButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left,
                       TScheduleButtonKind kind = sbNormal) {
  // Each button is 88 wide and 30 high; the constructor sets them 98 apart, which leaves gaps of
  // 10.
  return MakeScheduleButton(owner, parent, name, caption, TRect(left, 12, left + 88, 42), kind);
}

}  // namespace

TYKYJScheduleEdit::TYKYJScheduleEdit(TComponent* owner, const char* name,
                                     const std::vector<TScheduleEditColumn>& columns, bool withIncomeItem)
    : Tfrm_CustomedDlg(owner), FColumns(columns) {
  SetName(QLatin1String(name));
  // Starts with the grid's margins, 20 on each side. The health columns add up to 887, which gives
  // a width of 927; a narrower set is raised to 760 so that the header labels and buttons fit.
  int width = 40;
  for (const TScheduleEditColumn& c : columns) width += c.Width;
  SetClientWidth(std::max(width, 760));
  SetClientHeight(480);

  // The header: the person in one row, the income item and the total below.
  lblXM = HeaderLabel(this, this, "lblXM", QString(), 20, 56);
  lblZZLX = HeaderLabel(this, this, "lblZZLX", QString(), 260, 56);
  lblZZHM = HeaderLabel(this, this, "lblZZHM", QString(), 500, 56);
  lblSDXM = HeaderLabel(this, this, "lblSDXM", QString(), 20, 84);
  lblSDXM->SetVisible(withIncomeItem);
  // Without an income item the total moves to the left edge, into the place of the hidden label.
  lblTotalCaption = HeaderLabel(this, this, "lblTotalCaption", QString(), withIncomeItem ? 500 : 20, 84);
  // The left of 0 is provisional: ShowHeader puts the amount behind its caption once the caption's
  // width is known.
  lblTotal = HeaderLabel(this, this, "lblTotal", QString(), 0, 84);

  VSTEdit = new TVirtualStringTree(this);
  VSTEdit->SetName(QStringLiteral("VSTEdit"));
  VSTEdit->SetParent(this);
  // Leaves 116 above for the title and header and 64 below for the button panel; with a client
  // height of 480 the grid is 300 high.
  VSTEdit->SetBounds(20, 116, ClientWidth() - 40, ClientHeight() - 116 - 64);
  for (const TScheduleEditColumn& c : columns) {
    TVirtualTreeColumn* column = VSTEdit->Header()->Columns()->Add();
    column->SetText(QString::fromUtf16(c.Caption));
    column->SetWidth(c.Width);
    column->SetAlignment(c.Right ? taRightJustify : taLeftJustify);
  }
  VSTEdit->Header()->SetOptions(VSTEdit->Header()->Options() | hoVisible);
  TVstUtils::InitVstStyle(VSTEdit, 0);
  VSTEdit->Font()->SetColor(kTextColor);
  VSTEdit->SetMiscOptions(VSTEdit->MiscOptions() | toEditable);
  VSTEdit->SetEditDelay(0);

  // The form owns both pictures outside the component tree, so BeforeDestruction has to delete
  // them.
  FAddImage = new TPicture();
  FDeleteImage = new TPicture();
  LoadPictureFromResource(FAddImage, QStringLiteral("YKYJRowAdd"), QStringLiteral("PNG"), QStringLiteral(".png"));
  LoadPictureFromResource(FDeleteImage, QStringLiteral("YKYJRowDelete"), QStringLiteral("PNG"), QStringLiteral(".png"));

  // The images belong to the last column by position. A derived dialog must therefore end its
  // column list with the image column, or painting and clicks land in a data column.
  const int last = static_cast<int>(FColumns.size()) - 1;
  VSTEdit->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    const int row = static_cast<int>(node->Index);
    // Column 0 shows the row number from 1, and a negative column shows nothing. The row is
    // compared with ItemCount because the list can shrink before SetRows has adjusted the grid.
    text = column <= 0 ? (column == 0 ? QString::number(row + 1) : QString())
                       : (row < ItemCount() ? ItemText(row, column) : QString());
  };
  VSTEdit->OnAfterCellPaint = [this, last](TVirtualStringTree*, TCanvas* canvas, TVirtualNode*, int column,
                                           const TRect& rect) {
    if (column != last || !ImagesShown()) return;
    const TRect add = AddRect(rect);
    const TRect del = DeleteRect(rect);
    // AddRect counts from the cell's corner, so the corner is added back for drawing. A picture
    // that failed to load is skipped.
    if (!FAddImage->Empty()) canvas->Draw(rect.Left + add.Left, rect.Top + add.Top, FAddImage->Graphic());
    if (!FDeleteImage->Empty()) canvas->Draw(rect.Left + del.Left, rect.Top + del.Top, FDeleteImage->Graphic());
  };
  VSTEdit->OnCreateEditor = [this](TVirtualStringTree*, TVirtualNode*, int column, IntfPtr<IVTEditLink>& link) {
    // A negative Editor marks a column that can't be edited, such as the number and the images.
    // Leaving link unset gives the tree no editor, and a read-only dialog stops here for every
    // column.
    if (!FEditable || column < 0 || column >= static_cast<int>(FColumns.size()) || FColumns[column].Editor < 0) return;
    auto* editor = new f_VstEditor::TPropertyEditLink(static_cast<uint8_t>(FColumns[column].Editor));
    editor->SetOnFillComboBox([this](TFennickComboBox* combo, TVirtualStringTree*, TVirtualNode* node, int col) {
      FillCombo(combo, static_cast<int>(node->Index), col);
    });
    editor->SetOnEndEdit([this](TWinControl*, TVirtualStringTree*, TVirtualNode* node, int col) {
      // Takes the text from FEditedText, which OnNewText stores, so the link has to deliver the
      // new text before it reports the end of the edit.
      EndEdit(static_cast<int>(node->Index), col, FEditedText);
      // The editor had the mouse: give it back, so the next click reaches the grid.
      ReleaseCapture();
    });
    link = IntfPtr<IVTEditLink>(editor);
  };
  VSTEdit->OnNewText = [this](TVirtualStringTree*, TVirtualNode*, int, const QString& text) { FEditedText = text; };
  VSTEdit->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { GridMouseMove(x, y); };
  VSTEdit->OnClick = [this](TObject*) { GridClick(); };
  // An editor sits at a fixed spot over its cell, so scrolling closes it and stores its text
  // before the cell moves away underneath.
  VSTEdit->OnScroll = [this](TVirtualStringTree*, int, int) { EndCellEdit(); };

  // The four buttons count from the right edge: at a width of 760 they start at 368, 466, 564 and
  // 662, and the last one ends 10 before the edge.
  btnPrior = BottomButton(this, pnl_Bottom, "btnPrior", QStringLiteral("上一条"), ClientWidth() - 392);
  btnNext = BottomButton(this, pnl_Bottom, "btnNext", QStringLiteral("下一条"), ClientWidth() - 294);
  btnSave = BottomButton(this, pnl_Bottom, "btnSave", QStringLiteral("保存"), ClientWidth() - 196, sbOK);
  btnCancel = BottomButton(this, pnl_Bottom, "btnCancel", QStringLiteral("取消"), ClientWidth() - 98);
  btnPrior->OnClick = [this](TObject*) { Move(false); };
  btnNext->OnClick = [this](TObject*) { Move(true); };
  btnSave->OnClick = [this](TObject*) { SaveClick(); };
  btnCancel->OnClick = [this](TObject*) { Close(); };
  // Cancel calls Close and so passes through this query like the window's other ways of closing;
  // CanClose in the derived dialog decides.
  OnCloseQuery = [this](TObject*, bool& canClose) { canClose = CanClose(); };
}

void TYKYJScheduleEdit::BeforeDestruction() {
  // The edit is cancelled, not ended, so a half-typed text isn't stored while the form goes down.
  // The grid is emptied before the pictures are deleted because painting a cell uses them.
  VSTEdit->CancelEditNode();
  VSTEdit->Clear();
  delete FAddImage;
  delete FDeleteImage;
  FAddImage = FDeleteImage = nullptr;
  Tfrm_CustomedDlg::BeforeDestruction();
}

void TYKYJScheduleEdit::SetDialogCaption(const QString& caption) {
  SetCaption(caption);
  lblSysTitle->SetCaption(caption);
  lblSysTitle->SetWidth(300);
}

// A null person leaves the captions standing with empty values, so nothing of the person shown
// before remains.
void TYKYJScheduleEdit::ShowHeader(INsrItem* person, const QString& sdxm, Currency total) {
  lblXM->SetCaption(QStringLiteral("姓名：") + (person ? person->GetXM() : QString()));
  lblZZLX->SetCaption(QStringLiteral("证照类型：") +
                      (person ? GetZZLXCodeDict()->GetCaption(person->GetZZLX()) : QString()));
  lblZZHM->SetCaption(QStringLiteral("证照号码：") + (person ? person->GetZZHM() : QString()));
  lblSDXM->SetCaption(QStringLiteral("所得项目：") + GetSDXMCodeDict()->GetCaption(sdxm));
  lblTotal->SetCaption(total.ToFixed(2));
  // Read after the caption is set, since the amount follows directly behind a caption whose width
  // depends on the dialog.
  lblTotal->SetLeft(lblTotalCaption->Left() + lblTotalCaption->Width());
}

// Rebuilds all rows, so focus and selection don't survive. An open edit is ended first, while its
// row still exists to take the text.
void TYKYJScheduleEdit::SetRows(int count) {
  EndCellEdit();
  VSTEdit->BeginUpdate();
  VSTEdit->Clear();
  // The lower bound matters because of the cast: -1 as an unsigned number would ask for over four
  // billion rows.
  VSTEdit->SetRootNodeCount(static_cast<unsigned>(std::max(count, 0)));
  VSTEdit->EndUpdate();
}

void TYKYJScheduleEdit::EndCellEdit() {
  if (VSTEdit->IsEditing()) VSTEdit->EndEditNode();
}

// Focus and selection move to the cell before the editor opens, so later steps that go by the
// focused row, such as a deletion, mean the row being edited. A row without a node is ignored.
void TYKYJScheduleEdit::EditCell(int row, int column) {
  TVirtualNode* node = VSTEdit->RootNode(static_cast<unsigned>(row));
  if (!node) return;
  VSTEdit->ClearSelection();
  VSTEdit->SetFocusedNode(node);
  VSTEdit->SetSelected(node, true);
  VSTEdit->SetFocusedColumn(column);
  VSTEdit->EditNode(node, column);
}

// --- the images

TRect TYKYJScheduleEdit::AddRect(const TRect& cell) const {
  // Centres the image vertically, relative to the cell's corner. In a cell 30 high, an image of 16
  // by 16 gets top 7 and runs from 4 to 20 across.
  const int top = (cell.Height() - FAddImage->Height()) / 2;
  return TRect(4, top, 4 + FAddImage->Width(), top + FAddImage->Height());
}

TRect TYKYJScheduleEdit::DeleteRect(const TRect& cell) const {
  const TRect add = AddRect(cell);
  const int top = (cell.Height() - FDeleteImage->Height()) / 2;
  // Follows the first image's right edge; with that at 20 and a gap of 2, the second starts at 22.
  const int left = add.Right + kImageGap;
  return TRect(left, top, left + FDeleteImage->Width(), top + FDeleteImage->Height());
}

void TYKYJScheduleEdit::GridMouseMove(int x, int y) {
  Guarded(TFailureSite(ClassName() + QStringLiteral(".VSTEditMouseMove")), nullptr, [&] {
    // Cleared first, so moving off the images or off the rows also withdraws what GridClick would
    // do.
    FOnAdd = FOnDelete = false;
    const THitInfo hit = VSTEdit->GetHitTestInfoAt(x, y);
    if (ImagesShown() && hit.HitNode && hit.HitColumn == static_cast<int>(FColumns.size()) - 1) {
      const TRect cell = VSTEdit->GetDisplayRect(hit.HitNode, hit.HitColumn, false);
      // The hit comes in grid coordinates and the image rectangles in cell coordinates, so the
      // cell's corner is subtracted before the test.
      const TPoint at(x - cell.Left, y - cell.Top);
      FOnAdd = AddRect(cell).Contains(at);
      FOnDelete = !FOnAdd && DeleteRect(cell).Contains(at);
    }
    VSTEdit->SetCursor(FOnAdd || FOnDelete ? crHandPoint : crDefault);
  });
}

// Relies on the flags from the last mouse move and not on the click's own position. They stay set
// until the next move, so a second click with the mouse at rest acts again.
void TYKYJScheduleEdit::GridClick() {
  if (FOnAdd) {
    AddClick();
    return;
  }
  if (FOnDelete) {
    DeleteClick();
    return;
  }
  TVirtualNode* node = VSTEdit->FocusedNode();
  const int column = VSTEdit->FocusedColumn();
  // Other clicks open the focused cell at once; whether that column has an editor is decided in
  // OnCreateEditor.
  if (!FEditable || !node || column < 0) return;
  Guarded(TFailureSite(QStringLiteral("Tfrm_DetailEdit.VSTDetailInfoClick")), nullptr,
          [&] { VSTEdit->EditNode(node, column); });
}

void TYKYJScheduleEdit::EnableMovesFrom(TVirtualStringTree* viewGrid) {
  // The moves start from the row the view is on, not from where the last
  // opening's moves ended.
  TVirtualNode* row = viewGrid ? viewGrid->FocusedNode() : nullptr;
  // Without a grid or a focused row both buttons are enabled, and the first test keeps the grid
  // pointer from being used. On the first of several rows Prior is off and Next is on.
  btnPrior->SetEnabled(!row || viewGrid->GetPreviousSibling(row));
  btnNext->SetEnabled(!row || viewGrid->GetNextSibling(row));
}

}  // namespace Wendle
