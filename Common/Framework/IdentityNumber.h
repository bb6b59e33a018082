#pragma once

// The resident identity-card number (GB 11643): eighteen characters, the
// first seventeen digits, the last the check character, a digit or "X". The
// number holds the holder's birth date and sex.

#include "Platform/DateTime.h"

#include <QString>

struct TResidentIdNumber {
  TDate Birth;
  int32_t Sex = -1;  // 1 male, 2 female
};

// The check character of the first seventeen digits of a number ('0' when they are no digits).
QChar ResidentIdCheckChar(const QString& number);

// Reads a number; false with the reason in reason when its length, its
// digits, its birth date (a real day, not after today) or its check
// character do not hold. A lower-case "x" is taken as "X".
bool ParseResidentIdNumber(const QString& number, TResidentIdNumber& result, QString& reason);
