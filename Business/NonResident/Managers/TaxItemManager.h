#pragma once

// The common base of the fourteen income kinds' tax-item managers: set-up
// for the current agent and month, the kind's columns, new items, display and
// entry of column values (TaxItemManager.cpp), the query and load of items
// (TaxItemManagerLoad.cpp), the taxpayers of the kind
// (TaxItemManagerNsr.cpp), the Excel import (TaxItemManagerImport.cpp), the
// export and the import template (TaxItemManagerExport.cpp), the take-over of
// an earlier month and the zero-income rows (TaxItemManagerTakeOver.cpp) and
// the batch column change (TaxItemManagerBatch.cpp). A kind is given by its
// TTaxItemManagerKind.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Business/NonResident/Summary/MonthTotals.h"
#include "TaxItemManagerKind.h"

#include "Common/Framework/RowStatements.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

class IDBCommand;
class IDBValue;
class IKel_FJM_SBCBItem;
class TPropInfo;

class TKel_FJM_TaxItemManager : public TInterfaced<TBusinessObject, IKel_FJM_TaxItemManager> {
  BREVIK_PUBLISHED(TKel_FJM_TaxItemManager, TBusinessObject)

 public:
  explicit TKel_FJM_TaxItemManager(const TTaxItemManagerKind& kind);

  IntfPtr<IColumnInfos> GetColumnInfos() override { return FColumnInfos; }
  QString GetTableName() override;
  QString GetBackupTableName() override;
  QString GetSDXM() override { return FSDXM; }
  QString GetSDXMName() override { return FSDXMName; }
  bool IsInited() override { return FInited; }
  IntfPtr<IPageInfo> GetItemList() override { return FPageInfo; }
  IntfPtr<IKel_FJM_TaxQueryCondition> GetQueryCondition() override { return FQueryCondition; }
  IntfPtr<IKel_FJM_TaxItems> GetTaxItems() override;
  IntfPtr<IKel_FJM_TaxItems> GetPageTaxItems() override;
  bool IsDataChanged() override { return FDataChanged; }
  void GetDisplayValueByName(IKel_FJM_TaxItem* item, const QString& fieldName, QString& text) override;
  void GetDisplayValueByIndex(IKel_FJM_TaxItem* item, int index, QString& text) override;
  void GetDisplayValueByCaption(IKel_FJM_TaxItem* item, const QString& caption, QString& text) override;
  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  void GetNsrInfos(IntfPtr<INsrItems>& persons) override;
  void SetDataChanged(bool value) override { FDataChanged = value; }
  void SetSDXM(const QString& code) override { FSDXM = code; }
  void SetColumnValueByName(IKel_FJM_TaxItem* item, const QString& fieldName, const QString& text) override;
  void SetColumnValueByIndex(IKel_FJM_TaxItem* item, int index, const QString& text) override;
  void SetColumnValueByCaption(IKel_FJM_TaxItem* item, const QString& caption, const QString& text) override;
  // A column an import stores its cells into, resolved for the sheet; the
  // property's index is found again for an item of another class.
  struct TImportTarget {
    IntfPtr<IColumnInfo> Column;
    QString Field;
    bool Own = true;       // one of the item's own properties, not a dotted name
    bool Checked = false;  // the column's texts go through DoCheckImportValue
    const std::type_info* Class = nullptr;
    int32_t Property = -1;
  };
  void AddColumnInfo(IColumnInfo* column) override;
  int32_t NewTaxItem(IntfPtr<IKel_FJM_TaxItem>& item, const QString& sdxm) override;
  void NewTaxItems(IntfPtr<IKel_FJM_TaxItems>& items) override;
  void NewTaxItemList(IntfPtr<IPagedItems>& list) override;
  void NewQueryCondition(IntfPtr<IKel_FJM_TaxQueryCondition>& condition) override;
  int32_t UpdateTaxItemBasicData(IntfPtr<IKel_FJM_TaxItem>& item, IInterface* basicData, bool flag) override;
  int32_t UpdateNsrInfo(const QString& key, IKel_FJM_TaxItem* item, bool byNsrId, int32_t reserved,
                        int32_t row) override;
  int32_t QueryNsrInfos(const QString& option, IntfPtr<INsrItems>& persons) override;
  int32_t Init() override;
  void ReSet() override { DoReSet(); }
  void DoReSet() override;
  int32_t VerifyObject(IKel_FJM_TaxItem* item, const QString& param) override;
  int32_t LoadExistData(IKel_FJM_TaxItem* item, bool& exists) override;
  int32_t LoadObjects(IntfPtr<IKel_FJM_TaxItems>& items, bool clear, bool filterNsr,
                      IKel_FJM_TaxQueryCondition* condition, IProgressView* progress,
                      IKel_FJM_TaxItems* invalidItems) override;
  int32_t QueryObjects(IntfPtr<IKel_FJM_TaxItems>& items, IKel_FJM_TaxItems* source, bool flag1, bool flag2,
                       IKel_FJM_TaxQueryCondition* condition, IProgressView* progress) override;
  int32_t ClearMemItems() override;
  bool IsSupportSDXM(const QString& code) override;
  int32_t SaveObjects(IKel_FJM_TaxItems* items, QString& option, IProgressView* progress) override;
  int32_t SaveObject(IKel_FJM_TaxItem* item, QString& option) override;
  int32_t UpdateSBCB() override;
  int32_t GetSumSBRS() override;
  int32_t GetSumSBRC() override;
  Currency GetSumSRE() override;
  Currency GetSumMSSD() override;
  Currency GetSumYNSE() override;
  Currency GetSumYBTSE() override;
  Currency GetSumYKJSE() override;
  Currency GetSumYINGKJSE() override;
  void GetTempletFile(QString& path) override;
  int32_t DownLoadTemplet() override;
  int32_t ExportObjects(IPagedItems* param, IProgressView* progress) override;
  int32_t ExportObjectsByFilter(IPagedItems* param, IColumnInfos* columns, IProgressView* progress) override;
  int32_t ExportErrorObjects(IPagedItems* param, const TExcelColumnInfoRecs& columnMap,
                             IProgressView* progress) override;
  int32_t ImportExcelObjects(const QString& fileName, IKel_FJM_TaxItems* items, IKel_FJM_TaxItems* errorItems,
                             bool fromErrorList, const TExcelColumnInfoRecs& columnMap,
                             IProgressView* progress) override;
  int32_t ModifyEntireColumn(IKel_FJM_TaxItems* items, const QString& op, const QString& column, const QString& value,
                             IProgressView* progress) override;
  int32_t GenerateZeroSRObjects(INsrItems* nsrs, IKel_FJM_TaxItems* resultItems, const QString& options,
                                IProgressView* progress) override;
  int32_t LoadNsrByOption(IntfPtr<INsrItems>& nsrs, bool clear, const QString& month, int32_t kind,
                          IProgressView* progress, IKel_FJM_TaxItems* items) override;

