/*
 * Connects the declaration manager's interface to the report-file generator. Each operation
 * reduces the declaration object to a small record and hands it on; file names, progress and the
 * result pass straight through. Errors gather in the generator held by the object, so GetErrorInfo
 * has to be asked of the same object that ran the operation.
 */
#include "FJMDeclareFileGenerator.h"

#include "DeclareFileSource.h"
#include "f_Kel_FJM_GenerateDeclareFile.h"

#include "Business/NonResident/Declare/f_Kel_FJM_DeclareIntf.h"

namespace {

// The values are positional and must stay in the order TDeclareFileRecord expects.
TDeclareFileRecord FileRecord(IFJMDeclareInfo& info) { return {info.GetWYSBH(), info.GetSDYF(), info.GetSBLX()}; }

class TFJMDeclareFileGenerator final : public IFJMDeclareFileGenerator {
 public:
  bool GenerateReportFile(IFJMDeclareInfo& info, QStringList& files, IProgressView* progress) override {
    return FGenerator.GenerateReportFile(FileRecord(info), files, progress);
  }
  bool GenerateFeedBackFile(IFJMDeclareInfo& info, QStringList& files, IProgressView* progress) override {
    return FGenerator.GenerateFeedBackFile(FileRecord(info), files, progress);
  }
  bool GenerateInvalidFile(IFJMDeclareInfo& info, QStringList& files, IProgressView* progress) override {
    return FGenerator.GenerateInvalidFile(FileRecord(info), files, progress);
  }
  bool GenerateQueryFile(IFJMDeclareInfo& info, QString& fileName, int32_t kind) override {
    return FGenerator.GenerateQueryFile(FileRecord(info), fileName, kind);
  }
  IntfPtr<IErrorInfo> GetErrorInfo() override { return FGenerator.GetErrorInfo(); }

 private:
  // Must be declared before FGenerator, which is constructed with a reference to it; members are
  // built in this order and destroyed in reverse.
  TDeclareFileSource FSource;
  TReportFileGenerator FGenerator{FSource};
};

}  // namespace

std::unique_ptr<IFJMDeclareFileGenerator> NewFJMDeclareFileGenerator() {
  return std::make_unique<TFJMDeclareFileGenerator>();
}
