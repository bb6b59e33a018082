#pragma once

// The clock of the login dialog's lock-out and of its QR code's lifetime:
// the local clock, or the one a test puts in its place.

#include "Platform/DateTime.h"

#include <functional>

TDateTime LoginNow();
// Tests only: the clock to answer from now on; an empty one restores the local clock.
void SetLoginClock(std::function<TDateTime()> clock);
