// The dialog of invalid reduction summaries and its one instance.

#include "f_FrmFJMJMSXErrDlg.h"

#include "f_FJMPublic.h"
#include "f_FrmFJMJMSXMgr.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "CONTROLS/Grid/f_VSTPublic.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace {

// Set on the first showing and reset by the destructor, so it never outlives the form it points
// to.
TfrmJMSXErrDlg* gDialog = nullptr;

struct TColumnRow {
  const char16_t* Caption;
  int Width;
};
// The order is fixed by CellText, which takes columns 0 to 3 as the person's and column 4 as the
// error text. The widths add up to 936 of the grid panel's 938 pixels.
const TColumnRow kColumns[] = {
    {u"工号", 80}, {u"姓名", 120}, {u"证照类型", 100}, {u"证照号码", 160}, {u"错误信息", 476}};

}  // namespace

void ShowJMSXErrorList(IKel_FJM_JMSummarys* summaries) {
  const TLogScope scope(QStringLiteral("ShowJMSXErrorList"));
  Guarded(scope, nullptr, [&] {
    if (!gDialog) gDialog = CreateForm<TfrmJMSXErrDlg>(UIApplication().Owner());
    // The form is reused between calls, so the list has to be replaced before each showing;
    // FormShow then sizes the grid from it.
    gDialog->Summaries = summaries;
    gDialog->ShowModal();
  });
}

// Null until the list has been shown for the first time, and again once the form is destroyed.
TfrmJMSXErrDlg* TfrmJMSXErrDlg::Instance() { return gDialog; }

TfrmJMSXErrDlg::TfrmJMSXErrDlg(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("frmJMSXErrDlg"));
  SetCaption(QStringLiteral("错误减免信息"));
  lblSysTitle->SetCaption(QStringLiteral("错误提示"));
  lblSysTitle->SetWidth(300);
  SetClientWidth(978);
  SetClientHeight(421);
  auto* client = new TPanel(this);
  client->SetParent(this);
  client->SetAlign(alClient);
  client->SetBevelOuter(bvNone);
  client->SetColor(clWhite);
  auto* label = new TLabel(this);
  label->SetParent(client);
  label->SetBounds(20, 12, 900, 20);
  label->SetCaption(QStringLiteral("以下纳税人未填写减免税额或免税所得，但填写了减免事项附表，请处理："));
  auto* gridPanel = new TPanel(this);
  gridPanel->SetParent(client);
  gridPanel->SetBevelOuter(bvNone);
  gridPanel->SetBounds(20, 40, 938, 290);
  VSTErrInfo = new TVirtualStringTree(this);
  VSTErrInfo->SetName(QStringLiteral("VSTErrInfo"));
  VSTErrInfo->SetParent(gridPanel);
  VSTErrInfo->SetAlign(alClient);
  for (const TColumnRow& row : kColumns) {
    TVirtualTreeColumn* column = VSTErrInfo->Header()->Columns()->Add();
    column->SetText(QString::fromUtf16(row.Caption));
    column->SetWidth(row.Width);
  }
  VSTErrInfo->Header()->SetOptions(VSTErrInfo->Header()->Options() | hoVisible | hoAutoResize);
  // The error column, the last one, takes up the width that is left over.
  VSTErrInfo->Header()->SetAutoSizeIndex(4);
  TVstUtils::InitVstStyle(VSTErrInfo, 0);
  VSTErrInfo->SetDefaultNodeHeight(30);
  VSTErrInfo->Header()->SetHeight(36);
  // The tree is flat, so a node's index among the root nodes is also the index of its summary in
  // the list.
  VSTErrInfo->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    CellText(static_cast<int>(node->Index), column, text);
  };
  btnClear = MakeKelButton(this, pnl_Bottom, "btnClear", QStringLiteral("立即清除"), 790, 10, 88, 32);
  btnClear->OnClick = [this](TObject* sender) { btnClearClick(sender); };
  btnCancel = MakeKelButton(this, pnl_Bottom, "btnCancel", QStringLiteral("关闭"), 890, 10, 60, 32);
  btnCancel->OnClick = [this](TObject* sender) { btnCancelClick(sender); };
  OnShow = [this](TObject* sender) {
    Tfrm_CustomedDlg::FormShow(sender);
    FormShow(sender);
  };
}

TfrmJMSXErrDlg::~TfrmJMSXErrDlg() {
  // The test keeps the destruction of some other instance from clearing the pointer. After a
  // reset, the next call creates a new form.
  if (gDialog == this) gDialog = nullptr;
}

void TfrmJMSXErrDlg::FormShow(TObject*) {
  VSTErrInfo->BeginUpdate();
  VSTErrInfo->Clear();
  // Only the number of rows is set; the texts are fetched from the list when cells are drawn.
  // Without a list the grid is empty.
  VSTErrInfo->SetRootNodeCount(Summaries ? static_cast<unsigned>(Summaries->GetCount()) : 0);
  VSTErrInfo->EndUpdate();
}

void TfrmJMSXErrDlg::CellText(int row, int column, QString& text) {
  const IntfPtr<IKel_FJM_JMSummary> summary = Summaries ? Summaries->GetItem(row) : nullptr;
  if (!summary) return;
  if (column < 4) {
    text = PersonColumnText(summary->GetNsrItem().get(), column);
  } else if (column == 4) {
    // The message names the amount that is absent: 0 stands for the reduction amount and 1 for the
    // tax-free income. Other values leave the cell blank.
    text = summary->GetJMFS() == 0   ? QStringLiteral("未填写减免税额，无需填写减免事项附表")
           : summary->GetJMFS() == 1 ? QStringLiteral("未填写免税所得，无需填写减免事项附表")
                                     : QString();
  }
}

void TfrmJMSXErrDlg::btnClearClick(TObject*) {
  const TLogScope scope(QStringLiteral("TfrmJMSXErrDlg.btnClearClick"));
  Guarded(scope, nullptr, [&] {
    // A declared month keeps its matters.
    const IntfPtr<IFJMDeclareManager> declare = FJMDeclareManager();
    if (declare && declare->IsDeclared()) {
      GetUIService()->ShowInfo(QStringLiteral("您本月[%1]数据已经申报，不能删除数据！").arg(declare->GetSDYF()),
                               QString());
      return;
    }
    const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
    // The option string turns this save call into a deletion of the whole list. Any result but 0
    // is treated as failure: the errors are shown, and the dialog stays open with its rows.
    if (manager->SaveObjects(Summaries.get(), QStringLiteral("SAVETYPE=DELETE;"), nullptr) != 0) {
      IntfPtr<IErrorInfo> errors;
      manager->GetErrorInfo(errors);
      ShowErrorResult(QStringLiteral("清除失败"), errors.get(), QStringLiteral("关闭"));
      return;
    }
    // The list is the caller's own object, so emptying it is visible there too. It happens only
    // after the deletion has succeeded, and the modal result then closes the dialog.
    Summaries->Clear();
    SetModalResult(mrOk);
  });
}

// Closing this way deletes nothing and leaves the caller's list as it is.
void TfrmJMSXErrDlg::btnCancelClick(TObject*) { Close(); }
