#pragma once

// The host's navigation list: the visible menu entries under their group
// headings, one row each; clicking or Enter on an entry runs its function.
// When the rows are taller than the list, the wheel and a slim scroll bar at
// the right edge move them, and a selected entry is scrolled into view.

#include "HostMenu.h"

#include "Platform/Fennick/FennickScrollBar.h"
#include "Platform/UI/WinControl.h"

class THostNavigator : public TCustomControl {
 public:
  explicit THostNavigator(TComponent* owner);

  void SetMenu(const THostMenu* menu);
  // Lays the rows out again after the menu's entries changed.
  void MenuChanged();
  const QString& SelectedCode() const { return FSelected; }
  void SetSelectedCode(const QString& code);
  // The code of the entry at a client point, or empty.
  QString CodeAt(int x, int y) const;
  // The bar at the right edge; visible only while the rows are taller than the list.
  TFennickScrollBar* ScrollBar() const { return FScrollBar; }
  // How many pixels the rows are scrolled up.
  int TopOffset() const { return FScrollBar->Position(); }

  std::function<void(const QString& code)> OnItemClick;

  static constexpr int RowHeight = 36;
  static constexpr int ScrollBarWidth = 10;

 protected:
  void Paint() override;
  void Resize() override;
  void Dispatch(TMessage& message) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  LRESULT DialogCode() override { return DLGC_WANTARROWS; }

 private:
  struct TRow {
    QString Text;
    QString Code;  // empty for a heading
  };
  void BuildRows();
  void DrawIcon(TCanvas* canvas, const QString& code, bool selected, bool hot, const TRect& row);
  // The item's count at the row's right end, when it has one.
  void DrawCount(TCanvas* canvas, const QString& code, const TRect& row);
  int SelectedIndex() const;
  // The row under a client y, or -1.
  int RowAt(int y) const;
  // The bar's range and page from the rows and the height; shown when they do not fit.
  void UpdateScrollBar();
  void ScrollIntoView(int row);

  const THostMenu* FMenu = nullptr;
  QList<TRow> FRows;
  QString FSelected;
  int FHotRow = -1;
  TFennickScrollBar* FScrollBar = nullptr;
};
