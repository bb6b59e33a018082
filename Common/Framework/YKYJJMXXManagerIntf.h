#pragma once

// The relief-matters schedule of the resident prepayment report: for each
// person and income item of the month whose tax item carries a reduced tax
// (JMSE, kind 0) or tax-free income (MSSD, kind 1), a summary whose relief
// items (matter JMSX, nature JMXZ, amount JMJE) account for that amount.
// Integer results are 0 for success and -1 for failure unless said
// otherwise; the reasons are in the manager's error list.

#include "BusinessObject.h"
#include "ErrorInfo.h"
#include "Items.h"
#include "NsrItemIntf.h"
#include "ProgressView.h"

#include "Platform/Currency.h"

// The kinds of a relief summary.
inline constexpr int32_t kJMKindReduction = 0;  // reduced tax (JMSE)
inline constexpr int32_t kJMKindTaxFree = 1;    // tax-free income (MSSD)

// One relief item; the keys (agent KJYWRID, month SDYF, NSRID, SDXM, kind
// JMLX) are its summary's. A row a dialog added and nobody filled carries the
// marker "Defualt".
class IKel_YKYJ_JMItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{6C1D2B8E-3F47-4A59-8E21-9B7D4C0A5F13}")
  virtual QString GetJMSX() = 0;
  virtual void SetJMSX(const QString& value) = 0;
  virtual QString GetJMXZ() = 0;
  virtual void SetJMXZ(const QString& value) = 0;
  virtual Currency GetJMJE() = 0;
  virtual void SetJMJE(Currency value) = 0;
  virtual int32_t GetKJYWRID() = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual QString GetSDYF() = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual QString GetNSRID() = 0;
  virtual void SetNSRID(const QString& value) = 0;
  virtual QString GetSDXM() = 0;
  virtual void SetSDXM(const QString& value) = 0;
  virtual int32_t GetJMLX() = 0;
  virtual void SetJMLX(int32_t value) = 0;
  // The person of NSRID in the register; none when it has none.
  virtual IntfPtr<INsrItem> GetNsr() = 0;
  virtual void SetNsr(INsrItem* person) = 0;
  virtual QString GetMarker() = 0;
  virtual void SetMarker(const QString& value) = 0;
  virtual void Assign(IKel_YKYJ_JMItem* source) = 0;
};

class IKel_YKYJ_JMItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{0F8E5A21-7C3D-4B96-A1E4-52D9B6C8E7A0}")
  using IItems::Add;
  virtual IntfPtr<IKel_YKYJ_JMItem> GetJMItem(int index) = 0;
  virtual int AddJMItem(IKel_YKYJ_JMItem* item) = 0;
};

// The relief of one person and income item of the month.
class IKel_YKYJ_JMSummary : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{BE8EB974-41DF-4118-A767-A32ACD676A0C}")
  virtual int32_t GetKJYWRID() = 0;
  virtual QString GetSDYF() = 0;
  virtual QString GetNSRID() = 0;
  virtual QString GetSDXM() = 0;
  virtual int32_t GetJMLX() = 0;
  virtual IntfPtr<INsrItem> GetNsr() = 0;
  // The tax item's amount the items account for: its JMSE or its MSSD.
  virtual Currency GetTotal() = 0;
  // 1 no items, 2 the items' JMJE total equals the amount, 3 otherwise.
  virtual int32_t GetFillState() = 0;
  virtual IntfPtr<IKel_YKYJ_JMItems> GetItems() = 0;
  // Copies keys, amount and items (as copies) from the source.
  virtual void Assign(IKel_YKYJ_JMSummary* source) = 0;
};

class IKel_YKYJ_JMSummarys : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{7A4E9C02-1B6F-4D83-95C7-E0F2A3B81D46}")
  using IItems::Add;
  virtual IntfPtr<IKel_YKYJ_JMSummary> GetSummary(int index) = 0;
  virtual int AddSummary(IKel_YKYJ_JMSummary* summary) = 0;
  // The distinct persons of the list.
  virtual int32_t GetPersonCount() = 0;
  // 4 for an empty list; otherwise 1 when every summary is 1, 2 when every
  // summary is 2, else 3.
  virtual int32_t GetFillState() = 0;
};

class IKel_YKYJ_JMXXManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{D93B6F15-2A7C-4E08-B4D1-6F5C8E2A9B37}")
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // The month's summaries ("yyyyMM"; empty: the current income month) from
  // its tax items and stored relief items, and the invalid ones: stored
  // relief items whose tax item no longer carries the amount. The second
  // argument is unused.
  virtual int32_t LoadSummarys(const QString& month, int32_t reserved) = 0;
  virtual IntfPtr<IKel_YKYJ_JMSummarys> GetJMSESummarys() = 0;
  virtual IntfPtr<IKel_YKYJ_JMSummarys> GetMSSDSummarys() = 0;
  virtual IntfPtr<IKel_YKYJ_JMSummarys> GetInvalidSummarys() = 0;
  // Deletes the invalid summaries' relief items; refused in a declared month.
  virtual int32_t ClearInvalidSummarys() = 0;
  virtual IntfPtr<IKel_YKYJ_JMSummarys> NewJMSummarys() = 0;
  virtual IntfPtr<IKel_YKYJ_JMSummary> NewJMSummary() = 0;
  virtual IntfPtr<IKel_YKYJ_JMItem> NewJMItem() = 0;
  // Checks the summary's items: each complete, its matter allowed for the
  // kind and income item and its nature for the matter, their total the
  // summary's amount; -1 with a line per fault.
  virtual int32_t VerifyJMSummary(IKel_YKYJ_JMSummary* summary) = 0;
  // Stores the summary's items in place of those stored, after its check;
  // refused in a declared month. The second argument is unused.
  virtual int32_t SaveJMSummary(IKel_YKYJ_JMSummary* summary, IInterface* reserved) = 0;
  // The same for every summary of the list, in one transaction: all or nothing.
  virtual int32_t SaveJMSummarys(IKel_YKYJ_JMSummarys* summarys, const QString& option, IProgressView* progress) = 0;
  // True when no summary of the loaded month is in state 1 or 3; otherwise
  // False with a line per such summary.
  virtual bool CanDeclare() = 0;
  // Writes the import template, a sheet of the import's headers; 0 with "导出成功。".
  virtual int32_t ExportTemplate(const QString& fileName, IProgressView* progress) = 0;
  // Writes the summaries of both lists to an .xls workbook, a row per relief
  // item (a summary without items has one row); 0 with "成功导出%d条信息。".
  virtual int32_t ExportObjects(IKel_YKYJ_JMSummarys* reductions, IKel_YKYJ_JMSummarys* taxFree,
                                const QString& fileName) = 0;
  // Reads the relief items of a workbook of the template's columns into
  // copies of the current month's summaries, added to summarys (nothing is
  // stored); 0 with a report of the rows read and of each row refused with
  // its reason, -1 for a file that cannot be read or lacks the template's
  // columns.
  virtual int32_t ImportJMFromFile(const QString& fileName, IKel_YKYJ_JMSummarys* summarys,
                                   IProgressView* progress) = 0;
};
