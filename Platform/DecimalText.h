#pragma once

#include "PlatformExport.h"

#include <QByteArray>
#include <QStringView>

#include <cstdint>
#include <optional>

// A number read exactly from text, the way the class library reads numbers:
// blanks around it, an optional sign, digits with "." as the decimal point
// (never the machine's locale), and an optional exponent ("1.5E3").
// Thousands separators are not part of a number.
class PLATFORM_API TDecimalText {
 public:
  // Nothing when the text is not such a number.
  static std::optional<TDecimalText> Parse(QStringView text);

  // The value times 10^decimals, rounded to the nearest integer with halves
  // to the even neighbour; nothing when that lies outside the 64-bit range.
  std::optional<int64_t> Scaled(int decimals) const;

  bool IsNegative() const { return FNegative; }
  bool IsZero() const { return FDigits.isEmpty(); }

 private:
  bool FNegative = false;
  QByteArray FDigits;  // significant digits, no leading or trailing zeros; empty for zero
  int FExponent = 0;   // the value is FDigits * 10^FExponent
};
