#pragma once

// The name of an income kind as the views show it, for units that cannot
// see the list views' kind table.

#include <QString>

class IKel_FJM_TaxItemManager;

// The kind table's name of the manager's kind; the manager's short name for a kind the table lacks.
QString FJMKindName(IKel_FJM_TaxItemManager* manager);
