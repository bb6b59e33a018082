#pragma once

// The choice among the departments of a company: a row each with its
// number and name and the link "进入"; a click on a row enters that
// department. Made once at start-up and handed to the company manager.

#include "OwnerHeldForm.h"
#include "f_CustomDlgNew.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"

class TVirtualNode;
class TVirtualStringTree;

class Tfrm_SelectBM : public TOwnerHeldForm<Tfrm_CustomDlgNew, IDKDJBranchSelector> {
 public:
  explicit Tfrm_SelectBM(TComponent* owner);
  ~Tfrm_SelectBM() override;

  void Select(IKjywrInfos* departments, IntfPtr<IKjywrInfo>& company) override;
  QString CellText(TVirtualNode* node, int column) const;
  void VSTMainClick(int x, int y);

  TVirtualStringTree* VSTMain;

 protected:
  void DoShow() override;

 private:
  IntfPtr<IKjywrInfos> FDepartments;
  IntfPtr<IKjywrInfo> FResult;
};
