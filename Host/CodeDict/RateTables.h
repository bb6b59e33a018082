#pragma once

// The rate tables of the income items: which table taxes an income item
// under a table kind from a month on, and the progressive rows of each table.

#include "CodeDict.h"

#include <map>
#include <optional>
#include <vector>

class TSDXMParamCodeDict final : public TInterfaced<TCodeDict, ISDXMParamCodeDict> {
 public:
  TSDXMParamCodeDict(const TCodeDictFile& file, IntfPtr<TZHCSCodeDict> amounts);

  int32_t CalcTaxByTable(const QString& sdxm, Currency& tax, Currency base, Currency& rate, Currency& quick,
                         const QString& month, const QString& tableKind, int32_t flags) override;
  int32_t GetRateByTable(int32_t tableKind, const QString& month, double base, Currency& rate,
                         Currency& quick) override;
  Currency GetDefaultRate(const QString& sdxm, const QString& month) override;
  bool IsUnifiedDeductionMonth(const QString& month) override;
  QString GetRateList(const QString& sdxm, const QString& month) override;

 private:
  // One row: the rate and quick deduction of a taxable income up to the bound.
  struct TRateRow {
    std::optional<Currency> UpTo;  // none: above the row before
    Currency Percent;
    Currency Quick;
  };
  using TRateTable = std::vector<TRateRow>;
  // A table as an income item uses it: on a share of the base (the base
  // divided by the divisor), the tax of the share times the divisor.
  struct TTableUse {
    const TRateTable* Table = nullptr;
    int Divisor = 1;
  };

  // The use of the income item ("*" for every item) under the kind in the month.
  const TTableUse* FindUse(const QString& sdxm, const QString& tableKind, const QString& month) const;
  const TTableUse* FindUseOfKey(const QString& key, const QString& month) const;
  // The table that gives an income item's default rate and rate list.
  const TRateTable* DefaultTable(const QString& sdxm, const QString& month) const;
  static const TRateRow& RowFor(const TRateTable& table, Currency base, int divisor);

  std::map<QString, TRateTable> FTables;            // by name; stable addresses
  QHash<QString, TMonthlyValues<TTableUse>> FUses;  // by "item|kind"
  IntfPtr<TZHCSCodeDict> FAmounts;
};
