// The manager's own tables: payment batches (JKZB), their levy items (JKMX)
// and the agent's tripartite agreements (SFXY); the loads for the payment
// views and the storing steps, which run inside their caller's transaction.

#include "TaxPayErrors.h"
#include "TaxPayFrame.h"
#include "TaxPayG3Manager.h"
#include "TaxPayTables.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

using namespace TaxPayFrame;

namespace {

// Month is mm and minutes are nn, so the two must not be swapped when a format is edited. Text
// written this way sorts in time order, year first.
const QString kDateFormat = QStringLiteral("yyyy-mm-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss");

// Throws when there is no current agent, so no statement is built with an undefined KJYWRID. The
// member functions here call it inside their Guarded bodies, never outside them.
int32_t CurrentAgentId() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人。"));
  return agent->GetKJYWRID();
}

// Date columns are fetched through this as text too, and ReadDate then parses them.
QString Text(IDBQuery& query, const char* column) { return query.FieldByName(QLatin1String(column))->AsString(); }

}  // namespace

namespace TaxPayTables {

QString DateText(TDateTime value) { return FormatDateTime(kDateFormat, value, BusinessFormatSettings()); }

QString DateTimeText(TDateTime value) { return FormatDateTime(kDateTimeFormat, value, BusinessFormatSettings()); }

// A blank or whitespace-only column gives a default TDateTime and never reaches the parser. Other
// text goes to StrToDateTimeEx as it was read, untrimmed.
TDateTime ReadDate(const QString& text) { return text.trimmed().isEmpty() ? TDateTime() : StrToDateTimeEx(text); }

// A query that finds no rows still counts as success, so callers test Eof() themselves. On failure
// the code and text are set on errors rather than added to it, and the caller only has to return
// its own failure value.
bool OpenQuery(IDBQuery& query, const QString& sql, IErrorInfo& errors) {
  TraceSQL(sql);
  if (query.OpenSQL(sql)) return true;
  LogSQLError(sql, query.GetLastError());
  errors.SetCode(TaxPayErrors::kNoRecord);
  errors.SetText(QString::fromUtf16(TaxPayErrors::kQueryFailedText));
  return false;
}

}  // namespace TaxPayTables

using namespace TaxPayTables;

// Runs one statement on a command of its own. A failure is logged under label and added to
// FErrorInfo, but nothing is rolled back here: the false result has to travel up to whoever opened
// the transaction.
bool TTaxPayG3Manager::Execute(const QString& sql, const QString& label) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  command->SetSQL(sql);
  if (command->Execute()) return true;
  TraceSQL(sql, label);
  LogSQLError(sql, command->GetLastError());
  FErrorInfo->Add(TaxPayErrors::kDatabase, QString::fromUtf16(TaxPayErrors::kDatabaseText));
  return false;
}

// --- loading batches

int32_t TTaxPayG3Manager::GetSQLCondition(ITaxPayG3PCQueryCondition* condition, QString& text) {
  const TLogScope scope(StepName("GetSQLCondition"));
  // Cleared before anything can fail, so the caller never sees a fragment left from an earlier
  // call.
  text.clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // No condition means no month limit: the result is 0 with an empty fragment, not an error.
    if (!condition) return 0;
    // Either end may be missing, and both ends are inclusive. With SDYF_Q 202401 and SDYF_Z 202403
    // the fragment asks for SDYF>= the first AND SDYF<= the second. The values are compared as
    // given, so they must have the form in which SDYF is stored.
    if (!condition->GetSDYF_Q().isEmpty())
      text += FormatSQL(QStringLiteral(" AND SDYF>=%q "), {condition->GetSDYF_Q()});
    if (!condition->GetSDYF_Z().isEmpty())
      text += FormatSQL(QStringLiteral(" AND SDYF<=%q "), {condition->GetSDYF_Z()});
    return 0;
  });
}

// The fragment starts with AND because it is appended to the KJYWRID test, which is always
// present. The condition's JKZT is not part of this SQL: that state belongs to the declaration, so
// LoadObjects filters on it after the query. The sql argument is assigned only once the fragment
// has been built.
int32_t TTaxPayG3Manager::GetLoadSQL(QString& sql, ITaxPayG3PCQueryCondition* condition) {
  const TLogScope scope(StepName("GetLoadPCSQL"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    QString text;
    if (GetSQLCondition(condition, text) != 0) return -1;
    sql = FormatSQL(QStringLiteral("SELECT * FROM JKZB WHERE KJYWRID=%d %s"), {CurrentAgentId(), text});
    TraceMsg(QStringLiteral("TTaxPayG3Manager.GetLoadPCSQL:") + sql);
    return 0;
  });
}

