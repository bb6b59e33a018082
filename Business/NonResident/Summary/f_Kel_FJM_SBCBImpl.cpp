// The summary manager service: reads the current agent's summary rows and
// writes them with statements whose values are bound, so that one save of
// many rows prepares each statement once.

#include "f_Kel_FJM_SBCBImpl.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"
#include "Platform/Format.h"

#include <array>

namespace {

const QString kQueryFailed = QStringLiteral("数据查询出错。");
const QString kSaveFailed = QStringLiteral("数据保存出错。");

// The values index kStatements, the names in SaveKindOf and the commands in TCommands, and skCount
// sizes all three; a new kind needs its entry at the same position in each table.
enum TSaveKind { skInsert, skUpdate, skDelete, skCount };

// The statements of the save types, in the order of TSaveKind.
const std::array<QString, skCount> kStatements = {
    QStringLiteral(
        "INSERT INTO Kel_FJM_SBCB (KJYWRID,SDYF,SDXM,KJYF,SBRS,SBRC,SRE, YINGKJSE, YKJSE, MSSD, YBTSE,YNSE) "
        "VALUES(:KJYWRID, :SDYF, :SDXM, :KJYF, :SBRS, :SBRC, :SRE, :YINGKJSE, :YKJSE, :MSSD, :YBTSE, :YNSE)"),
    QStringLiteral("UPDATE Kel_FJM_SBCB SET KJYF=:KJYF, SBRS=:SBRS, SBRC=:SBRC, SRE=:SRE, YINGKJSE=:YINGKJSE, "
                   "YKJSE=:YKJSE, MSSD=:MSSD, YBTSE=:YBTSE, YNSE=:YNSE "
                   "WHERE KJYWRID=:KJYWRID AND SDYF=:SDYF AND SDXM=:SDXM"),
    QStringLiteral("DELETE FROM Kel_FJM_SBCB WHERE KJYWRID=:KJYWRID AND SDYF=:SDYF AND SDXM=:SDXM"),
};

// Case does not matter, so "insert" gives skInsert. An empty or unknown text gives -1, which
// DoSaveObject must reject before it uses the kind as an index.
int SaveKindOf(const QString& saveType) {
  static const std::array<QString, skCount> names = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                                     QStringLiteral("DELETE")};
  for (int kind = 0; kind < skCount; ++kind)
    if (saveType.compare(names[kind], Qt::CaseInsensitive) == 0) return kind;
  return -1;
}

// Raises instead of returning a special id, so no query can run for an agent that does not exist.
// The callers run it inside Guarded, which is given -1 as their failure result.
int32_t CurrentAgentId() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人。"));
  return agent->GetKJYWRID();
}

// Clear comes first because a command is reused from row to row. The same twelve values are bound
// for each kind of statement, though the DELETE names only the three key columns. The names must
// match the placeholders in kStatements.
void BindRow(IDBParams& params, IKel_FJM_SBCBItem& item) {
  params.Clear();
  params.SetParam(QStringLiteral("KJYWRID"), item.GetKJYWRID());
  params.SetTextParam(QStringLiteral("SDYF"), item.GetSDYF());
  params.SetTextParam(QStringLiteral("SDXM"), item.GetSDXM());
  params.SetTextParam(QStringLiteral("KJYF"), item.GetKJYF());
  params.SetParam(QStringLiteral("SBRS"), item.GetSBRS());
  params.SetParam(QStringLiteral("SBRC"), item.GetSBRC());
  params.SetParam(QStringLiteral("SRE"), StoredAmount(item.GetSRE()));
  params.SetParam(QStringLiteral("YINGKJSE"), StoredAmount(item.GetYINGKJSE()));
  params.SetParam(QStringLiteral("YKJSE"), StoredAmount(item.GetYKJSE()));
  params.SetParam(QStringLiteral("MSSD"), StoredAmount(item.GetMSSD()));
  params.SetParam(QStringLiteral("YBTSE"), StoredAmount(item.GetYBTSE()));
  params.SetParam(QStringLiteral("YNSE"), StoredAmount(item.GetYNSE()));
}

Currency Amount(IDBQuery& query, const QString& name) { return query.FieldByName(name)->AsCurrency(); }

// The current row of a query of Kel_FJM_SBCB.
void ReadRow(IDBQuery& query, IKel_FJM_SBCBItem& item) {
  // Columns are fetched by name, so the column order behind "Select *" is irrelevant. The query is
  // not advanced; the caller moves it and checks Eof beforehand.
  item.SetKJYWRID(query.FieldByName(QStringLiteral("KJYWRID"))->AsInteger());
  item.SetSBRC(query.FieldByName(QStringLiteral("SBRC"))->AsInteger());
  item.SetSBRS(query.FieldByName(QStringLiteral("SBRS"))->AsInteger());
  item.SetSDYF(query.FieldByName(QStringLiteral("SDYF"))->AsString());
  item.SetKJYF(query.FieldByName(QStringLiteral("KJYF"))->AsString());
  item.SetSDXM(query.FieldByName(QStringLiteral("SDXM"))->AsString());
  item.SetSRE(Amount(query, QStringLiteral("SRE")));
  item.SetYBTSE(Amount(query, QStringLiteral("YBTSE")));
  item.SetMSSD(Amount(query, QStringLiteral("MSSD")));
  item.SetYINGKJSE(Amount(query, QStringLiteral("YINGKJSE")));
  item.SetYKJSE(Amount(query, QStringLiteral("YKJSE")));
  item.SetYNSE(Amount(query, QStringLiteral("YNSE")));
}

}  // namespace

