#include "ExactAmount.h"

#include "Platform/Exceptions.h"

namespace {

using Mantissa = TExactAmount::Mantissa;

[[noreturn]] void RaiseOverflow() { throw EOverflow(QStringLiteral("Floating point overflow")); }

Mantissa Sum(Mantissa a, Mantissa b) {
  Mantissa result = 0;
  if (__builtin_add_overflow(a, b, &result)) RaiseOverflow();
  return result;
}

Mantissa Difference(Mantissa a, Mantissa b) {
  Mantissa result = 0;
  if (__builtin_sub_overflow(a, b, &result)) RaiseOverflow();
  return result;
}

Mantissa Product(Mantissa a, Mantissa b) {
  Mantissa result = 0;
  if (__builtin_mul_overflow(a, b, &result)) RaiseOverflow();
  return result;
}

Mantissa Scaled(Mantissa value, int decimals) {
  for (int i = 0; i < decimals; ++i) value = Product(value, 10);
  return value;
}

// Raises from 39 decimals on, since 10^38 is the largest power of ten the mantissa can hold.
Mantissa PowerOfTen(int decimals) { return Scaled(1, decimals); }

}  // namespace

void TExactAmount::Align(const TExactAmount& a, const TExactAmount& b, Mantissa& ma, Mantissa& mb, int& decimals) {
  decimals = a.FDecimals > b.FDecimals ? a.FDecimals : b.FDecimals;
  // With the larger count neither shift is negative: 1.5 as money (15000, 4 decimals) and 3 (0
  // decimals) become 15000 and 30000.
  ma = Scaled(a.FMantissa, decimals - a.FDecimals);
  mb = Scaled(b.FMantissa, decimals - b.FDecimals);
}

TExactAmount TExactAmount::Hundredth() const { return TExactAmount(FMantissa, FDecimals + 2); }

Currency TExactAmount::RoundedToFen() const {
  Mantissa fen = 0;
  if (FDecimals <= 2) {
    fen = Scaled(FMantissa, 2 - FDecimals);
  } else {
    const Mantissa divisor = PowerOfTen(FDecimals - 2);
    fen = FMantissa / divisor;
    const Mantissa rest = FMantissa % divisor;
    // For 1.005 (10050, 4 decimals) the divisor is 100, fen 100 and rest 50, so fen becomes 101.
    // The sign comes from FMantissa because fen may be 0: -0.005 gives 0, then -1.
    if ((rest < 0 ? -rest : rest) * 2 >= divisor) fen += FMantissa < 0 ? -1 : 1;
  }
  const Mantissa raw = Product(fen, 100);
  if (raw > INT64_MAX || raw < INT64_MIN) RaiseOverflow();
  return Currency::FromRaw(static_cast<int64_t>(raw));
}

Currency TExactAmount::Stored() const {
  Mantissa raw = 0;
  if (FDecimals <= 4) {
    raw = Scaled(FMantissa, 4 - FDecimals);
  } else {
    const Mantissa divisor = PowerOfTen(FDecimals - 4);
    raw = FMantissa / divisor;
    const Mantissa rest = FMantissa % divisor;
    const Mantissa twice = (rest < 0 ? -rest : rest) * 2;
    // An exact half moves only an odd raw: 0.00015 (150, 6 decimals) goes from 1 to 2, while
    // 0.00025 stays at 2.
    if (twice > divisor || (twice == divisor && (raw & 1) != 0)) raw += FMantissa < 0 ? -1 : 1;
  }
  if (raw > INT64_MAX || raw < INT64_MIN) RaiseOverflow();
  return Currency::FromRaw(static_cast<int64_t>(raw));
}

double TExactAmount::ToDouble() const {
  return static_cast<double>(static_cast<long double>(FMantissa) / static_cast<long double>(PowerOfTen(FDecimals)));
}

TExactAmount operator+(const TExactAmount& a, const TExactAmount& b) {
  Mantissa ma = 0, mb = 0;
  int decimals = 0;
  TExactAmount::Align(a, b, ma, mb, decimals);
  return TExactAmount(Sum(ma, mb), decimals);
}

TExactAmount operator-(const TExactAmount& a, const TExactAmount& b) {
  Mantissa ma = 0, mb = 0;
  int decimals = 0;
  TExactAmount::Align(a, b, ma, mb, decimals);
  return TExactAmount(Difference(ma, mb), decimals);
}

TExactAmount operator*(const TExactAmount& a, const TExactAmount& b) {
  return TExactAmount(Product(a.FMantissa, b.FMantissa), a.FDecimals + b.FDecimals);
}

std::strong_ordering operator<=>(const TExactAmount& a, const TExactAmount& b) {
  Mantissa ma = 0, mb = 0;
  int decimals = 0;
  TExactAmount::Align(a, b, ma, mb, decimals);
  return ma <=> mb;
}

TExactAmount Max0(const TExactAmount& value) { return value < TExactAmount(0) ? TExactAmount(0) : value; }
