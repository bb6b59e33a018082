#pragma once

// The resident withholding workspace ("预扣预缴主界面"): a bar of four guide
// steps over a client panel in which each step embeds its view through the
// dispatcher. The steps carry a second line when the month needs attention;
// other views ask for a new look at the month by posting
// CONST_UI_MSG_RefreshMain.
//
// Parts: f_YKYJView_Main.cpp (the form, its steps and messages),
// YKYJViewMainData.cpp (the month's evaluation and the statements it runs).

#include "CONTROLS/vxControls/f_frmCustomedView.h"

#include <QString>

class TGuideButton;
class TImage;
class TPanel;
class TTimer;

namespace Wendle {

// Posted to the main view, without parameters, after a view changed the month's data.
inline constexpr UINT CONST_UI_MSG_RefreshMain = 35225;

class Tfrm_YKYJView_Main : public Tfrm_CustomedViewer {
 public:
  explicit Tfrm_YKYJView_Main(TComponent* owner);

  int32_t HostArgument() const { return FHostArgument; }
  void SetHostArgument(int32_t argument) { FHostArgument = argument; }
  const QString& SDYF() const { return FSDYF; }
  int ScheduleState() const { return FScheduleState; }
  int RecalcFlag() const { return FRecalcFlag; }
  int FeedbackFlag() const { return FFeedbackFlag; }

  // --- published handlers
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormResize(TObject* sender);
  void btnTXBBClick(TObject* sender);
  void btnTaxCalcClick(TObject* sender);
  void btnTXFBClick(TObject* sender);
  void btnSBBBSClick(TObject* sender);
  void tmr1Timer(TObject* sender);

  // --- the month
  // Marks the month's stale labour-kind rows for a new calculation.
  void RefreshFGZXJB();
  // Evaluates the month: bonus deductions cleared, schedule state, flags.
  void InitYKYJData();
  // Takes the deductions the bonus tax does not allow out of the month's bonus rows.
  void ClearDirtyData();
  // The second lines of the steps from the flags.
  void ShowFlags();
  // The special-deduction download check after the first second.
  virtual void CheckZxfjkcXiazStatus();

  // --- components
  TPanel* pnlTop = nullptr;
  TGuideButton* btnTXBB = nullptr;
  TImage* imgSplt1 = nullptr;
  TGuideButton* btnTaxCalc = nullptr;
  TImage* imgSplt2 = nullptr;
  TGuideButton* btnTXFB = nullptr;
  TImage* imgSplt3 = nullptr;
  TGuideButton* btnSBBBS = nullptr;
  TPanel* pnlClient = nullptr;
  TTimer* tmr1 = nullptr;

 protected:
  void WndProc(TMessage& message) override;

 private:
  void BuildLayout();
  void LayOutSteps();
  // Puts the step down, the others up, and embeds its view.
  void SelectStep(TGuideButton* button);
  void StepClick(const char* handler, TGuideButton* button);
  void ShowFlag(TGuideButton* button, bool flagged, const QString& line);

  int32_t FHostArgument = 0;
  QString FSDYF;
  int FScheduleState = 3;
  int FRecalcFlag = 0;
  int FFeedbackFlag = 0;
};

}  // namespace Wendle
