#pragma once

// The list in which a manager keeps tax items: looked up by unique key and by
// taxpayer, and sorted by any property.

#include "TaxItemIntf.h"

#include "Common/Framework/Items.h"

class IKel_FJM_TaxItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{03A853D0-2860-4653-9841-2CBBC4784275}")
  // None outside the list.
  virtual void GetTaxItem(int index, IntfPtr<IKel_FJM_TaxItem>& item) = 0;
  virtual void GetTableName(QString& name) = 0;
  virtual bool GetIndexed() = 0;
  // Replaces the reference; the key and the indices stay as they were.
  virtual void SetTaxItem(int index, IKel_FJM_TaxItem* item) = 0;
  virtual void SetTableName(const QString& name) = 0;
  // When set, added items are entered into the key and taxpayer indices.
  virtual void SetIndexed(bool value) = 0;
  // The first position of the same object; -1 when absent.
  virtual int IndexOf(IKel_FJM_TaxItem* item) = 0;
  // By unique key or taxpayer identifier, without regard to case; the entry
  // added last wins; -1 when absent or, for keys, when the list is not indexed.
  virtual int IndexOfKey(const QString& key) = 0;
  virtual int IndexOfNSRID(const QString& nsrId) = 0;
  // The position of the (n+1)-th item of the income item (and taxpayer); -1 when fewer.
  virtual int IndexOfSDXM(const QString& sdxm, int n) = 0;
  virtual int IndexOfNsrSDXM(const QString& sdxm, const QString& nsrId, int n) = 0;
  // Appends the item under its unique key; its position.
  virtual int AddTaxItem(IKel_FJM_TaxItem* item) = 0;
  // An indexed list refuses, silently, an item whose key it already holds.
  virtual void Insert(int index, IKel_FJM_TaxItem* item) = 0;
  // The position the item had, or -1.
  virtual int Remove(IKel_FJM_TaxItem* item) = 0;
  // Sorts by the property (the second name is only checked to exist); 0, or
  // -1 for an empty list or an unknown property. The last flag is not used.
  virtual int SortBy(const QString& propName, const QString& propName2, bool ascending, bool flag) = 0;
};
