// Placeholders for what is built elsewhere and not here yet: each gives
// way to the real definition once that is linked in.

#include "f_FrmCompanyMgrView.h"

#include "Common/Framework/TraceHelpers.h"

// The new-company dialogs: until they are there, no company is added.
__attribute__((weak)) TModalResult ShowNewCompanyDialog(TNewCompanyVariant) {
  LogMessage(QStringLiteral("[TFrmCompanyMgrView.DoAddCompany]添加单位对话框不可用。"));
  return mrCancel;
}
