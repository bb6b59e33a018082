#pragma once

// The host's Excel service, made by the factory under the service's GUID.

#include "Common/Framework/ExcelServiceIntf.h"
#include "ExcelReadLimits.h"
#include "ExcelWorkbook.h"
#include "Platform/ClassRef.h"
#include "Platform/InterfacedObject.h"

#include <memory>

class TExcelService final : public TInterfaced<TInterfacedObject, IExcelService> {
 public:
  TExcelService() = default;
  // Files are opened within the limits.
  explicit TExcelService(const TExcelLimits& limits) : FLimits(limits) {}

  void NewWorkBook() override;
  bool OpenFile(const QString& fileName) override;
  bool SaveFile(const QString& fileName) override;
  void CloseFile() override;
  IntfPtr<IExcelWorkBook> GetWorkBook() override;
  QString GetLastError() override { return FLastError; }

  static const TClassRef* ClassRef();

 private:
  std::shared_ptr<TExcelWorkbookData> FBook;
  QString FLastError;
  TExcelLimits FLimits;
};
