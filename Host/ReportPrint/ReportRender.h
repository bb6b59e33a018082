#pragma once

// Drawing a report into a PDF file with Qt's PDF writer: the template's
// texts, lines and pictures on every page, the data rows in the band, as many
// pages as the rows need, the whole set as often as the printer settings'
// copies say.

#include "ReportLayout.h"

#include <QString>
#include <QStringList>

#include <vector>

// The rows to print: the band's fields in order, one text each.
struct TReportRows {
  std::vector<std::vector<QString>> Rows;
};

// Writes the PDF; raises Exception with the reason when it cannot. pairs and
// pictures are the "name=value" lists of the caller.
void RenderReport(const TReportTemplate& report, const TPrinterSettings& printer, const QStringList& params,
                  const QStringList& pictures, const TReportRows& rows, const QString& pdfPath);
