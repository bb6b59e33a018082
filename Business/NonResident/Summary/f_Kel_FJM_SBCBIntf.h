#pragma once

// The monthly summary of the non-resident declaration: per withholding agent,
// income month and income item one row of Kel_FJM_SBCB with the number of
// persons and person-times and the month's totals, and the service that reads
// and writes those rows.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/Items.h"

#include "Platform/Currency.h"

#include <QString>

#include <cstdint>

// One summary row.
class IKel_FJM_SBCBItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{1EE578E7-57C2-482B-93A7-EF806588C91C}")
  virtual int32_t GetKJYWRID() = 0;
  virtual QString GetSDYF() = 0;
  virtual QString GetKJYF() = 0;
  virtual QString GetSDXM() = 0;
  virtual int32_t GetSBRC() = 0;
  virtual int32_t GetSBRS() = 0;
  virtual Currency GetSRE() = 0;
  virtual Currency GetYINGKJSE() = 0;
  virtual Currency GetYKJSE() = 0;
  virtual Currency GetYBTSE() = 0;
  virtual Currency GetMSSD() = 0;
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  virtual Currency GetYNSE() = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual void SetKJYF(const QString& value) = 0;
  virtual void SetSDXM(const QString& value) = 0;
  virtual void SetSBRC(int32_t value) = 0;
  virtual void SetSBRS(int32_t value) = 0;
  virtual void SetSRE(Currency value) = 0;
  virtual void SetYINGKJSE(Currency value) = 0;
  virtual void SetYKJSE(Currency value) = 0;
  virtual void SetYBTSE(Currency value) = 0;
  virtual void SetMSSD(Currency value) = 0;
  virtual void SetYNSE(Currency value) = 0;
  // Copies every field of the other row; nothing for none.
  virtual void AssignSBCB(IKel_FJM_SBCBItem* source) = 0;
};

class IKel_FJM_SBCBItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{60CFA0F0-46BC-4B50-A266-F125E62C20BD}")
  using IItems::GetItem;
  // The row at index; none outside the list.
  virtual void GetItem(int index, IntfPtr<IKel_FJM_SBCBItem>& item) = 0;
  // The index of the first row with the same KJYWRID, SDYF and SDXM; -1 when none.
  virtual int IndexOf(IKel_FJM_SBCBItem* item) = 0;
};

// The summary rows of the current withholding agent. Integer results are 0
// for success and -1 for failure, the reason then in the error list.
class IKel_FJM_SBCBManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{46507939-4908-44CD-81FA-142604B5BD04}")
  virtual void GetErrorInfo(IntfPtr<IErrorInfo>& errorInfo) = 0;
  virtual void NewSBCBItem(IntfPtr<IKel_FJM_SBCBItem>& item) = 0;
  virtual void NewSBCBItems(IntfPtr<IKel_FJM_SBCBItems>& items) = 0;
  // Saves every row in one transaction (the caller's, when one is open);
  // stops at the first failure. An empty list gives -1.
  virtual int32_t SaveObjects(IKel_FJM_SBCBItems* items, const QString& option) = 0;
  // The option's SAVETYPE is "INSERT" (an update when the row exists),
  // "UPDATE" or "DELETE". Without a command a new one is used.
  virtual int32_t SaveObject(IKel_FJM_SBCBItem* item, const QString& option, IDBCommand* command) = 0;
  // The month's rows in table order; without rows the list is left as it is.
  virtual int32_t GetSBCBItems(IntfPtr<IKel_FJM_SBCBItems>& items, const QString& sdyf) = 0;
  // The row of the month and income item; an empty row when there is none.
  virtual int32_t GetSBCBItem(IntfPtr<IKel_FJM_SBCBItem>& item, const QString& sdyf, const QString& sdxm) = 0;
};