// The caller's command serves every statement; without one each statement
// gets a command of its own, made when it is first needed.
struct TKel_FJM_SBCBManager::TCommands {
  // Own keeps one command per kind because a single SaveObjects call can mix inserts and updates;
  // sharing one would change its statement back and forth. The caller's command, when given, does
  // take each statement in turn.
  IntfPtr<IDBCommand> Given;
  std::array<IntfPtr<IDBCommand>, skCount> Own;

  // kind must be a valid TSaveKind, as there is no range check here.
  IDBCommand& For(int kind) {
    if (Given) return *Given;
    if (!Own[kind]) Own[kind] = GetDBMechanism()->NewCommand();
    return *Own[kind];
  }
};

// The one error list is made here and used by the methods below, which add to it without clearing
// it first. A caller interested in one call's reasons has to remember the count from before it, as
// UpdateSBCBRow does.
TKel_FJM_SBCBManager::TKel_FJM_SBCBManager() { CreateErrorInfo(FErrorInfo); }

void TKel_FJM_SBCBManager::NewSBCBItem(IntfPtr<IKel_FJM_SBCBItem>& item) { item = new TKel_FJM_SBCBItem(); }

void TKel_FJM_SBCBManager::NewSBCBItems(IntfPtr<IKel_FJM_SBCBItems>& items) { items = new TKel_FJM_SBCBItems(); }

// The error list gets a general message, while the statement and the database's reason go to the
// log. Callers only need to return -1.
bool TKel_FJM_SBCBManager::OpenQuery(IDBQuery& query, const QString& sql) {
  TraceSQL(sql);
  if (query.OpenSQL(sql)) return true;
  FErrorInfo->Add(kMessageErrorCode, kQueryFailed);
  LogSQLError(sql, query.GetLastError());
  return false;
}

// A missing row is no error: the result is 0 with a new item whose fields were never read, its key
// included. A caller that means to save it must set the key itself. When the query fails, item is
// left as it was.
int32_t TKel_FJM_SBCBManager::GetSBCBItem(IntfPtr<IKel_FJM_SBCBItem>& item, const QString& sdyf, const QString& sdxm) {
  const TLogScope scope(QStringLiteral("Kel_FJM_SBCBManager.GetSBCBItem"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString sql =
        FormatSQL(QStringLiteral("Select * from Kel_FJM_SBCB where KJYWRID = %d and SDYF = %q and SDXM = %q"),
                  {CurrentAgentId(), sdyf, sdxm});
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!OpenQuery(*query, sql)) return -1;
    item = new TKel_FJM_SBCBItem();
    if (!query->Eof()) ReadRow(*query, *item);
    return 0;
  });
}

int32_t TKel_FJM_SBCBManager::GetSBCBItems(IntfPtr<IKel_FJM_SBCBItems>& items, const QString& sdyf) {
  const TLogScope scope(QStringLiteral("Kel_FJM_SBCBManager.GetSBCBItems"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString sql = FormatSQL(QStringLiteral("Select * from Kel_FJM_SBCB where KJYWRID = %d and SDYF = %q"),
                                  {CurrentAgentId(), sdyf});
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!OpenQuery(*query, sql)) return -1;
    // Unlike GetSBCBItem, an empty month returns 0 without touching items, so a list the caller
    // passed in stays there. Start with an empty pointer to recognise this case.
    if (query->Eof()) return 0;
    const IntfPtr<IKel_FJM_SBCBItems> list(new TKel_FJM_SBCBItems());
    for (; !query->Eof(); query->Next()) {
      const IntfPtr<IKel_FJM_SBCBItem> row(new TKel_FJM_SBCBItem());
      ReadRow(*query, *row);
      list->Add(row.get());
    }
    // Handed over only once all rows are read, so an exception midway does not leave the caller
    // with a partial list.
    items = list;
    return 0;
  });
}

// Opens no transaction of its own; the row joins whichever one is already open. A null item is
// raised as an exception and so ends as -1 through Guarded.
int32_t TKel_FJM_SBCBManager::SaveObject(IKel_FJM_SBCBItem* item, const QString& option, IDBCommand* command) {
  const TLogScope scope(QStringLiteral("Kel_FJM_SBCBManager.SaveObject"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!item) throw Exception(QStringLiteral("没有要保存的申报从表数据。"));
    TCommands commands;
    commands.Given = command;
    return DoSaveObject(*item, GetParamValue(option, QStringLiteral("SAVETYPE")), commands);
  });
}

