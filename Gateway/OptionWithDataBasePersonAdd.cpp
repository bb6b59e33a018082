// Request kinds 3 and 4: a new person for every entry the register does not
// hold yet, checked by the record and by the store; kind 3 saves them, in one
// transaction and only when no entry was rejected, kind 4 only answers.

#include "OptionWithDataBase.h"

#include "KHDMessages.h"
#include "KHDPersonEntry.h"

#include "Common/Framework/TraceHelpers.h"

namespace {

// The starting option text of both checks; each entry takes its own copies, so an option added for
// one person does not reach the next.
const QString kInsert = QStringLiteral("SAVETYPE=INSERT;");
const QString kMasked = QStringLiteral("**********");

// A new person from an entry; false with the reason when the entry cannot become one.
bool BuildPerson(const TPersonContext& context, const TJsonValue& element, const QString& code, INsrItem& person,
                 QString& options, QString& error) {
  // The document type and number are set directly, ahead of the members that PersonAddOrder lists.
  person.SetZZLX(code);
  person.SetZZHM(PersonMemberText(element, u"identificationNo"));
  for (const TPersonMember* row : PersonAddOrder()) {
    const QString text = PersonMemberText(element, row->Member);
    // The first member that cannot be set ends the entry with its reason, so a rejected entry
    // names one problem even when it has several.
    if (!SetPersonMember(context, *row, person, text, error)) return false;
    // A given employee number is noted in the options, which only the store's check receives.
    if (QStringView(row->Member) == u"employeeNo" && !text.isEmpty())
      context.Funcs->SetParamValue(options, QStringLiteral("EDITGH"), QStringLiteral("1"));
  }
  if (PersonMemberText(element, u"personalInvestment") == kMasked ||
      PersonMemberText(element, u"personalInvestmentRate") == kMasked) {
    // One masked value resets both: with "**********" as investment and "30" as rate, neither is
    // kept. This has to follow the loop, whose values it overrides.
    person.SetGRGBZE(Currency());
    person.SetGRTZBL(Currency());
  }
  // Derived from the person's employment type, so it must run after the members are set: 1 for the
  // employee type, 0 for others.
  person.SetSFGY(person.GetRZSGCYLX() == context.EmployeeType() ? 1 : 0);
  // Persons from abroad are the dictionary's overseas document types; their
  // normal wages are declared elsewhere.
  if (!code.isEmpty()) {
    // Without the document dictionary nobody counts as overseas, and an empty code skips the test
    // altogether.
    person.SetSFWJR(context.DocumentTypes && context.DocumentTypes->GetForeignZZLXList().contains(code));
    if (person.GetSFWJR()) {
      error = QStringLiteral(
          "外籍人员无法申报正常工资薪金，请从工资表中删除后在个税申报软件中直接填写【外籍人员正常工资薪金】。");
      return false;
    }
  }
  person.SetJYBZ(0);
  return true;
}

}  // namespace

