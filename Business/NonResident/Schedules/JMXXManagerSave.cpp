// The checks of edited reduction summaries and the saves of summaries and
// treaty matters. A save replaces the stored rows of one summary or one
// income row in a transaction of its own, which nests inside a batch's; the
// month's lists take the saved entries only after the commit. A batch binds
// one prepared statement per kind for every entry.

#include "f_Kel_FJM_JMXXMgrImpl.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

#include <QHash>

namespace {

// The number of matters one summary may hold.
constexpr int kMaxMatters = 5;

// The four texts with % placeholders serve only the log line of a failed statement. What runs are
// the statements with named parameters in DoSaveObject and DoSaveSSXDObject, so a column added
// there has to be added here too, in the order of the values handed to FormatSQL.
constexpr const char* kDeleteMattersSQL =
    "DELETE FROM Kel_FJM_JMMXB WHERE KJYWRID = %d AND SDYF = %q AND  SDXM = %q AND NSRID = %q AND JMFS = %d ";
constexpr const char* kInsertMatterSQL =
    "INSERT INTO Kel_FJM_JMMXB (KJYWRID, NSRID, SDYF, SDXM, JMSX, JMXZ, JMJE, JMFS, SJLY) VALUES (%d, %q, %q, %q, %q, "
    "%q, %.2f, %d, %d)";
constexpr const char* kDeleteTreatySQL =
    "DELETE FROM Kel_FJM_SSXDSXB WHERE KJYWRID = %d AND SDYF = %q AND  SDXM = %q AND NSRID = %q AND FLDBID = %q ";
constexpr const char* kInsertTreatySQL =
    "INSERT INTO Kel_FJM_SSXDSXB (KJYWRID, NSRID, SDYF, SDXM, FLDBID, XDNRDM, SSXDMCJTK, SSXDDM, SSXDTK, SSXDJMSXDM, "
    "SSXDJMXZDM) VALUES (%d, %q, %q, %q, %q, %q, %q, %q, %q, %q, %q)";

// The person an entry is saved for; raises without one.
template <class I>
QString PersonId(I& item) {
  // The exception leaves the save before its statement runs. A summary without a person therefore
  // fails before anything is deleted, while a matter without one fails after the delete, which the
  // transaction then takes back.
  const IntfPtr<INsrItem> person = item.GetNsrItem();
  if (!person) throw Exception(QStringLiteral("减免事项缺少纳税人信息，不能保存。"));
  return person->GetNSRID();
}

// Without the dictionary the code is empty, and CheckCJLSGLJMSE then exempts only a summary whose
// own SDXM is empty.
QString SDXMCode(TSDXMMember member) {
  const IntfPtr<ISDXMCodeDict> dict = GetSDXMCodeDict();
  return dict ? dict->GetMemberCode(member) : QString();
}

QString SDXMCaption(const QString& sdxm) {
  const IntfPtr<ISDXMCodeDict> dict = GetSDXMCodeDict();
  return dict ? dict->GetCaption(sdxm) : QString();
}

// Runs a command; on failure the message goes to the list and the log (the
// tag, the message, the statement as text) and false is returned.
bool Run(IDBCommand& command, IErrorInfo& errors, const char* tag, const QString& message, const QString& sql) {
  // The user's list receives the message alone; the statement text goes only to the log.
  if (command.Execute()) return true;
  errors.Add(kMessageErrorCode, message);
  LogMessage(QStringLiteral("[%1]").arg(JMXXMethod(tag)) + message + sql);
  return false;
}

}  // namespace

// The statements of the saves, prepared on first use and rebound per entry.
struct TKel_FJM_JMXXManager::TSaveCommands {
  // An instance lives for one save or one batch, and its commands all come from the mechanism
  // fetched here.
  IntfPtr<IDBMechanism> Db = GetDBMechanism();
  IntfPtr<IDBCommand> DeleteMatters, InsertMatter, DeleteTreaty, InsertTreaty;

