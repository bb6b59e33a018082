/*
 * Carries a text report through the error list as the path of a temporary file, and reads it back.
 */
#include "ReportFile.h"

#include "BaseFuncsIntf.h"
#include "FileHelpers.h"
#include "GlobalVarsGetters.h"

#include "Platform/TextCodec.h"

void AddReportFile(IErrorInfo& errors, const QString& report) {
  const QString fileName = GetBaseFuncs()->GetTempFileName(QStringLiteral(".~tmp"));
  // Written first, so that a failed write leaves no path in the list.
  SaveStringToFile(report.toUtf8(), fileName);
  errors.Add(kReportFileErrorCode, fileName);
}

std::optional<QString> ReportFileText(IErrorInfo& errors) {
  for (int i = 0; i < errors.GetCount(); ++i) {
    if (errors.GetErrorCode(i) != kReportFileErrorCode) continue;
    QByteArray bytes;
    ReadFileToString(errors.GetErrorText(i), bytes);
    return DecodeResultText(bytes);
  }
  return std::nullopt;
}
