#pragma once

// The tax-item manager of the ten resident income kinds, a kind given by its
// row (YKYJManagerKind.h): set-up, new items, values by path, persons and
// totals (YKYJTaxItemManager.cpp), loads (YKYJTaxItemManagerLoad.cpp),
// checks and saves (YKYJTaxItemManagerSave.cpp), the month's tax
// (YKYJTaxItemManagerCalc.cpp), bulk work (YKYJTaxItemManagerBulk.cpp),
// exports and templates (YKYJTaxItemManagerExport.cpp) and the Excel import
// (YKYJTaxItemManagerImport.cpp).

#include "YKYJManagerKind.h"

#include "Common/Framework/RowStatements.h"
#include "Common/Framework/YKYJCalcItemIntf.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <utility>
#include <vector>

class IDBParams;
class IDBQuery;
class IYKYJDeclareManager;

class TKel_YKYJ_TaxItemManager : public TInterfaced<TBusinessObject, IKel_YKYJ_TaxItemManager> {
  BREVIK_PUBLISHED(TKel_YKYJ_TaxItemManager, TBusinessObject)

 public:
  explicit TKel_YKYJ_TaxItemManager(const TYKYJManagerKind& kind);

  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  QString GetSDXM() override { return FCodes.first(); }
  QString GetSDXMName() override;
  QString GetTableName() override { return QString::fromLatin1(FKind.TableName); }
  IntfPtr<IColumnInfos> GetColumnInfos() override { return FColumnInfos; }
  int32_t CheckDataState() override;
  int32_t GetDataState() override;
  IntfPtr<IPageInfo> GetPageInfo() override { return FPageInfo; }
  int32_t NewTaxItem(IntfPtr<IKel_YKYJ_TaxItem>& item, const QString& sdxm) override;
  void NewTaxItems(IntfPtr<IKel_YKYJ_TaxItems>& items) override;
  void NewQueryCondition(IntfPtr<IKel_YKYJ_TaxQueryCondition>& condition) override;
  IntfPtr<IKel_YKYJ_TaxItems> GetTaxItems() override { return FAllItems; }
  IntfPtr<IKel_YKYJ_TaxItems> GetPageTaxItems() override { return FPageItems; }
  int32_t LoadObjects(IntfPtr<IKel_YKYJ_TaxItems>& items, bool clear, IKel_YKYJ_TaxQueryCondition* condition,
                      IProgressView* progress, IKel_YKYJ_TaxItems* invalidItems) override;
  int32_t GetSumRS() override;
  Currency GetSumSRE() override;
  Currency GetSumMSSR() override;
  QString GetItemValue(IKel_YKYJ_TaxItem* item, const QString& path) override;
  void SetItemValue(IKel_YKYJ_TaxItem* item, const QString& path, const QString& text) override;
  QString GetItemValueText(IKel_YKYJ_TaxItem* item, const QString& path) override;
  void SetItemValueByCaption(IKel_YKYJ_TaxItem* item, const QString& path, const QString& caption) override;
  int32_t GetPersons(const QString& searchKey, IntfPtr<INsrItems>& persons) override;
  int32_t LoadHistoryItem(const QString& nsrId, const QString& sdxm, const QString& month,
                          IntfPtr<IKel_YKYJ_TaxItem>& item) override;
  int32_t VerifyTaxItem(IKel_YKYJ_TaxItem* item, const QString& option) override;
  int32_t SaveTaxItem(IKel_YKYJ_TaxItem* item, const QString& option) override;
  int32_t SaveObjects(IKel_YKYJ_TaxItems* items, const QString& option, IProgressView* progress) override;
  // Bulk work (YKYJTaxItemManagerBulk.cpp).
  int32_t ModifyEntireColumn(IKel_YKYJ_TaxItems* items, const QString& op, IProgressView* progress,
                             const QString& value, const QString& column) override;
  int32_t LoadNsrItems(IntfPtr<INsrItems>& persons, int32_t mode, IInterface* reserved, IProgressView* progress,
                       int32_t reserved2, int32_t reserved3) override;
  int32_t GenerateZeroSRObjects(INsrItems* persons, IKel_YKYJ_TaxItems* loaded, IProgressView* progress,
                                const QString& option) override;
  int32_t ImportFromPreMonth(const QString& month, QString& message, IProgressView* progress,
                             int32_t reserved) override;
  // Exports (YKYJTaxItemManagerExport.cpp).
  void NewExportParam(IntfPtr<IPagedItems>& param) override;
  int32_t ExportObjects(IPagedItems* param, IProgressView* progress) override;
  int32_t ExportErrorObjects(IPagedItems* param, IProgressView* progress) override;
  int32_t DownLoadTemplet() override;
  QString GetImportTemplateName() override;
  // The Excel import (YKYJTaxItemManagerImport.cpp).
  int32_t ImportExcelObjects(const QString& fileName, IKel_YKYJ_TaxItems* items, IProgressView* progress,
                             const TExcelColumnInfoRecs& columnMap, int32_t mode,
                             IKel_YKYJ_TaxItems* errorItems) override;

  // The kind's display name; the income months "yyyyMM" with rows of the
  // kind, newest first, one a line.
  QString DisplayName() const { return QString::fromUtf8(FKind.DisplayName); }
  QString MonthsWithData();