  // The SQL counts only on the first call for a field; later calls return the command as it is.
  // Each field must therefore always be passed with the same statement.
  IDBCommand& Prepared(IntfPtr<IDBCommand>& command, const char* sql) {
    if (!command) {
      command = Db->NewCommand();
      command->SetSQL(QString::fromLatin1(sql));
    }
    return *command;
  }
};

// --- Checks

int32_t TKel_FJM_JMXXManager::VerifyJMSummary(IKel_FJM_JMSummary* summary) {
  // The checks stop at the first fault, so the error list names one problem at a time. The order
  // is each row by itself and against its equals, then the number of rows, the monthly quota and
  // last the total. The result is 0 when all pass and -1 otherwise.
  const TLogScope scope(JMXXMethod("VerifyJMSummary"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!summary) return -1;
    const IntfPtr<IKel_FJM_JMItems> items = summary->GetJMItems();
    const int count = items ? items->GetCount() : 0;
    // The rows of each matter and nature, to name the other row of a pair.
    QHash<QString, QList<int>> rowsOf;
    // Rows are numbered from 1, and an empty slot keeps its number. The separator holds the two
    // codes apart: without it "A" with "BC" and "AB" with "C" would give the same key. If rows 1
    // and 3 are equal, their key maps to [1, 3].
    for (int i = 0; i < count; ++i)
      if (const IntfPtr<IKel_FJM_JMItem> item = items->GetItem(i))
        rowsOf[item->GetJMSX() + QChar(0x1F) + item->GetJMXZ()] << i + 1;
    for (int i = 0; i < count; ++i) {
      const IntfPtr<IKel_FJM_JMItem> item = items->GetItem(i);
      if (!item) continue;
      const int row = i + 1;
      // This comes before the search for equal rows, so two blank rows are reported as empty and
      // not as duplicates of each other.
      if (item->GetJMSX().isEmpty() || item->GetJMXZ().isEmpty()) {
        FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("第%d行减免事项、减免性质不能为空，请检查。"), {row});
        return -1;
      }
      // JMFS selects the wording: 0 speaks of reduced tax, any other value of exempt income.
      if (item->GetJMJE() == Currency()) {
        const QString name = item->GetJMFS() != 0 ? QStringLiteral("免税所得") : QStringLiteral("减免税额");
        FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("第%d行%s不能为0，请检查。"), {row, name});
        return -1;
      }
      // The row's own number is in the list too and is skipped. With rows 1 and 3 equal, the fault
      // is found at row 1 and names 1 and 3, before rows 2 and 3 have been checked at all.
      for (const int other : rowsOf.value(item->GetJMSX() + QChar(0x1F) + item->GetJMXZ())) {
        if (other == row) continue;
        FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("第%d行与第%d行减免事项与性质均相同，请检查。"),
                           {row, other});
        return -1;
      }
    }
    // Five rows pass and six fail with the row list "1,2,3,4,5,6". The limit is written out in the
    // message as well, so a change of kMaxMatters must also change that text.
    if (count > kMaxMatters) {
      QStringList rows;
      for (int row = 1; row <= count; ++row) rows << QString::number(row);
      FErrorInfo->AddFmt(kMessageErrorCode,
                         QStringLiteral("共填写了【%d】条减免事项[行:%s]，系统最多支持添加5条，请修改"),
                         {count, rows.join(QLatin1Char(','))});
      return -1;
    }
    // The called check adds its own message to the same error list and does not clear it, so
    // nothing needs to be added here.
    if (CheckCJLSGLJMSE(summary) != 0) return -1;
    // The two amounts must agree exactly: matters totalling 99.99 against a summary of 100.00 are
    // refused. A summary without matters also reaches this point and is judged by the same
    // comparison.
    const Currency sum = summary->GetItemsJMJE();
    if (sum != summary->GetJMJE()) {
      const QString name = QStringLiteral("减免税额");
      FErrorInfo->AddFmt(
          kMessageErrorCode,
          QStringLiteral("共填写了【%d】条减免事项，但总%s[%s]元与【%s】中的%s[%s]元不一致，请修改。"),
          {count, name, sum.ToFixed(2), SDXMCaption(summary->GetSDXM()), name, summary->GetJMJE().ToFixed(2)});
      return -1;
    }
    return 0;
  });
}

