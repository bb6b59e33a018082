#pragma once

// The base of the four new-company dialogs ("添加单位"): the fields of the
// dialog's registration variant, "保存" and "关闭", and the save sequence
// they share: check, register through the company manager, the variant's
// extra steps, "保存成功。", OK, and the operator record marked as changed.
// Unlike the first-run wizard a dialog neither makes the company current
// nor logs it in.

#include "RegisteFields.h"
#include "f_CustomDlgNew.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

#include <memory>

class TNewCompanyDialog : public Tfrm_CustomDlgNew {
 public:
  TNewCompanyDialog(TComponent* owner, TRegisteVariant variant);
  ~TNewCompanyDialog() override;

  // The variant's checks: false after showing the refusal and focusing its field.
  bool CheckInput();
  // Registers the company: false after showing why.
  bool NewCompany();
  // Sets the operator record's changed flag and saves it.
  void MarkOperatorChanged();
  void btnSaveClick(TObject* sender);

  TRegisteFields* Fields() const { return FFields.get(); }
  // The company the dialog registered, kept after it closed.
  IKjywrInfo* Registered() const { return FRegistered.get(); }

  TKelSpeedButton* btnSave;
  TKelSpeedButton* btnCancel;

 protected:
  // What the variant does after a registration, before "保存成功。".
  virtual void AfterRegiste(IKjywrInfo* company, const TRegisteInput& input, IDKDJRegisteInfo& info);
  void DoShow() override;
  // Places the buttons and sizes the dialog after a layout of the fields.
  void FitToFields(int bottom);

 private:
  TRegisteVariant FVariant;
  std::unique_ptr<TRegisteFields> FFields;
  IntfPtr<IKjywrInfo> FRegistered;
  bool FHeightFixed = false;
};
