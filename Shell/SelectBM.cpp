/*
 * Shows a company's departments in a modal grid and hands the clicked one back to the caller.
 * Select stores the list, sets the row count and blocks in ShowModal; the grid then asks CellText
 * for its texts by node index. A left click sets FResult and closes the dialog, while the close
 * button clears it, and Select passes on whatever FResult holds. The form can be used again, so
 * each call resets the list, the rows and the result first.
 */
#include "SelectBM.h"

#include "BalloonPopup.h"
#include "ShellComponents.h"
#include "f_Kel_AppEntry.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace {

// Index of the "操作" column in kColumns; it has to follow when columns are added or moved.
constexpr int kEnterColumn = 3;
constexpr TColor kLinkColor = 14456670;

// clang-format off
const struct { const char16_t* Caption; int Width; } kColumns[] = {
    {u"序号", 60}, {u"部门编号", 120}, {u"部门名称", 220}, {u"操作", 100},
};
// clang-format on

}  // namespace

Tfrm_SelectBM::Tfrm_SelectBM(TComponent* owner) : TOwnerHeldForm(owner) {
  SetClientSize(560, 360);
  SetPosition(poScreenCenter);
  lblSysTitle->SetCaption(QStringLiteral("选择部门"));
  sbtn_Close->OnClick = [this](TObject*) {
    FResult = nullptr;
    SetModalResult(mrCancel);
  };
  // No confirming button is needed, since a click on a row is already the choice.
  pnl_bottom->SetVisible(false);
  VSTMain = ShellComponent<TVirtualStringTree>(this, pnl_client, "VSTMain");
  VSTMain->SetAlign(alClient);
  for (const auto& c : kColumns) {
    TVirtualTreeColumn* column = VSTMain->Header()->Columns()->Add();
    column->SetText(QString::fromUtf16(c.Caption));
    column->SetWidth(c.Width);
  }
  VSTMain->Header()->SetOptions(VSTMain->Header()->Options() | hoVisible);
  TVstUtils::InitVstStyle(VSTMain, 40);
  VSTMain->SetSelectionOptions(VSTMain->SelectionOptions() | toFullRowSelect);
  VSTMain->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    text = CellText(node, column);
  };
  VSTMain->OnPaintText = [](TVirtualStringTree*, TCanvas* canvas, TVirtualNode*, int column, TVSTTextType) {
    // Only the look of a link: the click handler ignores the column, so the whole row reacts.
    if (column != kEnterColumn) return;
    canvas->Font()->SetColor(kLinkColor);
    canvas->Font()->SetStyle(canvas->Font()->Style() | fsUnderline);
  };
  VSTMain->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
    VSTMain->SetCursor(VSTMain->GetHitTestInfoAt(x, y).HitColumn == kEnterColumn ? crHandPoint : crDefault);
  };
  VSTMain->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button == mbLeft) VSTMainClick(x, y);
  };
}

Tfrm_SelectBM::~Tfrm_SelectBM() { ForgetLoginView(this); }

// The node index is the position in FDepartments. It counts from 0, so the first row shows "1". A
// missing node, list or department gives an empty text.
QString Tfrm_SelectBM::CellText(TVirtualNode* node, int column) const {
  if (!node || !FDepartments) return {};
  const IntfPtr<IKjywrInfo> department = FDepartments->GetKjywrInfo(static_cast<int32_t>(node->Index));
  if (!department) return {};
  switch (column) {
    case 0:
      return QString::number(node->Index + 1);
    case 1:
      return department->GetValue(QStringLiteral("BMBH"));
    case 2:
      return department->GetValue(QStringLiteral("BMMC"));
    default:
      return QStringLiteral("进入");
  }
}

void Tfrm_SelectBM::DoShow() {
  Tfrm_CustomDlgNew::DoShow();
  ForceForeground(this);
}

void Tfrm_SelectBM::VSTMainClick(int x, int y) {
  TVirtualNode* node = VSTMain->GetNodeAt(x, y);
  if (!node || !FDepartments) return;
  // A click beside the rows has returned above. If the list yields no department here, the dialog
  // stays open.
  FResult = FDepartments->GetKjywrInfo(static_cast<int32_t>(node->Index));
  if (FResult) SetModalResult(mrOk);
}

void Tfrm_SelectBM::Select(IKjywrInfos* departments, IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("Tfrm_SelectBM.Select"));
  // Cleared before the guarded part, so the caller gets null if the user closes the dialog or that
  // part ends early.
  company = nullptr;
  Guarded(scope, nullptr, [&] {
    VSTMain->Clear();
    // The list is set before the row count, because new rows draw their texts from it.
    FDepartments = departments;
    FResult = nullptr;
    VSTMain->SetRootNodeCount(departments ? static_cast<unsigned>(departments->GetCount()) : 0);
    SetPosition(poScreenCenter);
    ShowModal();
    company = FResult;
    FResult = nullptr;
  });
}