// Adds up the matters that carry the configured JMSX and JMXZ pair and compares the sum with the
// monthly quota. A summary the rule does not apply to returns 0, the same as one that keeps within
// it.
int32_t TKel_FJM_JMXXManager::CheckCJLSGLJMSE(IKel_FJM_JMSummary* summary) {
  const TLogScope scope(JMXXMethod("CheckCJLSGLJMSE"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<ISysConfig> config = GetSysConfig();
    const IntfPtr<INsrItem> person = summary ? summary->GetNsrItem() : nullptr;
    // Each of these cases passes without a look at the matters: no configuration, the check
    // switched off, no person to name in the message, or the one exempt SDXM code.
    if (!config || !config->GetCJLSGLCheck() || !person || summary->GetSDXM() == SDXMCode(smGPQQXQSR)) return 0;
    const QString jmsx = config->GetCJLSGLJMSX(), jmxz = config->GetCJLSGLJMXZ();
    const IntfPtr<IKel_FJM_JMItems> items = summary->GetJMItems();
    bool matched = false;
    Currency sum;
    for (int i = 0; items && i < items->GetCount(); ++i) {
      const IntfPtr<IKel_FJM_JMItem> item = items->GetItem(i);
      // Case is ignored here, while the search for equal rows in VerifyJMSummary respects it. Two
      // rows whose codes differ only in case can therefore both count towards the sum.
      if (!item || item->GetJMSX().compare(jmsx, Qt::CaseInsensitive) != 0 ||
          item->GetJMXZ().compare(jmxz, Qt::CaseInsensitive) != 0)
        continue;
      matched = true;
      sum = sum + item->GetJMJE();
    }
    const Currency quota = config->GetCJLSGLQuota();
    // The quota itself is still allowed: with a quota of 500, matters of 300 and 200 pass, and 300
    // with 200.01 fail. Without a matching matter the quota is not applied, whatever its value.
    if (!matched || !(quota < sum)) return 0;
    const IntfPtr<IBaseFuncs> base = GetBaseFuncs();
    const QString quotaText = base ? base->FormatFloat(2, quota.ToDouble()) : quota.ToFixed(2);
    FErrorInfo->AddFmt(
        kMessageErrorCode,
        QStringLiteral("【姓名:%s】的[残疾、孤老、烈属减征个人所得税]减免事项汇总减免税额超过每月定额[%s]元"),
        {person->GetXM(), quotaText});
    return -1;
  });
}

// Removes the summaries that fail from the caller's list and appends their messages to the text
// passed in. The result is 0 even when some were removed, so the caller learns of them from the
// message; -1 means a null list or a failure raised.
int32_t TKel_FJM_JMXXManager::VerifyJMSummarys(IKel_FJM_JMSummarys* summarys, QString& message) {
  const TLogScope scope(JMXXMethod("VerifyJMSummarys"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!summarys) return -1;
    // Running from the end keeps the remaining indexes valid after a Delete. The messages
    // therefore come in reverse: if entries 0 and 2 fail, the text of entry 2 stands first.
    for (int i = summarys->GetCount() - 1; i >= 0; --i) {
      if (VerifyJMSummary(summarys->GetItem(i).get()) == 0) continue;
      // The text has to be taken now, because the next VerifyJMSummary starts by clearing the
      // shared error list.
      const QString text = FErrorInfo->GetText();
      message = message.isEmpty() ? text : message + QStringLiteral("\r\n") + text;
      summarys->Delete(i);
      // Leaves the list empty even when the last summary checked was a faulty one, as its text has
      // already moved to the message.
      FErrorInfo->Clear();
    }
    return 0;
  });
}

// --- One summary, one treaty matter

// A save's own transaction, which joins the batch's when one is open: a
// statement that fails or a failure raised leaves nothing stored.
int32_t TKel_FJM_JMXXManager::InOwnTransaction(const TLogScope& scope, const std::function<int32_t()>& save) {
  // The undo step is empty because a save changes only the database; the month's lists are not
  // touched until the save has returned 0.
  return Guarded(scope, FErrorInfo.get(), -1,
                 [&] { return RunInSaveTransaction(*FErrorInfo, save, [] { return TSaveUndo([] {}); }); });
}

