#pragma once

// The edit dialog of one income row: the person chosen by type-ahead search,
// the amounts bound to the tax item's properties by name, the tax computed by
// the item on every change, verified and saved by the kind's manager, with
// continuous entry of new rows and a question before unsaved changes go.
// Modes: 0 a new row, 1 a change, 2 browsing.
//
// Parts: f_FrmFJMEditBase.cpp (the form, its fields and their layout,
// Execute and the person choice), FrmFJMEditBaseData.cpp (reading and
// writing the controls, the change processing, checking and saving).
// The per-kind dialogs are rows of FJMEditKinds.cpp.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TIntelligentSearch;
class TKelComboBox;
class TKelEdit;
class TKelSpeedButton;
class TPanel;
class TVXDKDJHintMgr;
class TvxFennickDateEdit;

// The sections of the form a field stands in.
enum class TEditSection { Person, Income, Deduction, Tax };

class TfrmFJMEditBase : public Tfrm_CustomedDlg {
 public:
  explicit TfrmFJMEditBase(TComponent* owner);
  ~TfrmFJMEditBase() override;

  // Opens the dialog modally; true when at least one save succeeded.
  bool Execute(int mode);
  // How Execute shows the form: ShowModal unless a test drives it.
  static std::function<TModalResult(TCustomForm*)>& ModalRunner();

  // --- the virtual operations, in slot order
  virtual void SetNsrInfoToData();
  virtual void InitTaxItem(IKel_FJM_TaxItem* item);
  virtual void DoFormInit(QString& message, bool& abort);
  virtual void InitControls(int mode, const QString& kindName);
  virtual void SetDataToView();
  virtual void SetViewToData();
  virtual void ReadDataFromFennickEdit(TControl* control);
  virtual void WriteDataToFennickEdit(TControl* control);
  virtual void ReadDataFromKelComboBox(TControl* control);
  virtual void WriteDataToKelComboBox(TControl* control);
  virtual void WriteDataToIntelligentSearch(TControl* control);
  virtual void WriteDataToDateEdit(TControl* control);
  virtual void ReadDataFromDateEdit(TControl* control);
  virtual void DoShowData(TControl* except);
  virtual void AfterShowData() {}
  virtual void ShowTaxItemData();
  virtual void DisableNsrInput();
  virtual void SetUserChangeColumn(const QString& name);
  virtual bool ProcessDataOnChange();
  virtual void RegisterControls();
  virtual void SetControlStyles();
  virtual bool DoSave();
  virtual void ResetForNextEntry();
  virtual void SetData(IKel_FJM_TaxItemManager* manager, IKel_FJM_TaxItem* item);

  // --- other operations
  void CreateTaxItem(const QString& code, IntfPtr<IKel_FJM_TaxItem>& item);
  void DoDataChangeEvent(TObject* control);
  void GetCurrentControlValue(TControl* control);
  bool CheckData();
  int DoSetVerifyInfos();
  void SetLabelHint(const QString& labelName);
  // The view snapshot: the texts and states of the visible inputs.
  QString ViewSnapshot();
  bool Modified() { return ViewSnapshot() != FSnapshot; }

