// The multi-company dialog's grid: the rows' texts and painting, the check
// boxes that follow the selection, sorting by the header, the hover over the
// enter picture and the remark, the choice by mouse and by Enter, and the
// remark's in-cell editor.

#include "f_FrmCompanyMgrView.h"

#include "ShellComponents.h"
#include "f_Kel_AppEntry.h"

#include "CONTROLS/Grid/EditLinkHelpers.h"
#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/vxControls/KelEdit.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/InterfacedObject.h"
#include "Platform/UI/CheckBox.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace f_FrmCompanyMgrView {

// The remark's in-cell editor: an edit without side lines over column 7;
// a changed text is saved through the company manager.
class TPropertyEditLink final : public TInterfaced<TInterfacedObject, IVTEditLink> {
 public:
  // The view is only borrowed: the link reads rows through its NodeCompany and never frees it.
  explicit TPropertyEditLink(TFrmCompanyMgrView* view);
  ~TPropertyEditLink() override;

  bool BeginEdit() override;
  bool CancelEdit() override;
  bool EndEdit() override;
  bool PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) override;
  TRect GetBounds() override;
  void ProcessMessage(TMessage& message) override;
  void SetBounds(TRect r) override;

 private:
  void EditKeyDown(uint16_t& key, TShiftState shift);

  TFrmCompanyMgrView* FView;
  // Owned by the link: created in PrepareEdit, and freed by the next PrepareEdit or by the
  // destructor. The other methods test it for null, as they may be called before an edit is
  // prepared. The tree and node below are borrowed.
  TKelEdit* FEdit = nullptr;
  TVirtualStringTree* FTree = nullptr;
  TVirtualNode* FNode = nullptr;
  int FColumn = NoColumn;
};

}  // namespace f_FrmCompanyMgrView

namespace {

// Column numbers in this file are positions in kColumns. Moving or inserting an entry there means
// changing these two constants and the plain numbers 1 to 6 used in the texts, the sorting and the
// column hiding.
constexpr int kRemarkColumn = 7;
constexpr int kEnterColumn = 8;
constexpr TColor kOddRow = 0xF2F2F2;  // RGB(242,242,242)
// A TColor holds blue in the high byte and red in the low one, so this is RGB(53, 116, 219), a
// blue.
constexpr TColor kEnterColor = 0xDB7435;
constexpr int kEnterWidth = 48;
constexpr int kEnterHeight = 24;

// Filled only when both flags are "1", otherwise empty. A name of Sales and a number of 01 give
// "Sales[01]".
QString DepartmentText(IKjywrInfo* company) {
  if (company->GetValue(QStringLiteral("FBMSBBABZ")) != QLatin1String("1")) return {};
  if (company->GetValue(QStringLiteral("FBMSBSFQY")) != QLatin1String("1")) return {};
  return company->GetValue(QStringLiteral("BMMC")) + QLatin1Char('[') + company->GetValue(QStringLiteral("BMBH")) +
         QLatin1Char(']');
}

// The first flag decides before the second is looked at: without it the text is 未备案 whatever the
// second says. With it, the second chooses between 已启用 and 未启用. DepartmentText is therefore
// non-empty just for the rows reading 已启用.
QString DepartmentFilingText(IKjywrInfo* company) {
  if (company->GetValue(QStringLiteral("FBMSBBABZ")) != QLatin1String("1")) return QStringLiteral("未备案");
  return company->GetValue(QStringLiteral("FBMSBSFQY")) == QLatin1String("1") ? QStringLiteral("已启用")
                                                                              : QStringLiteral("未启用");
}

struct TColumnRow {
  const char16_t* Caption;
  int Width;
  TAlignment Alignment;
};

// clang-format off
const TColumnRow kColumns[] = {
    {u"",                 0,   taLeftJustify},
    {u"序号",             80,  taCenter},
    {u"纳税人识别号",     160, taLeftJustify},
    {u"纳税人名称",       285, taLeftJustify},
    {u"部门",             150, taLeftJustify},
    {u"分部门申报",       100, taLeftJustify},
    {u"个税当月申报状态", 128, taLeftJustify},
    {u"备注",             75,  taLeftJustify},
    {u"操作",             78,  taCenter},
};
// clang-format on

void ShowColumn(TVirtualStringTree* tree, int index, bool show) {
  TVirtualTreeColumn* column = tree->Header()->Columns()->Items(index);
  // Only the visibility bit changes. A hidden column keeps its index, so the column numbers hold
  // whether or not the department columns are shown.
  column->SetOptions(show ? column->Options() | coVisible : column->Options() & ~TVTColumnOptions(coVisible));
}

}  // namespace

