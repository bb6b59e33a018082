/*
 * Copies the new company into the shared current-company object just long enough for
 * SetRegionCryptType to run, then puts the old content back.
 */
#include "f_FrmNewCompany_SH.h"

#include "RegisteExtraSteps.h"

#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

namespace {

// Puts the current company back when the steps end, also by an exception.
class TCurrentCompanyRestorer {
 public:
  explicit TCurrentCompanyRestorer(IGlobalVars* globals) : FGlobals(globals), FSaved(globals->NewKjywrInfo()) {
    // A copy of the content is needed, as AfterRegiste overwrites the current-company object in
    // place.
    FSaved->AssignFrom(globals->GetCurrentKjywr().get());
  }
  ~TCurrentCompanyRestorer() {
    // An exception leaving a destructor could end the program, so a failed restore is only logged.
    try {
      FGlobals->GetCurrentKjywr()->AssignFrom(FSaved.get());
    } catch (...) {
      LogMessage(FailureText(QStringLiteral("Tfrm_NewCompany_SH.AfterRegiste"), std::current_exception()));
    }
  }

 private:
  IGlobalVars* FGlobals;
  IntfPtr<IKjywrInfo> FSaved;
};

}  // namespace

void Tfrm_NewCompany_SH::AfterRegiste(IKjywrInfo* company, const TRegisteInput& input, IDKDJRegisteInfo&) {
  const IntfPtr<IGlobalVars> globals = GlobalVars();
  {
    const TCurrentCompanyRestorer restorer(globals.get());
    globals->GetCurrentKjywr()->AssignFrom(company);
    SetRegionCryptType(input.Mode);
  }
  // The inner block has ended, so the previous company is current again here.
  RememberRegionCertificate(company);
}
