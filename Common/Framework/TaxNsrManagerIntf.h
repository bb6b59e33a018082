#pragma once

// The host's taxpayer store: the register of persons of the current
// withholding agent, read from the local database and kept until reset.

#include "BusinessObject.h"
#include "ErrorInfo.h"
#include "NsrItemIntf.h"

class IProgressView;

class ITaxNsrManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{523BB025-5142-4072-9513-CB89218CAE6A}")
  // The messages of the last operation that failed.
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // The persons of the current agent in display order (employee number, then
  // entry order), read on first use; the same list on every call until Reset.
  virtual IntfPtr<INsrItems> GetNsrItems() = 0;
  // The same register, for look-ups by identifier and by document.
  virtual IntfPtr<INsrItems> GetKeyedNsrItems() = 0;
  virtual IntfPtr<INsrItems> NewNsrItems() = 0;
  virtual IntfPtr<INsrItem> NewNsrItem() = 0;
  // A condition after Reset: no filter set.
  virtual IntfPtr<INsrQueryCondition> NewQueryCondition() = 0;
  // Appends to the list the register's persons that the condition lets
  // through, in register order; clear non-zero empties the list first.
  // 0 on success, -1 with the reason in the error list.
  virtual int32_t QueryNsrItems(INsrItems* items, int32_t clear, int32_t reserved, IQueryCondition* condition) = 0;
  // The person of an identifier; none when unknown.
  virtual void FindNsrItem(const QString& nsrid, IntfPtr<INsrItem>& item) = 0;
  // A property of a person read or written as text by name.
  virtual QString GetNsrValue(INsrItem* item, const QString& name) = 0;
  virtual void SetNsrValue(INsrItem* item, const QString& name, const QString& value) = 0;
  // Writes persons to the register in one transaction: the option text's
  // SAVETYPE is "INSERT" (a person already there is updated), "UPDATE" or
  // "DELETE". A person without NSRID gets a new one. 0 on success, -1 with
  // nothing written.
  virtual int32_t SaveNsrItems(INsrItems* items, const QString& options, int32_t reserved1, int32_t reserved2) = 0;
  // Reads the register again; 0 on success, else -1 with the reason in message.
  virtual int32_t Reload(QString& message, IProgressView* progress) = 0;
  // Forgets the register; the next use reads it again.
  virtual void Reset() = 0;
  // The income month the views work in, "yyyyMM"; the current period's until set.
  virtual QString GetIncomeMonth() = 0;
  virtual void SetIncomeMonth(const QString& month) = 0;
  // Persons whose data was never sent, and persons whose identity check failed.
  virtual int32_t GetUnsentCount() = 0;
  virtual int32_t GetUnverifiedCount() = 0;
  // The register's check of a person about to be saved: the record's own
  // check (INsrItem::Verify with the same option text), then no other person
  // of the agent with the same document type and number. 0 when it passes;
  // -1 with the reason in message and in the error list.
  virtual int32_t VerifyNsrItem(INsrItem* item, QString& message, const QString& options) = 0;
  // Whether a person may leave the register: never reported to the tax
  // office and without tax items; false with the reason why not.
  virtual bool CanDeleteNsrItem(INsrItem* item, QString& reason) = 0;
  // Reports the persons not reported yet (report state "0", or without the
  // office's registration number) to the tax office ("J110") and stores each
  // answer in one transaction: an accepted person gets report state "1", its
  // identity state and registration number; a refused one keeps "0" with the
  // office's reason (SBYY), and is listed in the error list (code 1).
  // The number of persons accepted; -1 with the reason in the error list when
  // the report was not made or not stored (nothing changed then).
  virtual int32_t ReportNsrItems(IProgressView* progress) = 0;
  // True while persons exist whose data was never sent (the unsent of
  // GetUnsentCount); then the error list holds, under code 2, a result file
  // in the host's temporary folder naming each of them (the caller deletes it).
  virtual bool HasUnsentPersons() = 0;
  // Starts reading the register ahead, on a thread of its own, when it is
  // not read yet and all the client has written is committed; the next use
  // of the register takes it when nothing was written since. Nothing else
  // changes: without it the register is read at its first use.
  virtual void PrefetchNsrItems() {}
};
