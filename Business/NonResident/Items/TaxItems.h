#pragma once

#include "TaxItemsIntf.h"

#include "Platform/InterfacedObject.h"

#include <QByteArray>
#include <QHash>

#include <memory>
#include <vector>

class TKel_FJM_TaxItems : public TInterfaced<TInterfacedObject, IKel_FJM_TaxItems> {
 public:
  TKel_FJM_TaxItems() = default;
  ~TKel_FJM_TaxItems() override;

  void GetItem(int index, IntfPtr<IInterface>& item) override;
  int GetCount() override { return static_cast<int>(FEntries.size()); }
  TItemsNotifyEvent GetOnNotify() override { return FOnNotify; }
  void SetOnNotify(const TItemsNotifyEvent& handler) override { FOnNotify = handler; }
  void SetItem(int index, IInterface* item) override;
  TObject* GetObject() override { return this; }
  void Clear() override;
  void Delete(int index) override;
  void Exchange(int index1, int index2) override;
  int Add(IInterface* item) override;

  void GetTaxItem(int index, IntfPtr<IKel_FJM_TaxItem>& item) override;
  void GetTableName(QString& name) override { name = FTableName; }
  bool GetIndexed() override { return FIndexed; }
  void SetTaxItem(int index, IKel_FJM_TaxItem* item) override;
  void SetTableName(const QString& name) override { FTableName = name; }
  void SetIndexed(bool value) override { FIndexed = value; }
  int IndexOf(IKel_FJM_TaxItem* item) override;
  int IndexOfKey(const QString& key) override;
  int IndexOfNSRID(const QString& nsrId) override;
  int IndexOfSDXM(const QString& sdxm, int n) override;
  int IndexOfNsrSDXM(const QString& sdxm, const QString& nsrId, int n) override;
  int AddTaxItem(IKel_FJM_TaxItem* item) override;
  void Insert(int index, IKel_FJM_TaxItem* item) override;
  int Remove(IKel_FJM_TaxItem* item) override;
  int SortBy(const QString& propName, const QString& propName2, bool ascending, bool flag) override;

 protected:
  // Fills both indices anew when they are stale and the list is indexed.
  virtual void RebuildIndex();

 private:
  struct TEntry {
    QByteArray Key;
    IntfPtr<IKel_FJM_TaxItem> Item;
  };

  TEntry& EntryAt(int index);
  void Notify(TEntry* entry, TListNotification action);
  int NthMatch(int n, const std::function<bool(IKel_FJM_TaxItem*)>& matches);

  std::vector<std::unique_ptr<TEntry>> FEntries;
  QHash<QString, int> FKeyIndex;    // upper-cased unique key -> position
  QHash<QString, int> FNsrIdIndex;  // upper-cased NSRID -> position
  bool FIndexed = true;
  // The indexes are built by the first look-up and kept up to date from
  // then on, so that a list nobody looks up in (a load, an import) builds none.
  bool FStale = true;
  QString FTableName;
  TItemsNotifyEvent FOnNotify;
};
