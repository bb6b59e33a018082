/*
 * Builds a borderless dialog whose title bar, frame and buttons are ordinary child controls, so
 * dragging, maximising and closing are wired by hand. The constructor makes the controls and their
 * handlers; DoCreate later adds the shadow, reads the host's module data and applies the skin.
 * Presses on the title go to TitleMouseDown and double-clicks to ToggleMaximized, and the two
 * share FMaximized, so a maximised dialog cannot be dragged. The visibility of the two size
 * buttons doubles as the permission to maximise.
 */
#include "f_CustomDlgNew.h"

#include "HostGlue.h"
#include "ShellComponents.h"
#include "ShellFormThreads.h"

#include "Platform/Application.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <QCoreApplication>

namespace {

constexpr WPARAM kSystemMove = 61463;  // the system move command, as from the caption

}  // namespace

Tfrm_CustomDlgNew::Tfrm_CustomDlgNew(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetPosition(poDesktopCenter);
  SetClientSize(843, 526);
  SetColor(clWhite);
  SetKeyPreview(true);
  SetHouseFont(Font());

  pnlBody = ShellPanel(this, this, "pnlBody");
  pnlBody->SetAlign(alClient);
  pnlBody->SetBorderSides(AllVandleSides);
  pnlBody->SetBorderColor(0xD8D3D1);
  pnlBody->SetBorderLineWidth(1);

  pnl_Titile = ShellPanel(this, pnlBody, "pnl_Titile");
  pnl_Titile->SetAlign(alTop);
  pnl_Titile->SetHeight(44);
  pnl_Titile->SetBorderSides(sdBottom);
  pnl_Titile->SetBorderColor(15262947);
  pnl_Titile->SetStretched(true);

  lblSysTitle = ShellComponent<TLabel>(this, pnl_Titile, "lblSysTitle");
  SetHouseFont(lblSysTitle->Font(), -13, 3355443);
  lblSysTitle->SetTransparent(true);
  lblSysTitle->SetCaption(QStringLiteral("标题"));
  lblSysTitle->SetLeft(16);
  lblSysTitle->SetTop(14);

  vandlePnlTopRight = ShellPanel(this, pnl_Titile, "vandlePnlTopRight");
  vandlePnlTopRight->SetAlign(alRight);
  vandlePnlTopRight->SetWidth(100);
  vandlePnlTopRight->SetParentBackground(true);

  sbtn_restore = ShellPictureButton(this, vandlePnlTopRight, "sbtn_restore", "DLGRESTORE", "DLGRESTOREHOVER");
  sbtn_Max = ShellPictureButton(this, vandlePnlTopRight, "sbtn_Max", "DLGMAX", "DLGMAXHOVER");
  // The two buttons share one place because ToggleMaximized shows one and hides the other. Both
  // start hidden, which keeps the dialog at its fixed size until a descendant shows one.
  for (TPNGImageButtonEx* button : {sbtn_restore, sbtn_Max}) {
    button->SetBounds(42, 9, 26, 26);
    button->SetStretch(true);
    button->SetVisible(false);
    button->OnClick = [this](TObject*) { ToggleMaximized(); };
  }
  sbtn_Close = ShellPictureButton(this, vandlePnlTopRight, "sbtn_Close", "DLGCLOSE", "DLGCLOSEHOVER");
  sbtn_Close->SetBounds(74, 14, 17, 17);
  sbtn_Close->OnClick = [this](TObject*) { Close(); };

  pnl_bottom = ShellPanel(this, pnlBody, "pnl_bottom");
  pnl_bottom->SetAlign(alBottom);
  pnl_bottom->SetHeight(50);
  pnl_client = ShellPanel(this, pnlBody, "pnl_client");
  pnl_client->SetAlign(alClient);

  ImageList1 = new TImageList(this);
  ImageList1->SetName(QStringLiteral("ImageList1"));
  ImageList1->SetWidth(26);
  ImageList1->SetHeight(26);

  // The bar, its title and its right-hand panel drag and toggle the dialog.
  for (TControl* part : {static_cast<TControl*>(pnl_Titile), static_cast<TControl*>(lblSysTitle),
                         static_cast<TControl*>(vandlePnlTopRight)}) {
    // A press reaches the topmost control under the mouse, so the label and the right-hand panel
    // need the same handlers as the bar they cover.
    part->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int, int) { TitleMouseDown(button); };
    part->OnDblClick = [this](TObject*) { ToggleMaximized(); };
  }
}

Tfrm_CustomDlgNew::~Tfrm_CustomDlgNew() = default;

void Tfrm_CustomDlgNew::DoCreate() {
  FShadow = new TFormShadow(this);
  FShadow->SetForm(this);
  FModule = TShellModuleInfo::Read();
  FFuncCode = FModule.CurFuncCode;
  FSkinScheme = QString::fromLatin1(vxSysSkinScheme);
  ApplySkin();
  // A descendant shows its maximise button in its constructor to allow maximising.
  FCanMaximize = sbtn_Max->Visible();
  // The base call comes last so that OnCreate finds the module data, the skin and FCanMaximize
  // already set.
  TForm::DoCreate();
}

void Tfrm_CustomDlgNew::DoDestroy() {
  TForm::DoDestroy();
  // The field is emptied before the object is freed, so Shadow() and the test in DoShow never meet
  // a dangling pointer.
  FreeObject(std::exchange(FShadow, nullptr));
}

void Tfrm_CustomDlgNew::DoShow() {
  TForm::DoShow();
  if (FShadow) FShadow->SetActive(true);
}

void Tfrm_CustomDlgNew::ApplySkin() { SetSkinSchemeCtrls(this); }

TModalResult Tfrm_CustomDlgNew::ShowModal() {
  if (IsUIThread()) return TForm::ShowModal();
  // The callback enters this same method again and must therefore run on the user-interface
  // thread, where the first branch ends the recursion.
  return ShowShellFormModal(this, [](TCustomForm* form) { return form->ShowModal(); });
}

void Tfrm_CustomDlgNew::TitleMouseDown(TMouseButton button) {
  if (button != mbLeft || FMaximized) return;
  // The button press has captured the mouse for this control; the capture must be given up before
  // the system's own move loop can follow the pointer.
  ReleaseCapture();
  SendMessage(Handle(), WM_SYSCOMMAND, kSystemMove, 0);
}

void Tfrm_CustomDlgNew::ToggleMaximized() {
  // After a toggle one of the two buttons is visible, so this test keeps letting the dialog switch
  // back.
  if (!sbtn_Max->Visible() && !sbtn_restore->Visible()) return;
  if (!FMaximized) {
    // The normal bounds are saved before the resize, as they are the sole source for restoring.
    // The work area leaves the taskbar uncovered.
    FNormalBounds = BoundsRect();
    const TRect area = Screen().WorkAreaRect();
    SetBounds(area.Left, area.Top, area.Width(), area.Height());
  } else {
    SetBounds(FNormalBounds.Left, FNormalBounds.Top, FNormalBounds.Width(), FNormalBounds.Height());
  }
  FMaximized = !FMaximized;
  sbtn_Max->SetVisible(!FMaximized);
  sbtn_restore->SetVisible(FMaximized);
}

void Tfrm_CustomDlgNew::KeyDown(uint16_t& key, TShiftState shift) {
  // The key is not cleared, so the base class still handles F1 after the help request is sent.
  if (key == VK_F1) SendToMainFrame(WM_HOST_HELP);
  TForm::KeyDown(key, shift);
}
