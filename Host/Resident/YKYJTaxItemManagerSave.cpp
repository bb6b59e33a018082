// Checking and saving a kind's items: a list inserted, updated or deleted by
// the table's prepared statements, or the month's rows of the kind deleted,
// in one transaction (the caller's when one is open), followed by the
// month's declaration totals. A list in which any item fails stores nothing.

#include "YKYJDeclareManager.h"
#include "YKYJTaxItem.h"
#include "YKYJTaxItemManager.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ErrorRecords.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

namespace {

// Stores tax items in the kind's table and keeps the declaration totals in step. SaveTaxItem wraps
// its item in a list and hands it to SaveObjects, which reads the operation from the SAVETYPE
// option, collects the months involved and refuses declared ones before the transaction starts.
// Inside the transaction DoSaveObjects or DeleteMonth changes the rows, and UpdateTotals runs last
// so that it sees them. VerifyTaxItem checks an item without writing it. The saving calls return 0
// or -1, and an item's own outcome is left in its SAVETYPE and SAVERESULT tags.
const QString kSaveType = QStringLiteral("SAVETYPE");
const QString kSaveResult = QStringLiteral("SAVERESULT");
const QString kInsert = QStringLiteral("INSERT");
const QString kUpdate = QStringLiteral("UPDATE");
const QString kDelete = QStringLiteral("DELETE");
const QString kDeleteMonth = QStringLiteral("DELFFYF");

// The columns of every resident item table, each filled from the item's
// property of the same name, and the key that addresses one row.
// clang-format off
const char* const kColumns[] = {
    "KJYWRID", "NSRID", "SDYF", "SDXM", "KJYF", "SJLY", "SRE", "MSSD", "FY",
    "JBYLAOBXF", "JBYLBXF", "SYBXF", "ZFGJJ", "BQZXKCHJ",
    "NJ", "SYJKBX", "SYYLBX", "QT", "YXKCDSF", "ZYCB", "JCFY", "BQQTKCHJ",
    "ZNJYZC", "YYEZHZC", "ZFDKLXZC", "ZFZJZC", "JXJYZC", "SYLRZC", "BQZXFJKCHJ",
    "KCJJCHJ", "ZYKCDJZE", "JMSE", "YNSSDE", "SL", "SSKCS", "YNSE", "YINGKJSE", "YKJSE", "YBTSE", "LJSRE",
    "YWSJFE", "QBJFE", "FTYFS", "SFYCXLQ", "YEARNUM", "NJJCFY", "BZ", "GXBZ"};
// clang-format on
const char* const kKey[] = {"KJYWRID", "SDYF", "SDXM", "NSRID"};

// Any other name, DELFFYF included, becomes Insert, so the name must be validated first.
// SaveObjects does that and sends DELFFYF to DeleteMonth.
TSaveType SaveTypeOf(const QString& name) {
  if (name == kUpdate) return TSaveType::Update;
  if (name == kDelete) return TSaveType::Delete;
  return TSaveType::Insert;
}

// The format must stay equal to the item's GetKey, since the two are compared as text: agent 7,
// person A1, month 202403 and item 0101 give 7_A1_202403_0101.
QString StoredKey(int32_t agent, const QString& nsrId, const QString& month, const QString& sdxm) {
  return QString::number(agent) + QLatin1Char('_') + nsrId + QLatin1Char('_') + month + QLatin1Char('_') + sdxm;
}

}  // namespace

// Built on first use and kept by the manager, so the returned reference lasts only as long as
// FStatements does.
const TRowStatements& TKel_YKYJ_TaxItemManager::Statements() {
  if (!FStatements) {
    std::vector<TStatementColumn> columns;
    for (const char* column : kColumns) columns.push_back({QLatin1String(column), QLatin1String(column)});
    QStringList key;
    for (const char* column : kKey) key << QLatin1String(column);
    const IntfPtr<IKel_YKYJ_TaxItem> sample(FKind.NewItem(FKind));
    FStatements = std::make_unique<TRowStatements>(GetTableName(), columns, key, sample->GetObject()->ClassInfo());
  }
  return *FStatements;
}

// Throws instead of returning null, so SaveObjects can call UpdateTotals on the result directly.
IntfPtr<IYKYJDeclareManager> TKel_YKYJ_TaxItemManager::DeclareManager() {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
  const IntfPtr<IKel_DeclareManager> manager = categories ? categories->GetDeclareManager() : nullptr;
  const IntfPtr<IYKYJDeclareManager> declare = manager.As<IYKYJDeclareManager>();
  if (!declare) throw Exception(QStringLiteral("未能取得居民申报管理接口。"));
  return declare;
}

