// The tax office's special additional deductions ("J102") and insurance
// records ("J103"), answered from a seeded fixture of persons and their
// registered records (format in TaxOfficeProtocol.h). The fixture is read
// strictly: anything of another shape is refused whole.

#include "TaxOffice.h"

#include "AgentRequest.h"

#include "TaxOfficeError.h"
#include "TaxOfficeProtocol.h"

#include "Platform/Exceptions.h"

#include <QRegularExpression>

namespace {

// Used for faults in a request, whereas faults in the fixture raise a plain Exception. Being
// noreturn, it lets callers carry on below as if the tested condition held.
[[noreturn]] void Refuse(const QString& reason) { throw ETaxOfficeRefusal(reason); }

// Serves both CheckPerson and Deductions: a field added here becomes compulsory in the fixture and
// is copied to the answers.
const QStringList kRecordFields = {QStringLiteral("nd"),   QStringLiteral("kclx"), QStringLiteral("yje"),
                                   QStringLiteral("sl"),   QStringLiteral("qsyf"), QStringLiteral("zzyf"),
                                   QStringLiteral("cjly"), QStringLiteral("kcywr")};

// Copied from the insurance records to the answer by InsuranceRecords; lx is also the field that
// selects them.
const QStringList kInsuranceFields = {QStringLiteral("lx"),      QStringLiteral("sysbm"), QStringLiteral("ndbf"),
                                      QStringLiteral("ndkdkbf"), QStringLiteral("ydbf"),  QStringLiteral("ydkdkbf"),
                                      QStringLiteral("bdsxrq")};

// Accepts the null that Find gives for a missing field, so callers need no separate test.
bool IsText(const TJsonValue* value) { return value && value->IsString(); }

// The person's agents hold the agent.
bool WorksFor(const TJsonValue& person, const QString& agent) {
  // Used without a null test because CheckPerson has made sure that each person in the fixture has
  // this array.
  const TJsonValue* agents = person.Find(QStringLiteral("agents"));
  for (int32_t a = 0; a < agents->Count(); ++a)
    if (agents->At(a).Text() == agent) return true;
  return false;
}

// A person of the fixture: document type and number, name, the agents it
// works for and its records, every field a text.
void CheckPerson(const TJsonValue& person) {
  if (!person.IsObject()) throw Exception(QStringLiteral("专项附加扣除样例的人员不是对象。"));
  for (const char* field : {"zzlx", "zzhm", "xm"})
    if (!IsText(person.Find(QLatin1String(field))))
      throw Exception(QStringLiteral("专项附加扣除样例的人员缺少%1。").arg(QLatin1String(field)));
  const TJsonValue* agents = person.Find(QStringLiteral("agents"));
  const TJsonValue* records = person.Find(QStringLiteral("records"));
  // Must come before the loops, which use both pointers. Empty arrays are accepted: such a person
  // works for nobody or has no records.
  if (!agents || !agents->IsArray() || !records || !records->IsArray())
    throw Exception(QStringLiteral("专项附加扣除样例的人员缺少agents或records。"));
  for (int32_t i = 0; i < agents->Count(); ++i)
    if (!agents->At(i).IsString()) throw Exception(QStringLiteral("专项附加扣除样例的agents应为文本。"));
  for (int32_t i = 0; i < records->Count(); ++i) {
    const TJsonValue& record = records->At(i);
    if (!record.IsObject()) throw Exception(QStringLiteral("专项附加扣除样例的记录不是对象。"));
    // A number is not accepted in place of a text, so amounts and months must be quoted in the
    // fixture.
    for (const QString& field : kRecordFields)
      if (!IsText(record.Find(field))) throw Exception(QStringLiteral("专项附加扣除样例的记录缺少%1。").arg(field));
  }
}

}  // namespace

void TTaxOffice::SetDeductionFixture(const QString& json) {
  // Parsed and checked in a local value first, so a fixture that is refused leaves the one in use
  // untouched.
  TJsonValue fixture;
  QString error;
  if (!TJsonValue::TryParse(json, fixture, error) || !fixture.IsObject())
    throw Exception(QStringLiteral("专项附加扣除样例不是JSON对象：%1").arg(error));
  const TJsonValue* persons = fixture.Find(QStringLiteral("persons"));
  if (!persons || !persons->IsArray()) throw Exception(QStringLiteral("专项附加扣除样例缺少persons。"));
  for (int32_t i = 0; i < persons->Count(); ++i) CheckPerson(persons->At(i));
  // The lock is taken only for the exchange; parsing and checking touch nothing shared.
  std::lock_guard guard(FLock);
  FDeductions = std::move(fixture);
}

