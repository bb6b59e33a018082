#pragma once

// The tax-item manager of one non-resident income kind: the kind's columns,
// new items, the load and in-memory query of the current agent's items, the
// display and entry of column values and the taxpayers of the kind. Results
// are 0 for success and -1 for failure, with the reason in the error list.

#include "Business/NonResident/Items/TaxItemsIntf.h"
#include "Business/NonResident/Items/TaxQueryCondition.h"

#include "Common/Framework/ColumnInfo.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/ExcelColumnInfoRec.h"
#include "Common/Framework/NsrItemIntf.h"
#include "Common/Framework/PageInfo.h"
#include "Common/Framework/ProgressView.h"

// Error codes of the managers.
inline constexpr int kColumnConfigErrorCode = 1000003;  // the column configuration is missing or unreadable
inline constexpr int kQueryFailedErrorCode = 2002007;   // "查询数据库信息失败！"
inline constexpr int kNoItemErrorCode = 2002008;        // "未成功创建数据对象！"
inline constexpr int kNsrUnknownErrorCode = 2002022;    // the person is not in the register
inline constexpr int kNsrAbnormalErrorCode = 2002023;   // the person's state is abnormal
inline constexpr int kNsrNotEmployeeErrorCode = 2002027;
inline constexpr int kNsrNotForeignErrorCode = 2002033;
inline constexpr int kExistDataErrorCode = 2002035;            // the saved row of a taxpayer could not be read
inline constexpr int kNsrNoMonthErrorCode = 2002050;           // the person has no record for the month
inline constexpr int kSaveTypeErrorCode = 2002009;             // an option's SAVETYPE that no save knows
inline constexpr int kNothingToSaveErrorCode = 2002011;        // "没有可处理的数据！"
inline constexpr int kMonthDeclaredErrorCode = 2002004;        // the current month is declared: no new rows
inline constexpr int kMissingImportColumnErrorCode = 2002021;  // document type or number not mapped
inline constexpr int kMonthRowsUnreadableErrorCode = 2002025;
inline constexpr int kSourceMonthErrorCode = 2002026;  // a take-over from a month not before the current one
inline constexpr int kUnsupportedOperatorErrorCode = 2002040;
inline constexpr int kUnknownColumnErrorCode = 2002041;

// Results of the bulk operations besides 0 and -1.
inline constexpr int32_t kNothingToDo = 6;

