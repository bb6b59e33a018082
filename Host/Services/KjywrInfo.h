#pragma once

#include "Common/Framework/KjywrInfoIntf.h"
#include "Platform/Currency.h"
#include "Platform/DateTime.h"

// A withholding-agent record: the columns of the company tables KJYWRXXB and
// KJYWRXXBMFB as published properties, and what the company download keeps
// beside them.
class TKjywrInfo final : public TInterfaced<TBusinessObject, IKjywrInfo> {
  BREVIK_PUBLISHED(TKjywrInfo, TBusinessObject)

 public:
  int32_t GetKJYWRID() override { return FKJYWRID; }
  void SetKJYWRID(int32_t id) override { FKJYWRID = id; }
  QString GetKJYWRBM() override { return FKJYWRBM; }
  void SetKJYWRBM(const QString& code) override { FKJYWRBM = code; }
  QString GetNSRSBH() override { return FKJYWRBM; }
  void SetNSRSBH(const QString& number) override { FKJYWRBM = number; }
  QString GetNSRMC() override { return FKJYWRMC; }
  void SetNSRMC(const QString& name) override { FKJYWRMC = name; }
  QString GetDJXH() override { return FDJXH; }
  void SetDJXH(const QString& djxh) override { FDJXH = djxh; }
  QString GetSWDJZH() override { return FSWDJZH; }
  void SetSWDJZH(const QString& number) override { FSWDJZH = number; }
  QString GetDZBSZH() override { return FDZBSZH; }
  void SetDZBSZH(const QString& account) override { FDZBSZH = account; }
  QString GetZGSWJG() override { return FZGSWJG; }
  void SetZGSWJG(const QString& code) override { FZGSWJG = code; }
  int32_t GetDeclareMode() override { return FSBMS; }
  void SetDeclareMode(int32_t mode) override { FSBMS = mode; }
  bool GetYXBZ() override { return FYXBZ; }
  bool IsGroupAgent() override { return FSFSS; }

 private:
  int32_t FKJYWRID = 0;
  QString FKJYWRBM;
  int32_t FSBMS = 0;
  bool FYXBZ = false;
  QString FKJYWRMC;
  QString FDZBSZH;
  QString FSWDJZH;
  QString FZGSWJG;
  QString FZGSWJGMC;
  QString FDJXH;
  QString FXJHZBZ;
  QString FLXDZ;
  QString FLXDH;
  QString FYZBM;
  QString FDZXX;
  QString FCWFZR;
  QString FFRDB;
  QString FHYDM;
  QString FHYMC;
  QString FJJLX;
  QString FJJLXMC;
  Currency FGSGBZE;
  QString FBSRXM;
  QString FSFTDHY;
  QString FXSJGDM;
  QString FDWLSGX_DM;
  QString FZGSWSKFJ_DM;
  QString FSSGLY_DM;
  int32_t FNJBABZ = 0;
  int32_t FNJLQBABZ = 0;
  int32_t FGXBZ = 0;
  QString FLXR;
  QString FQQHM;
  TDateTime FDLFWDQSJ;
  int32_t FSFZDGS = 0;
  int32_t FDJXHGHBZ = 0;
  int32_t FFBMSBBABZ = 0;
  QString FKJYWRBM_OLD;
  QString FSWGLM;
  int32_t FSFTFDW = 0;
  QString FZGSWSKFJ_MC;
  QString FKZZTDJLX_DM;
  QString FKZZTDJLX_MC;
  TDate FDJRQ;
  QString FJDXZDM;
  QString FYHM;
  QString FZCLY;
  TDateTime FGXSJ;
  bool FSFSS = false;
  TDateTime FREGISTETIME;
  bool FFBMSBSFQY = false;
  QString FBMBH;
  QString FBMMC;
  QString FBZ;

  // Kept by the company download and not stored: the taxpayer code, the
  // region code of the registered address, the taxpayer status name, the
  // registration numbers of the departments filing on their own (joined by
  // ","), and XZBZ, 1 once the record was filled from a download.
  QString FNSRBM;
  QString FZCDZXZQHSZ_DM;
  QString FNSRZT_MC;
  QString FBTFDWLIST;
  int32_t FXZBZ = 0;
};

class TKjywrInfos final : public TInterfaced<TItems, IKjywrInfos> {
 public:
  IntfPtr<IKjywrInfo> GetKjywrInfo(int32_t index) override;
  int32_t IndexOfKJYWRID(int32_t id) override;
  int32_t IndexOfKJYWRBM(const QString& code) override;

 private:
  // The index of the first company for which match holds, or -1.
  template <class F>
  int32_t IndexWhere(F match);
};
