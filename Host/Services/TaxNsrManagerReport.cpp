// The report of the register's persons to the tax office ("J110"): the
// persons not reported yet go in one request; the office's answer for each
// is stored in one transaction, and only then taken into the register read.

#include "TaxNsrManager.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ProgressView.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/Json.h"

#include <vector>

namespace {

// Collects the register's persons that still need reporting, sends them, and carries each person's
// outcome in a TAnswer from the reply through the database to the register in memory. A TAnswer
// holds the register's own person object, so the last step changes what later readers of the
// register see. The result is the number accepted, or -1 when the register, the sending or the
// reply fails. Refusals do not make the call fail: they are listed in the error info beside the
// count.
const QString kReportCode = QStringLiteral("J110");

// A missing registration number is enough to send a person again: with SBZT "1" and an empty
// ZZRDJXH the person still goes into the request.
bool NeedsReport(INsrItem& person) {
  return person.GetSBZT().isEmpty() || person.GetSBZT() == QLatin1String("0") || person.GetZZRDJXH().isEmpty();
}

QString Flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// A person as the office reads it.
TJsonValue PersonJson(INsrItem& person) {
  TJsonValue entry = TJsonValue::Object();
  const double birth = static_cast<double>(person.GetCSNY());
  entry.Set(QStringLiteral("nsrid"), person.GetNSRID());
  entry.Set(QStringLiteral("xm"), person.GetXM());
  entry.Set(QStringLiteral("zzlx"), person.GetZZLX());
  entry.Set(QStringLiteral("zzhm"), person.GetZZHM());
  entry.Set(QStringLiteral("gj"), person.GetGJ());
  entry.Set(QStringLiteral("xb"), QString::number(person.GetXB()));
  // A birth date of 0 means not set and goes out as empty text, not as the date that 0 stands for.
  entry.Set(QStringLiteral("csny"), birth == 0 ? QString() : FormatDateTime(u"yyyy-mm-dd", person.GetCSNY()));
  entry.Set(QStringLiteral("rzsgcylx"), QString::number(person.GetRZSGCYLX()));
  entry.Set(QStringLiteral("rzsgrq"), person.GetRZSGRQ());
  entry.Set(QStringLiteral("lzrq"), person.GetLZRQ());
  entry.Set(QStringLiteral("lxdh"), person.GetLXDH());
  entry.Set(QStringLiteral("sfcj"), Flag(person.GetSFCJ()));
  entry.Set(QStringLiteral("sfgl"), Flag(person.GetSFGL()));
  entry.Set(QStringLiteral("sfls"), Flag(person.GetSFLS()));
  return entry;
}

// The office's answer for one person.
struct TAnswer {
  IntfPtr<INsrItem> Person;
  // Starts as refused, so a person the reply does not mention is never taken as accepted.
  bool Accepted = false;
  QString Zzrdjxh;
  QString Rzzt;
  QString Reason;
};

// Ends the progress display on every way out after Start, early returns and exceptions included.
// View may be null.
struct TFinishProgress {
  IProgressView* View;
  ~TFinishProgress() {
    if (View) View->Finish();
  }
};

}  // namespace

int32_t TTaxNsrManager::ReportNsrItems(IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TTaxNsrManager.ReportNsrItems"));
  GetErrorInfo()->Clear();
  return Guarded(scope, GetErrorInfo().get(), -1, [&] { return DoReportNsrItems(progress); });
}

