#include "f_FrmEditCol.h"
#include "f_VstGridView.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/SysConfigIntf.h"

// The batch column edit's entry: the dialog filled from a grid viewer and the
// settings, and the choice turned into the result record. Apart from the
// dialog's unit, whose buttons' names would clash with the tree's.

// --- the entry

bool ShowEditCol(TVSTGridViewer* viewer, const QString& caption, TEditColResult& result, bool basicDeduction) {
  result.ColumnCaption.clear();
  result.ColumnIndex = 0;
  auto* dialog = CreateForm<TFrm_EditCol>(nullptr);
  bool ok = false;
  try {
    dialog->SetCaption(caption);
    dialog->SetTitle(caption);
    bool pension = false;
    try {
      pension = GetSysConfig()->GetTaxDeferredPension();
    } catch (const Exception&) {
    }
    std::vector<TEditColColumn> columns;
    for (int i = 0; i < viewer->Columns()->Count(); ++i) {
      const TVSTColumn* c = viewer->Columns()->GetColumn(i);
      columns.push_back({.Caption = c->Caption(),
                         .FieldName = c->FieldName(),
                         .Visible = c->Visible(),
                         .Fixed = c->Fixed(),
                         .ReadOnly = c->ReadOnly(),
                         .ValueKind = c->ValueKind()});
    }
    const TVSTColumn* focused = viewer->GetFocusedColumn();
    dialog->FillColumns(columns, focused ? focused->Caption() : QString(),
                        static_cast<int>(viewer->MainTree()->SelectedCount()), basicDeduction, pension);
    Currency basic;
    QString region;
    try {
      basic = GetAmountCodeDict()->GetStandardDeduction();
    } catch (const Exception&) {
    }
    try {
      // Without the host's platform manager there is no region code.
      if (IntfPtr<IPlatformManager> platform = GetPlatform()) region = platform->GetCurrentXZQHDM();
    } catch (const Exception&) {
    }
    dialog->FillDeductionStandards(basic, region);
    if (dialog->ShowModal() == mrOk) {
      result.ColumnCaption = dialog->CBoxCol->GetText().left(50);
      result.ColumnIndex = viewer->Columns()->IndexOfCaption(dialog->CBoxCol->GetText());
      result.Value = dialog->EditValue->GetText().left(20);
      result.Operator = dialog->Operator();
      result.Scope = dialog->Scope();
      ok = true;
    }
  } catch (...) {
    FreeObject(dialog);
    throw;
  }
  FreeObject(dialog);
  return ok;
}
