#pragma once

// The two insurance schedules of the resident prepayment report, one family:
// commercial health insurance (SYJKBX) and tax-deferred pension insurance
// (SYYLBX). For each person whose wage or labour items of the month carry the
// deduction (BQQTKC.SYJKBX or BQQTKC.SYYLBX), a summary whose insurance items
// (at most five) account for it. Integer results are 0 for success and -1 for
// failure unless said otherwise; the reasons are in the manager's error list.

#include "BusinessObject.h"
#include "ErrorInfo.h"
#include "Items.h"
#include "NsrItemIntf.h"
#include "ProgressView.h"

#include "Platform/Currency.h"

// What both kinds of insurance item hold: the keys of their summary (agent,
// income month, person), the premiums and the deduction of this period.
class IKel_YKYJ_BXItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{3E7B1C94-5D20-4F6A-8B13-C6A9E0D24F58}")
  virtual int32_t GetKJYWRID() = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual QString GetSDYF() = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual QString GetNSRID() = 0;
  virtual void SetNSRID(const QString& value) = 0;
  virtual IntfPtr<INsrItem> GetNsr() = 0;
  virtual void SetNsr(INsrItem* person) = 0;
  virtual Currency GetNDBF() = 0;
  virtual void SetNDBF(Currency value) = 0;
  virtual Currency GetYDBF() = 0;
  virtual void SetYDBF(Currency value) = 0;
  virtual Currency GetBQKCJE() = 0;
  virtual void SetBQKCJE(Currency value) = 0;
  virtual void Assign(IKel_YKYJ_BXItem* source) = 0;
};

// A health insurance policy: its tax-preferential code and start date
// ("yyyy-MM-dd", empty for none); SSQQ and SSQZ the first and last day of the
// income month.
class IKel_YKYJ_SYJKBXItem : public virtual IKel_YKYJ_BXItem {
 public:
  BREVIK_INTERFACE(IKel_YKYJ_BXItem, "{8D5A2F61-0B3E-4C97-A4D8-17E6B9C30A25}")
  virtual QString GetSYSBM() = 0;
  virtual void SetSYSBM(const QString& value) = 0;
  virtual QString GetBDSXRQ() = 0;
  virtual void SetBDSXRQ(const QString& value) = 0;
  virtual QString GetSSQQ() = 0;
  virtual void SetSSQQ(const QString& value) = 0;
  virtual QString GetSSQZ() = 0;
  virtual void SetSSQZ(const QString& value) = 0;
};

// A tax-deferred pension deduction: account number, declared deduction
// months (from SBKCYF_Q to SBKCYF_Z, "yyyyMM") and verification code.
class IKel_YKYJ_SYYLBXItem : public virtual IKel_YKYJ_BXItem {
 public:
  BREVIK_INTERFACE(IKel_YKYJ_BXItem, "{C14F7E2A-96D3-4B08-8A5E-2F7D1B6C9E40}")
  virtual QString GetSYYLZHBH() = 0;
  virtual void SetSYYLZHBH(const QString& value) = 0;
  virtual QString GetSBKCYF_Q() = 0;
  virtual void SetSBKCYF_Q(const QString& value) = 0;
  virtual QString GetSBKCYF_Z() = 0;
  virtual void SetSBKCYF_Z(const QString& value) = 0;
  virtual QString GetBSJYM() = 0;
  virtual void SetBSJYM(const QString& value) = 0;
};

class IKel_YKYJ_BXItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{5B9E0D37-A1C4-4E62-9F85-3D0C7A2B6E19}")
  using IItems::Add;
  virtual IntfPtr<IKel_YKYJ_BXItem> GetBXItem(int index) = 0;
  virtual int AddBXItem(IKel_YKYJ_BXItem* item) = 0;
};

// The insurance of one person in the month.
class IKel_YKYJ_BXSummary : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{A06C3E58-4F1B-4D27-B9E3-8C5D2F0A7B61}")
  virtual int32_t GetKJYWRID() = 0;
  virtual QString GetSDYF() = 0;
  virtual QString GetNSRID() = 0;
  virtual IntfPtr<INsrItem> GetNsr() = 0;
  // The person's deduction on the month's wage and labour items.
  virtual Currency GetTotal() = 0;
  // The person's income on those items, which the pension cap is taken of.
  virtual Currency GetIncome() = 0;
  // 1 no items, 2 the items' BQKCJE total equals the deduction, 3 otherwise.
  virtual int32_t GetFillState() = 0;
  virtual IntfPtr<IKel_YKYJ_BXItems> GetItems() = 0;
  // Copies keys, amounts and items (as copies) from the source.
  virtual void Assign(IKel_YKYJ_BXSummary* source) = 0;
};

