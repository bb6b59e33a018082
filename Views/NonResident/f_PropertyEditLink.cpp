// The income-kind lists' in-cell editor: a copy of the row's item takes the
// typed value, is recalculated, verified and saved; the row takes the saved
// values and the editor moves to the next editable cell.

#include "f_PropertyEditLink.h"

#include "f_FJMPublic.h"

#include "CONTROLS/Grid/EditLinkHelpers.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/WinUser.h"

#include <QSet>

namespace {

// The share prices, entered with four decimals.
const QSet<QString> kSharePrices = {QStringLiteral("GPQQXQGPMGJG"), QStringLiteral("GPQQZFMGSQJG"),
                                    QStringLiteral("GPZZXQRGPJG"),  QStringLiteral("GPZZSQRGPJG"),
                                    QStringLiteral("XZXGPDJRJG"),   QStringLiteral("XZXGPJJZJG"),
                                    QStringLiteral("MGJSJG")};

// A node's data is a slot that holds the row's object. A null node and a node without data both
// give null.
TObject* RowObject(TVirtualStringTree* tree, TVirtualNode* node) {
  TObject** slot = node ? tree->GetNodeData<TObject*>(node) : nullptr;
  return slot ? *slot : nullptr;
}

}  // namespace

int TaxCellDecimals(int dataType, const QString& fieldName) {
  // ZZHM and GH are excepted, so with these data types they reach the final -1 and are edited as
  // text.
  if ((dataType == 1 || dataType == 12) && fieldName != QLatin1String("ZZHM") && fieldName != QLatin1String("GH"))
    return 0;
  // For data type 3, MGJSJG gets 4 decimals because it is in the set above, and a field outside
  // the set gets 2.
  if (dataType == 3) return kSharePrices.contains(fieldName) ? 4 : 2;
  return -1;
}

TPropertyEditLink_TaxBase::TPropertyEditLink_TaxBase(IKel_FJM_TaxItemManager* manager,
                                                     f_VstGridView::TVSTDblClickEvent onDblClick,
                                                     TTaxItemSavedEvent onSaved)
    : FManager(manager), FOnDblClick(std::move(onDblClick)), FOnSaved(std::move(onSaved)) {
  if (FManager && !FManager->IsInited()) FManager->Init();
}

TPropertyEditLink_TaxBase::~TPropertyEditLink_TaxBase() { FreeEditor(); }

void TPropertyEditLink_TaxBase::FreeEditor() {
  if (!FEdit) return;
  TKelEdit* edit = std::exchange(FEdit, nullptr);
  FreeObject(edit);
}

IntfPtr<IColumnInfo> TPropertyEditLink_TaxBase::ColumnInfoOf(int column) const {
  // Without a manager no column has a description, so PrepareEdit refuses each cell.
  if (!FManager) return {};
  return ColumnInfoOfCaption(FTree, column, FManager->GetColumnInfos().get());
}

bool TPropertyEditLink_TaxBase::PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  FreeEditor();
  FTree = tree;
  FNode = node;
  FColumn = column;
  const IntfPtr<IColumnInfo> info = ColumnInfoOf(column);
  // The refusal comes before an editor is made, so FEdit is still null and BeginEdit returns false
  // as well.
  if (!info) return false;
  // Made without an owner component; FreeEditor frees it, at the next PrepareEdit or when the link
  // is destroyed.
  FEdit = new TKelEdit(nullptr);
  FEdit->SetVisible(false);
  FEdit->SetParent(tree);
  FEdit->Font()->Assign(tree->Font());
  // A described column that may not be edited still opens, but read-only, so a double click on its
  // cell works as elsewhere in the row.
  FEdit->SetReadOnly(!info->GetFlag(TColumnFlag::Editable));
  FEdit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) { EditKeyDown(key, shift); };
  FEdit->OnDblClick = [this](TObject*) {
    if (FOnDblClick && FTree && FNode) FOnDblClick(RowObject(FTree, FNode), FTree->GetNodeLevel(FNode));
  };
  if (TVirtualTreeColumn* c = tree->Header()->Columns()->Items(column)) FEdit->SetAlignment(c->Alignment());
  FFieldName = info->GetFieldName();
  const int decimals = TaxCellDecimals(info->GetDataType(), FFieldName);
  if (decimals >= 0) {
    FEdit->SetInputStyle(ISNumber);
    FEdit->SetDecimalLength(decimals);
  }
  // The text as the cell shows it is kept for EndEdit, which takes an equal text as no change and
  // saves nothing.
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
  // Ends a mouse capture that a click in the tree may have started, so that mouse input does not
  // stay bound to the tree while the editor has the focus.
  ReleaseCapture();
  if (FTree) FTree->Invalidate();
}

