#pragma once

// The description of an export that a view hands to a manager: where the
// workbook goes, which kind of list it is and the list itself. The host
// makes it (NewExportInfo, HostObjects.h).

#include "Platform/IntfPtr.h"

#include <QString>

class IExportInfo : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{E2A79AF3-81C2-49C0-B986-29DC0C19E575}")
  // The path of the file to write.
  virtual QString GetFileName() = 0;
  virtual void SetFileName(const QString& fileName) = 0;
  // The kind of the data set, as the exporting manager names its kinds.
  virtual QString GetDataSetKind() = 0;
  virtual void SetDataSetKind(const QString& kind) = 0;
  // The list to export; none until one is set.
  virtual IntfPtr<IInterface> GetDataSet() = 0;
  virtual void SetDataSet(IInterface* dataSet) = 0;
};
