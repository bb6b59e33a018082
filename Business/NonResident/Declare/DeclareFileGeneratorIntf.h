#pragma once

// What the declaration manager needs of the report-file generator: the files
// of each request to the tax authority, written for one record. One
// generator serves one operation and is freed after it.

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/ProgressView.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class IFJMDeclareInfo;

class IFJMDeclareFileGenerator {
 public:
  virtual ~IFJMDeclareFileGenerator() = default;
  // Each puts the path of the file to send into the list; false with the
  // reasons in the generator's error list.
  virtual bool GenerateReportFile(IFJMDeclareInfo& info, QStringList& files, IProgressView* progress) = 0;
  virtual bool GenerateFeedBackFile(IFJMDeclareInfo& info, QStringList& files, IProgressView* progress) = 0;
  virtual bool GenerateInvalidFile(IFJMDeclareInfo& info, QStringList& files, IProgressView* progress) = 0;
  // The query file of a declaration; its path in fileName.
  virtual bool GenerateQueryFile(IFJMDeclareInfo& info, QString& fileName, int32_t kind) = 0;
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
};

using TFJMDeclareFileGeneratorFactory = std::function<std::unique_ptr<IFJMDeclareFileGenerator>()>;