// --- the grid's side of the form

void TFrmCompanyMgrView::BuildGrid(TWinControl* parent) {
  VSTMain = ShellComponent<TVirtualStringTree>(this, parent, "VSTMain");
  VSTMain->SetAlign(alClient);
  // Each row stores one raw interface pointer and owns one reference through it, taken in
  // OnInitNode and given back in OnFreeNode.
  VSTMain->SetNodeDataSize(sizeof(IKjywrInfo*));
  VSTMain->SetMiscOptions(VSTMain->MiscOptions() | toCheckSupport | toEditable);
  // This replaces the selection options instead of adding to them. Extended focus lets cells
  // outside the main column take the focus, which editing the remark in column 7 relies on.
  VSTMain->SetSelectionOptions(TVTSelectionOptions(toFullRowSelect) | toMultiSelect | toExtendedFocus);
  VSTMain->SetPaintOptions(VSTMain->PaintOptions() & ~(TVTPaintOptions(toShowTreeLines) | toShowRoot | toShowButtons));
  VSTMain->Header()->SetOptions(VSTMain->Header()->Options() | hoVisible);
  for (const TColumnRow& row : kColumns) {
    TVirtualTreeColumn* column = VSTMain->Header()->Columns()->Add();
    column->SetText(QString::fromUtf16(row.Caption));
    column->SetWidth(row.Width);
    column->SetAlignment(row.Alignment);
  }
  ShowColumn(VSTMain, 0, false);
  // The month's declaration state has no source here: the column stays hidden.
  ShowColumn(VSTMain, 6, false);
  // Because this column is already the sort column, the first click on its header reverses the
  // direction, whereas a first click on another header starts ascending.
  VSTMain->Header()->SetSortColumn(2);
  // The rows' check boxes stand in the number column.
  VSTMain->Header()->SetMainColumn(1);
}

void TFrmCompanyMgrView::StyleGrid() { TVstUtils::InitVstStyle(VSTMain, 0); }

void TFrmCompanyMgrView::ClearGrid() {
  VSTMain->Clear();
  // Clearing frees the nodes, so the remembered ones would dangle. A stale tip node could also
  // match a new row at the same address and keep its remark from showing.
  FHoverNode = FTipNode = nullptr;
}

void TFrmCompanyMgrView::ReloadGrid(unsigned count) {
  VSTMain->BeginUpdate();
  // Only the number of rows is set here; OnInitNode attaches the companies when the tree
  // initialises them. FDisplayed must therefore stay unchanged until the next ClearGrid.
  VSTMain->SetRootNodeCount(count);
  VSTMain->EndUpdate();
  VSTMain->Invalidate();
}

void TFrmCompanyMgrView::ShowDepartmentColumns(bool show) {
  ShowColumn(VSTMain, 4, show);
  ShowColumn(VSTMain, 5, show);
}

IKjywrInfo* TFrmCompanyMgrView::NodeCompany(TVirtualNode* node) const {
  // The pointer returned belongs to the row and lasts only as long as it. Code that keeps a
  // company past a refresh must hold its own IntfPtr. A missing node or an empty row gives null.
  IKjywrInfo* const* data = VSTMain->GetNodeData<IKjywrInfo*>(node);
  return data ? *data : nullptr;
}

IKjywrInfo* TFrmCompanyMgrView::FocusedCompany() const { return NodeCompany(VSTMain->FocusedNode()); }

QList<IntfPtr<IKjywrInfo>> TFrmCompanyMgrView::CollectCheckedCompanies() {
  QList<IntfPtr<IKjywrInfo>> checked;
  // Goes by the check marks, not the selection, and in the order shown. Rows without a company are
  // left out.
  for (TVirtualNode* node = VSTMain->GetFirst(); node; node = VSTMain->GetNext(node))
    if (VSTMain->Checked(node))
      if (IKjywrInfo* company = NodeCompany(node)) checked << IntfPtr<IKjywrInfo>(company);
  return checked;
}

TRect TFrmCompanyMgrView::EnterPictureRect(const TRect& cell) {
  // For a cell at (500, 60), 78 wide and 30 high, the left is 500 + (78 - 48) / 2 = 515 and the
  // top 60 + (30 - 24) / 2 = 63, giving (515, 63, 563, 87). Painting and mouse test both use this,
  // so the picture and its clickable area cannot drift apart.
  const int left = cell.Left + (cell.Width() - kEnterWidth) / 2;
  const int top = cell.Top + (cell.Height() - kEnterHeight) / 2;
  return TRect(left, top, left + kEnterWidth, top + kEnterHeight);
}

