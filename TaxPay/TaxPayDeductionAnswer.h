#pragma once

// A deduction answer of the tax office read into one shape, whichever form
// it came in: the records of a "6044" answer file (XML) or the "kkfkLb" of a
// "J023" answer (JSON). The table in TaxPayDeductionAnswer.cpp says where
// each form holds each field; the manager applies the records alike.

#include "Platform/Json.h"
#include "Platform/XmlDocument.h"

#include <QMap>
#include <QString>

#include <optional>
#include <vector>

// The fields of one deduction and of its levy lines, by the names of the JSON
// form ("kkfhdm", "yzpzmxxh", ...); a field the answer leaves out is absent.
struct TDeductionRecord {
  QMap<QString, QString> Fields;
  std::vector<QMap<QString, QString>> Lines;
  std::optional<QString> Field(const char* name) const;
};

// The records of an answer; none when the answer holds no record list, or a
// record without levy lines or whose first line names no voucher (the
// answer's shape is wrong: 2006005).
std::optional<std::vector<TDeductionRecord>> ReadDeductionRecords(const TXmlNode& root);
std::optional<std::vector<TDeductionRecord>> ReadDeductionRecords(const TJsonValue& data);
