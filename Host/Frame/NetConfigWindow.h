#pragma once

// The host's network-settings window: the tax office's server address,
// port and time-out, which the request channels use from the next request
// on. Only an address of this machine is kept.

#include "Host/Services/NetConfigIntf.h"

#include "Platform/InterfacedObject.h"
#include "Platform/IntfPtr.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Edit.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"

class TNetConfigWindow : public TForm {
 public:
  // Shows what the channels use now.
  TNetConfigWindow(TComponent* owner, INetServerSettings* settings);

  // Keeps what is typed and closes; a refusal stays open with its reason.
  void btnSaveClick(TObject* sender);

  TEdit* edtHost;
  TEdit* edtPort;
  TEdit* edtTimeout;
  TLabel* lblMessage;
  TButton* btnSave;
  TButton* btnCancel;

 private:
  IntfPtr<INetServerSettings> FSettings;
};

// The window behind the platform's network settings, made anew for each showing.
class TNetConfigService final : public TInterfaced<TInterfacedObject, IHostNetConfig> {
 public:
  bool Show(INetServerSettings* settings) override;
};

// Registers the window with the factory; the factory keeps it.
void RegisterNetConfigWindow();
