#pragma once

// The sides of a kit control that carry a border line: the edit box and the
// extended combo box draw their frame on these sides only.

#include "Platform/Set.h"

enum class TSideLine { SL_LEFT, SL_RIGHT, SL_TOP, SL_BUTTOM };
using enum TSideLine;
using TSideLines = TSet<TSideLine>;

inline const TSideLines AllSideLines{SL_LEFT, SL_RIGHT, SL_TOP, SL_BUTTOM};
