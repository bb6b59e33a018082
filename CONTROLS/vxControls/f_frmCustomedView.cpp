/*
 * Adds a default caption to what the view base sets.
 */
#include "f_frmCustomedView.h"

Tfrm_CustomedViewer::Tfrm_CustomedViewer(TComponent* owner) : Tfrm_ViewBase(owner) {
  SetCaption(QStringLiteral("frm_CustomedViewer"));
}
