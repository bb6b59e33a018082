#pragma once

// The report editor: the modal dialog in which one resident tax item is
// entered, changed or looked at. All editing happens on a fresh item the
// manager makes; the fields are bound to property paths of that item by the
// kind's row (YKYJReportEditKinds.cpp), every keystroke writes the fields
// into the item, lets it recompute and shows what it reports.
// Modes: 0 add, 1 modify, 2 view, -1 view with previous/next.
//
// Parts: f_YJYKReportEdit.cpp (opening, the kind, the tip line, the form's
// modes and layout), YJYKReportEditControls.cpp (the groups and their
// fields), YJYKReportEditBinding.cpp (the transfers between fields and
// item, the person and income-item choice), YJYKReportEditSave.cpp (live
// recalculation, field rules, checks, saving, navigation and closing).

#include "YKYJViewKinds.h"

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"

#include <functional>
#include <memory>
#include <vector>

class TIntelligentSearch;
class TKelComboBox;
class TKelEdit;
class TKelSpeedButton;
class TLabel;
class TPanel;
class TScrollBox;
class TVXDKDJHintMgr;
class TvxFennickDateEdit;

namespace Wendle {

// After a save: the saved item and whether it was an update.
using TYKYJAfterSaveEvent = std::function<void(IKel_YKYJ_TaxItem* data, bool isUpdate)>;
// Navigation: the item in the direction asked and whether the list ends there.
using TYKYJNavigateEvent = std::function<void(IKel_YKYJ_TaxItem* data, bool next, IntfPtr<IKel_YKYJ_TaxItem>& item,
                                              bool& atEnd, bool& atStart)>;

// Opens the editor modally; 0 when at least one save succeeded while it was open, else -1.
int ShowYKYJReportEdit(IKel_YKYJ_TaxItemManager* manager, IKel_YKYJ_TaxItem* item, int mode, const QString& funcCode,
                       TYKYJAfterSaveEvent afterSave, TYKYJNavigateEvent navigate = {});

// The answers of AskSaveChanges.
enum class TYKYJAskAnswer { Unchanged, Save, Discard, Cancel };

class TFrm_YJYKReportEdit : public Tfrm_CustomedDlg {
 public:
  explicit TFrm_YJYKReportEdit(TComponent* owner);
  ~TFrm_YJYKReportEdit() override;

  // How ShowYKYJReportEdit shows the form: ShowModal unless a test drives it.
  static std::function<TModalResult(TFrm_YJYKReportEdit*)>& ModalRunner();

  void SetData(IKel_YKYJ_TaxItemManager* manager, IKel_YKYJ_TaxItem* item, int mode, const QString& funcCode);
  TYKYJAfterSaveEvent OnAfterSave;
  TYKYJNavigateEvent OnNavigate;

  // --- opening (f_YJYKReportEdit.cpp)
  bool InitObj();
  // A fresh edited item of the income item; raises when the manager makes none.
  void CreateEditTaxItem(const QString& sdxm);
  bool InitForm();

  // --- binding (YJYKReportEditBinding.cpp)
  void SetDataToView(TControl* skip);
  void SetViewToData();
  void OnNsrCompleteSelect(TObject* sender, void* person);
  void GetHistoryTaxItemData(IKel_YKYJ_TaxItem* item);
  void cbxSDXMChange(TObject* sender);