// Removes the stored matters under the summary's five keys and, unless only deletion is asked for,
// inserts the present ones. JMFS is one of the keys, so saving the reduced-tax matters leaves the
// exempt-income rows of the same person, month and SDXM in place.
int32_t TKel_FJM_JMXXManager::DoSaveObject(IKel_FJM_JMSummary* summary, TSaveCommands& commands, bool deleteOnly) {
  const TLogScope scope(JMXXMethod("DoSaveObject"));
  if (!summary) return -1;
  return InOwnTransaction(scope, [&] {
    const QString nsrid = PersonId(*summary);
    IDBCommand& remove = commands.Prepared(
        commands.DeleteMatters,
        "DELETE FROM Kel_FJM_JMMXB WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF AND SDXM = :SDXM AND NSRID = :NSRID "
        "AND JMFS = :JMFS");
    // The command is shared by all entries of a batch, so every key is bound anew for each
    // summary.
    const IntfPtr<IDBParams> keys = remove.GetParams();
    keys->SetParam(QStringLiteral("KJYWRID"), summary->GetKJYWRID());
    keys->SetTextParam(QStringLiteral("SDYF"), summary->GetSDYF());
    keys->SetTextParam(QStringLiteral("SDXM"), summary->GetSDXM());
    keys->SetTextParam(QStringLiteral("NSRID"), nsrid);
    keys->SetParam(QStringLiteral("JMFS"), summary->GetJMFS());
    // The log text is an argument and so is built for each statement, including those that
    // succeed.
    if (!Run(remove, *FErrorInfo, "SaveObject", QStringLiteral("删除减免事项明细失败。"),
             FormatSQL(QString::fromLatin1(kDeleteMattersSQL),
                       {summary->GetKJYWRID(), summary->GetSDYF(), summary->GetSDXM(), nsrid, summary->GetJMFS()})))
      return -1;
    const IntfPtr<IKel_FJM_JMItems> items = summary->GetJMItems();
    // Without matters the delete stands alone, so saving an emptied summary clears its stored
    // rows.
    for (int i = 0; !deleteOnly && items && i < items->GetCount(); ++i) {
      const IntfPtr<IKel_FJM_JMItem> item = items->GetItem(i);
      if (!item) continue;
      // The row takes its keys from the matter and not from the summary. They have to agree, or
      // the delete of the next save will not find the row.
      const QString matterNsrid = PersonId(*item);
      IDBCommand& insert = commands.Prepared(
          commands.InsertMatter,
          "INSERT INTO Kel_FJM_JMMXB (KJYWRID, NSRID, SDYF, SDXM, JMSX, JMXZ, JMJE, JMFS, SJLY) VALUES (:KJYWRID, "
          ":NSRID, :SDYF, :SDXM, :JMSX, :JMXZ, :JMJE, :JMFS, :SJLY)");
      const IntfPtr<IDBParams> values = insert.GetParams();
      values->SetParam(QStringLiteral("KJYWRID"), item->GetKJYWRID());
      values->SetTextParam(QStringLiteral("NSRID"), matterNsrid);
      values->SetTextParam(QStringLiteral("SDYF"), item->GetSDYF());
      values->SetTextParam(QStringLiteral("SDXM"), item->GetSDXM());
      values->SetTextParam(QStringLiteral("JMSX"), item->GetJMSX());
      values->SetTextParam(QStringLiteral("JMXZ"), item->GetJMXZ());
      values->SetParam(QStringLiteral("JMJE"), StoredAmount(item->GetJMJE()));
      values->SetParam(QStringLiteral("JMFS"), item->GetJMFS());
      values->SetParam(QStringLiteral("SJLY"), item->GetSJLY());
      if (!Run(insert, *FErrorInfo, "SaveObject", QStringLiteral("新增减免事项明细失败。"),
               FormatSQL(QString::fromLatin1(kInsertMatterSQL),
                         {item->GetKJYWRID(), matterNsrid, item->GetSDYF(), item->GetSDXM(), item->GetJMSX(),
                          item->GetJMXZ(), item->GetJMJE(), item->GetJMFS(), item->GetSJLY()})))
        return -1;
    }
    return 0;
  });
}

