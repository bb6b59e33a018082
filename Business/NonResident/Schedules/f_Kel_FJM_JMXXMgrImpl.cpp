// The reduction and tax-treaty manager service: its registration, the check
// before declaring, the filtered queries of the month's lists and the removal
// of the stored matters that fit no income row.

#include "f_Kel_FJM_JMXXMgrImpl.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

namespace {

// The two templates below only produce the SQL text for the log when a delete in ClearZeroList
// fails; the statements that run there use named parameters. Both must keep the same conditions,
// or the log would show a different delete from the one that failed.
constexpr const char* kDeleteMattersSQL =
    "DELETE FROM Kel_FJM_JMMXB WHERE KJYWRID = %d AND SDYF = %q AND  SDXM = %q AND NSRID = %q AND JMFS = %d ";
constexpr const char* kDeleteTreatySQL =
    "DELETE FROM Kel_FJM_SSXDSXB WHERE KJYWRID = %d AND SDYF = %q AND  SDXM = %q AND NSRID = %q AND FLDBID = %q ";

// A person filter of the condition: an empty filter lets everything pass.
bool Contains(const QString& value, const QString& filter) { return filter.isEmpty() || value.contains(filter); }

// Without a condition, or with all four person filters empty, an entry passes even when it has no
// linked person; one filled filter is enough to refuse such an entry. The filled filters must all
// match. GH, XM and ZZHM match on any part of the text, ZZLX only as a whole: a GH filter "12"
// accepts "A123", while a ZZLX filter "20" refuses "201".
bool PersonPasses(IKel_FJM_JMQueryCondition* condition, const IntfPtr<INsrItem>& person) {
  if (!condition) return true;
  const QString gh = condition->GetGH(), xm = condition->GetXM(), zzhm = condition->GetZZHM(),
                zzlx = condition->GetZZLX();
  if (gh.isEmpty() && xm.isEmpty() && zzhm.isEmpty() && zzlx.isEmpty()) return true;
  if (!person) return false;
  return Contains(person->GetGH(), gh) && Contains(person->GetXM(), xm) && Contains(person->GetZZHM(), zzhm) &&
         (zzlx.isEmpty() || person->GetZZLX() == zzlx);
}

// A wanted state of 0 means no state filter, which is also what a missing condition gives; any
// other number must equal the state of the entry.
bool StatePasses(IKel_FJM_JMQueryCondition* condition, int32_t state) {
  const int32_t wanted = condition ? condition->GetTXZT() : 0;
  return wanted == 0 || wanted == state;
}

// The line of the check before declaring for one entry.
QString DeclareLine(const IntfPtr<INsrItem>& person, const QString& sdxm, const char* reason) {
  // A missing dictionary or person leaves its brackets empty, so the entry still gets its line.
  const IntfPtr<IZZLXCodeDict> zzlx = GetZZLXCodeDict();
  const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
  const QString type = person && zzlx ? zzlx->GetCaption(person->GetZZLX()) : QString();
  // The reason joins the pattern before formatting, so the texts passed in must hold no percent
  // sign. The fourth bracket takes the caption of the income item, and the reason follows it.
  return Format(QStringLiteral("证照类型[%s] 证照号码[%s] 姓名[%s] 原因：[%s]") + QString::fromUtf8(reason),
                {type, person ? person->GetZZHM() : QString(), person ? person->GetXM() : QString(),
                 items ? items->GetCaption(sdxm) : QString()});
}

// The state of the whole list decides first: unless it is Incomplete, no entry is looked at.
// Within such a list, both unfilled and incomplete summaries get a line, and the others are passed
// over.
void SummaryLines(IKel_FJM_JMSummarys& summarys, const char* reason, QStringList& lines) {
  if (summarys.GetState() != JMState_Incomplete) return;
  for (int i = 0; i < summarys.GetCount(); ++i) {
    const IntfPtr<IKel_FJM_JMSummary> summary = summarys.GetItem(i);
    if (!summary) continue;
    const int32_t state = summary->GetState();
    if (state == JMState_Empty || state == JMState_Incomplete)
      lines << DeclareLine(summary->GetNsrItem(), summary->GetSDXM(), reason);
  }
}

}  // namespace

QString JMXXMethod(const char* step) { return QStringLiteral("TKel_FJM_JMXXManager.") + QLatin1String(step); }

// The operations empty the error list before they do anything else, so it has to exist from
// construction on.
TKel_FJM_JMXXManager::TKel_FJM_JMXXManager() { CreateErrorInfo(FErrorInfo); }

// --- The check before declaring

