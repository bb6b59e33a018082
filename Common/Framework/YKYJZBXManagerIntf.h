#pragma once

// The insurance records the tax office holds for the agent's persons, as
// downloaded (health policies into Kel_YKYJ_ZBXSYJKBX, pension vouchers into
// Kel_YKYJ_ZBXSYYLBX), and their deduction into the month's items and
// schedules. Integer results are 0 for success and -1 for failure; the
// reasons are in the manager's error list.

#include "BusinessObject.h"
#include "ErrorInfo.h"
#include "Items.h"
#include "NsrItemIntf.h"
#include "ProgressView.h"

#include "Platform/Currency.h"

// One downloaded record: the person, the policy's or voucher's code, its
// premiums, start date, deduction state (DKZT "0" not deducted, "1"
// deducted this month) and the time it was downloaded.
class IKel_YKYJ_ZBXItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{B7C2E915-6A3D-4F80-9E14-2D5A8C7F3B06}")
  // The record's row in its table.
  virtual int64_t GetID() = 0;
  virtual QString GetNSRID() = 0;
  virtual QString GetXM() = 0;
  virtual QString GetZZLX() = 0;
  virtual QString GetZZHM() = 0;
  virtual IntfPtr<INsrItem> GetNsr() = 0;
  virtual QString GetSYSBM() = 0;
  virtual Currency GetNDBF() = 0;
  virtual Currency GetNDKDKBF() = 0;
  virtual Currency GetYDBF() = 0;
  virtual Currency GetYDKDKBF() = 0;
  virtual QString GetBDSXRQ() = 0;
  virtual QString GetDKZT() = 0;
  virtual QString GetSJXGSJ() = 0;
};

class IKel_YKYJ_ZBXItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{4A08D6E3-C19B-4725-8F3E-71B5E2A09C48}")
  using IItems::Add;
  virtual IntfPtr<IKel_YKYJ_ZBXItem> GetZBXItem(int index) = 0;
  virtual int AddZBXItem(IKel_YKYJ_ZBXItem* item) = 0;
};

// What a load selects: a part of the name, and two further filters (health:
// "00" the policies in force in the income month, and a part of the code;
// pension: a part of the account number and of the verification code).
class IKel_YKYJ_ZBXQueryCondition : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{E91F4B27-0D6C-4B3A-A852-6C3D9F1E7A40}")
  virtual QString GetXM() = 0;
  virtual void SetXM(const QString& value) = 0;
  virtual QString GetFilter1() = 0;
  virtual void SetFilter1(const QString& value) = 0;
  virtual QString GetFilter2() = 0;
  virtual void SetFilter2(const QString& value) = 0;
};

class IKel_YKYJ_ZBXManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{7D3E5A90-2B4F-4C16-A9D8-05E6F1B2C37A}")
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  virtual IntfPtr<IKel_YKYJ_ZBXQueryCondition> GetQueryCondition() = 0;
  // The agent's records the condition selects (none: all), in download order.
  virtual int32_t LoadObjects(IntfPtr<IKel_YKYJ_ZBXItems>& items, IKel_YKYJ_ZBXQueryCondition* condition,
                              IProgressView* progress) = 0;
  virtual IntfPtr<IKel_YKYJ_ZBXItems> NewItems() = 0;
  // "未扣除" for "0", "已扣除" for "1", empty otherwise.
  virtual QString GetDKZTText(const QString& dkzt) = 0;
  // Deducts the records from the income month's item of the income item of
  // each record's person: the item's deduction becomes the person's records'
  // monthly amounts up to the kind's cap, its tax is computed anew, the
  // schedule holds the records and each deducted record DKZT "1"; all in one
  // transaction. The error list holds a line per person: what was deducted,
  // or why nothing was. Refused in a declared month.
  virtual int32_t AutoDeduct(IKel_YKYJ_ZBXItems* items, const QString& sdxm, IProgressView* progress) = 0;
  // Every record of the agent's last download.
  virtual int32_t GetDownloadedItems(IntfPtr<IKel_YKYJ_ZBXItems>& items, IProgressView* progress) = 0;
  // Writes the records to an .xls workbook, a row each with the list's
  // columns; 0 with "成功导出%d条信息。". The last argument is unused.
  virtual int32_t ExportObjects(IKel_YKYJ_ZBXItems* items, const QString& fileName, IInterface* reserved) = 0;
  // Prints the records through the platform's report printing; -1 with the
  // reason. The last argument is unused.
  virtual int32_t PrintObjects(IKel_YKYJ_ZBXItems* items, int32_t reserved) = 0;
};