  // Copies the rows of an earlier income month into the current one, with
  // the tax computed again, in one transaction unless the caller holds one;
  // the saved rows go to resultItems when given. 0, 6 nothing left, -1.
  virtual int32_t ImportFromPreMonth(const QString& fromMonth, int32_t unused, IKel_FJM_TaxItems* resultItems,
                                     IProgressView* progress);
  virtual int32_t DoImportFromPreMonth(const QString& fromMonth, int32_t unused, IKel_FJM_TaxItems* resultItems,
                                       IProgressView* progress);
  // The four person loaders of LoadNsrByOption; a month left empty is the current income month.
  virtual int32_t DoLoadNsrZeroData(IntfPtr<INsrItems>& nsrs, bool clear, const QString& month, IProgressView* progress,
                                    IKel_FJM_TaxItems* items);
  virtual int32_t DoLoadNsrUnNormal(IntfPtr<INsrItems>& nsrs, bool clear, const QString& month, IProgressView* progress,
                                    IKel_FJM_TaxItems* items);
  int32_t DoLoadNsrZeroIncome(IntfPtr<INsrItems>& nsrs, bool clear, const QString& month, IProgressView* progress,
                              IKel_FJM_TaxItems* items);
  int32_t DoLoadNsrHasIncome(IntfPtr<INsrItems>& nsrs, bool clear, const QString& month, IProgressView* progress,
                             IKel_FJM_TaxItems* items);
  // The NSRIDs of the kind's rows of the month, with a GROUP BY / HAVING tail.
  int32_t GetNsrListFromDB(QStringList& list, const QString& month, const QString& extraSQL, IProgressView* progress);

