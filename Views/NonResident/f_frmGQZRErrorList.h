#pragma once

// The equity-transfer schedules the manager found invalid (no person, an
// abnormal person, or no equity-transfer income), with "立即清除" to delete
// their stored rows.

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include <memory>

class TVSTGridViewer;

class Tfrm_GQZRErrorList : public Tfrm_CustomedDlg {
 public:
  explicit Tfrm_GQZRErrorList(TComponent* owner);
  ~Tfrm_GQZRErrorList() override;
  void BeforeDestruction() override;

  void FormShow(TObject* sender);
  void btnClearClick(TObject* sender);
  void LoadData();

  std::unique_ptr<TVSTGridViewer> Grid;
  TControl* btnClear = nullptr;
  TControl* btnClose = nullptr;
};
