#pragma once

// What the tax office's JSON services for an agent's persons read first:
// the request text, which must be a JSON object, and the agent the head
// names. Both refuse the request otherwise.

#include "TaxOffice.h"
#include "TaxOfficeError.h"
#include "TaxOfficeProtocol.h"

inline TJsonValue RequestObject(const TTaxRequest& request) {
  TJsonValue json;
  QString error;
  if (!TJsonValue::TryParse(request.requestText, json, error) || !json.IsObject())
    throw ETaxOfficeRefusal(QStringLiteral("请求报文不是JSON对象：%1").arg(error));
  return json;
}

inline QString RequestingAgent(const TTaxRequest& request) {
  const QString agent = request.head.value(QLatin1String(kHeadNsrsbh)).trimmed();
  if (agent.isEmpty()) throw ETaxOfficeRefusal(QStringLiteral("请求头缺少扣缴义务人纳税人识别号。"));
  return agent;
}