void TFrmCompanyMgrView::HookGrid() {
  VSTMain->OnInitNode = [this](TVirtualStringTree* tree, TVirtualNode*, TVirtualNode* node, TVirtualNodeInitStates&) {
    const unsigned index = node->Index;
    // The index matches the list only at this moment, as sorting renumbers the nodes. Later code
    // must go through NodeCompany and not back to FDisplayed. Detach hands the reference to the
    // row without releasing it.
    IntfPtr<IKjywrInfo> company = FDisplayed ? FDisplayed->GetKjywrInfo(static_cast<int32_t>(index)) : nullptr;
    *tree->GetNodeData<IKjywrInfo*>(node) = company.Detach();
    tree->SetCheckType(node, ctCheckBox);
    // The first row starts selected and focused, so Enter has a company to choose without a click.
    // CanFocus is asked because rows may be initialised while the grid cannot take the focus.
    if (index == 0) {
      tree->SetSelected(node, true);
      tree->SetFocusedNode(node);
      if (tree->CanFocus()) tree->SetFocus();
    }
  };
  VSTMain->OnFreeNode = [](TVirtualStringTree* tree, TVirtualNode* node) {
    IKjywrInfo** data = tree->GetNodeData<IKjywrInfo*>(node);
    // Gives back the reference detached in OnInitNode; the pointer is then nulled so that it
    // cannot be released twice.
    if (data && *data) (*data)->_Release();
    if (data) *data = nullptr;
  };
  VSTMain->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    // Cleared first, so a row without a company and a column with no case below give an empty
    // cell.
    text.clear();
    try {
      IKjywrInfo* company = NodeCompany(node);
      if (!company) return;
      switch (column) {
        case 1:
          // The position and not an identifier: the first row reads 1, and the numbers still run
          // from the top after a sort.
          text = QString::number(node->Index + 1);
          break;
        case 2:
          text = company->GetNSRSBH();
          break;
        case 3:
          text = company->GetNSRMC();
          break;
        case 4:
          text = DepartmentText(company);
          break;
        case 5:
          text = DepartmentFilingText(company);
          break;
        case kRemarkColumn:
          text = company->GetValue(QStringLiteral("BZ"));
          break;
        default:
          break;
      }
    } catch (...) {
      // Texts are asked for while painting, so a failure is logged and leaves one blank cell
      // instead of breaking the drawing of the grid.
      LogMessage(FailureText(QStringLiteral("TFrmSHCompanyMgr.VSTMainGetText"), std::current_exception()));
      text.clear();
    }
  };
  VSTMain->OnBeforeCellPaint = [](TVirtualStringTree* tree, TCanvas* canvas, TVirtualNode* node, int, const TRect& cell,
                                  TRect&) {
    // A selected row keeps the selection's colour.
    if (!tree->Selected(node)) {
      canvas->Brush()->SetStyle(bsSolid);
      // Index 0 is white, 1 grey, 2 white again. The colour follows the position, so the stripes
      // stay regular after sorting.
      canvas->Brush()->SetColor(node->Index % 2 == 0 ? clWhite : kOddRow);
      canvas->FillRect(cell);
    }
    canvas->Font()->SetName(QStringLiteral("微软雅黑"));
    canvas->Font()->SetSize(10);
  };
  VSTMain->OnAfterCellPaint = [](TVirtualStringTree*, TCanvas* canvas, TVirtualNode*, int column, const TRect& cell) {
    if (column != kEnterColumn) return;
    // OnGetText gives no text for this column, so the button and its caption are both drawn here,
    // over the finished cell.
    const TRect r = EnterPictureRect(cell);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(kEnterColor);
    canvas->Pen()->SetColor(kEnterColor);
    canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 6, 6);
    // A clear brush keeps TextOut from filling a box behind the letters.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clWhite);
    const QString caption = QStringLiteral("进入");
    canvas->TextOut(r.Left + (r.Width() - canvas->TextWidth(caption)) / 2,
                    r.Top + (r.Height() - canvas->TextHeight(caption)) / 2, caption);
  };
  VSTMain->OnChange = [this](TVirtualStringTree*, TVirtualNode*) { SyncChecksToSelection(); };
  VSTMain->OnChecked = [this](TVirtualStringTree*, TVirtualNode* node) {
    // Changes made by the form's own loops end here. Only a check set outside them is carried over
    // to the selection and to the select-all box.
    if (FSyncing) return;
    SyncSelectionToCheck(node);
    UpdateCheckAll();
  };
  VSTMain->OnHeaderClick = [this](TVTHeader*, int column, TMouseButton button, TShiftState, int, int) {
    if (button == mbLeft) SortByHeader(column);
  };
  VSTMain->OnCompareNodes = [this](TVirtualStringTree*, TVirtualNode* a, TVirtualNode* b, int column, int& result) {
    // Rows compare equal unless both have a company and the column is 2 or 3, the two that can be
    // ordered.
    result = 0;
    IKjywrInfo* first = NodeCompany(a);
    IKjywrInfo* second = NodeCompany(b);
    if (!first || !second) return;
    if (column == 2) result = first->GetNSRSBH().compare(second->GetNSRSBH(), Qt::CaseInsensitive);
    if (column == 3) result = first->GetNSRMC().compare(second->GetNSRMC(), Qt::CaseInsensitive);
  };
  VSTMain->OnCreateEditor = [this](TVirtualStringTree*, TVirtualNode*, int column, IntfPtr<IVTEditLink>& link) {
    // Only the remark is edited in its cell.
    if (column == kRemarkColumn) link = IntfPtr<IVTEditLink>(new f_FrmCompanyMgrView::TPropertyEditLink(this));
  };
  VSTMain->OnClick = [this](TObject* s) { VSTMainClick(s); };
  VSTMain->OnKeyDown = [this](TObject* s, uint16_t& key, TShiftState shift) { VSTMainKeyDown(s, key, shift); };
  VSTMain->OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { VSTMainMouseMove(s, shift, x, y); };
  VSTMain->OnMouseUp = [this](TObject* s, TMouseButton button, TShiftState shift, int x, int y) {
    VSTMainMouseUp(s, button, shift, x, y);
  };
}

