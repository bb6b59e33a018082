#pragma once

// The first page of the registration wizard in its four variants: the
// fields of the variant (RegisteFields.h), its checks, the registration
// through the company manager, the company made current and announced to
// the wizard with the variant's extra steps, then its login.

#include "RegisteFields.h"
#include "f_frameRegBase.h"

#include <memory>

class TFrameBaseInfo : public TFrameRegBase {
 public:
  TFrameBaseInfo(TComponent* owner, TRegisteVariant variant, const char* className);
  ~TFrameBaseInfo() override;

  void InitInfo() override;
  bool SaveInfo() override;
  // The variant's checks: false after showing the refusal and focusing its field.
  bool CheckInput();

  TRegisteFields* Fields() const { return FFields.get(); }
  // The wizard the page announces the company to (its owner by default).
  void SetWizard(TWinControl* wizard) { FWizard = wizard; }

 protected:
  // Announces the company to the wizard; the variants add their steps around it.
  virtual void Registered(IKjywrInfo* company, const TRegisteInput& input);
  void Announce(IKjywrInfo* company);

 private:
  TRegisteVariant FVariant;
  QString FClassName;
  std::unique_ptr<TRegisteFields> FFields;
  TWinControl* FWizard = nullptr;
};

class TFrameBaseInfo_STD : public TFrameBaseInfo {
 public:
  explicit TFrameBaseInfo_STD(TComponent* owner) : TFrameBaseInfo(owner, rvSTD, "TFrameBaseInfo_STD") {}
};

class TframeBaseInfo_SBMM : public TFrameBaseInfo {
 public:
  explicit TframeBaseInfo_SBMM(TComponent* owner) : TFrameBaseInfo(owner, rvSBMM, "TframeBaseInfo_SBMM") {}
};

class TframeBaseInfo_SH : public TFrameBaseInfo {
 public:
  explicit TframeBaseInfo_SH(TComponent* owner) : TFrameBaseInfo(owner, rvSH, "TframeBaseInfo_SH") {}

 protected:
  // The certificate type, the reminder of the certificate and the login marked as done.
  void Registered(IKjywrInfo* company, const TRegisteInput& input) override;
};

class TframeBaseInfo_ZJ : public TFrameBaseInfo {
 public:
  explicit TframeBaseInfo_ZJ(TComponent* owner) : TFrameBaseInfo(owner, rvZJ, "TframeBaseInfo_ZJ") {}

 protected:
  // The user name remembered for the company.
  void Registered(IKjywrInfo* company, const TRegisteInput& input) override;
};

// The page of the installation's variant.
TFrameBaseInfo* NewBaseInfoPage(TComponent* owner);
