#pragma once

// The treaty benefit editor: one treaty matter of the month at a time, its
// income type, treaty (chosen by name with a search-as-you-type list),
// article, and the reduction matter and nature that follow from the type.
// The dialog keeps its own list of the matters and its own index, taken when
// it opens, and edits a copy that goes back into the matter only after the
// manager stored it; the schedule view reloads once the dialog has closed.

#include "Business/NonResident/Declare/f_Kel_FJM_JMXXItemIntf.h"
#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include <QList>
#include <QStringList>

class TKelComboBox;
class TKelEdit;
class TKelSpeedButton;
class TLabel;
class TListBox;
class TPanel;
class TImage;

// What the editor asks of the view that opens it.
class ISSXDNavigator {
 public:
  virtual ~ISSXDNavigator() = default;
  // The matters in the view's order, and the index of the focused one (-1 for none).
  virtual QList<IntfPtr<IKel_FJM_SSXDItem>> NavigatorMatters() = 0;
  virtual int NavigatorIndex() = 0;
  // Moves the view's focus to the matter at the index.
  virtual void NavigatorFocus(int index) = 0;
  // The editor has closed; saved tells whether any matter was stored.
  virtual void NavigatorClosed(bool saved) = 0;
};

// Shows the editor on the view's focused matter; nothing without one.
void ShowSSXDEditor(ISSXDNavigator* view);

class TfrmSSXDEdit : public Tfrm_CustomedDlg {
 public:
  explicit TfrmSSXDEdit(TComponent* owner);
  ~TfrmSSXDEdit() override;

  // The matters and the index to start at; the editor holds them from now on.
  void SetMatters(const QList<IntfPtr<IKel_FJM_SSXDItem>>& matters, int index, ISSXDNavigator* view);

  void LoadMatter();
  bool IsChanged();
  bool Validate();
  bool SaveMatter();
  int Index() const { return FIndex; }
  bool Saved() const { return FSaved; }

  // --- published handlers
  void FormShow(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  void btnPrevClick(TObject* sender);
  void btnNextClick(TObject* sender);
  void btnSaveClick(TObject* sender);
  void btnBackClick(TObject* sender);
  void cbxSDLXChange(TObject* sender);
  void edtSSXDTKEnter(TObject* sender);
  void edtSSXDTKExit(TObject* sender);
  void edtSSXDMCChange(TObject* sender);
  void edtSSXDMCEnter(TObject* sender);
  void edtSSXDMCExit(TObject* sender);
  void edtSSXDMCKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void img1Click(TObject* sender);
  void lstSearchClick(TObject* sender);
  void lstSearchKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void lstSearchExit(TObject* sender);

  bool ReadOnlyMode = false;
  IntfPtr<IKel_FJM_SSXDItem> Matter;  // the matter shown; written only by a save that succeeded
  QStringList TreatyNames;
  QStringList TypedItems;

  TPanel* PnlInfo = nullptr;
  TLabel* lblZZLX = nullptr;
  TLabel* lblZZHM = nullptr;
  TLabel* lblXM = nullptr;
  TLabel* lblJMSE = nullptr;
  TPanel* pnlSDLX = nullptr;
  TKelComboBox* cbxSDLX = nullptr;
  TKelComboBox* cbxJMSX = nullptr;
  TKelComboBox* cbxJMXZ = nullptr;
  TKelEdit* edtSSXDMC = nullptr;
  TImage* img1 = nullptr;
  TKelEdit* edtSSXDTK = nullptr;
  TPanel* pnlSearch = nullptr;
  TListBox* lstSearch = nullptr;
  TKelSpeedButton* btnPrev = nullptr;
  TKelSpeedButton* btnNext = nullptr;
  TKelSpeedButton* btnSave = nullptr;
  TKelSpeedButton* btnBack = nullptr;

 protected:
  void WndProc(TMessage& message) override;

 private:
  void BuildLayout();
  // The income type the lists and the save use: the default one for an item
  // that names none, else the chosen one.
  QString IncomeType();
  void FillMatters(const QString& type);
  void FillNatures(const QString& type);
  QString ArticleText();
  QString TreatyText();
  void SetTreatyText(const QString& text);
  void ShowSearch(const QString& filter);
  void HideSearch();
  // The question before leaving a changed matter; false when the user stays.
  bool ConfirmLeave();
  void MoveTo(int index);

  QList<IntfPtr<IKel_FJM_SSXDItem>> FMatters;
  int FIndex = -1;
  ISSXDNavigator* FView = nullptr;
  QStringList FTypeValues;
  QStringList FMatterValues;
  QStringList FNatureValues;
  QString FXDNR;  // the income type shown at loading
  bool FInSearchWrite = false;
  bool FSaved = false;
};