class IKel_YKYJ_BXSummarys : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{E2D84B06-7C5A-41F3-8E92-B4A17C3D0F85}")
  using IItems::Add;
  virtual IntfPtr<IKel_YKYJ_BXSummary> GetSummary(int index) = 0;
  virtual int AddSummary(IKel_YKYJ_BXSummary* summary) = 0;
  virtual int32_t GetPersonCount() = 0;
  // The summaries' deductions.
  virtual Currency GetTotalAmount() = 0;
  // 4 for an empty list; otherwise 1 when every summary is 1, 2 when every
  // summary is 2, else 3.
  virtual int32_t GetFillState() = 0;
};

// What the two schedule managers share.
class IKel_YKYJ_BXManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{4F1A9D73-2B6E-4C85-A07D-9E3B5C1F8D26}")
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  virtual IntfPtr<IKel_YKYJ_BXSummarys> GetSummaryItems() = 0;
  // The summaries of stored items whose person no longer carries the
  // deduction; collected only when the load asked for them.
  virtual IntfPtr<IKel_YKYJ_BXSummarys> GetInvalidSummaryItems() = 0;
  // Deletes the invalid summaries' items; refused in a declared month.
  virtual int32_t ClearInvalidSummaryItems() = 0;
  virtual IntfPtr<IKel_YKYJ_BXItems> NewItems() = 0;
  virtual IntfPtr<IKel_YKYJ_BXItem> NewItem() = 0;
  virtual IntfPtr<IKel_YKYJ_BXSummarys> NewSummaryItems() = 0;
  virtual IntfPtr<IKel_YKYJ_BXSummary> NewSummaryItem() = 0;
  // Checks the summary's items: -1 with the errors ("明细%d：…", the row
  // counted from 1) and the field of the first in field; 1 for warnings
  // only; 0 when it passes. The last argument is unused.
  virtual int32_t CheckSummaryItem(IKel_YKYJ_BXSummary* summary, QString& field, IInterface* reserved) = 0;
  // Saves every summary of the list after its check, in one transaction:
  // all or nothing; refused in a declared month. The option is unused.
  virtual int32_t SaveSummaryItems(IKel_YKYJ_BXSummarys* summarys, const QString& option, IProgressView* progress) = 0;
  // True when no summary of the loaded month is in state 1 or 3; otherwise
  // False with a line per such summary.
  virtual bool CanDeclare() = 0;
  // Writes the items to an .xls workbook, a row each under the person's
  // document; 0 with "成功导出%d条信息。". The last argument is unused.
  virtual int32_t ExportObjects(const QString& fileName, IKel_YKYJ_BXItems* items, IInterface* reserved) = 0;
  // Reads the items of a workbook of the export's columns into copies of the
  // current month's summaries, added to summarys (nothing is stored); 0 with
  // a report of the rows read and of each row refused with its reason, -1
  // for a file that cannot be read or lacks the required columns.
  virtual int32_t ImportFromFile(const QString& fileName, IKel_YKYJ_BXSummarys* summarys, IProgressView* progress) = 0;
};

class IKel_YKYJ_SYJKBXManager : public virtual IKel_YKYJ_BXManager {
 public:
  BREVIK_INTERFACE(IKel_YKYJ_BXManager, "{1B7D5E29-8C40-4A63-9F1E-D2A6B3C8E057}")
  // The month's summaries ("yyyyMM"; empty: the current income month); with
  // collectInvalid also the invalid ones. The second argument is unused.
  virtual int32_t LoadSummaryItems(const QString& month, int32_t reserved, bool collectInvalid) = 0;
  // Stores the summary's items in place of those stored, after its check.
  virtual int32_t SaveSummaryItem(IKel_YKYJ_BXSummary* summary, IInterface* reserved) = 0;
};

class IKel_YKYJ_SYYLBXManager : public virtual IKel_YKYJ_BXManager {
 public:
  BREVIK_INTERFACE(IKel_YKYJ_BXManager, "{96E2C0B4-3D7A-4F15-8B69-A5C1E4D7F032}")
  virtual int32_t LoadSummaryItems(const QString& month, bool collectInvalid) = 0;
  virtual int32_t SaveSummaryItem(IKel_YKYJ_BXSummary* summary, int32_t reserved, IInterface* reserved2) = 0;
};