// --- checks and selection

void TFrmCompanyMgrView::SyncChecksToSelection() {
  // Setting a check can raise OnChecked, which would change the selection and raise OnChange
  // again. The flag breaks that circle: whoever sets it does the whole update, and the handlers it
  // triggers return at once.
  if (FSyncing) return;
  FSyncing = true;
  for (TVirtualNode* node = VSTMain->GetFirst(); node; node = VSTMain->GetNext(node))
    VSTMain->SetCheckState(node, VSTMain->Selected(node) ? csCheckedNormal : csUncheckedNormal);
  FSyncing = false;
}

void TFrmCompanyMgrView::SyncSelectionToCheck(TVirtualNode* node) {
  // Keeps the OnChange raised by this selection from rewriting the checks of all other rows.
  // OnChecked calls this only with the flag down, so plain false restores it.
  FSyncing = true;
  VSTMain->SetSelected(node, VSTMain->Checked(node));
  FSyncing = false;
}

void TFrmCompanyMgrView::UpdateCheckAll() {
  // An empty grid counts as not all checked. The loop stops at the first unchecked row.
  bool all = VSTMain->RootNodeCount() > 0;
  for (TVirtualNode* node = VSTMain->GetFirst(); node && all; node = VSTMain->GetNext(node))
    all = VSTMain->Checked(node);
  const bool syncing = FSyncing;
  // Setting the box can raise its click, which would apply its new state to all rows: with three
  // rows checked and one then unchecked, the other two would be cleared as well. The old flag is
  // put back, not simply false, in case a caller already holds it.
  FSyncing = true;
  if (chbAll->Checked() != all) chbAll->SetChecked(all);
  FSyncing = syncing;
}

void TFrmCompanyMgrView::SetAllChecked(bool checked) {
  // Checks and selection are set together under the flag, otherwise each row would start a pass of
  // SyncChecksToSelection over the whole grid.
  FSyncing = true;
  for (TVirtualNode* node = VSTMain->GetFirst(); node; node = VSTMain->GetNext(node)) {
    VSTMain->SetCheckState(node, checked ? csCheckedNormal : csUncheckedNormal);
    VSTMain->SetSelected(node, checked);
  }
  FSyncing = false;
}

void TFrmCompanyMgrView::chbAllClick(TObject*) {
  // UpdateCheckAll changes the box under the flag; only a click made outside such an update
  // reaches the rows.
  if (FSyncing) return;
  SetAllChecked(chbAll->Checked());
}

