// Reading the month's attachment schedules for the workspace.

#include "YKYJSchedules.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SqlFormat.h"

namespace Wendle {

namespace {

// Answers a month's four schedule lists from an installed source or, while none is set, from SQL
// over the month's tax items. The source lives in a function-local static that LoadYKYJSchedules
// tests on each call, so a replacement counts from the next load. The built-in road runs one
// existence query per list and leaves persons, counts and totals at their defaults.
TYKYJScheduleSource& Source() {
  static TYKYJScheduleSource source;
  return source;
}

// A schedule the month's items call for, not filled yet; or one not needed.
TYKYJScheduleList NeededWhen(const QString& column, int32_t agent, const QString& sdyf) {
  // One positive row in one of the four tables is enough, hence the EXISTS over the joined
  // branches. The column is an identifier pasted into the text, so callers pass fixed names.
  QStringList parts;
  for (const char* table : {"Kel_YKYJ_GZXJB", "Kel_YKYJ_QNJMXB", "Kel_YKYJ_QTSDB", "Kel_YKYJ_FGZXJB"})
    parts << FormatSQL(QStringLiteral("SELECT 1 FROM %s WHERE KJYWRID = %d AND SDYF = %q AND %s > 0"),
                       {QString::fromLatin1(table), agent, sdyf, column});
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  TYKYJScheduleList list;
  if (query->OpenSQL(QStringLiteral("SELECT EXISTS (%1)").arg(parts.join(QStringLiteral(" UNION ALL ")))) &&
      !query->Eof() && query->Fields(0)->AsInteger() == 1)
    list.FillState = 3;
  return list;
}

TYKYJSchedules FromTaxItems(const QString& sdyf) {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  const int32_t id = agent ? agent->GetKJYWRID() : 0;
  TYKYJSchedules schedules;
  schedules.Reduction = NeededWhen(QStringLiteral("JMSE"), id, sdyf);
  schedules.TaxFree = NeededWhen(QStringLiteral("MSSD"), id, sdyf);
  schedules.Health = NeededWhen(QStringLiteral("SYJKBX"), id, sdyf);
  schedules.Pension = NeededWhen(QStringLiteral("SYYLBX"), id, sdyf);
  return schedules;
}

}  // namespace

TYKYJSchedules LoadYKYJSchedules(const QString& sdyf) { return Source() ? Source()(sdyf) : FromTaxItems(sdyf); }

void SetYKYJScheduleSource(TYKYJScheduleSource source) { Source() = std::move(source); }

}  // namespace Wendle
