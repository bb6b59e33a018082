#pragma once

// The report-file generator of the non-resident declaration: the taxML
// business files of a month (the main report and the three schedules), the
// envelope that carries them, the void request, the feedback request and the
// enciphered query file. One generator serves one operation of the
// declaration manager, which owns and frees it.

#include "DeclareFileInputs.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/ProgressView.h"
#include "Platform/Currency.h"
#include "Platform/IntfPtr.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class IBaseFuncs;
class TTaxMLFileWriter;

class TReportFileGenerator {
 public:
  explicit TReportFileGenerator(IDeclareFileSource& source);
  ~TReportFileGenerator();
  TReportFileGenerator(const TReportFileGenerator&) = delete;
  TReportFileGenerator& operator=(const TReportFileGenerator&) = delete;

  // The business files and the envelope of a declaration; fileList receives
  // the envelope's path.
  bool GenerateReportFile(const TDeclareFileRecord& record, QStringList& fileList, IProgressView* progress);
  // The void request of a record and its envelope; fileList receives the envelope's path.
  bool GenerateInvalidFile(const TDeclareFileRecord& record, QStringList& fileList, IProgressView* progress);
  // The feedback request; fileList receives its path.
  bool GenerateFeedBackFile(const TDeclareFileRecord& record, QStringList& fileList, IProgressView* progress);
  // The main report, compressed and enciphered into the query folder as
  // "<WYSBH>.dat"; fileName receives that path.
  bool GenerateQueryFile(const TDeclareFileRecord& record, QString& fileName, int32_t kind);

  IntfPtr<IErrorInfo> GetErrorInfo() const { return FErrorInfo; }

  // The file names of the business files.
  static QLatin1String MainReportFileName() { return QLatin1String("TaxMLBd_A061005020.xml"); }
  static QLatin1String ReductionsFileName() { return QLatin1String("TaxMLBd_A061001054.xml"); }
  static QLatin1String TreatyFileName() { return QLatin1String("TaxMLBd_A061001055.xml"); }
  static QLatin1String EquityTransferFileName() { return QLatin1String("TaxMLBd_A061001056.xml"); }
  static QLatin1String InvalidFileName() { return QLatin1String("sh_cxsb_request.xml"); }

 private:
  // Runs one step with its entry and exit traces; a failure is logged,
  // added under code 1000001 and answered false.
  bool Step(const char* method, const std::function<bool()>& body);
  // Starts a public operation: empties the file list, takes the record and
  // the work folder.
  void BeginOperation(const TDeclareFileRecord& record);
  // Removes the files that only served the operation: the business files,
  // the zip and the copies. The operation ends when its generator is freed.
  void RemoveIntermediates();
  QString WorkFile(const QString& name) const { return FWorkFolder + name; }

  bool GenerateBusinessReportFile(IProgressView* progress);
  bool DoGenerateFJM(bool listFile);
  bool DoGenerateFJMHead(TTaxMLFileWriter& file);
  bool DoGenerateBody(TTaxMLFileWriter& file);
  bool DoGenerateFJMSDXMDetail(TTaxMLFileWriter& file);
  bool DoGenerateSummary(TTaxMLFileWriter& file);
  bool DoGenerateAffix(TTaxMLFileWriter& file);
  bool DoGenerateJMSX();
  bool DoGenerateSSXD();
  bool DoGenerateGQZRFB();
  bool GenerateTechnicFile(QString& fileName, int32_t kind);
  bool GenerateInvalidBusinessFile();

  // Writes one schedule: the root, the list element, the rows flushed every
  // 1000, the closing tags; the file is listed only when it holds rows.
  struct TScheduleRows;
  bool WriteSchedule(QLatin1String fileName, QLatin1String type, QLatin1String schema, QLatin1String listElement,
                     const std::function<bool(TScheduleRows&)>& rows);

  bool DetailPass(TTaxMLFileWriter& file, bool labour, int32_t& xh);
  void AddToTotals(const std::array<Currency, 14>& values);
  QString EnvelopeHead(int32_t kind, const QString& stamp);
  QString DeclareRequestBody(const QString& zipBase64);

  IDeclareFileSource& FSource;
  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<IBaseFuncs> FBaseFuncs;
  TDeclareFileRecord FDeclareInfo;
  QStringList FFileList;
  std::array<Currency, 14> FTotals{};
  QString FWorkFolder;
  QStringList FIntermediates;
};
