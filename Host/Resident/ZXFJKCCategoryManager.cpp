// The special additional deductions: the register's report state, the
// download, the prefill's check and rule, and deductions handed over.

#include "ZXFJKCCategoryManager.h"
#include "YKYJOfficeRequest.h"
#include "ZXFJKCKinds.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/NetManagerIntf.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/Currency.h"
#include "Platform/DateTime.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

BREVIK_PROPERTIES(TKel_ZXFJKC_CategoryManager) {}

namespace {

QString Method(const char* name) { return QStringLiteral("TKel_ZXFJKC_CategoryManager.") + QLatin1String(name); }

// The year comes from the income month, not from the clock: "202312" gives "2023" even when it is
// worked on in January.
QString CurrentYear() { return CurrentIncomeMonth().left(4); }

bool IsEmployed(INsrItem& person, const QString& month) { return static_cast<bool>(person.GetMonthInfo(month)); }

// Wants exactly six digits with a month from 01 to 12, so "202313" and "20231" fail. RecordProblem
// depends on this fixed width when it compares months.
bool IsMonth(const QString& text) {
  static const QRegularExpression kForm(QStringLiteral("^\\d{4}(0[1-9]|1[0-2])$"));
  return kForm.match(text).hasMatch();
}

// Why a handed-over record cannot be stored; empty when it can.
QString RecordProblem(const TJsonValue& record, INsrItems& persons) {
  // The tests build on one another: the fields must first be there as strings, so that the later
  // tests read real text. The first problem found is the one returned.
  if (!record.IsObject()) return QStringLiteral("不是对象");
  for (const char* field : {"zzlx", "zzhm", "nd", "kclx", "yje", "qsyf", "zzyf"}) {
    const TJsonValue* value = record.Find(QLatin1String(field));
    if (!value || !value->IsString()) return QStringLiteral("缺少%1").arg(QLatin1String(field));
  }
  if (persons.IndexOfZZHM(record.TextAt(QStringLiteral("zzlx")), record.TextAt(QStringLiteral("zzhm"))) < 0)
    return QStringLiteral("证件号码【%1】的人员不在人员信息中").arg(record.TextAt(QStringLiteral("zzhm")).left(32));
  const TZXFJKCKind* kind = ZXFJKCKindOf(record.TextAt(QStringLiteral("kclx")));
  if (!kind) return QStringLiteral("扣除类型【%1】不正确").arg(record.TextAt(QStringLiteral("kclx")).left(16));
  // Both months have six digits once IsMonth has passed them, so comparing the texts compares the
  // dates: "202309" comes before "202401". Equal months are allowed.
  if (!IsMonth(record.TextAt(QStringLiteral("qsyf"))) || !IsMonth(record.TextAt(QStringLiteral("zzyf"))) ||
      record.TextAt(QStringLiteral("qsyf")) > record.TextAt(QStringLiteral("zzyf")))
    return QStringLiteral("起止月份不正确");
  Currency amount;
  if (!Currency::TryParse(record.TextAt(QStringLiteral("yje")), amount) || amount < Currency())
    return QStringLiteral("月扣除金额不正确");
  // Only a kind reckoned per child multiplies its limit by sl; a missing, unreadable or lower sl
  // counts as 1. With a Standard of 1000 and sl "2", an amount of 2000 is accepted and 2000.01 is
  // not.
  const int units = kind->PerChild ? std::max(1, StrToIntDef(record.TextAt(QStringLiteral("sl")), 1)) : 1;
  if (amount > Currency(kind->Standard) * units)
    return QStringLiteral("%1月扣除金额超过标准%2元").arg(QString::fromUtf8(kind->Caption)).arg(kind->Standard * units);
  return {};
}

}  // namespace

TKel_ZXFJKC_CategoryManager::TKel_ZXFJKC_CategoryManager() { CreateErrorInfo(FErrorInfo); }

// --- the register's report state

