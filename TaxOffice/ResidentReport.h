#pragma once

// The main report of a resident declaration package ("SB0701"), read and
// checked against the tax office's rules. A package that is no resident
// report (not a zip, no main report, a document that is not well formed, an
// amount that is no number) is refused with ETaxOfficeRefusal; data that
// breaks a rule gives the messages the feedback returns.

#include "ResidentStore.h"
#include "ZipPackage.h"

#include <QString>
#include <QStringList>

#include <vector>

inline constexpr const char* kResidentReportFile = "YKYJSBB.xml";

struct TResidentReport {
  QByteArray bytes;  // the main report as received
  QString wysbh;
  QString kjywrbm;
  QString sdyf;
  int sblx = 0;
  std::vector<TResidentRow> rows;
  // Every rule the data breaks; empty when the declaration is accepted.
  QStringList messages;
};

// True when the number is an 18-character resident identity number whose
// last character is the check character of the first 17 digits (GB 11643).
bool IsValidResidentIdNumber(const QString& number);

// Reads the package's main report; the schedules beside it are kept as they are.
TResidentReport ReadResidentReport(const std::vector<TZipEntry>& files);
