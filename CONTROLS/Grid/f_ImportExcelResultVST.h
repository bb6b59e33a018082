#pragma once

// The grids of an import's results: one manager shows one list of imported
// rows (taxpayers, resident or non-resident tax items) a page at a time,
// with the cells as the file had them, the cells in error tinted and marked,
// and the error in a balloon while the mouse rests on such a cell.

#include "f_VstGridView.h"

#include "CONTROLS/vxControls/KelControlMsgHint.h"

#include "Common/Framework/ColumnInfo.h"
#include "Common/Framework/PageInfo.h"

#include "Platform/InterfacedObject.h"
#include "Platform/Json.h"

#include <functional>
#include <memory>

class IBaseVSTMgr : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{DBD6927D-3DF0-460B-AC09-ACDD80F535FB}")
  virtual void BindGrid(TVSTGridViewer* viewer) = 0;
  virtual void ShowCurrentPage() = 0;
  virtual void SetItems(IItems* items) = 0;
  virtual void SetColumnInfos(IColumnInfos* columns) = 0;
  virtual void GetPager(IntfPtr<IPageInfo>& pager) = 0;
  virtual void GetColumnInfos(IntfPtr<IColumnInfos>& columns) = 0;
  virtual void GetItems(IntfPtr<IItems>& items) = 0;
};

// What tells the kinds of rows apart: where a row keeps its texts and how their JSON names its keys.
struct TImportRowKind {
  TGUID ListIID;
  QString PropName, RowId, ErrorMsg, ColId, Value;
  // The row's own error (first-only): the first whose field name is empty, else the first of all.
  bool WholeRowErrorFirst;
  // The balloon goes when the mouse leaves the text of a cell in error.
  bool HideOutsideText;
  // The grid is refreshed when the mouse leaves the rows or a cell in error.
  bool RefreshOnLeave;
  std::function<QString(IInterface* item)> ErrorText;
  std::function<QString(IInterface* item)> CellTexts;
};

class TBaseVSTMgr : public TInterfaced<TInterfacedObject, IBaseVSTMgr> {
 public:
  explicit TBaseVSTMgr(TImportRowKind kind);
  ~TBaseVSTMgr() override;

  void BindGrid(TVSTGridViewer* viewer) override;
  void ShowCurrentPage() override;
  void SetItems(IItems* items) override;
  void SetColumnInfos(IColumnInfos* columns) override { FColumns = IntfPtr<IColumnInfos>(columns); }
  void GetPager(IntfPtr<IPageInfo>& pager) override { pager = FPager; }
  void GetColumnInfos(IntfPtr<IColumnInfos>& columns) override { columns = FColumns; }
  void GetItems(IntfPtr<IItems>& items) override { items = FItems; }

  // The error of the row for the field ("" the whole row, firstOnly its own error), or null.
  std::unique_ptr<TJsonValue> FindError(IInterface* row, const QString& fieldName, bool firstOnly) const;
  QString CellText(IInterface* row, int column) const;
  // The row a node of the current page shows, or none.
  IntfPtr<IInterface> RowOf(TVirtualNode* node) const;
  TControlMsgHint* Hint() const { return FHint; }

 protected:
  virtual void MouseMove(int x, int y);
  virtual void GetText(TVirtualNode* node, int column, QString& text);
  virtual void BeforeCellPaint(TCanvas* canvas, TVirtualNode* node, int column, const TRect& cell);
  virtual void AfterCellPaint(TCanvas* canvas, TVirtualNode* node, int column, const TRect& cell);
  virtual void HideHint();

 private:
  QString FieldOf(int column) const;
  void ReleaseHint();

  TImportRowKind FKind;
  IntfPtr<IItems> FItems;
  IntfPtr<IItems> FPageItems;
  IntfPtr<IPageInfo> FPager;
  IntfPtr<IColumnInfos> FColumns;
  TVSTGridViewer* FViewer = nullptr;
  TControlMsgHint* FHint = nullptr;
  std::unique_ptr<TPicture> FErrorImage;
};

class TNsrVSTMgr final : public TBaseVSTMgr {
 public:
  TNsrVSTMgr();
};
class TTaxVSTMgr final : public TBaseVSTMgr {
 public:
  TTaxVSTMgr();
};
class TFJMTaxVSTMgr final : public TBaseVSTMgr {
 public:
  TFJMTaxVSTMgr();
};

class TBaseVSTMgrClass {
 public:
  // The manager of the list's kind (taxpayers, resident or non-resident tax
  // items) over it and the columns; none for a list of another kind.
  static void CreateBaseVSTMgr(IItems* items, IColumnInfos* columns, IntfPtr<IBaseVSTMgr>& manager);
};
