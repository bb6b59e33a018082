#pragma once

// The first-run wizard: the company's registration on its first page (in
// the installation's variant), then the set-up pages, with the row of steps
// above them; the registered company goes back to the company manager. In
// portal mode the wizard has the tax-information page alone. Made once at
// start-up; its pages are made at the first showing.

#include "OwnerHeldForm.h"
#include "f_CustomDlgNew.h"
#include "f_ProcedureFlow.h"
#include "f_frameRegBase.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/PageControl.h"

#include <QList>

class TFrmRegisteCompany : public TOwnerHeldForm<Tfrm_CustomDlgNew, IDKDJRegisteView> {
 public:
  explicit TFrmRegisteCompany(TComponent* owner);
  ~TFrmRegisteCompany() override;

  // 0 with the registered company after the last page, 3 when cancelled, -1 otherwise.
  int32_t ShowRegiste(IDKDJRegisteInfo* info, IntfPtr<IKjywrInfo>& company) override;
  // Makes the pages once.
  void InitProcedureView();
  // Next: saves the current page and goes to the next one, or ends after the last.
  void GoNextStep();
  void img_CloseClick(TObject* sender);
  void lbl_NetConfigClick(TObject* sender);

  const QList<TFrameRegBase*>& Pages() const { return FPages; }
  int CurrentIndex() const { return FIndex; }
  TFrameRegBase* CurrentPage() const { return FCurrent; }
  IProcedureFlow* Flow() const { return FFlow.get(); }
  IKjywrInfo* Registered() const { return FRegistered.get(); }

  TLabel* lbl1;
  TLabel* lbl_NetConfig;
  TPNGImageButtonEx* img_Close;
  TImage* imgProcedure;
  TLabel* lblTaxInfo;
  TPageControl* pgcStep;
  TTabSheet* tsStep[5];
  TVandlePanel* pnlStep1;
  TKelSpeedButton* btnNext;

 protected:
  void DoShow() override;
  // Gives back the application's hint window.
  void DoHide() override;
  void Dispatch(TMessage& message) override;

 private:
  void AddPage(TFrameRegBase* page);
  void ShowPage(TFrameRegBase* page);
  void DrawFlow(int step);
  QString WelcomeText();

  QList<TFrameRegBase*> FPages;
  int FIndex = 0;
  TFrameRegBase* FCurrent = nullptr;
  IntfPtr<IProcedureFlow> FFlow;
  IntfPtr<IKjywrInfo> FRegistered;
  // While shown, the application's hints are balloons.
  bool FBalloonHints = false;
};
