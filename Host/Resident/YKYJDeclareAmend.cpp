// Corrections of an accepted resident declaration: starting one keeps the
// month's items, computed rows and schedules in back-up tables and adds a correction
// record; revoking it puts the rows back and removes the record. Each runs
// in one transaction.

#include "YKYJDeclareManager.h"
#include "YKYJManagerKind.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/DateTime.h"

namespace {

// The tables a correction keeps: the kinds' item tables and their
// calculation tables, each once, and the three schedules' tables.
QStringList MonthTables() {
  // The item tables come first and are extended below, so CopyMonth handles them before the
  // calculation and schedule tables.
  QStringList tables = YKYJItemTables();
  for (int kind = 0; kind < ykCount; ++kind) {
    const QString table = QLatin1String(YKYJKind(static_cast<TYKYJKind>(kind)).CalcTableName);
    // Kinds may share a calculation table, and a repeat would lose data on restore: the first pass
    // refills the table and empties its back-up, so a second pass would delete the refilled rows
    // and copy back nothing.
    if (!tables.contains(table)) tables << table;
  }
  tables << QStringLiteral("Kel_YKYJ_JMSXB") << QStringLiteral("Kel_YKYJ_SYJKBXB")
         << QStringLiteral("Kel_YKYJ_SYYLBXB");
  return tables;
}

}  // namespace

// Moves one month of the current agent between each table and its twin named with the suffix BG;
// restore picks the direction. It stops at the first failing statement and leaves earlier tables
// changed, so it must run inside the caller's transaction.
bool TYKYJDeclareManager::CopyMonth(const QString& month, bool restore) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  const QString where = QStringLiteral(" WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF");
  for (const QString& table : MonthTables()) {
    const QString backup = table + QStringLiteral("BG");
    const QString from = restore ? backup : table;
    const QString to = restore ? table : backup;
    // The target's rows go first, so that rows left from an earlier correction are not mixed with
    // the new copy. SELECT * matches columns by position, so a column added to a table must be
    // added to its BG table at the same place.
    QStringList statements{QStringLiteral("DELETE FROM %1").arg(to) + where,
                           QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(to, from) + where};
    // The back-up is emptied only after its rows have been copied back, hence its place at the end
    // of the list.
    if (restore) statements << QStringLiteral("DELETE FROM %1").arg(backup) + where;
    for (const QString& sql : statements) {
      // One command serves all statements, so both parameters are bound again after each change of
      // SQL.
      command->SetSQL(sql);
      command->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
      command->GetParams()->SetTextParam(QStringLiteral("SDYF"), month);
      if (command->Execute()) continue;
      LogSQLError(command->GetSQL(), command->GetLastError());
      FErrorInfo->Add(kMessageErrorCode,
                      restore ? QStringLiteral("恢复更正前数据失败！") : QStringLiteral("备份更正前数据失败！"));
      return false;
    }
  }
  return true;
}

bool TYKYJDeclareManager::DoStartAmend(IKel_DeclareInfo& info, IProgressView& progress) {
  progress.Start(QStringLiteral("正在启动申报更正，请稍候..."), 100, QStringLiteral("进度"));
  const IntfPtr<IKel_DeclareInfo> correction = NewDeclareInfo();
  // The correction starts as a full copy, so the totals and the month carry over; the setters
  // below then clear what belongs to the earlier sending and its feedback.
  correction->AssignFrom(&info);
  correction->SetSBLX(SBLX_Correction);
  // LoadData takes the highest SBCS of a month, so this makes the correction the month's current
  // record: after a first declaration with 1, the correction gets 2 and the row with 1 stays
  // stored.
  correction->SetSBCS(info.GetSBCS() + 1);
  correction->SetSBBZ(SBBZ_New);
  correction->SetSBFKBZ(SBFKBZ_None);
  correction->SetZFBZ(ZFBZ_NotVoided);
  correction->SetKKFKBZ(KKFKBZ_NotDeducted);
  correction->SetSBFKXX(QString());
  correction->SetKKFKXX(QString());
  correction->SetZFPCH(QString());
  correction->SetYZPZXH(QString());
  correction->SetYHDZSPHM(QString());
  correction->SetMD5BM(QString());
  correction->SetSBSJ(MinDateTime);
  correction->SetFKSJ(MinDateTime);
  correction->SetKJYF(CurrentWithholdingMonth());
  Renumber(*correction);
  // The rows are copied before the record is stored, and a failed copy skips Store. Either failure
  // gives -1, so no correction is begun without its back-up.
  const int32_t result = RunInSaveTransaction(
      *FErrorInfo, [&]() -> int32_t { return CopyMonth(info.GetSDYF(), false) && Store(*correction) ? 0 : -1; },
      [] { return TSaveUndo([] {}); });
  progress.Finish();
  if (result != 0) return false;
  // The caller's object takes over the correction only once the transaction has succeeded; after a
  // failure it still describes the accepted declaration.
  info.AssignFrom(correction.get());
  WriteOperLog(info, QStringLiteral("启动更正。"));
  return true;
}

bool TYKYJDeclareManager::DoRevokeAmend(IKel_DeclareInfo& info, IProgressView& progress) {
  progress.Start(QStringLiteral("正在撤销申报更正，请稍候..."), 100, QStringLiteral("进度"));
  const int32_t result = RunInSaveTransaction(
      *FErrorInfo,
      [&]() -> int32_t {
        // The rows are put back first; if that fails, the correction record is not deleted.
        // CopyMonth works on the current agent while the delete uses the record's own, so info
        // must belong to the current agent.
        if (!CopyMonth(info.GetSDYF(), true)) return -1;
        const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
        command->SetSQL(
            QStringLiteral("DELETE FROM Kel_YKYJ_SBZB WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF AND SBCS = :SBCS"));
        command->GetParams()->SetParam(QStringLiteral("KJYWRID"), info.GetKJYWRID());
        command->GetParams()->SetTextParam(QStringLiteral("SDYF"), info.GetSDYF());
        // SBCS limits the delete to this correction: with records 1 and 2 stored, revoking 2
        // leaves 1, which LoadData then finds as the latest.
        command->GetParams()->SetParam(QStringLiteral("SBCS"), info.GetSBCS());
        if (command->Execute()) return 0;
        LogSQLError(command->GetSQL(), command->GetLastError());
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("删除更正申报记录失败！"));
        return -1;
      },
      [] { return TSaveUndo([] {}); });
  progress.Finish();
  if (result != 0) return false;
  IntfPtr<IKel_DeclareInfo> previous;
  LoadData(info.GetSDYF(), previous);
  // LoadData leaves previous null both when no record remains and when reading fails; info then
  // keeps its values. Otherwise the log entry below is written for the record that is current
  // again.
  if (previous) info.AssignFrom(previous.get());
  WriteOperLog(info, QStringLiteral("撤销更正。"));
  return true;
}
