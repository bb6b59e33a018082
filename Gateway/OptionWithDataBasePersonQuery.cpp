// Request kind 1: the register's persons that pass the request's filters, each
// as a person entry, whole or short.

#include "OptionWithDataBase.h"

#include "KHDMessages.h"
#include "KHDPersonEntry.h"

#include "Common/Framework/TraceHelpers.h"

namespace {

// The filters of the request; an empty text filters nothing.
struct TPersonFilter {
  QString EmployStatus;
  QString Overseas;
  QString Hired;

  // "employStatus" as kind 1 shows it: "1" keeps state 0, "2" every other
  // state. "hired" "1" keeps employees, "0" the others, one of the
  // dictionary's four codes that type only.
  bool Keeps(const TPersonContext& context, INsrItem& person) const {
    if (EmployStatus == QLatin1String("1") && person.GetNSRZT() != 0) return false;
    if (EmployStatus == QLatin1String("2") && person.GetNSRZT() == 0) return false;
    if (Overseas == QLatin1String("1") && !person.GetSFWJR()) return false;
    if (Overseas == QLatin1String("0") && person.GetSFWJR()) return false;
    const int32_t type = person.GetRZSGCYLX();
    if (Hired == QLatin1String("1") && type != context.EmployeeType()) return false;
    if (Hired == QLatin1String("0") && type == context.EmployeeType()) return false;
    for (const TRZSGCYLXMember member : {rmGY, rmBXYXY, rmZQJJR, rmQT})
      if (Hired == context.EmploymentCode(member) && QString::number(type) != Hired) return false;
    return true;
  }
};

}  // namespace

bool TOptionWithDataBase::QueryPersonInfos(const QString& request, QString& result) {
  if (!InitParams(request, result)) return false;
  return DoQueryPersonInfos(result);
}

bool TOptionWithDataBase::DoQueryPersonInfos(QString& result) {
  const TLogScope scope(QStringLiteral("TOptionWithDataBase.DoQueryPersonInfos"));
  TJsonValue answer = NewKHDAnswer();
  Guarded(
      scope, nullptr,
      [&] {
        answer = NewKHDAnswer();
        SetKHDFailure(answer, kmComponent);
      },
      [&] {
        const TPersonFilter filter{FRequest.TextAt(QStringLiteral("employStatus")),
                                   FRequest.TextAt(QStringLiteral("overseas")),
                                   FRequest.TextAt(QStringLiteral("hired"))};
        const bool shortEntry = FRequest.TextAt(QStringLiteral("mode")) == QLatin1String("1");
        const TPersonContext context = TPersonContext::Current();
        const IntfPtr<INsrItems> persons = context.Store->GetNsrItems();
        TJsonValue entries = TJsonValue::Array();
        for (int32_t i = 0; i < persons->GetCount(); ++i) {
          const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
          if (person && filter.Keeps(context, *person)) entries.Append(PersonEntry(context, *person, shortEntry));
        }
        answer.Set(QStringLiteral("success"), true);
        TJsonValue data = TJsonValue::Object();
        data.Set(QStringLiteral("employeeList"), std::move(entries));
        answer.Set(QStringLiteral("data"), std::move(data));
      });
  DisconnectDatabase();
  result = answer.ToJson();
  return true;
}
