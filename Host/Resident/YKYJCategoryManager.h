/*
 * Declares the object that hands out the resident report's managers. The kinds' getters differ
 * only in the kind they pass to Manager, which fills that kind's slot on first use; the other
 * managers have a field of their own. Callers share the instances, so what one of them changes in
 * a manager is what the next one finds.
 */
#pragma once

// The category manager of the resident prepayment report: the ten kinds'
// managers and the declaration manager, each made on first request.

#include "YKYJManagerKind.h"

#include "Common/Framework/YKYJTaxItemManagerIntf.h"

class TKel_YKYJ_CategoryManager : public TInterfaced<TBusinessObject, IKel_YKYJ_CategoryManager> {
  BREVIK_PUBLISHED(TKel_YKYJ_CategoryManager, TBusinessObject)

 public:
  TKel_YKYJ_CategoryManager();

  IntfPtr<IKel_YKYJ_TaxItemManager> GetGZXJManager() override { return Manager(ykGZXJ); }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetLWBCManager() override { return Manager(ykLWBC); }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetGCSDManager() override { return Manager(ykGCSD); }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetTXQSDManager() override { return Manager(ykTXQSD); }
  IntfPtr<IBusinessObject> GetJMXXManager() override;
  IntfPtr<IBusinessObject> GetSYJKBXManager() override;
  IntfPtr<IBusinessObject> GetSYYLBXManager() override;
  // YKYJQueryManager.cpp
  IntfPtr<IBusinessObject> GetQueryManager() override;
  // YKYJZBXManager.cpp
  IntfPtr<IBusinessObject> GetZBXSYJKBXManager() override;
  IntfPtr<IBusinessObject> GetZBXSYYLBXManager() override;
  IntfPtr<IKel_DeclareManager> GetDeclareManager() override;
  IntfPtr<IBusinessObject> GetCalcItemManager() override;
  int32_t Init() override;
  IntfPtr<IKel_YKYJ_TaxItemManager> GetQNJManager() override { return Manager(ykQNJ); }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetNJLQManager() override { return Manager(ykNJLQ); }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetTQTXManager() override { return Manager(ykTQTX); }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetJCHTManager() override { return Manager(ykJCHT); }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetGQJLManager() override { return Manager(ykGQJL); }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetLWBCAccumulateManager() override { return Manager(ykLWBCAccumulate); }
  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }

 private:
  // Takes a kind below ykCount, the length of FManagers, and gives null when the manager could not
  // be made.
  IntfPtr<IKel_YKYJ_TaxItemManager> Manager(TYKYJKind kind);

  // Init empties this list before it starts; Manager does not.
  IntfPtr<IErrorInfo> FErrorInfo;
  // A slot is null until its kind is first asked for, and Init goes by that to pass over kinds not
  // in use.
  IntfPtr<IKel_YKYJ_TaxItemManager> FManagers[ykCount];
  // Made by its getter or by Init, whichever comes first.
  IntfPtr<IKel_DeclareManager> FDeclareManager;
  IntfPtr<IBusinessObject> FCalcItemManager;
  IntfPtr<IBusinessObject> FQueryManager;
  IntfPtr<IBusinessObject> FJMXXManager;
  IntfPtr<IBusinessObject> FSYJKBXManager;
  IntfPtr<IBusinessObject> FSYYLBXManager;
  IntfPtr<IBusinessObject> FZBXSYJKBXManager;
  IntfPtr<IBusinessObject> FZBXSYYLBXManager;
};
