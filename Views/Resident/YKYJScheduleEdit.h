#pragma once

// The base of the schedules' item edit dialogs (relief, health and pension
// insurance): the person's header and the total, the item grid whose last
// column holds the add and delete images, the typed in-cell editors, and the
// buttons "上一条", "下一条", "保存" and "取消". The dialogs are made once
// per library and reused for every opening.

#include "YKYJFuBFill.h"

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include "Platform/Currency.h"

#include <vector>

class INsrItem;
class TFennickComboBox;

namespace Wendle {

struct TScheduleEditColumn {
  const char16_t* Caption;
  int Width;
  int Editor;  // the typed editor's kind; -1 none
  bool Right = false;
};

class TYKYJScheduleEdit : public Tfrm_CustomedDlg {
 public:
  TYKYJScheduleEdit(TComponent* owner, const char* name, const std::vector<TScheduleEditColumn>& columns,
                    bool withIncomeItem);
  void BeforeDestruction() override;

  TVirtualStringTree* Grid() const { return VSTEdit; }
  bool Editable() const { return FEditable; }
  // True while the pointer is on the add (delete) image of the row under it.
  bool OnAdd() const { return FOnAdd; }
  bool OnDelete() const { return FOnDelete; }

  // A click on a row's add or delete image.
  virtual void AddClick() = 0;
  virtual void DeleteClick() = 0;

  // --- components
  TLabel* lblXM = nullptr;
  TLabel* lblZZLX = nullptr;
  TLabel* lblZZHM = nullptr;
  TLabel* lblSDXM = nullptr;
  TLabel* lblTotalCaption = nullptr;
  TLabel* lblTotal = nullptr;
  TVirtualStringTree* VSTEdit = nullptr;
  TControl* btnPrior = nullptr;
  TControl* btnNext = nullptr;
  TControl* btnSave = nullptr;
  TControl* btnCancel = nullptr;

 protected:
  // The caption on the form and its title bar.
  void SetDialogCaption(const QString& caption);
  // The header of a person (none: empty fields), the income item's caption
  // (shown only by dialogs that have it) and the total.
  void ShowHeader(INsrItem* person, const QString& sdxm, Currency total);
  // Sets the grid's row count.
  void SetRows(int count);
  // Ends the current cell edit, if any.
  void EndCellEdit();
  // Starts editing the cell; nothing where no editor is offered.
  void EditCell(int row, int column);
  // "上一条"/"下一条" enabled from the row the view is on (none: both).
  void EnableMovesFrom(TVirtualStringTree* viewGrid);

  // What the grid asks of the dialog.
  virtual int ItemCount() = 0;
  virtual QString ItemText(int row, int column) = 0;
  // The edited text of a cell, when the editor ends.
  virtual void EndEdit(int row, int column, const QString& text) = 0;
  virtual void FillCombo(TFennickComboBox*, int, int) {}
  virtual void Move(bool next) = 0;
  virtual void SaveClick() = 0;
  // True when the dialog may close.
  virtual bool CanClose() = 0;
  virtual QString ClassName() const = 0;
  // True when the last column shows the add and delete images.
  virtual bool ImagesShown() const { return FEditable; }

  bool FEditable = false;

 private:
  void GridMouseMove(int x, int y);
  void GridClick();
  TRect AddRect(const TRect& cell) const;
  TRect DeleteRect(const TRect& cell) const;

  std::vector<TScheduleEditColumn> FColumns;
  TPicture* FAddImage = nullptr;
  TPicture* FDeleteImage = nullptr;
  bool FOnAdd = false;
  bool FOnDelete = false;
  QString FEditedText;
};

}  // namespace Wendle
