#pragma once

// The insurance item edit dialogs: health insurance policies
// (Tfrm_YKYJSYJKBXEdit, "商业健康保险明细") and tax-deferred pension
// deductions (Tfrm_YKYJSYYLBXEdit, "税延养老保险明细"). One dialog driven by
// the row of its kind: at most five items of a person's summary edited in a
// working copy, checked and saved through the schedule manager, the first
// error's cell opened, and unsaved edits told by a snapshot of the cells.

#include "YKYJFuBFillSYBX.h"
#include "YKYJScheduleEdit.h"

namespace Wendle {

struct TSYBXEditColumn {
  TScheduleEditColumn Column;
  const char* Field;  // empty for the number and the images
  bool Money = false;
};

struct TSYBXEditKind {
  const char* ClassName;
  const char* Opener;
  const char16_t* Caption;
  const char16_t* TotalCaption;
  std::vector<TSYBXEditColumn> Columns;
  const char16_t* FiveItems;
  int32_t (*Save)(IKel_YKYJ_BXManager& manager, IKel_YKYJ_BXSummary* summary);
  // Fills a new item's month fields from the income month and the summary.
  void (*InitItem)(IKel_YKYJ_BXItem& item, IKel_YKYJ_BXSummary& summary, const QString& sdyf);
  // Reads and writes a field of an item as its cell text.
  QString (*Read)(IKel_YKYJ_BXItem& item, const QString& field);
  void (*Write)(IKel_YKYJ_BXItem& item, const QString& field, const QString& text);
};
const TSYBXEditKind& SYJKBXEditKind();
const TSYBXEditKind& SYYLBXEditKind();

class Tfrm_YKYJSYBXEdit : public TYKYJScheduleEdit {
 public:
  Tfrm_YKYJSYBXEdit(TComponent* owner, const TSYBXEditKind& kind);
  void BeforeDestruction() override;

  void Open(IKel_YKYJ_BXSummary* summary, TVirtualStringTree* grid, TScheduleRefresh refresh, TSYBXNavigate navigate);
  IKel_YKYJ_BXSummary* WorkingCopy() const { return FCopy.get(); }
  // The cells' texts, rows whose editable cells are all blank left out.
  // A cell still as a new row is given it counts as blank.
  QString Snapshot();
  bool HasUnsavedEdits() { return FEditable && Snapshot() != FSnapshot; }

  void FormShow(TObject* sender);
  void DoAddItem();
  void AddClick() override;
  void DeleteClick() override;
  void DoDeleteItem();
  bool CheckSave();
  bool DoSave();

 protected:
  int ItemCount() override;
  QString ItemText(int row, int column) override;
  void EndEdit(int row, int column, const QString& text) override;
  void Move(bool next) override;
  void SaveClick() override;
  bool CanClose() override;
  QString ClassName() const override { return QLatin1String(FKind.ClassName); }

 private:
  void ShowSummary();
  void RefreshItems();
  IntfPtr<IKel_YKYJ_BXItem> ItemAt(int row);
  // A new item of the working copy's person with the month fields filled, not added.
  IntfPtr<IKel_YKYJ_BXItem> NewRow();
  int ColumnOfField(const QString& field) const;

  const TSYBXEditKind& FKind;
  IntfPtr<IKel_YKYJ_BXManager> FManager;
  IntfPtr<IKel_YKYJ_BXSummary> FSource;
  IntfPtr<IKel_YKYJ_BXSummary> FCopy;
  TVirtualStringTree* FViewGrid = nullptr;
  TScheduleRefresh FRefresh;
  TSYBXNavigate FNavigate;
  QString FSnapshot;
};

class Tfrm_YKYJSYJKBXEdit final : public Tfrm_YKYJSYBXEdit {
 public:
  explicit Tfrm_YKYJSYJKBXEdit(TComponent* owner) : Tfrm_YKYJSYBXEdit(owner, SYJKBXEditKind()) {}
};

class Tfrm_YKYJSYYLBXEdit final : public Tfrm_YKYJSYBXEdit {
 public:
  explicit Tfrm_YKYJSYYLBXEdit(TComponent* owner) : Tfrm_YKYJSYBXEdit(owner, SYYLBXEditKind()) {}
};

// Open the dialog of the kind (made on first use, kept while the library is
// loaded) modally for the summary; failures are logged "[ShowSYJKBXEdit]" /
// "[ShowSYYLBXEdit]" and the message.
void ShowSYJKBXEdit(IKel_YKYJ_BXSummary* summary, TVirtualStringTree* grid, TScheduleRefresh refresh,
                    TSYBXNavigate navigate);
void ShowSYYLBXEdit(IKel_YKYJ_BXSummary* summary, TVirtualStringTree* grid, TScheduleRefresh refresh,
                    TSYBXNavigate navigate);
// The dialogs, none before their first opening; for tests.
Tfrm_YKYJSYBXEdit* SYJKBXEditDialog();
Tfrm_YKYJSYBXEdit* SYYLBXEditDialog();
// Frees both dialogs before the services go.
void FreeSYBXEdits();

}  // namespace Wendle
