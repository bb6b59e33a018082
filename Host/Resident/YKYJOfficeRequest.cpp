// The resident services' JSON requests to the tax office.

#include "YKYJOfficeRequest.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/NetManagerIntf.h"

// Sends one request and returns a pointer to the array inside answer, so the caller must keep
// answer alive and unchanged while using the list. Null means failure; an empty array is a valid
// result.
const TJsonValue* AskOfficeForList(const QString& code, const TJsonValue& text, const QMap<QString, QString>& head,
                                   const QString& path, const QString& badAnswer, IErrorInfo& errors,
                                   TJsonValue& answer) {
  const IntfPtr<INetManager> net = GetJsonNetManager();
  const IntfPtr<INetRequest> request = net->NewRequest(code);
  for (auto it = head.cbegin(); it != head.cend(); ++it) request->GetHead()->SetValue(it.key(), it.value());
  request->SetRequestText(text.ToJson());
  if (net->Send(request.get()) != nrSuccess) {
    errors.AddErrors(net->GetErrorInfo().get());
    return nullptr;
  }
  QString error;
  const TJsonValue* list =
      TJsonValue::TryParse(request->GetResponseText(), answer, error) ? answer.FindPath(path) : nullptr;
  if (list && list->IsArray()) return list;
  // Reached alike by unparsable text, a missing path and a value that is no array; the parser's
  // own error is not passed on.
  errors.Add(kMessageErrorCode, badAnswer);
  return nullptr;
}
