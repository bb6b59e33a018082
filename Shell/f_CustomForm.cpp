/*
 * Runs the life of a page that sits inside the host's frame. DoCreate reads the module data and
 * applies the skin; from then on the host steers the page by messages, which WndProc turns into a
 * close, a new skin, a command or a stored record pointer. The destructor undoes the link in that
 * record and tells the frame which page has gone.
 */
#include "f_CustomForm.h"

#include "HostGlue.h"
#include "ShellComponents.h"
#include "ShellFormThreads.h"

#include "Platform/Application.h"
#include "Platform/UI/MessageQueue.h"

#include <QCoreApplication>

Tfrm_Custom::Tfrm_Custom(TComponent* owner) : TForm(owner) {
  SetKeyPreview(true);
  SetHouseFont(Font());
  SetColor(clWhite);

  ImageList1 = new TImageList(this);
  ImageList1->SetName(QStringLiteral("ImageList1"));
  ImageList1->SetWidth(24);
  ImageList1->SetHeight(24);

  // The tool bar's buttons are 85 x 30, captions shown.
  ModuleToolbar = ShellComponent<TPanel>(this, this, "ModuleToolbar");
  ModuleToolbar->SetAlign(alTop);
  ModuleToolbar->SetHeight(36);
  ModuleToolbar->SetBevelOuter(bvNone);

  Shape1 = ShellComponent<TPanel>(this, this, "Shape1");
  Shape1->SetAlign(alTop);
  Shape1->SetHeight(1);
  Shape1->SetBevelOuter(bvNone);
  Shape1->SetColor(0xE8E4E3);
  Shape1->SetVisible(false);
}

Tfrm_Custom::~Tfrm_Custom() {
  // The record is reached through a pointer the host supplied, and its link is cleared only while
  // it still names this page, so another form's entry is left alone.
  if (FHostRecord && FHostRecord->Form == this) FHostRecord->Form = nullptr;
  // The text is the function code, a bar and the object's address in decimal. The address
  // identifies the page and must not be used to reach it, as it is being destroyed.
  NotifyMainFrame(NOTICE_FORMDESTROYED,
                  FFuncCode + QLatin1Char('|') + QString::number(reinterpret_cast<quintptr>(this)));
}

void Tfrm_Custom::DoCreate() {
  FModule = TShellModuleInfo::Read();
  FFuncCode = FModule.CurFuncCode;
  ApplySkin();
  TForm::DoCreate();
}

// Runs at creation and again on WM_HOST_APPLYSKIN, so an override must bear being repeated.
void Tfrm_Custom::ApplySkin() {
  Font()->SetCharset(static_cast<TFontCharset>(giSysFontCharSet));
  Font()->SetSize(giSysFontSize);
  Font()->SetColor(gclSysFontColor);
  SetColor(gclModuleBackColor);
  ModuleToolbar->SetColor(gclModuleToolBarColor);
  SetSkinSchemeCtrls(this);
}

void Tfrm_Custom::HostCommand(TMessage&) {}

TModalResult Tfrm_Custom::ShowModal() {
  if (IsUIThread()) return TForm::ShowModal();
  return ShowShellFormModal(this, [](TCustomForm* form) { return form->ShowModal(); });
}

void Tfrm_Custom::DoClose(TCloseAction& action) {
  // Closing frees the page instead of hiding it. The action is set before the base call, so a
  // close handler can still change it.
  action = caFree;
  TForm::DoClose(action);
}

void Tfrm_Custom::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_F1) SendToMainFrame(WM_HOST_HELP);
  TForm::KeyDown(key, shift);
}

void Tfrm_Custom::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_HOST_CLOSEPAGE:
      Close();
      return;
    case WM_HOST_APPLYSKIN:
      ApplySkin();
      return;
    case WM_HOST_COMMAND:
      HostCommand(message);
      return;
    case WM_HOST_RECORD:
      FHostRecord = FromLParam<TCaddowFormRec>(message.LParam);
      return;
    case WM_ACTIVATE:
      // The base handles the activation first; the frame's caption is then redrawn as active,
      // since activating the page would otherwise grey it.
      TForm::WndProc(message);
      // The host frame keeps its active caption while its page is active.
      if (const HWND frame = MainFrameWindow(); frame && message.WParam != WA_INACTIVE)
        SendMessage(frame, WM_NCACTIVATE, 1, 0);
      return;
    default:
      TForm::WndProc(message);
  }
}
