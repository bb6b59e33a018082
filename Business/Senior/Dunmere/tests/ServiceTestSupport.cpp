/*
 * Starts the host with the Dunmere library and a shown main frame, and puts a recorder between the
 * service factory and the frame's menus. A caller that gets IHostMenus from the factory reaches
 * the recorder, which notes visibility calls and forwards them to the frame. The helpers replace
 * the frame's menu, read back the navigator rows and query the user-interface service.
 */
#include "ServiceTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Host/Frame/FrameMenus.h"
#include "Host/Frame/MainFrame.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

void DunmereServiceTest::SetUp() {
  TFormDriver::EnsureApplication();
  HostTest::SetUp();
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError().toStdString();
  frame = CreateForm<Tfrm_MainFrame>(nullptr);
  frame->SetBounds(0, 0, 900, 560);
  frameMenus = IntfPtr<TFrameMenus>(new TFrameMenus(frame));
  recorder = IntfPtr<TRecordingMenus>(new TRecordingMenus(IntfPtr<IHostMenus>(frameMenus.get())));
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  factory->RegisterService(IHostMenus::IID, static_cast<IHostMenus*>(recorder.get()));
  TFormDriver::Show(frame);
}

void DunmereServiceTest::TearDown() {
  // The adapter was built on the raw frame pointer, so it is told before FreeObject destroys the
  // frame.
  frameMenus->FrameGone();
  UIApplication().DestroyComponents();
  FreeObject(frame);
  TFormDriver::ProcessMessages();
  recorder = nullptr;
  frameMenus = nullptr;
  HostTest::TearDown();
}

void DunmereServiceTest::SetFrameCodes(const QStringList& codes) {
  // The host's own captions where it has the codes.
  const THostMenu known = THostMenu::Default();
  // Starting from an empty menu drops the codes of an earlier call. A code missing from the
  // default menu becomes its own caption.
  frame->Menu() = THostMenu();
  for (const QString& code : codes) {
    const THostMenuItem* item = known.Find(code);
    frame->Menu().Add({code, item ? item->Caption : code, item ? item->Group : QStringLiteral("其他功能")});
  }
  frame->MenuChanged();
}

QStringList DunmereServiceTest::NavigatorCodes() const {
  QStringList codes;
  const THostNavigator* navigator = frame->Navigator();
  for (int row = 0; row < 64; ++row) {
    // Probes by position at mid-row: row 2 is read at two and a half row heights. Positions
    // without a code are skipped, and rows past the 64th are not read.
    const QString code = navigator->CodeAt(4, row * THostNavigator::RowHeight + THostNavigator::RowHeight / 2);
    if (!code.isEmpty()) codes << code;
  }
  return codes;
}

QStringList DunmereServiceTest::Shown() {
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  // A service that is no recorder gives an empty list, just like a recorder that has shown
  // nothing.
  return ui ? ui->Shown() : QStringList();
}

void DunmereServiceTest::ClearShown() {
  if (const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>()) ui->ClearShown();
}

void DunmereServiceTest::SetSetting(const QString& section, const QString& key, const QString& value) {
  GetSubAppInfo()->WriteConfigText(section, key, value);
}
