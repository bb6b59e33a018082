#pragma once

// The host's person view ("人员信息采集"): the current company's persons in
// a grid, a page at a time, with a search by name, document number or work
// number, and the actions add, change, delete, import and report. It is
// shown in the main frame's view container.

#include "PersonEditForm.h"

#include "CONTROLS/vxControls/KelEdit.h"

#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

class Tfrm_MainFrame;

// How the view asks and tells the user; each has a default through the
// host's user-interface service, and the dialog is shown modally.
struct TPersonViewTalk {
  std::function<TModalResult(Tfrm_PersonEdit* dialog)> Edit;
  std::function<bool(const QString& question)> Confirm;
  std::function<void(const QString& text)> Inform;
  std::function<bool(QString& fileName)> ChooseImportFile;
};

class Tfrm_PersonView : public TForm {
 public:
  explicit Tfrm_PersonView(TComponent* owner);

  TPersonViewTalk& Talk() { return FTalk; }

  // Reads the register again and shows the first page of what the search finds.
  void Reload();
  void Search(const QString& text);
  void GoToPage(int page);
  void AddPerson();
  void EditPerson();
  void DeletePerson();
  void ImportPersons();
  void ReportPersons();

  // What the view shows: the persons found, the page, the person of a grid row.
  int FoundCount() const { return static_cast<int>(FFound.size()); }
  int Page() const { return FPage; }
  int PageCount() const;
  IntfPtr<INsrItem> RowPerson(int row) const;
  IntfPtr<INsrItem> SelectedPerson() const;
  void SelectRow(int row);
  TVirtualStringTree* Grid() const { return vstPersons; }
  TKelEdit* SearchEdit() const { return edtSearch; }
  TButton* Button(const QString& caption) const;
  TLabel* PageLabel() const { return lblPage; }

 private:
  void CreateComponents();
  void ShowPage();
  QString CellText(int row, int column) const;

  TPersonViewTalk FTalk;
  std::vector<IntfPtr<INsrItem>> FFound;
  QString FSearch;
  int FPage = 1;
  int FPageSize = 1000;
  Tfrm_PersonEdit* FDialog = nullptr;
  TPanel* pnlTools = nullptr;
  TPanel* pnlPaging = nullptr;
  TKelEdit* edtSearch = nullptr;
  QList<TButton*> FButtons;
  TVirtualStringTree* vstPersons = nullptr;
  TLabel* lblPage = nullptr;
};

// The function code of the person view in the host's menu.
QString PersonViewCode();
// Offers the person view in the main frame under its code; it reads the register each time it is shown.
void RegisterPersonView(Tfrm_MainFrame* frame);
