#pragma once

#include "Common/Framework/DBMechanismIntf.h"
#include "Platform/InterfacedObject.h"

#include <utility>
#include <vector>

struct sqlite3_stmt;

// The named parameters of a query or command.
class TDBParams final : public TInterfaced<TInterfacedObject, IDBParams> {
 public:
  void Clear() override { FParams.clear(); }
  int32_t GetCount() override { return static_cast<int32_t>(FParams.size()); }
  void SetParam(const QString& name, const QVariant& value) override;
  void SetTextParam(const QString& name, const QString& value) override { SetParam(name, QVariant(value)); }
  void SetBlobParam(const QString& name, const QByteArray& value) override { SetParam(name, QVariant(value)); }

  // Binds every parameter that the statement names; the others stay NULL.
  // False with the reason when a value cannot be bound.
  bool Bind(sqlite3_stmt* stmt, QString& error) const;

 private:
  std::vector<std::pair<QString, QVariant>> FParams;  // names without their prefix
};
