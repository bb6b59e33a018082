#pragma once

#include "Common/Framework/KjywrInfoIntf.h"
#include "Platform/InterfacedObject.h"

#include <QHash>

#include <vector>

// A withholding-agent record: the columns of KJYWRXXB by name, as texts.
class TKjywrInfo final : public TInterfaced<TInterfacedObject, IKjywrInfo> {
 public:
  int32_t GetKJYWRID() override { return Field("KJYWRID").toInt(); }
  void SetKJYWRID(int32_t id) override { SetFieldText(QStringLiteral("KJYWRID"), QString::number(id)); }
  QString GetKJYWRBM() override { return Field("KJYWRBM"); }
  void SetKJYWRBM(const QString& code) override { SetFieldText(QStringLiteral("KJYWRBM"), code); }
  // The taxpayer number is the agent's code unless a number of its own was set.
  QString GetNSRSBH() override;
  void SetNSRSBH(const QString& number) override { SetFieldText(QStringLiteral("NSRSBH"), number); }
  QString GetNSRMC() override { return Field("KJYWRMC"); }
  void SetNSRMC(const QString& name) override { SetFieldText(QStringLiteral("KJYWRMC"), name); }
  QString GetDJXH() override { return Field("DJXH"); }
  void SetDJXH(const QString& djxh) override { SetFieldText(QStringLiteral("DJXH"), djxh); }
  QString GetSWDJZH() override { return Field("SWDJZH"); }
  void SetSWDJZH(const QString& number) override { SetFieldText(QStringLiteral("SWDJZH"), number); }
  QString GetDZBSZH() override { return Field("DZBSZH"); }
  void SetDZBSZH(const QString& account) override { SetFieldText(QStringLiteral("DZBSZH"), account); }
  QString GetZGSWJG() override { return Field("ZGSWJG"); }
  void SetZGSWJG(const QString& code) override { SetFieldText(QStringLiteral("ZGSWJG"), code); }
  QString GetFieldText(const QString& column) override { return FFields.value(column.toUpper()); }
  void SetFieldText(const QString& column, const QString& text) override { FFields.insert(column.toUpper(), text); }
  void AssignFrom(IKjywrInfo* other) override;

  const QHash<QString, QString>& Fields() const { return FFields; }

 private:
  QString Field(const char* column) const { return FFields.value(QLatin1String(column)); }

  QHash<QString, QString> FFields;
};

class TKjywrInfos final : public TInterfaced<TInterfacedObject, IKjywrInfos> {
 public:
  int32_t GetCount() override { return static_cast<int32_t>(FItems.size()); }
  IntfPtr<IKjywrInfo> GetItem(int32_t index) override;
  int32_t Add(IKjywrInfo* company) override;
  void Clear() override { FItems.clear(); }
  int32_t IndexOfKJYWRID(int32_t id) override;
  int32_t IndexOfKJYWRBM(const QString& code) override;

 private:
  std::vector<IntfPtr<IKjywrInfo>> FItems;
};
