// Request kind 2: the payroll program's data applied to persons already in the
// register. Each element changes a copy of its person; the copies that
// changed are checked by the store and saved together, in one transaction.

#include "OptionWithDataBase.h"

#include "KHDMessages.h"
#include "KHDPersonEntry.h"

#include "Common/Framework/TraceHelpers.h"

namespace {

// The state date follows the state: the day a person left normal state is
// kept, a new abnormal state starts today, a normal one has none.
void SetStateDate(INsrItem& person) {
  // A date at or before MinDateTime counts as unset. A person already in an abnormal state with a
  // real date keeps it, so repeating the same update does not move the day.
  if (person.GetNSRZT() == 0)
    person.SetZTBGRQ(MinDateTime);
  else if (static_cast<double>(person.GetZTBGRQ()) <= static_cast<double>(MinDateTime))
    person.SetZTBGRQ(Now());
}

}  // namespace

bool TOptionWithDataBase::UpdatePersonInfos(const QString& request, QString& result) {
  if (!InitParams(request, result)) return false;
  return DoUpdatePersonInfos(result);
}

// Every element is matched to a stored person, changed on a copy and checked before anything is
// saved. An unknown person stops the request with nothing saved. A person the check rejects is
// only listed under "employeeList" in "data", and the remaining changed persons are still saved.
bool TOptionWithDataBase::DoUpdatePersonInfos(QString& result) {
  const TLogScope scope(QStringLiteral("TOptionWithDataBase.DoUpdatePersonInfos"));
  TJsonValue answer = NewKHDAnswer();
  bool done = false;
  Guarded(
      scope, nullptr, [&] { done = false; },
      [&] {
        const TPersonContext context = TPersonContext::Current();
        const TJsonValue* skip = FRequest.Find(QStringLiteral("skipVerify"));
        const bool skipVerify = skip && skip->ToBool();
        const IntfPtr<INsrItems> persons = context.Store->GetKeyedNsrItems();
        const IntfPtr<INsrItems> changed = context.Store->NewNsrItems();
        TJsonValue rejected = TJsonValue::Array();
        const TJsonValue* list = FRequest.Find(QStringLiteral("employeeList"));
        // A missing "employeeList", or one that is no array, counts as zero elements; the loop is
        // skipped and SavePersons gets an empty collection.
        const int32_t count = list && list->IsArray() ? list->Count() : 0;
        bool missing = false;
        for (int32_t i = 0; i < count && !missing; ++i) {
          const TJsonValue& element = list->At(i);
          const QString code = PersonDocumentCode(context, PersonMemberText(element, u"identificationType"));
          const IntfPtr<INsrItem> stored =
              persons->GetNsrItem(persons->IndexOfZZHM(code, PersonMemberText(element, u"identificationNo")));
          // Leaving the loop here also drops the copies gathered from earlier elements, because
          // the save below runs only while missing is false.
          if (!stored) {
            SetKHDFailure(answer, kmPersons);
            TraceMsg(QStringLiteral("姓名为[%1]人员不在个税人员管理中，请在个税申报软件【人员信息采集】中添加。")
                         .arg(PersonMemberText(element, u"name")));
            missing = true;
            break;
          }
          // The members are written to a copy so that a rejected change leaves the person in the
          // keyed collection as it was.
          const IntfPtr<INsrItem> copy = context.Store->NewNsrItem();
          copy->AssignFrom(stored.get());
          bool personChanged = false;
          bool numberChanged = false;
          for (const TPersonMember* row : PersonUpdateOrder()) {
            const QString text = PersonMemberText(element, row->Member);
            // An empty text means "leave as it is", so an update cannot clear a member. With
            // "skipVerify" the puName row is passed over as well.
            if (text.isEmpty() || (row->Update == puName && skipVerify)) continue;
            if (!ApplyPersonMember(context, *row, *copy, text)) continue;
            personChanged = true;
            if (QStringView(row->Member) == u"employeeNo") numberChanged = true;
          }
          // This must follow the member loop, since one of the rows may have changed the state
          // that decides the date.
          SetStateDate(*copy);
          copy->SetJYBZ(0);
          if (!personChanged) continue;
          // The register's check runs for every change: "skipVerify" only keeps the name.
          QString options;
          context.Funcs->SetParamValue(options, QStringLiteral("EDITSTATE"), QStringLiteral("3"));
          if (numberChanged) context.Funcs->SetParamValue(options, QStringLiteral("EDITGH"), QStringLiteral("1"));
          QString message;
          // Only -1 rejects the person. The store's own error text is preferred, and the message
          // filled by the check is used when that text is empty.
          if (context.Store->VerifyNsrItem(copy.get(), message, options) == -1) {
            const QString error = ErrorText(context.Store->GetErrorInfo().get());
            rejected.Append(RejectedPersonEntry(element, error.isEmpty() ? message : error));
          } else {
            changed->Add(copy.get());
          }
        }
        if (!missing) {
          if (rejected.Count() > 0) {
            TJsonValue data = TJsonValue::Object();
            data.Set(QStringLiteral("employeeList"), std::move(rejected));
            answer.Set(QStringLiteral("data"), std::move(data));
          }
          // Reached with rejected persons too, so a failed save can answer with both the failure
          // and the list of rejected persons.
          done = SavePersons(context, *changed);
          if (done)
            answer.Set(QStringLiteral("success"), true);
          else
            SetKHDFailure(answer, kmPersons);
        }
      });
  // Stands after the guarded block so that the early end for a missing person and a failed save
  // pass through it too.
  DisconnectDatabase();
  result = answer.ToJson();
  return done;
}
