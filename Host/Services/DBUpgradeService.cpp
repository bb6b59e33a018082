/*
 * Brings a database up to date from a signed upgrade file. Upgrade checks the signature before it
 * touches the database, creates the table DBUPGRADESTEP if needed and reads from it which steps
 * have run. Each remaining step is executed in file order, in one transaction with the row that
 * records it. The first failure ends the run with -1 and its reason in FLastError; steps committed
 * before it stay, so a later run goes on from there.
 */
#include "DBUpgradeService.h"

#include "HostClasses.h"
#include "UpgradeFile.h"
#include "UpgradePublicKey.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

namespace {

// IF NOT EXISTS lets this run at the start of every upgrade. Step ids need only be unique within a
// product, so two products may both have a step "1".
constexpr const char* kCreateStepTable =
    "CREATE TABLE IF NOT EXISTS DBUPGRADESTEP (PRODUCT TEXT NOT NULL, STEPID TEXT NOT NULL, VERSION TEXT, "
    "RUNTIME TEXT, UNIQUE (PRODUCT, STEPID))";

QByteArray PublicKey() {
  return QByteArray(reinterpret_cast<const char*>(kUpgradePublicKey), sizeof(kUpgradePublicKey));
}

// The product the file names, read from the opening tag (outside the signed part).
QString ProductOf(const QByteArray& file) {
  // The search works on the raw bytes; 9 is the length of the text searched for, so start is the
  // first byte of the value. A missing attribute or closing quote gives an empty product.
  const qsizetype at = file.indexOf("product=\"");
  if (at < 0) return {};
  const qsizetype start = at + 9;
  const qsizetype end = file.indexOf('"', start);
  return end < 0 ? QString() : QString::fromUtf8(file.mid(start, end - start));
}

// The table must already exist. Failures throw and don't return an empty set, which Upgrade would
// take to mean that no step has run, and it would repeat them all.
QSet<QString> StepsRun(IDBMechanism& db, const QString& product) {
  const IntfPtr<IDBQuery> query = db.NewQuery();
  if (!query) throw Exception(db.GetLastError());
  query->SetSQL(QStringLiteral("SELECT STEPID FROM DBUPGRADESTEP WHERE PRODUCT = :PRODUCT"));
  query->GetParams()->SetTextParam(QStringLiteral("PRODUCT"), product);
  if (!query->Open()) throw Exception(query->GetLastError());
  QSet<QString> run;
  for (query->First(); !query->Eof(); query->Next()) run.insert(query->Fields(0)->AsString());
  return run;
}

}  // namespace

const TClassRef* TDBUpgradeService::ClassRef() { return BREVIK_CLASS_REF(TDBUpgradeService); }

// Keeps and logs the reason, and returns -1 so that a caller can leave with "return Fail(...)".
int32_t TDBUpgradeService::Fail(const QString& reason) {
  FLastError = reason;
  LogMessage(QStringLiteral("[TDBUpgradeService.Upgrade]") + reason);
  return -1;
}

int32_t TDBUpgradeService::Upgrade(const QString& fileName, IDBMechanism* database, IInterface*) {
  const TLogScope scope(QStringLiteral("TDBUpgradeService.Upgrade"));
  FLastError.clear();
  return Guarded(
      scope, nullptr, int32_t{-1}, [&](const QString& failure) { FLastError = failure; },
      [&] {
        if (!database) return Fail(QStringLiteral("未指定要升级的数据库。"));
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
          return Fail(QStringLiteral("升级文件【%1】不存在或无法读取。").arg(fileName));
        const QByteArray data = file.readAll();
        const QByteArray signedSteps = SignedUpgradeSteps(data);
        // An empty signed part is refused before the signature is even checked. No statement has
        // been sent to the database up to this point.
        if (signedSteps.isEmpty() || !VerifyUpgradeSignature(signedSteps, UpgradeSignature(data), PublicKey()))
          return Fail(QStringLiteral("升级文件【%1】的签名无效，未执行任何升级。").arg(fileName));
        // The steps are read from signedSteps and not from the whole file, so the SQL that runs is
        // exactly what the signature covers.
        const std::vector<TUpgradeStep> steps = ReadUpgradeSteps(signedSteps);
        const QString product = ProductOf(data);

        const IntfPtr<IDBCommand> command = database->NewCommand();
        if (!command) return Fail(database->GetLastError());
        // Must come before StepsRun, whose SELECT would fail on a database that has never been
        // upgraded.
        if (!command->ExecuteSQL(QString::fromLatin1(kCreateStepTable))) return Fail(command->GetLastError());
        const QSet<QString> run = StepsRun(*database, product);

        // A second command holds the INSERT, so its text is set once and only the parameters
        // change, while the first command runs each step's SQL.
        const IntfPtr<IDBCommand> record = database->NewCommand();
        record->SetSQL(
            QStringLiteral("INSERT INTO DBUPGRADESTEP (PRODUCT, STEPID, VERSION, RUNTIME) "
                           "VALUES (:PRODUCT, :STEPID, :VERSION, :RUNTIME)"));
        for (const TUpgradeStep& step : steps) {
          // The set was read once before the loop. If a file repeated an id, the second INSERT
          // would break the UNIQUE rule and that step would be rolled back.
          if (run.contains(step.id)) continue;
          // A step and its record stand or fall together. If the second of three steps fails, the
          // first stays committed and the next run starts with the second.
          if (!database->BeginTransaction()) return Fail(database->GetLastError());
          bool done = command->ExecuteSQL(step.sql);
          // Fetched before the rollback, so that the message names the original error.
          QString reason = command->GetLastError();
          if (done) {
            const IntfPtr<IDBParams> params = record->GetParams();
            params->SetTextParam(QStringLiteral("PRODUCT"), product);
            params->SetTextParam(QStringLiteral("STEPID"), step.id);
            params->SetTextParam(QStringLiteral("VERSION"), step.version);
            params->SetTextParam(QStringLiteral("RUNTIME"),
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            done = record->Execute();
            if (!done) reason = record->GetLastError();
          }
          if (done && !database->Commit()) {
            done = false;
            reason = database->GetLastError();
          }
          if (!done) {
            // Some SQLite errors end the transaction by themselves, hence the check before rolling
            // back.
            if (database->InTransaction()) database->Rollback();
            return Fail(QStringLiteral("升级步骤%1执行失败：%2").arg(step.id, reason));
          }
        }
        return int32_t{0};
      });
}

void RegisterDBUpgradeClasses() { RegisterHostClass(IDBUpgradeService::IID, TDBUpgradeService::ClassRef()); }
