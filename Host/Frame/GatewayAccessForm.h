#pragma once

// The host's dialog for the pairing key of the current company: through it a
// user lets a payroll program drive the client for this company, or stops
// it. The key is shown once, when it is made; the dialog otherwise shows only
// whether a key exists and when it was made and last used.

#include "Common/Framework/GatewayAccessIntf.h"
#include "Platform/IntfPtr.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Edit.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"

class TGatewayAccessForm : public TForm {
 public:
  TGatewayAccessForm(TComponent* owner, IGatewayAccess* access, int32_t kjywrId, const QString& companyName);

  TLabel* StateLabel() const { return FState; }
  TEdit* KeyEdit() const { return FKey; }
  TButton* CreateButton() const { return FCreate; }
  TButton* CopyButton() const { return FCopy; }
  TButton* RevokeButton() const { return FRevoke; }

  // The texts of the state: "未开启", or when the key was made and last used.
  static QString StateText(bool enabled, const QDateTime& created, const QDateTime& lastUsed);

 private:
  void ShowState();
  void CreateClick(TObject* sender);
  void CopyClick(TObject* sender);
  void RevokeClick(TObject* sender);

  IntfPtr<IGatewayAccess> FAccess;
  int32_t FKjywrId = 0;
  bool FEnabled = false;
  TLabel* FState = nullptr;
  TEdit* FKey = nullptr;
  TButton* FCreate = nullptr;
  TButton* FCopy = nullptr;
  TButton* FRevoke = nullptr;
};
