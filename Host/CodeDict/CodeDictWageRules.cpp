// The region's average wages and housing-fund cap as the tax office
// prescribes them for the company: the rule sets "pjgzxxGz" and "gjjxxGz"
// that the assessed-information download keeps in table PZB_NEW. Each is an
// object whose list "gzLb" holds one entry per period, valid from "yxqq" to
// "yxqz" ("yyyyMMdd", "99999999" open-ended): the average annual and monthly
// wages "npjgz" and "ypjgz", and the monthly housing-fund deduction cap
// "ygjjjcsx". Where no entry holds, the shipped file's amounts do.

#include "CodeDict.h"

#include "Host/Services/GlobalVars.h"
#include "Host/Services/HostSingleton.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Json.h"

#include <QDate>

namespace {

const QString kOpenEnded = QStringLiteral("99999999");

// The entry of a rule set whose period holds the month "yyyyMM"; none when no entry does.
const TJsonValue* EntryOf(const TJsonValue& rules, const QString& month) {
  const TJsonValue* list = rules.IsObject() ? rules.Find(QStringLiteral("gzLb")) : nullptr;
  if (!list || !list->IsArray()) return nullptr;
  for (int32_t i = 0; i < list->Count(); ++i) {
    const TJsonValue& entry = list->At(i);
    if (!entry.IsObject()) continue;
    const QString from = entry.TextAt(QStringLiteral("yxqq")), to = entry.TextAt(QStringLiteral("yxqz"));
    if (from.size() != 8 || to.size() != 8) continue;
    if (from.left(6) <= month && month <= to.left(6)) return &entry;
  }
  return nullptr;
}

bool ReadAmount(const TJsonValue& entry, const char* name, Currency& amount) {
  return Currency::TryParse(entry.TextAt(QString::fromLatin1(name)), amount);
}

// The current company's rule set of a name; an empty value when it has none.
TJsonValue RuleSet(int32_t kjywrId, const QString& name) {
  const IntfPtr<IDBMechanism> db = THostSingleton<TGlobalVars>::Instance()->GetDBMechanism();
  if (!db || !db->TableExists(QStringLiteral("PZB_NEW"))) return {};
  const IntfPtr<IDBQuery> query = db->NewQuery();
  query->SetSQL(QStringLiteral("SELECT GZXX FROM PZB_NEW WHERE KJYWRID=:KJYWRID AND LXID=:LXID"));
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), kjywrId);
  query->GetParams()->SetTextParam(QStringLiteral("LXID"), name);
  TJsonValue rules;
  QString error;
  if (query->Open() && !query->Eof()) TJsonValue::TryParse(query->Fields(0)->AsString(), rules, error);
  return rules;
}

// The last day of the month before a start month (201901 gives "20181231").
QString DayBefore(int startMonth) {
  return QDate(startMonth / 100, startMonth % 100, 1).addDays(-1).toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

const TZHCSCodeDict::TWageRule& TZHCSCodeDict::WageRuleOf(const QString& month) {
  const IntfPtr<IKjywrInfo> company = THostSingleton<TGlobalVars>::Instance()->GetCurrentKjywr();
  // No current company: the shipped amounts hold.
  const bool known = company && !company->GetKJYWRBM().isEmpty();
  const int32_t kjywrId = known ? company->GetKJYWRID() : -1;
  const QString key = QString::number(kjywrId) + u'|' + month;
  if (const auto found = FWageRules.constFind(key); found != FWageRules.constEnd()) return *found;
  TWageRule& rule = FWageRules[key];
  if (!known || MonthNumber(month) == 0) return rule;
  Guarded(QStringLiteral("TZHCSCodeDict.WageRuleOf"), nullptr, [&] {
    const TJsonValue wageRules = RuleSet(kjywrId, QStringLiteral("pjgzxxGz"));
    const TJsonValue capRules = RuleSet(kjywrId, QStringLiteral("gjjxxGz"));
    if (const TJsonValue* wages = EntryOf(wageRules, month)) {
      rule.ValidFrom = wages->TextAt(QStringLiteral("yxqq"));
      rule.ValidTo = wages->TextAt(QStringLiteral("yxqz"));
      rule.HasWages = ReadAmount(*wages, "npjgz", rule.AnnualWage) && ReadAmount(*wages, "ypjgz", rule.MonthlyWage);
    }
    if (const TJsonValue* cap = EntryOf(capRules, month)) {
      if (rule.ValidFrom.isEmpty()) {
        rule.ValidFrom = cap->TextAt(QStringLiteral("yxqq"));
        rule.ValidTo = cap->TextAt(QStringLiteral("yxqz"));
      }
      rule.HasCap = ReadAmount(*cap, "ygjjjcsx", rule.HousingFundCap);
    }
  });
  return rule;
}

bool TZHCSCodeDict::GetWageValidity(const QString& month, QString& validFrom, QString& validTo) {
  const TWageRule& rule = WageRuleOf(month);
  if (!rule.ValidFrom.isEmpty()) {
    validFrom = rule.ValidFrom;
    validTo = rule.ValidTo;
    return true;
  }
  int from = 0, next = 0;
  if (!FCompensationBase.Span(MonthNumber(month), from, next)) return false;
  validFrom = QString::number(from) + QStringLiteral("01");
  validTo = next == 0 ? kOpenEnded : DayBefore(next);
  return true;
}