bool TKel_FJM_JMXXManager::GetCanDeclare() {
  const TLogScope scope(JMXXMethod("GetCanDeclare"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    // The month must be in place before the states are read, since they are taken from the
    // manager's own lists.
    if (!EnsureDeclareMonth()) return false;
    const int32_t reductions = FJMSESummarys->GetState();
    const int32_t taxFree = FMSSDSummarys->GetState();
    const int32_t treaties = FSSXDItems->GetState();
    // One list in the Empty state is enough to refuse, with a single general message and no lines
    // for single entries.
    if (reductions == JMState_Empty || taxFree == JMState_Empty || treaties == JMState_Empty) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("减免事项附表未填写，请完成后再进行申报。"));
      return false;
    }
    // Lines from all three lists are gathered before the result is decided, so one call reports
    // every entry found, as one error entry with a line for each.
    QStringList lines;
    SummaryLines(*FJMSESummarys, "所得项目的减免税额和减免附表中的减免税额不一致。", lines);
    SummaryLines(*FMSSDSummarys, "所得项目的免税所得和免税附表中的免税收入不一致。", lines);
    if (treaties == JMState_Incomplete) {
      for (int i = 0; i < FSSXDItems->Count(); ++i) {
        const IntfPtr<IKel_FJM_SSXDItem> item = FSSXDItems->GetItem(i);
        // Only treaty matters that are themselves Empty are named, whereas the summaries above are
        // also named when Incomplete.
        if (item && item->GetTXZT() == JMState_Empty)
          lines << DeclareLine(item->GetNsrItem(), item->GetSDXM(), "所得项目的税收协定明细未填写。");
      }
    }
    // The lines decide the result, not the list states: an Incomplete list whose entries give no
    // line does not refuse the declaration.
    if (lines.isEmpty()) return true;
    FErrorInfo->Add(kMessageErrorCode, lines.join(QStringLiteral("\r\n")));
    return false;
  });
}

// --- Filtered queries

int32_t TKel_FJM_JMXXManager::LoadObjects(IKel_FJM_JMQueryCondition* condition, IKel_FJM_JMSummarys* summarys,
                                          IProgressView*) {
  const TLogScope scope(JMXXMethod("LoadObjects"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!summarys) return -1;
    // Emptied before the month is loaded, so a failed load leaves no entries of an earlier query.
    // The caller must pass a list of its own: one of the manager's lists would lose its entries
    // here.
    summarys->Clear();
    if (!EnsureDeclareMonth()) return -1;
    // No condition, or a JMFS of 0, reads the reductions; any other JMFS reads the tax-free
    // summaries.
    IKel_FJM_JMSummarys& source = condition && condition->GetJMFS() != 0 ? *FMSSDSummarys : *FJMSESummarys;
    for (int i = 0; i < source.GetCount(); ++i) {
      const IntfPtr<IKel_FJM_JMSummary> summary = source.GetItem(i);
      if (summary && PersonPasses(condition, summary->GetNsrItem()) && StatePasses(condition, summary->GetState()))
        summarys->Add(summary.get());
    }
    return 0;
  });
}

// Works like LoadObjects on the one treaty list: JMFS is not consulted, and the state compared is
// the TXZT of the matter.
int32_t TKel_FJM_JMXXManager::LoadSSXDObjects(IKel_FJM_JMQueryCondition* condition, IKel_FJM_SSXDItems* items,
                                              IProgressView*) {
  const TLogScope scope(JMXXMethod("LoadSSXDObjects"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!items) return -1;
    items->Clear();
    if (!EnsureDeclareMonth()) return -1;
    for (int i = 0; i < FSSXDItems->Count(); ++i) {
      const IntfPtr<IKel_FJM_SSXDItem> item = FSSXDItems->GetItem(i);
      if (item && PersonPasses(condition, item->GetNsrItem()) && StatePasses(condition, item->GetTXZT()))
        items->Add(item.get());
    }
    return 0;
  });
}

// --- Removal of the invalid stored matters