  // The income-item codes the manager covers, for " AND SDXM IN (%s)": each
  // quoted when there are several, the bare current code when it is one; their number.
  virtual int32_t GetSDXMList(QString& list);
  // The WHERE clauses of a condition (after the agent's), and whether they
  // need the taxpayer register joined; always 0.
  virtual int32_t DoGetQueryConditionSQL(QString& where, const QString& option, IKel_FJM_TaxQueryCondition* condition,
                                         bool& join);
  virtual int32_t DoGetLoadSQL(QString& sql, QString& option, IKel_FJM_TaxQueryCondition* condition);
  // 0 when the person may have rows of the kind in the month, -1 with the
  // reason in the error list and the property it concerns in field.
  virtual int32_t DoFilterNsr(INsrItem* nsr, QString& field, const QString& month, IKel_FJM_TaxItem* item);
  // The persons of the option text the kind accepts, into the list (made when missing).
  int32_t DoQueryNsrInfos(const QString& option, IntfPtr<INsrItems>& persons, bool processMessages);
  // The register's persons of the identifiers, in their order; with refused
  // only those the kind refuses.
  int32_t DoFilterNsrByNsrIdList(IntfPtr<INsrItems>& persons, const QStringList& nsrIds, IProgressView* progress,
                                 bool refused = false);
  // The register's persons outside the identifiers whom the kind accepts.
  int32_t DoFilterWJLNsrByNsrIdList(IntfPtr<INsrItems>& persons, const QSet<QString>& nsrIds, IProgressView* progress);

 protected:
  ~TKel_FJM_TaxItemManager() override;

  virtual QString GetColumnConfigName();
  virtual int32_t DoInitColumnInfos();
  virtual int32_t DoNewTaxItem(IntfPtr<IKel_FJM_TaxItem>& item, const QString& sdxm);
  virtual bool DoCheckSDXM(QString& code);
  virtual void DoConvertImportValue(const QString& value, IColumnInfo* column, QString& text);
  virtual bool DoCheckImportValue(IKel_FJM_TaxItem* item, IColumnInfo* column, const QString& text);
  TImportTarget ImportTarget(int index);
  // As SetColumnValueByIndex, for the target's column.
  void SetImportValue(IKel_FJM_TaxItem* item, TImportTarget& target, const QString& text);
  virtual int32_t DoUpdateNsrInfo(const QString& key, IKel_FJM_TaxItem* item, bool byNsrId, int32_t reserved,
                                  int32_t row);
  virtual int32_t DoUpdateTaxItemBasicData(IntfPtr<IKel_FJM_TaxItem>& item, IInterface* basicData, bool flag);
  virtual int32_t DoLoadObjects(IntfPtr<IKel_FJM_TaxItems>& items, bool clear, bool filterNsr,
                                IKel_FJM_TaxQueryCondition* condition, IProgressView* progress,
                                IKel_FJM_TaxItems* invalidItems);
  virtual int32_t DoFilterLoadedList(IKel_FJM_TaxItem* item, IKel_FJM_TaxItems* loaded, bool& exists);
  // Called by the Excel import for each row: once its taxpayer is set and
  // before its cells are stored, and after its tax was computed and before
  // it is verified.
  virtual void DoBeforeImportItem(IKel_FJM_TaxItem* item);
  virtual void DoAfterImportItem(IKel_FJM_TaxItem* item);