// Replaces the single stored row of one income row. FLDBID belongs to the key, so the treaty
// matters of the person's other income rows in the same month stay.
int32_t TKel_FJM_JMXXManager::DoSaveSSXDObject(IKel_FJM_SSXDItem* item, TSaveCommands& commands) {
  const TLogScope scope(JMXXMethod("DoSaveSSXDObject"));
  if (!item) return -1;
  return InOwnTransaction(scope, [&] {
    const QString nsrid = PersonId(*item);
    IDBCommand& remove = commands.Prepared(
        commands.DeleteTreaty,
        "DELETE FROM Kel_FJM_SSXDSXB WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF AND SDXM = :SDXM AND NSRID = "
        ":NSRID AND FLDBID = :FLDBID");
    const IntfPtr<IDBParams> keys = remove.GetParams();
    keys->SetParam(QStringLiteral("KJYWRID"), item->GetKJYWRID());
    keys->SetTextParam(QStringLiteral("SDYF"), item->GetSDYF());
    keys->SetTextParam(QStringLiteral("SDXM"), item->GetSDXM());
    keys->SetTextParam(QStringLiteral("NSRID"), nsrid);
    keys->SetTextParam(QStringLiteral("FLDBID"), item->GetFLDBID());
    if (!Run(remove, *FErrorInfo, "DoSaveSSXDObject", QStringLiteral("删除税收协定事项明细失败。"),
             FormatSQL(QString::fromLatin1(kDeleteTreatySQL),
                       {item->GetKJYWRID(), item->GetSDYF(), item->GetSDXM(), nsrid, item->GetFLDBID()})))
      return -1;
    // The insert must follow the delete: both carry the same five keys, so in the opposite order
    // the delete would remove the new row.
    IDBCommand& insert = commands.Prepared(
        commands.InsertTreaty,
        "INSERT INTO Kel_FJM_SSXDSXB (KJYWRID, NSRID, SDYF, SDXM, FLDBID, XDNRDM, SSXDMCJTK, SSXDDM, SSXDTK, "
        "SSXDJMSXDM, SSXDJMXZDM) VALUES (:KJYWRID, :NSRID, :SDYF, :SDXM, :FLDBID, :XDNRDM, :SSXDMCJTK, :SSXDDM, "
        ":SSXDTK, :SSXDJMSXDM, :SSXDJMXZDM)");
    const QString treatyName = item->GetSSXDMCJTK();
    const IntfPtr<IDBParams> values = insert.GetParams();
    values->SetParam(QStringLiteral("KJYWRID"), item->GetKJYWRID());
    values->SetTextParam(QStringLiteral("NSRID"), nsrid);
    values->SetTextParam(QStringLiteral("SDYF"), item->GetSDYF());
    values->SetTextParam(QStringLiteral("SDXM"), item->GetSDXM());
    values->SetTextParam(QStringLiteral("FLDBID"), item->GetFLDBID());
    // The column XDNRDM is filled from GetXDNR; its name differs from that of the getter.
    values->SetTextParam(QStringLiteral("XDNRDM"), item->GetXDNR());
    values->SetTextParam(QStringLiteral("SSXDMCJTK"), treatyName);
    values->SetTextParam(QStringLiteral("SSXDDM"), item->GetSSXDDM());
    values->SetTextParam(QStringLiteral("SSXDTK"), item->GetSSXDTK());
    values->SetTextParam(QStringLiteral("SSXDJMSXDM"), item->GetSSXDJMSXDM());
    values->SetTextParam(QStringLiteral("SSXDJMXZDM"), item->GetSSXDJMXZDM());
    if (!Run(insert, *FErrorInfo, "DoSaveSSXDObject", QStringLiteral("新增税收协定事项明细失败。"),
             FormatSQL(
                 QString::fromLatin1(kInsertTreatySQL),
                 {item->GetKJYWRID(), nsrid, item->GetSDYF(), item->GetSDXM(), item->GetFLDBID(), item->GetXDNR(),
                  treatyName, item->GetSSXDDM(), item->GetSSXDTK(), item->GetSSXDJMSXDM(), item->GetSSXDJMXZDM()})))
      return -1;
    return 0;
  });
}

