// The fill view's adding and changing through the report editor, with the
// editor's after-save and navigation callbacks, the double click on a row,
// and the in-cell editor of the grid.

#include "f_YKYJView_ReportFill.h"

#include "YKYJPropertyEditLink.h"
#include "f_YJYKReportEdit.h"
#include "f_YKYJView_Main.h"

#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

namespace Wendle {

namespace {

QString Method(const char* name) { return QStringLiteral("TFrm_YKYJView_ReportFill.%1").arg(QLatin1String(name)); }

// Gives null for a null node, for a node without a data slot and for an object that is no tax
// item, so a caller has one result to test.
IKel_YKYJ_TaxItem* ItemOfNode(TVirtualStringTree* tree, TVirtualNode* node) {
  TObject** slot = node ? tree->GetNodeData<TObject*>(node) : nullptr;
  return slot ? dynamic_cast<IKel_YKYJ_TaxItem*>(*slot) : nullptr;
}

}  // namespace

// The handlers hold a bare pointer to this view, so they may run only while the view lives.
void TFrm_YKYJView_ReportFill::HookEditing() {
  Control(btnAdd)->OnClick = [this](TObject*) { DoAddData(); };
  TVSTEvents* events = FGrid->Events();
  events->SetOnNodeDblClick([this](TObject* data, int level) { GridDblClick(data, level); });
  // The link is handed GridDblClick as well, so a double click it reports from inside an open cell
  // takes the same path as one on a row: the edit is ended first, then DoModify runs.
  events->SetOnCreateEditor([this](TObject*, int, IntfPtr<IVTEditLink>& link) {
    // One link for each edit the grid asks for.
    link = IntfPtr<IVTEditLink>(new TPropertyEditLink_TaxBase(
        FManager.get(), [this](TObject* data, int level) { GridDblClick(data, level); },
        [this](int flag) { DoCellSaved(flag); }));
  });
}

// The editor is opened with no item and mode 0, where DoModify passes an item with 1 or -1.
// DoEditSaved refreshes the view after a save while the editor is open; a result of 0 refreshes it
// once more here.
void TFrm_YKYJView_ReportFill::DoAddData() {
  const TLogScope scope(Method("DoAddData"));
  Guarded(scope, nullptr, [&] {
    if (!FManager || FDeclared) return;
    const int result = ShowYKYJReportEdit(FManager.get(), nullptr, 0, FNbFuncCode,
                                          [this](IKel_YKYJ_TaxItem* item, bool update) { DoEditSaved(item, update); });
    if (result != 0) return;
    ShowCurrentPage();
    ShowTSLHZInfo();
  });
}

// The checked rows decide, not the focused one: none gives a message, one opens the report editor,
// two or more go to DoEditColumn.
void TFrm_YKYJView_ReportFill::DoModify() {
  const TLogScope scope(Method("DoModify"));
  Guarded(scope, nullptr, [&] {
    if (!FManager || !FGrid) return;
    TList* checked = FGrid->GetCheckedDataList();
    if (checked->Count() > 1) {
      // A declared month changes nothing: it says so instead of offering the batch change.
      if (FDeclared) {
        const QString month = GetBaseFuncs()->FormatDate(FSDYF, QStringLiteral("yyyy年MM月"));
        GetUIService()->ShowInfo(QStringLiteral("您本月[%1]数据已经申报，不能修改明细数据！").arg(month), QString());
        return;
      }
      DoEditColumn();
      return;
    }
    if (checked->Count() == 0) {
      GetUIService()->ShowInfo(QStringLiteral("请选择修改数据！"), QString());
      return;
    }
    TVirtualStringTree* tree = FGrid->MainTree();
    auto* data = static_cast<TObject*>(checked->Get(0));
    // DoEditNavigate steps from the focused node, and the checked row need not be that node, so it
    // gets the focus before the editor opens.
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNextSibling(node)) {
      TObject** slot = tree->GetNodeData<TObject*>(node);
      if (slot && *slot == data) {
        tree->ClearSelection();
        tree->SetSelected(node, true);
        tree->SetFocusedNode(node);
      }
    }
    auto* item = dynamic_cast<IKel_YKYJ_TaxItem*>(data);
    if (!item) throw Exception(QStringLiteral("表格数据的关联对象为NIL！"));
    // While the editor is open, navigation can move the focus and DoEditSaved can show the page
    // again. The pointer kept here is therefore only compared with the nodes the tree has
    // afterwards and never followed; if none matches, the focus stays where it is.
    TVirtualNode* remembered = tree->FocusedNode();
    // A declared month still opens a single row, with mode -1 in place of 1.
    const int result = ShowYKYJReportEdit(
        FManager.get(), item, FDeclared ? -1 : 1, FNbFuncCode,
        [this](IKel_YKYJ_TaxItem* saved, bool update) { DoEditSaved(saved, update); },
        [this](IKel_YKYJ_TaxItem*, bool next, IntfPtr<IKel_YKYJ_TaxItem>& out, bool& atEnd, bool& atStart) {
          DoEditNavigate(next, out, atEnd, atStart);
        });
    if (result != 0) return;
    ShowTSLHZInfo();
    if (remembered && FGrid->MainTree()->GetFirst()) {
      for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNextSibling(node))
        if (node == remembered) {
          tree->SetFocusedNode(node);
          tree->SetSelected(node, true);
        }
    }
  });
}

