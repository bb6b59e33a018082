// The resident fill grid's in-cell editor: a copy of the row's item takes
// the typed value, is recomputed, verified and saved as an update; the row
// takes the saved values and the editor moves to the next editable cell.

#include "YKYJPropertyEditLink.h"

#include "CONTROLS/Grid/EditLinkHelpers.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Fennick/FennickEditEx.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

namespace Wendle {

namespace {

constexpr UINT kHorizontalMoveMessage = 1803;

IKel_YKYJ_TaxItem* RowItem(TVirtualStringTree* tree, TVirtualNode* node) {
  TObject** slot = node ? tree->GetNodeData<TObject*>(node) : nullptr;
  return slot ? dynamic_cast<IKel_YKYJ_TaxItem*>(*slot) : nullptr;
}

TObject* RowObject(TVirtualStringTree* tree, TVirtualNode* node) {
  TObject** slot = node ? tree->GetNodeData<TObject*>(node) : nullptr;
  return slot ? *slot : nullptr;
}

// The income item whose income counts a quarter as tax-free when edited in
// the grid. The income-item dictionary designates none for the resident
// items, so the rule does not apply.
QString TaxFreeRuleItemCode() { return {}; }

}  // namespace

TPropertyEditLink_TaxBase::TPropertyEditLink_TaxBase(IKel_YKYJ_TaxItemManager* manager,
                                                     f_VstGridView::TVSTDblClickEvent onDblClick,
                                                     TYKYJCellSavedEvent onSaved)
    : f_VstEditor::TPropertyEditLink(f_VstEditor::ekText),
      FManager(manager),
      FOnDblClick(std::move(onDblClick)),
      FOnSaved(std::move(onSaved)) {
  if (FManager && FManager->GetDataState() < 0) FManager->CheckDataState();
}

TPropertyEditLink_TaxBase::~TPropertyEditLink_TaxBase() { FreeEdit(); }

void TPropertyEditLink_TaxBase::FreeEdit() {
  if (!FEdit) return;
  TFennickEditEx* edit = std::exchange(FEdit, nullptr);
  FreeObject(edit);
}

IntfPtr<IColumnInfo> TPropertyEditLink_TaxBase::ColumnInfoOf(int column) const {
  if (!FManager) return {};
  return ColumnInfoOfCaption(FTree, column, FManager->GetColumnInfos().get());
}

bool TPropertyEditLink_TaxBase::PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  FreeEdit();
  FTree = tree;
  FNode = node;
  FColumn = column;
  const IntfPtr<IColumnInfo> info = ColumnInfoOf(column);
  if (!info) return false;
  FEdit = new TFennickEditEx(nullptr);
  FEdit->SetVisible(false);
  FEdit->SetParent(tree);
  FEdit->Font()->Assign(tree->Font());
  FEdit->SetWantTabs(true);
  FEdit->SetReadOnly(!info->GetFlag(TColumnFlag::Editable));
  FEdit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) { EditKeyDown(key, shift); };
  FEdit->OnDblClick = [this](TObject*) {
    if (FOnDblClick && FTree && FNode) FOnDblClick(RowObject(FTree, FNode), FTree->GetNodeLevel(FNode));
  };
  TVirtualTreeColumn* c = tree->Header()->Columns()->Items(column);
  if (c) FEdit->SetAlignment(c->Alignment());
  FFieldName = info->GetFieldName();
  FCaption = c ? c->Text() : QString();
  const int type = info->GetDataType();
  const bool number =
      ((type == 1 || type == 12) && FFieldName != QLatin1String("ZZHM") && FFieldName != QLatin1String("GH")) ||
      type == 3;
  if (number) {
    FEdit->SetInputType(itNumeric);
    FEdit->SetDecimals(2);
  }
  FText = tree->Text(node, column);
  FEdit->SetText(FText);
  return true;
}

bool TPropertyEditLink_TaxBase::BeginEdit() {
  if (!FEdit) return false;
  FEdit->Show();
  if (FEdit->CanFocus()) FEdit->SetFocus();
  return true;
}

bool TPropertyEditLink_TaxBase::CancelEdit() {
  if (FEdit) FEdit->Hide();
  return true;
}

