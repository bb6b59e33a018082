#pragma once

// The resident prepayment services: the tax-item manager of each income
// kind and the category manager that hands them out, with the month's
// declaration manager. Integer results are 0 for success and -1 for failure
// unless said otherwise; the reasons are in the manager's error list.

#include "ColumnInfo.h"
#include "ErrorInfo.h"
#include "ExcelColumnInfoRec.h"
#include "PageInfo.h"
#include "ProgressView.h"
#include "YKYJTaxItemIntf.h"
#include "f_Kel_DeclareInfoIntf.h"

class IKel_YKYJ_TaxItemManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{56C7CF95-AB28-47E1-B441-4E1DF7BC5402}")
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // The kind's own income item and its caption; its table.
  virtual QString GetSDXM() = 0;
  virtual QString GetSDXMName() = 0;
  virtual QString GetTableName() = 0;
  virtual IntfPtr<IColumnInfos> GetColumnInfos() = 0;
  // Sets the manager up for the current agent and income month: its columns
  // from the kind's column file and empty lists. -1 without an agent or with
  // a column file that cannot be read.
  virtual int32_t CheckDataState() = 0;
  // 1 when the kind has rows in the current month, 0 when none, -1.
  virtual int32_t GetDataState() = 0;
  virtual IntfPtr<IPageInfo> GetPageInfo() = 0;
  // A new item of the current agent and month for the income item (empty:
  // the kind's own); -1 for an income item the kind does not cover.
  virtual int32_t NewTaxItem(IntfPtr<IKel_YKYJ_TaxItem>& item, const QString& sdxm) = 0;
  virtual void NewTaxItems(IntfPtr<IKel_YKYJ_TaxItems>& items) = 0;
  virtual void NewQueryCondition(IntfPtr<IKel_YKYJ_TaxQueryCondition>& condition) = 0;
  // The items of the last load and those of the current page.
  virtual IntfPtr<IKel_YKYJ_TaxItems> GetTaxItems() = 0;
  virtual IntfPtr<IKel_YKYJ_TaxItems> GetPageTaxItems() = 0;
  // Loads the kind's rows of the condition (none: the current month) into
  // items (made when none; emptied first when clear) and into the manager's
  // lists. Rows whose person is missing, abnormal, registered under another
  // document or refused by the kind go to invalidItems when given, with the
  // reason among their messages, and not to items.
  virtual int32_t LoadObjects(IntfPtr<IKel_YKYJ_TaxItems>& items, bool clear, IKel_YKYJ_TaxQueryCondition* condition,
                              IProgressView* progress, IKel_YKYJ_TaxItems* invalidItems) = 0;
  // Totals of the loaded items: distinct persons, income, tax-free income.
  virtual int32_t GetSumRS() = 0;
  virtual Currency GetSumSRE() = 0;
  virtual Currency GetSumMSSR() = 0;
  // A value by property path, as text; and written from text.
  virtual QString GetItemValue(IKel_YKYJ_TaxItem* item, const QString& path) = 0;
  virtual void SetItemValue(IKel_YKYJ_TaxItem* item, const QString& path, const QString& text) = 0;
  // A value as the grids show it: money with two decimals, codes as their captions.
  virtual QString GetItemValueText(IKel_YKYJ_TaxItem* item, const QString& path) = 0;
  // Writes a value given as the grids show it (a caption for a code).
  virtual void SetItemValueByCaption(IKel_YKYJ_TaxItem* item, const QString& path, const QString& caption) = 0;
  // The register's persons the kind accepts whose "GH XM ZZHM" contains the key (empty: all).
  virtual int32_t GetPersons(const QString& searchKey, IntfPtr<INsrItems>& persons) = 0;
  // The stored item of the person, income item and month; none with 0 when there is none.
  virtual int32_t LoadHistoryItem(const QString& nsrId, const QString& sdxm, const QString& month,
                                  IntfPtr<IKel_YKYJ_TaxItem>& item) = 0;
  // Checks the item as a save of the option would store it.
  virtual int32_t VerifyTaxItem(IKel_YKYJ_TaxItem* item, const QString& option) = 0;
  // Saves one item as the option says ("SAVETYPE=INSERT;", "UPDATE", "DELETE").
  virtual int32_t SaveTaxItem(IKel_YKYJ_TaxItem* item, const QString& option) = 0;
  // Saves the items as the option says, or deletes the month's rows of the
  // kind ("SAVETYPE=DELFFYF;"), all in one transaction (the caller's when it
  // holds one open). Every saved item gets "SAVERESULT" "1"; a save in which
  // any item fails stores nothing.
  virtual int32_t SaveObjects(IKel_YKYJ_TaxItems* items, const QString& option, IProgressView* progress) = 0;
  // The batch change of a column (its field name or caption) of the items:
  // "=" sets the value, "＋", "－", "×" and "÷" change whole-number and money
  // columns by it; every item's tax is computed again and all are saved in
  // one transaction. On any failure nothing is stored and the items hold
  // their old values; -1 with the reasons.
  virtual int32_t ModifyEntireColumn(IKel_YKYJ_TaxItems* items, const QString& op, IProgressView* progress,
                                     const QString& value, const QString& column) = 0;
  // The register's persons in a normal state the kind takes in the month
  // (wages: employed in it; cumulative labour: of a salesperson's or broker's
  // type) into persons; with mode 1 only those without an item of the kind
  // in the month. The other arguments are unused. -1 for a kind that makes
  // no zero-income items.
  virtual int32_t LoadNsrItems(IntfPtr<INsrItems>& persons, int32_t mode, IInterface* reserved, IProgressView* progress,
                               int32_t reserved2, int32_t reserved3) = 0;
  // A zero-income item of the month for each person, of the option's income
  // item ("SDXM=0101;"; cumulative labour takes the sub-item of the person's
  // employment type), saved in one transaction and added to loaded.
  virtual int32_t GenerateZeroSRObjects(INsrItems* persons, IKel_YKYJ_TaxItems* loaded, IProgressView* progress,
                                        const QString& option) = 0;
  // Copies the items of the kind of an earlier month "yyyyMM" into the
  // current month, for the persons the kind takes in it, their tax computed
  // anew, all saved in one transaction (an item already there is updated).
  // message (also the error list's report) says how many were copied and
  // names each person refused. The last argument is unused.
  virtual int32_t ImportFromPreMonth(const QString& month, QString& message, IProgressView* progress,
                                     int32_t reserved) = 0;
  // A new export request: file name, kind (kTextFileKind or kExcelFileKind) and items.
  virtual void NewExportParam(IntfPtr<IPagedItems>& param) = 0;
  // Writes the request's items with the kind's exported columns: an .xls
  // workbook, or tab-separated text in UTF-8 with a byte-order mark; 0 with
  // "成功导出%d条信息。" in the error list, or -1 with the reason.
  virtual int32_t ExportObjects(IPagedItems* param, IProgressView* progress) = 0;
  // The kind's stored totals of the current agent and month, whatever the
  // lists hold: distinct persons and income; 0, or -1 with the reason.
  virtual int32_t GetMonthTotals(int32_t& persons, Currency& income) = 0;
  // Reads the sheet rows of a workbook into items of the kind through the
  // confirmed mapping, each bound to its person by document type and number,
  // filled from its mapped cells, its tax computed and checked. Rows that
  // pass go to items, the others to errorItems with their messages ("RowId"
  // the sheet row) and raw cells ("ColId" the index in the mapping). Mode 1
  // reads again, from the edited file, only the rows of errorItems: those
  // that pass now move to items. -1 (nothing read) for a file that cannot be
  // read, a mapping that lacks a column the kind must import or a sheet
  // without the header row.
  virtual int32_t ImportExcelObjects(const QString& fileName, IKel_YKYJ_TaxItems* items, IProgressView* progress,
                                     const TExcelColumnInfoRecs& columnMap, int32_t mode,
                                     IKel_YKYJ_TaxItems* errorItems) = 0;
  // Writes the request's items, error items of the last import, to an .xls
  // workbook: their messages, then their raw cells under the sheet's headers.
  virtual int32_t ExportErrorObjects(IPagedItems* param, IProgressView* progress) = 0;
  // Lets the user save a copy of the kind's import template; 0 also when cancelled.
  virtual int32_t DownLoadTemplet() = 0;
  // The path of the kind's shipped import template, "Help/zy/<name>.xls".
  virtual QString GetImportTemplateName() = 0;
};

