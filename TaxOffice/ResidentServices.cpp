// The tax office's resident services: what accepted resident declarations
// hold of each person's year so far, kept per company and month, and the
// earlier months' values a client computes the month's tax from ("J130").

#include "TaxOffice.h"

#include "TaxOfficeError.h"
#include "TaxOfficeProtocol.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

// Cents as a text with two decimals: 123456 is "1234.56".
QString Amount(qint64 cents) {
  const qint64 whole = cents / 100;
  const qint64 rest = cents % 100;
  const QString sign = cents < 0 ? QStringLiteral("-") : QString();
  return sign + QStringLiteral("%1.%2").arg(std::abs(whole)).arg(std::abs(rest), 2, 10, QLatin1Char('0'));
}

}  // namespace

void TTaxOffice::KeepResidentCumulative(const QString& nsrsbh, const QString& sdyf,
                                        const std::vector<TResidentCumulative>& rows) {
  std::lock_guard guard(FLock);
  FStore.SaveResidentCumulative(nsrsbh, sdyf, rows);
}

TJsonValue TTaxOffice::ResidentCumulativeData(const QString& nsrsbh, const TJsonValue& json) {
  const QString month = json.TextAt(QStringLiteral("skssq"));
  static const QRegularExpression kMonth(QStringLiteral("^[0-9]{4}(0[1-9]|1[0-2])$"));
  if (!kMonth.match(month).hasMatch())
    throw ETaxOfficeRefusal(QStringLiteral("所属期【%1】无效。").arg(month.left(16)));
  if (FRegistry.CompaniesByCode(nsrsbh).empty()) throw ETaxOfficeRefusal(QStringLiteral("税务机关没有该扣缴义务人。"));
  TJsonValue data = TJsonValue::Array();
  for (const TResidentCumulative& row : FStore.ResidentCumulative(nsrsbh, month)) {
    TJsonValue person = TJsonValue::Object();
    person.Set(QStringLiteral("zzlx"), row.zzlx);
    person.Set(QStringLiteral("zzhm"), row.zzhm);
    person.Set(QStringLiteral("xm"), row.xm);
    person.Set(QStringLiteral("sdyf"), row.sdyf);
    const std::pair<const char*, qint64> amounts[] = {
        {"ljsre", row.ljsre},   {"ljmssd", row.ljmssd},         {"ljzxkc", row.ljzxkc},
        {"ljqtkc", row.ljqtkc}, {"ljzykcdjze", row.ljzykcdjze}, {"ljykjse", row.ljykjse},
    };
    for (const auto& [name, cents] : amounts) person.Set(QLatin1String(name), Amount(cents));
    person.Set(QStringLiteral("ljys"), row.ljys);
    person.Set(QStringLiteral("qnbz"), row.qnbz);
    data.Append(std::move(person));
  }
  return data;
}
