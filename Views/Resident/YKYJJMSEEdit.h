#pragma once

// The relief item edit dialog ("减免税额明细编辑" / "免税收入明细编辑"): the
// relief matters, natures and amounts of one summary, edited in a working
// copy, checked row by row against the relief dictionary and through the
// manager, saved, and stepped to the schedule view's previous or next row.

#include "YKYJScheduleEdit.h"

#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/YKYJJMXXManagerIntf.h"

namespace Wendle {

// The navigation callback of the relief schedule: the summary of the new row.
using TJMSENavigate =
    std::function<IntfPtr<IKel_YKYJ_JMSummary>(TVirtualStringTree* grid, bool next, bool& atLast, bool& atFirst)>;

class Tfrm_YKYJJMSEEdit : public TYKYJScheduleEdit {
 public:
  explicit Tfrm_YKYJJMSEEdit(TComponent* owner);
  void BeforeDestruction() override;

  // Stores the opening's arguments and fills the working copy.
  void Open(IKel_YKYJ_JMSummary* summary, TVirtualStringTree* grid, bool editable, TScheduleRefresh refresh,
            TJMSENavigate navigate);
  IKel_YKYJ_JMSummary* WorkingCopy() const { return FCopy.get(); }
  bool HasChanges() const { return FChanged; }

  void FormShow(TObject* sender);
  void DoAddItem();
  void AddClick() override;
  void DeleteClick() override;
  void DoDeleteItem();
  // True for a row that passes (an index beyond the last passes), else false
  // after its message.
  bool CheckItem(int row);
  // -1 unless the manager's check gives another result.
  int32_t CheckSave();
  bool DoSave();

 protected:
  int ItemCount() override;
  QString ItemText(int row, int column) override;
  void EndEdit(int row, int column, const QString& text) override;
  void FillCombo(TFennickComboBox* combo, int row, int column) override;
  void Move(bool next) override;
  void SaveClick() override;
  bool CanClose() override;
  QString ClassName() const override { return QStringLiteral("Tfrm_YKYJJMSEEdit"); }
  bool ImagesShown() const override { return true; }

 private:
  void InitTitleText();
  void RefreshItems();
  // The unsaved-changes question: true when the caller may go on.
  bool AskSave();
  IntfPtr<IKel_YKYJ_JMItem> ItemAt(int row);

  IntfPtr<IKel_YKYJ_JMXXManager> FManager;
  IntfPtr<IJMXXYHCodeDict> FDict;
  IntfPtr<IKel_YKYJ_JMSummary> FSource;
  IntfPtr<IKel_YKYJ_JMSummary> FCopy;
  TVirtualStringTree* FViewGrid = nullptr;
  TScheduleRefresh FRefresh;
  TJMSENavigate FNavigate;
  bool FChanged = false;
};

// Opens the dialog (made on first use, kept while the library is loaded)
// modally for the summary; returns when it closes. Failures are logged
// "[ShowJMSEEdit]" and the message.
void ShowJMSEEdit(IKel_YKYJ_JMSummary* summary, TVirtualStringTree* grid, bool editable, TScheduleRefresh refresh,
                  TJMSENavigate navigate);
// The dialog, none before the first opening; for tests.
Tfrm_YKYJJMSEEdit* JMSEEditDialog();
// Frees the dialog before the services go.
void FreeJMSEEdit();

}  // namespace Wendle