  // --- editing and saving (YJYKReportEditSave.cpp)
  void SetViewChangeEvent(bool on);
  void edtControlChange(TObject* sender);
  void edtSREEnter(TObject* sender);
  void edtSREExit(TObject* sender);
  void edtMSSDExit(TObject* sender);
  void edtTQTX_YearNumExit(TObject* sender);
  void edtTQTX_QTExit(TObject* sender);
  bool CheckData();
  bool DoSetVerifyInfos();
  bool DoSave();
  TYKYJAskAnswer AskSaveChanges();
  void btnSaveClick(TObject* sender);
  void btnCancelClick(TObject* sender);
  void btnBtnPrevClick(TObject* sender);
  void btnBtnNextClick(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  // The wheel scrolls the groups by one line, down for a negative delta.
  void FormMouseWheel(int wheelDelta);
  static constexpr int kWheelLine = 20;
  void TakeSnapshot();

  // --- what the editor holds
  IKel_YKYJ_TaxItemManager* Manager() const { return FManager.get(); }
  IKel_YKYJ_TaxItem* EditItem() const { return FEditItem.get(); }
  IKel_YKYJ_TaxItem* CallerItem() const { return FCallerItem.get(); }
  TYKYJViewKind Kind() const { return FKind; }
  int Mode() const { return FMode; }
  const QString& SDXM() const { return FSDXM; }
  bool Saved() const { return FSaved; }
  bool RecordExists() const { return FRecordExists; }
  // The binding: (upper-case path, field) in list order.
  const std::vector<std::pair<QString, TControl*>>& Bindings() const { return FBindings; }
  // A control of the form by name, or none.
  TControl* Part(const QString& name) const;
  // A button as a control, for the units that do not see the kit's buttons.
  static TControl* Control(TKelSpeedButton* button);

  // --- components
  TPanel* pnlNSR = nullptr;
  TIntelligentSearch* edtGH = nullptr;
  TIntelligentSearch* edtXM = nullptr;
  TIntelligentSearch* edtZZHM = nullptr;
  TKelEdit* edtZZLX = nullptr;
  TvxFennickDateEdit* edtQSRQ = nullptr;
  TvxFennickDateEdit* edtZZRQ = nullptr;
  TScrollBox* jspMain = nullptr;
  TKelComboBox* cbxSDXM = nullptr;
  TKelComboBox* cbxJCFY = nullptr;
  TLabel* lblTip = nullptr;
  TKelSpeedButton* btnBtnPrev = nullptr;
  TKelSpeedButton* btnBtnNext = nullptr;
  TKelSpeedButton* btnSave = nullptr;
  TKelSpeedButton* btnCancel = nullptr;

 private:
  struct TGroup {
    TPanel* Panel = nullptr;
    int Columns = 3;
    std::vector<std::pair<TLabel*, TControl*>> Fields;  // label (may be none) and field, in order
    std::vector<bool> Wide;
  };

  // --- the form (YJYKReportEditControls.cpp)
  void BuildForm();
  void BuildPersonGroup();
  void BuildGroups();
  TLabel* MakeLabel(TWinControl* parent, const QString& name, const QString& caption);
  // Lays the shown groups out on the scrolling panel, their visible fields in rows.
  void ArrangeGroups(int groupHeight);
  void ArrangeButtons();

  // --- opening
  void ApplyLayout();
  void FillPersons();
  void FillIncomeItems();
  void ShowTipLine();
  void BuildBindings();
  void ApplyMode();

  // --- editing (YJYKReportEditSave.cpp)
  void HookFieldRules();
  void Refresh();
  void ApplyRetirementDeduction(bool showDeduction);
  void Navigate(bool next);

  // --- helpers
  QString FieldPath(TControl* field) const;
  bool FieldShown(TControl* field) const;
  QString IncomeMonth() const;
  void Logged(const char* method, const std::function<void()>& body);

  IntfPtr<IKel_YKYJ_TaxItemManager> FManager;
  IntfPtr<IKel_YKYJ_TaxItem> FCallerItem;
  IntfPtr<IKel_YKYJ_TaxItem> FEditItem;
  TYKYJViewKind FKind = vkCount;
  int FMode = 0;
  QString FFuncCode;
  QString FSDXM;
  IntfPtr<INsrItem> FChosenNsr;
  IntfPtr<INsrItems> FPersons;
  bool FRecordExists = false;
  bool FItemAvailable = false;
  QString FItemError;
  bool FSaved = false;
  Currency FEnteredSRE;
  bool FChangeEventsOn = false;
  std::vector<std::pair<QString, TControl*>> FBindings;
  std::unique_ptr<TVXDKDJHintMgr> FHintMgr;
  QString FSnapshot;
  std::vector<TGroup> FGroups;
};

}  // namespace Wendle
