// The certificate manager as the plug-ins reach it: one object behind the
// global-access service and the regional accessor, and the login's defaults.

#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"

namespace {

class CAManager : public HostTest {};

}  // namespace

TEST_F(CAManager, OneObjectAnswersBothInterfaces) {
  const IntfPtr<ICAManager> login = GlobalVars()->GetCAManager();
  const IntfPtr<ISHCAManager> regional = SHCAManager();
  ASSERT_TRUE(login);
  ASSERT_TRUE(regional);
  EXPECT_EQ(Supports<ISHCAManager>(login.get()).get(), regional.get());
}

TEST_F(CAManager, TheTypeIsTheCompanysElseTheInstallations) {
  const IntfPtr<ICAManager> manager = GlobalVars()->GetCAManager();
  EXPECT_EQ(manager->GetCAType(), QStringLiteral("0006"));
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->GetCurrentKjywr();
  agent->SetKJYWRID(7);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
  GlobalVars()->GetSubAppInfo()->WriteConfigText(QStringLiteral("91310000MA1FL00001"), QStringLiteral("cryptType"),
                                                 QStringLiteral("0013"));
  EXPECT_EQ(manager->GetCAType(), QStringLiteral("0013"));
}

TEST_F(CAManager, VerifyNeedsAnAgentWithATaxpayerNumber) {
  const IntfPtr<ICAManager> manager = GlobalVars()->GetCAManager();
  QString message;
  EXPECT_FALSE(manager->Verify(nullptr, message));
  EXPECT_FALSE(message.isEmpty());
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->GetCurrentKjywr();
  agent->SetKJYWRID(7);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
  // With an agent the declaration password is asked for; no answer cancels.
  const QString noAgent = message;
  EXPECT_FALSE(manager->Verify(nullptr, message));
  EXPECT_NE(message, noAgent);
}