int32_t TKel_ZXFJKC_CategoryManager::GetNsrReportState() {
  const TLogScope scope(Method("GetNsrReportState"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<INsrItems> persons = TaxNsrManager()->GetNsrItems();
    const QString month = CurrentIncomeMonth();
    // One pass gathers three facts, and the returns below rank them: 1 when nobody has SBZT "1", 2
    // when an employed person still lacks it, 3 when a person who has it shows RZZT "2", else 0.
    // An unsent person not employed in the month does not lead to 2.
    bool anySent = false, employedUnsent = false, failed = false;
    for (int32_t i = 0; i < persons->GetCount(); ++i) {
      const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
      const bool sent = person->GetSBZT() == QLatin1String("1");
      anySent = anySent || sent;
      employedUnsent = employedUnsent || (!sent && IsEmployed(*person, month));
      failed = failed || (sent && person->GetRZZT() == QLatin1String("2"));
    }
    if (!anySent) return 1;
    if (employedUnsent) return 2;
    return failed ? 3 : 0;
  });
}

int32_t TKel_ZXFJKC_CategoryManager::CheckUnreportedNsrs(const QString&, IntfPtr<INsrItems>& list, IProgressView*) {
  const TLogScope scope(Method("CheckUnreportedNsrs"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<ITaxNsrManager> nsrs = TaxNsrManager();
    const IntfPtr<INsrItems> persons = nsrs->GetNsrItems();
    if (!persons) throw Exception(QStringLiteral("读取人员信息失败。"));
    // The list receives the employed persons with SBZT "1" and RZZT "1". A single sent one with
    // RZZT "0" ends the check at once with 2, so the list may then be incomplete. 6 says that no
    // employed person was left out of the list, 0 that some were.
    list = nsrs->NewNsrItems();
    const QString month = CurrentIncomeMonth();
    bool all = true;
    for (int32_t i = 0; i < persons->GetCount(); ++i) {
      const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
      if (!IsEmployed(*person, month)) continue;
      const bool sent = person->GetSBZT() == QLatin1String("1");
      if (sent && person->GetRZZT() == QLatin1String("0")) return 2;
      if (sent && person->GetRZZT() == QLatin1String("1"))
        list->Add(person.get());
      else
        all = false;
    }
    return all ? 6 : 0;
  });
}

// --- the download

int32_t TKel_ZXFJKC_CategoryManager::DownloadZXFJKCByNsrs(INsrItems* persons, const QString&, IProgressView* progress) {
  const TLogScope scope(Method("DownloadZXFJKCByNsrs"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // An empty selection has to stop here, because Download takes a null list as a request that
    // names no persons and so is not limited to a selection.
    if (!persons || persons->GetCount() == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有需要下载专项附加扣除信息的人员。"));
      return -1;
    }
    return Download(persons, TReplace::Persons, progress);
  });
}

int32_t TKel_ZXFJKC_CategoryManager::DownloadZXFJKC(const QString& option, IProgressView* progress) {
  const TLogScope scope(Method("DownloadZXFJKC"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // "QL" = "1" takes the office's records of the year in place of all the
    // stored ones, so a record withdrawn there goes here too; without it
    // only the persons the office answers for are replaced.
    const bool full = GetParamValue(option, QStringLiteral("QL")) == QLatin1String("1");
    return Download(nullptr, full ? TReplace::Year : TReplace::Persons, progress);
  });
}

int32_t TKel_ZXFJKC_CategoryManager::Download(INsrItems* persons, TReplace replace, IProgressView* progressView) {
  const IntfPtr<IProgressView> progress = ProgressViewOrDefault(progressView);
  progress->Start(QStringLiteral("正在下载专项附加扣除信息，请稍候..."), 100, QStringLiteral("进度"));
  // Ends the progress display on every way out of the method, an early -1 or an exception
  // included.
  struct TFinish {
    IProgressView& View;
    ~TFinish() { View.Finish(); }
  } finish{*progress};
  const QString year = CurrentYear();
  TJsonValue text = TJsonValue::Object();
  text.Set(QStringLiteral("nd"), year);
  if (persons) {
    TJsonValue list = TJsonValue::Array();
    for (int32_t i = 0; i < persons->GetCount(); ++i) {
      const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
      TJsonValue entry = TJsonValue::Object();
      entry.Set(QStringLiteral("zzlx"), person->GetZZLX());
      entry.Set(QStringLiteral("zzhm"), person->GetZZHM());
      list.Append(std::move(entry));
    }
    text.Set(QStringLiteral("persons"), std::move(list));
  }
  TJsonValue answer;
  const TJsonValue* records =
      AskOfficeForList(QStringLiteral("J102"), text, {}, QStringLiteral("data.zxfjkc"),
                       QStringLiteral("税务机关返回的专项附加扣除信息格式不正确。"), *FErrorInfo, answer);
  if (!records) return -1;
  progress->SetPosition(60);
  int count = 0;
  // The empty source leaves each record's own cjly in force. count comes back as the number of
  // persons, not of records, as the message needs it.
  if (!Store(*records, year, QString(), replace, count)) return -1;
  progress->SetPosition(100);
  FErrorInfo->Add(kMessageErrorCode, QStringLiteral("系统已下载到%1位纳税人的专项附加扣除信息。").arg(count));
  return 0;
}