// Fills what the JKZB row itself holds. The amounts and the payment state are added by LoadObjects
// from the declaration, and the levy items by GetZSPMs, so a batch straight from here is
// incomplete.
IntfPtr<ITaxPayG3PCItem> TTaxPayG3Manager::ReadBatchRow(IDBQuery& query) {
  const IntfPtr<ITaxPayG3PCItem> batch = NewPCItems()->NewItem();
  batch->SetYZPZXH(Text(query, "YZPZXH"));
  batch->SetWYSBH(Text(query, "WYSBH"));
  batch->SetDZSPHM(Text(query, "DZSPHM"));
  batch->SetKKFHDM(Text(query, "KKFHDM"));
  batch->SetKKFHMC(Text(query, "KKFHMC"));
  batch->SetSDYF(Text(query, "SDYF"));
  batch->SetBBLB(Text(query, "BBLB"));
  batch->SetJKXX(Text(query, "JKXX"));
  batch->SetSFXYH(Text(query, "SFXYH"));
  batch->SetYBLSH(Text(query, "YBLSH"));
  batch->SetJKQX(ReadDate(Text(query, "JKQX")));
  batch->SetJKRQ(ReadDate(Text(query, "JKRQ")));
  return batch;
}

// Joins JKZB rows to the declarations in memory by WYSBH. The caller's list is created or cleared
// only after the declarations are loaded and the query is open, so an earlier failure leaves it as
// it was. A failure while reading levy items returns -1 with the batches added so far still in the
// list.
int32_t TTaxPayG3Manager::LoadObjects(ITaxPayG3PCQueryCondition* condition, IntfPtr<ITaxPayG3PCItems>& items,
                                      IProgressView*) {
  const TLogScope scope(StepName("LoadObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    QString sql;
    if (GetLoadSQL(sql, condition) != 0) return -1;
    IntfPtr<IKel_DeclareInfos> infos;
    if (LoadDeclareInfos(infos) != 0) return -1;
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!OpenQuery(*query, sql, *FErrorInfo)) return -1;
    if (!items) items = NewPCItems();
    items->Clear();
    // 0 stands for every state, which is also what a missing condition gives.
    const int32_t state = condition ? condition->GetJKZT() : 0;
    for (; !query->Eof(); query->Next()) {
      const int index = infos->IndexOfWYSBH(Text(*query, "WYSBH"));
      if (index < 0) continue;  // the declaration is gone
      IntfPtr<IKel_DeclareInfo> info;
      infos->GetItem(index, info);
      // Tested before the row is read and before GetZSPMs, so a batch of another state costs no
      // JKMX query.
      if (state > 0 && info->GetKKFKBZ() != state) continue;
      const IntfPtr<ITaxPayG3PCItem> batch = ReadBatchRow(*query);
      // These three values come from the declaration because the rows that UpdateJKZB writes to
      // JKZB have no such columns. The batch therefore shows the declaration's present state, not
      // the one at the time it was stored.
      batch->SetYBTSE(info->GetYBTSE());
      batch->SetSJSE(info->GetYKJSE());
      batch->SetJKZT(info->GetKKFKBZ());
      if (GetZSPMs(*batch) != 0) return -1;
      items->Add(batch.get());
    }
    return 0;
  });
}

// The batch must already have its WYSBH, which is the key of the query. Items are appended without
// clearing the list first, so a second call on the same batch would double them. A batch without
// JKMX rows is valid and keeps an empty list.
int32_t TTaxPayG3Manager::GetZSPMs(ITaxPayG3PCItem& batch) {
  const TLogScope scope(StepName("GetZSPMs"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!OpenQuery(*query,
                   FormatSQL(QStringLiteral("SELECT * FROM JKMX WHERE KJYWRID=%d and WYSBH=%q"),
                             {CurrentAgentId(), batch.GetWYSBH()}),
                   *FErrorInfo))
      return -1;
    const IntfPtr<ITaxPayG3ZSPMItems> items = batch.GetZSPMItems();
    for (; !query->Eof(); query->Next()) {
      const IntfPtr<ITaxPayG3ZSPMItem> item = items->NewItem();
      item->SetYZPZXH(Text(*query, "YZPZXH"));
      item->SetWYSBH(Text(*query, "WYSBH"));
      item->SetYZPZMXXH(query->FieldByName(QStringLiteral("YZPZMXXH"))->AsInteger());
      item->SetYBTSE(query->FieldByName(QStringLiteral("YBTSE"))->AsCurrency());
      item->SetSL(query->FieldByName(QStringLiteral("SL"))->AsCurrency());
      item->SetSJSE(query->FieldByName(QStringLiteral("SJSE"))->AsCurrency());
      item->SetSKGKDM(Text(*query, "SKGKDM"));
      item->SetZSSWJGDM(Text(*query, "ZSSWJGDM"));
      item->SetZSPMDM(Text(*query, "ZSPMDM"));
      item->SetZSPMMC(Text(*query, "ZSPMMC"));
      item->SetSKSSQ_Q(ReadDate(Text(*query, "SKSSQ_Q")));
      item->SetSKSSQ_Z(ReadDate(Text(*query, "SKSSQ_Z")));
      item->SetJKQX(ReadDate(Text(*query, "JKQX")));
      items->Add(item.get());
    }
    return 0;
  });
}

