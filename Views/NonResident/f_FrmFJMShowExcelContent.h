#pragma once

// What an import of non-resident rows made of a file: the resident result
// view in a smaller layout. One fixed tip, the two tabs, and a pager bar that
// holds the page controls and, at its right end, the export, re-check and
// submit buttons. The view has no closing buttons: it lives inside the list
// view until that frees it. The page size applies on Enter or on leaving
// the edit.

#include "CONTROLS/Grid/f_FrmYKYJShowExcelContent.h"

class TfrmFJMShowExcelContent : public TfrmYKYJShowExcelContent {
 public:
  explicit TfrmFJMShowExcelContent(TComponent* owner);

  // The size typed into the edit, unless the pagers already have it.
  void ApplyPageSize();

 private:
  void LayoutBar();
};

namespace f_FrmFJMShowExcelContent {

// The view inside the calling form, shown; the caller keeps and frees it.
TfrmFJMShowExcelContent* ShowImportExcelResult(TWinControl* callingForm, const QString& fileName, IBaseVSTMgr* succMgr,
                                               IBaseVSTMgr* failMgr, TExcelColumnInfoRecs* list,
                                               TExportErrorsEvent onExportErrors, TReCheckEvent onReCheck,
                                               TSaveDataEvent onSaveData);

}  // namespace f_FrmFJMShowExcelContent
