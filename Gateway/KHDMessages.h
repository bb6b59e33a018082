#pragma once

// The gateway's answer codes and their texts, one table; and the answer
// object every request kind builds.

#include "Platform/Json.h"

#include <QString>

enum TKHDMessage {
  kmParameter,            // 10000001
  kmTaxpayerNumber,       // 10000002
  kmIncomeMonth,          // 10000003
  kmParameterNamed,       // 10000004
  kmStartUp,              // 10000101
  kmNotRegisteredDevice,  // 10000201
  kmNotRegistered,        // 10000202
  kmBusinessInfo,         // 10000203
  kmCompanyUpdate,        // 10000204
  kmRegistrationUpdate,   // 10000205
  kmNotAuthorised,        // 10000206
  kmPersons,              // 10000301
  kmSalaryItemCreate,     // 10000401
  kmSalaryItemSave,       // 10000402
  kmMonthDeclared,        // 10000404
  kmNoDeclaration,        // 10000501
  kmDeclarationFile,      // 10000502
  kmSalaryItemRead,       // 10000701
  kmHttpSend,             // 10000801
  kmHttpAnswer,           // 10000802
  kmDeductions,           // 10000901
  kmComponent,            // 10009999
  kmCount
};

struct TKHDMessageRow {
  const char* Code;
  // "%s" is replaced by the argument; empty where the text comes from the step that failed.
  const char16_t* Text;
};

const TKHDMessageRow& KHDMessage(TKHDMessage message);
QString KHDMessageCode(TKHDMessage message);
// The text with "%s" replaced; a row without a text of its own gives the argument.
QString KHDMessageText(TKHDMessage message, const QString& argument = {});

// Sets "messageCode" and "message" of an answer.
void SetKHDFailure(TJsonValue& answer, TKHDMessage message, const QString& argument = {});
// {"success": false} to start an answer with.
TJsonValue NewKHDAnswer();
// The dispatcher's parameter-error answer: with an empty "data".
TJsonValue KHDParameterError();
