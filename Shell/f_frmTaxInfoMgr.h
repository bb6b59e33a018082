#pragma once

// The tax information settings page: the current company's assessed tax
// information refreshed from the tax office, over the network ("下载") or
// from a media file ("导入"), through the company manager; the refreshed
// groups are listed with their previous and latest update times.
//
//   f_frmTaxInfoMgr.cpp      the page, the file, the update
//   f_frmTaxInfoMgrGrid.cpp  the grid, its columns and rows

#include "SettingsPages.h"

#include <vector>

class TVSTColumns;
class TVirtualStringTree;

// One row of the grid: an information group and its two update times.
struct TFakeRevenueItem {
  QString Name;
  QString GXSJ;
  QString NewGXSJ;
};

class Tfrm_TaxInfoMgr : public Tfrm_CustomEx {
 public:
  explicit Tfrm_TaxInfoMgr(TComponent* owner);
  ~Tfrm_TaxInfoMgr() override;

  // Download (true) or import of the chosen media file.
  void DoSave(bool download);
  void InitForm();
  void ShowColumns();
  // The import file the chosen path stands for, or empty after telling the user why.
  QString ResolveImportFile();
  const std::vector<TFakeRevenueItem>& Rows() const { return FRows; }
  const QString& ChosenFile() const { return FFileName; }
  void SetChosenFile(const QString& path) { FFileName = path; }

  // The components.
  TKelSpeedButton* btnSave;
  TKelSpeedButton* btnDownLoad;
  TKelEdit* edtPZBFileName;
  TKelSpeedButton* sBtnSelectPzbFile;
  TVirtualStringTree* VSTGrid;

 private:
  void sBtnSelectPzbFileClick();
  // Fills the rows with the two times, nine groups on the first fill.
  void FillRows(const QString& previous, const QString& latest);
  void CreateGrid(TWinControl* parent);
  void ReloadGrid();
  void UpdateMenus();

  std::vector<TFakeRevenueItem> FRows;
  TVSTColumns* FColumns = nullptr;  // the page's own
  QString FFileName;
};

KEL_SETTINGS_PAGE_API void ShowTaxInfoMgr(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t,
                                          int32_t, int32_t);