// Stops at the first refused month. A QSet has no fixed order, so with several declared months the
// one reported may vary; an empty set passes.
bool TKel_YKYJ_TaxItemManager::CheckMonthsOpen(const QSet<QString>& months) {
  for (const QString& month : months) {
    const QString refusal = DeclaredMonthRefusal(month);
    if (refusal.isEmpty()) continue;
    FErrorInfo->Add(kMessageErrorCode, refusal);
    return false;
  }
  return true;
}

// Runs the same statement once per month with new parameters and gathers the keys of all of them
// in one set.
QSet<QString> TKel_YKYJ_TaxItemManager::StoredKeys(const QSet<QString>& months) {
  QSet<QString> keys;
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  query->SetSQL(
      QStringLiteral("SELECT NSRID, SDXM FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF").arg(GetTableName()));
  for (const QString& month : months) {
    query->Close();
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), FAgent);
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), month);
    // A failed read must not pass for an empty month, or stored rows would be inserted a second
    // time instead of updated.
    if (!query->Open()) throw Exception(query->GetLastError());
    for (; !query->Eof(); query->Next())
      keys.insert(StoredKey(FAgent, query->Fields(0)->AsString(), month, query->Fields(1)->AsString()));
  }
  return keys;
}

// --- One item

int32_t TKel_YKYJ_TaxItemManager::VerifyTaxItem(IKel_YKYJ_TaxItem* item, const QString& option) {
  const TLogScope scope(Method("VerifyTaxItem"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!item || !Ready()) return -1;
    // An insert of a stored key is the update of that row, not a duplicate.
    QString type = GetParamValue(option, kSaveType);
    if (type == kInsert && StoredKeys({item->GetSDYF()}).contains(item->GetKey())) type = kUpdate;
    // Set before Verify runs; without a SAVETYPE in the option the item keeps the tag it has.
    if (!type.isEmpty()) item->SetTagValue(kSaveType, type);
    return item->Verify(QString());
  });
}

int32_t TKel_YKYJ_TaxItemManager::SaveTaxItem(IKel_YKYJ_TaxItem* item, const QString& option) {
  const TLogScope scope(Method("SaveTaxItem"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!item) return -1;
    // A list of one goes through the same month check, transaction and totals as a long list.
    const IntfPtr<IKel_YKYJ_TaxItems> list(new TKel_YKYJ_TaxItems());
    list->AddTaxItem(item);
    return SaveObjects(list.get(), option, nullptr);
  });
}

// --- Lists

int32_t TKel_YKYJ_TaxItemManager::SaveObjects(IKel_YKYJ_TaxItems* items, const QString& option,
                                              IProgressView* progress) {
  const TLogScope scope(Method("SaveObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    const QString type = GetParamValue(option, kSaveType);
    if (type != kInsert && type != kUpdate && type != kDelete && type != kDeleteMonth) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("设置保存数据集出错，不支持的保存类型参数[%1]！").arg(type));
      return -1;
    }
    QSet<QString> months;
    if (type == kDeleteMonth) {
      const QString month = GetParamValue(option, QStringLiteral("DELSDYF"));
      // Without DELSDYF the manager's current month is deleted. The items are not looked at for
      // this type, so the list may be null.
      months.insert(month.isEmpty() ? FMonth : month);
    } else {
      if (!items || items->GetCount() == 0) {
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有可处理的数据！"));
        return -1;
      }
      for (int i = 0; i < items->GetCount(); ++i) {
        IntfPtr<IKel_YKYJ_TaxItem> item;
        items->GetTaxItem(i, item);
        if (item) months.insert(item->GetSDYF());
      }
    }
    // Checked for the whole list up front: one declared month refuses every item, including those
    // of open months.
    if (!CheckMonthsOpen(months)) return -1;
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    return RunInSaveTransaction<IKel_YKYJ_TaxItem>(*FErrorInfo, items, [&] {
      if (type == kDeleteMonth) {
        // The set holds exactly one month here, put in by the DELFFYF branch above.
        if (DeleteMonth(*months.begin()) != 0) return -1;
      } else if (DoSaveObjects(items, type, view.get()) != 0) {
        return -1;
      }
      // A failure of the totals fails the save as well, so rows and totals cannot drift apart.
      return DeclareManager()->UpdateTotals() == 0 ? 0 : -1;
    });
  });
}

