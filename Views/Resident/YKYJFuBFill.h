#pragma once

// The base of the month's attachment-schedule views (relief matters, health
// and pension insurance): the header strip with the month, title, persons
// and total; the operator strip ("返回", the "导入" pop-up, "修改", "导出");
// the grids' look, fill image and mouse; the navigation and refresh
// callbacks the edit dialogs are given; the 10 ms load timer; and the file
// steps every schedule's export and import share.
//
// Parts: YKYJFuBFill.cpp (layout, grids, callbacks, file steps); the views
// in YKYJFuBFillJMSE.cpp and YKYJFuBFillSYBX.cpp, their edit dialogs in
// YKYJJMSEEdit.cpp and YKYJSYBXEdit.cpp.

#include "CONTROLS/vxControls/f_frmCustomedView.h"

#include "Platform/UI/Types.h"

#include <QString>

#include <functional>
#include <vector>

class IErrorInfo;
class TLabel;
class TPanel;
class TPicture;
class TPopControl;
class TTimer;
class TVirtualNode;
class TVirtualStringTree;
struct TPopRec;

namespace Wendle {

// The refresh callback of the edit dialogs: runs after a successful save.
using TScheduleRefresh = std::function<void()>;
// Moves the grid's selection to the next (or previous) row and tells whether
// the new row is the last (the first); the new row's node, none without rows.
using TScheduleNavigate =
    std::function<TVirtualNode*(TVirtualStringTree* grid, bool next, bool& atLast, bool& atFirst)>;

// The move of the navigation callback: the next or previous sibling of the
// focused row, or the first row when none is focused.
TVirtualNode* ScheduleGridMove(TVirtualStringTree* grid, bool next, bool& atLast, bool& atFirst);

// A text made a part of a proposed file name: no "/" or "\", no control
// characters, no leading ".".
QString ScheduleFileNamePart(const QString& text);

// The name the user chose, ".xls" appended unless it ends so (any case).
QString WithXlsExtension(const QString& fileName);

// True when the file is held by another program, after saying so.
bool ShowFileInUse(const QString& fileName);

// The import's report with "继续导入;取消" under "结果": a report file is
// shown and then deleted when it lies in the host's temporary folder. The
// button pressed (1 "继续导入").
int32_t AskImportResult(IErrorInfo* errorInfo);

// The kinds of the strips' buttons.
enum TScheduleButtonKind { sbNormal, sbOK, sbSearch, sbReset };
// A kit button at the bounds, hand cursor (YKYJScheduleButtons.cpp).
TControl* MakeScheduleButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                             const TRect& bounds, TScheduleButtonKind kind = sbNormal);
void SetScheduleButtonDown(TControl* button, bool down);

// One column of a schedule grid.
struct TScheduleColumn {
  const char16_t* Caption;
  int Width;
  bool Right = false;
};

class Tfrm_YKYJFuBFill : public Tfrm_CustomedViewer {
 public:
  explicit Tfrm_YKYJFuBFill(TComponent* owner);
  ~Tfrm_YKYJFuBFill() override;

  void SetMainView(HWND window) { FMainView = window; }
  HWND MainView() const { return FMainView; }
  bool Editable() const { return FEditable; }
  const QString& SDYF() const { return FSDYF; }
  // True while the pointer is over the fill image of the row under it.
  bool Hovering(TVirtualStringTree* grid) const;

  // --- published handlers
  void btnReturnClick(TObject* sender);
  virtual void btnModifyClick(TObject* sender) = 0;
  virtual void btnExportClick(TObject* sender) = 0;
  virtual void DoImport() = 0;
  virtual void DoDownloadTemplate() = 0;

  // --- components
  TPanel* pnlOperate = nullptr;
  TPanel* pnlTitle = nullptr;
  TLabel* lblSDYF = nullptr;
  TLabel* lblTitle = nullptr;
  TLabel* lblRSCaption = nullptr;
  TLabel* lblRS = nullptr;
  TLabel* lblTotalCaption = nullptr;
  TLabel* lblTotal = nullptr;
  TPanel* pnlButtons = nullptr;
  TControl* btnReturn = nullptr;
  TPopControl* popImport = nullptr;
  TControl* btnModify = nullptr;
  TControl* btnExport = nullptr;
  TPanel* pnlClient = nullptr;
  TTimer* tmrLoad = nullptr;

 protected:
  // The month and editable flag from the month's declaration record (none:
  // no month and read only), the title and the total's caption.
  void InitSchedule(const QString& title, const QString& totalCaption);
  // The header's persons and total.
  void ShowTotals(int persons, const QString& total);
  // Rebuilds the "导入" entries: "导入数据" only when editable.
  void BuildImportEntries();
  // The operator strip's height: the extra panel (shown or not) plus the strips.
  void SizeOperatePanel(int extra);
  // A grid of the columns in the client panel; imageColumn draws the fill
  // image (centred or at the left edge); rows call RowFillState and CellText.
  TVirtualStringTree* MakeGrid(const char* name, const std::vector<TScheduleColumn>& columns, int imageColumn,
                               bool imageCentred);
  // Sets the grid's row count, which clears it first; with the same count
  // the focused row stays focused and selected.
  static void RefreshGrid(TVirtualStringTree* grid, int count);
  // The refresh callback's message to the main view (35225).
  void PostRefreshMain();
  // What a row shows; -1 rows without a summary.
  virtual int RowFillState(TVirtualStringTree* grid, TVirtualNode* node) = 0;
  virtual QString CellText(TVirtualStringTree* grid, TVirtualNode* node, int column) = 0;
  // The timer's load.
  virtual void LoadOnTimer() = 0;
  // Starts the 10 ms timer.
  void StartLoadTimer();
  // The class named in log lines.
  virtual QString ClassName() const = 0;

  QString FSDYF;
  bool FEditable = false;

 private:
  struct TGridState {
    TVirtualStringTree* Grid = nullptr;
    int ImageColumn = -1;
    bool Centred = false;
    TRect ImageRect;  // relative to the cell
    bool Hover = false;
  };
  TGridState* StateOf(TVirtualStringTree* grid);
  const TGridState* StateOf(TVirtualStringTree* grid) const;
  void PopSelect(const TPopRec* entry);

  HWND FMainView = 0;
  TPicture* FFillImage = nullptr;
  std::vector<TGridState> FGrids;
};

}  // namespace Wendle