int32_t TTaxPayG3Manager::LoadXYObjects(IntfPtr<ITaxPayG3XYItems>& items, IInterface* condition,
                                        IProgressView* progress) {
  const TLogScope scope(StepName("LoadXYObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Whatever nonzero result LoadXYObjectsEx gives is reduced to -1, so callers of this method
    // see just 0 or -1.
    return LoadXYObjectsEx(QString::number(CurrentAgentId()), items, condition, progress) == 0 ? 0 : -1;
  });
}

// --- storing

int32_t TTaxPayG3Manager::UpdateJKZB(ITaxPayG3PCItems& items, ITaxPayG3XYItem* agreement) {
  // Inserts or updates the JKZB row of each batch and then replaces its JKMX rows. The first
  // failure stops the loop with earlier batches already written, so the caller's transaction must
  // undo them. An empty list writes nothing and returns 0.
  const TLogScope scope(StepName("UpdateJKZB"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString label = QStringLiteral("[TTaxPayG3Manager.UpdateJKZB]执行SQL失败");
    const int32_t agent = CurrentAgentId();
    for (int i = 0; i < items.GetCount(); ++i) {
      const IntfPtr<ITaxPayG3PCItem> batch = items.GetItem(i);
      if (!batch) continue;
      const QString exists =
          FormatSQL(QStringLiteral("SELECT 1 FROM JKZB WHERE KJYWRID=%d AND WYSBH=%q"), {agent, batch->GetWYSBH()});
      const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
      // Opened directly rather than through OpenQuery, because a failure here belongs to a storing
      // step: it is added as kDatabase instead of being set as kNoRecord.
      if (!query->OpenSQL(exists)) {
        TraceSQL(exists, label);
        FErrorInfo->Add(TaxPayErrors::kDatabase, QString::fromUtf16(TaxPayErrors::kDatabaseText));
        return -1;
      }
      const bool stored = !query->Eof();
      // Closed before the write, so this check holds no open cursor on JKZB while the same table
      // is changed.
      query->Close();
      QString sql;
      // A new row without an agreement gets an empty SFXYH. YZPZXH is written by the INSERT alone;
      // the UPDATE leaves the stored value as it is.
      if (!stored) {
        sql = FormatSQL(
            QStringLiteral("INSERT INTO JKZB(KJYWRID, WYSBH, YZPZXH, SDYF, BBLB, DZSPHM, KKFHDM, KKFHMC, "
                           "JKRQ, JKQX, JKXX, SFXYH, YBLSH) VALUES(%d, %q, %q, %q, %q, %q, %q, %q, %q, %q, "
                           "%q, %q, %q)"),
            {agent, batch->GetWYSBH(), batch->GetYZPZXH(), batch->GetSDYF(), batch->GetBBLB(), batch->GetDZSPHM(),
             batch->GetKKFHDM(), batch->GetKKFHMC(), DateText(batch->GetJKRQ()), DateText(batch->GetJKQX()),
             batch->GetJKXX(), agreement ? agreement->GetSFXYH() : QString(), batch->GetYBLSH()});
      } else {
        // The agreement a batch is paid with now is the one its history names;
        // without one the stored number stays.
        sql = FormatSQL(QStringLiteral("UPDATE JKZB SET SDYF=%q, BBLB=%q, DZSPHM=%q, KKFHDM=%q, KKFHMC=%q, JKRQ=%q, "
                                       "JKQX=%q, JKXX=%q, YBLSH=%q%s WHERE KJYWRID=%d AND WYSBH=%q"),
                        {batch->GetSDYF(), batch->GetBBLB(), batch->GetDZSPHM(), batch->GetKKFHDM(), batch->GetKKFHMC(),
                         DateText(batch->GetJKRQ()), DateText(batch->GetJKQX()), batch->GetJKXX(), batch->GetYBLSH(),
                         agreement ? FormatSQL(QStringLiteral(", SFXYH=%q"), {agreement->GetSFXYH()}) : QString(),
                         agent, batch->GetWYSBH()});
      }
      if (!Execute(sql, label)) return -1;
      // Runs for new and existing rows alike, so the levy items in the table follow the batch
      // object even when the JKZB row was already there.
      if (UpdateZSPM(*batch, *batch->GetZSPMItems()) != 0) return -1;
    }
    return 0;
  });
}

