#pragma once

#include "PlatformExport.h"

#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <cstdint>

// The class library's money type: a fixed-point number with four decimals,
// held as the value times 10000 in a 64-bit integer, from
// -922337203685477.5808 to 922337203685477.5807.
//
// Every operation whose exact result has more than four decimals rounds it to
// the nearest representable value, halves to the even neighbour. A result
// outside the range raises EOverflow, a division by zero EZeroDivide. Text is
// always written and read with "." as the decimal point, whatever the
// machine's locale.
class PLATFORM_API Currency {
 public:
  static constexpr int64_t Scale = 10000;

  constexpr Currency() = default;
  // Whole units; exact.
  template <std::integral I>
  requires(!std::same_as<I, bool>) constexpr Currency(I units) : FValue(FromUnits(static_cast<long long>(units))) {}
  // Rounded to four decimals; NaN and values out of range raise EOverflow.
  explicit Currency(double value);

  // The value times 10000.
  static constexpr Currency FromRaw(int64_t raw) {
    Currency c;
    c.FValue = raw;
    return c;
  }
  constexpr int64_t Raw() const { return FValue; }

  static constexpr Currency Min() { return FromRaw(INT64_MIN); }
  static constexpr Currency Max() { return FromRaw(INT64_MAX); }

  double ToDouble() const;

  // Reads a number (see TDecimalText) rounded to four decimals; false when the
  // text is no number or the value lies outside the range.
  static bool TryParse(QStringView text, Currency& value);
  // As TryParse; raises EConvertError on failure.
  static Currency Parse(QStringView text);

  // The shortest text: up to four decimals, no trailing zeros ("1234.5", "-3").
  QString ToString() const;
  // Exactly `decimals` decimals, halves rounded away from zero, no thousands
  // separator: ToFixed(2) is the format "#0.00". A value that rounds to zero
  // has no sign.
  QString ToFixed(int decimals) const;

  friend constexpr auto operator<=>(Currency, Currency) = default;
  friend constexpr bool operator==(Currency, Currency) = default;

  Currency operator-() const;
  friend PLATFORM_API Currency operator+(Currency a, Currency b);
  friend PLATFORM_API Currency operator-(Currency a, Currency b);
  friend PLATFORM_API Currency operator*(Currency a, Currency b);
  friend PLATFORM_API Currency operator*(Currency a, double factor);
  friend PLATFORM_API Currency operator/(Currency a, Currency b);
  friend PLATFORM_API Currency operator/(Currency a, double divisor);
  friend Currency operator*(double factor, Currency a) { return a * factor; }
  template <std::integral I>
  friend Currency operator*(Currency a, I n) {
    return MulInt(a, static_cast<long long>(n));
  }
  template <std::integral I>
  friend Currency operator*(I n, Currency a) {
    return MulInt(a, static_cast<long long>(n));
  }
  template <std::integral I>
  friend Currency operator/(Currency a, I n) {
    return DivInt(a, static_cast<long long>(n));
  }

  Currency& operator+=(Currency b) { return *this = *this + b; }
  Currency& operator-=(Currency b) { return *this = *this - b; }
  Currency& operator*=(Currency b) { return *this = *this * b; }
  Currency& operator/=(Currency b) { return *this = *this / b; }

 private:
  static constexpr long long kMaxUnits = INT64_MAX / Scale;
  static constexpr int64_t FromUnits(long long units) {
    if (units > kMaxUnits || units < -kMaxUnits) RaiseOverflow();
    return static_cast<int64_t>(units) * Scale;
  }
  [[noreturn]] static void RaiseOverflow();
  static Currency MulInt(Currency a, long long n);
  static Currency DivInt(Currency a, long long n);

  int64_t FValue = 0;
};
