/*
 * Stores what is known of one column, and a list of such columns, behind the two interfaces. The
 * setters neither check a value nor touch a related member, so code that changes an item's field
 * name must also bring its column state and image state into line.
 */
#pragma once

// The column-information item and its list.

#include "f_ExcelColumnInfoItemIntf_dkdj.h"

class TExcelColumnInfoItem final : public TInterfaced<TBusinessObject, IExcelColumnInfoItem> {
  BREVIK_PUBLISHED(TExcelColumnInfoItem, TBusinessObject)

 public:
  QString GetCaption() override { return FCaption; }
  int32_t GetColumnIndex() override { return FColumnIndex; }
  TColumnState GetColumnState() override { return FColumnState; }
  QString GetExcelCaption() override { return FExcelCaption; }
  QString GetJSGS() override { return FJSGS; }
  QString GetXTSBX() override { return FXTSBX; }
  QString GetZDM() override { return FZDM; }
  void SetCaption(const QString& value) override { FCaption = value; }
  void SetColumnIndex(int32_t value) override { FColumnIndex = value; }
  void SetColumnState(TColumnState value) override { FColumnState = value; }
  void SetExcelCaption(const QString& value) override { FExcelCaption = value; }
  void SetJSGS(const QString& value) override { FJSGS = value; }
  void SetXTSBX(const QString& value) override { FXTSBX = value; }
  void SetZDM(const QString& value) override { FZDM = value; }
  TImageState GetImageState() override { return FImageState; }
  void SetImageState(TImageState value) override { FImageState = value; }
  TColumnStyle GetColumnStyle() override { return FColumnStyle; }
  void SetColumnStyle(TColumnStyle value) override { FColumnStyle = value; }
  TFieldDataType GetColumnValueType() override { return FColumnValueType; }
  void SetColumnValueType(TFieldDataType value) override { FColumnValueType = value; }

 private:
  QString FExcelCaption;
  QString FCaption;
  QString FXTSBX;
  // Zero is also the first column's index, so a fresh item cannot be told from one set to that
  // column.
  int32_t FColumnIndex = 0;
  QString FZDM;
  // A new item starts as not imported, and without an image, until its creator sets both.
  TColumnState FColumnState = csNotImport;
  QString FJSGS;
  TImageState FImageState = TImageState::isNone;
  TColumnStyle FColumnStyle = csCombobox;
  TFieldDataType FColumnValueType = fdtUnknown;
};

// The using lines keep the base class's GetItem and SetItem overloads visible; the typed overrides
// below would otherwise hide them from callers that hold this class.
class TExcelColumnInfoItems final : public TInterfaced<TItems, IExcelColumnInfoItems> {
 public:
  using TItems::GetItem;
  using TItems::SetItem;
  void GetItem(int index, IntfPtr<IExcelColumnInfoItem>& item) override;
  void SetItem(int index, IExcelColumnInfoItem* item) override { TItems::SetItem(index, item); }
  void NewItem(IntfPtr<IExcelColumnInfoItem>& item) override { item = new TExcelColumnInfoItem(); }
};
