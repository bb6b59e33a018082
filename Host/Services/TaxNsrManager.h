#pragma once

// The host's taxpayer store over the register NSRJCXXZB of the local database:
// reading and saving here, the checks and the delete rule of persons in
// TaxNsrManagerPersons.cpp, the report to the tax office in TaxNsrManagerReport.cpp.

#include "NsrItem.h"
#include "RegisterPrefetch.h"

#include <memory>

#include "Common/Framework/TaxNsrManagerIntf.h"

class TTaxNsrManager final : public TInterfaced<TBusinessObject, ITaxNsrManager> {
 public:
  IntfPtr<IErrorInfo> GetErrorInfo() override;
  IntfPtr<INsrItems> GetNsrItems() override;
  IntfPtr<INsrItems> GetKeyedNsrItems() override { return GetNsrItems(); }
  IntfPtr<INsrItems> NewNsrItems() override { return IntfPtr<INsrItems>(new TNsrItems()); }
  IntfPtr<INsrItem> NewNsrItem() override { return IntfPtr<INsrItem>(new TNsrItem()); }
  IntfPtr<INsrQueryCondition> NewQueryCondition() override {
    return IntfPtr<INsrQueryCondition>(new TNsrQueryCondition());
  }
  int32_t QueryNsrItems(INsrItems* items, int32_t clear, int32_t reserved, IQueryCondition* condition) override;
  void FindNsrItem(const QString& nsrid, IntfPtr<INsrItem>& item) override;
  QString GetNsrValue(INsrItem* item, const QString& name) override;
  void SetNsrValue(INsrItem* item, const QString& name, const QString& value) override;
  int32_t SaveNsrItems(INsrItems* items, const QString& options, int32_t reserved1, int32_t reserved2) override;
  int32_t Reload(QString& message, IProgressView* progress) override;
  void Reset() override;
  QString GetIncomeMonth() override;
  void SetIncomeMonth(const QString& month) override { FIncomeMonth = month; }
  int32_t GetUnsentCount() override;
  int32_t GetUnverifiedCount() override;
  int32_t VerifyNsrItem(INsrItem* item, QString& message, const QString& options) override;
  bool CanDeleteNsrItem(INsrItem* item, QString& reason) override;
  int32_t ReportNsrItems(IProgressView* progress) override;
  bool HasUnsentPersons() override;
  void PrefetchNsrItems() override;

 private:
  // A stored person whose reported data changes is to be reported again (TaxNsrManagerPersons.cpp).
  void ResetReportState(INsrItem& person);
  // Why the register cannot take a person as the option text says (EDITSTATE,
  // EDITGH); empty when it can (TaxNsrManagerPersons.cpp).
  QString RegisterConflict(INsrItem& item, const QString& options);
  int32_t DoReportNsrItems(IProgressView* progress);  // TaxNsrManagerReport.cpp

  // Reads the current agent's register; false with the reason in the error list.
  bool LoadRegister(IntfPtr<INsrItems>& items);
  // The register read ahead, when it is what a read now would give.
  bool TakePrefetched(IntfPtr<INsrItems>& items);
  int32_t CountWhere(bool (*test)(INsrItem&));

  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<INsrItems> FRegister;
  std::unique_ptr<TRegisterPrefetch> FPrefetch;
  QString FIncomeMonth;
};

class IDBMechanism;
// Reads an agent's register from the database; false with the reason in error.
bool ReadRegister(IDBMechanism& db, int32_t agent, IntfPtr<INsrItems>& items, QString& error);

// Enters the taxpayer store into the host class table.
void RegisterTaxNsrClasses();
