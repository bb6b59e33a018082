/*
 * Edits the server settings in a modal dialog and leaves reading, checking and keeping them to the
 * settings object it is given. The constructor fills the boxes from Read, and the save button
 * hands their text to Save unconverted. A refusal appears in the red label while the dialog stays
 * open; success ends it with mrOk, which Show reports as true.
 */
#include "NetConfigWindow.h"

#include "HostFormControls.h"

#include "Common/Framework/f_ServiceIntf.h"

#include "Platform/UI/UIApplication.h"

namespace {

constexpr TColor kTextColor = 0x333333;
constexpr TColor kHintColor = 0x999999;

// The fixed left edges line the rows up, and the caption starts 5 lower than its box to sit level
// with the text in it.
TEdit* NewEdit(TForm* form, const QString& name, const QString& caption, int top, int width, int maxLength) {
  TLabel* label = NewFormLabel(form, QString(), caption, 24, top + 5, 126);
  label->SetAlignment(TAlignment::taRightJustify);
  auto* edit = new TEdit(form);
  edit->SetName(name);
  edit->SetParent(form);
  edit->SetMaxLength(maxLength);
  edit->SetBounds(160, top, width, 28);
  return edit;
}

}  // namespace

TNetConfigWindow::TNetConfigWindow(TComponent* owner, INetServerSettings* settings)
    : TForm(owner), FSettings(settings) {
  SetName(QStringLiteral("frmNetConfig"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetColor(clWhite);
  SetHouseFont(Font(), -14, kTextColor);
  SetCaption(QStringLiteral("网络设置"));
  SetClientSize(460, 256);
  QString host;
  int32_t port = 0, timeout = 0;
  FSettings->Read(host, port, timeout);
  edtHost = NewEdit(this, QStringLiteral("edtHost"), QStringLiteral("服务器地址："), 24, 260, 253);
  edtHost->SetText(host);
  // The length limit is the one check made here, and five characters hold the highest port, 65535.
  // Letters can still be typed and reach Save.
  edtPort = NewEdit(this, QStringLiteral("edtPort"), QStringLiteral("端口："), 64, 100, 5);
  edtPort->SetText(QString::number(port));
  edtTimeout = NewEdit(this, QStringLiteral("edtTimeout"), QStringLiteral("超时时间（秒）："), 104, 100, 4);
  edtTimeout->SetText(QString::number(timeout));
  TLabel* note = NewFormLabel(this, QStringLiteral("lblNote"), QStringLiteral("税务机关服务器只能设置为本机地址。"),
                              160, 140, 280);
  note->Font()->SetColor(kHintColor);
  lblMessage = NewFormLabel(this, QStringLiteral("lblMessage"), QString(), 24, 170, 412);
  lblMessage->Font()->SetColor(RGB(255, 0, 0));
  btnSave = NewFormButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"), 250, 206, 90);
  btnSave->SetDefault(true);
  btnSave->OnClick = [this](TObject* sender) { btnSaveClick(sender); };
  btnCancel = NewFormButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), 350, 206, 90);
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);
}

void TNetConfigWindow::btnSaveClick(TObject*) {
  QString refusal;
  const bool saved = FSettings->Save(edtHost->GetText(), edtPort->GetText(), edtTimeout->GetText(), refusal);
  // Set on success and failure alike, from a string that starts empty on each click, so the reason
  // of an earlier try does not linger.
  lblMessage->SetCaption(refusal);
  if (saved) SetModalResult(mrOk);
}

bool TNetConfigService::Show(INetServerSettings* settings) {
  // The constructor reads from the settings at once, so null has to be turned away before the
  // window is made.
  if (!settings) return false;
  auto* window = CreateForm<TNetConfigWindow>(UIApplication().Owner(), settings);
  const TModalResult result = window->ShowModal();
  FreeObject(window);
  return result == mrOk;
}

void RegisterNetConfigWindow() {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  // The temporary pointer holds the new service until the statement ends, so it is alive
  // throughout the call. Without a factory nothing is registered.
  if (factory) factory->RegisterService(IHostNetConfig::IID, IntfPtr<IHostNetConfig>(new TNetConfigService()).get());
}
