/*
 * Records a product's version by trying an UPDATE first and inserting a row only when the UPDATE
 * matched none. Both statements share one lambda that binds the same four named parameters.
 */
#include "VersionStore.h"

#include "GlobalVars.h"

#include "Common/Framework/DBMechanismIntf.h"

bool TVersionStore::SetVersion(const QString& kind, const QString& productCode, const QString& description,
                               const QString& version) {
  const IntfPtr<IDBMechanism> db = THostSingleton<TGlobalVars>::Instance()->GetDBMechanism();
  const auto run = [&](const QString& sql) {
    const IntfPtr<IDBCommand> command = db->NewCommand();
    command->SetSQL(sql);
    const IntfPtr<IDBParams> params = command->GetParams();
    params->SetTextParam(QStringLiteral("CSLX"), kind);
    params->SetTextParam(QStringLiteral("CSM"), productCode);
    params->SetTextParam(QStringLiteral("CSMC"), description);
    params->SetTextParam(QStringLiteral("CSZ"), version);
    // -1 marks a failed statement, keeping it distinct from 0, which means that no row was
    // changed.
    return command->Execute() ? command->RowsAffected() : -1;
  };
  const int32_t updated = run(QStringLiteral("UPDATE CSB SET CSMC=:CSMC, CSZ=:CSZ WHERE CSLX=:CSLX AND CSM=:CSM"));
  // A failed UPDATE returns false here and never falls through to the INSERT.
  if (updated != 0) return updated > 0;
  return run(QStringLiteral("INSERT INTO CSB (CSLX, CSM, CSMC, CSZ) VALUES (:CSLX, :CSM, :CSMC, :CSZ)")) == 1;
}