// Only INSERT looks at the table first; UPDATE and DELETE go straight to their statements. Saving
// 202401 and 0102 twice as INSERT inserts the first time, then finds the row and switches to
// skUpdate. The lookup uses the item's own KJYWRID, not the current agent.
int32_t TKel_FJM_SBCBManager::DoSaveObject(IKel_FJM_SBCBItem& item, const QString& saveType, TCommands& commands) {
  int kind = SaveKindOf(saveType);
  if (kind == skInsert) {
    // The row is kept unique: an existing one is updated.
    const QString sql =
        FormatSQL(QStringLiteral("SELECT * FROM Kel_FJM_SBCB WHERE KJYWRID = %d AND SDXM = %q AND SDYF = %q"),
                  {item.GetKJYWRID(), item.GetSDXM(), item.GetSDYF()});
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!OpenQuery(*query, sql)) return -1;
    if (!query->Eof()) kind = skUpdate;
  }
  // Must stay ahead of the statement lookup, since -1 would index outside kStatements. The unknown
  // save type is written to the log only.
  if (kind < 0) {
    FErrorInfo->Add(kMessageErrorCode, kSaveFailed);
    LogMessage(QStringLiteral("Kel_FJM_SBCBManager.SaveObject SAVETYPE[%1]").arg(saveType));
    return -1;
  }
  IDBCommand& statement = commands.For(kind);
  // The text is set before binding, and BindRow then replaces the values left from the previous
  // row.
  statement.SetSQL(kStatements[kind]);
  BindRow(*statement.GetParams(), item);
  TraceSQL(kStatements[kind]);
  if (statement.Execute()) return 0;
  FErrorInfo->Add(kMessageErrorCode, kSaveFailed);
  LogSQLError(kStatements[kind], statement.GetLastError());
  return -1;
}

// Saves the rows as a unit when no transaction is open yet, or as part of the caller's otherwise.
// In the second case nothing is undone here: after -1 the rows saved so far are still pending, and
// the caller has to roll back. A null or empty list also gives -1, with no reason added.
int32_t TKel_FJM_SBCBManager::SaveObjects(IKel_FJM_SBCBItems* items, const QString& option) {
  const TLogScope scope(QStringLiteral("Kel_FJM_SBCBManager.SaveObjects"));
  IntfPtr<IDBMechanism> db;
  // True only while a transaction begun here is open. It lives outside the guarded body so that
  // the rollback handler can see it when an exception ends that body.
  bool own = false;
  const auto rollback = [&] {
    if (own) db->Rollback();
  };
  return Guarded(scope, FErrorInfo.get(), -1, rollback, [&] {
    if (!items || items->GetCount() == 0) return -1;
    db = GetDBMechanism();
    const QString saveType = GetParamValue(option, QStringLiteral("SAVETYPE"));
    own = !db->InTransaction();
    if (own && !db->BeginTransaction()) {
      // Nothing was begun, so the handler must have nothing to roll back.
      own = false;
      FErrorInfo->Add(kMessageErrorCode, kSaveFailed);
      LogMessage(QStringLiteral("Kel_FJM_SBCBManager.SaveObjects BeginTransaction:") + db->GetLastError());
      return -1;
    }
    TCommands commands;
    int32_t result = -1;
    IntfPtr<IKel_FJM_SBCBItem> row;
    for (int i = 0; i < items->GetCount(); ++i) {
      items->GetItem(i, row);
      // The message counts from 1, so index 0 is reported as row 1. The exception leads to the
      // rollback handler, which undoes the earlier rows if the transaction is ours.
      if (!row) throw Exception(QStringLiteral("第%1行不是申报从表数据。").arg(i + 1));
      result = DoSaveObject(*row, saveType, commands);
      // The first failure ends the loop. If the second of three rows fails, the third is not tried
      // and, in our own transaction, the first is undone below.
      if (result != 0) break;
    }
    if (!own) return result;
    // Cleared before the transaction is ended by hand, so that an exception from Commit or
    // Rollback does not make the handler roll back again.
    own = false;
    if (result != 0) {
      db->Rollback();
      return result;
    }
    if (db->Commit()) return 0;
    db->Rollback();
    FErrorInfo->Add(kMessageErrorCode, kSaveFailed);
    LogMessage(QStringLiteral("Kel_FJM_SBCBManager.SaveObjects Commit:") + db->GetLastError());
    return -1;
  });
}

BREVIK_PROPERTIES(TKel_FJM_SBCBManager) {}

namespace {

void RegisterSBCBManager() { RegisterServiceClass(IKel_FJM_SBCBManager::IID, BREVIK_CLASS_REF(TKel_FJM_SBCBManager)); }

void UnregisterSBCBManager() { UnregisterServiceClass(IKel_FJM_SBCBManager::IID); }

// Nothing calls the two functions above by name; they are reached only through this object, and
// without it the class would not be registered under its IID.
const TUnitRegistration gRegistration(&RegisterSBCBManager, &UnregisterSBCBManager);

}  // namespace