// A changed item is already in the list, so a repaint with new footer and totals is enough. A new
// one needs the page taken again, and the main form is told by a posted message, which it handles
// after this callback has returned.
void TFrm_YKYJView_ReportFill::DoEditSaved(IKel_YKYJ_TaxItem*, bool update) {
  if (update) {
    FGrid->RefreshView();
    ApplyFooterTexts();
    ShowTSLHZInfo();
    return;
  }
  ShowCurrentPage();
  if (IsWindow(FMainForm)) PostMessage(FMainForm, CONST_UI_MSG_RefreshMain, 0, 0);
}

void TFrm_YKYJView_ReportFill::ShowCurrentPage() {
  // The page is taken again from the loaded items, which an insert added to.
  const IntfPtr<IPageInfo> pages = FManager->GetPageInfo();
  // A current page of 0 is lifted to 1; page 3 stays 3.
  pages->GoToPage(std::max(1, pages->GetCurrentPage()));
  ShowGridData(false, false);
}

// The item is read after the move, from whichever row then has the focus. Asked for the next row
// with none left, more is false, so atEnd becomes true and atStart stays false; asked for the
// previous one, the two change places.
void TFrm_YKYJView_ReportFill::DoEditNavigate(bool next, IntfPtr<IKel_YKYJ_TaxItem>& item, bool& atEnd, bool& atStart) {
  TVirtualStringTree* tree = FGrid->MainTree();
  const bool more = next ? VSTSelectNextNode(tree) : VSTSelectPrevNode(tree);
  item = ItemOfNode(tree, tree->FocusedNode());
  atEnd = next && !more;
  atStart = !next && !more;
}

void TFrm_YKYJView_ReportFill::DoCellSaved(int flag) {
  if (flag != 1) return;
  // The row was repainted by the editor; the footer and the totals follow it.
  FGrid->RefreshView();
  ApplyFooterTexts();
  ShowTSLHZInfo();
}

void TFrm_YKYJView_ReportFill::GridDblClick(TObject*, int) {
  if (FGrid->GetCheckedDataList()->Count() == 0) return;
  TVirtualStringTree* tree = FGrid->MainTree();
  // An open cell edit must end before the report editor opens on the same item. If the cell
  // refuses to close, the double click is dropped and the edit goes on.
  if (tree->IsEditing() && !tree->EndEditNode()) return;
  DoModify();
}

}  // namespace Wendle
