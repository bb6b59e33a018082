#pragma once

// The health and pension insurance schedule managers, one family told apart
// by a row of data (YKYJSYBXManager.cpp): the month's summaries from the
// wage and labour items that carry the deduction and the items stored in the
// kind's table, their checks and saves, refused once the month is declared
// (YKYJSYBXManager.cpp); the schedule in Excel (YKYJSYBXManagerExcel.cpp).

#include "Common/Framework/SaveTransaction.h"
#include "YKYJSYBXItems.h"
#include "YKYJScheduleBase.h"

#include <vector>

struct TYKYJBXKind;

// A column of the schedule's sheets: an item field the user enters.
struct TYKYJBXFieldCaption {
  QString Name;
  QString Caption;
  bool Required;
  bool Money;
};

class TKel_YKYJ_BXManager : public TInterfaced<TBusinessObject, IKel_YKYJ_BXManager>, protected TYKYJScheduleBase {
  BREVIK_PUBLISHED(TKel_YKYJ_BXManager, TBusinessObject)

 public:
  explicit TKel_YKYJ_BXManager(const TYKYJBXKind& kind);

  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  IntfPtr<IKel_YKYJ_BXSummarys> GetSummaryItems() override { return FSummarys; }
  IntfPtr<IKel_YKYJ_BXSummarys> GetInvalidSummaryItems() override { return FInvalid; }
  int32_t ClearInvalidSummaryItems() override;
  IntfPtr<IKel_YKYJ_BXItems> NewItems() override;
  IntfPtr<IKel_YKYJ_BXItem> NewItem() override;
  IntfPtr<IKel_YKYJ_BXSummarys> NewSummaryItems() override;
  IntfPtr<IKel_YKYJ_BXSummary> NewSummaryItem() override;
  int32_t CheckSummaryItem(IKel_YKYJ_BXSummary* summary, QString& field, IInterface* reserved) override;
  int32_t SaveSummaryItems(IKel_YKYJ_BXSummarys* summarys, const QString& option, IProgressView* progress) override;
  bool CanDeclare() override;
  // Excel (YKYJSYBXManagerExcel.cpp).
  int32_t ExportObjects(const QString& fileName, IKel_YKYJ_BXItems* items, IInterface* reserved) override;
  int32_t ImportFromFile(const QString& fileName, IKel_YKYJ_BXSummarys* summarys, IProgressView* progress) override;

  // The month's summaries with items, for the declaration package, of
  // the month loaded anew.
  std::vector<IntfPtr<IKel_YKYJ_BXSummary>> FilledSummarys(const QString& month);
  // The most one item may deduct in the month for the summary's person.
  Currency Cap(IKel_YKYJ_BXSummary& summary) const;
  // The fields of the schedule's sheets, in their order, and the headers of
  // those sheets: the person's columns, then the fields ("*" marks the required).
  std::vector<TYKYJBXFieldCaption> FieldCaptions() const;
  QStringList ExcelCaptions() const;
  // Fills the fields the user does not enter from those they copy.
  void CopyEnteredFields(IKel_YKYJ_BXItem& item) const;
  // The kind's caption in messages: "商业健康保险".
  QString Caption() const;
  // The field names of the kind's items, in their table's order.
  QStringList ItemFields() const;
  // Gives the loaded summaries back their present state: for a caller whose
  // transaction, holding a save of this schedule, stores nothing.
  TSaveUndo KeepLoaded() const;

 protected:
  int32_t Load(const QString& month, bool collectInvalid);
  int32_t SaveOne(IKel_YKYJ_BXSummary* summary);

 private:
  // The summary's faults into errors (the field of the first into field) and its warnings into warnings.
  void Check(IKel_YKYJ_BXSummary& summary, IErrorInfo& errors, QStringList& warnings, QString& field);
  int32_t Store(const std::vector<IntfPtr<IKel_YKYJ_BXSummary>>& summarys, IProgressView* progress);
  // The loaded summary of the saved one's person takes its items, so the
  // loaded list shows what was saved.
  void Reflect(IKel_YKYJ_BXSummary& saved);
  bool Loaded();
  QString Method(const char* name) const;

  const TYKYJBXKind& FKind;
  IntfPtr<IKel_YKYJ_BXSummarys> FSummarys;
  IntfPtr<IKel_YKYJ_BXSummarys> FInvalid;
};

class TKel_YKYJ_SYJKBXManager final : public TInterfaced<TKel_YKYJ_BXManager, IKel_YKYJ_SYJKBXManager> {
 public:
  TKel_YKYJ_SYJKBXManager();
  int32_t LoadSummaryItems(const QString& month, int32_t, bool collectInvalid) override {
    return Load(month, collectInvalid);
  }
  int32_t SaveSummaryItem(IKel_YKYJ_BXSummary* summary, IInterface*) override { return SaveOne(summary); }
};

class TKel_YKYJ_SYYLBXManager final : public TInterfaced<TKel_YKYJ_BXManager, IKel_YKYJ_SYYLBXManager> {
 public:
  TKel_YKYJ_SYYLBXManager();
  int32_t LoadSummaryItems(const QString& month, bool collectInvalid) override { return Load(month, collectInvalid); }
  int32_t SaveSummaryItem(IKel_YKYJ_BXSummary* summary, int32_t, IInterface*) override { return SaveOne(summary); }
};
