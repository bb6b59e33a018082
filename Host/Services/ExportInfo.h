#pragma once

// The host's export description, which views fill and hand to a manager's
// export.

#include "Common/Framework/ExportInfoIntf.h"
#include "Platform/InterfacedObject.h"

class TExportInfo final : public TInterfaced<TInterfacedObject, IExportInfo> {
 public:
  QString GetFileName() override { return FFileName; }
  void SetFileName(const QString& fileName) override { FFileName = fileName; }
  QString GetDataSetKind() override { return FDataSetKind; }
  void SetDataSetKind(const QString& kind) override { FDataSetKind = kind; }
  IntfPtr<IInterface> GetDataSet() override { return FDataSet; }
  void SetDataSet(IInterface* dataSet) override { FDataSet = dataSet; }

 private:
  QString FFileName;
  QString FDataSetKind;
  IntfPtr<IInterface> FDataSet;
};

// Offers the export description to the factory.
void RegisterExportInfoClasses();
