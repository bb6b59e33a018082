#pragma once

// The base of the main, list, fill, calculation, declaration and selection views.

#include "f_frmViewBase.h"

class Tfrm_CustomedViewer : public Tfrm_ViewBase {
 public:
  explicit Tfrm_CustomedViewer(TComponent* owner);
};
