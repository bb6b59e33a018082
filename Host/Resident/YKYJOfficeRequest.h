#pragma once

// One JSON request of the resident services to the tax office through the
// host's JSON channel, answered with a list.

#include "Common/Framework/ErrorInfo.h"

#include "Platform/Json.h"

#include <QMap>
#include <QString>

// Sends the request text under the business code, with the head values,
// and gives the array at the answer's path (kept in answer). None, with the
// channel's reason or badAnswer in errors, when the request fails or the
// answer has another shape.
const TJsonValue* AskOfficeForList(const QString& code, const TJsonValue& text, const QMap<QString, QString>& head,
                                   const QString& path, const QString& badAnswer, IErrorInfo& errors,
                                   TJsonValue& answer);
