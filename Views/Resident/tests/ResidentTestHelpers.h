#pragma once

// What the resident view tests share beside their fixture: answering a
// dialog that a modal loop shows, and the tax office started on a free
// loopback port for the host's request channel.

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Host/Services/NetProtocol.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <functional>
#include <memory>

// Answers the first visible form of type F while it watches, every 30 ms.
template <class F>
class TFormAnswer {
 public:
  explicit TFormAnswer(std::function<void(F*)> answer) : FAnswer(std::move(answer)) {
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetInterval(30);
    FTimer->OnTimer = [this](TObject*) {
      for (int i = 0; i < Screen().FormCount(); ++i)
        if (auto* form = dynamic_cast<F*>(Screen().Forms(i)); form && form->Visible()) {
          FTimer->SetEnabled(false);
          ++Shown;
          FAnswer(form);
          return;
        }
    };
    FTimer->SetEnabled(true);
  }
  int Shown = 0;

 private:
  std::function<void(F*)> FAnswer;
  std::unique_ptr<TTimer> FTimer;
};

// The tax office in the folder, on a free port the host's channel is pointed at.
inline std::unique_ptr<TTaxOfficeServer> StartResidentOffice(const QString& folder) {
  auto office = std::make_unique<TTaxOfficeServer>(folder);
  const int port = office->Start(0);
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
  app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
  return office;
}