bool TKel_ZXFJKC_CategoryManager::Store(const TJsonValue& records, const QString& year, const QString& source,
                                        TReplace replace, int& count) {
  // Groups the records by person first, then replaces the stored rows in one transaction. Deleting
  // before inserting is what keeps a repeated download from doubling the rows.
  const IntfPtr<INsrItems> persons = TaxNsrManager()->GetNsrItems();
  const int32_t agent = CurrentAgentId();
  const QString stamp = FormatDateTime(u"yyyy-MM-dd hh:nn:ss", Now());
  // The records of persons of the register, by person; others are left out.
  QMap<QString, QList<int32_t>> byPerson;
  for (int32_t i = 0; i < records.Count(); ++i) {
    const TJsonValue& record = records.At(i);
    const int32_t index =
        persons->IndexOfZZHM(record.TextAt(QStringLiteral("zzlx")), record.TextAt(QStringLiteral("zzhm")));
    // A record is kept if its person is in the register, its kind is known and its nd is the
    // wanted year; others are passed over without a message. The map holds indexes into records,
    // not copies, and the inserts read the records through them.
    if (index >= 0 && ZXFJKCKindOf(record.TextAt(QStringLiteral("kclx"))) &&
        record.TextAt(QStringLiteral("nd")) == year)
      byPerson[persons->GetNsrItem(index)->GetNSRID()] << i;
  }
  count = static_cast<int>(byPerson.size());
  const IntfPtr<IDBCommand> remove = GetDBMechanism()->NewCommand();
  const IntfPtr<IDBCommand> insert = GetDBMechanism()->NewCommand();
  // Logs the statement with the database's error, but gives the user just a general message; on
  // false the caller returns -1 from the transaction.
  const auto run = [&](IDBCommand& command) {
    if (command.Execute()) return true;
    LogSQLError(command.GetSQL(), command.GetLastError());
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("保存专项附加扣除信息失败！"));
    return false;
  };
  return RunInSaveTransaction(
             *FErrorInfo,
             [&]() -> int32_t {
               QString where = QStringLiteral("DELETE FROM Kel_ZXFJKC_XZB WHERE KJYWRID = :KJYWRID AND ND = :ND");
               // A full replacement clears the agent's whole year once, before the inserts,
               // including the rows of persons for whom no record came. The loop then skips its
               // own deletes.
               if (replace == TReplace::Year) {
                 remove->SetSQL(where);
                 remove->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
                 remove->GetParams()->SetTextParam(QStringLiteral("ND"), year);
                 if (!run(*remove)) return -1;
               }
               where += QStringLiteral(" AND NSRID = :NSRID");
               // AgentCollected spares rows with another CJLY, so handing over records does not
               // remove a person's rows with CJLY '1'. Persons mode deletes a person's rows of the
               // year whatever their CJLY.
               if (replace == TReplace::AgentCollected) where += QStringLiteral(" AND CJLY = '2'");
               remove->SetSQL(where);
               insert->SetSQL(QStringLiteral(
                   "INSERT INTO Kel_ZXFJKC_XZB (KJYWRID, ND, NSRID, KCLX, YKCJE, SL, QSYF, ZZYF, CJLY, KCYWR, XZSJ, "
                   "YXBZ) VALUES (:KJYWRID, :ND, :NSRID, :KCLX, :YKCJE, :SL, :QSYF, :ZZYF, :CJLY, :KCYWR, :XZSJ, 1)"));
               for (auto it = byPerson.cbegin(); it != byPerson.cend(); ++it) {
                 // Persons without a usable record in this batch have no entry in byPerson, so
                 // outside a full replacement their stored rows stay as they are.
                 if (replace != TReplace::Year) {
                   remove->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
                   remove->GetParams()->SetTextParam(QStringLiteral("ND"), year);
                   remove->GetParams()->SetTextParam(QStringLiteral("NSRID"), it.key());
                   if (!run(*remove)) return -1;
                 }
                 for (const int32_t i : it.value()) {
                   const TJsonValue& record = records.At(i);
                   const IntfPtr<IDBParams> params = insert->GetParams();
                   params->SetParam(QStringLiteral("KJYWRID"), agent);
                   params->SetTextParam(QStringLiteral("ND"), year);
                   params->SetTextParam(QStringLiteral("NSRID"), it.key());
                   params->SetTextParam(QStringLiteral("KCLX"), record.TextAt(QStringLiteral("kclx")));
                   // The amount is bound apart from the other fields, as its column has another
                   // name than yje and takes a number.
                   params->SetParam(QStringLiteral("YKCJE"),
                                    Currency::Parse(record.TextAt(QStringLiteral("yje"))).ToDouble());
                   for (const char* field : {"sl", "qsyf", "zzyf", "kcywr"})
                     params->SetTextParam(QString::fromLatin1(field).toUpper(), record.TextAt(QLatin1String(field)));
                   params->SetTextParam(QStringLiteral("CJLY"),
                                        source.isEmpty() ? record.TextAt(QStringLiteral("cjly")) : source);
                   params->SetTextParam(QStringLiteral("XZSJ"), stamp);
                   if (!run(*insert)) return -1;
                 }
               }
               return 0;
             },
             [] { return TSaveUndo([] {}); }) == 0;
}

