/*
 * Publishes the fields of a company record under their property names and finds records in a list
 * by id or code. Both searches go through IndexWhere, which walks the list from the start using
 * GetKjywrInfo.
 */
#include "KjywrInfo.h"

// Each name is the member's without its leading F, so "FRDB" belongs to FFRDB and "FBMSBBABZ" to
// FFBMSBBABZ. A new member is not published until it gets a line here.
BREVIK_PROPERTIES(TKjywrInfo) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("KJYWRBM", &Self::FKJYWRBM);
  Field("SBMS", &Self::FSBMS);
  Field("YXBZ", &Self::FYXBZ);
  Field("KJYWRMC", &Self::FKJYWRMC);
  Field("DZBSZH", &Self::FDZBSZH);
  Field("SWDJZH", &Self::FSWDJZH);
  Field("ZGSWJG", &Self::FZGSWJG);
  Field("ZGSWJGMC", &Self::FZGSWJGMC);
  Field("DJXH", &Self::FDJXH);
  Field("XJHZBZ", &Self::FXJHZBZ);
  Field("LXDZ", &Self::FLXDZ);
  Field("LXDH", &Self::FLXDH);
  Field("YZBM", &Self::FYZBM);
  Field("DZXX", &Self::FDZXX);
  Field("CWFZR", &Self::FCWFZR);
  Field("FRDB", &Self::FFRDB);
  Field("HYDM", &Self::FHYDM);
  Field("HYMC", &Self::FHYMC);
  Field("JJLX", &Self::FJJLX);
  Field("JJLXMC", &Self::FJJLXMC);
  Field("GSGBZE", &Self::FGSGBZE);
  Field("BSRXM", &Self::FBSRXM);
  Field("SFTDHY", &Self::FSFTDHY);
  Field("XSJGDM", &Self::FXSJGDM);
  Field("DWLSGX_DM", &Self::FDWLSGX_DM);
  Field("ZGSWSKFJ_DM", &Self::FZGSWSKFJ_DM);
  Field("SSGLY_DM", &Self::FSSGLY_DM);
  Field("NJBABZ", &Self::FNJBABZ);
  Field("NJLQBABZ", &Self::FNJLQBABZ);
  Field("GXBZ", &Self::FGXBZ);
  Field("LXR", &Self::FLXR);
  Field("QQHM", &Self::FQQHM);
  Field("DLFWDQSJ", &Self::FDLFWDQSJ);
  Field("SFZDGS", &Self::FSFZDGS);
  Field("DJXHGHBZ", &Self::FDJXHGHBZ);
  Field("FBMSBBABZ", &Self::FFBMSBBABZ);
  Field("KJYWRBM_OLD", &Self::FKJYWRBM_OLD);
  Field("SWGLM", &Self::FSWGLM);
  Field("SFTFDW", &Self::FSFTFDW);
  Field("ZGSWSKFJ_MC", &Self::FZGSWSKFJ_MC);
  Field("KZZTDJLX_DM", &Self::FKZZTDJLX_DM);
  Field("KZZTDJLX_MC", &Self::FKZZTDJLX_MC);
  Field("DJRQ", &Self::FDJRQ);
  Field("JDXZDM", &Self::FJDXZDM);
  Field("YHM", &Self::FYHM);
  Field("ZCLY", &Self::FZCLY);
  Field("GXSJ", &Self::FGXSJ);
  Field("SFSS", &Self::FSFSS);
  Field("REGISTETIME", &Self::FREGISTETIME);
  Field("FBMSBSFQY", &Self::FFBMSBSFQY);
  Field("BMBH", &Self::FBMBH);
  Field("BMMC", &Self::FBMMC);
  Field("BZ", &Self::FBZ);
  Field("NSRBM", &Self::FNSRBM);
  Field("ZCDZXZQHSZ_DM", &Self::FZCDZXZQHSZ_DM);
  Field("NSRZT_MC", &Self::FNSRZT_MC);
  Field("BTFDWLIST", &Self::FBTFDWLIST);
  Field("XZBZ", &Self::FXZBZ);
}

IntfPtr<IKjywrInfo> TKjywrInfos::GetKjywrInfo(int32_t index) {
  IntfPtr<IInterface> item;
  GetItem(index, item);
  return item.As<IKjywrInfo>();
}

// An item that yields no company is passed over but keeps its place in the numbering. With the ids
// 7, 9, 9 a search for 9 returns 1, the first of the duplicates; an empty list returns -1.
template <class F>
int32_t TKjywrInfos::IndexWhere(F match) {
  for (int32_t i = 0; i < GetCount(); ++i) {
    const IntfPtr<IKjywrInfo> company = GetKjywrInfo(i);
    if (company && match(*company)) return i;
  }
  return -1;
}

// A record whose id was never set has 0, so searching for 0 finds the first such record.
int32_t TKjywrInfos::IndexOfKJYWRID(int32_t id) {
  return IndexWhere([id](IKjywrInfo& company) { return company.GetKJYWRID() == id; });
}

// The comparison is exact, including case and blanks. GetNSRSBH reads the same field as
// GetKJYWRBM, so this search finds a record by that number as well.
int32_t TKjywrInfos::IndexOfKJYWRBM(const QString& code) {
  return IndexWhere([&code](IKjywrInfo& company) { return company.GetKJYWRBM() == code; });
}
