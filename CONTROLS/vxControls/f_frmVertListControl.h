#pragma once

// The vertical list selector's drop-down: up to four columns of names side by
// side, each with its slim scroll bar, rows that open the next column or end
// the choice, and a balloon for names too long to show. Each drop-down
// belongs to one field and acts on that field only.

#include "KelControlMsgHint.h"

#include "Platform/Fennick/FennickScrollBar.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Timer.h"

#include <QStringList>

#include <array>

class TVertListControl;

// One row of a column: its name, its index in the sorted names (Tag), its
// text colour, and the balloon of a long name.
class TMyPanel : public TCustomPanel {
 public:
  explicit TMyPanel(TComponent* owner);
  ~TMyPanel() override;

  const QString& ItemName() const { return FItemName; }
  void SetItemName(const QString& name);
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor color);
  TControlMsgHint* Balloon() const { return FBalloon; }

  // The wheel turned over the row (delta in eighths of a degree).
  std::function<void(int delta)> OnWheel;

 protected:
  void Paint() override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Dispatch(TMessage& message) override;

 private:
  void ShowBalloon();
  void ReleaseBalloon();

  QString FItemName;
  TColor FTextColor = clBlack;
  TTimer* FShowTimer = nullptr;
  TTimer* FHideTimer = nullptr;
  TControlMsgHint* FBalloon = nullptr;
};

class TFrmVertListControl : public TCustomForm {
 public:
  TFrmVertListControl(TComponent* owner, TVertListControl* control);
  ~TFrmVertListControl() override;

  static constexpr int kColumns = 4;
  static constexpr int kColumnWidth = 150;
  static constexpr int kVisibleRows = 6;

  // The chosen names, 1 to 4.
  QString ListName(int level) const { return FListNames[level - 1]; }
  void SetListName(int level, const QString& name) { FListNames[level - 1] = name; }

  // Column n (1 to 4) filled afresh with the names of a list (one per line).
  void FillColumn(int n, const QString& list);
  // Column n filled with the current choice selected, and the later columns after it.
  void ReopenColumn(int n, const QString& list);
  void FitSize();

  // For the field's tests and layout.
  TPanel* ColumnBox(int n) const { return FColumns[n - 1].Box; }
  TFennickScrollBar* ScrollBar(int n) const { return FColumns[n - 1].Bar; }
  const QStringList& Names(int n) const { return FColumns[n - 1].Names; }
  int SelectedIndex(int n) const { return FColumns[n - 1].Selected; }
  const QList<TMyPanel*>& Rows(int n) const { return FColumns[n - 1].Rows; }
  bool Shown() const { return FShown; }

 protected:
  void Paint() override;
  void Deactivate() override;
  void DoShow() override;
  void DoHide() override;

 private:
  struct TColumn {
    TPanel* Box = nullptr;
    TFennickScrollBar* Bar = nullptr;
    TPanel* Separator = nullptr;  // none on the fourth
    QStringList Names;
    int Selected = -1;
    QList<TMyPanel*> Rows;
  };

  int ItemHeight() const;
  void LayoutColumn(int n);
  void LoadNames(int n, const QString& list);
  void BuildColumn(int n, int scroll);
  void PlaceRows(int n);
  void Wheel(int n, int delta);
  void HoverRow(int n, TMyPanel* row);
  void ItemClick(int n, TMyPanel* row);
  // The names of the selected rows of columns 1 to n.
  QStringList ChosenNames(int n) const;
  // Asks the event of column n (1 to 3) for the next names; false when it is not assigned.
  bool AskNext(int n, TObject* sender, const QStringList& names, QString& list) const;
  void EndChoice(const QStringList& names);

  TVertListControl* FControl;
  std::array<TColumn, kColumns> FColumns;
  std::array<QString, kColumns> FListNames;
  bool FShown = false;
};
