#pragma once

// The reduction and tax-treaty manager of the non-resident declaration: the
// month's reduction schedule and treaty schedule of the current agent,
// loaded from the income rows and the stored matters, checked and saved.

#include "Business/NonResident/Declare/f_Kel_FJM_JMXXItemIntf.h"

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/ProgressView.h"

class IKel_FJM_JMXXManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{AB13F46D-58A5-46F5-877C-AC30164CC0C3}")
  // The messages of the last operation; each operation starts it empty.
  virtual void GetErrorInfo(IntfPtr<IErrorInfo>& errorInfo) = 0;
  // The loaded month's lists: the manager's own objects, not copies. The
  // tax-free summaries are never loaded and stay empty.
  virtual void GetJMSESummarys(IntfPtr<IKel_FJM_JMSummarys>& summarys) = 0;
  virtual void GetMSSDSummarys(IntfPtr<IKel_FJM_JMSummarys>& summarys) = 0;
  virtual void GetSSXDItems(IntfPtr<IKel_FJM_SSXDItems>& items) = 0;
  // The stored matters that fit no income row of the month.
  virtual void GetZeroJMSummarys(IntfPtr<IKel_FJM_JMSummarys>& summarys) = 0;
  virtual void GetZeroSSXDItems(IntfPtr<IKel_FJM_SSXDItems>& items) = 0;
  // Whether the schedules allow the declaration of the declaration manager's
  // month; False with the reasons in the error list.
  virtual bool GetCanDeclare() = 0;
  // Loads the month; with an option other than "FORCEUPDATE" a month already
  // loaded for the current agent is kept. 0, or -1 with the reason.
  virtual int32_t Init(const QString& month, const QString& option) = 0;
  virtual void NewJMItem(IntfPtr<IKel_FJM_JMItem>& item) = 0;
  virtual void NewJMItems(IntfPtr<IKel_FJM_JMItems>& items) = 0;
  virtual void NewJMSummary(IntfPtr<IKel_FJM_JMSummary>& summary) = 0;
  virtual void NewJMSummarys(IntfPtr<IKel_FJM_JMSummarys>& summarys) = 0;
  virtual void NewSSXDItem(IntfPtr<IKel_FJM_SSXDItem>& item) = 0;
  virtual void NewSSXDItems(IntfPtr<IKel_FJM_SSXDItems>& items) = 0;
  virtual void NewQueryCondition(IntfPtr<IKel_FJM_JMQueryCondition>& condition) = 0;
  // Fills the caller's list with the summaries (of the condition's way) or
  // treaty matters of the declaration manager's month that pass the
  // condition; the entries are the manager's own. 0, or -1 when the month
  // cannot be loaded. The progress view is not used.
  virtual int32_t LoadObjects(IKel_FJM_JMQueryCondition* condition, IKel_FJM_JMSummarys* summarys,
                              IProgressView* progress) = 0;
  virtual int32_t LoadSSXDObjects(IKel_FJM_JMQueryCondition* condition, IKel_FJM_SSXDItems* items,
                                  IProgressView* progress) = 0;
  // Replace the stored matters of a summary, or the stored details of a
  // treaty matter, and enter them into the month's lists after the commit.
  // The batches run in one transaction; "SAVETYPE=DELETE;" only deletes.
  // 0, or -1 with nothing stored and the lists as they were.
  virtual int32_t SaveObject(IKel_FJM_JMSummary* summary, const QString& option) = 0;
  virtual int32_t SaveObjects(IKel_FJM_JMSummarys* summarys, const QString& option, IProgressView* progress) = 0;
  virtual int32_t SaveSSXDObject(IKel_FJM_SSXDItem* item, const QString& option) = 0;
  virtual int32_t SaveSSXDObjects(IKel_FJM_SSXDItems* items, const QString& option, IProgressView* progress) = 0;
  // Removes the summaries that fail VerifyJMSummary from the list, their
  // messages gathered in message, one a line; -1 without a list.
  virtual int32_t VerifyJMSummarys(IKel_FJM_JMSummarys* summarys, QString& message) = 0;
  // Checks the matters of one summary; -1 with the first failure's message.
  virtual int32_t VerifyJMSummary(IKel_FJM_JMSummary* summary) = 0;
  // Reads a filled import template into summaries of the month, ready to
  // be saved; the rows refused are named in a report file, whose path is
  // the error list's one entry (code 2). 0 also when no row is imported; -1
  // with the reason when the file is missing, unreadable or no template.
  virtual int32_t ImportJMFromFile(const QString& fileName, IntfPtr<IKel_FJM_JMSummarys>& summarys,
                                   IProgressView* progress) = 0;
  // Copies the import template to the file, replacing a file of that name
  // only once the copy is complete; -1 with nothing changed.
  virtual int32_t ExportTemplate(const QString& fileName, IProgressView* progress) = 0;
  // Writes the reductions (the tax-free summaries are not written) and the
  // treaty matters, with their totals, into the export template saved as the
  // file; a failure saves nothing. -1 for nothing to write or no file name.
  virtual int32_t ExportObjects(IKel_FJM_JMSummarys* reductions, IKel_FJM_JMSummarys* taxFree, const QString& fileName,
                                IKel_FJM_SSXDItems* treaties) = 0;
  // Deletes the stored rows behind the invalid lists in one transaction and
  // empties the lists; -1 with nothing deleted.
  virtual int32_t ClearZeroList() = 0;
};