bool TOptionWithDataBase::DoVerifyNsrItems(const TJsonValue& list, INsrItems& verified, TJsonValue& answer) {
  // Stays false until the loop has finished, so an exception halfway leaves a failed answer; the
  // handler in RunNewPersons changes only its own flag.
  answer.Set(QStringLiteral("success"), false);
  const TPersonContext context = TPersonContext::Current();
  const IntfPtr<INsrItems> persons = context.Store->GetKeyedNsrItems();
  TJsonValue rejected = TJsonValue::Array();
  // A list that is no array has no entries, so it ends as a success with nothing verified.
  for (int32_t i = 0; list.IsArray() && i < list.Count(); ++i) {
    const TJsonValue& element = list.At(i);
    QString options = kInsert;
    const QString code = PersonDocumentCode(context, PersonMemberText(element, u"identificationType"));
    const QString number = PersonMemberText(element, u"identificationNo");
    // A known person is neither rejected nor verified. Of three entries, one known, one good and
    // one faulty, one goes to verified, one to the rejected list, and the method returns false.
    if (persons->IndexOfZZHM(code, number) >= 0) continue;  // already in the register
    const IntfPtr<INsrItem> person = context.Store->NewNsrItem();
    QString error;
    if (!BuildPerson(context, element, code, *person, options, error)) {
      rejected.Append(RejectedPersonEntry(element, error));
      continue;
    }
    // Two entries of one person would become two persons of the register.
    if (verified.IndexOfZZHM(code, number) >= 0) {
      rejected.Append(RejectedPersonEntry(element, QStringLiteral("证照类型[%1]证照号码[%2]的人员已存在。")
                                                       .arg(PersonMemberText(element, u"identificationType"), number)));
      continue;
    }
    // A separate option text limits the first check to the document number, leaving options
    // unchanged for the store's check.
    QString numberOnly = kInsert;
    context.Funcs->SetParamValue(numberOnly, QStringLiteral("VERIFY_PROP"), QStringLiteral("ZZHM"));
    QString message;
    // Only -1 rejects; any other answer passes, here and in the store's check.
    if (person->Verify(message, numberOnly) == -1) {
      rejected.Append(RejectedPersonEntry(element, message));
      continue;
    }
    if (context.Store->VerifyNsrItem(person.get(), message, options) == -1) {
      const QString storeError = ErrorText(context.Store->GetErrorInfo().get());
      rejected.Append(RejectedPersonEntry(element, storeError.isEmpty() ? message : storeError));
      continue;
    }
    // Added only after every check, because the duplicate test above relies on this list.
    verified.Add(person.get());
  }
  // Here "success" means that the check was carried out: it is true even with rejected entries,
  // and the return value tells whether there were any.
  answer.Set(QStringLiteral("success"), true);
  if (rejected.Count() == 0) return true;
  TJsonValue data = TJsonValue::Object();
  data.Set(QStringLiteral("employeeList"), std::move(rejected));
  answer.Set(QStringLiteral("data"), std::move(data));
  return false;
}

bool TOptionWithDataBase::VerifyPersonInfos(const QString& request, QString& result) {
  if (!InitParams(request, result)) return false;
  return DoVerifyPersonInfos(result);
}

bool TOptionWithDataBase::DoVerifyPersonInfos(QString& result) {
  return RunNewPersons(false, QStringLiteral("TOptionWithDataBase.DoVerifyPersonInfos"), result);
}

bool TOptionWithDataBase::AddPersonInfos(const QString& request, QString& result) {
  if (!InitParams(request, result)) return false;
  return DoAddPersonInfos(result);
}

bool TOptionWithDataBase::DoAddPersonInfos(QString& result) {
  return RunNewPersons(true, QStringLiteral("TOptionWithDataBase.DoAddPersonInfos"), result);
}

bool TOptionWithDataBase::RunNewPersons(bool save, const QString& method, QString& result) {
  const TLogScope scope(method);
  TJsonValue answer = NewKHDAnswer();
  // Starts true and stays true when entries are rejected; only a failed save or an exception
  // clears it.
  bool done = true;
  Guarded(
      scope, nullptr, [&] { done = false; },
      [&] {
        const TPersonContext context = TPersonContext::Current();
        // The new persons are collected in a list of their own, and only SavePersons passes them
        // on.
        const IntfPtr<INsrItems> verified = context.Store->NewNsrItems();
        const TJsonValue* list = FRequest.Find(QStringLiteral("employeeList"));
        // One rejected entry keeps every entry of the request out of the register.
        if (DoVerifyNsrItems(list ? *list : TJsonValue::Array(), *verified, answer) && save &&
            !SavePersons(context, *verified)) {
          // Takes back the true that DoVerifyNsrItems set, since the check passed but the save did
          // not.
          answer.Set(QStringLiteral("success"), false);
          SetKHDFailure(answer, kmPersons);
          done = false;
        }
      });
  DisconnectDatabase();
  result = answer.ToJson();
  return done;
}