// Returns true when there was nothing to save or the save succeeded, and false when a step failed,
// which leaves the editor open with the typed text. The steps run on a copy in a fixed order:
// write the value, calculate, verify, save, and only then update the row.
bool TPropertyEditLink_TaxBase::EndEdit() {
  if (!FEdit || !FTree) return true;
  // Compared exactly: a change of letter case is a change.
  const QString text = FEdit->GetText();
  if (text == FText) {
    FEdit->Hide();
    return true;
  }
  const IntfPtr<IKel_FJM_TaxItem> row = TaxItemOfObject(RowObject(FTree, FNode));
  // Without a tax item behind the row there is nowhere to store the value, so the editor closes
  // and the typed text is dropped.
  if (!row) {
    FEdit->Hide();
    return true;
  }
  // Set to true only by the last step, so each early return in the block below leads to KeepOpen.
  bool ended = false;
  Guarded(QStringLiteral("TPropertyEditLink_TaxBase.EndEdit"), nullptr, [&] {
    IntfPtr<IKel_FJM_TaxItem> item;
    if (FManager->NewTaxItem(item, row->GetSDXM()) != 0 || !item) return;
    // The copy takes all changes, so a failed calculation, check or save leaves the row in the
    // list as it was.
    item->AssignFrom(row.get());
    // Editing SRE tags the copy with "SRE|ZYKCJZE": the edited field first, then a fixed second
    // name.
    item->SetTagValue(QStringLiteral("COL_USERCHANGE"), FFieldName + QStringLiteral("|ZYKCJZE"));
    item->SetTagValue(QStringLiteral("SAVETYPE"), QStringLiteral("UPDATE"));
    // Written after AssignFrom, which could otherwise replace the typed value with the old one,
    // and before CalcTax, so that the calculation starts from the new value.
    FManager->SetColumnValueByName(item.get(), FFieldName, text);
    if (item->CalcTax(item->GetTag()) != 0) return;
    const int32_t verified = FManager->VerifyObject(item.get(), QStringLiteral("SAVETYPE=UPDATE;"));
    QString message;
    item->GetErrorText(message);
    // A result of -1 shows the message and stops before the save. A result of 1 shows the message
    // and saves all the same; other results go on without one.
    if (verified == -1) {
      UIService()->ShowInfo(message, {});
      return;
    }
    if (verified == 1) UIService()->ShowInfo(message, {});
    IntfPtr<IKel_FJM_TaxItems> list;
    FManager->NewTaxItems(list);
    // SaveObjects takes a list, so the single copy is wrapped in one.
    list->AddTaxItem(item.get());
    QString option = QStringLiteral("SAVETYPE=UPDATE;");
    if (FManager->SaveObjects(list.get(), option, nullptr) != 0) {
      ShowErrorResult(QStringLiteral("报表编辑："), FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
      return;
    }
    // The row's own object takes the saved values, calculated ones included, so the tree keeps
    // pointing at the same object and only the node needs painting again.
    row->AssignFrom(item.get());
    FTree->InvalidateNode(FNode);
    if (FOnSaved) FOnSaved(true);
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
  // The move is made only when the key handling reports that it should follow, so other keys stay
  // with the editor.
  if (EditLinkKeyDown(FTree, key, shift, TEditEndKeys::ReturnOrTab)) EditNextCell();
}

void TPropertyEditLink_TaxBase::EditNextCell() {
  // Tree and node are copied first, so the selection after the attempted move does not depend on
  // members that a new edit may have changed.
  TVirtualStringTree* tree = FTree;
  TVirtualNode* node = FNode;
  // The check-box column (no header text) and columns without a description are passed over.
  const auto editable = [&](int c) {
    const IntfPtr<IColumnInfo> info = ColumnInfoOf(c);
    return info && info->GetFlag(TColumnFlag::Editable);
  };
  if (EditNextEditableCell(tree, node, FColumn, editable, nullptr)) return;
  // In the last row the edited row stays selected.
  if (!tree->GetNextSibling(node)) tree->SetSelected(node, true);
}

TRect TPropertyEditLink_TaxBase::GetBounds() { return FEdit ? FEdit->BoundsRect() : TRect(); }

void TPropertyEditLink_TaxBase::SetBounds(TRect r) {
  if (FEdit && FTree) FEdit->SetBoundsRect(CellEditorBounds(FTree, FColumn, r, 0));
}

void TPropertyEditLink_TaxBase::ProcessMessage(TMessage& message) {
  if (FEdit) FEdit->WindowProc(message);
}