  // The save cycle (TaxItemManagerSave.cpp): the option's type checked, the
  // items prepared, stored one by one, the kind's after-work, the summary
  // row and the declaration totals.
  virtual int32_t DoSaveObjects(IKel_FJM_TaxItems* items, QString& option, IProgressView* progress);
  // Gives every item its SAVETYPE: for "INSERT" an item whose key is stored
  // or comes earlier in the list is updated instead, and takes the stored
  // row's WYID.
  virtual int32_t DoBeforeSaveObjects(const QString& saveType, IKel_FJM_TaxItems* items, QString& option,
                                      IProgressView* progress);
  // Runs each item's statement; the failed rows are named in the save
  // report, and any failure fails the save.
  virtual int32_t DoSaveObjectsByList(IKel_FJM_TaxItems* items, QString& option, IProgressView* progress);
  virtual int32_t DoAfterSaveObjects(IKel_FJM_TaxItems* items, QString& option, IProgressView* progress);
  // The stored keys of the current month, each with the row's WYID (empty
  // for a table without one).
  int32_t CreateSaveFilter(QHash<QString, QString>& keys, IProgressView* progress, const QString& option);
  // Deletes the month's rows of the manager's income items, in segments of
  // the key column; sjly is "from,to" of the data sources, or empty.
  int32_t DoDeleteObjectsBySDYF(const QString& month, const QString& sjly, QString& option, IProgressView* progress);
  // The statements of the kind's items.
  const TRowStatements& Statements();

  const TTaxItemManagerKind& Kind() const { return FKind; }
  // The codes of the kind's code set, in set order; empty when it has none.
  const QStringList& CodeSet() const { return FCodeSet; }

 private:
  // Where each column of a loaded row goes, resolved once per manager.
  struct TRowColumn {
    TReadKind Kind;
    const TPropInfo* Prop;  // none: the column is not read
  };
  const TRowColumn* RowColumn(const QString& column, IKel_FJM_TaxItem* item);
  static void ReadItemFromQuery(const TRowColumn& column, IDBValue& value, IKel_FJM_TaxItem& item);
  int32_t DoQueryObjects(IntfPtr<IKel_FJM_TaxItems>& items, IKel_FJM_TaxItems* source,
                         IKel_FJM_TaxQueryCondition* condition);
  int ReadPageSize();
  // The summary row and the declaration totals after a save.
  int32_t FinishSave();
  // False, with the reason in the error list, when a month stands declared.
  bool CheckMonthsOpen(const QStringList& months);
  // The annual-bonus rows of the regular wages (TaxItemManagerBonus.cpp).
  int32_t LoadBonusItems();
  int32_t RefuseBonusHolderDelete(IKel_FJM_TaxItems* items);
  int32_t UpdateBonusItems(IKel_FJM_TaxItems* items, IProgressView* progress);
  const IntfPtr<IKel_FJM_SBCBItem>& SummaryRow();
  // What follows "SDXM" in a filter of the manager's income items:
  // " = 'code'", or " IN ('c1','c2')" for a kind with a code set.
  QString SDXMFilter();
  // The income item codes the summary row sums.
  QStringList SummedCodes() const;
  // The summary row rewritten from the rows' totals, when the caller has
  // read them (the persons are counted here, into totals' SBRS); else read
  // here.
  int32_t UpdateSBCBRow(const QString& table, const QString& sdxmCondition, TMonthTotals* totals);
  int32_t DoImportExcelObjects(const QString& fileName, IKel_FJM_TaxItems* items, IKel_FJM_TaxItems* errorItems,
                               bool fromErrorList, const TExcelColumnInfoRecs& columnMap, IProgressView* progress);
  // columns none: the manager's exported columns.
  int32_t DoExportObjects(IPagedItems* param, IColumnInfos* columns, IProgressView* progress);
  int32_t DoExportErrorObjects(IPagedItems* param, const TExcelColumnInfoRecs& columnMap, IProgressView* progress);
  int32_t DoGenerateZeroSRObjects(INsrItems* nsrs, IKel_FJM_TaxItems* resultItems, const QString& options,
                                  IProgressView* progress);
  int32_t DoModifyEntireColumn(IKel_FJM_TaxItems* items, const QString& op, const QString& column, const QString& value,
                               IProgressView* progress);
  enum class TNsrLoad { NoRows, ZeroIncome, HasIncome, UnNormal };
  int32_t DoLoadNsr(TNsrLoad load, IntfPtr<INsrItems>& nsrs, bool clear, const QString& month, IProgressView* progress,
                    IKel_FJM_TaxItems* items);
  // The persons of rows (the given ones, else the current month's) that the kind's rule refuses, row by row.
  int32_t DoLoadNsrOfRefusedRows(IntfPtr<INsrItems>& nsrs, bool clear, IProgressView* progress,
                                 IKel_FJM_TaxItems* items);
  // Init when needed; false with the reason in the error list when the
  // current month is declared (or the set-up fails).
  bool CheckMonthOpen();

