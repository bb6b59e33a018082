#pragma once

// A button with a small chevron that opens a drop-down list of entries
// below itself, for grouped commands ("导入", "导出"). Each button owns its
// drop-down (f_FrmPopMenuControl), which rebuilds its rows from the visible
// entries every time it opens and reports the chosen entry through the
// button's OnPopSelect.

#include "Platform/UI/WinControl.h"

#include <memory>

// One entry: the text shown, the key the event handler tests ("M_ImportFile").
struct TPopRec {
  QString Caption;
  QString Key;
  bool Visible = true;
  bool Enabled = true;
};

// Sender: the clicked row panel or its label. pData: a copy of the entry,
// valid while the event runs. The drop-down is already hidden, and the
// handler may clear and add the entries again (the next opening shows them).
using TPopSelectEvent = std::function<void(TObject* sender, const TPopRec* pData)>;

enum class TButtonKind { bkUsually, bkUnUsually };
using enum TButtonKind;

class TFrmPopMenuControl;

class TPopControl : public TCustomControl {
 public:
  explicit TPopControl(TComponent* owner);
  ~TPopControl() override;

  QString Text() const { return FText; }
  void SetText(const QString& text);
  // Shown in grey while Text is empty.
  QString DefaultText() const { return FDefaultText; }
  void SetDefaultText(const QString& text);
  // The border of the bkUnUsually face.
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height) { FItemHeight = height; }
  int ShowMaxCount() const { return FShowMaxCount; }
  void SetShowMaxCount(int count) { FShowMaxCount = count; }
  TButtonKind ButtonKind() const { return FButtonKind; }
  // bkUsually writes in white, bkUnUsually in 0xF28541.
  void SetButtonKind(TButtonKind kind);

  // The drop-down owns the entry from now on; a null entry is left out.
  void AddItem(std::unique_ptr<TPopRec> entry);
  // Frees the entries and the rows; rows cleared while their click is being
  // reported are hidden and go at the next opening.
  void ClearItems();

  TFrmPopMenuControl* DropDownForm() const { return FDropDown; }

  // Replaces the drop-down on a click when assigned.
  TNotifyEvent OnCustomClick;
  TPopSelectEvent OnPopSelect;

 protected:
  void Paint() override;
  void Click() override;
  void Dispatch(TMessage& message) override;

 private:
  void PaintFace(TCanvas* canvas, TColor textColor, TColor chevronColor);

  QString FText;
  QString FDefaultText;
  TColor FBorderColor = 0xF28541;
  int FItemHeight = 26;
  int FShowMaxCount = 1000;
  TButtonKind FButtonKind = bkUsually;
  TFrmPopMenuControl* FDropDown = nullptr;
};
