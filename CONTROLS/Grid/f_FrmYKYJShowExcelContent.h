#pragma once

// What an import made of a file: how many rows were read, the correct and
// the erroneous rows on two tabs, a page at a time, and the caller's
// commit, re-check and export of them. All business work is the caller's.

#include "CONTROLS/vxControls/f_frmCustomedView.h"

#include "Common/Framework/ColumnInfo.h"
#include "Common/Framework/ExcelColumnInfoRec.h"
#include "Common/Framework/PageInfo.h"

#include "Platform/UI/Edit.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/VandlePanel.h"

#include <functional>
#include <memory>

class IBaseVSTMgr;
class TKelSpeedButton;
class TVSTGridViewer;

// The caller's handlers; each sets result (0: done).
using TExportErrorsEvent = std::function<void(IItems* errors, IColumnInfos* columns, int& result)>;
using TReCheckEvent = std::function<void(const QString& fileName, IItems* correct, IItems* errors,
                                         TExcelColumnInfoRecs* list, int& result)>;
using TSaveDataEvent = std::function<void(IItems* correct, int& result)>;

class TfrmYKYJShowExcelContent : public Tfrm_CustomedViewer {
 public:
  explicit TfrmYKYJShowExcelContent(TComponent* owner);
  ~TfrmYKYJShowExcelContent() override;
  // The grid viewers go while their frames still exist.
  void BeforeDestruction() override;

  void ShowForm();
  bool ShowingErrors() const { return FErrorTab; }
  bool Saved() const { return FSaved; }
  TVSTGridViewer* SuccViewer() const { return FSuccViewer.get(); }
  TVSTGridViewer* FailViewer() const { return FFailViewer.get(); }
  // The buttons as controls, for units that cannot see the button's own.
  TControl* Button(const QString& name) const;

  QString FileName;
  IntfPtr<IBaseVSTMgr> SuccMgr;
  IntfPtr<IBaseVSTMgr> FailMgr;
  TExcelColumnInfoRecs* List = nullptr;
  TExportErrorsEvent OnExportErrors;
  TReCheckEvent OnReCheck;
  TSaveDataEvent OnSaveData;

  TVandlePanel* pnlTip;
  TLabel* lblTitle;
  TVandlePanel* btnFail;
  TLabel* lblFail;
  TLabel* lblFailCount;
  TVandlePanel* pnlFailBottom;
  TVandlePanel* btnSucc;
  TLabel* lblSucc;
  TLabel* lblSuccCount;
  TVandlePanel* pnlSuccBottom;
  TKelSpeedButton* btnExportExcel;
  TKelSpeedButton* btnReLoad;
  TKelSpeedButton* btnSaveData;
  TKelSpeedButton* btnCancel;
  TVandlePanel* pnlResult;
  TVandlePanel* pnlSucc;
  TVandlePanel* pnlFail;
  TKelSpeedButton* btnPagePre;
  TLabel* lblPageInfo;
  TKelSpeedButton* btnPageNext;
  TLabel* lblPageRecCount;
  TEdit* edtPageNum;
  TKelSpeedButton* btnPageNum;
  TVandlePanel* pnlOver;
  TKelSpeedButton* btnFinish;

 protected:
  // What a view of the same kind with another layout reuses.
  void RefreshCaption();
  void PageSizeClick();
  void LayoutGrids();
  static IntfPtr<IPageInfo> PagerOf(IBaseVSTMgr* manager);

 private:
  void CreateComponents();
  void CreateButtons();
  void RefreshData();
  void RefreshForm();
  void ShowTab(bool errors);
  void PageStep(int step);
  void ExportClick();
  void ReLoadClick();
  void SaveClick();
  void FinishClick();
  IBaseVSTMgr* Shown() const { return FErrorTab ? FailMgr.get() : SuccMgr.get(); }
  static IntfPtr<IItems> ItemsOf(IBaseVSTMgr* manager);

  std::unique_ptr<TVSTGridViewer> FSuccViewer;
  std::unique_ptr<TVSTGridViewer> FFailViewer;
  bool FErrorTab = false;
  bool FSaved = false;
};

// The view inside the calling form, shown (not modally); the caller keeps and frees it.
TfrmYKYJShowExcelContent* ShowImportExcelResult(TWinControl* callingForm, const QString& fileName, IBaseVSTMgr* succMgr,
                                                IBaseVSTMgr* failMgr, TExcelColumnInfoRecs* list,
                                                TExportErrorsEvent onExportErrors, TReCheckEvent onReCheck,
                                                TSaveDataEvent onSaveData);
// Binds a made view to the calling form, the file, the managers and the
// handlers, and shows it: the entry's work, for views of the same kind.
void FillImportExcelResult(TfrmYKYJShowExcelContent* view, TWinControl* callingForm, const QString& fileName,
                           IBaseVSTMgr* succMgr, IBaseVSTMgr* failMgr, TExcelColumnInfoRecs* list,
                           TExportErrorsEvent onExportErrors, TReCheckEvent onReCheck, TSaveDataEvent onSaveData);
