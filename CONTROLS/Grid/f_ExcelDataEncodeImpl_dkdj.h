#pragma once

// The reader of users' own import files.

#include "f_ExcelDataEncodeIntf_dkdj.h"

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/ExcelServiceIntf.h"

#include <QStringList>

#include <utility>
#include <vector>

class TExcelDataEncode final : public TInterfaced<TBusinessObject, IExcelDataEncode> {
  BREVIK_PUBLISHED(TExcelDataEncode, TBusinessObject)

 public:
  // Raises Exception "创建Excel访问接口失败！" when the host makes no Excel service.
  TExcelDataEncode();

  void GetCellText(int column, int row, QString& text) override { text = ReadCellText(column, row); }
  int GetFirstDataRow() override { return FFirstDataRow; }
  int GetFirstDataColumn() override { return FFirstDataColumn; }
  int GetLastDataColumn() override { return FLastDataColumn; }
  int GetLastKeyRow() override { return FLastKeyRow; }
  void GetColumnItems(IntfPtr<IExcelColumnInfoItems>& items) override { items = FColumnItems; }
  void GetMatchDict(IntfPtr<IInterLigentMatchDict>& dict) override { dict = FMatchDict; }
  QString GetHeaderKeyText() override { return FHeaderKeyOverride; }
  void SetHeaderKeyText(const QString& text) override { FHeaderKeyOverride = text; }
  int LoadExcel(const QString& fileName, const QString& dictSpec, const QString& captionMap) override;
  int LoadText(const QString& fileName, const QString& dictSpec, const QString& captionMap) override;
  int GetFoundColumns(IntfPtr<IExcelColumnInfoItems>& items) override;
  QString ReadCellText(int column, int row) override;

  // The 56 column letters, "A" to "BD".
  static const QStringList& ColumnLetters();

 private:
  // Steps shared by both readings: the list emptied, the dictionary loaded
  // and completed from the caption map; false when the dictionary fails.
  bool StartReading(const QString& dictSpec, const QString& captionMap);
  int LoadMatchDict(const QString& dictSpec);
  void CompleteDictEntries();
  IntfPtr<IExcelSheet> FindHeader();
  void FindDataStart();
  void FindDataEnd();
  void MapColumns();
  void MapHeader(const QString& text, int column);
  void StoreColumn(const QString& text, const QString& field, int column, int level);
  void ResolveDuplicate(const QString& text, const QString& field, int column, int level);
  void MatchByCaption(const QString& text, int column);
  QString SheetText(int column, int row);

  IntfPtr<IExcelService> FExcel;
  IntfPtr<IExcelSheet> FSheet;
  IntfPtr<IExcelColumnInfoItems> FColumnItems;
  IntfPtr<IInterLigentMatchDict> FMatchDict;
  int FFirstDataColumn = -1;
  int FFirstDataRow = 0;
  int FLastKeyRow = -1;
  int FLastDataColumn = -1;
  int FHeaderRow = -1;
  int FKeyColumn = -1;
  QStringList FDictHeaderKeys;
  // (caption, field name) in the caller's order.
  std::vector<std::pair<QString, QString>> FCaptionMap;
  // (field name, level) of every column stored, in order.
  std::vector<std::pair<QString, int>> FMatchedFields;
  QString FHeaderKeyOverride;
};

// Delimited text as the class library splits it: at the separator and at
// runs of blanks and control characters, items in double quotes kept whole
// (a doubled quote inside is one); a separator at the end gives an empty item.
QStringList SplitDelimitedText(const QString& text, QChar separator);