  // --- published handlers
  void FormShow(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  void btnSaveClick(TObject* sender);
  void btnCancelClick(TObject* sender);
  void edtGHCompleteSelect(TObject* sender, void* person);

  // --- the registry: property names and their controls, in registry order
  void RegisterControl(const QString& property, TControl* control);
  TControl* ControlOf(const QString& property) const;
  QString PropertyOf(TControl* control) const;

  // --- fields the kinds add: a label and its input in a section, placed in
  // the order they were made, after the base's fields of the section
  TKelEdit* AddNumberField(const char* labelName, const QString& caption, const char* editName, TEditSection section,
                           bool readOnly, int maxLength = 12);
  TKelComboBox* AddComboField(const char* labelName, const QString& caption, const char* comboName,
                              TEditSection section);
  TLabel* AddLabel(const char* name, const QString& caption, TWinControl* parent);
  // Places the visible fields of every section in rows of three.
  void ArrangeFields();
  // A control of the form by name, or none.
  TControl* Part(const QString& name) const;

  // --- hooks a kind may set
  std::function<void(TObject* control)> OnDataChanging;
  std::function<void(IKel_FJM_TaxItem* item)> OnTaxItemInited;
  std::function<void(TIntelligentSearch* search)> OnPersonSelected;
  std::function<void(bool update)> OnSaved;

  // --- state
  IntfPtr<IKel_FJM_TaxItemManager> FManager;
  IntfPtr<IKel_FJM_TaxItem> FGivenItem;
  IntfPtr<IKel_FJM_TaxItem> FTaxItem;  // the working item
  int FMode = 0;
  QString FSDXM;      // the income-item code
  QString FKindName;  // the kind's name, given by the list; the manager's by default
  IntfPtr<INsrItem> FSelectedNsr;
  bool FExistData = false;
  bool FSaved = false;
  QString FSnapshot;
  IntfPtr<INsrItems> FNsrList;
  std::unique_ptr<TVXDKDJHintMgr> FHintMgr;

  // --- components
  TPanel* pnlNSRInfo = nullptr;
  TPanel* pnl_client = nullptr;
  TPanel* pnlTips = nullptr;
  TLabel* lblTips = nullptr;
  TIntelligentSearch* edtGH = nullptr;
  TIntelligentSearch* edtXM = nullptr;
  TKelEdit* edtEdtZZLX = nullptr;
  TIntelligentSearch* edtZZHM = nullptr;
  TvxFennickDateEdit* dtpEdtQSRQ = nullptr;
  TvxFennickDateEdit* dtpEdtZZRQ = nullptr;
  TKelEdit* edtEdtSRE = nullptr;
  TKelEdit* edtEdtMSSD = nullptr;
  TKelEdit* edtEdtFY = nullptr;
  TKelEdit* edtQT = nullptr;
  TKelComboBox* cbbEditJCFY = nullptr;
  TKelEdit* edtEdtSJJZE = nullptr;
  TKelComboBox* cbbEdtJZLX = nullptr;
  TKelEdit* edtEdtZYKCJZE = nullptr;
  TKelEdit* edtEdtKCJJCXMHJ = nullptr;
  TKelEdit* edtEdtYNSSDE = nullptr;
  TKelComboBox* cbbEdtSL = nullptr;
  TKelEdit* edtEdtSSKCS = nullptr;
  TKelEdit* edtEdtYNSE = nullptr;
  TKelEdit* edtEdtJMSE = nullptr;
  TKelEdit* edtEdtYingKJSE = nullptr;
  TKelEdit* edtEdtYSBSE = nullptr;
  TKelEdit* edtEdtSJYNSE = nullptr;
  TKelEdit* edtEdtBZ = nullptr;
  TKelSpeedButton* btnSave = nullptr;
  TKelSpeedButton* btnCancel = nullptr;

 protected:
  // A label and its input (and a unit text behind it) in a section.
  struct TField {
    TLabel* Label = nullptr;
    TControl* Input = nullptr;
    TEditSection Section = TEditSection::Income;
    TLabel* Unit = nullptr;
    bool Wide = false;  // takes a whole row
  };
  void AddField(TLabel* label, TControl* input, TEditSection section, TLabel* unit = nullptr, bool wide = false);
  TKelEdit* MakeNumberEdit(const char* name, TWinControl* parent, bool readOnly, int maxLength);
  TKelComboBox* MakeCombo(const char* name, TWinControl* parent);
  // Runs a body, logging a failure as "[<class>.<operation>]message".
  void Logged(const char* operation, const std::function<void()>& body);
  // Detaches a control's change event while the body runs.
  void Quietly(TControl* control, const std::function<void()>& body);
  // The declaration manager's income month.
  QString IncomeMonth();
  // Shows the manager's error information after a failed save.
  void ShowSaveError(const QString& title);

  std::vector<TField> FFields;
  std::vector<std::pair<QString, TControl*>> FRegistry;
  std::vector<TControl*> FSectionTitles;

 private:
  void BuildForm();
  void FillSearchBoxes();
  void HookChangeEvents();
  void SetZYKCJZEEditable(bool editable);
};

// Sets an edit read only, with no side lines then and all four otherwise.
void SetEditReadOnly(TKelEdit* edit, bool readOnly);
