#pragma once

// The vouchers of a "6060" answer as printing, recording and export read
// them: under the document element "jkxxGrid", one child per voucher in
// answer order, each with its number, deadline, amounts, QR picture and tax
// lines. An element that is absent stays absent (its Has… flag false).

#include "Platform/Currency.h"

#include <QString>

#include <optional>
#include <vector>

struct TVoucherLine {
  std::optional<QString> ZsxmMc;
  std::optional<QString> ZspmMc;
  std::optional<QString> Sjje;
};

struct TVoucher {
  std::optional<QString> Dzsphm;
  std::optional<QString> Jkqx;
  std::optional<QString> Cnyjse;
  std::optional<QString> Yjse;
  std::optional<QString> QrCode;
  std::vector<TVoucherLine> Lines;
};

struct TVoucherAnswer {
  bool Loaded = false;   // the file had a document element
  bool HasGrid = false;  // it had "jkxxGrid"
  std::vector<TVoucher> Vouchers;
};

// Raises Exception when the file cannot be read as XML; Loaded is false for
// a file without a document element.
TVoucherAnswer ReadVoucherAnswer(const QString& path);

// An amount of the answer: the trimmed text as a number, 0 when it is none.
Currency VoucherAmount(const QString& text);
// "1,010.05": thousands separators and two decimals.
QString VoucherAmountText(const QString& text);
