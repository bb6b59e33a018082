#pragma once

#include "Common/Framework/DBMechanismIntf.h"
#include "Platform/InterfacedObject.h"

#include <QHash>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct sqlite3_stmt;

// The named parameters of a query or command.
class TDBParams final : public TInterfaced<TInterfacedObject, IDBParams> {
 public:
  // Which value each parameter of one prepared statement takes, worked out
  // once for the statement and the names set so far, so that a loop that
  // runs the statement for many rows does not match names on every row.
  class TBindMap {
   public:
    void Reset() { FStmt = nullptr; }

   private:
    friend class TDBParams;
    const sqlite3_stmt* FStmt = nullptr;
    uint64_t FLayout = 0;
    std::vector<int> FSlots;  // by parameter index - 1; -1 for a name without a value
  };

  void Clear() override;
  int32_t GetCount() override { return static_cast<int32_t>(FParams.size()); }
  void SetParam(const QString& name, const QVariant& value) override;
  void SetTextParam(const QString& name, const QString& value) override { SetParam(name, QVariant(value)); }
  void SetBlobParam(const QString& name, const QByteArray& value) override { SetParam(name, QVariant(value)); }
  int32_t IndexOfParam(const QString& name) override;
  void SetParamAt(int32_t index, const QVariant& value) override;
  void SetIntegerAt(int32_t index, qlonglong value) override { SetTypedAt(index, value); }
  void SetFloatAt(int32_t index, double value) override { SetTypedAt(index, value); }
  void SetTextAt(int32_t index, const QString& value) override { SetTypedAt(index, value); }

  // Binds every parameter that the statement names; the others stay NULL.
  // False with the reason when a value cannot be bound. A map kept with a
  // prepared statement spares the matching of names on later runs.
  bool Bind(sqlite3_stmt* stmt, QString& error, TBindMap* map = nullptr) const;
  // Whether the map still fits the statement and these names: a run binds
  // then the same parameters as the run before, and the others are still NULL.
  bool Fits(const sqlite3_stmt* stmt, const TBindMap& map) const { return map.FStmt == stmt && map.FLayout == FLayout; }

 private:
  int SlotOf(const QString& bareName) const;
  QVariant& ValueAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= FParams.size()) ThrowIndexError(index);
    return FParams[static_cast<size_t>(index)].second;
  }
  [[noreturn]] static void ThrowIndexError(int32_t index);
  // Overwrites a value of the same type in place (a save sets every column
  // of every row); another is replaced.
  template <class T>
  void SetTypedAt(int32_t index, const T& value) {
    ValueAt(index).setValue(value);
  }
  void MapStatement(sqlite3_stmt* stmt, TBindMap& map) const;

  std::vector<std::pair<QString, QVariant>> FParams;  // names without their prefix
  // The UTF-8 of each text parameter as last bound, read by the database in place.
  mutable std::vector<std::string> FTexts;
  // Every spelling a name was looked up by, to its slot; names ignore case.
  mutable QHash<QString, int> FSlotByName;
  uint64_t FLayout = 1;  // changes whenever a name is added or the list cleared
};
