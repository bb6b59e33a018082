// Where the workspace and the wage fill view ask for the special additional
// deductions: the automatic download a second after the workspace opens,
// and the monthly reminder when the wage kind's fill view opens.

#include "f_YKYJView_Main.h"
#include "f_YKYJView_ReportFill.h"
#include "f_ZXFJKCPublic.h"

namespace Wendle {

void Tfrm_YKYJView_Main::CheckZxfjkcXiazStatus() { Wendle::CheckZxfjkcXiazStatus(); }

void TFrm_YKYJView_ReportFill::ShowZxfjkcHintInZCGZXJ() { Wendle::ShowZxfjkcHintInZCGZXJ(); }

}  // namespace Wendle
