#pragma once

// The request kinds of the client manager, one row each: the "khdId", the
// operation that serves it (HttpEvent or DKDJEvent) and the handler. A kind
// adds its row to KHDRequestKinds.cpp; an id without a row gets the
// parameter-error answer.

#include "Platform/Json.h"

#include <QString>

class TOptionWithDataBase;

enum TKHDOperation { koHttp, koDatabase };

// Carries out one request; result receives the answer text.
using TKHDRequestHandler = bool (*)(TOptionWithDataBase& database, const QString& request, QString& result);

struct TKHDRequestKind {
  int64_t KhdId;
  TKHDOperation Operation;
  const char16_t* Name;  // for the operation log
  TKHDRequestHandler Handler;
};

// The row of an id for an operation; null when the operation does not serve it.
const TKHDRequestKind* FindKHDRequestKind(TKHDOperation operation, int64_t khdId);

// The decoded text of an encoded request field: base64 of the field's JSON
// text enciphered with the file cipher under the gateway key, deciphered in
// memory. Empty when the member is empty or does not decode.
QString AnalysisRequestParam(const TJsonValue& request, const QString& fieldName);
