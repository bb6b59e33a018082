#pragma once

// The managers of the non-resident business by interface GUID.

#include "BusinessObject.h"

// The manager of one of the fourteen income kinds; none for another GUID.
void GetTaxItemManagerByGUID(const TGUID& iid, IntfPtr<IBusinessObject>& manager);
// The reduction and tax-treaty manager or the equity-transfer schedule
// manager; none for another GUID.
void GetFJMScheduleManagerByGUID(const TGUID& iid, IntfPtr<IBusinessObject>& manager);
