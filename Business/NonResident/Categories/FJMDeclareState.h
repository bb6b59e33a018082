#pragma once

// The declaration state of the current income month, read from the
// declaration records in Kel_FJM_SBZB.

#include "FJMDeclareStateIntf.h"

IntfPtr<IFJMDeclareState> NewFJMDeclareState();