// Replaces the batch's levy items as a whole instead of comparing them. An empty list thus removes
// the stored ones, and a caller must pass the full set, not just the changed items.
int32_t TTaxPayG3Manager::UpdateZSPM(ITaxPayG3PCItem& batch, ITaxPayG3ZSPMItems& items) {
  const TLogScope scope(StepName("UpdateZSPM"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString label = QStringLiteral("[TTaxPayG3Manager.UpdateZSPM]执行SQL失败");
    const int32_t agent = CurrentAgentId();
    // Has to come before the inserts: run afterwards it would delete the new rows as well, since
    // they carry the same key.
    if (!Execute(FormatSQL(QStringLiteral("DELETE FROM JKMX WHERE KJYWRID=%d AND WYSBH=%q"), {agent, batch.GetWYSBH()}),
                 label))
      return -1;
    for (int i = 0; i < items.GetCount(); ++i) {
      const IntfPtr<ITaxPayG3ZSPMItem> item = items.GetItem(i);
      if (!item) continue;
      // WYSBH is taken from the batch, not from the item, so the new rows match the key that the
      // DELETE above and GetZSPMs use. Placeholders and values are matched by position, so a new
      // column must be added to both lists at the same place.
      const QString sql = FormatSQL(
          QStringLiteral(
              "INSERT INTO JKMX(KJYWRID, YZPZXH, WYSBH, YZPZMXXH, YBTSE, SKGKDM, ZSSWJGDM, ZSPMDM, ZSPMMC, SL, "
              "SKSSQ_Q, SKSSQ_Z, JKQX, SJSE) VALUES(%d, %q, %q, %d, %.2f, %q, %q, %q, %q, %.2f, %q, %q, %q, "
              "%.2f)"),
          {agent, item->GetYZPZXH(), batch.GetWYSBH(), item->GetYZPZMXXH(), StoredAmount(item->GetYBTSE()),
           item->GetSKGKDM(), item->GetZSSWJGDM(), item->GetZSPMDM(), item->GetZSPMMC(), StoredAmount(item->GetSL()),
           DateText(item->GetSKSSQ_Q()), DateText(item->GetSKSSQ_Z()), DateText(item->GetJKQX()),
           StoredAmount(item->GetSJSE())});
      if (!Execute(sql, label)) return -1;
    }
    return 0;
  });
}

// Replaces the agent's whole set of agreements. The list must be complete: an agreement missing
// from it disappears from SFXY, and an empty list removes them all. As in UpdateZSPM, the delete
// precedes the inserts and the caller's transaction covers both.
int32_t TTaxPayG3Manager::UpdateSFXY(ITaxPayG3XYItems& items) {
  const TLogScope scope(StepName("UpdateSFXY"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString label = QStringLiteral("[TTaxPayG3Manager.UpdateSFXY]执行SQL失败");
    const int32_t agent = CurrentAgentId();
    if (!Execute(FormatSQL(QStringLiteral("DELETE FROM SFXY WHERE KJYWRID=%d"), {agent}), label)) return -1;
    for (int i = 0; i < items.GetCount(); ++i) {
      const IntfPtr<ITaxPayG3XYItem> item = items.GetItem(i);
      if (!item) continue;
      // Nineteen columns take nineteen values by position. GXSJ is the one value formatted here;
      // SFXYYZTGRQ and SJTBSJ are stored in the form the item holds them.
      const QString sql = FormatSQL(
          QStringLiteral("INSERT INTO SFXY(KJYWRID, SFXYDJUUID, DJXH, SKSSSWJGDM, SFXYH, YHHBDM, YHHBMC, YHYYWDDM, "
                         "XZQHSZDM, QSYHHH, KHYHHH, JKZH, JKZHMC, SFXYZTDM, SFXYYZXX, SFXYYZTGRQ, PKBZ, SJTBSJ, GXSJ) "
                         "VALUES(%d, %q, %q, %q, %q, %q, %q, %q, %q, %q, %q, %q, %q, %q, %q, %q, %q, %q, %q)"),
          {agent, item->GetSFXYDJUUID(), item->GetDJXH(), item->GetSKSSSWJGDM(), item->GetSFXYH(), item->GetYHHBDM(),
           item->GetYHHBMC(), item->GetYHYYWDDM(), item->GetXZQHSZDM(), item->GetQSYHHH(), item->GetKHYHHH(),
           item->GetJKZH(), item->GetJKZHMC(), item->GetSFXYZTDM(), item->GetSFXYYZXX(), item->GetSFXYYZTGRQ(),
           item->GetPKBZ(), item->GetSJTBSJ(), DateTimeText(item->GetGXSJ())});
      if (!Execute(sql, label)) return -1;
    }
    return 0;
  });
}