void TFrmCompanyMgrView::VSTMainMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  FSyncing = true;
  TVirtualNode* first = VSTMain->GetFirstSelected();
  if (first) {
    // Makes sure the first selected row is checked and leaves the others alone. With nothing
    // selected, all checks are removed.
    VSTMain->SetCheckState(first, csCheckedNormal);
  } else {
    for (TVirtualNode* node = VSTMain->GetFirst(); node; node = VSTMain->GetNext(node))
      VSTMain->SetCheckState(node, csUncheckedNormal);
  }
  FSyncing = false;
  // The checks above were set under the flag, so OnChecked did not bring the select-all box up to
  // date.
  UpdateCheckAll();
}

// --- sorting

void TFrmCompanyMgrView::SortByHeader(int column) {
  TVTHeader* header = VSTMain->Header();
  // A click on the header beside the last column carries no valid column and changes nothing.
  if (!header->Columns()->IsValidColumn(column)) return;
  // A new column starts ascending and the same one flips: clicking 3, 3, 2 sorts ascending,
  // descending, ascending.
  if (header->SortColumn() != column) {
    header->SetSortColumn(column);
    header->SetSortDirection(sdAscending);
  } else {
    header->SetSortDirection(header->SortDirection() == sdAscending ? sdDescending : sdAscending);
  }
  VSTMain->SortTree(column, header->SortDirection());
}

// --- the mouse over the grid

void TFrmCompanyMgrView::HideBalloon() { FBalloon.Close(); }

void TFrmCompanyMgrView::VSTMainMouseMove(TObject*, TShiftState, int x, int y) {
  const THitInfo hit = VSTMain->GetHitTestInfoAt(x, y);
  // Lowered before any of the early returns, so a flag is up only if this very move found the
  // mouse over its cell. VSTMainClick reads them afterwards.
  FMouseOnEnter = false;
  FMouseOnRemark = false;
  if (hit.HitPositions & hiOnHeader) {
    HideBalloon();
    // Forgetting the cell lets its remark appear again when the mouse comes back to it from the
    // header.
    FTipNode = nullptr;
    FTipColumn = NoColumn;
    return;
  }
  FHoverNode = hit.HitNode;
  FHoverColumn = hit.HitColumn;
  if (hit.HitNode && hit.HitColumn == kEnterColumn) {
    // The last argument asks for the whole cell and not just its text, the same rectangle the
    // picture was painted in.
    const TRect picture = EnterPictureRect(VSTMain->GetDisplayRect(hit.HitNode, kEnterColumn, false));
    FMouseOnEnter = picture.Contains(TPoint(x, y));
    VSTMain->SetCursor(FMouseOnEnter ? crHandPoint : crDefault);
    return;
  }
  if (hit.HitNode && hit.HitColumn == kRemarkColumn) {
    FMouseOnRemark = true;
    // The remark is already up for this cell; without this test each small movement would pop the
    // balloon up anew.
    if (hit.HitNode == FTipNode && hit.HitColumn == FTipColumn) return;
    FTipNode = hit.HitNode;
    FTipColumn = hit.HitColumn;
    IKjywrInfo* company = NodeCompany(hit.HitNode);
    const QString remark = company ? company->GetValue(QStringLiteral("BZ")) : QString();
    if (remark.isEmpty()) {
      HideBalloon();
      return;
    }
    const TRect cell = VSTMain->GetDisplayRect(hit.HitNode, kRemarkColumn, false);
    // The balloon is placed in screen coordinates. A cell at (600, 90) in the grid gives the point
    // (635, 121) before conversion.
    const TPoint at = VSTMain->ClientToScreen(TPoint(cell.Left + 35, cell.Top + 31));
    FBalloon.PopupTip(remark, at.X, at.Y);
    return;
  }
  FTipNode = nullptr;
  FTipColumn = NoColumn;
  VSTMain->SetCursor(crDefault);
  HideBalloon();
}

// --- choosing a company

void TFrmCompanyMgrView::VSTMainClick(TObject*) {
  const TLogScope scope(QStringLiteral("TFrmCompanyMgrView.VSTMainClick"));
  Guarded(scope, nullptr, [&] {
    gCompanySwitching = true;
    if (FMouseOnRemark) {
      // The mouse button has already moved the focus to the clicked row, so the focused node is
      // the one to edit. EditNode leads to OnCreateEditor, which supplies the editor for this
      // column.
      if (TVirtualNode* node = VSTMain->FocusedNode()) VSTMain->EditNode(node, kRemarkColumn);
      return;
    }
    // A click anywhere else in a row only selects it.
    if (!FMouseOnEnter) return;
    ChooseFocused();
  });
}

