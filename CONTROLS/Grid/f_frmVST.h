#pragma once

// The grid frame: the visual body of every grid viewer. A main tree of rows
// and a footer tree of one summary row below it, two slim scroll bars that
// stand in for the trees' own (so the footer scrolls sideways with the rows
// and the bars keep the house look), the select-all box over the header's
// check-box column, and the in-place edit that message 1802 asks for.

#include "Platform/Fennick/FennickCheckBox.h"
#include "Platform/Fennick/FennickScrollBar.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageList.h"
#include "Platform/UI/VandlePanel.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

// Starts the in-place edit of a cell of the main tree: wParam the row, lParam the column.
inline constexpr UINT WM_VST_EDITCELL = 1802;

// The folder the select-all box's pictures are read from: "Images/Tradition/"
// under the running program's folder unless set otherwise (an installation run
// from elsewhere, tests).
QString VSTImageFolder();
void SetVSTImageFolder(const QString& folder);

class TVSTFrame : public TCustomControl {
 public:
  explicit TVSTFrame(TComponent* owner);

  // Recomputes the totals and both bars; the viewer calls it after loading and refreshing.
  void UpdateScrollBars();
  // Empties the main tree and unchecks the select-all box.
  void ClearState();
  // Shows or hides the select-all box; shown, the first header column's text is
  // centred and the box takes the colour as background.
  void SetSelectAllVisible(bool visible, TColor color);
  // A cell background a view may hook on the main tree: odd rows #FAFAFA, even
  // rows white, the first selected row filled and outlined in #E5F7DF.
  void vstMainBeforeCellPaint(TVirtualStringTree* sender, TCanvas* canvas, TVirtualNode* node, int column,
                              const TRect& cellRect, TRect& contentRect);

  // Pixels of the rows reachable through expanded nodes, and of the visible columns plus one.
  int RowsHeight() const { return FRowsHeight; }
  int ColumnsWidth() const { return FColumnsWidth; }

  // Called with the select-all box before and after a select-all click changes the rows.
  TNotifyEvent OnBeforeSelectAll;
  TNotifyEvent OnAfterSelectAll;

  // --- components, in the frame's layout
  TVandlePanel* VBarPanel;
  TVandlePanel* VBarTopPanel;
  TFennickScrollBar* RangeBar1;
  TVandlePanel* VBarBottomPanel;
  TVandlePanel* VandlePanel4;
  TVandlePanel* VandlePanel1;
  TFennickScrollBar* RangeBar2;
  TVirtualStringTree* vstMain;
  TFennickCheckBox* chkSelectAll;
  TVandlePanel* pnl1;
  TVirtualStringTree* vstFooter;
  TImage* Image1;
  TImageList* ilTreeImages;
  TImageList* ImageList1;

 protected:
  void Resize() override;
  void Dispatch(TMessage& message) override;

 private:
  void CreateComponents();
  void SetUpMainTree();
  void SetUpFooterTree();
  void HookEvents();
  void LoadCheckPictures();
  void PlaceSelectAll();

  void RangeBar1Change(TObject* sender);
  void RangeBar2Change(TObject* sender);
  void MainMouseWheel(TShiftState shift, int delta, bool& handled);
  void FooterMouseWheel(bool& handled);
  void MainScroll();
  void FooterScroll();
  void MainColumnResize(int column);
  void SelectAllClick(TObject* sender);
  void WMVstEditCell(TMessage& message);

  bool FScrolling = false;
  bool FWheeling = false;
  // While the bars are recomputed their changes move nothing.
  bool FUpdatingBars = false;
  int FRowsHeight = 0;
  int FColumnsWidth = 0;
};