TTaxAnswer TTaxOffice::Deductions(const TTaxRequest& request) {
  const TJsonValue json = RequestObject(request);
  const QString year = json.TextAt(QStringLiteral("nd"));
  // The year is later compared as text with the nd of the records. The message repeats at most 16
  // characters of what was sent.
  if (!QRegularExpression(QStringLiteral("^\\d{4}$")).match(year).hasMatch())
    Refuse(QStringLiteral("年度【%1】不正确。").arg(year.left(16)));
  // Limits the answer: persons who do not work for this agent are left out even when the request
  // names them.
  const QString agent = RequestingAgent(request);
  // The persons asked about; all of the agent's when none are named.
  QStringList asked;
  // An empty array has the same effect as a missing one, since both leave the list of keys empty.
  if (const TJsonValue* persons = json.Find(QStringLiteral("persons"))) {
    if (!persons->IsArray()) Refuse(QStringLiteral("persons应为数组。"));
    // Type and number form one key, and the bar keeps them apart: type 1 with number 23 and type
    // 12 with number 3 would otherwise both read 123.
    for (int32_t i = 0; i < persons->Count(); ++i)
      asked << persons->At(i).TextAt(QStringLiteral("zzlx")) + QLatin1Char('|') +
                   persons->At(i).TextAt(QStringLiteral("zzhm"));
  }
  TJsonValue list = TJsonValue::Array();
  // Held until the return, because the pointers below lead into FDeductions, which
  // SetDeductionFixture may replace from another thread.
  std::lock_guard guard(FLock);
  // Without any persons the list stays empty and the answer is still a normal one.
  if (const TJsonValue* persons = FDeductions.Find(QStringLiteral("persons"))) {
    for (int32_t i = 0; i < persons->Count(); ++i) {
      const TJsonValue& person = persons->At(i);
      const bool ours = WorksFor(person, agent);
      const QString key =
          person.TextAt(QStringLiteral("zzlx")) + QLatin1Char('|') + person.TextAt(QStringLiteral("zzhm"));
      // A person asked about but unknown, or working for another agent, is passed over without a
      // message, so the caller sees only that the entries are missing.
      if (!ours || (!asked.isEmpty() && !asked.contains(key))) continue;
      const TJsonValue* records = person.Find(QStringLiteral("records"));
      for (int32_t r = 0; r < records->Count(); ++r) {
        const TJsonValue& record = records->At(r);
        if (record.TextAt(QStringLiteral("nd")) != year) continue;
        // The answer is flat: each record repeats its person's document and name, so two records
        // of the year give two entries.
        TJsonValue entry = TJsonValue::Object();
        for (const char* field : {"zzlx", "zzhm", "xm"})
          entry.Set(QLatin1String(field), person.TextAt(QLatin1String(field)));
        for (const QString& field : kRecordFields) entry.Set(field, record.TextAt(field));
        list.Append(std::move(entry));
      }
    }
  }
  // The list is wrapped twice, as data and within it zxfjkc, and it is present even when empty.
  TJsonValue data = TJsonValue::Object();
  data.Set(QStringLiteral("zxfjkc"), std::move(list));
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), std::move(data));
  return {0, {}, answer.ToJson(), {}};
}

TTaxAnswer TTaxOffice::InsuranceRecords(const TTaxRequest& request) {
  const TJsonValue json = RequestObject(request);
  const QString kind = json.TextAt(QStringLiteral("lx"));
  // Both values are compared as text; the one given then selects the records with the same lx.
  if (kind != QLatin1String("0") && kind != QLatin1String("1")) Refuse(QStringLiteral("保险类型应为0或1。"));
  const QString agent = RequestingAgent(request);
  // The declaration password's digest travels in the head; it is neither kept nor logged.
  static const QRegularExpression kDigest(QStringLiteral("^[0-9A-Fa-f]{32}$"));
  // A missing head entry reads as an empty text and is refused here too.
  if (!kDigest.match(request.head.value(QLatin1String(kHeadPasswordDigest))).hasMatch())
    Refuse(QStringLiteral("申报密码不正确。"));
  TJsonValue list = TJsonValue::Array();
  // As in Deductions, the lock covers the whole walk because the pointers lead into the shared
  // fixture.
  std::lock_guard guard(FLock);
  if (const TJsonValue* persons = FDeductions.Find(QStringLiteral("persons"))) {
    for (int32_t i = 0; i < persons->Count(); ++i) {
      const TJsonValue& person = persons->At(i);
      const TJsonValue* insurance = person.Find(QStringLiteral("insurance"));
      // Insurance is optional in the fixture, unlike records, so its absence only means that the
      // person adds nothing.
      if (!insurance || !WorksFor(person, agent)) continue;
      for (int32_t r = 0; r < insurance->Count(); ++r) {
        const TJsonValue& record = insurance->At(r);
        if (record.TextAt(QStringLiteral("lx")) != kind) continue;
        TJsonValue entry = TJsonValue::Object();
        for (const char* field : {"zzlx", "zzhm", "xm"})
          entry.Set(QLatin1String(field), person.TextAt(QLatin1String(field)));
        for (const QString& field : kInsuranceFields) entry.Set(field, record.TextAt(field));
        list.Append(std::move(entry));
      }
    }
  }
  // Same wrapping as the deductions, with the list under bxxx.
  TJsonValue data = TJsonValue::Object();
  data.Set(QStringLiteral("bxxx"), std::move(list));
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), std::move(data));
  return {0, {}, answer.ToJson(), {}};
}
