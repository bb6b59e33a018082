// Stand-ins for what is built beside this work, until it is merged.

#include "f_YKYJView_ReportFill.h"

namespace Wendle {

__attribute__((weak)) void TFrm_YKYJView_ReportFill::DoEditColumn() {}

}  // namespace Wendle
