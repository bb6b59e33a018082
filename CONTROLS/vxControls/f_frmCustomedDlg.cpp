/*
 * Gives the titled base dialog a drop shadow, a fixed width, divider lines and a bar whose child
 * parts also drag it. The constructor binds the form events. FormCreate makes the shadow, FormShow
 * switches it on and FormDestroy frees it, so it exists only between those events.
 */
#include "f_frmCustomedDlg.h"

Tfrm_CustomedDlg::Tfrm_CustomedDlg(TComponent* owner) : Tfrm_DlgBase(owner) {
  SetPosition(poScreenCenter);
  SetClientWidth(798);
  Font()->SetCharset(GB2312_CHARSET);
  // This replaces the handler the base constructor bound, so FormCreate must call the base version
  // itself, or the title picture is not loaded.
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnDestroy = [this](TObject* sender) { FormDestroy(sender); };

  pnl_Titile->SetBorderSides(sdBottom);
  pnl_Titile->SetBorderColor(0xE8E4E3);
  pnl_Titile->SetBorderLineWidth(1);
  btn_SysTitile->SetTop(13);
  lblSysTitle->SetParentFont(true);
  lblSysTitle->SetAutoSize(false);
  lblSysTitle->SetHeight(20);
  pnlSysTools->SetLeft(696);
  pnlSysTools->SetHeight(42);
  pnl_Bottom->SetBorderSides(sdTop);
  pnl_Bottom->SetBorderColor(0xD8D3D1);
  pnl_Bottom->SetBorderLineWidth(1);

  // The whole bar drags and toggles.
  for (TControl* part : {static_cast<TControl*>(btn_SysTitile), static_cast<TControl*>(lblSysTitle),
                         static_cast<TControl*>(pnlSysTools)}) {
    // Child controls receive the mouse themselves, so the panel's handlers are copied to them.
    part->OnMouseDown = pnl_Titile->OnMouseDown;
    part->OnDblClick = pnl_Titile->OnDblClick;
  }
}

void Tfrm_CustomedDlg::FormCreate(TObject* sender) {
  Tfrm_DlgBase::FormCreate(sender);
  FShadow = new TFormShadow(this);
  FShadow->SetForm(this);
}

void Tfrm_CustomedDlg::FormShow(TObject*) {
  if (FShadow) FShadow->SetActive(true);
}

void Tfrm_CustomedDlg::FormDestroy(TObject*) { FreeObject(std::exchange(FShadow, nullptr)); }
