#pragma once

// The report categories of the non-resident declaration centre: the
// categories of income reports and of schedules, each report with the manager
// service that holds its data and the function code of its view.

#include "Business/NonResident/Declare/f_Kel_FJM_DeclareIntf.h"
#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/Items.h"

class IKel_FJM_ReportItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{B47139CE-7957-4F54-B4C1-18EB5059BB3B}")
  virtual QString GetName() = 0;
  // The braced GUID of the manager service's interface.
  virtual QString GetCode() = 0;
  virtual bool GetEnable() = 0;
  // The manager of the report, resolved from Code on first request and kept;
  // raises "未找到[%s]相关的税项管理对象！" when no manager answers to Code.
  virtual IntfPtr<IBusinessObject> GetTaxItemManager() = 0;
  virtual QString GetNbFuncCode() = 0;
  virtual void SetName(const QString& value) = 0;
  virtual void SetCode(const QString& value) = 0;
  virtual void SetEnable(bool value) = 0;
  virtual void SetNbFuncCode(const QString& value) = 0;
  virtual void SetTaxItemManager(IBusinessObject* manager) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
};

// Operations shared by the two typed lists; TItem is the item interface.
template <class TItem>
class IKel_FJM_TypedItems : public virtual IItems {
 public:
  // None outside the list.
  virtual IntfPtr<TItem> GetItem(int index) = 0;
  // By object identity; -1 when absent.
  virtual int IndexOf(TItem* item) = 0;
  virtual IntfPtr<TItem> NewItem() = 0;
  virtual int Add(TItem* item) = 0;
  virtual void Insert(int index, TItem* item) = 0;
  // The item's former index, or -1.
  virtual int Remove(TItem* item) = 0;
  // Appends a copy of every item of the source, after clearing when asked.
  virtual void Assign(IKel_FJM_TypedItems* source, bool clearFirst) = 0;

  using IItems::Add;
  using IItems::GetItem;
};

class IKel_FJM_ReportItems : public virtual IKel_FJM_TypedItems<IKel_FJM_ReportItem> {
 public:
  BREVIK_INTERFACE(IItems, "{C1FCC3D5-4185-4305-AEED-94732EE77405}")
  // Exact text; -1 when absent.
  virtual int IndexOfCode(const QString& code) = 0;
  virtual int IndexOfName(const QString& name) = 0;
};

class IKel_FJM_CategoryItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{C8D435D1-575C-4341-AEA5-4221F738CACF}")
  virtual QString GetName() = 0;
  virtual QString GetCode() = 0;
  // True when at least one of its reports is enabled.
  virtual bool GetEnable() = 0;
  // The category's own list.
  virtual IntfPtr<IKel_FJM_ReportItems> GetReportItems() = 0;
  // A new empty list, not attached to the category.
  virtual IntfPtr<IKel_FJM_ReportItems> NewReportItems() = 0;
  virtual void SetName(const QString& value) = 0;
  virtual void SetCode(const QString& value) = 0;
};

class IKel_FJM_CategoryItems : public virtual IKel_FJM_TypedItems<IKel_FJM_CategoryItem> {
 public:
  BREVIK_INTERFACE(IItems, "{BBE519D9-0022-482A-8FE6-5673A108D180}")
  // Exact text; -1 when absent.
  virtual int IndexOfName(const QString& name) = 0;
  // Without regard to case; -1 when absent.
  virtual int IndexOfCode(const QString& code) = 0;
};

class IKel_FJM_CategoryManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{9C4607D7-F45C-45F6-932D-9F5899968B93}")
  // The categories of income reports.
  virtual IntfPtr<IKel_FJM_CategoryItems> GetCategoryItems() = 0;
  // The categories of schedules.
  virtual IntfPtr<IKel_FJM_CategoryItems> GetFBCategoryItems() = 0;
  // The declaration manager, made on the first call and kept for the
  // manager's life; it is not a service of its own.
  virtual IntfPtr<IFJMDeclareManager> GetDeclareManager() = 0;
  // Returns the report managers, the declaration manager and the
  // equity-transfer schedules to their state before loading; 0, or -1 after a
  // logged failure.
  virtual int32_t ReSet() = 0;
};
