/*
 * Decides between joining an open transaction and owning a new one; when joining, neither keep nor
 * restore runs, so rollback and undo stay with the transaction's opener.
 */
#include "SaveTransaction.h"

#include "DBMechanismIntf.h"
#include "GlobalVarsGetters.h"

int32_t RunInSaveTransaction(IErrorInfo& errors, const std::function<int32_t()>& save,
                             const std::function<TSaveUndo()>& keep) {
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  if (db->InTransaction()) return save();
  const TSaveUndo restore = keep();
  if (!db->BeginTransaction()) {
    errors.Add(kMessageErrorCode, QStringLiteral("开启数据库事务失败：") + db->GetLastError());
    return -1;
  }
  int32_t result = -1;
  try {
    result = save();
  } catch (...) {
    db->Rollback();
    restore();
    throw;
  }
  if (result == 0 && !db->Commit()) {
    errors.Add(kMessageErrorCode, QStringLiteral("提交数据库事务失败：") + db->GetLastError());
    result = -1;
  }
  if (result != 0) {
    // A failed Commit may have ended the transaction already, hence the check before rolling back.
    if (db->InTransaction()) db->Rollback();
    restore();
  }
  return result;
}
