#pragma once

// The tax office's register of natural persons reported by withholding
// agents ("J110"): each person once, by document type and number, with the
// registration number the office gave; which agents reported whom.

#include "Platform/Json.h"

#include <QString>

struct sqlite3;

class TPersonRegister {
 public:
  // Opens or creates the tables in the file; raises Exception when it cannot.
  explicit TPersonRegister(const QString& path);
  ~TPersonRegister();
  TPersonRegister(const TPersonRegister&) = delete;
  TPersonRegister& operator=(const TPersonRegister&) = delete;

  // The answer rows of a report by the agent of djxh, one per person of the
  // list in its order: {nsrid, cgbz "Y"/"N", zzrdjxh, rzzt, sbyy}. A person
  // is refused without a name or a document, or when the document is
  // registered under another name. All of it is kept in one transaction.
  TJsonValue Report(const QString& djxh, const TJsonValue& persons);
  // The registration number of a document; empty when never reported.
  QString RegistrationNumber(const QString& zzlx, const QString& zzhm);

 private:
  sqlite3* FDb = nullptr;
};