void TPropertyEditLink_TaxBase::KeepOpen() {
  if (FEdit) {
    FEdit->Show();
    if (FEdit->CanFocus()) FEdit->SetFocus();
  }
  // The layer's capture goes: no button release is made up for the whole system.
  ReleaseCapture();
  if (FTree) FTree->Invalidate();
}

bool TPropertyEditLink_TaxBase::EndEdit() {
  if (!FEdit || !FTree) return true;
  // Compared exactly: a change of letter case is a change.
  const QString text = FEdit->GetText();
  if (text == FText) {
    FEdit->Hide();
    return true;
  }
  IKel_YKYJ_TaxItem* row = RowItem(FTree, FNode);
  if (!row) {
    FEdit->Hide();
    return true;
  }
  bool ended = false;
  Guarded(TFailureSite(QStringLiteral("TPropertyEditLink_TaxBase.EndEdit")), nullptr, [&] {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    if (FManager->NewTaxItem(item, row->GetSDXM()) != 0 || !item) return;
    item->AssignFrom(row);
    item->SetTagValue(QStringLiteral("COL_USERCHANGE"), FFieldName + QStringLiteral("|ZYKCJZE"));
    item->SetTagValue(QStringLiteral("SAVETYPE"), QStringLiteral("UPDATE"));
    FManager->SetItemValueByCaption(item.get(), FFieldName, text);
    const QString ruleItem = TaxFreeRuleItemCode();
    if (!ruleItem.isEmpty() && row->GetSDXM() == ruleItem && FCaption == QLatin1String("收入额")) {
      const double quarter = std::round(item->GetSRE().ToDouble() * 25.0) / 100.0;
      item->SetValue(QStringLiteral("MSSD"), QString::number(quarter, 'f', 2));
    }
    item->Recalculate(0);
    if (item->Verify(QString()) == -1 && ShowJSONResultMessage(FCaption, item->GetVerifyInfo()) == -1) return;
    if (FManager->SaveTaxItem(item.get(), QStringLiteral("SAVETYPE=UPDATE;")) != 0) {
      ShowResultInfo(QStringLiteral("报表编辑："), FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
      return;
    }
    row->AssignFrom(item.get());
    FTree->InvalidateNode(FNode);
    if (FOnSaved) FOnSaved(1);
    FEdit->Hide();
    if (FTree->CanFocus()) FTree->SetFocus();
    ReleaseCapture();
    ended = true;
  });
  if (!ended) KeepOpen();
  return ended;
}

void TPropertyEditLink_TaxBase::EditKeyDown(uint16_t& key, TShiftState shift) {
  // Ending the edit releases this link: it is kept until the move is made.
  const IntfPtr<IVTEditLink> self(this);
  if (EditLinkKeyDown(FTree, key, shift, TEditEndKeys::ReturnOrTab)) EditNextCell();
}

void TPropertyEditLink_TaxBase::EditNextCell() {
  TVirtualStringTree* tree = FTree;
  TVirtualNode* node = FNode;
  const int column = FColumn;
  // The check-box column (no header text) and columns without a description are passed over.
  const auto editable = [&](int c) {
    const IntfPtr<IColumnInfo> info = ColumnInfoOf(c);
    return info && info->GetFlag(TColumnFlag::Editable);
  };
  // The tree is told how far the rows moved sideways.
  const auto scrolled = [tree](int width) {
    PostMessage(tree->Handle(), kHorizontalMoveMessage, static_cast<WPARAM>(width), 0);
  };
  if (tree) EditNextEditableCell(tree, node, column, editable, scrolled);
}

TRect TPropertyEditLink_TaxBase::GetBounds() { return FEdit ? FEdit->BoundsRect() : TRect(); }

void TPropertyEditLink_TaxBase::SetBounds(TRect r) {
  if (FEdit && FTree) FEdit->SetBoundsRect(CellEditorBounds(FTree, FColumn, r, 0));
}

void TPropertyEditLink_TaxBase::ProcessMessage(TMessage& message) {
  if (FEdit) FEdit->WindowProc(message);
}

}  // namespace Wendle
