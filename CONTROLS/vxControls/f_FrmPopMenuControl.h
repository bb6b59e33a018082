#pragma once

// The pop-up menu button's drop-down: a borderless white form with a
// two-pixel frame and one row per visible entry, built afresh every time it
// is shown. It belongs to one button and reads that button's font,
// sizes and event.

#include "f_PopMenuControl.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"

#include <QList>

#include <vector>

class TFrmPopMenuControl : public TCustomForm {
 public:
  explicit TFrmPopMenuControl(TPopControl* button);
  ~TFrmPopMenuControl() override;

  // The entries as handed in (invisible ones too), the copies shown and their rows.
  int EntryCount() const { return static_cast<int>(FEntries.size()); }
  const QList<TPopRec>& ShownCopies() const { return FShown; }
  const QList<TPanel*>& Rows() const { return FRows; }
  bool Shown() const { return FVisible; }

  void AddEntry(std::unique_ptr<TPopRec> entry);
  void ClearEntries();

 protected:
  void Deactivate() override;
  void Paint() override;
  void Click() override;
  void DoShow() override;
  void DoHide() override;

 private:
  void BuildRows();
  void FreeRows();
  void Highlight(TPanel* row);
  void Select(TObject* sender);

  TPopControl* FButton;
  std::vector<std::unique_ptr<TPopRec>> FEntries;
  QList<TPopRec> FShown;
  QList<TPanel*> FRows;
  // Rows cleared while their click is being reported, freed at the next opening.
  QList<TPanel*> FRetired;
  bool FSelecting = false;
  bool FVisible = false;
};