// --- the prefill

bool TKel_ZXFJKC_CategoryManager::CheckCanPrefill(int32_t agent, const QString& year) {
  const TLogScope scope(Method("CheckCanPrefill"));
  FErrorInfo->Clear();
  // True reports a conflict and is also the value given back after a failure, so only false lets
  // the prefill go ahead.
  return Guarded(scope, FErrorInfo.get(), true, [&] {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    query->SetSQL(
        QStringLiteral("SELECT NSRID, KCLX, COUNT(*) FROM Kel_ZXFJKC_XZB WHERE KJYWRID = :KJYWRID AND "
                       "ND = :ND GROUP BY NSRID, KCLX ORDER BY NSRID, KCLX"));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
    query->GetParams()->SetTextParam(QStringLiteral("ND"), year);
    if (!query->Open()) throw Exception(query->GetLastError());
    // Counts rows by person and kind; the nested maps let one pass over a person find both
    // duplicates and the two housing kinds that exclude each other.
    QMap<QString, QMap<QString, int>> kinds;
    for (; !query->Eof(); query->Next())
      kinds[query->Fields(0)->AsString()][query->Fields(1)->AsString()] = query->Fields(2)->AsInteger();
    QStringList lines;
    for (auto person = kinds.cbegin(); person != kinds.cend(); ++person) {
      IntfPtr<INsrItem> item;
      TaxNsrManager()->FindNsrItem(person.key(), item);
      const QString name = item ? item->GetXM() : person.key();
      for (auto kind = person.value().cbegin(); kind != person.value().cend(); ++kind)
        if (kind.value() > 1)
          if (const TZXFJKCKind* row = ZXFJKCKindOf(kind.key()))
            lines << QStringLiteral("%1：%2重复采集").arg(name, QString::fromUtf8(row->Caption));
      // One row of each kind is enough here, so the pair is found even when nothing is duplicated.
      if (person.value().contains(QStringLiteral("ZFDKLX")) && person.value().contains(QStringLiteral("ZFZJ")))
        lines << QStringLiteral("%1：住房贷款利息和住房租金同时采集").arg(name);
    }
    if (lines.isEmpty()) return false;
    AddReportFile(*FErrorInfo, lines.join(kCRLF) + kCRLF);
    return true;
  });
}

