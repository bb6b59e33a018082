#pragma once

// The reader of a user's own Excel sheet or delimited text file: it finds
// the header row, where the data lies, and matches every header to a field
// of the system through the host's match dictionary and the caller's
// captions. The data rows are read later, by the business managers.

#include "f_ExcelColumnInfoItemIntf_dkdj.h"

#include "Common/Framework/InterLigentMatchDictIntf.h"

class IExcelDataEncode : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{C7594D22-C597-4E6C-AE63-E975F26B8A0C}")
  // A cell of the sheet the header was found in.
  virtual void GetCellText(int column, int row, QString& text) = 0;
  virtual int GetFirstDataRow() = 0;
  virtual int GetFirstDataColumn() = 0;
  virtual int GetLastDataColumn() = 0;
  virtual int GetLastKeyRow() = 0;
  virtual void GetColumnItems(IntfPtr<IExcelColumnInfoItems>& items) = 0;
  virtual void GetMatchDict(IntfPtr<IInterLigentMatchDict>& dict) = 0;
  // Texts (one a line) that replace the computed header keys when not empty.
  virtual QString GetHeaderKeyText() = 0;
  virtual void SetHeaderKeyText(const QString& text) = 0;
  // dictSpec: the dictionary file's path, ";", a scope prefix. captionMap:
  // comma text of "caption=field name", one per importable system column.
  // 0, or -1 when nothing was mapped.
  virtual int LoadExcel(const QString& fileName, const QString& dictSpec, const QString& captionMap) = 0;
  virtual int LoadText(const QString& fileName, const QString& dictSpec, const QString& captionMap) = 0;
  // 0 with the column items when there is one; otherwise 1 and none.
  virtual int GetFoundColumns(IntfPtr<IExcelColumnInfoItems>& items) = 0;
  virtual QString ReadCellText(int column, int row) = 0;
};
