#pragma once

// The shared containers of the business layer: lists, error lists, column
// descriptions, paging and query conditions.

#include "ColumnInfo.h"
#include "ErrorInfo.h"
#include "HostObjects.h"
#include "Items.h"
#include "PageInfo.h"
#include "QueryCondition.h"
