#pragma once

// The insurance schedule views: commercial health insurance
// (Tfrm_YKYJFuBFill_SYJKBX, "06-03-02-00") and tax-deferred pension
// insurance (Tfrm_YKYJFuBFill_SYYLBX, "06-03-03-00"). One view driven by
// the row of its kind: the month's summaries, one per person, with the
// premium and fill state; the edit dialog of a person, import, the template
// copied from the help folder, and the export of every item.

#include "YKYJFuBFill.h"

#include "Common/Framework/YKYJSYBXManagerIntf.h"

namespace Wendle {

class Tfrm_YKYJFuBFill_SYBX;

// The navigation callback of the insurance schedules: the summary of the new row.
using TSYBXNavigate =
    std::function<IntfPtr<IKel_YKYJ_BXSummary>(TVirtualStringTree* grid, bool next, bool& atLast, bool& atFirst)>;

// What the twins differ in.
struct TSYBXViewKind {
  const char* ClassName;
  const char* Code;
  const char16_t* Title;
  const char16_t* TotalCaption;
  int IdWidth;  // column 3
  const char16_t* PremiumCaption;
  // LoadSummaryItems with the kind's arguments, invalid summaries collected.
  int32_t (*Load)(IKel_YKYJ_BXManager& manager, const QString& month);
  IntfPtr<IKel_YKYJ_BXManager> (*Manager)();
  bool WarnsPremium;  // above 200.00
  const char16_t* NoSelection;
  const char16_t* ExportNone;  // "%1" the month
  const char16_t* ExportName;
  const char16_t* TemplateFile;  // under the help folder
  const char16_t* TemplateName;
  void (*Edit)(IKel_YKYJ_BXSummary* summary, TVirtualStringTree* grid, TScheduleRefresh refresh,
               TSYBXNavigate navigate);
};
const TSYBXViewKind& SYJKBXViewKind();
const TSYBXViewKind& SYYLBXViewKind();

class Tfrm_YKYJFuBFill_SYBX : public Tfrm_YKYJFuBFill {
 public:
  Tfrm_YKYJFuBFill_SYBX(TComponent* owner, const TSYBXViewKind& kind);
  void BeforeDestruction() override;

  const TSYBXViewKind& Kind() const { return FKind; }
  IKel_YKYJ_BXManager* Manager() const { return FManager.get(); }
  IKel_YKYJ_BXSummarys* Summaries() const { return FSummaries.get(); }

  // --- published handlers
  void FormShow(TObject* sender);
  void btnModifyClick(TObject* sender) override;
  void btnExportClick(TObject* sender) override;
  void DoImport() override;
  void DoDownloadTemplate() override;

  void LoadData();
  // The grid and the header from the summary list.
  void RefreshSummary();

  TVirtualStringTree* VSTMain = nullptr;

 protected:
  int RowFillState(TVirtualStringTree* grid, TVirtualNode* node) override;
  QString CellText(TVirtualStringTree* grid, TVirtualNode* node, int column) override;
  void LoadOnTimer() override;
  QString ClassName() const override { return QLatin1String(FKind.ClassName); }

 private:
  IntfPtr<IKel_YKYJ_BXSummary> SummaryAt(TVirtualNode* node) const;

  const TSYBXViewKind& FKind;
  IntfPtr<IKel_YKYJ_BXManager> FManager;
  IntfPtr<IKel_YKYJ_BXSummarys> FSummaries;
};

class Tfrm_YKYJFuBFill_SYJKBX final : public Tfrm_YKYJFuBFill_SYBX {
 public:
  explicit Tfrm_YKYJFuBFill_SYJKBX(TComponent* owner) : Tfrm_YKYJFuBFill_SYBX(owner, SYJKBXViewKind()) {}
};

class Tfrm_YKYJFuBFill_SYYLBX final : public Tfrm_YKYJFuBFill_SYBX {
 public:
  explicit Tfrm_YKYJFuBFill_SYYLBX(TComponent* owner) : Tfrm_YKYJFuBFill_SYBX(owner, SYYLBXViewKind()) {}
};

// The views for the view centre: the window handle, or -1 (logged
// "[ShowSYJKBXFuBInfoExt]" / "[ShowSYYLBXFuBInfoExt]" and the message).
intptr_t ShowSYJKBXFuBInfoExt(const QString& params);
intptr_t ShowSYYLBXFuBInfoExt(const QString& params);

}  // namespace Wendle
