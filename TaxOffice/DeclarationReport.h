#pragma once

// The business files of a declaration: the main report and the schedules,
// read and checked against the rules of the tax office. A package that is not
// a declaration at all (unknown or missing files, documents of the wrong
// type) is refused with ETaxOfficeRefusal; data that breaks a rule gives the
// messages that the feedback returns, one per offending row or total.

#include "ZipPackage.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TDeclarationRequest;

inline constexpr const char* kMainReportFile = "TaxMLBd_A061005020.xml";

struct TDeclarationReport {
  // From the main report's head.
  QString nsrsbh;
  QString kjywrmc;
  QString djxh;
  int sblx = 0;
  QString skssqq;
  QString skssqz;
  // Detail rows of the main report, and its totals in cents.
  int rowCount = 0;
  qint64 ynse = 0;
  qint64 ykjse = 0;
  qint64 ybtse = 0;
  // Each detail row's income item, rate (as written, a fraction) and tax to pay in cents.
  struct TLine {
    QString sdxm;
    QString rate;
    qint64 ybtse = 0;
  };
  std::vector<TLine> lines;
  // Every rule the data breaks; empty when the declaration is accepted.
  QStringList messages;
};

// An amount in cents as yuan with two decimals ("1600.00").
QString YuanText(qint64 cents);

// Reads the business files. expectedNsrsbh is the taxpayer number the
// envelope names; the head of the main report must agree with it and with the
// request's period and kind.
TDeclarationReport ReadDeclarationReport(const std::vector<TZipEntry>& files, const TDeclarationRequest& request,
                                         const QString& expectedNsrsbh);
