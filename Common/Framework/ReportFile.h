#pragma once

// The text reports that bulk operations hand back to the caller, who opens
// them: written to a file of their own, whose path goes into the error list
// under kReportFileErrorCode.

#include "ErrorInfo.h"

#include <QString>

#include <optional>

// The rule and line end of report texts.
inline const QString kReportRule = QString(51, QLatin1Char('='));
inline const QString kCRLF = QStringLiteral("\r\n");

// Writes the report, as UTF-8, to a new ".~tmp" file and adds its path to the
// list; raises when the file cannot be written.
void AddReportFile(IErrorInfo& errors, const QString& report);
// The text of the first report file in the list (read as every viewer of
// result files reads it, DecodeResultText); none when there is none.
std::optional<QString> ReportFileText(IErrorInfo& errors);
