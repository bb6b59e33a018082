/*
 * Adds a small panel of maximise, restore and close buttons to the base page. A click does not
 * resize the page here: it sends the frame a notice and records the new state in FPageState, which
 * the close button reads later. PlaceButtons keeps the panel at the right end of the tool bar,
 * after a resize and when the page is shown.
 */
#include "f_CustomFormEx.h"

#include "HostGlue.h"
#include "ShellComponents.h"

Tfrm_CustomEx::Tfrm_CustomEx(TComponent* owner) : Tfrm_Custom(owner) {
  pnlToolResize = ShellComponent<TPanel>(this, this, "pnlToolResize");
  pnlToolResize->SetBevelOuter(bvNone);
  pnlToolResize->SetBounds(0, 0, 78, 26);
  pnlToolResize->SetVisible(false);

  spToolPageForm = ShellPictureButton(this, pnlToolResize, "spToolPageForm", "DLGRESTORE", "DLGRESTOREHOVER");
  spToolPageForm->SetHint(QStringLiteral("恢复窗口"));
  spToolPageForm->SetVisible(false);
  spToolPageMax = ShellPictureButton(this, pnlToolResize, "spToolPageMax", "DLGMAX", "DLGMAXHOVER");
  spToolPageMax->SetHint(QStringLiteral("最大化窗口"));
  spToolPageClose = ShellPictureButton(this, pnlToolResize, "spToolPageClose", "DLGCLOSE", "DLGCLOSEHOVER");
  spToolPageClose->SetHint(QStringLiteral("关闭窗口"));
  // Restore and maximise occupy the same spot; the click handlers show one and hide the other.
  for (TPNGImageButtonEx* button : {spToolPageForm, spToolPageMax}) {
    button->SetBounds(14, 0, 26, 26);
    button->SetStretch(true);
    button->SetShowHint(true);
  }
  spToolPageClose->SetBounds(50, 4, 17, 17);
  spToolPageClose->SetShowHint(true);
  spToolPageForm->OnClick = [this](TObject* s) { spToolPageFormClick(s); };
  spToolPageMax->OnClick = [this](TObject* s) { spToolPageMaxClick(s); };
  spToolPageClose->OnClick = [this](TObject* s) { spToolPageCloseClick(s); };
  pnlToolResize->SetVisible(true);
}

void Tfrm_CustomEx::ApplySkin() {
  // The base must run first, because it gives the tool bar the colour that is copied to the panel.
  Tfrm_Custom::ApplySkin();
  pnlToolResize->SetColor(ModuleToolbar->Color());
}

void Tfrm_CustomEx::spToolPageMaxClick(TObject*) {
  NotifyMainFrame(NOTICE_PAGESTATE, QStringLiteral("max"));
  FPageState = 2;
  spToolPageMax->SetVisible(false);
  spToolPageForm->SetVisible(true);
}

void Tfrm_CustomEx::spToolPageFormClick(TObject*) {
  NotifyMainFrame(NOTICE_PAGESTATE, QStringLiteral("reset"));
  FPageState = 1;
  spToolPageForm->SetVisible(false);
  spToolPageMax->SetVisible(true);
}

void Tfrm_CustomEx::spToolPageCloseClick(TObject*) {
  // The notice has to go out before Close, which frees the page.
  if (FPageState == 2) NotifyMainFrame(NOTICE_PAGESTATE, QStringLiteral("reset"));
  Close();
}

void Tfrm_CustomEx::Resize() {
  Tfrm_Custom::Resize();
  PlaceButtons();
}

void Tfrm_CustomEx::DoShow() {
  Tfrm_Custom::DoShow();
  // The host may have sized the page before it was shown, without a resize.
  PlaceButtons();
}

void Tfrm_CustomEx::PlaceButtons() {
  // With the tool bar hidden there is nothing to align with, and the panel stays where it was.
  if (!ModuleToolbar->Visible()) return;
  // The panel is a sibling of the tool bar, not its child, so it has to be raised to show above
  // it. In a client area 1000 wide the 78-wide panel starts at 922.
  pnlToolResize->BringToFront();
  pnlToolResize->SetBounds(ClientWidth() - pnlToolResize->Width(), ModuleToolbar->Top() + 2, pnlToolResize->Width(),
                           pnlToolResize->Height());
}
