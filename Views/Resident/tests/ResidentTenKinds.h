#pragma once

// The month the calculation tests share, seeded through the resident
// services alone (no view involved), so that a test of the views compiled in
// and a test of the workspace through the loaded libraries compute the same
// figures: persons of agent 12, items saved through the kinds' managers in
// any month of 2024, months computed as the resident services do.

#include "Common/Framework/YKYJTaxItemManagerIntf.h"

#include <QString>

#include <utility>
#include <vector>

namespace ResidentTenKinds {

using TGetter = IntfPtr<IKel_YKYJ_TaxItemManager> (IKel_YKYJ_CategoryManager::*)();
using TValues = std::vector<std::pair<const char*, QString>>;

// A person of agent 12 employed since 2020 of the employment type (10 employee, 11 salesperson, 99 other).
void AddPerson(const QString& nsrid, const QString& name, int type = 10);
// A new item of the manager for the person of the register; none, and a failure, when either is missing.
IntfPtr<IKel_YKYJ_TaxItem> NewItemFor(IKel_YKYJ_TaxItemManager& manager, const QString& nsrid, const QString& sdxm);
// Saves the person's item of the kind in the month (then 202403 again).
void Save(TGetter getter, const QString& nsrid, const QString& month, const TValues& values, const QString& sdxm = {});
// Computes the month's tax (then 202403 again).
void Compute(const QString& month);
// Ten persons of one kind each in March, wages and cumulative labour from January, both earlier months computed.
void AddTenKinds();

// What March's computation gives the ten kinds: in the calculation view's tab order, each tab's tax.
inline constexpr const char* kTaxes[] = {"1850.00", "1600.00", "1120.00", "1600.00", "1080.00",
                                         "854.91",  "290.00",  "600.00",  "4440.00", "43080.00"};

}  // namespace ResidentTenKinds