  // The calculation of the current month (YKYJTaxItemManagerCalc.cpp):
  // every item's tax by the kind's rule, stored in its row with GXBZ 0;
  // -1 with the reasons.
  int32_t CalcMonth(IProgressView* progress);
  // The month's items whose tax is stale (GXBZ 1) or was never computed, into items.
  int32_t LoadUncalculated(IKel_YKYJ_TaxItems& items);
  // The month's computed items (GXBZ 0) with the year's amounts the kind's tax took, into items.
  int32_t LoadCalcItems(IYKYJCalcItems& items);
  // A line for every item of the month that fails its checks or whose person the kind refuses.
  int32_t CheckItems(QStringList& problems);
  // Each item's tax by the kind's rule on the year's earlier months, in memory.
  void ComputeTax(IKel_YKYJ_TaxItems& items);
  int32_t GetMonthTotals(int32_t& persons, Currency& income) override;

 protected:
  ~TKel_YKYJ_TaxItemManager() override;

  // "Class.Method" of the kind's traces.
  QString Method(const char* name) const;
  const TYKYJManagerKind& Kind() const { return FKind; }

 private:
  // CheckDataState when not yet set up for the current agent and month;
  // false with the reason in the error list.
  bool Ready();
  bool Covers(const QString& sdxm) const { return FCodes.contains(sdxm); }
  // The sum of an amount over the loaded items.
  Currency SumOf(Currency (IKel_YKYJ_TaxItem::*amount)());
  // " AND SDXM IN (:SDXM0, ...)" with the kind's codes bound.
  QString BindCodes(IDBParams& params) const;
  // The stored keys of the agent's rows of the kind in the months.
  QSet<QString> StoredKeys(const QSet<QString>& months);
  // Reads the current row of a load into a new item.
  IntfPtr<IKel_YKYJ_TaxItem> ReadItem(IDBQuery& query);
  const TRowStatements& Statements();
  IntfPtr<IYKYJDeclareManager> DeclareManager();
  // False, with the reason in the error list, when one of the months is declared.
  bool CheckMonthsOpen(const QSet<QString>& months);
  int32_t DoSaveObjects(IKel_YKYJ_TaxItems* items, const QString& saveType, IProgressView* progress);
  int32_t DeleteMonth(const QString& month);
  // The person's earlier months of the year, for the kinds that take them.
  QHash<QString, TYKYJEarlierMonths> EarlierMonths();
  // The same from the values the tax office gave for the month.
  QHash<QString, TYKYJEarlierMonths> DownloadedMonths();
  // The persons who take the whole-year deduction in the current year.
  QSet<QString> WholeYearPersons();
  // Copies of the items, to put them back as they were when nothing is stored.
  using TItemsBefore = std::vector<std::pair<IntfPtr<IKel_YKYJ_TaxItem>, IntfPtr<IKel_YKYJ_TaxItem>>>;
  TItemsBefore KeepItems(IKel_YKYJ_TaxItems& items);
  static void PutBack(const TItemsBefore& before);
  // The income item of a zero-income item of the person: the option's, or for
  // cumulative labour the sub-item of the person's employment type; empty when none fits.
  QString ZeroRowCode(INsrItem& person, const QString& option);
  TYKYJCalcInput CalcInputOf(IKel_YKYJ_TaxItem& item, const QHash<QString, TYKYJEarlierMonths>& earlier,
                             const QSet<QString>& wholeYear);

  const TYKYJManagerKind& FKind;
  QStringList FCodes;
  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<IColumnInfos> FColumnInfos;
  IntfPtr<IPageInfo> FPageInfo;
  IntfPtr<IKel_YKYJ_TaxItems> FAllItems;
  IntfPtr<IKel_YKYJ_TaxItems> FPageItems;
  // The agent and month the manager was set up for.
  int32_t FAgent = 0;
  QString FMonth;
  bool FReady = false;
  std::unique_ptr<TRowStatements> FStatements;
  // The mapping of the last import, whose headers the error export writes.
  TExcelColumnInfoRecs FImportMap;
};

// The manager of a kind that views tell apart by its interface.
template <class IKind>
class TKel_YKYJ_TaxItemManagerOf final : public TInterfaced<TKel_YKYJ_TaxItemManager, IKind> {
 public:
  explicit TKel_YKYJ_TaxItemManagerOf(const TYKYJManagerKind& kind)
      : TInterfaced<TKel_YKYJ_TaxItemManager, IKind>(kind) {}
};

// The wage-and-salary manager.
class TKel_YKYJ_TaxItemManagerGZXJ final : public TInterfaced<TKel_YKYJ_TaxItemManager, IKel_YKYJ_TaxItemManagerGZXJ> {
 public:
  TKel_YKYJ_TaxItemManagerGZXJ() : TInterfaced(YKYJKind(ykGZXJ)) {}
  QString GetDisplayName() override { return DisplayName(); }
  QString GetMonthsWithData() override { return MonthsWithData(); }
  // YKYJTaxItemManagerZXFJKC.cpp
  int32_t FillZXFJKC(INsrItems* persons, const QString& option, IProgressView* progress) override;
};

// The cumulative labour-remuneration manager.
class TKel_YKYJ_TaxItemManagerLWBCAccumulate final
    : public TInterfaced<TKel_YKYJ_TaxItemManager, IKel_YKYJ_TaxItemManagerLWBCAccumulate> {
 public:
  TKel_YKYJ_TaxItemManagerLWBCAccumulate() : TInterfaced(YKYJKind(ykLWBCAccumulate)) {}
  QString GetDisplayName() override { return DisplayName(); }
};
