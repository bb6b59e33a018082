/*
 * Drives the making of a declaration in a fixed order: take the record, write the main report and
 * the schedules, then wrap them in an envelope whose path is handed back. Both generating methods
 * run inside Step, and the first false ends the chain. The destructor deletes the intermediate
 * files, so whoever needs the business files must read them while the generator lives.
 */
#include "f_Kel_FJM_GenerateDeclareFile.h"

#include "DeclareFileText.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/TraceHelpers.h"

#include <QFile>

TReportFileGenerator::TReportFileGenerator(IDeclareFileSource& source) : FSource(source) {
  CreateErrorInfo(FErrorInfo);
}

TReportFileGenerator::~TReportFileGenerator() { RemoveIntermediates(); }

bool TReportFileGenerator::Step(const char* method, const std::function<bool()>& body) {
  const TLogScope scope(QStringLiteral("TReportFileGenerator.") + QLatin1String(method));
  return Guarded(scope, FErrorInfo.get(), false, [&] { return body(); });
}

void TReportFileGenerator::BeginOperation(const TDeclareFileRecord& record) {
  FFileList.clear();
  FDeclareInfo = record;
  FBaseFuncs = GetBaseFuncs();
  FWorkFolder = PrivateWorkFolder();
}

void TReportFileGenerator::RemoveIntermediates() {
  // A path whose file is already gone is passed over, as the result of remove is not looked at.
  for (const QString& path : std::as_const(FIntermediates)) QFile::remove(path);
  FIntermediates.clear();
}

bool TReportFileGenerator::GenerateReportFile(const TDeclareFileRecord& record, QStringList& fileList,
                                              IProgressView* progress) {
  return Step("GenerateReportFile", [&] {
    BeginOperation(record);
    if (!GenerateBusinessReportFile(progress)) return false;
    QString envelope;
    if (!GenerateTechnicFile(envelope, 0)) return false;
    // Set only once the envelope exists, so a failed run leaves the caller's list as it was.
    fileList = QStringList{envelope};
    if (progress) {
      progress->SetPosition(90);
      progress->ProcessMessages();
    }
    return true;
  });
}

bool TReportFileGenerator::GenerateBusinessReportFile(IProgressView* progress) {
  return Step("GenerateBusinessReportFile", [&] {
    const auto reached = [progress](int position) {
      if (!progress) return;
      progress->SetPosition(position);
      progress->ProcessMessages();
    };
    if (!DoGenerateFJM(true)) return false;
    reached(20);
    if (!DoGenerateJMSX()) return false;
    reached(40);
    if (!DoGenerateSSXD() || !DoGenerateGQZRFB()) return false;
    reached(80);
    return true;
  });
}