int32_t TTaxNsrManager::DoReportNsrItems(IProgressView* progress) {
  const IntfPtr<INsrItems> persons = GetNsrItems();
  // GetNsrItems gives an empty list when reading fails, which would otherwise pass below as
  // nothing to report and return 0.
  if (!FRegister) return -1;  // the register could not be read; the reason is listed
  std::vector<TAnswer> answers;
  TJsonValue list = TJsonValue::Array();
  for (int32_t i = 0; i < persons->GetCount(); ++i) {
    const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
    if (!person || !NeedsReport(*person)) continue;
    list.Append(PersonJson(*person));
    TAnswer& sent = answers.emplace_back();
    sent.Person = person;
  }
  if (answers.empty()) return 0;

  if (progress) progress->Start(QStringLiteral("正在报送人员信息，请稍候..."), 100, QStringLiteral("人员信息报送"));
  const TFinishProgress finish{progress};
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  TJsonValue text = TJsonValue::Object();
  text.Set(QStringLiteral("djxh"), agent ? agent->GetDJXH() : QString());
  text.Set(QStringLiteral("rylist"), std::move(list));
  const IntfPtr<INetManager> channel = GetJsonNetManager();
  const IntfPtr<INetRequest> request = channel->NewRequest(kReportCode);
  request->SetRequestText(text.ToJson());
  // Nothing has been stored or changed yet, so after a failed sending the same persons are picked
  // again by the next report.
  if (channel->Send(request.get()) != nrSuccess) {
    GetErrorInfo()->Add(kMessageErrorCode, QStringLiteral("人员信息报送失败：%1").arg(channel->GetLastError()));
    return -1;
  }
  if (progress) progress->SetPosition(60);

  // One answer per person sent, found by its identifier.
  TJsonValue answer;
  QString error;
  const TJsonValue* rows = TJsonValue::TryParse(request->GetResponseText(), answer, error)
                               ? answer.FindPath(QStringLiteral("data.rylist"))
                               : nullptr;
  if (!rows || !rows->IsArray()) {
    GetErrorInfo()->Add(kMessageErrorCode, QStringLiteral("人员信息报送失败：税务机关的反馈无法识别。"));
    return -1;
  }
  for (int32_t i = 0; i < rows->Count(); ++i) {
    const TJsonValue& row = rows->At(i);
    // A row whose nsrid was not sent matches nobody and is skipped. If two rows name the same
    // person, the later one overwrites all four fields.
    for (TAnswer& a : answers) {
      if (a.Person->GetNSRID() != row.TextAt(QStringLiteral("nsrid"))) continue;
      a.Accepted = row.TextAt(QStringLiteral("cgbz")) == QLatin1String("Y");
      a.Zzrdjxh = row.TextAt(QStringLiteral("zzrdjxh"));
      a.Rzzt = row.TextAt(QStringLiteral("rzzt"));
      a.Reason = row.TextAt(QStringLiteral("sbyy"));
      // An acceptance without a registration number is no acceptance.
      if (a.Accepted && a.Zzrdjxh.isEmpty()) {
        a.Accepted = false;
        a.Reason = QStringLiteral("税务机关未返回登记序号。");
      }
      break;
    }
  }
  // Covers both a person without a row and a refusal that came without a reason, so each refused
  // person has a text to store and list.
  for (TAnswer& a : answers)
    if (!a.Accepted && a.Reason.isEmpty()) a.Reason = QStringLiteral("税务机关未反馈该人员的报送结果。");

  // Stored together; the register read changes only once they are.
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  // Stands before the try, so a transaction that did not begin is not rolled back.
  if (!db->BeginTransaction()) throw Exception(QStringLiteral("人员信息报送结果保存失败：%1").arg(db->GetLastError()));
  try {
    const IntfPtr<IDBCommand> command = db->NewCommand();
    command->SetSQL(
        QStringLiteral("UPDATE NSRJCXXZB SET SBZT = :SBZT, RZZT = :RZZT, ZZRDJXH = :ZZRDJXH, SBYY = :SBYY "
                       "WHERE KJYWRID = :KJYWRID AND NSRID = :NSRID"));
    const IntfPtr<IDBParams> params = command->GetParams();
    for (const TAnswer& a : answers) {
      INsrItem& p = *a.Person;
      params->SetTextParam(QStringLiteral("SBZT"), a.Accepted ? QStringLiteral("1") : QStringLiteral("0"));
      // A refusal keeps the person's earlier RZZT and ZZRDJXH; only SBZT and SBYY change. SBZT "0"
      // makes NeedsReport choose the person again next time.
      params->SetTextParam(QStringLiteral("RZZT"), a.Accepted && !a.Rzzt.isEmpty() ? a.Rzzt : p.GetRZZT());
      params->SetTextParam(QStringLiteral("ZZRDJXH"), a.Accepted ? a.Zzrdjxh : p.GetZZRDJXH());
      params->SetTextParam(QStringLiteral("SBYY"), a.Accepted ? QString() : a.Reason);
      params->SetParam(QStringLiteral("KJYWRID"), p.GetKJYWRID());
      params->SetTextParam(QStringLiteral("NSRID"), p.GetNSRID());
      if (!command->Execute())
        throw Exception(QStringLiteral("人员信息报送结果保存失败：%1").arg(command->GetLastError()));
    }
    if (!db->Commit()) throw Exception(QStringLiteral("人员信息报送结果保存失败：%1").arg(db->GetLastError()));
  } catch (...) {
    // Reached by a failed commit too. The exception goes on to Guarded in ReportNsrItems, and the
    // persons in memory keep their old state.
    db->Rollback();
    throw;
  }

  // Repeats in memory the values just stored, with the same fallbacks; a change to one side must
  // be made to the other. With three sent and two accepted, the result is 2 and the error list
  // gains one line.
  int32_t accepted = 0;
  for (const TAnswer& a : answers) {
    INsrItem& p = *a.Person;
    if (a.Accepted) {
      ++accepted;
      p.SetSBZT(QStringLiteral("1"));
      if (!a.Rzzt.isEmpty()) p.SetRZZT(a.Rzzt);
      p.SetZZRDJXH(a.Zzrdjxh);
      p.SetSBYY(QString());
    } else {
      p.SetSBZT(QStringLiteral("0"));
      p.SetSBYY(a.Reason);
      GetErrorInfo()->Add(kMessageErrorCode, QStringLiteral("%1（%2）：%3").arg(p.GetXM(), p.GetZZHM(), a.Reason));
    }
  }
  return accepted;
}
