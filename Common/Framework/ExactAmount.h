#pragma once

// An amount of a formula held exactly until it is stored. The sums and
// products inside one formula ("YNSSDE x SL / 100 - SSKCS") keep all their
// decimals, and the result is rounded once, when it is stored into a money
// property: to four decimals, halves to the even neighbour.

#include "Platform/Currency.h"

#include <compare>
#include <cstdint>

class TExactAmount {
 public:
  __extension__ using Mantissa = __int128;

  constexpr TExactAmount() = default;
  TExactAmount(Currency value) : FMantissa(value.Raw()), FDecimals(4) {}  // NOLINT: amounts mix freely
  template <std::integral I>
  requires(!std::same_as<I, bool>) TExactAmount(I units) : FMantissa(units), FDecimals(0) {}

  // A rate given in percent, as a fraction: Percent(20) is 0.2.
  static TExactAmount Percent(int32_t percent) { return TExactAmount(percent).Hundredth(); }
  // The value divided by 100: a rate in percent as a fraction.
  TExactAmount Hundredth() const;

  // Rounded to four decimals, halves to the even neighbour; raises EOverflow
  // outside the money range.
  Currency Stored() const;
  // Rounded once to the fen, halves away from zero, as tax amounts are.
  Currency RoundedToFen() const;
  double ToDouble() const;

  friend TExactAmount operator+(const TExactAmount& a, const TExactAmount& b);
  friend TExactAmount operator-(const TExactAmount& a, const TExactAmount& b);
  friend TExactAmount operator*(const TExactAmount& a, const TExactAmount& b);
  friend std::strong_ordering operator<=>(const TExactAmount& a, const TExactAmount& b);
  friend bool operator==(const TExactAmount& a, const TExactAmount& b) { return (a <=> b) == 0; }

 private:
  TExactAmount(Mantissa mantissa, int decimals) : FMantissa(mantissa), FDecimals(decimals) {}
  // Both mantissas at the larger number of decimals.
  static void Align(const TExactAmount& a, const TExactAmount& b, Mantissa& ma, Mantissa& mb, int& decimals);

  Mantissa FMantissa = 0;
  int FDecimals = 0;
};

// The larger of 0 and the value.
TExactAmount Max0(const TExactAmount& value);
inline Currency Max0(Currency value) { return value < 0 ? Currency(0) : value; }
