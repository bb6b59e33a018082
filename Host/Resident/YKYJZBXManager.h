#pragma once

// The downloaded insurance lists, one family told apart by a row of data
// (YKYJZBXManager.cpp): the records of the kind's table, and their deduction
// into the month's items and the kind's schedule.

#include "YKYJZBXItems.h"

struct TYKYJZBXKind;

class TKel_YKYJ_ZBXManager final : public TInterfaced<TBusinessObject, IKel_YKYJ_ZBXManager> {
  BREVIK_PUBLISHED(TKel_YKYJ_ZBXManager, TBusinessObject)

 public:
  // kind 0 health policies, 1 pension vouchers.
  explicit TKel_YKYJ_ZBXManager(int kind);

  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  IntfPtr<IKel_YKYJ_ZBXQueryCondition> GetQueryCondition() override;
  int32_t LoadObjects(IntfPtr<IKel_YKYJ_ZBXItems>& items, IKel_YKYJ_ZBXQueryCondition* condition,
                      IProgressView* progress) override;
  IntfPtr<IKel_YKYJ_ZBXItems> NewItems() override;
  QString GetDKZTText(const QString& dkzt) override;
  int32_t AutoDeduct(IKel_YKYJ_ZBXItems* items, const QString& sdxm, IProgressView* progress) override;
  int32_t GetDownloadedItems(IntfPtr<IKel_YKYJ_ZBXItems>& items, IProgressView* progress) override;
  // YKYJZBXManagerExport.cpp
  int32_t ExportObjects(IKel_YKYJ_ZBXItems* items, const QString& fileName, IInterface* reserved) override;
  int32_t PrintObjects(IKel_YKYJ_ZBXItems* items, int32_t reserved) override;

 private:
  QString Method(const char* name) const;
  int32_t Load(IntfPtr<IKel_YKYJ_ZBXItems>& items, IKel_YKYJ_ZBXQueryCondition* condition);

  const TYKYJZBXKind& FKind;
  IntfPtr<IErrorInfo> FErrorInfo;
};
