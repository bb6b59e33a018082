#pragma once

// The resident query manager: the insurance records of the agent's persons
// downloaded through "J103" into Kel_YKYJ_ZBXSYJKBX (health) and
// Kel_YKYJ_ZBXSYYLBX (pension).

#include "Common/Framework/YKYJQueryManagerIntf.h"

class TKel_YKYJ_QueryManager : public TInterfaced<TBusinessObject, IKel_YKYJ_QueryManager> {
  BREVIK_PUBLISHED(TKel_YKYJ_QueryManager, TBusinessObject)

 public:
  TKel_YKYJ_QueryManager();

  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  int32_t DownloadInsuranceInfo(const QString& passwordDigest, int32_t kind, int32_t reserved) override;

 private:
  IntfPtr<IErrorInfo> FErrorInfo;
};