// --- The month's lists after a commit

// A saved summary replaces the content of the first of its key in the list of
// its way, or joins that list itself.
void TKel_FJM_JMXXManager::EnterSummarys(const QList<IntfPtr<IKel_FJM_JMSummary>>& saved) {
  // Each way has its own index, built when the first saved summary of that way turns up, so saving
  // reduced-tax summaries never walks the exempt-income list. The entries must not be null, which
  // holds because DoSaveObject refuses a null one and ends the save.
  QHash<QString, IntfPtr<IKel_FJM_JMSummary>> index[2];
  bool indexed[2] = {false, false};
  for (const IntfPtr<IKel_FJM_JMSummary>& summary : saved) {
    const int way = summary->GetJMFS() != 0 ? 1 : 0;
    IKel_FJM_JMSummarys& list = way ? *FMSSDSummarys : *FJMSESummarys;
    if (!indexed[way]) {
      // Only the first entry of a key is indexed, so if the list holds duplicates, the later ones
      // keep their content.
      for (int i = 0; i < list.GetCount(); ++i)
        if (const IntfPtr<IKel_FJM_JMSummary> entry = list.GetItem(i);
            entry && !index[way].contains(JMSummaryKey(*entry)))
          index[way].insert(JMSummaryKey(*entry), entry);
      indexed[way] = true;
    }
    const QString key = JMSummaryKey(*summary);
    if (const IntfPtr<IKel_FJM_JMSummary> entry = index[way].value(key)) {
      // The listed object stays and takes over the content, so whoever already holds it sees the
      // saved values.
      entry->Assign(summary.get());
      continue;
    }
    list.Add(summary.get());
    // Indexing the newcomer makes a second summary of the same key in this batch update it instead
    // of adding another entry.
    index[way].insert(key, summary);
  }
}

// A saved treaty matter gives its details to the entry of its income row,
// which keeps its own reduced tax, or joins the list itself.
void TKel_FJM_JMXXManager::EnterSSXDItems(const QList<IntfPtr<IKel_FJM_SSXDItem>>& saved) {
  // Positions can serve as the index because this method only appends. If the list holds two
  // entries and a new matter is added, Add gives its position, and a later matter of the same key
  // finds it there.
  QHash<QString, int> index;
  for (int i = 0; i < FSSXDItems->Count(); ++i)
    if (const IntfPtr<IKel_FJM_SSXDItem> entry = FSSXDItems->GetItem(i); entry && !index.contains(SSXDItemKey(*entry)))
      index.insert(SSXDItemKey(*entry), i);
  for (const IntfPtr<IKel_FJM_SSXDItem>& item : saved) {
    const QString key = SSXDItemKey(*item);
    if (const auto found = index.constFind(key); found != index.cend()) {
      FSSXDItems->GetItem(*found)->AssignFrom(item.get());
      continue;
    }
    index.insert(key, FSSXDItems->Add(item.get()));
  }
}

// --- Saves

int32_t TKel_FJM_JMXXManager::SaveObject(IKel_FJM_JMSummary* summary, const QString&) {
  // Stores the summary as it is given: the checks of VerifyJMSummary are a separate call. The
  // option string plays no part, so a single save always replaces the rows; deleting alone goes
  // through SaveObjects.
  const TLogScope scope(JMXXMethod("SaveObject"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    TSaveCommands commands;
    if (DoSaveObject(summary, commands, false) != 0) return -1;
    EnterSummarys({IntfPtr<IKel_FJM_JMSummary>(summary)});
    return 0;
  });
}

