#pragma once

// The business framework: entry points, the module's service registry and the
// business-object base.

#include "BusinessObject.h"
#include "CodeDictGetters.h"
#include "DateParsing.h"
#include "FileHelpers.h"
#include "FillStatus.h"
#include "GlobalVarsGetters.h"
#include "KeyColumnName.h"
#include "ManagerDispatch.h"
#include "ObjectHelpers.h"
#include "PluginEntryPoints.h"
#include "ServiceAccessors.h"
#include "ServiceRegistry.h"
#include "SqlFormat.h"
#include "TraceHelpers.h"
