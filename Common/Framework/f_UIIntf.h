#pragma once

// The user-interface declarations the framework shares: the progress view
// and its silent substitute.

#include "DefaultProgressView.h"
#include "ProgressView.h"