  // What DoFilterNsr reads of the dictionaries: the employment type of an
  // employee, and, once a row's sub-item is asked, the code of each of the
  // kind's employment-type sub-items with the type it requires.
  struct TNsrFilterCodes {
    int32_t Employee = 10;
    bool SubItemsMade = false;
    std::vector<QString> SubItemCodes;
    std::vector<QString> RequiredTypes;
    // Each required type as the number a person's type is written as; none
    // where no number is written so.
    std::vector<std::optional<int32_t>> RequiredNumbers;
  };
  TNsrFilterCodes& NsrFilterCodes(std::optional<TNsrFilterCodes>& looked, bool subItems);
  // What every row of a running import would otherwise look up again: the
  // new items' months and the group taxpayers' identifiers. Set for the
  // length of one import (TaxItemManagerImport.cpp).
  struct TImportRun {
    QString SDYF;
    QString KJYF;
    QString GroupNsrIds[3];  // by group; empty for a group not offered
    // The current withholding agent's identifier; none without an agent.
    std::optional<int32_t> KJYWRID;
    // The register, taken at the first row matched.
    IntfPtr<INsrItems> Register;
    std::optional<TNsrFilterCodes> FilterCodes;  // made at the first person filtered
  };
  // The register's person of the document that key joins ("type_number",
  // split at its first "_", at split); null when there is none.
  IntfPtr<INsrItem> ImportRunPerson(const QString& key, qsizetype split);
  std::optional<TImportRun> FImportRun;
  friend class TImportRunScope;

  const TTaxItemManagerKind& FKind;
  bool FSummaryStale = true;
  IntfPtr<IColumnInfos> FColumnInfos;
  IntfPtr<IPageInfo> FPageInfo;
  IntfPtr<IKel_FJM_TaxQueryCondition> FQueryCondition;
  IntfPtr<IKel_FJM_TaxItems> FTaxItemList;
  IntfPtr<IKel_FJM_TaxItems> FTaxItems;
  IntfPtr<IErrorInfo> FErrorInfo;
  bool FInited = false;
  // The first and last day of FPeriodMonth, the month of the last new item.
  QString FPeriodMonth;
  TDateTime FFirstDay;
  TDateTime FLastDay;
  QString FTagTemplate;
  IntfPtr<INsrItems> FNsrInfos;
  QString FSDXM;
  QString FSDXMName;
  QStringList FCodeSet;
  bool FOwnCodeInSet = false;  // FSDXM is one of FCodeSet, ignoring case
  bool FDataChanged = false;
  QHash<QString, TRowColumn> FRowColumns;
  std::unique_ptr<TRowStatements> FStatements;
  IntfPtr<IKel_FJM_SBCBItem> FSummary;
  IntfPtr<IKel_FJM_TaxItems> FBonusItems;
};

// The person loader of the managers' items: the group taxpayers (A only for
// an agent with the group flag), else the register's person of the identifier.
void FindNsrForItem(const QString& nsrId, IntfPtr<INsrItem>& nsr);

// Looks up, for the length of one import, what its rows share (the new
// items' months, the group taxpayers' identifiers), and forgets it after.
class TImportRunScope {
 public:
  explicit TImportRunScope(TKel_FJM_TaxItemManager& manager);
  ~TImportRunScope();
  TImportRunScope(const TImportRunScope&) = delete;
  TImportRunScope& operator=(const TImportRunScope&) = delete;

 private:
  TKel_FJM_TaxItemManager& FManager;
};

// The per-kind manager: the base with the kind's data, offering the kind's
// interface.
template <class IKind>
class TKel_FJM_TaxItemManagerOf final : public TInterfaced<TKel_FJM_TaxItemManager, IKind> {
 public:
  static const TTaxItemManagerKind& KindData();
  TKel_FJM_TaxItemManagerOf() : TInterfaced<TKel_FJM_TaxItemManager, IKind>(KindData()) {}
};
