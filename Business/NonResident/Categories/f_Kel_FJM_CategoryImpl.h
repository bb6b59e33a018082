#pragma once

// The report-category manager and its categories and reports.

#include "f_Kel_FJM_CategoryIntf.h"

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/Items.h"

class TXMLRepType;

class TKel_FJM_ReportItem : public TInterfaced<TBusinessObject, IKel_FJM_ReportItem> {
  BREVIK_PUBLISHED(TKel_FJM_ReportItem, TBusinessObject)

 public:
  QString GetName() override { return FName; }
  QString GetCode() override { return FCode; }
  bool GetEnable() override { return FEnable; }
  IntfPtr<IBusinessObject> GetTaxItemManager() override;
  QString GetNbFuncCode() override { return FNbFuncCode; }
  void SetName(const QString& value) override { FName = value; }
  void SetCode(const QString& value) override { FCode = value; }
  void SetEnable(bool value) override { FEnable = value; }
  void SetNbFuncCode(const QString& value) override { FNbFuncCode = value; }
  void SetTaxItemManager(IBusinessObject* manager) override { FManager = manager; }
  void BeginUpdate() override { FUpdating = true; }
  void EndUpdate() override { FUpdating = false; }
  // Also takes the source's manager.
  void AssignFrom(IBusinessObject* source) override;

 private:
  QString FName;
  QString FCode;
  bool FEnable = false;
  QString FNbFuncCode;
  IntfPtr<IBusinessObject> FManager;
  bool FUpdating = false;
};

// The typed lists: TList is the list's interface, TItem the items' and
// TItemClass the class NewItem makes; codeCase tells how IndexOfCode compares.
template <class TList, class TItem, class TItemClass, Qt::CaseSensitivity codeCase>
class TKel_FJM_TypedItems : public TInterfaced<TItems, TList> {
 public:
  using TItems::Add;
  using TItems::GetItem;

  IntfPtr<TItem> GetItem(int index) override;
  int IndexOf(TItem* item) override;
  int IndexOfName(const QString& name) override;
  int IndexOfCode(const QString& code) override;
  IntfPtr<TItem> NewItem() override;
  int Add(TItem* item) override { return TItems::Add(item); }
  // Raises EListError when index is not within 0 .. count.
  void Insert(int index, TItem* item) override;
  int Remove(TItem* item) override;
  void Assign(IKel_FJM_TypedItems<TItem>* source, bool clearFirst) override;
};

using TKel_FJM_ReportItems =
    TKel_FJM_TypedItems<IKel_FJM_ReportItems, IKel_FJM_ReportItem, TKel_FJM_ReportItem, Qt::CaseSensitive>;

class TKel_FJM_CategoryItem : public TInterfaced<TBusinessObject, IKel_FJM_CategoryItem> {
  BREVIK_PUBLISHED(TKel_FJM_CategoryItem, TBusinessObject)

 public:
  TKel_FJM_CategoryItem();
  QString GetName() override { return FName; }
  QString GetCode() override { return FCode; }
  bool GetEnable() override { return AnyReportEnabled(); }
  IntfPtr<IKel_FJM_ReportItems> GetReportItems() override { return FReportItems; }
  IntfPtr<IKel_FJM_ReportItems> NewReportItems() override;
  void SetName(const QString& value) override { FName = value; }
  void SetCode(const QString& value) override { FCode = value; }
  // Also appends a copy of every report of the source to its own.
  void AssignFrom(IBusinessObject* source) override;

 protected:
  ~TKel_FJM_CategoryItem() override;

 private:
  bool AnyReportEnabled() const;

  QString FName;
  QString FCode;
  IntfPtr<IKel_FJM_ReportItems> FReportItems;
};

using TKel_FJM_CategoryItems =
    TKel_FJM_TypedItems<IKel_FJM_CategoryItems, IKel_FJM_CategoryItem, TKel_FJM_CategoryItem, Qt::CaseInsensitive>;

class TKel_FJM_CategoryManager : public TInterfaced<TBusinessObject, IKel_FJM_CategoryManager> {
  BREVIK_PUBLISHED(TKel_FJM_CategoryManager, TBusinessObject)

 public:
  // Loads the configuration.
  TKel_FJM_CategoryManager();

  IntfPtr<IKel_FJM_CategoryItems> GetCategoryItems() override { return FCategories; }
  IntfPtr<IKel_FJM_CategoryItems> GetFBCategoryItems() override { return FFBCategories; }
  IntfPtr<IFJMDeclareManager> GetDeclareManager() override;
  int32_t ReSet() override;

 protected:
  ~TKel_FJM_CategoryManager() override;

 private:
  // True when the configuration was read to its end; a failure is logged and
  // keeps what was built before it.
  bool LoadItemFromXML();
  void LoadCategories(const TXMLRepType& repType, IKel_FJM_CategoryItems* categories, bool incomeReports,
                      const QStringList& hiddenCaptions);

  IntfPtr<IKel_FJM_CategoryItems> FCategories;
  IntfPtr<IKel_FJM_CategoryItems> FFBCategories;
  IntfPtr<IFJMDeclareManager> FDeclareManager;
};