int32_t TKel_FJM_JMXXManager::ClearZeroList() {
  const TLogScope scope(JMXXMethod("ClearZeroList"));
  FErrorInfo->Clear();
  // Works on the invalid lists as they stand and loads no month; when both are empty it returns
  // before the database is touched.
  if (FZeroJMSummarys->GetCount() == 0 && FZeroSSXDItems->Count() == 0) return 0;
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  // True only while a transaction is under way, so that the rollback handler does nothing before
  // the begin, after the commit or after a rollback already made by fail.
  bool open = false;
  return Guarded(
      scope, FErrorInfo.get(), -1,
      [&] {
        if (open) db->Rollback();
      },
      [&] {
        if (!db->BeginTransaction()) throw Exception(db->GetLastError());
        open = true;
        // A failed statement: its message, the log line with the SQL, and nothing deleted.
        const auto fail = [&](const QString& message, const QString& sql) {
          // The user gets the message alone; the SQL goes only to the log.
          FErrorInfo->Add(kMessageErrorCode, message);
          LogMessage(QStringLiteral("[%1]").arg(JMXXMethod("ClearZeroList")) + message + sql);
          db->Rollback();
          open = false;
          return -1;
        };
        // One command serves all summaries, with its five parameters set anew before each run.
        const IntfPtr<IDBCommand> matters = db->NewCommand();
        matters->SetSQL(
            QStringLiteral("DELETE FROM Kel_FJM_JMMXB WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF AND "
                           "SDXM = :SDXM AND NSRID = :NSRID AND JMFS = :JMFS"));
        for (int i = 0; i < FZeroJMSummarys->GetCount(); ++i) {
          const IntfPtr<IKel_FJM_JMSummary> summary = FZeroJMSummarys->GetItem(i);
          if (!summary) continue;
          const IntfPtr<INsrItem> person = summary->GetNsrItem();
          // The identifier of the linked person goes before the one held by the summary itself,
          // which serves only when there is no link.
          const QString nsrid = person ? person->GetNSRID() : summary->GetNSRID();
          const IntfPtr<IDBParams> params = matters->GetParams();
          params->SetParam(QStringLiteral("KJYWRID"), summary->GetKJYWRID());
          params->SetTextParam(QStringLiteral("SDYF"), summary->GetSDYF());
          params->SetTextParam(QStringLiteral("SDXM"), summary->GetSDXM());
          params->SetTextParam(QStringLiteral("NSRID"), nsrid);
          params->SetParam(QStringLiteral("JMFS"), summary->GetJMFS());
          // One failure undoes the whole removal: if the third of five deletes fails, the first
          // two are rolled back and the treaty rows are not reached.
          if (!matters->Execute())
            return fail(
                QStringLiteral("删除减免事项明细失败。"),
                FormatSQL(QString::fromLatin1(kDeleteMattersSQL),
                          {summary->GetKJYWRID(), summary->GetSDYF(), summary->GetSDXM(), nsrid, summary->GetJMFS()}));
        }
        const IntfPtr<IDBCommand> treaties = db->NewCommand();
        treaties->SetSQL(
            QStringLiteral("DELETE FROM Kel_FJM_SSXDSXB WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF AND "
                           "SDXM = :SDXM AND NSRID = :NSRID AND FLDBID = :FLDBID"));
        for (int i = 0; i < FZeroSSXDItems->Count(); ++i) {
          const IntfPtr<IKel_FJM_SSXDItem> item = FZeroSSXDItems->GetItem(i);
          if (!item) continue;
          const IntfPtr<INsrItem> person = item->GetNsrItem();
          const QString nsrid = person ? person->GetNSRID() : item->GetNSRID();
          const IntfPtr<IDBParams> params = treaties->GetParams();
          params->SetParam(QStringLiteral("KJYWRID"), item->GetKJYWRID());
          params->SetTextParam(QStringLiteral("SDYF"), item->GetSDYF());
          params->SetTextParam(QStringLiteral("SDXM"), item->GetSDXM());
          params->SetTextParam(QStringLiteral("NSRID"), nsrid);
          // FLDBID takes the place that JMFS has in the first delete, narrowing it to the matters
          // of one income row.
          params->SetTextParam(QStringLiteral("FLDBID"), item->GetFLDBID());
          if (!treaties->Execute())
            return fail(QStringLiteral("删除税收协定事项明细失败。"),
                        FormatSQL(QString::fromLatin1(kDeleteTreatySQL),
                                  {item->GetKJYWRID(), item->GetSDYF(), item->GetSDXM(), nsrid, item->GetFLDBID()}));
        }
        // A failed commit throws while the flag is still set, so the handler rolls back. The lists
        // are emptied only after a successful commit; until then they still name the stored rows,
        // and the removal can be tried again.
        if (!db->Commit()) throw Exception(db->GetLastError());
        open = false;
        FZeroJMSummarys->Clear();
        FZeroSSXDItems->Clear();
        return 0;
      });
}

// --- Registration

namespace {

void RegisterJMXXManager() { RegisterServiceClass(IKel_FJM_JMXXManager::IID, BREVIK_CLASS_REF(TKel_FJM_JMXXManager)); }

void UnregisterJMXXManager() { UnregisterServiceClass(IKel_FJM_JMXXManager::IID); }

// Being a namespace-scope object, it is set up during static initialisation, with no call needed
// from elsewhere.
const TUnitRegistration gRegistration(&RegisterJMXXManager, &UnregisterJMXXManager);

}  // namespace

BREVIK_PROPERTIES(TKel_FJM_JMXXManager) {}
