#pragma once

// The downloaded insurance lists: the commercial health insurance policies
// (TTfrmZBXSYJKBX) and the tax-deferred pension vouchers (TTfrmZBXSYYLBX)
// the tax office holds for the agent's persons. One dialog, driven by the
// row of its kind (ZBXInsuranceKinds.cpp): it lists the records with a
// filter by deduction state, downloads them again, deducts the checked
// records from the month's items of the income item it was opened for, and
// exports or prints them.
//
// Parts: f_ZBXInsurance.cpp (the form, its buttons and actions),
// ZBXInsuranceGrid.cpp (the grid, its cells and the rows of the filter).

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "Common/Framework/YKYJZBXManagerIntf.h"

#include <QString>

#include <memory>
#include <vector>

class TKelEdit;
class TKelSpeedButton;
class TLabel;
class TPanel;
class TVSTGridViewer;

namespace Wendle {

// What the twins differ in.
struct TZBXColumnRow {
  const char16_t* Caption;
  const char* Field;
  int Width;
  bool Money;
  // The record's property that holds the value; empty: the list does not hold it.
  const char* Source;
};
struct TZBXQueryField {
  const char16_t* Caption;
  const char* Name;
  int MaxLength;
};
struct TZBXListKind {
  const char* ClassName;   // of the log lines: "Tfrm_ZBXInsurance", "TfrmZBXSYYLBX"
  const char* OpenerName;  // "ShowSYJKBX"
  const char16_t* Title;
  IntfPtr<IBusinessObject> (IKel_YKYJ_CategoryManager::*Manager)();
  const TZBXColumnRow* Columns;
  int ColumnCount;
  const TZBXQueryField* QueryFields;  // the name first, then the two further filters
  int QueryFieldCount;
  const char16_t* FixedFirstFilter;  // health "00", before the second field; none for pension
  int32_t DownloadKind;              // of DownloadInsuranceInfo
  const char16_t* DownloadCaption;
  const char16_t* DownloadedMessage;  // "%1" the count
  const char16_t* DeclaredMessage;
  const char16_t* ExportNone;
  const char16_t* ExportTitle;
  const char16_t* ExportName;  // "%1(%2)_%3_…" name, code, month
  const char16_t* PrintNone;
  const char16_t* Note;  // empty for health
};
const TZBXListKind& ZBXHealthKind();
const TZBXListKind& ZBXPensionKind();

// Posted to itself on show: the declared month's check.
inline constexpr UINT WM_ZBXCheckDeclared = 33025;

class TTfrmZBXInsurance : public Tfrm_CustomedDlg {
 public:
  TTfrmZBXInsurance(TComponent* owner, const TZBXListKind& kind);
  ~TTfrmZBXInsurance() override;
  void BeforeDestruction() override;

  const TZBXListKind& Kind() const { return FKind; }
  void SetSDXM(const QString& sdxm) { FSDXM = sdxm; }
  const QString& SDXM() const { return FSDXM; }
  int Filter() const { return FFilter; }
  IKel_YKYJ_ZBXItems* LoadedItems() const { return FItems.get(); }
  TVSTGridViewer* Grid() const { return FGrid.get(); }

  // --- handlers
  void FormShow(TObject* sender);
  void FilterClick(TObject* sender);
  void btnSearchClick(TObject* sender);
  void btnQueryClick(TObject* sender);
  void btnAutoFillClick(TObject* sender);
  void btnDownloadClick(TObject* sender);
  void btnExportClick(TObject* sender);
  void btnPrintClick(TObject* sender);

  // Loads the records the query fields select; false after the manager's
  // reason was shown.
  bool LoadData();
  // The rows of the current filter from the loaded records.
  void ShowRows();
  // The records of the checked rows, in a new list of the manager.
  IntfPtr<IKel_YKYJ_ZBXItems> CheckedItems();

  // --- components
  TPanel* pnlTop = nullptr;
  TPanel* pnlButtons = nullptr;
  // The filter buttons: flat panels in the filter's colours.
  TPanel* btnAll = nullptr;
  TPanel* btnDone = nullptr;
  TPanel* btnUnDone = nullptr;
  TKelSpeedButton* btnAutoFill = nullptr;
  TKelSpeedButton* btnExport = nullptr;
  TKelSpeedButton* btnPrint = nullptr;
  TKelSpeedButton* btnDownload = nullptr;
  TKelSpeedButton* btnQuery = nullptr;
  TPanel* pnlQuery = nullptr;
  std::vector<TKelEdit*> QueryEdits;  // edtXM, then the two further filters
  TKelSpeedButton* btnSearch = nullptr;
  TPanel* pnlGrid = nullptr;
  TLabel* lblNote = nullptr;

 protected:
  void WndProc(TMessage& message) override;

 private:
  void BuildButtons();
  void BuildQueryPanel();
  void SizeTop();
  void PressFilter(TControl* button);
  void CheckDeclared();
  // The grid (ZBXInsuranceGrid.cpp).
  void CreateGrid();
  void ClearGrid();

  const TZBXListKind& FKind;
  QString FSDXM;
  IntfPtr<IKel_YKYJ_ZBXManager> FManager;
  IntfPtr<IKel_YKYJ_ZBXQueryCondition> FCondition;
  IntfPtr<IKel_YKYJ_ZBXItems> FItems;
  // The filter rows in the grid, owned by FItems.
  std::vector<IntfPtr<IKel_YKYJ_ZBXItem>> FRows;
  int FFilter = 0;
  std::vector<TPanel*> FFilterButtons;
  // Deleted where the grid viewer is known (ZBXInsuranceGrid.cpp).
  struct TGridDelete {
    void operator()(TVSTGridViewer* grid) const;
  };
  std::unique_ptr<TVSTGridViewer, TGridDelete> FGrid;
};

class TTfrmZBXSYJKBX final : public TTfrmZBXInsurance {
 public:
  explicit TTfrmZBXSYJKBX(TComponent* owner) : TTfrmZBXInsurance(owner, ZBXHealthKind()) {}
};

class TTfrmZBXSYYLBX final : public TTfrmZBXInsurance {
 public:
  explicit TTfrmZBXSYYLBX(TComponent* owner) : TTfrmZBXInsurance(owner, ZBXPensionKind()) {}
};

// Shows the list modally for the income item the deductions go to: 0, or -1
// after a failure (logged "[ShowSYJKBX]" / "[ShowSYYLBX]").
int ShowSYJKBX(const QString& sdxm);
int ShowSYYLBX(const QString& sdxm);

}  // namespace Wendle
