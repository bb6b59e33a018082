#pragma once

// The service factory's named variables, as every module reads and writes
// them.

#include "f_ServiceIntf.h"

// The factory's named variables; none without a factory.
IntfPtr<IVariables> FactoryVariables();
