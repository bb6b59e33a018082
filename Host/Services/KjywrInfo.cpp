#include "KjywrInfo.h"

QString TKjywrInfo::GetNSRSBH() {
  const QString own = Field("NSRSBH");
  return own.isEmpty() ? GetKJYWRBM() : own;
}

void TKjywrInfo::AssignFrom(IKjywrInfo* other) {
  if (!other || other == this) return;
  if (auto* record = dynamic_cast<TKjywrInfo*>(other)) {
    FFields = record->FFields;
    return;
  }
  // A record of another kind: its typed values.
  FFields.clear();
  SetKJYWRID(other->GetKJYWRID());
  SetKJYWRBM(other->GetKJYWRBM());
  SetNSRSBH(other->GetNSRSBH());
  SetNSRMC(other->GetNSRMC());
  SetDJXH(other->GetDJXH());
  SetSWDJZH(other->GetSWDJZH());
  SetDZBSZH(other->GetDZBSZH());
  SetZGSWJG(other->GetZGSWJG());
}

IntfPtr<IKjywrInfo> TKjywrInfos::GetItem(int32_t index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return FItems[static_cast<size_t>(index)];
}

int32_t TKjywrInfos::Add(IKjywrInfo* company) {
  FItems.emplace_back(company);
  return GetCount() - 1;
}

int32_t TKjywrInfos::IndexOfKJYWRID(int32_t id) {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (FItems[static_cast<size_t>(i)]->GetKJYWRID() == id) return i;
  return -1;
}

int32_t TKjywrInfos::IndexOfKJYWRBM(const QString& code) {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (FItems[static_cast<size_t>(i)]->GetKJYWRBM() == code) return i;
  return -1;
}
