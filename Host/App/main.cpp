// The host application stand-in: starts the service library through the
// service configuration, loads the deliverables in order, shows the main
// frame and, once it is closed, takes everything down again.

#include "FrontWindowReport.h"

#include "Host/Caddow/CaddowHost.h"
#include "Host/Frame/FrameMenus.h"
#include "Host/Frame/GatewayAccessForm.h"
#include "Host/Frame/LibraryViewCenter.h"
#include "Host/Frame/MainFrame.h"
#include "Host/Frame/MessageBoxForm.h"
#include "Host/Frame/MessageCentre.h"
#include "Host/Frame/NetConfigWindow.h"
#include "Host/Frame/WindowedUIService.h"
#include "Host/Loader/ClientEntry.h"
#include "Host/Loader/PluginHost.h"
#include "Host/Persons/PersonViewForm.h"
#include "Host/Services/PlatformManager.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/f_ServiceIntf.h"

#include "Platform/Application.h"
#include "Platform/UI/ControlWidget.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WindowHandles.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

bool gScreenshotSaved = false;

// One colour all over: the window is not painted on the screen yet.
bool IsBlank(const QPixmap& shot) {
  const QImage image = shot.toImage();
  if (image.isNull()) return true;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7)
      if (image.pixel(x, y) != first) return false;
  return true;
}

void TakeScreenshot(Tfrm_MainFrame* frame, const QString& file, int triesLeft) {
  QWidget* w = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : WidgetOf(frame);
  QPixmap shot;
  if (QScreen* screen = w->screen(); screen && QGuiApplication::platformName() != QLatin1String("offscreen"))
    shot = screen->grabWindow(0, w->x(), w->y(), w->frameGeometry().width(), w->frameGeometry().height());
  // A loaded machine can take a while to show the window: look again a little later.
  if (!shot.isNull() && IsBlank(shot) && triesLeft > 0) {
    QTimer::singleShot(500, [frame, file, triesLeft] { TakeScreenshot(frame, file, triesLeft - 1); });
    return;
  }
  if (shot.isNull() || IsBlank(shot)) shot = w->grab();
  gScreenshotSaved = shot.save(file, "PNG");
  if (!gScreenshotSaved) QTextStream(stderr) << "brevik: cannot write " << file << Qt::endl;
  EndCancellingDialogs();
}

// BREVIK_SCREENSHOT=<file>: saves what the screen shows of the window in
// front (a dialog of the start-up, else the main window) once it is up, then
// ends the program; a run that saved its picture ends with 0.
void ScheduleScreenshot(Tfrm_MainFrame* frame) {
  const QString file = qEnvironmentVariable("BREVIK_SCREENSHOT");
  if (file.isEmpty()) return;
  QTimer::singleShot(1000, [frame, file] { TakeScreenshot(frame, file, 20); });
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QTextStream err(stderr);
  UIApplication().SetTitle(QStringLiteral("Brevik"));
  ScheduleFrontWindowReport();

  TPluginHost host(QCoreApplication::applicationDirPath());
  if (!host.StartServiceLibrary()) {
    err << "brevik: " << host.LastError() << Qt::endl;
    // Started from the desktop there is no terminal: the user sees why in a box.
    ShowMessageBox(mkError, host.LastError());
    return 1;
  }
  // The libraries talk to the user through the program's windows: its
  // user-interface service takes the place of the recording one that the
  // host's services offer. The factory owns it and lets it go at shutdown,
  // while the toolkit is still there.
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  factory->RegisterService(IUIService::IID, IntfPtr<IUIService>(new TWindowedUIService()).get());
  // The platform's network settings are the program's window.
  RegisterNetConfigWindow();
  // The program's "key=value" arguments are the client's start parameters.
  {
    QString params;
    const IntfPtr<IBaseFuncs> funcs = BaseFuncs();
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
      const qsizetype at = argument.indexOf(QLatin1Char('='));
      if (at > 0) funcs->SetParamValue(params, argument.left(at), argument.mid(at + 1));
    }
    IntfPtr<IVariables> variables;
    factory->GetVariables(variables);
    variables->SetValue(QString::fromUtf16(kStartParamsVariable), params);
  }
  factory = nullptr;
  // The application's own window, which the libraries take as theirs.
  const HWND appWindow = AllocateHWnd([](TMessage&) {});
  Application().SetHandle(appWindow);
  host.SetAppHandle(appWindow);

  auto* frame = CreateForm<Tfrm_MainFrame>(nullptr);
  UIApplication().SetMainForm(frame);
  // The menu manager shows and hides the frame's menu entries through the platform manager.
  const IntfPtr<TFrameMenus> frameMenus = RegisterFrameMenus(frame);
  UIApplication().OnException = [](TObject*, const QString& message) { ShowMessageBox(mkError, message); };
  frame->OnInformation = [](const QString& text) { ShowMessageBox(mkInformation, text); };

  // Takes everything down: the modules' forms while their code is still
  // loaded, the frame, the deliverables and the service library.
  const auto finish = [&](int code) {
    UIApplication().DestroyComponents();
    UIApplication().SetMainForm(nullptr);
    frameMenus->FrameGone();
    FreeObject(frame);
    host.Shutdown();
    Application().SetHandle(0);
    DeallocateHWnd(appWindow);
    return gScreenshotSaved ? 0 : code;
  };
  for (const QString& name : TPluginHost::DeliverableNames()) {
    if (!host.LoadDeliverable(name)) {
      err << "brevik: " << name << ": " << host.LastError() << Qt::endl;
      return finish(1);
    }
  }
  frame->SetStatus(QStringLiteral("已加载 %1 个业务组件").arg(host.Deliverables().size()));
  SetLibraryViewCenter(frame, host);
  SetLibraryExports(frame, host);

  // The person collection is the host's own view.
  RegisterPersonView(frame);
  // So is the message centre of the tax office's notices.
  RegisterMessageCentre(frame);

  frame->OnGatewayAccess = [] {
    const IntfPtr<IKjywrInfo> company = GlobalVars()->GetCurrentKjywr();
    if (!company || company->GetKJYWRBM().isEmpty()) {  // the first company's number is 0
      ShowMessageBox(mkInformation, QStringLiteral("请先登录企业，再设置外部程序接入。"));
      return;
    }
    TGatewayAccessForm form(nullptr, GatewayAccess().get(), company->GetKJYWRID(), company->GetNSRMC());
    form.ShowModal();
  };

  // The client starts: its start-up, the frame as its main window, the
  // login (unless its start-up ran it in a special start mode), the home page.
  const TClientEntry client(host);
  ScheduleScreenshot(frame);
  if (!client.InitSubApp(appWindow)) return finish(1);
  GetSubAppInfo()->SetMainHandle(frame->Handle());
  if (!GetSysConfig()->GetPortalMode() && !GetSubAppInfo()->IsPortalStyle()) {
    QString params;
    if (!client.ExtraInit(appWindow, params)) return finish(1);
  }
  frame->Show();
  client.ShowFrmView(0, QString());
  UIApplication().Run();
  client.FreeDLLProc();
  // The automatic backup of the database, when the user set it up.
  if (!CaddowClientClosing()) err << "brevik: the database backup failed" << Qt::endl;
  return finish(UIApplication().ExitCode());
}