class IKel_FJM_TaxItemManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{BE2AF7EB-FE96-48B6-8389-CEB59D06D245}")
  virtual IntfPtr<IColumnInfos> GetColumnInfos() = 0;
  virtual QString GetTableName() = 0;
  // The correction back-up of the kind's table.
  virtual QString GetBackupTableName() = 0;
  // The income-item code the manager works on.
  virtual QString GetSDXM() = 0;
  // The short display name of the income kind.
  virtual QString GetSDXMName() = 0;
  virtual bool IsInited() = 0;
  // The paging of the loaded items.
  virtual IntfPtr<IPageInfo> GetItemList() = 0;
  virtual IntfPtr<IKel_FJM_TaxQueryCondition> GetQueryCondition() = 0;
  // All loaded items, and those of the current page.
  virtual IntfPtr<IKel_FJM_TaxItems> GetTaxItems() = 0;
  virtual IntfPtr<IKel_FJM_TaxItems> GetPageTaxItems() = 0;
  // True when a save recognises stored rows by their key columns, false when by WYID.
  virtual bool IsDataChanged() = 0;
  // The text shown for a column of an item; empty for an unknown column.
  virtual void GetDisplayValueByName(IKel_FJM_TaxItem* item, const QString& fieldName, QString& text) = 0;
  virtual void GetDisplayValueByIndex(IKel_FJM_TaxItem* item, int index, QString& text) = 0;
  virtual void GetDisplayValueByCaption(IKel_FJM_TaxItem* item, const QString& caption, QString& text) = 0;
  // The messages of the last operation.
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // The agent's taxpayers that the kind accepts, read on first use.
  virtual void GetNsrInfos(IntfPtr<INsrItems>& persons) = 0;
  virtual void SetDataChanged(bool value) = 0;
  virtual void SetSDXM(const QString& code) = 0;
  // Stores an entered text into a column of an item; an entry that cannot be
  // converted raises with the reason.
  virtual void SetColumnValueByName(IKel_FJM_TaxItem* item, const QString& fieldName, const QString& text) = 0;
  virtual void SetColumnValueByIndex(IKel_FJM_TaxItem* item, int index, const QString& text) = 0;
  virtual void SetColumnValueByCaption(IKel_FJM_TaxItem* item, const QString& caption, const QString& text) = 0;
  virtual void AddColumnInfo(IColumnInfo* column) = 0;
  // A new item of the kind for the current agent and month; an empty code
  // means the manager's own.
  virtual int32_t NewTaxItem(IntfPtr<IKel_FJM_TaxItem>& item, const QString& sdxm) = 0;
  virtual void NewTaxItems(IntfPtr<IKel_FJM_TaxItems>& items) = 0;
  virtual void NewTaxItemList(IntfPtr<IPagedItems>& list) = 0;
  // A new condition for the current income month and the manager's code.
  virtual void NewQueryCondition(IntfPtr<IKel_FJM_TaxQueryCondition>& condition) = 0;
  // Refreshes the values an item derives from elsewhere before its tax is computed.
  virtual int32_t UpdateTaxItemBasicData(IntfPtr<IKel_FJM_TaxItem>& item, IInterface* basicData, bool flag) = 0;
  // Binds a person to an item, by NSRID or by "document type_document number".
  virtual int32_t UpdateNsrInfo(const QString& key, IKel_FJM_TaxItem* item, bool byNsrId, int32_t reserved,
                                int32_t row) = 0;
  // The persons of the option text that the kind accepts.
  virtual int32_t QueryNsrInfos(const QString& option, IntfPtr<INsrItems>& persons) = 0;
  // Reads the columns and binds the paging.
  virtual int32_t Init() = 0;
  virtual void ReSet() = 0;
  // Forgets the loaded state: the monthly summary turns stale, the query
  // condition and the lists are cleared.
  virtual void DoReSet() = 0;
  virtual int32_t VerifyObject(IKel_FJM_TaxItem* item, const QString& param) = 0;
  // Copies the saved row of the item's taxpayer in the current month into the item.
  virtual int32_t LoadExistData(IKel_FJM_TaxItem* item, bool& exists) = 0;
  // Loads the rows the condition selects into the list (made when missing).
  virtual int32_t LoadObjects(IntfPtr<IKel_FJM_TaxItems>& items, bool clear, bool filterNsr,
                              IKel_FJM_TaxQueryCondition* condition, IProgressView* progress,
                              IKel_FJM_TaxItems* invalidItems) = 0;
  // Appends the items of the source that the condition lets through.
  virtual int32_t QueryObjects(IntfPtr<IKel_FJM_TaxItems>& items, IKel_FJM_TaxItems* source, bool flag1, bool flag2,
                               IKel_FJM_TaxQueryCondition* condition, IProgressView* progress) = 0;
  virtual int32_t ClearMemItems() = 0;
  virtual bool IsSupportSDXM(const QString& code) = 0;
  // Stores the items, or deletes them or a whole month, as the option text's
  // SAVETYPE says ("INSERT", "UPDATE", "DELETE", "DELFFYF", "DELETEBySJLY"),
  // with the month's summary row and declaration totals, all in one
  // transaction (the caller's when one is open). 0, 6 when there was nothing
  // to save, -1 with the reasons in the error list.
  virtual int32_t SaveObjects(IKel_FJM_TaxItems* items, QString& option, IProgressView* progress) = 0;
  // One item, by the statement of the option's SAVETYPE.
  virtual int32_t SaveObject(IKel_FJM_TaxItem* item, QString& option) = 0;
  // Rewrites the current month's summary row of the manager's income items.
  virtual int32_t UpdateSBCB() = 0;
  // The totals of the current month's summary row, read again after every save.
  virtual int32_t GetSumSBRS() = 0;
  virtual int32_t GetSumSBRC() = 0;
  virtual Currency GetSumSRE() = 0;
  virtual Currency GetSumMSSD() = 0;
  virtual Currency GetSumYNSE() = 0;
  virtual Currency GetSumYBTSE() = 0;
  virtual Currency GetSumYKJSE() = 0;
  virtual Currency GetSumYINGKJSE() = 0;

  // The kind's empty import template, under the help folder.
  virtual void GetTempletFile(QString& path) = 0;
  // Asks for a target and copies the template there, telling the user the
  // outcome; 0 when saved or cancelled.
  virtual int32_t DownLoadTemplet() = 0;
  // Writes the items of the parameter (file name, kind 1: Excel) with the
  // exported columns, or with the displayed entries of columns.
  virtual int32_t ExportObjects(IPagedItems* param, IProgressView* progress) = 0;
  virtual int32_t ExportObjectsByFilter(IPagedItems* param, IColumnInfos* columns, IProgressView* progress) = 0;
  // Writes failed import rows: their messages, then their raw cells.
  virtual int32_t ExportErrorObjects(IPagedItems* param, const TExcelColumnInfoRecs& columnMap,
                                     IProgressView* progress) = 0;
  // Reads the sheet's rows into new items: those that pass into items, the
  // others into errorItems. With fromErrorList only the rows of errorItems
  // are read again. 0 when the file was read.
  virtual int32_t ImportExcelObjects(const QString& fileName, IKel_FJM_TaxItems* items, IKel_FJM_TaxItems* errorItems,
                                     bool fromErrorList, const TExcelColumnInfoRecs& columnMap,
                                     IProgressView* progress) = 0;
  // Sets ("=") or changes ("＋", "－", "×", "÷") one column of every item,
  // recomputes, verifies and saves them; 6 for an empty list.
  virtual int32_t ModifyEntireColumn(IKel_FJM_TaxItems* items, const QString& op, const QString& column,
                                     const QString& value, IProgressView* progress) = 0;
  // Saves a zero-income row for each person ("SDXM", "SJLY" in options).
  virtual int32_t GenerateZeroSRObjects(INsrItems* nsrs, IKel_FJM_TaxItems* resultItems, const QString& options,
                                        IProgressView* progress) = 0;
  // The persons of a month without rows (kind 0), with zero income (1), with
  // income (2) or with rows the kind refuses (5); from items when given.
  virtual int32_t LoadNsrByOption(IntfPtr<INsrItems>& nsrs, bool clear, const QString& month, int32_t kind,
                                  IProgressView* progress, IKel_FJM_TaxItems* items) = 0;
};

