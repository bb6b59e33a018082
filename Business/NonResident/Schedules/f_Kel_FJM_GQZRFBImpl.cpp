// The equity-transfer schedule manager service: its registration, the
// factories of its records, the check before declaring and the emptying of
// its lists.

#include "f_Kel_FJM_GQZRFBImpl.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"

namespace {

const QString kFullCheck = QStringLiteral("CHECK=ALL;");

}  // namespace

QString GQZRFBMethod(const char* step) { return QStringLiteral("TFJM_GQZRFB_Manager.") + QLatin1String(step); }

QString GQZRFBDeclareMonth() {
  if (const IntfPtr<IKel_FJM_CategoryManager> categories = Kel_FJM_CategoryManager())
    if (const IntfPtr<IFJMDeclareManager> declare = categories->GetDeclareManager()) return declare->GetSDYF();
  return {};
}

void GQZRFBStatementFailed(IErrorInfo& errors, const char* step, const QString& sql, const QString& reason) {
  errors.Add(kMessageErrorCode, kGQZRFBDatabaseFailure);
  LogMessage(Format(QStringLiteral("%s 执行SQL【%s】异常，原因：%s。"), {GQZRFBMethod(step), sql, reason}));
}

TFJM_GQZRFB_Manager::TFJM_GQZRFB_Manager() { CreateErrorInfo(FErrorInfo); }

// --- The check before declaring

// The month is loaded again when it is not the one loaded last, and every
// schedule must pass its own check in full: a schedule never filled, or a
// term without a transferee, would otherwise fail only inside the declaration.
bool TFJM_GQZRFB_Manager::GetCanDeclare() {
  const TLogScope scope(GQZRFBMethod("GetCanDeclare"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const bool loaded =
        FLoaded && FItems->GetCount() > 0 && FMonth == GQZRFBDeclareMonth() && FAgentId == CurrentAgentId();
    if (!loaded && !DoInit(nullptr)) return false;
    const IntfPtr<IZZLXCodeDict> zzlx = GetZZLXCodeDict();
    QStringList lines;
    for (int i = 0; i < FItems->GetCount(); ++i) {
      const IntfPtr<IFJM_GQZR_Item> schedule = FItems->GetItem(i);
      QString error;
      if (!schedule || schedule->Verify(kFullCheck, error)) continue;
      lines << Format(QStringLiteral("证照类型[%s] 证照号码[%s] 姓名[%s] 原因：%s"),
                      {zzlx ? zzlx->GetCaption(schedule->GetZZLX()) : schedule->GetZZLX(), schedule->GetZZHM(),
                       schedule->GetXM(), error});
    }
    if (lines.isEmpty()) return true;
    FErrorInfo->Add(kMessageErrorCode, lines.join(QStringLiteral("\r\n")));
    return false;
  });
}

void TFJM_GQZRFB_Manager::ClearItems() {
  FItems->Clear();
  FInvalidItems->Clear();
  FKeys.clear();
  FErrorInfo->Clear();
  FLoaded = false;
}

// --- Registration

namespace {

void RegisterGQZRFBManager() { RegisterServiceClass(IFJM_GQZRFB_Manager::IID, BREVIK_CLASS_REF(TFJM_GQZRFB_Manager)); }

void UnregisterGQZRFBManager() { UnregisterServiceClass(IFJM_GQZRFB_Manager::IID); }

const TUnitRegistration gRegistration(&RegisterGQZRFBManager, &UnregisterGQZRFBManager);

}  // namespace

BREVIK_PROPERTIES(TFJM_GQZRFB_Manager) {}
