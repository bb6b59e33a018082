#pragma once

// The resident declaration view ("申报表报送"), step 4 of the workspace:
// the month's declaration record in its head, a row per income kind filled
// and per attachment schedule with whether it passes the checks, the
// buttons of the actions the record's state offers, and a memo of check and
// result messages. The view never writes the record: the declaration
// manager does every action, and the view refreshes from it afterwards.
//
// Parts: f_YKYJReportDeclare.cpp (the form, the refresh, the checks and the
// rows), YKYJReportDeclareActions.cpp (the actions and the memo's results).

#include "CONTROLS/vxControls/f_frmCustomedView.h"

#include "Common/Framework/f_Kel_DeclareInfoIntf.h"
#include "Platform/Currency.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class IErrorInfo;
class IProgressView;
class TKelSpeedButton;
class TLabel;
class TMemo;
class TPanel;
class TPicture;
class TSplitter;
class TTimer;
class TVirtualNode;
class TVirtualStringTree;

namespace Wendle {

// One row of the grid: the report, an income kind under it, or a schedule.
struct TReportItem {
  QString Name;
  int32_t RS = 0;
  Currency SRE;
  Currency YINGKJSE;
  Currency YKJSE;
  Currency YBTSE;
  bool CanDeclare = true;
  std::vector<std::unique_ptr<TReportItem>> Children;
  int IsKindRow = 0;
};

// The check flags: one per income kind, the report's and one per schedule.
enum TDeclareFlag : int {
  dfWage,
  dfBonus,
  dfAnnuity,
  dfTermination,
  dfEarlyRetirement,
  dfAuthor,
  dfLabour,
  dfLabourAccumulate,
  dfRoyalty,
  dfEquity,
  dfReport,
  dfRelief,
  dfHealth,
  dfPension,
  dfCount
};

class Tfrm_YKYJReportDeclare : public Tfrm_CustomedViewer {
 public:
  explicit Tfrm_YKYJReportDeclare(TComponent* owner);
  ~Tfrm_YKYJReportDeclare() override;
  void BeforeDestruction() override;

  // The window the refresh message goes to.
  void SetMainView(HWND window) { FMainView = window; }
  const QString& SDYF() const { return FSDYF; }
  IKel_DeclareInfo* DeclareInfo() const { return FInfo.get(); }
  bool Flag(TDeclareFlag flag) const { return FFlags[flag]; }
  const std::vector<std::unique_ptr<TReportItem>>& Items() const { return FItems; }
  // True while an action or a refresh runs.
  bool Busy() const { return FBusy; }

  // --- published handlers
  void FormShow(TObject* sender);
  void btnOneClick(TObject* sender);
  void btnTwoClick(TObject* sender);
  void tmrFKTimer(TObject* sender);
  void splBottomMoved(TObject* sender);

  // --- the month
  // A fresh record, the head, the buttons, the schedules, the checks and the rows.
  void Refresh();
  void DoLoadData();
  void DoVerifyDeclare();
  void InitNodeItems();
  // Runs the action of a button ("Declare", "FeedBack", "StartAmend",
  // "RevokeAmend", "InvalidDeclare").
  void DoAction(const QString& action);

  // --- components
  TPanel* pnlHead = nullptr;
  TLabel* lbl_NY = nullptr;
  TLabel* lblCaption = nullptr;
  TLabel* lblRS = nullptr;
  TLabel* lblSRZE = nullptr;
  TLabel* lblYNSE = nullptr;
  TLabel* lblYINGKJSE = nullptr;
  TLabel* lblSBLX = nullptr;
  TLabel* lblStatus = nullptr;
  TKelSpeedButton* btnOne = nullptr;
  TKelSpeedButton* btnTwo = nullptr;
  TVirtualStringTree* VSTMain = nullptr;
  TSplitter* splBottom = nullptr;
  TMemo* mmoInfo = nullptr;
  TTimer* tmrFK = nullptr;
  TPicture* imgYes = nullptr;
  TPicture* imgNo = nullptr;

 private:
  void BuildLayout();
  // The two buttons (YKYJReportDeclareActions.cpp, beside their actions).
  void BuildButtons();
  void PlaceButtons(int right);
  void StyleGrid();
  void LayOutHead();
  void ShowHead();
  void ShowButtons();
  void ButtonClick(TKelSpeedButton* button);
  void ReadCanDeclare(IKel_DeclareManager& manager);
  void LoadSchedule(int schedule);
  TReportItem* NodeItem(TVirtualNode* node);
  void GridText(TVirtualNode* node, int column, QString& text);

  // --- actions (YKYJReportDeclareActions.cpp)
  bool DoDeclare(IKel_DeclareManager& manager, IProgressView* progress);
  bool ConfirmInvalidDeclare(IKel_DeclareManager& manager, IProgressView* progress);
  // The memo's result display: the error information under a caption.
  void ShowResult(const QString& caption, IErrorInfo* errorInfo, bool appendFeedback, bool clear);
  // A plain line; an empty text adds nothing.
  void AddLine(const QString& text);

  HWND FMainView = 0;
  QString FSDYF;
  IntfPtr<IKel_DeclareInfo> FInfo;
  bool FFlags[dfCount] = {};
  // The persons and entries of the relief, health and pension schedules.
  int FScheduleCounts[3] = {};
  int FScheduleEntries[3] = {};
  bool FFirstShow = false;
  bool FBusy = false;
  std::vector<std::unique_ptr<TReportItem>> FItems;
};

// Reads the text of a refused declaration check into the flags (all True
// before) and the memo's lines: a refused check refuses the report; each
// kind named in the JSON object fails with its message; an empty text says
// the report failed; a text that is no JSON object is one line.
void ReadDeclareCheck(const QString& text, bool (&flags)[dfCount], QStringList& lines);

// Frees the open declaration view, makes a new one filling parent and shows
// it: its window handle, or -1 (logged "[ShowReportDeclare]"). The host
// argument is not used.
intptr_t ShowReportDeclare(int32_t hostArgument, TWinControl* parent);

}  // namespace Wendle
