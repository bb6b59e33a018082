#pragma once

// The files of a "6022" answer: the head file and the feedback package, a zip
// named <digest>_<WYSBH>.zip that holds one XML business file with either the
// declaration result ("sbfkbody") or the void result ("zffk"), and beside the
// declaration result the payment's ("kkfkbody") once it was paid for.

#include "ZipPackage.h"

#include <QString>

#include <optional>

struct TDeclarationResult {
  QString wysbh;
  int sfcg = 0;
  QString fkxx;
};

// The payment of an accepted declaration with tax to pay: the deduction
// flag (0 unpaid or paid in part, 1 paid, 5 waiting for the bank), the tax
// due and paid in cents, and the message.
struct TPaymentResult {
  int sfcg = 0;
  qint64 ykkhj = 0;
  qint64 ykje = 0;
  QString fkxx;
};
struct TVoidResult {
  QString wysbh;
  QString zfpch;
  int sfcg = 0;
  QString fkxx;
};

TZipEntry FeedbackHeadFile(const QString& wysbh, const QString& businessCode);
// With a payment, the package holds its result too ("kkfkbody" in KK_FK.xml).
TZipEntry DeclarationResultPackage(const TDeclarationResult& result,
                                   const std::optional<TPaymentResult>& payment = std::nullopt);
TZipEntry VoidResultPackage(const TVoidResult& result);