// The kinds that views tell apart by asking for them.
#define BREVIK_YKYJ_MANAGER_KIND(Name, Base, guid) \
  class Name : public virtual Base {               \
   public:                                         \
    BREVIK_INTERFACE(Base, guid)                   \
  };
BREVIK_YKYJ_MANAGER_KIND(IKel_YKYJ_TaxItemManagerQNJ, IKel_YKYJ_TaxItemManager,
                         "{9DE73FDA-C700-4477-B051-33B4DB03C785}")
BREVIK_YKYJ_MANAGER_KIND(IKel_YKYJ_TaxItemManagerNJLQ, IKel_YKYJ_TaxItemManager,
                         "{555AB13A-AB46-4C37-B734-14D855FC7F8B}")
BREVIK_YKYJ_MANAGER_KIND(IKel_YKYJ_TaxItemManagerJCHT, IKel_YKYJ_TaxItemManager,
                         "{08B04656-D881-4CB5-B151-E909833C1D5C}")
BREVIK_YKYJ_MANAGER_KIND(IKel_YKYJ_TaxItemManagerTQTX, IKel_YKYJ_TaxItemManager,
                         "{FF277458-F1C3-4E9F-AFE3-E2F6123D0860}")
BREVIK_YKYJ_MANAGER_KIND(IKel_YKYJ_TaxItemManagerGQJL, IKel_YKYJ_TaxItemManager,
                         "{9F5ABC74-EFAA-4156-BEDE-5A386AB9D51A}")