int32_t TKel_FJM_JMXXManager::SaveSSXDObject(IKel_FJM_SSXDItem* item, const QString&) {
  const TLogScope scope(JMXXMethod("SaveSSXDObject"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    TSaveCommands commands;
    // A failed save returns here, so the month's list keeps the values it had before.
    if (DoSaveSSXDObject(item, commands) != 0) return -1;
    EnterSSXDItems({IntfPtr<IKel_FJM_SSXDItem>(item)});
    return 0;
  });
}

namespace {

// The frame of both batches: one transaction around the entries' own saves,
// the progress view told of each entry, and the failure message of the kind.
template <class Entry, class Save>
int32_t RunBatch(IErrorInfo& errors, const QList<Entry>& entries, IProgressView* progress, const QString& failure,
                 Save save) {
  // A caller may pass no view; the batch then reports to the default one.
  const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
  // The view is finished however the batch ends.
  const TProgressFinish finish(*view);
  const int count = static_cast<int>(entries.size());
  // The entries' own transactions join this one, so a failure at the third of five entries also
  // takes back the first two. An empty batch succeeds without running a statement.
  return RunInSaveTransaction(
      errors,
      [&] {
        view->Show();
        view->SetMax(count);
        if (count > 100) view->SetStepCount(count);
        for (int i = 0; i < count; ++i) {
          // The caption counts from 1 and the position from 0: three entries show 1/3 to 3/3 at
          // positions 0 to 2.
          view->SetCaption(Format(QStringLiteral("正在保存[%d/%d]"), {i + 1, count}));
          view->SetPosition(i);
          view->ProcessMessages();
          if (save(entries[i]) != 0) {
            // This follows whatever the entry's own save has put in the list, so the cause stands
            // before the general message of the batch.
            errors.Add(kExceptionErrorCode, failure);
            return -1;
          }
        }
        return 0;
      },
      [] { return TSaveUndo([] {}); });
}

}  // namespace

int32_t TKel_FJM_JMXXManager::SaveObjects(IKel_FJM_JMSummarys* summarys, const QString& option,
                                          IProgressView* progress) {
  const TLogScope scope(JMXXMethod("SaveObjects"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    QList<IntfPtr<IKel_FJM_JMSummary>> entries;
    // The batch works on its own list of the entries, so a change to the caller's list while
    // ProcessMessages runs does not shift the loop. A null list gives an empty batch.
    for (int i = 0; summarys && i < summarys->GetCount(); ++i) entries << summarys->GetItem(i);
    // Only the value DELETE, in any case, asks for deletion alone; a missing or different SAVETYPE
    // replaces the rows.
    const bool deleteOnly =
        GetParamValue(option, QStringLiteral("SAVETYPE")).compare(QLatin1String("DELETE"), Qt::CaseInsensitive) == 0;
    TSaveCommands commands;
    if (RunBatch(*FErrorInfo, entries, progress, QStringLiteral("批量修改减免事项保存时失败。"),
                 [&](const IntfPtr<IKel_FJM_JMSummary>& summary) {
                   return DoSaveObject(summary.get(), commands, deleteOnly);
                 }) != 0)
      return -1;
    // After a deletion this step is left out, as it would enter the matters in the month's lists
    // although their rows are gone.
    if (!deleteOnly) EnterSummarys(entries);
    return 0;
  });
}

// Takes the same path as SaveObjects but has no deletion alone: each entry's row is deleted and
// inserted again, all within one transaction.
int32_t TKel_FJM_JMXXManager::SaveSSXDObjects(IKel_FJM_SSXDItems* items, const QString&, IProgressView* progress) {
  const TLogScope scope(JMXXMethod("SaveSSXDObjects"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    QList<IntfPtr<IKel_FJM_SSXDItem>> entries;
    for (int i = 0; items && i < items->Count(); ++i) entries << items->GetItem(i);
    TSaveCommands commands;
    if (RunBatch(*FErrorInfo, entries, progress, QStringLiteral("批量修改税收协定事项保存时失败。"),
                 [&](const IntfPtr<IKel_FJM_SSXDItem>& item) { return DoSaveSSXDObject(item.get(), commands); }) != 0)
      return -1;
    // Reached only when every entry was stored, so the month's list never takes part of a failed
    // batch.
    EnterSSXDItems(entries);
    return 0;
  });
}
