#pragma once

// What the ten resident income kinds' managers differ in, as data: names,
// the income items a kind covers, its table and column file, and whom it
// takes items for. One row per kind (YKYJManagerKinds.cpp).
//
// Where each part of a kind lives:
//   - its row here (YKYJManagerKinds.cpp) and its interface
//     (Common/Framework/YKYJTaxItemManagerIntf.h);
//   - its item class (YKYJTaxItem.h, TKel_YKYJ_TaxItemOf) and its checks
//     (YKYJTaxItemChecks.cpp, by the person rule);
//   - its getter in the category manager (YKYJCategoryManager.cpp);
//   - its table (Host/Services/HostSchema.cpp) and its column files (Host/Config).

#include "YKYJTaxRules.h"

#include "Common/Framework/CodeDictIntf.h"

#include <QStringList>

#include <initializer_list>

class IKel_YKYJ_TaxItem;
class INsrItem;
struct TYKYJManagerKind;

enum TYKYJKind : int {
  ykGZXJ,            // normal wages and salaries
  ykQNJ,             // annual one-off bonus
  ykNJLQ,            // annuity received
  ykJCHT,            // compensation for ending a labour contract
  ykTQTX,            // early-retirement lump sum
  ykGQJL,            // equity incentive
  ykLWBC,            // general labour remuneration
  ykLWBCAccumulate,  // labour remuneration taxed cumulatively
  ykGCSD,            // author's remuneration
  ykTXQSD,           // royalties
  ykCount
};

// Whom a kind takes items for, besides persons of the register in a normal state.
enum class TYKYJPersonRule {
  Anyone,
  EmployeesOfMonth,  // employed by the agent in the income month
  Employees,         // employed by the agent, now or before
  NotEmployees,      // not employed by the agent in the income month
  LabourType,        // of the employment type the labour sub-item requires
};

// What of the year's earlier months a kind's tax takes.
enum class TYKYJYearRule {
  None,
  Cumulative,          // the kind's earlier items, and the months of deduction
  CumulativeEmployed,  // as Cumulative, the months counted as employed, with the whole-year deduction
};

struct TYKYJManagerKind {
  TYKYJKind Kind = ykGZXJ;
  const char* ClassName = nullptr;    // for traces: "TKel_YKYJ_TaxItemManagerGZXJ"
  const char* DisplayName = nullptr;  // UTF-8
  // The income items of the kind; the first is its own.
  std::initializer_list<TSDXMMember> Codes = {};
  const char* TableName = nullptr;
  const char* ColumnFile = nullptr;  // in the configuration folder, without ".dat"
  TYKYJPersonRule Persons = TYKYJPersonRule::Anyone;
  IKel_YKYJ_TaxItem* (*NewItem)(const TYKYJManagerKind& kind) = nullptr;
  // How the kind's tax is computed, and the table its computed rows go to.
  TYKYJTaxRule Rule = nullptr;
  TYKYJYearRule Year = TYKYJYearRule::None;
  const char* CalcTableName = nullptr;
  // The kind deducts the month's standard for each month of the year counted
  // (TYKYJTaxRules::CumulativeDeduction): its row keeps the period's, its
  // computed item the year's.
  bool MonthlyDeduction = false;
  // The last income month "yyyyMM" in which the kind is taxed apart (none: no
  // limit), and the message of a later one (UTF-8).
  const char* TaxedApartUntil = nullptr;
  const char* TaxedApartText = nullptr;
  // The kind's tax allows no annuity, health or pension insurance deduction.
  bool RefusesInsuranceDeductions = false;
  // The kind's items are spread over the years to the legal retirement age (YEARNUM).
  bool SpreadOverYears = false;
  // The calculation view's column file of the kind, without ".dat".
  const char* CalcColumnFile = nullptr;
  // Zero-income items can be made for the persons the kind takes who have none in the month.
  bool ZeroRows = false;
  // The import template's name in "Help/zy" (UTF-8, without ".xls"); none: the display name.
  const char* TemplateName = nullptr;
};

// The row of a kind.
const TYKYJManagerKind& YKYJKind(TYKYJKind kind);

// The tables the kinds keep their items in, each once.
const QStringList& YKYJItemTables();

// Empty when the kind takes items of the income item in the month for the
// person (one of the register's in a normal state), else the reason why not.
QString PersonRefusal(const TYKYJManagerKind& kind, INsrItem& person, const QString& sdxm, const QString& month);

// True when the register has the person employed by the agent in the month "yyyyMM".
bool EmployedInMonth(INsrItem& person, const QString& month);
// The months of the year through the month "yyyyMM" in which the register has the person employed by the agent.
int32_t EmployedMonthsOfYear(INsrItem& person, const QString& month);
