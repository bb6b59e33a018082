/*
 * Copies one month's rows of one agent from the tax tables to their back-up tables, or back again,
 * with SQL built for each table pair. Both public operations run through Walk, which goes over
 * FTables in order; that list is filled in the constructor. The helpers throw when a statement
 * fails, so the first failure ends the walk, and Walk turns it into an entry in the error list, a
 * log line and the result false.
 */
#include "f_Kel_FJM_AmendDeclare.h"

#include "DeclareTexts.h"
#include "f_Kel_FJM_DeclareIntf.h"

#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {

// A statement failed: the reason goes to the list and the log.
class EStatementFailed : public Exception {
 public:
  EStatementFailed(const QString& sql, const QString& reason) : Exception(reason), Sql(sql) {}
  QString Sql;
};

// The column names of a table, joined by ", ".
QString ColumnList(IDBMechanism& db, const QString& sql) {
  // The callers pass a condition that no row meets; the opened query still knows its fields, and
  // their names are all that is read.
  TraceSQL(sql);
  const IntfPtr<IDBQuery> query = db.NewQuery();
  if (!query->OpenSQL(sql)) throw EStatementFailed(sql, query->GetLastError());
  QStringList names;
  const IntfPtr<IDBFields> fields = query->GetFields();
  for (int32_t i = 0; i < fields->GetCount(); ++i) names << fields->GetField(i)->GetName();
  return names.join(QStringLiteral(", "));
}

// Turns a false result into an exception that carries the statement, so Walk needs no test after
// each call and its log line can quote the SQL.
void Execute(IDBMechanism& db, const QString& sql) {
  TraceSQL(sql);
  const IntfPtr<IDBCommand> command = db.NewCommand();
  command->SetSQL(sql);
  if (!command->Execute()) throw EStatementFailed(sql, command->GetLastError());
}

}  // namespace

TFJMAmendDeclare::TFJMAmendDeclare() {
  // The error list has to exist before InitTablelist, which hands it to Guarded.
  CreateErrorInfo(FErrorInfo);
  InitTablelist();
}

void TFJMAmendDeclare::InitTablelist() {
  TLogScope scope(QStringLiteral("TFJMAmendDeclare.InitTablelist"));
  Guarded(scope, FErrorInfo.get(), [&] {
    FTables = FJMTaxItemTables();
    // The monthly sums are just one more pair at the end, so they are copied last and count in the
    // progress total.
    FTables.append(FJMSummaryTable());
  });
}

bool TFJMAmendDeclare::DoStartAmendDeclare(IFJMDeclareInfo* info, IProgressView* progress) {
  return Walk(TWalk::Backup, info, progress);
}

bool TFJMAmendDeclare::DoRevokeAmend(IFJMDeclareInfo* info, IProgressView* progress) {
  return Walk(TWalk::Restore, info, progress);
}

// Statements that ran before a failure stay in effect inside the caller's transaction, so after
// false the caller must roll back rather than commit a half-copied month.
bool TFJMAmendDeclare::Walk(TWalk walk, IFJMDeclareInfo* info, IProgressView* progressView) {
  const bool backup = walk == TWalk::Backup;
  const QString method = backup ? QStringLiteral("TFJMAmendDeclare.DoStartAmendDeclare")
                                : QStringLiteral("TFJMAmendDeclare.DoRevokeAmend");
  TLogScope scope(method);
  const IntfPtr<IProgressView> progress = ProgressViewOrDefault(progressView);
  const auto finish = [&] { progress->Finish(); };
  return Guarded(scope, FErrorInfo.get(), false, finish, [&] {
    if (!info) throw Exception(QStringLiteral("未指定申报信息。"));
    const IntfPtr<IDBMechanism> db = GetDBMechanism();
    const int32_t kjywrid = GetCurrentKjywr() ? GetCurrentKjywr()->GetKJYWRID() : 0;
    const QString sdyf = info->GetSDYF();
    const int count = static_cast<int>(FTables.size());
    progress->Start(backup ? QStringLiteral("正在备份原有数据") : QStringLiteral("正在恢复原有数据"), count,
                    QStringLiteral("进度"));
    try {
      for (int i = 0; i < count; ++i) {
        const TFJMTaxTable& pair = FTables[i];
        if (backup) {
          progress->SetPosition(progress->GetPosition() + QRandomGenerator::global()->bounded(10) * (i + 1));
          progress->SetHint(Format(QStringLiteral("[%d/%d]正在备份%s表"), {i + 1, count, pair.Table}));
          // The month's old back-up goes first, so that starting a correction again replaces the
          // copy instead of adding the same rows twice.
          Execute(*db, FormatSQL(QStringLiteral("DELETE FROM %s WHERE KJYWRID = %d AND SDYF = %q"),
                                 {pair.BackupTable, kjywrid, sdyf}));
          // The list comes from the table that is read, and it names both sides of the INSERT.
          // Columns are therefore matched by name, not by position, and the target must have every
          // column of the source.
          const QString columns = ColumnList(*db, Format(QStringLiteral("SELECT * FROM %s WHERE 1=0 "), {pair.Table}));
          Execute(*db,
                  FormatSQL(QStringLiteral("INSERT INTO %s(%s) SELECT %s FROM %s WHERE KJYWRID = %d AND SDYF = %q "),
                            {pair.BackupTable, columns, columns, pair.Table, kjywrid, sdyf}));
        } else {
          progress->SetPosition(i);
          progress->SetHint(Format(QStringLiteral("[%d/%d]正在恢复%s表"), {i + 1, count, pair.Table}));
          // The current rows are replaced, not merged. Restoring presumes a back-up of the month:
          // with none, this DELETE leaves the month empty and the INSERT adds nothing.
          Execute(*db, FormatSQL(QStringLiteral("DELETE FROM %s WHERE KJYWRID = %d AND SDYF = %q "),
                                 {pair.Table, kjywrid, sdyf}));
          const QString columns =
              ColumnList(*db, Format(QStringLiteral("SELECT * FROM %s WHERE 1=0"), {pair.BackupTable}));
          Execute(*db,
                  FormatSQL(QStringLiteral("INSERT INTO %s(%s) SELECT %s FROM %s WHERE KJYWRID = %d AND SDYF = %q"),
                            {pair.Table, columns, columns, pair.BackupTable, kjywrid, sdyf}));
          // Has to follow the INSERT, which reads these rows. Afterwards the back-up of the month
          // is used up.
          Execute(*db, FormatSQL(QStringLiteral("DELETE FROM %s WHERE KJYWRID = %d AND SDYF = %q"),
                                 {pair.BackupTable, kjywrid, sdyf}));
        }
      }
    } catch (const EStatementFailed& failed) {
      // The error list gets a general text only; the statement and the database's reason go to the
      // log.
      FErrorInfo->Add(kMessageErrorCode, DeclareTexts::DatabaseFailure());
      LogMessageFmt(method + QStringLiteral(" 执行SQL【%s】异常，原因：%s。"), {failed.Sql, failed.Message()});
      progress->Finish();
      return false;
    }
    progress->Finish();
    // Only the start of a correction is written to the operation log, and only after every table
    // has been copied.
    if (backup)
      GlobalVars()->WriteOperLog(
          Format(QStringLiteral("所得月份[%s]报表类别[%s]：启动更正。"), {sdyf, DeclareTexts::CategoryName()}));
    return true;
  });
}