// Expects a list and a progress view that are not null. A failing item does not end the loop; the
// remaining ones are still tried, so that one report names every bad row.
int32_t TKel_YKYJ_TaxItemManager::DoSaveObjects(IKel_YKYJ_TaxItems* items, const QString& saveType,
                                                IProgressView* progress) {
  const TRowStatements& statements = Statements();
  QSet<QString> months;
  for (int i = 0; i < items->GetCount(); ++i) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    items->GetTaxItem(i, item);
    if (item) months.insert(item->GetSDYF());
  }
  // Only an insert can turn into an update, so the other types skip this query.
  const QSet<QString> stored = saveType == kInsert ? StoredKeys(months) : QSet<QString>();
  // One prepared command per statement, bound anew for each item.
  IntfPtr<IDBCommand> commands[3];
  // Creates a command the first time its type is needed. The type's numeric value is the index
  // into the three slots, so a further TSaveType value needs a larger array.
  const auto command = [&](TSaveType type) -> IDBCommand& {
    IntfPtr<IDBCommand>& slot = commands[static_cast<int>(type)];
    if (!slot) {
      slot = GetDBMechanism()->NewCommand();
      slot->SetSQL(statements.Sql(type));
    }
    return *slot;
  };
  QStringList failures;
  // The stored keys were read before the loop and miss what it inserts. With B stored, inserting
  // A, A, B runs as insert, update, update.
  QSet<QString> batch;
  progress->Start(QStringLiteral("正在保存数据"), items->GetCount(), QStringLiteral("进度"));
  for (int i = 0; i < items->GetCount(); ++i) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    items->GetTaxItem(i, item);
    if (!item) continue;
    if (i % 500 == 0) {
      progress->ProcessMessages();
      progress->SetPosition(i);
    }
    QString type = saveType;
    // An insert of a key already stored, or given earlier in the list, updates that row.
    if (type == kInsert && (stored.contains(item->GetKey()) || batch.contains(item->GetKey()))) type = kUpdate;
    if (type == kInsert) batch.insert(item->GetKey());
    item->SetTagValue(kSaveType, type);
    // Cleared first, so a result from an earlier save cannot pass for this one.
    item->SetTagValue(kSaveResult, QString());
    QString failure;
    // A delete needs only the key, so its other values are not verified. The row number passed on
    // counts from 1.
    if (type != kDelete && item->Verify(QString::number(i + 1)) != 0) {
      failure = FirstErrorMessage(item->GetVerifyInfo());
    } else {
      // GXBZ is one of the bound columns, so it has to be set before Bind.
      item->SetGXBZ(1);
      IDBCommand& run = command(SaveTypeOf(type));
      statements.Bind(SaveTypeOf(type), *item->GetObject(), *run.GetParams());
      // An update or delete that matches no row is no error to the database, so the row count is
      // what reveals a missing key.
      if (!run.Execute())
        failure = run.GetLastError();
      else if (type != kInsert && run.RowsAffected() == 0)
        failure = QStringLiteral("数据库中没有该条数据。");
    }
    if (!failure.isEmpty())
      failures << QStringLiteral("第%1行[%2]：%3").arg(i + 1).arg(item->GetValue(QStringLiteral("XM")), failure);
  }
  progress->Finish();
  // Statements for the good rows may already have run by now; returning -1 makes the surrounding
  // transaction fail and drop them.
  if (!failures.isEmpty()) {
    AddReportFile(*FErrorInfo, QStringLiteral("保存失败，没有数据被保存：") + kCRLF + kReportRule + kCRLF +
                                   failures.join(kCRLF) + kCRLF);
    return -1;
  }
  // Marked in a second pass, so that no item carries a success mark when a later one in the list
  // fails.
  for (int i = 0; i < items->GetCount(); ++i) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    items->GetTaxItem(i, item);
    if (item) item->SetTagValue(kSaveResult, QStringLiteral("1"));
  }
  return 0;
}

int32_t TKel_YKYJ_TaxItemManager::DeleteMonth(const QString& month) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  command->SetSQL(QStringLiteral("DELETE FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF").arg(GetTableName()) +
                  BindCodes(*command->GetParams()));
  command->GetParams()->SetParam(QStringLiteral("KJYWRID"), FAgent);
  command->GetParams()->SetTextParam(QStringLiteral("SDYF"), month);
  // A month without rows counts as success, because only a failed statement is an error. The
  // database's own message goes to the log and the user gets a general one.
  if (command->Execute()) return 0;
  LogSQLError(command->GetSQL(), command->GetLastError());
  FErrorInfo->Add(kMessageErrorCode, QStringLiteral("删除数据失败！"));
  return -1;
}
