#pragma once

// The department of a company that filed for declaring by department: its
// number and name, and whether declaring by department is enabled. A
// number another department of the same company uses is refused. Made once
// at start-up and handed to the company manager; closing hides it.

#include "OwnerHeldForm.h"
#include "ShellEdit.h"
#include "f_CustomDlgNew.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Platform/UI/Timer.h"

class TFrmAddCompanyBMXX : public TOwnerHeldForm<Tfrm_CustomDlgNew, IDKDJBranchSetter> {
 public:
  explicit TFrmAddCompanyBMXX(TComponent* owner);
  ~TFrmAddCompanyBMXX() override;

  // True when the department was saved.
  bool BranchSet(IKjywrInfo* company) override;
  void btnSaveClick(TObject* sender);
  void chkSFQYFBMClick(TObject* sender);
  void tmrShowTimer(TObject* sender);

  TKelCheckBox* chkSFQYFBM;
  TShellEdit* edtBMBH;
  TShellEdit* edtBMMC;
  TKelSpeedButton* btnSave;
  TKelSpeedButton* btnCancel;
  TTimer* tmrShow;

 protected:
  void DoShow() override;

 private:
  // The department's number and name checked as the placeholders ask; false after saying why.
  bool CheckDepartment(const QString& number, const QString& name);

  IntfPtr<IKjywrInfo> FCompany;
  bool FByBranchSet = false;
  bool FHidden = false;
};
