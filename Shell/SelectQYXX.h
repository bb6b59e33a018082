#pragma once

// The choice among the companies that one taxpayer number stands for: a
// grid with a radio button per company, the full text of a long cell in a
// balloon, and a confirmation of the company and its tax authority. Made
// once at start-up and handed to the company manager; closing hides it.

#include "BalloonPopup.h"
#include "OwnerHeldForm.h"
#include "f_CustomDlgNew.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"

class TVirtualNode;
class TVirtualStringTree;

class TfrmSelectQYXX : public TOwnerHeldForm<Tfrm_CustomDlgNew, IDKDJCompanyPicker> {
 public:
  explicit TfrmSelectQYXX(TComponent* owner);
  ~TfrmSelectQYXX() override;

  void Pick(IKjywrInfos* companies, IntfPtr<IKjywrInfo>& company) override;
  void btnSaveClick(TObject* sender);
  // The text of a cell as the grid shows it, and in full (the balloon's).
  QString CellText(TVirtualNode* node, int column) const;
  QString FullText(TVirtualNode* node, int column) const;
  // The balloon's text last shown, empty once closed.
  const QString& BalloonShown() const { return FBalloonText; }

  TLabel* lblHint;
  TVirtualStringTree* vstQYXX;
  TWinControl* btnSave;

 private:
  IKjywrInfo* Company(TVirtualNode* node) const;
  void GridMouseMove(int x, int y);

  IntfPtr<IKjywrInfos> FCompanies;
  IntfPtr<IKjywrInfo> FResult;
  TBalloonPopup FBalloon;
  QString FBalloonText;
};