BREVIK_YKYJ_MANAGER_KIND(IKel_YKYJ_TaxItemManagerLWBC, IKel_YKYJ_TaxItemManager,
                         "{FFAC7EC8-0175-4D96-B771-918A00B6D537}")
BREVIK_YKYJ_MANAGER_KIND(IKel_YKYJ_TaxItemManagerGCSD, IKel_YKYJ_TaxItemManager,
                         "{777A3559-01BF-462D-971B-CBF0DF624EF1}")
BREVIK_YKYJ_MANAGER_KIND(IKel_YKYJ_TaxItemManagerTXQSD, IKel_YKYJ_TaxItemManager,
                         "{EB4AF757-5ECF-446F-B6F3-2552FBE067EB}")
#undef BREVIK_YKYJ_MANAGER_KIND

// The wage-and-salary manager: the caption of its import options, and the
// months that have data ("yyyyMM", one a line; empty when none).
class IKel_YKYJ_TaxItemManagerGZXJ : public virtual IKel_YKYJ_TaxItemManager {
 public:
  BREVIK_INTERFACE(IKel_YKYJ_TaxItemManager, "{CB589ECE-584C-4595-A43C-6B3F87337841}")
  virtual QString GetDisplayName() = 0;
  virtual QString GetMonthsWithData() = 0;
  // Writes the persons' cumulative special additional deductions of the
  // year through the month into the month's items from the downloaded
  // records the prefill rule keeps (monthly amount times the months each
  // applies while the person is employed here), then computes the month,
  // all in one transaction. "FW" "2": the persons given, else every item's.
  virtual int32_t FillZXFJKC(INsrItems* persons, const QString& option, IProgressView* progress) = 0;
};

// The cumulative labour-remuneration manager, a labour manager with its own caption.
class IKel_YKYJ_TaxItemManagerLWBCAccumulate : public virtual IKel_YKYJ_TaxItemManagerLWBC {
 public:
  BREVIK_INTERFACE(IKel_YKYJ_TaxItemManagerLWBC, "{9199A135-E576-4BA9-8430-06E8D9B7A120}")
  virtual QString GetDisplayName() = 0;
};

// The resident declaration manager: the record side of IKel_DeclareManager
// over the table of resident declaration records.
class IYKYJDeclareManager : public virtual IKel_DeclareManager {
 public:
  BREVIK_INTERFACE(IKel_DeclareManager, "{B3F0E2A1-6C4D-4E8B-9A57-2D1C8F6E0B93}")
  // Works the month's totals out again from the ten kinds' rows and stores
  // the record; 0 or -1.
  virtual int32_t UpdateTotals() = 0;
};

// The category manager of the resident prepayment report. Each getter makes
// its manager on first request and gives the same one afterwards; a getter
// of a manager that is not offered gives none.
class IKel_YKYJ_CategoryManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{0688C2F6-B7AE-4D0F-9565-F680E8C8BF2E}")
  virtual IntfPtr<IKel_YKYJ_TaxItemManager> GetGZXJManager() = 0;
  virtual IntfPtr<IKel_YKYJ_TaxItemManager> GetLWBCManager() = 0;
  virtual IntfPtr<IKel_YKYJ_TaxItemManager> GetGCSDManager() = 0;
  virtual IntfPtr<IKel_YKYJ_TaxItemManager> GetTXQSDManager() = 0;
  virtual IntfPtr<IBusinessObject> GetJMXXManager() = 0;
  virtual IntfPtr<IBusinessObject> GetSYJKBXManager() = 0;
  virtual IntfPtr<IBusinessObject> GetSYYLBXManager() = 0;
  virtual IntfPtr<IBusinessObject> GetQueryManager() = 0;
  virtual IntfPtr<IBusinessObject> GetZBXSYJKBXManager() = 0;
  virtual IntfPtr<IBusinessObject> GetZBXSYYLBXManager() = 0;
  virtual IntfPtr<IKel_DeclareManager> GetDeclareManager() = 0;
  virtual IntfPtr<IBusinessObject> GetCalcItemManager() = 0;
  // Sets every manager made so far up for the current agent and month; 0 or
  // -1 with the reason in the error list.
  virtual int32_t Init() = 0;
  virtual IntfPtr<IKel_YKYJ_TaxItemManager> GetQNJManager() = 0;
  virtual IntfPtr<IKel_YKYJ_TaxItemManager> GetNJLQManager() = 0;
  virtual IntfPtr<IKel_YKYJ_TaxItemManager> GetTQTXManager() = 0;
  virtual IntfPtr<IKel_YKYJ_TaxItemManager> GetJCHTManager() = 0;
  virtual IntfPtr<IKel_YKYJ_TaxItemManager> GetGQJLManager() = 0;
  virtual IntfPtr<IKel_YKYJ_TaxItemManager> GetLWBCAccumulateManager() = 0;
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
};