// The managers of the fourteen income kinds, each registered under its own interface.
#define BREVIK_TAX_ITEM_MANAGER_KIND(kind, guid)                                 \
  class IKel_FJM_TaxItemManager##kind : public virtual IKel_FJM_TaxItemManager { \
   public:                                                                       \
    BREVIK_INTERFACE(IKel_FJM_TaxItemManager, guid)                              \
  };
BREVIK_TAX_ITEM_MANAGER_KIND(WJRZCGZXJ, "{01B335A8-6DC7-4238-9743-8894A91ABC23}")
BREVIK_TAX_ITEM_MANAGER_KIND(WJRYSYJJ, "{212A2EEB-2278-4341-8553-AA1FDF8E812A}")
BREVIK_TAX_ITEM_MANAGER_KIND(JCLDHTYCXBC, "{1950365F-9807-4470-A81C-B500F1539593}")
BREVIK_TAX_ITEM_MANAGER_KIND(GPQQXQSR, "{E355C807-28EF-4C49-9341-19E904453424}")
BREVIK_TAX_ITEM_MANAGER_KIND(LWBC, "{F67DA4AB-BB58-4EC2-A601-63C61560CA11}")
BREVIK_TAX_ITEM_MANAGER_KIND(GCSD, "{70143A2A-09CF-4BEE-823C-D814B7873275}")
BREVIK_TAX_ITEM_MANAGER_KIND(TXQSYFSD, "{853EF1BA-B769-4F21-A187-424BF3986DD6}")
BREVIK_TAX_ITEM_MANAGER_KIND(LGH, "{5C41F2A3-5C1E-493F-B4D2-912026F678B5}")
BREVIK_TAX_ITEM_MANAGER_KIND(QTCCZL, "{CEBBDFFB-1B6B-4577-B5B9-2240B769313A}")
BREVIK_TAX_ITEM_MANAGER_KIND(PMSD, "{58CAC878-EC50-4BF4-905B-141E2061117E}")
BREVIK_TAX_ITEM_MANAGER_KIND(GQZR, "{9F23A4C1-0EBF-4D43-82AC-0DECD939A3B8}")
BREVIK_TAX_ITEM_MANAGER_KIND(CCZR, "{4E8E5ECA-AEAF-484D-BE84-C808281E22EC}")
BREVIK_TAX_ITEM_MANAGER_KIND(ORSD, "{4B879CEC-647C-42A7-B305-F5FD576DE4D1}")
BREVIK_TAX_ITEM_MANAGER_KIND(QNJ, "{33640ED8-CACC-4628-A5CB-D6BFC6915335}")
#undef BREVIK_TAX_ITEM_MANAGER_KIND
