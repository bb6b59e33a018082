#pragma once

// The month's attachment schedules as the workspace reads them: for each
// list (tax-reduction and tax-free summaries of the relief schedule, health
// and pension insurance) its fill state, persons and total. The schedule
// managers are read through one source, which tests replace; until the
// resident services offer those managers, the source reads from the month's
// tax items which schedules are needed (a row with a reduction, tax-free
// income, health or pension insurance) and reports them as not filled, and
// the others as not needed.

#include "Platform/Currency.h"

#include <QSet>
#include <QString>

#include <functional>

namespace Wendle {

struct TYKYJScheduleList {
  int FillState = 4;  // FillStatusName: 1 not filled, 2 filled, 3 to complete, 4 not needed
  bool Empty = true;
  int PersonCount = 0;
  Currency Total;
  QSet<QString> Persons;  // the taxpayer ids of the summaries whose fill state is not 1
};

struct TYKYJSchedules {
  // The first failed load's message; empty when all loaded.
  QString Error;
  TYKYJScheduleList Reduction;
  TYKYJScheduleList TaxFree;
  TYKYJScheduleList Health;
  TYKYJScheduleList Pension;
};

// Reads the schedules of the month "yyyyMM" of the current agent.
using TYKYJScheduleSource = std::function<TYKYJSchedules(const QString& sdyf)>;

TYKYJSchedules LoadYKYJSchedules(const QString& sdyf);
// Replaces the source (none: the built-in one); for tests.
void SetYKYJScheduleSource(TYKYJScheduleSource source);

}  // namespace Wendle
