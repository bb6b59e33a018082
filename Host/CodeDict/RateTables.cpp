#include "RateTables.h"

#include "Platform/Exceptions.h"

#include <array>

namespace {

const QString kTablePrefix = QStringLiteral("Table ");
const QString kAnyItem = QStringLiteral("*");
const QString kNoTable = QStringLiteral("-");

QString UseKey(const QString& sdxm, const QString& tableKind) { return sdxm + QLatin1Char('|') + tableKind; }

// The key of a table kind's use for any item; those of the kinds asked for by
// number are fixed texts, made once.
QString AnyItemKey(int32_t tableKind) {
  static const std::array<QString, 32> keys = [] {
    std::array<QString, 32> made;
    for (std::size_t kind = 0; kind < made.size(); ++kind)
      made[kind] = UseKey(kAnyItem, QString::number(static_cast<int>(kind)));
    return made;
  }();
  if (tableKind >= 0 && static_cast<std::size_t>(tableKind) < keys.size())
    return keys[static_cast<std::size_t>(tableKind)];
  return UseKey(kAnyItem, QString::number(tableKind));
}

}  // namespace

TSDXMParamCodeDict::TSDXMParamCodeDict(const TCodeDictFile& file, IntfPtr<TZHCSCodeDict> amounts)
    : TInterfaced(file), FAmounts(std::move(amounts)) {
  for (const QString& section : file.SectionsStartingWith(kTablePrefix)) {
    TRateTable& table = FTables[section.mid(kTablePrefix.size()).trimmed()];
    for (const QStringList& row : file.Rows(section)) {
      CheckFields(row, 3);
      std::optional<Currency> upTo;
      if (row[0] != kAnyItem) upTo = Amount(row[0]);
      table.push_back(TRateRow{upTo, Amount(row[1]), Amount(row[2])});
    }
    if (table.empty() || table.back().UpTo)
      throw EConvertError(QStringLiteral("编码字典文件%1的税率表%2须以“*”行结束。").arg(FFileName, section));
  }
  // income item | table kind | from month | table | divisor
  for (const QStringList& row : file.Rows(QStringLiteral("Uses"))) {
    CheckFields(row, 4);
    // "-" ends the item's use of a table from the month on.
    if (row[3] == kNoTable) {
      FUses[UseKey(row[0], row[1])].Add(StartMonth(row[2]), TTableUse{nullptr, 1});
      continue;
    }
    const auto table = FTables.find(row[3]);
    if (table == FTables.end())
      throw EConvertError(QStringLiteral("编码字典文件%1中没有税率表%2。").arg(FFileName, row[3]));
    const int divisor = row.size() > 4 && !row[4].isEmpty() ? row[4].toInt() : 1;
    if (divisor < 1) throw EConvertError(QStringLiteral("编码字典文件%1中[%2]不是除数。").arg(FFileName, row[4]));
    FUses[UseKey(row[0], row[1])].Add(StartMonth(row[2]), TTableUse{&table->second, divisor});
  }
}

const TSDXMParamCodeDict::TTableUse* TSDXMParamCodeDict::FindUse(const QString& sdxm, const QString& tableKind,
                                                                 const QString& month) const {
  for (const QString& item : {sdxm, kAnyItem}) {
    const auto uses = FUses.constFind(UseKey(item, tableKind));
    if (uses == FUses.constEnd()) continue;
    const TTableUse* use = uses->At(MonthNumber(month));
    return use && use->Table ? use : nullptr;
  }
  return nullptr;
}

const TSDXMParamCodeDict::TTableUse* TSDXMParamCodeDict::FindUseOfKey(const QString& key, const QString& month) const {
  const auto uses = FUses.constFind(key);
  if (uses == FUses.constEnd()) return nullptr;
  const TTableUse* use = uses->At(MonthNumber(month));
  return use && use->Table ? use : nullptr;
}

const TSDXMParamCodeDict::TRateTable* TSDXMParamCodeDict::DefaultTable(const QString& sdxm,
                                                                       const QString& month) const {
  for (const QString& kind : {QStringLiteral("1"), QStringLiteral("19")})
    if (const TTableUse* use = FindUse(sdxm, kind, month)) return use->Table;
  return nullptr;
}

// The first row whose bound the share does not exceed; share <= bound is
// tested as base <= bound x divisor, so that no share is rounded.
const TSDXMParamCodeDict::TRateRow& TSDXMParamCodeDict::RowFor(const TRateTable& table, Currency base, int divisor) {
  for (const TRateRow& row : table)
    if (!row.UpTo || base <= *row.UpTo * divisor) return row;
  return table.back();
}

// tax = (base / divisor x rate - quick) x divisor = base x rate - quick x divisor;
// the quick deduction answered is the table's own, the one the rule subtracts
// from each share, so that what is stored and declared stands in the table.
int32_t TSDXMParamCodeDict::CalcTaxByTable(const QString& sdxm, Currency& tax, Currency base, Currency& rate,
                                           Currency& quick, const QString& month, const QString& tableKind,
                                           int32_t /*flags*/) {
  const TTableUse* use = FindUse(sdxm, tableKind, month);
  if (!use) return -1;
  const TRateRow& row = RowFor(*use->Table, base, use->Divisor);
  rate = row.Percent / 100;
  quick = row.Quick;
  tax = base * rate - quick * use->Divisor;
  return 0;
}

int32_t TSDXMParamCodeDict::GetRateByTable(int32_t tableKind, const QString& month, double base, Currency& rate,
                                           Currency& quick) {
  rate = 0;
  quick = 0;
  const TTableUse* use = FindUseOfKey(AnyItemKey(tableKind), month);
  if (!use) return -1;
  for (const TRateRow& row : *use->Table) {
    if (row.UpTo && base > row.UpTo->ToDouble()) continue;
    rate = row.Percent;
    quick = row.Quick;
    break;
  }
  return 0;
}

Currency TSDXMParamCodeDict::GetDefaultRate(const QString& sdxm, const QString& month) {
  const TRateTable* table = DefaultTable(sdxm, month);
  return table ? table->front().Percent / 100 : Currency(0);
}

bool TSDXMParamCodeDict::IsUnifiedDeductionMonth(const QString& month) {
  const TZHCSCodeDict::TDeductions* deductions = FAmounts->DeductionsOf(month);
  return deductions && deductions->General == deductions->Foreign;
}

QString TSDXMParamCodeDict::GetRateList(const QString& sdxm, const QString& month) {
  const TRateTable* table = DefaultTable(sdxm, month);
  if (!table) return {};
  QStringList rates;
  for (const TRateRow& row : *table) rates << row.Percent.ToString();
  return rates.join(QStringLiteral("\r\n"));
}