void TFrmCompanyMgrView::VSTMainKeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key != VK_RETURN || !VSTMain->FocusedNode()) return;
  // Marks the key as used, so nothing further handles this Enter. Without a focused row the key is
  // passed on untouched above.
  key = 0;
  // Enter switches as the mouse does: the home page and the closing reminder are told alike.
  const TLogScope scope(QStringLiteral("TFrmCompanyMgrView.VSTMainKeyDown"));
  Guarded(scope, nullptr, [&] {
    gCompanySwitching = true;
    ChooseFocused();
  });
}

// --- the remark's editor

namespace f_FrmCompanyMgrView {

TPropertyEditLink::TPropertyEditLink(TFrmCompanyMgrView* view) : FView(view) {}

TPropertyEditLink::~TPropertyEditLink() { FreeObject(FEdit); }

bool TPropertyEditLink::PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  FTree = tree;
  FNode = node;
  FColumn = column;
  // An edit from an earlier preparation is freed first, since the link owns just one.
  FreeObject(FEdit);
  IKjywrInfo* company = FView->NodeCompany(node);
  // Created without an owner, so no component frees it and the link must.
  FEdit = new TKelEdit(nullptr);
  FEdit->SetSideLines(TSideLines());
  // Stays hidden until BeginEdit, so it is not seen before SetBounds has placed it over the cell.
  FEdit->SetVisible(false);
  FEdit->SetParent(tree);
  FEdit->SetMaxLength(100);
  FEdit->SetText(company ? company->GetValue(QStringLiteral("BZ")) : QString());
  FEdit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) { EditKeyDown(key, shift); };
  return true;
}

void TPropertyEditLink::EditKeyDown(uint16_t& key, TShiftState shift) {
  EditLinkKeyDown(FTree, key, shift, TEditEndKeys::ReturnOnly);
}

bool TPropertyEditLink::BeginEdit() {
  if (!FEdit) return false;
  // Moves down from where SetBounds put it, so the bounds must be set first. The width of 65
  // leaves 10 of the column's initial 75 free.
  FEdit->SetTop(FEdit->Top() + 4);
  FEdit->SetWidth(65);
  FEdit->Show();
  if (FEdit->CanFocus()) FEdit->SetFocus();
  return true;
}

bool TPropertyEditLink::CancelEdit() {
  // Nothing is written back; the typed text is dropped with the edit.
  if (FEdit) FEdit->Hide();
  return true;
}

bool TPropertyEditLink::EndEdit() {
  if (!FEdit) return false;
  const TLogScope scope(QStringLiteral("TPropertyEditLink.EndEdit"));
  Guarded(scope, nullptr, [&] {
    IKjywrInfo* company = FView->NodeCompany(FNode);
    const QString text = FEdit->GetText();
    // An unchanged remark is not saved.
    if (!company || text == company->GetValue(QStringLiteral("BZ"))) return;
    // The remark goes into the change list escaped, so that no text of it is read as another pair.
    QString changes;
    GetBaseFuncs()->SetParamValue(changes, QStringLiteral("BZ"), text);
    // The cell takes its text from the company each time it is painted, so after a successful
    // save, a result of 0, repainting the row is enough to show the remark.
    if (DKDJCompanyManager()->SaveCompany(company, changes) == 0) FTree->InvalidateNode(FNode);
  });
  // Kept outside the guarded step, as the editor has to close for an unchanged or refused remark
  // as well. The focus goes back to the grid so that the keyboard works there again.
  FEdit->Hide();
  if (FTree->CanFocus()) FTree->SetFocus();
  return true;
}

TRect TPropertyEditLink::GetBounds() { return FEdit ? FEdit->BoundsRect() : TRect(); }

void TPropertyEditLink::ProcessMessage(TMessage& message) {
  // The tree's messages go straight to the edit's own window procedure.
  if (FEdit) FEdit->WindowProc(message);
}

void TPropertyEditLink::SetBounds(TRect r) {
  if (!FEdit) return;
  int left = r.Left;
  int right = r.Right;
  // Replaces both sides by the column's own, so only the top and height of the rectangle are used.
  // A column running from 600 to 675 gives a width of 75, until BeginEdit narrows it.
  FTree->Header()->Columns()->GetColumnBounds(FColumn, left, right);
  FEdit->SetBounds(left, r.Top, right - left, r.Height());
}

}  // namespace f_FrmCompanyMgrView
