#pragma once

// The string lists the application managers hand to the platform manager,
// made by the factory's list service.

#include "Common/Framework/f_ServiceIntf.h"

// A new empty list; raises when the factory offers no list service.
IntfPtr<IStringList> NewStringList();