int32_t TKel_ZXFJKC_CategoryManager::PrefillZXFJKC(IInterface*, IProgressView*) {
  const TLogScope scope(Method("PrefillZXFJKC"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    // The order matters: the first statement sets YXBZ to 1 on the agent's rows of the year, and
    // the next two set it back to 0 on some. A repeated run therefore gives the same result, and a
    // row whose rival has since been deleted counts again. Of two rows of one person and KCLX with
    // CJLY '1' and '2', the first ends with 1 and the second with 0, unless the housing rule also
    // clears the first.
    const char* const statements[] = {
        "UPDATE Kel_ZXFJKC_XZB SET YXBZ = 1 WHERE KJYWRID = :KJYWRID AND ND = :ND",
        // Collected twice: the taxpayer's own collection wins.
        "UPDATE Kel_ZXFJKC_XZB SET YXBZ = 0 WHERE KJYWRID = :KJYWRID AND ND = :ND AND CJLY <> '1' AND EXISTS "
        "(SELECT 1 FROM Kel_ZXFJKC_XZB T WHERE T.KJYWRID = Kel_ZXFJKC_XZB.KJYWRID AND T.ND = Kel_ZXFJKC_XZB.ND AND "
        "T.NSRID = Kel_ZXFJKC_XZB.NSRID AND T.KCLX = Kel_ZXFJKC_XZB.KCLX AND T.CJLY = '1')",
        // Loan interest and rent both: neither.
        "UPDATE Kel_ZXFJKC_XZB SET YXBZ = 0 WHERE KJYWRID = :KJYWRID AND ND = :ND AND KCLX IN ('ZFDKLX', 'ZFZJ') AND "
        "NSRID IN (SELECT NSRID FROM Kel_ZXFJKC_XZB WHERE KJYWRID = :KJYWRID AND ND = :ND AND KCLX = 'ZFDKLX' "
        "INTERSECT SELECT NSRID FROM Kel_ZXFJKC_XZB WHERE KJYWRID = :KJYWRID AND ND = :ND AND KCLX = 'ZFZJ')",
    };
    return RunInSaveTransaction(
        *FErrorInfo,
        [&]() -> int32_t {
          for (const char* sql : statements) {
            command->SetSQL(QString::fromLatin1(sql));
            command->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
            command->GetParams()->SetTextParam(QStringLiteral("ND"), CurrentYear());
            // One failed statement ends the run with -1, so a half-applied rule, with the rows
            // merely reset to 1, is not stored.
            if (command->Execute()) continue;
            LogSQLError(command->GetSQL(), command->GetLastError());
            FErrorInfo->Add(kMessageErrorCode, QStringLiteral("预填专项附加扣除失败！"));
            return -1;
          }
          return 0;
        },
        [] { return TSaveUndo([] {}); });
  });
}

// --- handed over

bool TKel_ZXFJKC_CategoryManager::SaveZXFJKCInfos(const QString& text, IInterface*) {
  const TLogScope scope(Method("SaveZXFJKCInfos"));
  FErrorInfo->Clear();
  // True stands for failure here, also after an exception; false means that the records were
  // stored.
  return Guarded(scope, FErrorInfo.get(), true, [&] {
    TJsonValue records;
    QString error;
    if (!TJsonValue::TryParse(text, records, error) || !records.IsArray()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("专项附加扣除信息应为JSON数组。"));
      return true;
    }
    const IntfPtr<INsrItems> persons = TaxNsrManager()->GetNsrItems();
    const QString year = CurrentYear();
    // The records are all checked before the first is stored, so one bad record turns down the
    // whole batch. The message counts from 1: i = 0 is reported as record 1.
    for (int32_t i = 0; i < records.Count(); ++i) {
      QString problem = RecordProblem(records.At(i), *persons);
      // The year is checked here because Store would pass over a record of another year without a
      // word.
      if (problem.isEmpty() && records.At(i).TextAt(QStringLiteral("nd")) != year)
        problem = QStringLiteral("年度不是%1").arg(year);
      if (problem.isEmpty()) continue;
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("第%1条专项附加扣除信息%2。").arg(i + 1).arg(problem));
      return true;
    }
    // Stored as collected by the agent, which deducts them.
    TJsonValue own = TJsonValue::Array();
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    for (int32_t i = 0; i < records.Count(); ++i) {
      TJsonValue record = records.At(i);
      // Overwrites whatever kcywr the record brought; it becomes empty when there is no current
      // agent.
      record.Set(QStringLiteral("kcywr"), agent ? agent->GetKJYWRBM() : QString());
      // RecordProblem already took a missing sl as 1, so storing "1" keeps the row in line with
      // that check.
      if (!record.Find(QStringLiteral("sl"))) record.Set(QStringLiteral("sl"), QStringLiteral("1"));
      own.Append(std::move(record));
    }
    int count = 0;
    // The "2" is the CJLY that AgentCollected deletes by, so a new batch replaces the earlier one.
    // This covers a person's handed-over rows of the whole year, so a batch must hold everything
    // still wanted for the persons it names. Store returns true for success, hence the negation.
    return !Store(own, year, QStringLiteral("2"), TReplace::AgentCollected, count);
  });
}
