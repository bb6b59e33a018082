#pragma once

// The month's equity-transfer schedules ("个人股东股权转让信息表"): one row
// per person's schedule that the equity-transfer manager holds for the month,
// with its fill state, the search panel, the export of every schedule, and
// the editor opened through the host. The invalid schedules the manager found
// are offered for deletion once the list is on screen.

#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"
#include "CONTROLS/vxControls/f_frmCustomedView.h"

#include <memory>
#include <span>

class TKelComboBox;
class TKelEdit;
class TLabel;
class TPanel;
class TVSTGridViewer;

// The message the list posts itself to offer the invalid schedules.
inline constexpr UINT WM_GQZRShowErrorList = 0x8011;

// True when the schedule has at least one transfer term and one transferee.
bool IsGQZRFilled(IFJM_GQZR_Item* item);

// The schedule grids' columns: the caption, the field and the width.
struct TGQZRGridColumn {
  const char16_t* Caption;
  const char* Field;
  int Width;
};
void AddGQZRColumns(TVSTGridViewer* grid, std::span<const TGQZRGridColumn> columns);

// The text of a schedule grid's person and company columns: 0 GH, 1 XM, 2 the
// name of ZZLX, 3 ZZHM, 4 BTZQYMC; empty for another column.
QString GQZRItemColumnText(IFJM_GQZR_Item* item, int column);

// Shows the schedules in the grid, in list order, inside the grid's update;
// none shows an empty grid.
void ShowGQZRItems(TVSTGridViewer* grid, IFJM_GQZR_Items* items);

class Tfrm_GQZRFBMain : public Tfrm_CustomedViewer {
 public:
  explicit Tfrm_GQZRFBMain(TComponent* owner);
  ~Tfrm_GQZRFBMain() override;
  void BeforeDestruction() override;

  void FormShow(TObject* sender);
  void btn_FindClick(TObject* sender);
  void btn1Click(TObject* sender);
  void btn6Click(TObject* sender);
  void btnExportClick(TObject* sender);
  void LoadData();
  void OpenEditor(IFJM_GQZR_Item* item);

  uint8_t FilterState = 0;
  QString SearchKey;
  IntfPtr<IFJM_GQZR_Items> ShownItems;
  std::unique_ptr<TVSTGridViewer> Grid;

  TLabel* lblSDYF = nullptr;
  TLabel* lblBBInfo = nullptr;
  TPanel* pnlButton = nullptr;
  TControl* KelSpeedButton1 = nullptr;
  TControl* btn_Find = nullptr;
  TControl* btnExport = nullptr;
  TPanel* pnlSearch = nullptr;
  TKelEdit* edtEdtGH = nullptr;
  TKelEdit* edtEdtXM = nullptr;
  TKelEdit* edtEdtZZHM = nullptr;
  TKelComboBox* cbxEdtTXZT = nullptr;
  TControl* btn1 = nullptr;
  TControl* btn6 = nullptr;
  TPanel* pnlClient = nullptr;

 protected:
  void WndProc(TMessage& message) override;

 private:
  void BuildLayout();
  void InitGrid();
  // The schedules of the manager that pass the state filter and the keyword.
  void Filter();
  bool FErrorListShown = false;
};

// Shows the invalid schedules over the list, modally.
void ShowGQZRErrorList(TComponent* owner);
